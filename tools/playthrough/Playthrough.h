#pragma once
// The playthrough: a player made of code that starts from an empty save folder and plays
// the story to its final slide show, through the same input a person gives. It reads what
// a player sees or can work out (the screen on top and its buttons, the map's tiles, who
// and what stands where, the bag, the quests and the story stage) and never writes any of
// the game's state.
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Pilot.h"
#include "Planner.h"
#include "Walker.h"

namespace engine {
class EventDispatcher;
struct FrameDrive;
}  // namespace engine
class c_Scene;

namespace playthrough {

struct s_Options {
  long Seed = 1;
  std::string OutDir = "playthrough";
  // Where the run stops: "chapter2" (the end of the opening and the first quest) or "end".
  std::string Until = "end";
  bool DrawAll = false;         // draw every frame (slower; for checking the fast mode)
  double MaxGameHours = 1000;   // the run fails beyond this much game time
  double StallGameHours = 36;   // ... or when nothing moved on for this long (the story: 8 times as long)
  bool Verbose = false;
  // In the first cave, play as someone new to the game: read every page slowly, look
  // round before following the hints, eat only when the hearts are nearly gone. The run
  // fails when such a player faints more than once there.
  bool Newcomer = false;
  // The character played: a girl on odd seeds, a boy on even ones, unless given.
  int Sex = 0;  // 1 girl, 2 boy, 0 by the seed
  int ChosenSex() const { return Sex ? Sex : (Seed % 2 ? 1 : 2); }
};

class c_Playthrough {
 public:
  explicit c_Playthrough(const s_Options& options);
  ~c_Playthrough();
  // The application's frame hook.
  void Frame(engine::EventDispatcher& dispatcher, engine::FrameDrive& drive);
  // The program's exit status: 0 when the run reached its goal.
  int Result() const { return m_Result; }

  // ---- For the screens and the planner ----
  void Log(const char* format, ...) __attribute__((format(printf, 2, 3)));
  void Fail(const std::string& why);
  void Screenshot(const std::string& name);
  long FrameCount() const { return m_Frame; }
  double GameHours() const { return m_GameSeconds / 3600.0; }
  c_Pilot& Pilot() { return m_Pilot; }
  c_Walker& Walker() { return m_Walker; }
  const s_Options& Options() const { return m_Options; }
  // Waits this many frames before acting again.
  void Wait(int frames) { m_Wait = frames > m_Wait ? frames : m_Wait; }
  // The final slide show has been reached.
  void Finished();
  // Ends the run with this exit status.
  void Stop(int result);
  // Whether the player is still in the first cave's stage, as a newcomer plays it.
  bool NewcomerNow() const;

 private:
  void Observe();
  // At the second chapter's card: how often the player fainted in the first cave.
  void TellFirstCave();
  // A screen over the world (or the start's screens): true when it took this frame.
  bool HandleScreen(c_Scene* top);

  s_Options m_Options;
  c_Pilot m_Pilot;
  c_Walker m_Walker;
  c_Planner m_Planner;
  std::FILE* m_LogFile = nullptr;
  long m_Frame = 0;
  double m_GameSeconds = 0;
  double m_LastProgressSeconds = 0;
  double m_LastStorySeconds = 0;
  long m_LastProgressFrame = 0;
  int m_Wait = 0;
  int m_Result = -1;  // -1 running
  bool m_Quit = false;
  std::string m_Shot;  // a screenshot asked for this frame
  // What the log has seen, to tell what changed.
  int m_Stage = -1;
  std::string m_MapName;
  std::string m_TopName;
  std::vector<unsigned char> m_Conditions, m_Quests;
  std::vector<uint16_t> m_Inventory;
  int m_Hint = -2;
  int m_LastHp = 1;
  int m_FirstCaveFaints = 0;  // downs in the first cave before the second chapter
  int m_FirstCaveHits = 0;    // blows taken there
  int m_FirstCaveLowest = -1;  // the least health there
  bool m_FirstCaveTold = false;
  bool m_SexChosen = false;
  int m_ScreenFrames = 0;  // frames the same screen has been on top
  int m_LastSkipFrame = -1000;
  bool m_SlideShowSeen = false;
  int m_OverlayFrames = 0;
  float m_LastClock = -1;
};

}  // namespace playthrough
