#pragma once
// What to do next in the world, worked out from the content: the hint chain names the
// story's next step (an object to own, a quest to finish, a monster to beat, a condition
// to set, a place to visit) and the planner breaks it down into errands the walker and
// the action key carry out.
#include <map>
#include <string>
#include <vector>

#include "Knowledge.h"
#include "Walker.h"

namespace playthrough {

class c_Playthrough;

class c_Planner {
 public:
  // One frame in the world with no screen over it.
  void Frame(c_Playthrough& run);
  // A menu is on top that the planner opened itself (crafting, a shop): true when it
  // took this frame.
  bool HandleOwnScreen(c_Playthrough& run, const std::string& name);
  // The story step the hint chain names now, for the log.
  std::string Describe() const { return m_Describe; }
  void Reset() { m_Errand = {}; m_Committed = false; }

  c_Knowledge Knowledge;

 public:
  struct s_Errand {
    enum class Kind { None, Walk, Use, Talk, Attack, Craft, Buy, Fish, Wait } Kind = Kind::None;
    std::string Map;
    s_WalkGoal Goal;
    int Object = -1;   // what to place, craft or buy
    int Recipe = -1;
    std::string Why;   // for the log
  };
 private:
  bool Choose(c_Playthrough& run, s_Errand& errand);
  // Fights back what stands beside the player (or, without `strike`, only notices it);
  // true when it took the frame.
  bool Defend(c_Playthrough& run, bool strike = true);
  // Low on health with nothing to eat: steps away from the monsters near by, out of their
  // reach; true when it took the frame.
  bool Retreat(c_Playthrough& run);
  long m_RetreatLogged = -1000;
  int m_RetreatFrames = 0;    // frames spent stepping back lately
  long m_RetreatPause = 0;    // no stepping back before this frame
  // Eats what the food button holds when health runs low.
  void Eat(c_Playthrough& run);
  // A newcomer looks round now and then before following the hints; true when it took
  // the frame.
  bool Wander(c_Playthrough& run);
  int m_WanderFrames = 0;       // frames of the newcomer's time in the first cave
  s_Tile m_WanderGoal{-1, -1};
  unsigned long m_WanderDraw = 0;  // the newcomer's own draws, apart from the game's
  long m_LastWorldFrame = -1;      // the last frame the world was in front
  int m_Gazing = 0;                // frames a newcomer stands looking after a screen
  int m_BesideFrames = 0;          // frames a monster has stood beside a newcomer
  int m_EatCooldown = 0;
  int m_TravelFrames = 0;
  long m_SleepNight = -1, m_SleptNight = -1;  // the night a bed was sought, and one that is over
  long m_SleepStart = -1;
  bool m_Committed = false;  // the errand brought the player to this map
  int m_Arrived = 0;          // frames since, while it holds
  int m_ErrandHint = -1;
  std::map<std::string, long> m_Shunned;  // "map x y" -> the frame it may be tried again
  int m_IdleFrames = 0;
  s_Tile m_IdleGoal{-1, -1};
  void Carry(c_Playthrough& run);

  s_Errand m_Errand;
  bool m_Loaded = false;
  int m_Stuck = 0;
  int m_StartCount = 0;
  int m_ScreenTicks = 0;
  std::string m_Describe;
  int m_ErrandFrames = 0;
  int m_PressCooldown = 0;
  int m_Presses = 0;
  std::string m_LastWhy;
};

}  // namespace playthrough
