#pragma once
// Getting about: paths over the live map's tiles (blocking, water, no-cross edges,
// objects that block, monsters in the way, closed ways) and the walking keys that follow
// them, tile centre by tile centre, as a player steering with the keys does.
#include <string>
#include <unordered_map>
#include <vector>

#include "Pilot.h"

class c_Map;
class c_Player;

namespace playthrough {

struct s_Tile {
  int X = 0, Y = 0;
  bool operator==(const s_Tile& o) const { return X == o.X && Y == o.Y; }
  bool operator!=(const s_Tile& o) const { return !(*this == o); }
};

// Where a walk should end: on the tile itself, or beside it facing it (to act on it).
struct s_WalkGoal {
  s_Tile Tile;
  bool Beside = false;
  // Tiles that are transitions may be walked onto only when one is the goal.
  bool IntoTransition = false;
  // Counts a way into a cave as open without a light (for planning routes).
  bool AssumeLight = false;
  // A monster that can be beaten does not shut the way: the walk goes up to it, and the
  // fight clears it.
  bool ThroughMonsters = false;
};

class c_Walker {
 public:
  explicit c_Walker(c_Pilot& pilot) : m_Pilot(pilot) {}
  // The tiles from the player's tile to the goal (the player's own tile first); empty
  // when no way is open now.
  std::vector<s_Tile> FindPath(const s_WalkGoal& goal) const;
  // Whether FindPath would find a way: answered from the tiles reachable now, which are
  // worked out once for every goal asked about until the game may have changed.
  bool CanReach(const s_WalkGoal& goal) const;
  // Steps from the player's tile to every tile of the live map (x + y * width), -1 where
  // no way leads; transitions are ends, not ways through.
  std::vector<int> Distances() const;
  // One frame of walking towards the goal. Returns true once the player stands at it
  // (and faces it when beside); false while on the way. `stuck` turns true when the
  // way stays shut or the player has not moved for a while.
  bool Step(const s_WalkGoal& goal, bool* stuck);
  // Turns the player to face the tile beside it (a tap of the walking key towards it
  // turns without taking a step when the tile is blocked). True once facing it.
  bool Face(const s_Tile& tile);
  void Stop();
  // May a step go from a to its neighbour b now?
  static bool Passable(const c_Map& map, const c_Player& player, const s_Tile& a, const s_Tile& b,
                       const s_WalkGoal& goal);
  static int FacingTowards(const s_Tile& from, const s_Tile& to);

 private:
  std::vector<s_Tile> Search(const s_WalkGoal& goal, bool avoidHarm) const;
  // Whether a walk from the player's tile gets to any of the targets on the live map. The
  // tiles it gets to are the player's own and others that are no transition (a transition
  // ends a walk, so it leads nowhere further, whatever the goal). The walk from the
  // player goes only as far as the questions asked so far needed, and is kept while the
  // pilot's epoch, the map and the player's tile stay the same; each question also walks
  // back from its targets, so that a way shut off in a small corner is known for shut soon.
  struct s_Reach {
    long Epoch = -1;
    const c_Map* Map = nullptr;
    s_Tile Start{-1, -1};
    std::vector<unsigned char> Cells;  // x + y * width: 1 once reached
    std::vector<int> Parent;           // the tile the walk came from, -1 at the player's
    std::vector<int> Open;             // the reached tiles in the order found
    size_t Next = 0;                   // the first of them whose neighbours are not looked at yet
  };
  // True with the walk found (cells x + y * width, from the player's tile to a target) in
  // `walk`.
  bool ReachesAny(const c_Map& map, const s_Tile& start, bool throughMonsters, const std::vector<s_Tile>& targets,
                  std::vector<int>* walk) const;
  // A walk found for a goal before, tried again first: the same question is asked frame
  // after frame, and a walk that is still open answers it at the cost of its length.
  bool StillOpen(const c_Map& map, const s_Tile& start, bool throughMonsters, const std::vector<s_Tile>& targets,
                 const std::vector<int>& walk) const;
  mutable std::vector<int> m_Toward;     // the tile the walk back came from (towards a target), -1 at one
  mutable std::vector<unsigned> m_Back;  // the tiles the question's walk back has marked
  mutable const c_Map* m_WalksMap = nullptr;
  mutable std::unordered_map<unsigned long long, std::vector<int>> m_Walks;  // by goal
  mutable unsigned m_BackStamp = 0;
  mutable std::vector<int> m_BackOpen;
  mutable std::vector<s_Tile> m_Targets;
  mutable s_Reach m_Reach[2];  // without and with beatable monsters counted as open
  c_Pilot& m_Pilot;
  std::vector<s_Tile> m_Path;
  s_WalkGoal m_Goal;
  std::string m_PathMap;
  int m_StillFrames = 0;
  float m_LastX = 0, m_LastY = 0;
};

}  // namespace playthrough
