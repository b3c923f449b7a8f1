#include "Planner.h"

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <set>

#include "Playthrough.h"
#include "app/Localization.h"
#include "app/SceneManager.h"
#include "content/ContentLimits.h"
#include "interface/Interface.h"
#include "interface/InterfaceTouch.h"
#include "menus/Menu.h"
#include "menus/Crafting.h"
#include "menus/MenuCreation.h"
#include "menus/MenuNPCShop.h"
#include "engine/Events.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace playthrough {

namespace {

constexpr int kMaxDepth = 12;

// Money picked up counts into its currency: teeth (40), gold (41), diamonds (3).
int CurrencyOf(int kind) {
  if (kind == 40 || (kind >= 54 && kind <= 57)) return 40;
  if (kind == 41 || (kind >= 58 && kind <= 61) || kind == 222) return 41;
  if (kind == 3 || (kind >= 112 && kind <= 116)) return 3;
  return -1;
}

// Units held; the diamonds (kind 3) are a counter of the record's own.
int Count(int kind) {
  if (kind == 3) return g_UserData ? g_UserData->Diamonds : 0;
  return menus::Held(kind);
}
using menus::EverOwned;
int Killed(int kind) {
  return g_UserData && kind >= 0 && kind < c_UserData::kMonsterKinds ? g_UserData->MonsterKilled[kind] : 0;
}
const char* LiveMapName() { return g_UserData ? g_UserData->Map : ""; }

// Weapons are kinds 10 (the Oak Cudgel, the first) to 18.
constexpr int kFirstWeapon = 10;
bool HoldsWeapon() {
  for (int kind = kFirstWeapon; kind <= 18; ++kind) {
    if (Count(kind) > 0) return true;
  }
  return false;
}

// The tiles that a story event sets a condition on when the player steps there. The game
// runs these from its own code, not from a data file, so they are written down here the
// way a player learns them from the hints.
struct s_StepEvent {
  int Condition;
  const char* Map;
  int X, Y;
};
constexpr s_StepEvent kStepEvents[] = {
    {21, "futurelab", 29, 31},
    {33, "dinoland", 51, 32},
    {139, "icedragoncave2", 28, 18},
};

// Conditions that the closing of a page brings about, through the journey it starts:
// Ferro's last page sails the ship to Hoarfell, whose first arrival sets 126.
struct s_PageEvent {
  int Condition, Quest;
};
constexpr s_PageEvent kPageEvents[] = {{126, 255}};

// The clockwright's visits that the game starts itself, once the player steps onto a
// tile with room beside it, and what each waits for (his pages say so).
struct s_Need {
  char Type;  // 'o' an object owned once, 'k' monsters of a kind beaten
  int Value, Count;
};
struct s_Visit {
  int FirstPage, LastPage;
  s_Need Needs[5];
};
constexpr s_Visit kVisits[] = {
    {256, 259, {{'k', 30, 1}, {'o', 17, 1}}},
    {266, 270, {{'o', 225, 1}}},
    {271, 275, {{'o', 18, 1}, {'o', 25, 1}, {'k', 46, 20}, {'k', 47, 25}, {'k', 48, 30}}},
    {277, 280, {{'k', 49, 1}}},
};

}  // namespace

// ---- Working out the next errand ----------------------------------------------------

// A goal being worked out, marked open while it is (a goal met again inside itself is a
// loop, not a way).
class c_OpenGoal {
 public:
  c_OpenGoal(std::set<std::string>& open, std::string key) : m_Open(open), m_Key(std::move(key)) {
    m_Entered = m_Open.insert(m_Key).second;
  }
  ~c_OpenGoal() {
    if (m_Entered) m_Open.erase(m_Key);
  }
  bool Entered() const { return m_Entered; }

 private:
  std::set<std::string>& m_Open;
  std::string m_Key;
  bool m_Entered = false;
};


class c_Resolver {
 public:
  enum class e_Status { Done, Errand, Blocked };
  c_Resolver(c_Knowledge& knowledge, c_Walker& walker, const std::set<std::string>& shunned)
      : K(knowledge), W(walker), m_Shunned(shunned) {}
  // A target that did not answer the action key lately is left alone for a while.
  bool Shunned(const std::string& map, int x, int y) const {
    return m_Shunned.count(map + " " + std::to_string(x) + " " + std::to_string(y)) != 0;
  }

  e_Status Own(int kind, int count, int depth);
  // Bought from a shop that sells it; with `paidNow` only for money already in the bag.
  e_Status Buy(int kind, const std::string& name, bool paidNow, int depth);
  e_Status Condition(int condition, int depth);
  e_Status Quest(int quest, int depth);
  e_Status Kill(int kind, int count, int depth);
  e_Status Visit(const std::string& map, int depth);

  c_Planner::s_Errand Errand;
  std::string Blocked;  // why nothing can be done, for the log
  // Only what lies about on the live map counts (a quick bite, a heart by the way).
  bool LocalOnly = false;
  // Only what lies about anywhere counts: nothing crafted, bought or earned.
  bool GatherOnly = false;
  // When set, the reasons spawn points were passed over are added here (for the log).
  std::string* Why = nullptr;

 private:
  bool Reachable(const std::string& map) {
    if (map == LiveMapName()) return true;
    // A plan asks about the same few maps again and again.
    auto known = m_Reachable.find(map);
    if (known != m_Reachable.end()) return known->second;
    return m_Reachable[map] = !K.Route(LiveMapName(), map).empty();
  }
  // Done when `map` can be walked to now; an errand when only the dark stands between
  // (a light to get first); blocked otherwise.
  e_Status NeedReach(const std::string& map, int depth) {
    if (Reachable(map)) return e_Status::Done;
    if (!K.RouteWithLight(LiveMapName(), map).empty()) {
      const e_Status s = Own(43, 4, depth + 1);
      if (s == e_Status::Errand) return s;
    }
    return Block("map " + map + " cannot be reached");
  }
  e_Status Pick(const std::string& why, const std::string& map, int x, int y, bool beside);
  e_Status Block(const std::string& why) {
    if (Blocked.empty()) Blocked = why;
    return e_Status::Blocked;
  }
  // Steps to stand on (x, y), or beside it; -1 when no way leads there.
  int StepsTo(int x, int y, bool beside) {
    if (m_Distances.empty()) m_Distances = W.Distances();
    const c_Map* map = g_Player ? g_Player->GetMap() : nullptr;
    if (!map || m_Distances.empty()) return -1;
    auto at = [&](int cx, int cy) {
      return cx < 0 || cy < 0 || cx >= map->Width || cy >= map->Height ? -1
                                                                          : m_Distances[static_cast<size_t>(cx + cy * map->Width)];
    };
    if (!beside) return at(x, y);
    int best = -1;
    for (int d = 0; d < 4; ++d) {
      const int n = at(x + c_Player::kFacingDX[d], y + c_Player::kFacingDY[d]);
      if (n >= 0 && (best < 0 || n < best)) best = n;
    }
    return best;
  }
  // A socket or button on the live map whose condition is not set yet, set now.
  e_Status OpenTheWay(int depth) {
    for (const s_Socket& socket : K.Sockets()) {
      if (socket.At.Map != LiveMapName() || ConditionSet(socket.Condition)) continue;
      if (!K.Opens(socket.At.Map, socket.Condition)) continue;
      if (!W.CanReach({{socket.At.X, socket.At.Y}, true, false})) continue;
      if (Condition(socket.Condition, depth + 1) == e_Status::Errand) return e_Status::Errand;
    }
    return e_Status::Blocked;
  }
  c_Knowledge& K;
  c_Walker& W;
  const std::set<std::string>& m_Shunned;
  std::set<std::string> m_Open;
  std::vector<int> m_Distances;
  std::map<std::string, bool> m_Reachable;  // goals being worked out, against loops
};

c_Resolver::e_Status c_Resolver::Pick(const std::string& why, const std::string& map, int x, int y, bool beside) {
  Errand = {};
  Errand.Kind = c_Planner::s_Errand::Kind::Use;
  Errand.Map = map;
  Errand.Goal.Tile = {x, y};
  Errand.Goal.Beside = beside;
  Errand.Why = why;
  return e_Status::Errand;
}

c_Resolver::e_Status c_Resolver::Own(int kind, int count, int depth) {
  if (count <= 0) count = 1;
  if (Count(kind) >= count) return e_Status::Done;
  const c_ObjectList* definition = g_Game ? g_Game->GetObjectKind(kind) : nullptr;
  if (!definition) return Block("object " + std::to_string(kind) + " is not defined");
  const c_OpenGoal open(m_Open, "own " + std::to_string(kind));
  if (depth > kMaxDepth || !open.Entered()) return Block("a loop in what object " + std::to_string(kind) + " needs");
  // The name a player reads (the log says "Wild berries", not its text key).
  const char* shown = g_Localization ? g_Localization->GetString(definition->Label) : nullptr;
  const std::string name = shown && *shown ? shown : definition->Label;

  // 0. Lying in sight on this map (dropped loot included).
  if (const c_Map* map = g_Player ? g_Player->GetMap() : nullptr) {
    const int currency = CurrencyOf(kind);
    int best = INT_MAX;
    s_Tile at{-1, -1};
    bool ontoTile = false;
    for (int y = 0; y < map->Height; ++y) {
      for (int x = 0; x < map->Width; ++x) {
        const c_Tile* tile = map->GetTile(x, y);
        const c_ObjectList* lying = tile && tile->MapObject ? tile->MapObject->Kind : nullptr;
        if (!lying || tile->NPC || tile->IsTransition || Shunned(LiveMapName(), x, y)) continue;
        const bool money = currency >= 0 && CurrencyOf(lying->Id) == currency;
        if (lying->Id != kind && !money) continue;
        if (lying->Tool >= 0 && Count(lying->Tool) == 0) continue;
        if (lying->TreasureMap >= 0 && Count(lying->TreasureMap) == 0) continue;
        if (std::abs(x - g_Player->GridX) + std::abs(y - g_Player->GridY) >= best) continue;
        // Money is taken by walking over it; the rest with the action key from beside.
        // The nearest by the way there, not as the crow flies.
        const int onto = lying->Block ? -1 : StepsTo(x, y, false);
        const int beside = StepsTo(x, y, true);
        bool walkOnto = onto >= 0;
        if (!walkOnto && (money || beside < 0)) continue;
        const int d = walkOnto ? onto : beside + 1;
        if (d >= best) continue;
        best = d;
        at = {x, y};
        ontoTile = walkOnto;
      }
    }
    if (at.X >= 0) return Pick("pick up " + name + " lying at " + std::to_string(at.X) + "," + std::to_string(at.Y), LiveMapName(), at.X, at.Y, !ontoTile);
  }
  if (LocalOnly) return Block("no " + name + " lies about here");
  c_Planner::s_Errand wait;
  // 1. Lying somewhere: on this map first (the nearest), then elsewhere.
  {
    int best = INT_MAX;
    std::string bestMap;
    int bx = 0, by = 0;
    bool bestBeside = true;
    bool walledOff = false;
    for (const auto& spawn : g_Game->Spawns) {
      if (!spawn || (spawn->ObjectId != kind && (CurrencyOf(kind) < 0 || CurrencyOf(spawn->ObjectId) != CurrencyOf(kind)))) continue;
      if (spawn->Id < 0 || spawn->Id >= c_UserData::kSpawnSlots) continue;
      const s_SpawnSlot& slot = g_UserData->ObjectSpawn[spawn->Id];
      int x = spawn->X, y = spawn->Y;
      int later = 0;  // above 0: not there yet, back in about this many seconds (plus a bias)
      const bool live = std::strcmp(spawn->Map, LiveMapName()) == 0;
      if (live) {
        // On the live map the tile itself tells whether it lies there.
        const c_Map* map = g_Player ? g_Player->GetMap() : nullptr;
        if (spawn->RandomPosition || spawn->HasArea) {
          x = slot.Column;
          y = slot.Row;
        }
        const c_Tile* tile = map ? map->GetTile(x, y) : nullptr;
        const bool there = tile && tile->MapObject && tile->MapObject->Kind && tile->MapObject->Kind->Id == spawn->ObjectId;
        if (!there) {
          // Gone for now: worth waiting beside if it comes back at its own place.
          if (spawn->RandomPosition || spawn->HasArea || spawn->RespawnDelay >= content::kNeverRespawn) continue;
          x = spawn->X;
          y = spawn->Y;
          later = 200000 + static_cast<int>(spawn->Countdown);
        }
      } else {
        const bool due = spawn->Countdown <= 0 && spawn->RespawnDelay < content::kNeverRespawn &&
                         !(spawn->NightOnly && g_Game->Clock > 21600 && g_Game->Clock < 72000);
        if (!slot.Present && !due) {
          if (spawn->RandomPosition || spawn->HasArea || spawn->RespawnDelay >= content::kNeverRespawn) continue;
          later = 200000 + static_cast<int>(spawn->Countdown);
        }
        if (slot.Present && (spawn->RandomPosition || spawn->HasArea)) {
          x = slot.Column;
          y = slot.Row;
        }
      }
      // Something left on a door cannot be reached for without going through the door.
      bool onDoor = false;
      if (const s_MapFacts* facts = K.Map(spawn->Map)) {
        for (const s_Way& way : facts->Ways) onDoor = onDoor || (way.X == x && way.Y == y);
      }
      if (onDoor) continue;
      if (!Reachable(spawn->Map) || Shunned(spawn->Map, x, y)) {
        if (Why) *Why += " spawn " + std::to_string(spawn->Id) + (Shunned(spawn->Map, x, y) ? " shunned" : " out of reach");
        continue;
      }
      // What it takes to pick it up.
      if (definition->Tool >= 0 && Count(definition->Tool) == 0) {
        if (Own(definition->Tool, 1, depth + 1) == e_Status::Errand) return e_Status::Errand;
        continue;
      }
      if (definition->TreasureMap >= 0 && Count(definition->TreasureMap) == 0) {
        if (Own(definition->TreasureMap, 1, depth + 1) == e_Status::Errand) return e_Status::Errand;
        continue;
      }
      // Onto the tile when it can be stood on, else beside it.
      const bool beside = definition->Block || !live || !W.CanReach({{x, y}, false, false});
      int distance = live ? std::abs(x - g_Player->GridX) + std::abs(y - g_Player->GridY) : 100000;
      if (later > 0) distance = later + distance % 1000;
      if (live && !W.CanReach({{x, y}, beside, false})) {
        walledOff = true;
        continue;
      }
      if (distance < best) {
        best = distance;
        bestMap = spawn->Map;
        bx = x;
        by = y;
        bestBeside = beside;
      }
    }
    // Walled off for now: whatever this map's sockets and buttons open may let it in.
    if (bestMap.empty() && walledOff && OpenTheWay(depth) == e_Status::Errand) {
      Errand.Why += " (towards " + name + ")";
      return e_Status::Errand;
    }
    if (!bestMap.empty() && best < 200000) {
      return Pick("pick up " + name + " (" + std::to_string(kind) + ")", bestMap, bx, by, bestBeside);
    }
    // Not back yet: every other way is tried first, then the wait beside its place.
    if (!bestMap.empty()) {
      wait.Kind = c_Planner::s_Errand::Kind::Walk;
      wait.Map = bestMap;
      wait.Goal = {{bx, by}, bestBeside, false};
      wait.Why = "wait for " + name + " (" + std::to_string(kind) + ")";
    }
  }

  if (GatherOnly) {
    if (wait.Kind != c_Planner::s_Errand::Kind::None) {
      Errand = wait;
      return e_Status::Errand;
    }
    return Block("no " + name + " lies about");
  }
  // Bought at once where a shop sells it for money in the bag (bread from the baker, not
  // wheat, flour and a rock crusher).
  if (const e_Status bought = Buy(kind, name, true, depth); bought != e_Status::Blocked) return bought;
  // 2. Crafted.
  for (const auto& recipe : g_Game->Recipes) {
    if (!recipe || recipe->Create != kind || recipe->Id >= 96) continue;
    bool ready = true;
    int diamonds = 0;  // paid on the crafting screen for what cannot be had otherwise
    for (size_t i = 0; i < recipe->IngredientIds.size(); ++i) {
      const int need = recipe->IngredientCounts[i] * ((count - Count(kind) + recipe->CreateAmount - 1) / std::max(1, recipe->CreateAmount));
      const e_Status s = Own(recipe->IngredientIds[i], std::max(need, recipe->IngredientCounts[i]), depth + 1);
      if (s == e_Status::Errand) return s;
      if (s == e_Status::Blocked) {
        // The crafting screen sells what is missing for diamonds: spent when they are in
        // the bag and there is no other way.
        const int price = crafting::HowManyDiamondRequired(*recipe, 1);
        if (price >= 1 && g_UserData && g_UserData->Diamonds >= price) {
          diamonds = price;
          break;
        }
        ready = false;
        break;
      }
    }
    if (!ready) continue;
    // A fire or a rock crusher within reach, or one to build first.
    const bool fire = crafting::NeedsFire(*recipe), crusher = crafting::NeedsRockCrusher(*recipe);
    if (fire || crusher) {
      e_Status station = e_Status::Blocked;
      for (const s_Station& s : K.Stations()) {
        if (s.Crusher != crusher || (s.Condition >= 0 && !ConditionSet(s.Condition))) continue;
        if (Reachable(s.At.Map)) station = e_Status::Done;
      }
      for (const s_Station& s : K.Stations()) {
        if (station != e_Status::Blocked) break;
        if (s.Crusher != crusher || s.Condition < 0 || ConditionSet(s.Condition)) continue;
        station = Condition(s.Condition, depth + 1);
      }
      if (station == e_Status::Errand) {
        Errand.Why += " (a " + std::string(crusher ? "rock crusher" : "fire") + " for " + name + ")";
        return station;
      }
      if (station == e_Status::Blocked) continue;
    }
    Errand = {};
    Errand.Kind = c_Planner::s_Errand::Kind::Craft;
    Errand.Recipe = recipe->Id;
    Errand.Object = kind;
    Errand.Why = "craft " + name + " (recipe " + std::to_string(recipe->Id) + ")" +
                 (diamonds ? ", paying " + std::to_string(diamonds) + " diamonds for what is missing" : "");
    return e_Status::Errand;
  }

  // 3. Caught with a rod.
  for (const auto& [mapName, facts] : K.Maps()) {
    bool bites = false, shallow = false;
    for (const s_MapFacts::s_Fish& fish : facts.Fish) {
      if (fish.Object != kind) continue;
      bites = true;
      shallow = shallow || fish.WaterType != 3;
    }
    if (!bites || (kind == 193 && !EverOwned(195)) || !Reachable(mapName)) continue;
    // Deep water (type 3) wants the lodestone rod besides the willow rod.
    e_Status rod = Own(33, 1, depth + 1);
    if (rod == e_Status::Done && !shallow && !EverOwned(88)) rod = Own(88, 1, depth + 1);
    if (rod == e_Status::Errand) return rod;
    if (rod == e_Status::Blocked) continue;
    Errand = {};
    Errand.Kind = c_Planner::s_Errand::Kind::Fish;
    Errand.Map = mapName;
    Errand.Goal.Tile = {-1, -1};
    Errand.Object = kind;
    Errand.Why = "fish for " + name + " on " + mapName;
    return e_Status::Errand;
  }

  // 4. Bought, earning the price first when it must be.
  if (const e_Status bought = Buy(kind, name, false, depth); bought != e_Status::Blocked) return bought;

  // 5. A quest's reward.
  for (const auto& [id, quest] : g_Game->Quests) {
    if (!quest || quest->RewardObject != kind || (QuestDone(id) && !quest->Repeatable)) continue;
    const e_Status s = Quest(id, depth + 1);
    if (s == e_Status::Errand) return s;
  }

  // 6. A monster's loot, from the weakest monster that carries it.
  std::vector<const c_MonsterList*> carriers;
  for (const auto& monster : g_Game->MonsterKinds) {
    if (monster) carriers.push_back(monster.get());
  }
  std::stable_sort(carriers.begin(), carriers.end(), [](const c_MonsterList* a, const c_MonsterList* b) {
    return a->HP * std::max(1, a->Damage) < b->HP * std::max(1, b->Damage);
  });
  for (const c_MonsterList* monster : carriers) {
    bool drops = monster->CurrencyDropId == kind ||
                 (CurrencyOf(kind) >= 0 && CurrencyOf(monster->CurrencyDropId) == CurrencyOf(kind));
    for (int drop : monster->DropIds) drops = drops || drop == kind;
    if (monster->Boss || monster->HP >= monsters::kUntouchable) continue;
    if (!drops) continue;
    const e_Status s = Kill(monster->Id, Killed(monster->Id) + 1, depth + 1);
    if (s != e_Status::Errand) continue;
    Errand.Why += " for its " + name;
    // Waiting for one to come back is the last resort, after every other carrier.
    if (Errand.Why.rfind("wait for", 0) == 0) {
      if (wait.Kind == c_Planner::s_Errand::Kind::None) wait = Errand;
      continue;
    }
    return s;
  }
  if (wait.Kind != c_Planner::s_Errand::Kind::None) {
    Errand = wait;
    return e_Status::Errand;
  }
  return Block("no way to get " + name + " (" + std::to_string(kind) + ")");
}

c_Resolver::e_Status c_Resolver::Buy(int kind, const std::string& name, bool paidNow, int depth) {
  for (const auto& npc : g_Game->NPCs) {
    if (!npc || npc->TradeKind != c_NPC::Sells) continue;
    for (const s_ShopList& offer : npc->Shops) {
      if (offer.Item != kind) continue;
      if (paidNow && Count(offer.Currency) < offer.Cost) continue;
      s_Spot spot;
      for (const s_Spot& where : K.FindNpc(npc->Id)) {
        if (spot.Map.empty() || Reachable(where.Map)) spot = where;
      }
      if (spot.Map.empty() || !Reachable(spot.Map)) continue;
      const e_Status s = Own(offer.Currency, offer.Cost, depth + 1);
      if (s == e_Status::Errand) return s;
      if (s == e_Status::Blocked) continue;
      Errand = {};
      Errand.Kind = c_Planner::s_Errand::Kind::Buy;
      Errand.Map = spot.Map;
      Errand.Goal = {{spot.X, spot.Y}, true, false};
      Errand.Object = kind;
      Errand.Why = "buy " + name + " from NPC " + std::to_string(npc->Id);
      return e_Status::Errand;
    }
  }
  return e_Status::Blocked;
}

c_Resolver::e_Status c_Resolver::Condition(int condition, int depth) {
  if (ConditionSet(condition)) return e_Status::Done;
  const c_OpenGoal open(m_Open, "condition " + std::to_string(condition));
  if (depth > kMaxDepth || !open.Entered()) return Block("a loop in what condition needs");
  // 1. A socket that takes an item, or a button.
  for (const s_Socket& socket : K.Sockets()) {
    if (socket.Condition != condition) continue;
    const e_Status reach = NeedReach(socket.At.Map, depth);
    if (reach == e_Status::Errand) return reach;
    if (reach == e_Status::Blocked) continue;
    if (socket.Object >= 0) {
      const e_Status s = Own(socket.Object, 1, depth + 1);
      if (s == e_Status::Errand) return s;
      if (s == e_Status::Blocked) continue;
    }
    return Pick((socket.Object >= 0 ? "place object " + std::to_string(socket.Object) : std::string("press the button")) +
                    " for condition " + std::to_string(condition),
                socket.At.Map, socket.At.X, socket.At.Y, true);
  }
  // 2. A page that sets it.
  for (const auto& [id, quest] : g_Game->Quests) {
    if (!quest || quest->SetCondition != condition) continue;
    const e_Status s = Quest(id, depth + 1);
    if (s != e_Status::Blocked) return s;
  }
  // 3. A place the story marks when the player walks there.
  for (const s_StepEvent& event : kStepEvents) {
    if (event.Condition != condition) continue;
    const e_Status reach = NeedReach(event.Map, depth);
    if (reach == e_Status::Errand) return reach;
    if (reach == e_Status::Blocked) continue;
    Errand = {};
    Errand.Kind = c_Planner::s_Errand::Kind::Walk;
    Errand.Map = event.Map;
    Errand.Goal = {{event.X, event.Y}, false, true};
    Errand.Why = "walk to " + std::string(event.Map) + " " + std::to_string(event.X) + "," + std::to_string(event.Y) +
                 " for condition " + std::to_string(condition);
    return e_Status::Errand;
  }
  // 4. A page whose closing leads there.
  for (const s_PageEvent& event : kPageEvents) {
    if (event.Condition != condition) continue;
    const e_Status s = Quest(event.Quest, depth + 1);
    if (s != e_Status::Blocked) return s;
  }
  return Block("no way to set condition " + std::to_string(condition));
}

c_Resolver::e_Status c_Resolver::Quest(int id, int depth) {
  if (QuestDone(id)) return e_Status::Done;
  const c_Quest* quest = g_Game->GetQuest(id);
  if (!quest) return Block("quest " + std::to_string(id) + " is not defined");
  const c_OpenGoal open(m_Open, "quest " + std::to_string(id));
  if (depth > kMaxDepth || !open.Entered()) return Block("a loop in what quest " + std::to_string(id) + " needs");
  for (int slot = 0; slot < c_Quest::kSlots; ++slot) {
    const int type = quest->ConditionType[slot], value = quest->ConditionValue[slot];
    const int quantity = quest->ConditionQuantity[slot];
    if (type == -1 || quest->IsConditionMet(slot)) continue;
    e_Status s = e_Status::Blocked;
    switch (type) {
      case c_Quest::OwnItem: s = Own(value, quantity, depth + 1); break;
      case c_Quest::QuestCompleted: s = Quest(value, depth + 1); break;
      case c_Quest::MonsterKilled: s = Kill(value, quantity, depth + 1); break;
      case c_Quest::ConditionCompleted: s = Condition(value, depth + 1); break;
      case c_Quest::TalkTo: s = Quest(quantity, depth + 1); break;
      default: return Block("quest " + std::to_string(id) + " waits for something no player can do");
    }
    if (s != e_Status::Done) return s;
  }
  // Ready: talk to whoever gives it.
  const int giver = quest->Giver;
  if (giver == kVisitingNPC) {
    for (const s_Visit& visit : kVisits) {
      if (id < visit.FirstPage || id > visit.LastPage) continue;
      for (const s_Need& need : visit.Needs) {
        if (need.Type == 0) continue;
        e_Status s = e_Status::Done;
        if (need.Type == 'o' && !EverOwned(need.Value)) s = Own(need.Value, need.Count, depth + 1);
        if (need.Type == 'k') s = Kill(need.Value, need.Count, depth + 1);
        if (s != e_Status::Done) return s;
      }
    }
    return Block("quest " + std::to_string(id) + " comes when the clockwright visits");
  }
  s_Spot spot;
  for (const s_Spot& where : giver >= 0 ? K.FindNpc(giver) : std::vector<s_Spot>{}) {
    if (spot.Map.empty() || Reachable(where.Map)) spot = where;
  }
  if (spot.Map.empty()) return Block("quest " + std::to_string(id) + " has no one to give it");
  const e_Status reach = NeedReach(spot.Map, depth);
  if (reach != e_Status::Done) return reach;
  Errand = {};
  Errand.Kind = c_Planner::s_Errand::Kind::Talk;
  Errand.Map = spot.Map;
  Errand.Goal = {{spot.X, spot.Y}, true, false};
  Errand.Why = "talk to NPC " + std::to_string(giver) + " for quest " + std::to_string(id);
  return e_Status::Errand;
}

c_Resolver::e_Status c_Resolver::Kill(int kind, int count, int depth) {
  if (Killed(kind) >= count) return e_Status::Done;
  (void)depth;
  // A weapon first: bare hands do little.
  bool armed = false;
  for (int w = 10; w <= 18; ++w) armed = armed || Count(w) > 0;
  if (!armed && depth < kMaxDepth) {
    const e_Status s = Own(10, 1, depth + 1);
    if (s == e_Status::Errand) return s;
  }
  // A boss is met with every heart container that lies about and a bag of food.
  if (g_Game->GetMonsterKind(kind) && g_Game->GetMonsterKind(kind)->Boss && depth < kMaxDepth) {
    c_Resolver gather(K, W, m_Shunned);
    gather.GatherOnly = true;
    if (gather.Own(6, 1, depth + 1) == e_Status::Errand) {
      Errand = gather.Errand;
      Errand.Why += " (a heart before the fight)";
      return e_Status::Errand;
    }
  }
  // ... and a bag of food.
  const c_MonsterList* definition = g_Game->GetMonsterKind(kind);
  if (definition && definition->Boss && depth < kMaxDepth) {
    int healing = 0;
    std::vector<const c_ObjectList*> foods;
    for (const auto& object : g_Game->ObjectKinds) {
      if (!object || (object->Type != 2 && object->Type != 7) || object->Heal <= 0) continue;
      healing += Count(object->Id) * object->Heal;
      foods.push_back(object.get());
    }
    if (healing < g_UserData->MaxHp) {
      std::sort(foods.begin(), foods.end(), [](const c_ObjectList* a, const c_ObjectList* b) {
        return a->Heal != b->Heal ? a->Heal > b->Heal : a->Id < b->Id;
      });
      // Only what lies about on this map: a long errand for a better meal is not worth it.
      c_Resolver local(K, W, m_Shunned);
      local.LocalOnly = true;
      for (const c_ObjectList* food : foods) {
        if (food->Id == 2) continue;  // the full-heal flask is the last resort, not a meal
        if (local.Own(food->Id, Count(food->Id) + 3, depth + 1) == e_Status::Errand) {
          Errand = local.Errand;
          Errand.Why += " (food for the fight)";
          return e_Status::Errand;
        }
      }
    }
  }
  // On this map: the nearest one standing.
  if (const c_Map* map = g_Player ? g_Player->GetMap() : nullptr) {
    const c_MapMonster* best = nullptr;
    int bestDistance = INT_MAX;
    for (const c_MapMonster* monster : map->Monsters) {
      if (!monster || monster->DyingTimer > 0 || !monster->Kind() || monster->Kind()->Id != kind) continue;
      const int d = std::abs(monster->TileX - g_Player->GridX) + std::abs(monster->TileY - g_Player->GridY);
      if (d < bestDistance) {
        bestDistance = d;
        best = monster;
      }
    }
    if (best) {
      // A big monster stands on several tiles: any of them can be struck.
      s_Tile target{best->TileX, best->TileY};
      int steps = StepsTo(target.X, target.Y, true);
      for (int y = 0; y < map->Height; ++y) {
        for (int x = 0; x < map->Width; ++x) {
          const c_Tile* t = map->GetTile(x, y);
          if (!t || t->Monster != best) continue;
          const int n = StepsTo(x, y, true);
          if (n >= 0 && (steps < 0 || n < steps)) {
            steps = n;
            target = {x, y};
          }
        }
      }
      Errand = {};
      Errand.Kind = c_Planner::s_Errand::Kind::Attack;
      Errand.Map = LiveMapName();
      Errand.Goal = {target, true, false};
      Errand.Object = kind;
      Errand.Why = "fight monster kind " + std::to_string(kind);
      return e_Status::Errand;
    }
  }
  // Elsewhere: a map where one lives.
  for (const auto& spawn : g_Game->MonsterSpawns) {
    if (!spawn || spawn->MonsterId != kind || spawn->ChallengeOnly) continue;
    if (spawn->Condition >= 0 && !ConditionSet(spawn->Condition)) continue;
    // On this map (none standing now): by its spawn point, to wait for the next one.
    if (std::strcmp(spawn->Map, LiveMapName()) == 0) {
      if (spawn->RespawnDelay >= content::kNeverRespawn || spawn->RandomPosition || spawn->HasArea) continue;
      if (StepsTo(spawn->X, spawn->Y, true) < 0) continue;
      Errand = {};
      Errand.Kind = c_Planner::s_Errand::Kind::Walk;
      Errand.Map = spawn->Map;
      Errand.Goal = {{spawn->X, spawn->Y}, true, false};
      Errand.Why = "wait for monster kind " + std::to_string(kind) + " to come back";
      return e_Status::Errand;
    }
    const e_Status reach = NeedReach(spawn->Map, depth);
    if (reach == e_Status::Errand) return reach;
    if (reach == e_Status::Blocked) continue;
    Errand = {};
    Errand.Kind = c_Planner::s_Errand::Kind::Walk;
    Errand.Map = spawn->Map;
    Errand.Goal = {{spawn->X, spawn->Y}, true, false};
    Errand.Why = "go where monster kind " + std::to_string(kind) + " lives";
    return e_Status::Errand;
  }
  return Block("no monster of kind " + std::to_string(kind) + " within reach");
}

c_Resolver::e_Status c_Resolver::Visit(const std::string& map, int depth) {
  (void)depth;
  if (map == LiveMapName()) return e_Status::Done;
  const e_Status reach = NeedReach(map, depth);
  if (reach != e_Status::Done) return reach;
  const s_MapFacts* facts = K.Map(map);
  Errand = {};
  Errand.Kind = c_Planner::s_Errand::Kind::Walk;
  Errand.Map = map;
  int x = facts ? facts->Width / 2 : 0, y = facts ? facts->Height / 2 : 0;
  Errand.Goal = {{x, y}, false, false};
  Errand.Why = "visit " + map;
  return e_Status::Errand;
}

bool TapButton(c_Playthrough& run, c_InterfaceTouch* button);
bool ButtonTouchable(const c_InterfaceTouch* button);
c_InterfaceTouch* FindAction(c_Scene* top, const char* action, int parameter);

// ---- The planner ---------------------------------------------------------------------

bool c_Planner::Choose(c_Playthrough& run, s_Errand& errand) {
  if (!g_Game || !g_UserData) return false;
  if (!m_Loaded) {
    std::string error;
    if (!Knowledge.Load(&error)) {
      run.Fail("the maps cannot be read: " + error);
      return false;
    }
    m_Loaded = true;
    c_Walker* walker = &run.Walker();
    Knowledge.UsableFromHere = [walker](const s_Way& way) {
      s_WalkGoal goal{{way.X, way.Y}, false, true, true};
      goal.ThroughMonsters = true;
      return g_UserData && walker->CanReach(goal);
    };
    Knowledge.ReachableHere = [walker](int x, int y) {
      s_WalkGoal goal{{x, y}, false, false, true};
      goal.ThroughMonsters = true;
      return g_UserData && walker->CanReach(goal);
    };
  }
  std::set<std::string> shunned;
  for (auto it = m_Shunned.begin(); it != m_Shunned.end();) {
    if (it->second < run.FrameCount()) {
      it = m_Shunned.erase(it);
    } else {
      shunned.insert(it->first);
      ++it;
    }
  }
  c_Resolver resolver(Knowledge, run.Walker(), shunned);
  // Someone new makes the first weapon once a page has said how (the cudgel's pages).
  if (run.NewcomerNow() && !HoldsWeapon() && g_UserData && (g_UserData->TutorialRead[35] || g_UserData->TutorialRead[5])) {
    c_Resolver weapon(Knowledge, run.Walker(), shunned);
    if (weapon.Own(kFirstWeapon, 1, 0) == c_Resolver::e_Status::Errand) {
      errand = weapon.Errand;
      m_Describe = "newcomer: the weapon the page told of: " + errand.Why;
      return true;
    }
  }
  // Upkeep on the way: a night in a bed when hurt (it heals, and the night's monsters
  // are out), a heart container lying within reach, a bite when hurt and without food.
  const float clock = g_Game->Clock;
  const bool night = clock > 72000 || clock < 21600;
  // One try a night: a bed that cannot be reached in time is not chased all night.
  const long nightNumber = static_cast<long>((run.GameHours() + 12) / 24);
  if (g_Player->Sleeping) m_SleptNight = nightNumber;
  if (m_SleepNight == nightNumber && m_SleepStart >= 0 && run.FrameCount() - m_SleepStart > 900) m_SleptNight = nightNumber;
  if (night && m_SleptNight != nightNumber && g_UserData->Hp * 4 < g_UserData->MaxHp * 3 && !g_Player->InBossCombat()) {
    if (m_SleepNight != nightNumber) {
      m_SleepNight = nightNumber;
      m_SleepStart = run.FrameCount();
    }
    s_Spot bed;
    int best = INT_MAX;
    for (const auto& [name, facts] : Knowledge.Maps()) {
      if (facts.Beds.empty()) continue;
      // Only a bed in this house: a journey for a bed would be chosen again from the next
      // map, and the night spent going back and forth.
      if (name != g_UserData->Map) continue;
      const size_t ways = 0;
      for (const s_Spot& spot : facts.Beds) {
        const int d = static_cast<int>(ways) * 1000 +
                      (name == g_UserData->Map ? std::abs(spot.X - g_Player->GridX) + std::abs(spot.Y - g_Player->GridY) : 0);
        if (d < best && (name != g_UserData->Map || run.Walker().CanReach({{spot.X, spot.Y}, true, false}))) {
          best = d;
          bed = spot;
        }
      }
    }
    if (!bed.Map.empty()) {
      errand = {};
      errand.Kind = s_Errand::Kind::Use;
      errand.Map = bed.Map;
      errand.Goal = {{bed.X, bed.Y}, true, false};
      errand.Why = "a night's sleep in the bed of " + bed.Map;
      m_Describe = "upkeep: " + errand.Why;
      return true;
    }
  }
  {
    c_Resolver local(Knowledge, run.Walker(), shunned);
    local.LocalOnly = true;
    if (local.Own(6, Count(6) + 1, 0) == c_Resolver::e_Status::Errand) {
      errand = local.Errand;
      m_Describe = "upkeep: " + errand.Why;
      return true;
    }
    // In a cave on the last candle: more candles before anything else.
    const c_Map* live = g_Player ? g_Player->GetMap() : nullptr;
    if (live && live->MapType == c_Map::Cave && Count(160) == 0 && Count(43) <= 1) {
      c_Resolver candles(Knowledge, run.Walker(), shunned);
      if (candles.Own(43, 4, 0) == c_Resolver::e_Status::Errand) {
        errand = candles.Errand;
        m_Describe = "upkeep: the last candle burns: " + errand.Why;
        return true;
      }
    }
    int healing = 0;
    for (const auto& object : g_Game->ObjectKinds) {
      if (object && (object->Type == 2 || object->Type == 7) && object->Id != 2) healing += Count(object->Id) * object->Heal;
    }
    if (healing < g_UserData->MaxHp / 2) {
      for (const auto& object : g_Game->ObjectKinds) {
        if (!object || (object->Type != 2 && object->Type != 7) || object->Heal <= 0 || object->Id == 2) continue;
        if (local.Own(object->Id, Count(object->Id) + 1, 0) == c_Resolver::e_Status::Errand) {
          errand = local.Errand;
          m_Describe = "upkeep: " + errand.Why;
          return true;
        }
      }
    }
  }
  // Better armour, then a better weapon, whenever the bag holds what one is made of: the
  // content offers them on the way, and the fights ahead need them.
  for (const auto& [best, worst] : {std::pair{25, 19}, std::pair{18, 10}}) {
    int held = worst - 1;
    for (int kind = worst; kind <= best; ++kind) held = Count(kind) > 0 ? kind : held;
    for (int kind = best; kind > held; --kind) {
      bool makeable = false;
      for (const auto& recipe : g_Game->Recipes) {
        makeable = makeable || (recipe && recipe->Create == kind && recipe->Id < 96 && recipe->CanCreate(1));
      }
      if (!makeable || EverOwned(kind)) continue;
      c_Resolver gear(Knowledge, run.Walker(), shunned);
      if (gear.Own(kind, 1, 0) == c_Resolver::e_Status::Errand && gear.Errand.Kind == s_Errand::Kind::Craft) {
        errand = gear.Errand;
        m_Describe = "upkeep: better gear: " + errand.Why;
        return true;
      }
    }
  }
  const int hint = g_Game->getCurrentHelp();
  const c_HelpList* help = nullptr;
  for (const auto& h : g_Game->Helps) {
    if (h && h->Id == hint) help = h.get();
  }
  c_Resolver::e_Status status = c_Resolver::e_Status::Blocked;
  std::string step = "hint " + std::to_string(hint);
  if (!help) {
    m_Describe = "no hint left";
    return false;
  }
  if (help->TriggerObject >= 0) {
    step += ": own object " + std::to_string(help->TriggerObject);
    status = EverOwned(help->TriggerObject) ? c_Resolver::e_Status::Done : resolver.Own(help->TriggerObject, 1, 0);
  } else if (help->TriggerQuest >= 0) {
    step += ": quest " + std::to_string(help->TriggerQuest);
    status = resolver.Quest(help->TriggerQuest, 0);
  } else if (help->TriggerMonster >= 0) {
    step += ": beat monster kind " + std::to_string(help->TriggerMonster);
    status = resolver.Kill(help->TriggerMonster, 1, 0);
  } else if (help->TriggerCondition >= 0) {
    step += ": condition " + std::to_string(help->TriggerCondition);
    status = resolver.Condition(help->TriggerCondition, 0);
  } else if (help->TriggerZone >= 0) {
    const s_MapFacts* map = Knowledge.MapById(help->TriggerZone);
    step += ": visit map " + std::to_string(help->TriggerZone);
    status = map ? resolver.Visit(map->Name, 0) : c_Resolver::e_Status::Blocked;
  }
  m_Describe = step;
  if (status == c_Resolver::e_Status::Errand) {
    errand = resolver.Errand;
    m_Describe += " -> " + errand.Why;
    return true;
  }
  m_Describe += status == c_Resolver::e_Status::Done ? " (done)" : " (waiting: " + resolver.Blocked + ")";
  if (status == c_Resolver::e_Status::Blocked && run.Options().Verbose && help->TriggerObject < 0) {
    std::string why;
    c_Resolver explain(Knowledge, run.Walker(), shunned);
    explain.Why = &why;
    if (help->TriggerCondition >= 0) explain.Condition(help->TriggerCondition, 0);
    if (!why.empty()) m_Describe += " [" + why + "]";
  }
  errand = {};
  errand.Kind = s_Errand::Kind::Wait;
  errand.Why = resolver.Blocked;
  return true;
}

bool c_Planner::Defend(c_Playthrough& run, bool strike) {
  const c_Map* map = g_Player->GetMap();
  if (!map) return false;
  // What stands on the player's tile or beside it (a big monster covers several tiles);
  // the one in front first, so that no turn is wasted.
  auto hostile = [](const c_Tile* tile) {
    const c_MapMonster* monster = tile ? tile->Monster : nullptr;
    if (!monster || monster->DyingTimer > 0 || !monster->Kind()) return false;
    return !monster->Kind()->Chicken && monster->HP < monsters::kUntouchable;
  };
  const int order[4] = {g_Player->Facing, (g_Player->Facing + 1) % 4, (g_Player->Facing + 3) % 4,
                        (g_Player->Facing + 2) % 4};
  int side = -1;
  if (hostile(map->GetTile(g_Player->GridX, g_Player->GridY))) side = g_Player->Facing;
  for (int i = 0; i < 4 && side < 0; ++i) {
    const int d = order[i];
    const s_Tile t{g_Player->GridX + c_Player::kFacingDX[d], g_Player->GridY + c_Player::kFacingDY[d]};
    const c_Tile* own = map->GetTile(g_Player->GridX, g_Player->GridY);
    const c_Tile* other = map->GetTile(t.X, t.Y);
    if (!hostile(other) || !own || own->NoCross[d] || other->NoCross[(d + 2) % 4]) continue;
    side = d;
  }
  if (side < 0) return false;
  if (!strike) return true;
  if (side != g_Player->Facing &&
      !run.Walker().Face({g_Player->GridX + c_Player::kFacingDX[side], g_Player->GridY + c_Player::kFacingDY[side]})) {
    return true;
  }
  run.Walker().Stop();
  if (m_PressCooldown == 0) {
    run.Pilot().Press(engine::KeyCode::SPACE);
    m_PressCooldown = 8;
  }
  return true;
}

bool c_Planner::Wander(c_Playthrough& run) {
  if (!run.NewcomerNow() || std::strcmp(LiveMapName(), "dinocave1") != 0) return false;
  // A third of the time goes on looking round: a few steps to somewhere in sight.
  const int phase = m_WanderFrames++ % 900;
  if (phase >= 300) {
    m_WanderGoal = {-1, -1};
    return false;
  }
  if (m_WanderDraw == 0) m_WanderDraw = static_cast<unsigned long>(run.Options().Seed) * 2654435761UL + 1;
  bool stuck = false;
  if (m_WanderGoal.X >= 0 && !run.Walker().Step({m_WanderGoal, false, false}, &stuck) && !stuck) return true;
  const c_Map* map = g_Player->GetMap();
  if (!map) return false;
  const std::vector<int> distances = run.Walker().Distances();
  std::vector<s_Tile> near;
  for (size_t i = 0; i < distances.size(); ++i) {
    if (distances[i] >= 3 && distances[i] <= 10) near.push_back({static_cast<int>(i) % map->Width, static_cast<int>(i) / map->Width});
  }
  if (near.empty()) return false;
  m_WanderDraw = m_WanderDraw * 6364136223846793005UL + 1442695040888963407UL;
  m_WanderGoal = near[(m_WanderDraw >> 33) % near.size()];
  return true;
}

bool c_Planner::Retreat(c_Playthrough& run) {
  if (!g_UserData || g_UserData->Hp * 4 > g_UserData->MaxHp || g_Player->InBossCombat()) return false;
  for (const auto& object : g_Game->ObjectKinds) {
    if (object && (object->Type == 2 || object->Type == 7) && object->Heal > 0 && Count(object->Id) > 0) return false;
  }
  const c_Map* map = g_Player->GetMap();
  if (!map) return false;
  // The monsters that could reach the player soon: within four steps.
  std::vector<s_Tile> near;
  for (int y = g_Player->GridY - 4; y <= g_Player->GridY + 4; ++y) {
    for (int x = g_Player->GridX - 4; x <= g_Player->GridX + 4; ++x) {
      const c_Tile* tile = map->GetTile(x, y);
      const c_MapMonster* monster = tile ? tile->Monster : nullptr;
      if (!monster || monster->DyingTimer > 0 || !monster->Kind() || monster->Kind()->Chicken) continue;
      if (monster->Kind()->Damage <= 0 || monster->HP >= monsters::kUntouchable) continue;
      near.push_back({x, y});
    }
  }
  if (near.empty()) return false;
  // Only away from what is about to strike, and not for ever: a monster that does not
  // follow is left be, and one that keeps up is fought after all.
  if (run.FrameCount() < m_RetreatPause) return false;
  if (++m_RetreatFrames > 150) {
    m_RetreatFrames = 0;
    m_RetreatPause = run.FrameCount() + 900;
    return false;
  }
  auto safety = [&near](const s_Tile& t) {
    int least = INT_MAX;
    for (const s_Tile& m : near) least = std::min(least, std::abs(m.X - t.X) + std::abs(m.Y - t.Y));
    return least;
  };
  const s_Tile here{g_Player->GridX, g_Player->GridY};
  s_Tile best = here;
  int bestSafety = safety(here);
  if (bestSafety > 2) return false;
  const s_WalkGoal none{{-1, -1}, false, false};
  for (int d = 0; d < 4; ++d) {
    const s_Tile t{here.X + c_Player::kFacingDX[d], here.Y + c_Player::kFacingDY[d]};
    if (!c_Walker::Passable(*map, *g_Player, here, t, none)) continue;
    const int value = safety(t);
    if (value > bestSafety) {
      best = t;
      bestSafety = value;
    }
  }
  if (best == here) return false;  // cornered: fight
  if (run.FrameCount() - m_RetreatLogged > 300) {
    run.Log("low on health (%d of %d) with nothing to eat: stepping back from the monsters", g_UserData->Hp,
            g_UserData->MaxHp);
    m_RetreatLogged = run.FrameCount();
  }
  bool stuck = false;
  run.Walker().Step({best, false, false}, &stuck);
  return true;
}

void c_Planner::Eat(c_Playthrough& run) {
  // Eat at half health; in a boss fight as soon as a meal would not be wasted. Someone new
  // waits until the hearts are nearly gone.
  const int threshold = g_Player->InBossCombat() ? g_UserData->MaxHp - 8
                        : run.NewcomerNow()      ? g_UserData->MaxHp / 4
                                                 : g_UserData->MaxHp / 2;
  if (!g_MainInterface || g_UserData->Hp > threshold || m_EatCooldown > 0) return;
  m_EatCooldown = g_Player->InBossCombat() ? 20 : 90;
  // An empty food button is filled the player's way: a long press opens the food
  // selector, and a tap there puts the first food on the button.
  if (g_UserData->InterfaceItem < 0) {
    if (FindAction(g_MainInterface, "SelectFood", -100000)) {
      // The selector is open: the most healing food held.
      c_InterfaceTouch* best = nullptr;
      int bestHeal = 0;
      for (c_InterfaceTouch* b : g_MainInterface->FocusOrder()) {
        const char* action = b->GetAction();
        if (!action || std::strcmp(action, "SelectFood") != 0) continue;
        const int slot = b->Parameter1;
        if (slot < 0 || slot >= c_MainInterface::kFoodSlots) continue;
        const c_ObjectList* kind = g_Game->GetObjectKind(g_MainInterface->m_FoodSlots[slot]);
        if (!kind || Count(kind->Id) <= 0 || kind->Heal <= bestHeal) continue;
        best = b;
        bestHeal = kind->Heal;
      }
      if (best) {
        run.Log("putting food on the food button");
        TapButton(run, best);
      } else if (c_InterfaceTouch* close = FindAction(g_MainInterface, "CloseFoodSelector", -100000)) {
        TapButton(run, close);
      }
      m_EatCooldown = 10;
      return;
    }
    bool hungry = false;
    for (const auto& object : g_Game->ObjectKinds) {
      if (object && (object->Type == 2 || object->Type == 7) && object->Heal > 0 && Count(object->Id) > 0) hungry = true;
    }
    c_InterfaceTouch* empty = g_MainInterface->FindButton("emptyfood");
    if (hungry && empty && empty->isVisible() && ButtonTouchable(empty)) {
      const engine::Rect box = empty->getBoundingBox();
      engine::Vec2 at(box.origin.x + box.size.width / 2, box.origin.y + box.size.height / 2);
      if (empty->getParent() && empty->getParent() != empty->m_Layer) at = empty->getParent()->convertToWorldSpace(at);
      run.Pilot().Hold(at.x, at.y, 12);
      m_EatCooldown = 20;
    }
    return;
  }
  c_InterfaceTouch* food = g_MainInterface->FindButton("action_item_0");
  if (run.Options().Verbose) {
    run.Log("hurt (%d of %d): food button %s, holding object %d (%d)", g_UserData->Hp, g_UserData->MaxHp,
            food ? (food->isVisible() ? "shown" : "hidden") : "missing", g_UserData->InterfaceItem,
            Count(g_UserData->InterfaceItem));
  }
  if (food && food->isVisible() && g_UserData->InterfaceItem >= 0 && Count(g_UserData->InterfaceItem) > 0) {
    run.Log("hurt (%d of %d): eating object %d", g_UserData->Hp, g_UserData->MaxHp, g_UserData->InterfaceItem);
    TapButton(run, food);
  }
}

void c_Planner::Frame(c_Playthrough& run) {
  // Asleep: lie still until the morning; then the first step leaves the bed.
  if (g_Player->Sleeping && g_Game && (g_Game->Clock > 72000 || g_Game->Clock < 21600)) {
    run.Walker().Stop();
    m_Errand = {};
    return;
  }
  if (m_PressCooldown > 0) --m_PressCooldown;
  if (m_EatCooldown > 0) --m_EatCooldown;
  Eat(run);
  if (!run.NewcomerNow() && Retreat(run)) return;
  // Someone new stands a while after every page, taking in what it said, and is slow to
  // hit back.
  const bool newcomer = run.NewcomerNow();
  if (newcomer && m_LastWorldFrame >= 0 && run.FrameCount() - m_LastWorldFrame > 1) m_Gazing = 240;
  m_LastWorldFrame = run.FrameCount();
  // Bare-handed, someone new does not think of hitting back at all.
  if (newcomer && !HoldsWeapon()) {
    m_BesideFrames = 0;
  } else if (newcomer && m_BesideFrames < 45) {
    if (Defend(run, false)) {
      ++m_BesideFrames;
      run.Pilot().StopWalking();
      run.Walker().Stop();
      return;
    }
    m_BesideFrames = 0;
  } else if (Defend(run)) {
    return;
  } else {
    m_BesideFrames = 0;
  }
  if (newcomer && m_Gazing > 0) {
    --m_Gazing;
    run.Walker().Stop();
    return;
  }
  if (Wander(run)) return;
  if (++m_ErrandFrames >= 30 || m_Errand.Kind == s_Errand::Kind::None) {
    s_Errand next;
    if (!Choose(run, next)) return;
    // Once on the way to another map, keep going there until arrival (the choice made
    // from one map may differ from the one made from the next, and the run would turn
    // back and forth), unless the story moved on meanwhile.
    const int hint = g_Game ? g_Game->getCurrentHelp() : -1;
    const bool travelling = !m_Errand.Map.empty() && m_Errand.Map != g_UserData->Map && hint == m_ErrandHint &&
                            m_Errand.Kind != s_Errand::Kind::Wait && m_TravelFrames < 6000 &&
                            !next.Map.empty() && next.Map != m_Errand.Map;
    if (travelling) {
      m_TravelFrames += m_ErrandFrames;
      m_ErrandFrames = 0;
      m_Arrived = 0;
      m_Committed = true;
      Carry(run);
      return;
    }
    // Arrived after a journey: the errand that brought the player here is carried out
    // before another is chosen (for a while, and while the story stands still).
    if (m_Committed && m_Errand.Map == g_UserData->Map && hint == m_ErrandHint && m_Arrived < 2400 &&
        m_Errand.Kind != s_Errand::Kind::Wait && next.Map != m_Errand.Map) {
      m_Arrived += m_ErrandFrames;
      m_ErrandFrames = 0;
      Carry(run);
      return;
    }
    // An errand on another map is a journey: on arrival it is carried out first.
    m_Committed = !next.Map.empty() && next.Map != g_UserData->Map && next.Kind != s_Errand::Kind::Wait;
    m_Arrived = 0;
    if (next.Map != m_Errand.Map) m_TravelFrames = 0;
    m_ErrandHint = hint;
    const bool same = next.Kind == m_Errand.Kind && next.Map == m_Errand.Map && next.Goal.Tile == m_Errand.Goal.Tile;
    if (!same) {
      m_StartCount = Count(next.Object);
      m_ScreenTicks = 0;
      m_Presses = 0;
    }
    m_Errand = next;
    m_ErrandFrames = 0;
    if (!same || m_Errand.Why != m_LastWhy) {
      m_LastWhy = m_Errand.Why;
      run.Log("%s", m_Describe.c_str());
    }
  }
  Carry(run);
}

void c_Planner::Carry(c_Playthrough& run) {
  c_Walker& walker = run.Walker();
  if (!g_Player || !g_UserData) return;
  s_Errand& e = m_Errand;
  if (e.Kind == s_Errand::Kind::Wait || e.Kind == s_Errand::Kind::None) {
    // Waiting for the story: a step now and then, onto a tile with room on its right
    // (where the clockwright appears), lets the story's scenes on entering a tile run.
    if (m_IdleGoal.X < 0 && ++m_IdleFrames % 150 == 0) {
      const c_Map* map = g_Player->GetMap();
      static constexpr int kDX[4] = {0, 1, 0, -1};
      static constexpr int kDY[4] = {-1, 0, 1, 0};
      for (int i = 0; i < 4 && map; ++i) {
        const int d = (m_IdleFrames / 150 + i) % 4;
        const s_Tile t{g_Player->GridX + kDX[d], g_Player->GridY + kDY[d]};
        const s_Tile right{t.X + 1, t.Y};
        const c_Tile* r = map->GetTile(right.X, right.Y);
        if (!r || r->Block != 0 || r->IsTransition || r->NPC) continue;
        if (walker.CanReach({t, false, false}) && walker.FindPath({t, false, false}).size() == 2) {
          m_IdleGoal = t;
          break;
        }
      }
    }
    if (m_IdleGoal.X >= 0) {
      bool stuck = false;
      if (walker.Step({m_IdleGoal, false, false}, &stuck) || stuck) m_IdleGoal = {-1, -1};
      return;
    }
    walker.Stop();
    return;
  }
  m_IdleGoal = {-1, -1};
  if (e.Kind == s_Errand::Kind::Craft && e.Map.empty()) {
    const c_RecipeList* recipe = crafting::Recipe(e.Recipe);
    const bool fire = recipe && crafting::NeedsFire(*recipe), crusher = recipe && crafting::NeedsRockCrusher(*recipe);
    if (!fire && !crusher) {
      // Plain recipes are made from the menu, anywhere.
      walker.Stop();
      if (m_PressCooldown == 0) {
        run.Pilot().Press(engine::KeyCode::MENU);
        m_PressCooldown = 30;
      }
      return;
    }
    // At a fire or a rock crusher: the nearest one on this map, else on another.
    int best = INT_MAX;
    s_Spot where;
    if (const c_Map* map = g_Player->GetMap()) {
      for (int y = 0; y < map->Height; ++y) {
        for (int x = 0; x < map->Width; ++x) {
          const c_Tile* t = map->GetTile(x, y);
          if (!t || !(fire ? t->Fire : t->RockCrusher)) continue;
          const int d = std::abs(x - g_Player->GridX) + std::abs(y - g_Player->GridY);
          if (d < best && walker.CanReach({{x, y}, true, false})) {
            best = d;
            where = {g_UserData->Map, x, y};
          }
        }
      }
    }
    if (where.Map.empty()) {
      for (const s_Station& station : Knowledge.Stations()) {
        if (station.Crusher != crusher || station.At.Map == g_UserData->Map) continue;
        if (station.Condition >= 0 && !ConditionSet(station.Condition)) continue;
        const std::vector<s_Way> route = Knowledge.Route(g_UserData->Map, station.At.Map);
        if (route.empty()) continue;
        const int d = 1000 + static_cast<int>(route.size());
        if (d < best) {
          best = d;
          where = station.At;
        }
      }
    }
    if (where.Map.empty()) {
      walker.Stop();
      if (m_Stuck++ % 300 == 0) run.Log("no %s within reach for recipe %d", fire ? "fire" : "rock crusher", e.Recipe);
      return;
    }
    e.Map = where.Map;
    e.Goal = {{where.X, where.Y}, true, false};
  }
  if (e.Kind == s_Errand::Kind::Fish && e.Map == g_UserData->Map && e.Goal.Tile.X < 0) {
    // The nearest shore tile beside water that this catch lives in.
    const s_MapFacts* facts = Knowledge.Map(e.Map);
    std::set<int> waters;
    if (facts) {
      for (const s_MapFacts::s_Fish& fish : facts->Fish) {
        if (fish.Object == e.Object) waters.insert(fish.WaterType);
      }
    }
    const c_Map* map = g_Player->GetMap();
    int best = INT_MAX;
    for (int y = 0; map && y < map->Height; ++y) {
      for (int x = 0; x < map->Width; ++x) {
        const c_Tile* t = map->GetTile(x, y);
        if (!t || t->Block != 0 || t->IsTransition || t->NPC || t->MapObject) continue;
        bool shore = false;
        for (int d = 0; d < 4 && !shore; ++d) {
          const c_Tile* w = map->GetTile(x + c_Player::kFacingDX[d], y + c_Player::kFacingDY[d]);
          if (!w || w->Block < 2 || w->Block > 4 || (w->Block == 4 && !EverOwned(88))) continue;
          shore = waters.count(w->Block - 1) || waters.count(-1);
        }
        const int dist = std::abs(x - g_Player->GridX) + std::abs(y - g_Player->GridY);
        if (!shore || dist >= best || !walker.CanReach({{x, y}, false, false})) continue;
        best = dist;
        e.Goal = {{x, y}, false, false};
      }
    }
    if (e.Goal.Tile.X < 0) {
      if (m_Stuck++ % 300 == 0) run.Log("no shore to fish from on %s", e.Map.c_str());
      return;
    }
  }
  // Another map first: the next way out on the route.
  if (!e.Map.empty() && e.Map != g_UserData->Map) {
    const std::vector<s_Way> route = Knowledge.Route(g_UserData->Map, e.Map);
    if (route.empty()) {
      walker.Stop();
      return;
    }
    bool stuck = false;
    // A monster standing in the way is fought (it stands beside the player then), not
    // walked round by way of another map.
    s_WalkGoal door{{route.front().X, route.front().Y}, false, true};
    door.ThroughMonsters = true;
    walker.Step(door, &stuck);
    if (stuck && m_Stuck++ % 100 == 0) {
      run.Log("the way to %s through %d,%d is shut", route.front().To.c_str(), route.front().X, route.front().Y);
    }
    return;
  }
  bool stuck = false;
  const bool there = walker.Step(e.Goal, &stuck);
  if (stuck) {
    if (++m_Stuck % 10 == 1) {
      run.Log("cannot get to %d,%d on %s (%s)", e.Goal.Tile.X, e.Goal.Tile.Y, g_UserData->Map, e.Why.c_str());
    }
    return;
  }
  if (!there) return;
  switch (e.Kind) {
    case s_Errand::Kind::Walk:
      break;
    case s_Errand::Kind::Fish:
      // Cast when the line is in; the catch comes a few seconds later by itself.
      if (m_PressCooldown == 0 && g_Player->FishingTimer == 0) {
        run.Pilot().Press(engine::KeyCode::SPACE);
        m_PressCooldown = 60;
        m_ErrandFrames = std::max(m_ErrandFrames, 30 - 12);
      }
      break;
    case s_Errand::Kind::Use:
    case s_Errand::Kind::Craft:
    case s_Errand::Kind::Talk:
    case s_Errand::Kind::Buy:
    case s_Errand::Kind::Attack:
      if (m_PressCooldown == 0) {
        if (e.Kind != s_Errand::Kind::Attack && ++m_Presses > 8) {
          const std::string key = g_UserData->Map + std::string(" ") + std::to_string(e.Goal.Tile.X) + " " +
                                  std::to_string(e.Goal.Tile.Y);
          run.Log("the action key does nothing at %s (%s); left alone for a while", key.c_str(), e.Why.c_str());
          m_Shunned[key] = run.FrameCount() + 30000;
          m_Presses = 0;
          m_Errand = {};
          return;
        }
        run.Pilot().Press(engine::KeyCode::SPACE);
        m_PressCooldown = e.Kind == s_Errand::Kind::Attack ? 8 : 20;
        // Look again once the press has had its effect.
        m_ErrandFrames = std::max(m_ErrandFrames, 30 - 12);
      }
      break;
    default:
      break;
  }
}

bool c_Planner::HandleOwnScreen(c_Playthrough& run, const std::string& name) {
  c_Scene* top = g_SceneManager ? g_SceneManager->GetTopScene() : nullptr;
  c_Interface* layer = dynamic_cast<c_Interface*>(top);
  if (!layer) return false;
  const bool crafting = m_Errand.Kind == s_Errand::Kind::Craft, buying = m_Errand.Kind == s_Errand::Kind::Buy;
  if (!crafting && !buying) return false;
  static const char* const kOwn[] = {"menu", "menucreation", "detailcreation", "menunpcshop", "buyquantity"};
  bool own = false;
  for (const char* n : kOwn) own = own || name == n;
  if (!own) return false;
  if (++m_ScreenTicks % 15 != 0) return true;
  // Done once the bag holds one more than when the errand began.
  const bool gained = Count(m_Errand.Object) > m_StartCount;
  auto close = [&] {
    if (c_InterfaceTouch* b = FindAction(top, "CloseMenu", -100000)) return TapButton(run, b);
    run.Pilot().Press(engine::KeyCode::BACK);
    return true;
  };
  if (gained || m_ScreenTicks > 15 * 40) {
    if (!gained) run.Log("the %s screen did not give object %d; closing it", name.c_str(), m_Errand.Object);
    close();
    m_Errand = {};
    return true;
  }
  if (crafting && name == "menu") {
    for (c_InterfaceTouch* b : layer->FocusOrder()) {
      const char* action = b->GetAction();
      const char* text = b->GetParameterString();
      if (action && text && std::strcmp(action, "LoadMenu") == 0 && std::strcmp(text, "menucreation") == 0) {
        return TapButton(run, b);
      }
    }
  }
  // A list row that shows what is wanted is tapped; when none is in sight, the wheel
  // scrolls the list a row.
  auto tapRow = [&](size_t rows, const std::function<bool(size_t)>& wanted) {
    for (size_t row = 0; row < rows; ++row) {
      if (!wanted(row)) continue;
      const std::string button = "menutextitem" + std::to_string(row);
      c_InterfaceTouch* b = layer->FindButton(button.c_str());
      if (b && ButtonTouchable(b)) return TapButton(run, b);
    }
    run.Pilot().Press(engine::KeyCode::WHEEL_DOWN);
    return true;
  };
  if (crafting && name == "menucreation") {
    const c_MenuCreation* list = dynamic_cast<const c_MenuCreation*>(layer);
    if (!list) return false;
    return tapRow(list->m_RowIds.size(), [&](size_t row) { return list->m_RowIds[row] == m_Errand.Recipe; });
  }
  if (crafting && name == "detailcreation") {
    if (c_InterfaceTouch* b = layer->FindButton("menucreate")) {
      if (b->isVisible()) return TapButton(run, b);
    }
    return close();
  }
  if (buying && name == "menunpcshop") {
    const c_MenuNPCShop* shop = dynamic_cast<const c_MenuNPCShop*>(layer);
    if (!shop) return false;
    return tapRow(shop->m_RowIds.size(), [&](size_t row) {
      const s_ShopList* offer = shop->RowOffer(static_cast<int>(row));
      return offer && offer->Item == m_Errand.Object;
    });
  }
  if (buying && name == "buyquantity") {
    if (c_InterfaceTouch* b = layer->FindButton("buy")) return TapButton(run, b);
  }
  return false;
}

}  // namespace playthrough
