#include "Walker.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <deque>

#include "content/MonsterList.h"
#include "Knowledge.h"
#include "game/Game.h"
#include "menus/Menu.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace playthrough {

// A vertical difference wins over a horizontal one, and equal tiles give Left, so the answer is
// meaningful for direct neighbours. The value also indexes NoCross, where (side + 2) % 4 has to be
// the opposite side.
int c_Walker::FacingTowards(const s_Tile& from, const s_Tile& to) {
  if (to.Y < from.Y) return c_Player::Back;
  if (to.X > from.X) return c_Player::Right;
  if (to.Y > from.Y) return c_Player::Front;
  return c_Player::Left;
}

bool c_Walker::Passable(const c_Map& map, const c_Player& player, const s_Tile& a, const s_Tile& b,
                        const s_WalkGoal& goal) {
  auto tile = [&map](const s_Tile& t) -> const c_Tile* {
    if (t.X < 0 || t.Y < 0 || t.X >= map.Width || t.Y >= map.Height) return nullptr;
    return map.Grid[static_cast<size_t>(t.X) + static_cast<size_t>(t.Y) * static_cast<size_t>(map.Width)];
  };
  const c_Tile* from = tile(a);
  const c_Tile* to = tile(b);
  if (!from || !to) return false;
  const int side = FacingTowards(a, b);
  if (from->NoCross[side] || to->NoCross[(side + 2) % 4]) return false;
  if (to->Block >= 1 && to->Block <= 7) return false;
  if (to->NPC || to->NPCBottom) return false;
  if (to->MapObject && to->MapObject->Kind && to->MapObject->Kind->Block) return false;
  if (to->Monster) {
    const c_MonsterList* kind = to->Monster->Kind();
    const bool beatable = kind && to->Monster->HP < monsters::kUntouchable;
    if (!(kind && kind->Chicken) && !(goal.ThroughMonsters && beatable)) return false;
  }
  if (to->IsTransition) {
    const bool isGoal = goal.IntoTransition && !goal.Beside && b == goal.Tile;
    if (!isGoal) return false;
    if (to->TowardCave && menus::Held(43) == 0 && menus::Held(160) == 0 && !goal.AssumeLight) return false;
    if (to->TransitionCondition >= 0 && !ConditionSet(to->TransitionCondition)) return false;
  }
  (void)player;
  return true;
}

std::vector<s_Tile> c_Walker::FindPath(const s_WalkGoal& goal) const {
  // Around the tiles that hurt when there is a way round them.
  std::vector<s_Tile> path = Search(goal, true);
  // The preference is strict: a long detour beats a single tile that hurts. The second search runs
  // when the first finds nothing, so a goal out of reach costs two full searches.
  return path.empty() ? Search(goal, false) : path;
}

bool c_Walker::StillOpen(const c_Map& map, const s_Tile& start, bool throughMonsters,
                         const std::vector<s_Tile>& targets, const std::vector<int>& walk) const {
  const int w = map.Width, h = map.Height;
  if (walk.empty() || walk.front() != start.X + start.Y * w) return false;
  s_WalkGoal none{{-1, -1}, false, false};
  none.ThroughMonsters = throughMonsters;
  for (size_t i = 1; i < walk.size(); ++i) {
    const s_Tile a{walk[i - 1] % w, walk[i - 1] / w}, b{walk[i] % w, walk[i] / w};
    if (b.X < 0 || b.Y < 0 || b.X >= w || b.Y >= h || std::abs(a.X - b.X) + std::abs(a.Y - b.Y) != 1) return false;
    // Never onto a transition: the walk from the player goes on no other.
    if (!Passable(map, *g_Player, a, b, none)) return false;
  }
  const s_Tile end{walk.back() % w, walk.back() / w};
  return std::find(targets.begin(), targets.end(), end) != targets.end();
}

bool c_Walker::ReachesAny(const c_Map& map, const s_Tile& start, bool throughMonsters,
                          const std::vector<s_Tile>& targets, std::vector<int>* walk) const {
  const int w = map.Width, h = map.Height;
  const size_t cells = static_cast<size_t>(w * h);
  s_Reach& reach = m_Reach[throughMonsters ? 1 : 0];
  if (reach.Epoch != m_Pilot.Epoch() || reach.Map != &map || reach.Start != start) {
    reach.Epoch = m_Pilot.Epoch();
    reach.Map = &map;
    reach.Start = start;
    reach.Cells.assign(cells, 0);
    reach.Parent.assign(cells, -1);
    reach.Open.clear();
    reach.Cells[static_cast<size_t>(start.X + start.Y * w)] = 1;
    reach.Open.push_back(start.X + start.Y * w);
    reach.Next = 0;
  }
  auto tileAt = [&map](int x, int y) {
    return map.Grid[static_cast<size_t>(x) + static_cast<size_t>(y) * static_cast<size_t>(map.Width)];
  };
  // The walk back from the targets, marked with this question's stamp.
  if (m_Back.size() != cells) {
    m_Back.assign(cells, 0);
    m_Toward.assign(cells, -1);
  }
  // The walk from the player to `from`, then on from `to` (-1: none) back to a target.
  auto found = [&](int from, int to) {
    walk->clear();
    for (int c = from; c != -1; c = reach.Parent[static_cast<size_t>(c)]) walk->push_back(c);
    std::reverse(walk->begin(), walk->end());
    for (int c = to; c != -1; c = m_Toward[static_cast<size_t>(c)]) walk->push_back(c);
    return true;
  };
  if (++m_BackStamp == 0) {
    std::fill(m_Back.begin(), m_Back.end(), 0u);
    m_BackStamp = 1;
  }
  m_BackOpen.clear();
  for (const s_Tile& t : targets) {
    if (t.X < 0 || t.Y < 0 || t.X >= w || t.Y >= h) continue;
    const size_t cell = static_cast<size_t>(t.X + t.Y * w);
    if (reach.Cells[cell]) return found(static_cast<int>(cell), -1);
    // The walk from the player never goes onto a transition (its own tile is reached already).
    if (tileAt(t.X, t.Y)->IsTransition || m_Back[cell] == m_BackStamp) continue;
    m_Back[cell] = m_BackStamp;
    m_Toward[cell] = -1;
    m_BackOpen.push_back(static_cast<int>(cell));
  }
  // No goal: no transition is a way in, and the rest does not depend on the goal.
  s_WalkGoal none{{-1, -1}, false, false};
  none.ThroughMonsters = throughMonsters;
  static constexpr int kDX[4] = {0, 1, 0, -1};
  static constexpr int kDY[4] = {-1, 0, 1, 0};
  // A step of each walk in turn, until they meet or one has gone everywhere it can: the
  // answer costs about what the smaller of the two regions does. The walk from the player
  // is kept for the next question; each of its tiles has its neighbours looked at whole.
  size_t backNext = 0;
  while (true) {
    if (reach.Next >= reach.Open.size()) return false;  // every tile the player can get to is known
    if (backNext >= m_BackOpen.size()) return false;    // every tile that leads to a target is known
    int met = -1;
    const int at = reach.Open[reach.Next++];
    const s_Tile from{at % w, at / w};
    for (int d = 0; d < 4; ++d) {
      const s_Tile n{from.X + kDX[d], from.Y + kDY[d]};
      if (n.X < 0 || n.Y < 0 || n.X >= w || n.Y >= h) continue;
      const size_t cell = static_cast<size_t>(n.X + n.Y * w);
      if (reach.Cells[cell] || !Passable(map, *g_Player, from, n, none)) continue;
      reach.Cells[cell] = 1;
      reach.Parent[cell] = at;
      reach.Open.push_back(static_cast<int>(cell));
      if (met < 0 && m_Back[cell] == m_BackStamp) met = static_cast<int>(cell);
    }
    if (met >= 0) return found(met, m_Toward[static_cast<size_t>(met)]);
    const int back = m_BackOpen[backNext++];
    const s_Tile to{back % w, back / w};
    for (int d = 0; d < 4; ++d) {
      const s_Tile p{to.X + kDX[d], to.Y + kDY[d]};
      if (p.X < 0 || p.Y < 0 || p.X >= w || p.Y >= h) continue;
      const size_t cell = static_cast<size_t>(p.X + p.Y * w);
      if (m_Back[cell] == m_BackStamp || !Passable(map, *g_Player, p, to, none)) continue;
      if (reach.Cells[cell]) return found(static_cast<int>(cell), back);
      // A transition other than the player's own tile is never a way through.
      if (tileAt(p.X, p.Y)->IsTransition) continue;
      m_Back[cell] = m_BackStamp;
      m_Toward[cell] = back;
      m_BackOpen.push_back(static_cast<int>(cell));
    }
  }
}

bool c_Walker::CanReach(const s_WalkGoal& goal) const {
  // The search around harmful tiles finds a way only where the plain one does too, so
  // the plain one decides.
  if (!g_Player || !g_Player->GetMap()) return false;
  const c_Map& map = *g_Player->GetMap();
  const int w = map.Width, h = map.Height;
  const s_Tile start{g_Player->GridX, g_Player->GridY};
  if (start.X < 0 || start.Y < 0 || start.X >= w || start.Y >= h) return false;
  static constexpr int kDX[4] = {0, 1, 0, -1};
  static constexpr int kDY[4] = {-1, 0, 1, 0};
  std::vector<s_Tile>& targets = m_Targets;
  targets.clear();
  if (!goal.Beside) {
    if (goal.Tile == start) return true;
    targets.push_back(goal.Tile);
    // A transition is entered (when it is the goal) from a reached tile beside it.
    for (int d = 0; d < 4; ++d) {
      const s_Tile t{goal.Tile.X + kDX[d], goal.Tile.Y + kDY[d]};
      if (Passable(map, *g_Player, t, goal.Tile, goal)) targets.push_back(t);
    }
  } else {
    // Beside: a reached tile next to the goal with no no-cross flag on the shared edge.
    const c_Tile* other = map.GetTile(goal.Tile.X, goal.Tile.Y);
    if (!other) return false;
    for (int d = 0; d < 4; ++d) {
      const s_Tile t{goal.Tile.X + kDX[d], goal.Tile.Y + kDY[d]};
      const c_Tile* own = map.GetTile(t.X, t.Y);
      const int side = FacingTowards(t, goal.Tile);
      if (own && !own->NoCross[side] && !other->NoCross[(side + 2) % 4]) targets.push_back(t);
    }
  }
  if (m_WalksMap != &map) {
    m_Walks.clear();
    m_WalksMap = &map;
  }
  const unsigned long long key = (static_cast<unsigned long long>(static_cast<unsigned>(goal.Tile.X)) << 32) ^
                                 (static_cast<unsigned long long>(static_cast<unsigned>(goal.Tile.Y)) << 4) ^
                                 (goal.Beside ? 1u : 0u) ^ (goal.IntoTransition ? 2u : 0u) ^ (goal.AssumeLight ? 4u : 0u) ^
                                 (goal.ThroughMonsters ? 8u : 0u);
  std::vector<int>& walk = m_Walks[key];
  if (StillOpen(map, start, goal.ThroughMonsters, targets, walk)) return true;
  if (ReachesAny(map, start, goal.ThroughMonsters, targets, &walk)) return true;
  walk.clear();
  return false;
}

// Tiles are taken in order of distance, so the first one that satisfies the goal ends a shortest
// path under the given harm rule. An empty result means no player, no map, a start off the map or
// no way.
std::vector<s_Tile> c_Walker::Search(const s_WalkGoal& goal, bool avoidHarm) const {
  std::vector<s_Tile> path;
  if (!g_Player || !g_Player->GetMap()) return path;
  const c_Map& map = *g_Player->GetMap();
  const int w = map.Width, h = map.Height;
  const s_Tile start{g_Player->GridX, g_Player->GridY};
  auto done = [&](const s_Tile& t) {
    if (!goal.Beside) return t == goal.Tile;
    if (std::abs(t.X - goal.Tile.X) + std::abs(t.Y - goal.Tile.Y) != 1) return false;
    // Reaching across: neither tile may have a no-cross flag on the shared edge.
    const c_Tile* own = map.GetTile(t.X, t.Y);
    const c_Tile* other = map.GetTile(goal.Tile.X, goal.Tile.Y);
    const int side = FacingTowards(t, goal.Tile);
    return own && other && !own->NoCross[side] && !other->NoCross[(side + 2) % 4];
  };
  if (start.X < 0 || start.Y < 0 || start.X >= w || start.Y >= h) return path;
  // Holds for each tile the index it was reached from: -2 is not reached yet, -1 is the start. On
  // a map 10 wide, tile (3,2) is index 23, and 23 % 10 and 23 / 10 give 3 and 2 back.
  std::vector<int> from(static_cast<size_t>(w * h), -2);
  std::deque<s_Tile> open;
  from[static_cast<size_t>(start.X + start.Y * w)] = -1;
  open.push_back(start);
  static constexpr int kDX[4] = {0, 1, 0, -1};
  static constexpr int kDY[4] = {-1, 0, 1, 0};
  while (!open.empty()) {
    const s_Tile t = open.front();
    open.pop_front();
    if (done(t)) {
      // Follows the links from the end back to the start's -1, which yields the path reversed.
      for (int i = t.X + t.Y * w; i != -1; i = from[static_cast<size_t>(i)]) path.push_back({i % w, i / w});
      std::vector<s_Tile> forward(path.rbegin(), path.rend());
      return forward;
    }
    for (int d = 0; d < 4; ++d) {
      const s_Tile n{t.X + kDX[d], t.Y + kDY[d]};
      if (n.X < 0 || n.Y < 0 || n.X >= w || n.Y >= h) continue;
      int& seen = from[static_cast<size_t>(n.X + n.Y * w)];
      if (seen != -2) continue;
      // A refused tile stays unmarked, because a no-cross edge may shut it from this side and
      // leave it open from another.
      if (!Passable(map, *g_Player, t, n, goal)) continue;
      // The goal tile is exempt, so a goal that itself hurts can still be reached in the careful
      // search.
      if (avoidHarm && !(n == goal.Tile)) {
        const c_Tile* tile = map.GetTile(n.X, n.Y);
        if (tile && tile->Hurts) continue;
      }
      seen = t.X + t.Y * w;
      open.push_back(n);
    }
  }
  return path;
}

// The table is empty without a player or map, and all -1 when the player is off the grid. Tiles
// that hurt count as ordinary steps, so a distance can be shorter than the path FindPath picks.
std::vector<int> c_Walker::Distances() const {
  std::vector<int> distance;
  if (!g_Player || !g_Player->GetMap()) return distance;
  const c_Map& map = *g_Player->GetMap();
  const int w = map.Width, h = map.Height;
  distance.assign(static_cast<size_t>(w * h), -1);
  const s_Tile start{g_Player->GridX, g_Player->GridY};
  if (start.X < 0 || start.Y < 0 || start.X >= w || start.Y >= h) return distance;
  std::deque<s_Tile> open{start};
  distance[static_cast<size_t>(start.X + start.Y * w)] = 0;
  // No tile matches this goal and IntoTransition is off, so Passable refuses each transition and
  // its entry stays -1, unless the player stands on it.
  const s_WalkGoal none{{-1, -1}, false, false};
  static constexpr int kDX[4] = {0, 1, 0, -1};
  static constexpr int kDY[4] = {-1, 0, 1, 0};
  while (!open.empty()) {
    const s_Tile t = open.front();
    open.pop_front();
    const int here = distance[static_cast<size_t>(t.X + t.Y * w)];
    for (int d = 0; d < 4; ++d) {
      const s_Tile n{t.X + kDX[d], t.Y + kDY[d]};
      if (n.X < 0 || n.Y < 0 || n.X >= w || n.Y >= h) continue;
      int& seen = distance[static_cast<size_t>(n.X + n.Y * w)];
      if (seen != -1 || !Passable(map, *g_Player, t, n, none)) continue;
      seen = here + 1;
      open.push_back(n);
    }
  }
  return distance;
}

// The remembered goal stays; the empty path is what makes the next Step search afresh.
void c_Walker::Stop() {
  m_Pilot.StopWalking();
  m_Path.clear();
  m_StillFrames = 0;
}

// Call it again each frame until it returns true: the key stays held in between and is released on
// the frame the facing matches.
bool c_Walker::Face(const s_Tile& tile) {
  if (!g_Player) return false;
  const s_Tile own{g_Player->GridX, g_Player->GridY};
  const int want = FacingTowards(own, tile);
  if (g_Player->Facing == want) {
    m_Pilot.StopWalking();
    return true;
  }
  m_Pilot.Walk(c_Player::kFacingDX[want], c_Player::kFacingDY[want]);
  return false;
}

bool c_Walker::Step(const s_WalkGoal& goal, bool* stuck) {
  *stuck = false;
  if (!g_Player || !g_Player->GetMap()) return false;
  const c_Map& map = *g_Player->GetMap();
  const s_Tile own{g_Player->GridX, g_Player->GridY};
  const float pitch = static_cast<float>(c_Player::Pitch());
  // The map's name counts as part of the goal, since the same coordinates on another map are
  // another place.
  const bool goalChanged = goal.Tile != m_Goal.Tile || goal.Beside != m_Goal.Beside || m_PathMap != map.getName();
  if (goalChanged) {
    m_Goal = goal;
    m_Path.clear();
    m_PathMap = map.getName();
  }
  // Arrived: centred on the tile (and facing the goal when beside it).
  const bool atGoal = goal.Beside ? (std::abs(own.X - goal.Tile.X) + std::abs(own.Y - goal.Tile.Y) == 1)
                                  : own == goal.Tile;
  if (atGoal && goal.Beside) {
    // A turn is one frame of the key towards the tile: the figure faces it at once. A
    // door is never turned to that way: the key could carry the player through it.
    const c_Tile* target = map.GetTile(goal.Tile.X, goal.Tile.Y);
    if (target && target->IsTransition) {
      m_Pilot.StopWalking();
      *stuck = true;
      return false;
    }
    const int want = FacingTowards(own, goal.Tile);
    if (g_Player->Facing == want) {
      m_Pilot.StopWalking();
      return true;
    }
    m_Pilot.Walk(c_Player::kFacingDX[want], c_Player::kFacingDY[want]);
    return false;
  }
  if (atGoal) {
    const float ex = own.X * pitch - g_Player->PosX, ey = own.Y * pitch - g_Player->PosY;
    // The distance covered in a thirtieth of a second is the tolerance. A tighter one could have
    // the figure step back and forth over the centre without settling.
    const float step = g_Player->StepSize(1.0f / 30);
    if (std::fabs(ex) > step || std::fabs(ey) > step) {
      m_Pilot.Walk(std::fabs(ex) > step ? (ex > 0 ? 1 : -1) : 0, std::fabs(ey) > step ? (ey > 0 ? 1 : -1) : 0);
      return false;
    }
    m_Pilot.StopWalking();
    return true;
  }
  // Keep to the path while the player stands on it; otherwise look again.
  size_t at = m_Path.size();
  for (size_t i = 0; i < m_Path.size(); ++i) {
    if (m_Path[i] == own) {
      at = i;
      break;
    }
  }
  // Searches again when the player has left the path, stands on its last tile, or something such
  // as a monster has closed the next tile since the path was found.
  if (at == m_Path.size() || at + 1 >= m_Path.size() || !Passable(map, *g_Player, own, m_Path[at + 1], goal)) {
    m_Path = FindPath(goal);
    at = 0;
    // A path of one tile is just the player's own and offers no next step.
    if (m_Path.size() < 2) {
      m_Pilot.StopWalking();
      *stuck = true;
      return false;
    }
  }
  const s_Tile next = m_Path[at + 1];
  const float tx = next.X * pitch, ty = next.Y * pitch;
  const float ox = own.X * pitch, oy = own.Y * pitch;
  const float ex = tx - g_Player->PosX, ey = ty - g_Player->PosY;
  // Along the step's axis towards the next centre; across it back to the line of
  // centres, so that corners do not catch the figure.
  int kx = 0, ky = 0;
  // Drift up to 12 percent of a tile is left alone, 6 units for a pitch of 50, so the sideways key
  // does not flicker on and off.
  const float slack = pitch * 0.12f;
  if (next.X != own.X) {
    kx = ex > 0 ? 1 : -1;
    const float off = oy - g_Player->PosY;
    if (std::fabs(off) > slack) ky = off > 0 ? 1 : -1;
  } else {
    ky = ey > 0 ? 1 : -1;
    const float off = ox - g_Player->PosX;
    if (std::fabs(off) > slack) kx = off > 0 ? 1 : -1;
  }
  m_Pilot.Walk(kx, ky);
  // Counts frames in a row without movement on either axis. The 91st reports stuck, about three
  // seconds at 30 frames a second, and the count and path start over so that the next call tries a
  // new search.
  if (std::fabs(g_Player->PosX - m_LastX) < 0.01f && std::fabs(g_Player->PosY - m_LastY) < 0.01f) {
    if (++m_StillFrames > 90) {
      *stuck = true;
      m_StillFrames = 0;
      m_Path.clear();
    }
  } else {
    m_StillFrames = 0;
  }
  m_LastX = g_Player->PosX;
  m_LastY = g_Player->PosY;
  return false;
}

}  // namespace playthrough
