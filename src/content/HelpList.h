#pragma once
// One help hint: what to do next, current until its trigger has been fulfilled.
// Read from "scenes/help.data" by c_Game::LoadHelp.

#include <memory>
#include <string>

class c_HelpList {
 public:
  int Id = 0;
  std::unique_ptr<std::string> Text1;
  std::unique_ptr<std::string> Text2;
  int TriggerObject = -1;
  int TriggerQuest = -1;
  int TriggerMonster = -1;
  int TriggerCondition = -1;
  int TriggerZone = -1;   // a map id

  // Whether the hint is still to be followed. A hint without trigger never is.
  bool IsReady() const;
  // Sets the trigger slot named by `type`; false when `type` names none.
  bool SetTrigger(const char* type, int value);
};
