#pragma once
// One tutorial page: what it says, which event brings it up, and what it highlights.
// Read from "scenes/tutorial.data" by c_Game::LoadTutorials.

#include <memory>
#include <string>

class c_TutorialList {
 public:
  // Trigger codes ("trigger" "name"); 0 = no trigger.
  enum {
    GameStart = 1, FirstPickup, EnoughMaterial, AfterCreate, AfterPlace, EnterZone, FirstTime, FirstDeath, Talk,
    ThirdDeath, FirstMissingIngredient, QuestCompletedTrigger, HpLow, OutOfItemTrigger, LowLight, FirstSeed,
    FirstTimeHouse, AfterIntro, ReadyToLeave
  };

  int Id = 0;
  int Next = -1;
  std::unique_ptr<std::string> DisplayText;
  std::string Text;            // the words for touch, the game's own input
  std::string KeysText;        // for the keyboard, where the words differ; empty: Text
  std::string ControllerText;  // for a controller, likewise
  bool HasHighlight = false;
  int HighlightX1 = 0, HighlightY1 = 0, HighlightX2 = 0, HighlightY2 = 0;  // screen pixels
  int TriggerType = 0;
  int TriggerValue = 0, TriggerValue2 = 0;
  char TriggerText[300] = {};
  int PosY = 0;
  bool NoFlash = false;
  bool SlowOutput = false;

  // Whether an event of `type` with `value` (and a map `name` for "enterzone") brings
  // this page up now.
  bool IsReady(int type, int value, int unused, const char* name) const;
  // The page's words for what the player plays with (engine::Device::getInputKind),
  // prepared for display; made again when that changes.
  const char* GetText();
  int DisplayInput = -1;  // the input the display text was made for
};

// The trigger code of a trigger name, 0 when the name is not one.
int TutorialTriggerCode(const char* name);

// Converts one highlight coordinate pair from layout units to screen pixels. `relative`
// is "left"/"top" (from the near edge), "right"/"bottom" (from the far edge) or anything
// else (centred); `screen` is the visible width or height.
void ConvertHighlight(const char* relative, bool horizontal, int scaling, int screen, int* a1, int* a2);
