#pragma once
// What the content tells about the world beyond the live map: every map's size, tiles
// and ways out (read from the map files), so that routes between maps can be planned.
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace playthrough {

struct s_Way {
  int X = 0, Y = 0;           // the transition tile
  std::string To;
  int ToX = 0, ToY = 0;
  int Condition = -1;         // the way is shut until this condition is set
  bool TowardCave = false;
};

struct s_Spot {
  std::string Map;
  int X = 0, Y = 0;
};

// A cell that takes an item (or is pressed) to set a story condition.
struct s_Socket {
  s_Spot At;
  int Condition = -1;
  int Object = -1;  // the item it takes; -1: a button
};

// A fire or a rock crusher; one that a condition builds (-1: there from the start).
struct s_Station {
  s_Spot At;
  int Condition = -1;
  bool Crusher = false;
};

struct s_MapFacts {
  std::string Name;
  int Id = -1;
  int Type = 0;               // as the map's "Type": 0 Outside, 1 Cave, 2 Inside, 3 OutsideNoMap
  int Width = 0, Height = 0;
  std::vector<signed char> Block;  // x + y * Width: 0 free, 1 blocked, 2+ water
  std::vector<s_Way> Ways;
  // Cells that a story condition changes (a gate that opens, a socket that fills).
  struct s_Change {
    int X = 0, Y = 0, Condition = -1;
    bool Blocks = false;
  };
  std::vector<s_Change> Changes;
  std::vector<std::pair<int, s_Spot>> Npcs;  // NPC id and where it stands
  std::vector<s_Spot> Beds;
  struct s_Fish {
    int Object = -1, Chance = 0, WaterType = -1;
  };
  std::vector<s_Fish> Fish;  // what bites here, and in which water
};

// The record as the driver reads it (null-safe, ids out of range read as not set).
bool ConditionSet(int id);
bool QuestDone(int id);

class c_Knowledge {
 public:
  // Reads every map file under scenes/maps of the game data; false with a message when
  // one cannot be read.
  bool Load(std::string* error);
  const s_MapFacts* Map(const std::string& name) const;
  const s_MapFacts* MapById(int id) const;
  const std::map<std::string, s_MapFacts>& Maps() const { return m_Maps; }
  const std::vector<s_Socket>& Sockets() const { return m_Sockets; }
  const std::vector<s_Station>& Stations() const { return m_Stations; }
  // Setting `condition` turns a blocked cell of `map` into floor (a gate, a grate).
  bool Opens(const std::string& map, int condition) const { return m_Opens.count({map, condition}) != 0; }
  // Where NPC `id` stands: every map that lists it (someone may live in two places).
  std::vector<s_Spot> FindNpc(int id) const;
  // The ways to take, in order, from map `from` towards map `to` (each a transition on
  // the map the player will be on); empty when `to` is `from` or cannot be reached. Ways
  // shut by a condition not yet set, and caves without a light, are left out.
  std::vector<s_Way> Route(const std::string& from, const std::string& to) const;
  // The same, as if the player carried a light: the caves' ways are open too.
  std::vector<s_Way> RouteWithLight(const std::string& from, const std::string& to) const;
  // Which ways out of the map the player stands on can be walked to now (the live map
  // knows what its file does not: gates the story has shut or opened). Unset: all.
  std::function<bool(const s_Way&)> UsableFromHere;
  // Whether the player can walk to tile (x, y) of the map it stands on now. A route that
  // comes back to this map where the player can walk now is judged by the live map too:
  // what shuts a way here shuts it just as much after a trip out and back. Unset: by file.
  std::function<bool(int x, int y)> ReachableHere;

 private:
  std::vector<s_Way> Search(const std::string& from, const std::string& to, bool light) const;
  // The cells of `map` a player arriving at (x, y) can walk to with the conditions of the
  // record as they stand (ways to other maps are ends, not ways through); cached.
  const std::vector<bool>& Walkable(const s_MapFacts& map, int x, int y) const;
  mutable std::map<std::string, std::vector<bool>> m_Walkable;
  mutable std::string m_WalkableConditions;  // the record's conditions the cache was made with
  std::map<std::string, s_MapFacts> m_Maps;
  std::vector<s_Socket> m_Sockets;
  std::set<std::pair<std::string, int>> m_Opens;
  std::vector<s_Station> m_Stations;
};

}  // namespace playthrough
