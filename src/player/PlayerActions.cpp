// The action button and what it does: talk, pick up, press, craft, sleep, fish, plant.
// Action() looks at the player's tile and the one in front and does the first thing that
// applies; SetActionButton() predicts the same choice every frame for the HUD's icon.

#include <cstdlib>
#include <cstring>
#include <string>

#include "app/Localization.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "content/NPC.h"
#include "content/SpawnList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "services/Statistics.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace {

// Action stores this in ActionCooldown. Attacking and the final swing or hint wait for that timer
// to reach 0; talking, picking up, pressing a button and crafting go ahead while it runs.
constexpr float kCooldown = 0.5f;

// Codes the action button shows when it holds no object.
enum { kHand = -1, kBed = -2, kTalk = -3, kCrafting = -4, kNothing = -5, kShop = -6, kExchange = -7 };

// The count of a kind now; -1 for a kind never owned or outside the record.
int Count(int kind) {
  // The record's "never owned" mark becomes -1, which keeps it apart from a stock that has run
  // out. With 0 left, Holds is false but EverOwned is true; with -1 both are false.
  if (!g_UserData || kind < 0 || kind >= c_UserData::kObjectKinds) return -1;
  const uint16_t count = g_UserData->Inventory[kind];
  return count == c_UserData::kNeverOwned ? -1 : count;
}
bool Holds(int kind) { return Count(kind) >= 1; }
bool EverOwned(int kind) { return Count(kind) != -1; }

// Takes `amount` away without ever passing below 0 (0 - 1 would read as "never owned").
void UseUp(int kind, int amount) {
  // The amount is cut to what is held: asking for 5 with 2 in stock removes 2. An empty or unknown
  // stock is left untouched, so callers that need payment must check Holds first.
  const int count = Count(kind);
  if (count < 1 || !g_UserData) return;
  g_UserData->AddInventory(kind, -(amount < count ? amount : count), true);
}

void Gain(int kind, int amount) {
  if (!g_UserData) return;
  // A gain raises both the stock and the gathered total; UseUp lowers the stock alone.
  g_UserData->AddInventory(kind, amount, false);
  g_UserData->AddGathered(kind, amount);
}

c_ObjectList* Kind(int id) { return g_Game ? g_Game->GetObjectKind(id) : nullptr; }

bool ConditionSet(int condition) {
  return g_UserData && condition >= 0 && condition < c_UserData::kConditions && g_UserData->Condition[condition];
}

void PlaySound(const char* name, int volume) {
  if (g_Sound) g_Sound->playSound(name, volume);
}

// The HUD's explanation box, reached the way the progress record shows its messages.
void Explain(const char* key) {
  // An empty key shows nothing, so an object without a tooltip stays silent. A key without a text
  // is shown as it is.
  if (!key || !*key) return;
  const char* text = g_Localization ? g_Localization->GetString(key) : nullptr;
  if (c_UserData::Hooks.ShowExplanation) c_UserData::Hooks.ShowExplanation(text ? text : key);
}

bool IsRod(int id) { return id == 33 || id == 88 || id == 195; }
// Every Block value from 2 up passes here, including the 7 that PredictAction treats as lava. A
// missing tile is not water, yet OnLand accepts it.
bool IsWater(const c_Tile* tile) { return tile && tile->Block >= 2; }
bool OnLand(const c_Tile* tile) { return !tile || tile->Block < 2; }

// The sewer's walkways (tile pictures 2265 to 2273) are not water for the sewer rules.
bool OnSewerWalkway(const c_Tile* tile) {
  // The whole name must be a number: "2265" passes, while "t2265" stops the parse at its first
  // letter and is refused.
  const char* picture = tile ? tile->GetPicture() : nullptr;
  if (!picture || !*picture) return false;
  char* end = nullptr;
  const long number = std::strtol(picture, &end, 10);
  return *end == 0 && number >= 2265 && number <= 2273;
}

bool IsChicken(const c_Tile* tile) {
  const c_MonsterList* kind = tile && tile->Monster ? tile->Monster->Kind() : nullptr;
  return kind && kind->Chicken;
}

// The reward of a condition tile: diamonds, a heart container or an item, shown as it is
// taken from the player's own tile.
void GiveReward(c_Player& player, int item, int amount) {
  // Condition tiles without a reward arrive here with item -1 or amount 0 and leave without an
  // animation or tutorial check.
  if (item < 0 || amount <= 0 || !g_UserData) return;
  int shown = item;
  // Ids 3 and 112 to 116 are all paid out as diamonds and share picture 112.
  if (item == 3 || (item >= 112 && item <= 116)) {
    g_UserData->AddDiamonds(amount, false);
    shown = 112;
  } else if (item == 6) {
    g_UserData->AddGathered(6, 1);
    // The maximum must rise before the health is set, because SetHp is given the new MaxHp: a
    // maximum of 10 becomes 12 and the health is filled to 12.
    g_UserData->SetMaxHP(g_UserData->MaxHp + 2);
    g_UserData->SetHp(g_UserData->MaxHp);
  } else {
    Gain(item, amount);
  }
  if (player.Map) player.Map->PlayPickupAnimation(shown, player.GridX, player.GridY, amount);
  if (g_Game) {
    g_Game->CheckForAvailablerecipe();
    g_Game->CheckForTutorial(2, item, 0, nullptr);
    g_Game->CheckForTutorial(3, item, 0, nullptr);
  }
}

// The story scene that follows condition 113: the quests of the next stage open, the
// visitor comes to the player's right.
void PlayStoryScene113(c_Player& player) {
  if (!g_UserData) return;
  auto done = [](int first, int last) {
    for (int q = first; q <= last; ++q) g_UserData->SetCompletedQuest(q);
  };
  auto open = [](int first, int last) {
    for (int q = first; q <= last; ++q) g_UserData->ResetQuestCompleted(q);
  };
  done(225, 245);
  done(265, 265);
  done(290, 290);
  open(246, 253);
  open(256, 264);
  open(266, 275);
  open(277, 283);
  open(291, 291);
  if (g_Game) g_Game->SetCutscene();
  player.Facing = c_Player::Right;
  player.SetAllImage("Arret_Droit", false);
  if (player.Map) player.Map->CallVisitor();
}

void ShowStanding(c_Player& player) {
  std::string name = std::string("Arret_") + c_Player::DirectionWord(player.Facing);
  player.SetAllImage(name.c_str(), false);
}

// The pose is recognised by its animation name. It decides whether a swing may replace the
// figure's picture and whether the special item sound plays.
bool ShowingObtain(const c_Player& player) {
  return std::strcmp(player.GetAnimation(), "Obtient_Devant") == 0;
}

void Swing(c_Player& player) {
  std::string name = std::string("Attack_") + c_Player::DirectionWord(player.Facing);
  player.SetAllImage(name.c_str(), false);
}

}  // namespace

// Steps 1 to 6 each run only while nothing has acted, and share one ending that sets the cooldown.
// Fishing, planting and swinging come after that ending and set the cooldown themselves, so a new
// step must go on the right side of it.
void c_Player::Action() {
  if (!Map || !g_UserData) return;
  c_Tile* own = GetOwnTile();
  c_Tile* front = GetFrontTile();
  // The mask keeps the index inside the four-entry direction tables whatever Facing holds.
  const int fx = GridX + kFacingDX[Facing & 3], fy = GridY + kFacingDY[Facing & 3];
  bool acted = false;

  // 1. Talk.
  if (TalkToNPC(fx, fy)) {
    ShowStanding(*this);
    acted = true;
  }
  // 2. Attack what stands here or in front (combat decides whether anything was hit).
  if (!acted && ActionCooldown == 0) acted = Attack(GridX, GridY) || Attack(fx, fy);
  // 3. Pick up or harvest.
  if (!acted && FishingTimer == 0) {
    std::string message;
    // Both tiles share one message, shown only if neither gave anything: a missing tool for the
    // object underfoot goes unmentioned when the one in front is picked up.
    if (own && own->MapObject) acted = PickUpObject(GridX, GridY, true, &message);
    if (!acted) acted = PickUpObject(fx, fy, true, &message);
    if (!acted && !message.empty()) Explain(message.c_str());
  }
  // 4. A button in front.
  if (!acted && front && front->AcceptCondition != -1) {
    c_Tile* button = Map->GetConditionTile(front);
    if (button && button->Button) {
      // These are read before SetConditionsTiles runs, so the reward does not depend on what that
      // call does to the tile. PlaceItem keeps the same order.
      const int condition = button->Condition;
      const int item = button->GiveItem, amount = button->GiveAmount;
      if (Map->SetConditionsTiles(condition, -1)) {
        if (condition > 199) {
          char where[96];
          std::snprintf(where, sizeof where, "%s %d %d", Map->getName().c_str(), fx, fy);
          SendStatistic("WrongConditionButton", where);
        }
        GiveReward(*this, item, amount);
        g_UserData->SetCondition(condition);
        g_UserData->SaveUserData();
        // Condition 53 lies between two "wrong" values but belongs to the push sound. A condition
        // in neither group is pressed silently.
        if ((condition >= 49 && condition <= 52) || condition == 54) {
          PlaySound("wrong", 100);
        } else if ((condition >= 37 && condition <= 40) || (condition >= 43 && condition <= 48) || condition == 53 ||
                   condition == 106 || condition == 107) {
          PlaySound("sound_push_button", 100);
        }
        acted = true;
      }
    }
  }
  // 5. Crafting at a fire or a rock crusher.
  if (!acted && front && (front->Fire || front->RockCrusher)) {
    if (g_SceneManager) g_SceneManager->PushMenu("menucreation", 0, true);
    acted = true;
  }
  // 6. The bed: only at night.
  if (!acted && front && front->Sleep) {
    const float clock = g_Game ? g_Game->Clock : 0;
    // Both bounds are exclusive, so a clock of exactly 21600 or 72000 still lets the player into
    // bed, as does the 0 used without a game. The daytime refusal also counts as acted, which
    // prevents a swing at the bed.
    if (clock > 21600 && clock < 72000) {
      Explain("code_14");
    } else {
      std::string walk = std::string("Marche_") + DirectionWord(Facing);
      // The walking picture must be set before the forced walk, whose last argument keeps the
      // animation it starts with.
      SetAllImage(walk.c_str(), false);
      ForceMovePlayer(fx, fy, true);
    }
    acted = true;
  }
  // Any success above also ends a fishing attempt in progress and drops its catch.
  if (acted) {
    FishingTimer = 0;
    Caught = false;
    ActionCooldown = kCooldown;
    return;
  }

  // 7. Fishing.
  if (!Map->FishIds.empty() && Holds(33) && FishingTimer == 0 && !Moving) {
    const int item = g_UserData->ActionItem;
    // PredictAction offers a rod for water on any of the four sides, so the player may be facing
    // land here. The first match in the order right, left, front, back wins: with water to the
    // left and below, the player turns left.
    if (!IsWater(front) && IsRod(item) && OnLand(own)) {
      static const int kTurnOrder[4] = {Right, Left, Front, Back};
      for (int direction : kTurnOrder) {
        if (IsWater(GetTile(GridX + kFacingDX[direction], GridY + kFacingDY[direction]))) {
          Facing = direction;
          // The tile in front must be fetched again after the turn, since the water test below and
          // the seed step both read it.
          front = GetFrontTile();
          break;
        }
      }
    }
    // When casting is impossible, a hint appears only if water is in front, and the press
    // continues to the steps below. The "sewer" map has its own hint, left out when the player
    // stands on a walkway.
    if (!IsWater(front) || !IsRod(item) || !OnLand(own)) {
      if (std::strcmp(Map->getName().c_str(), "sewer") != 0) {
        if (IsWater(front)) Explain("code_7");
      } else if (IsWater(front) && !OnSewerWalkway(own)) {
        Explain("code_30");
      }
    } else {
      // The draw adds 0.0 to 1.9 seconds, giving a wait of 3.0 to 4.9: a remainder of 7 gives 3.7.
      // The fish is chosen now, at the cast, while Caught stays false.
      FishingTimer = 3.0f + static_cast<float>(lrand48() % 20) / 10.0f;
      CaughtObject = Map->FindFish();
      Caught = false;
      ShowStanding(*this);
      // Walking to the player's own tile brings the figure to its centre, still in the standing
      // pose just set.
      ForceMovePlayer(GridX, GridY, true);
      PlaySound("sound_start_fishing", 100);
      ActionCooldown = kCooldown;
      return;
    }
  }
  // 8. An empty seed spot in front: water and plant.
  if (front && front->Seed && front->Seed->Empty) {
    // This only opens the selector; PlantSeed does the planting and checks the water again. The
    // return covers both branches, so an empty spot in front does not lead to a swing.
    if (g_UserData->ActionItem == 79 && Holds(79)) {
      if (g_MainInterface) g_MainInterface->ShowSeedSelector();
      ActionCooldown = kCooldown;
    } else {
      Explain("code_16");
    }
    return;
  }
  // 9. A swing at nothing, or the hint of what the tile in front wants.
  if (ActionCooldown != 0) return;
  // The hint is given only while the condition is still open and the wanted object is known. It
  // returns without starting the cooldown; otherwise the press ends as a swing.
  if (front && front->AcceptCondition != -1 && !ConditionSet(front->AcceptCondition)) {
    const c_Tile* wanting = Map->GetConditionTile(front);
    const c_ObjectList* wanted = wanting ? Kind(wanting->WantedObject) : nullptr;
    if (wanted) {
      Explain(wanted->Tooltip);
      return;
    }
  }
  if (FishingTimer == 0 && !Sleeping && !ShowingObtain(*this)) Swing(*this);
  ActionCooldown = kCooldown;
}

bool c_Player::TalkToNPC(int column, int row) {
  const c_Tile* tile = GetTile(column, row);
  if (!tile || !tile->NPC || !IsEdgeCrossable(column, row)) return false;
  const c_NPC* npc = tile->NPC;
  // Without a scene manager no menu opens, but the press still counts as a conversation and Action
  // goes no further.
  if (!g_SceneManager) return true;
  if (npc->TradeKind == c_NPC::Converts) {
    g_SceneManager->PushMenu("menuconvert", npc->Id, true);
  } else if (npc->TradeKind == c_NPC::Sells) {
    g_SceneManager->PushMenu("menunpcshop", npc->Id, true);
  } else {
    // The two trade menus are given the NPC's id, the dialog a quest number.
    g_SceneManager->PushMenu("dialog", npc->GetQuest(), true);
  }
  return true;
}

bool c_Player::PickUpObject(int column, int row, bool byAction, std::string* message) {
  c_Tile* tile = GetTile(column, row);
  if (!tile || !g_UserData || !Map) return false;
  if ((column != GridX || row != GridY) && !IsEdgeCrossable(column, row)) return false;
  c_MapObject* object = tile->MapObject;
  if (!object || !object->Kind) return false;
  return TakeObject(tile, column, row, *object, byAction ? e_Taking::ByAction : e_Taking::Automatic, message);
}

bool c_Player::TakeCatch(int kindId) {
  c_ObjectList* kind = Kind(kindId);
  if (!kind || !Map || !g_UserData) return false;
  // The catch never lies on the tile: whatever lies there already stays, and the next
  // press casts again instead of picking the fish up.
  c_MapObject* fish = Map->CreateNewObject(nullptr, kind);
  const bool taken = TakeObject(nullptr, GridX, GridY, *fish, e_Taking::Catch, nullptr);
  fish->release();
  return taken;
}

bool c_Player::CanTake(const c_ObjectList& kind, e_Taking how, std::string* message) const {
  const int id = kind.Id;
  if (kind.TreasureMap != -1 && !Holds(kind.TreasureMap)) return false;
  // Hidden treasures are sensed only with the dowsing charm, ever owned.
  if ((id == 81 || id == 106 || id == 154) && !EverOwned(75)) return false;
  if (how == e_Taking::Automatic && (!kind.AutoPickup || kind.Hidden)) return false;
  if (kind.Tool != -1 && !Holds(kind.Tool)) {
    if (message) *message = kind.Tooltip;
    return false;
  }
  // Gains that need something in hand are checked before anything is used up.
  if (id == 79 && !Holds(78)) return false;
  if ((id == 132 || id == 217) && !Holds(131)) return false;
  return true;
}

bool c_Player::TakeObject(c_Tile* tile, int column, int row, c_MapObject& taken, e_Taking how,
                          std::string* message) {
  c_MapObject* object = &taken;
  c_ObjectList& kind = *object->Kind;
  const int id = kind.Id;
  const bool byAction = how == e_Taking::ByAction;

  if (!CanTake(kind, how, message)) return false;
  const int treasureMap = kind.TreasureMap;

  if (kind.Tool != -1) {
    const c_ObjectList* tool = Kind(kind.Tool);
    const bool lasting = tool && (tool->Type == 1 || tool->Type == 9);
    if (!lasting && id != 127) UseUp(kind.Tool, 1);
  }
  if (treasureMap != -1) {
    if (treasureMap > 249 || treasureMap < 0) {
      SendStatistic("WrongTreasure", treasureMap);
    } else {
      g_UserData->Inventory[treasureMap] = c_UserData::kNeverOwned;
    }
  }

  // Gain.
  int amount = 1;
  if (kind.Type == 10) {
    // Money shows its amount in its name ("gold_5").
    const std::string name = object->getName().empty() ? kind.Resource : object->getName();
    amount = !name.empty() && name.back() >= '0' && name.back() <= '9' ? name.back() - '0' : 1;
    if (id == 40 || (id >= 54 && id <= 57)) {
      Gain(40, amount);
    } else if (id == 41 || (id >= 58 && id <= 61)) {
      Gain(41, amount);
    } else if (id >= 112 && id <= 116) {
      g_UserData->AddDiamonds(amount, false);
    } else {
      Gain(id, amount);
    }
  } else if (kind.Type == 6) {
    g_UserData->AddGathered(id, 1);
    g_UserData->SetMaxHP(g_UserData->MaxHp + 2);
    g_UserData->SetHp(g_UserData->MaxHp);
  } else if (id == 31 || id == 89 || id == 193 || id == 68) {
    amount = 3;
    Gain(id, 3);
  } else if (id == 79) {
    Gain(79, 1);
    UseUp(78, 1);
  } else if (id == 132) {
    Gain(132, 1);
    UseUp(131, 1);
    if (Count(132) == 4) {
      g_UserData->AddInventory(132, -4, true);
      g_UserData->AddInventory(152, 1, true);
      g_UserData->AddCreation(152, 1);
    }
  } else if (id == 197) {
    amount = 3;
    g_UserData->AddInventory(167, 3, false);
    g_UserData->AddGathered(197, 4);
  } else if (id == 217) {
    Gain(217, 1);
    UseUp(131, 1);
  } else if (id == 222) {
    amount = 40;
    g_UserData->AddInventory(41, 40, false);
  } else {
    Gain(id, 1);
  }

  const int food = g_UserData->InterfaceItem;
  if (food != -1 && Count(food) < 1 && g_MainInterface) g_MainInterface->SetFood(false);

  // The object leaves the tile; the map keeps it alive for its pick-up animation.
  object->retain();
  if (tile && tile->MapObject == object) {
    tile->RemoveObject();
    if (kind.OffsetX != 0 || kind.OffsetY != 0) Map->RemoveTile2(column + kind.OffsetX, row + kind.OffsetY);
  }
  // A one-time spawn point already carries the never-respawn delay; its slot gets it too.
  if (c_SpawnList* spawn = object->Spawn) spawn->HasBeenPickedUp();
  Map->CreatePickUpAnimation(column, row, object, amount, false);
  object->release();
  if (g_Game) g_Game->CheckForAvailablerecipe();

  if (byAction && !ShowingObtain(*this)) Swing(*this);
  if (byAction && tile && tile->Seed && !tile->Seed->Empty) tile->Seed->Empty = true;

  if (id == 185 || id == 79) {
    PlaySound("sound_fill_amphora", 100);
  } else if (kind.Tool != -1) {
    const int item = g_UserData->ActionItem;
    if (item == 30 || item == 49 || item == 73) {
      PlaySound("sound_use_shovel", 80);
    } else if (item == 74) {
      PlaySound("sound_use_axe", 80);
    } else {
      PlaySound("sound_pickup_item", 100);
    }
  } else {
    PlaySound("sound_pickup_item", 100);
  }
  if (ShowingObtain(*this)) PlaySound("sound_got_special_item", 80);
  if (g_Game) {
    g_Game->CheckForTutorial(2, id, 0, nullptr);
    g_Game->CheckForTutorial(3, id, 0, nullptr);
  }
  SetBeep();
  return true;
}

bool c_Player::PlaceItem(int objectId) {
  const c_ObjectList* kind = Kind(objectId);
  if (!kind || !Map || !g_UserData) return false;
  if (kind->Type != 4 && kind->Type != 1 && kind->Type != 9) return false;
  c_Tile* front = GetFrontTile();
  c_Tile* own = GetOwnTile();
  c_Tile* accepting = front && front->AcceptCondition != -1 ? front : (own && own->AcceptCondition != -1 ? own : nullptr);
  if (!accepting) return false;
  const int condition = accepting->AcceptCondition;
  if (objectId == 102 && !Holds(104)) {
    Explain("code_29");
    return false;
  }
  const c_Tile* source = Map->GetConditionTile(accepting);
  const int item = source ? source->GiveItem : -1, amount = source ? source->GiveAmount : 0;
  if (!Map->SetConditionsTiles(condition, objectId)) return false;
  if (condition > 199) {
    char where[128];
    std::snprintf(where, sizeof where, "%s %d %d %d", Map->getName().c_str(), objectId, accepting->GridX,
                  accepting->GridY);
    SendStatistic("WrongConditionPlaceItem", where);
  }
  GiveReward(*this, item, amount);
  if (condition == 81 && g_Game) {
    if (c_NPC* trader = g_Game->GetNPC(62)) trader->TradeKind = c_NPC::Sells;
  }
  if (condition == 113) PlayStoryScene113(*this);

  if (objectId == 102) {
    UseUp(104, 1);
  } else if (kind->Type == 4) {
    UseUp(objectId, 1);
  }
  g_UserData->SetCondition(condition);

  if (g_Game) g_Game->CheckForTutorial(5, objectId, 0, nullptr);
  if (condition == 1) {
    if (GridY == 28 && (GridX == 24 || GridX == 25)) ForceMovePlayer(GridX, 27, true);
    PlaySound("sound_got_special_item", 80);
  } else {
    auto in = [condition](std::initializer_list<int> list) {
      for (int c : list) {
        if (c == condition) return true;
      }
      return false;
    };
    auto between = [condition](int low, int high) { return condition >= low && condition <= high; };
    if (in({57, 58, 61, 63, 64, 66, 67, 68, 75, 78, 79}) || between(70, 73) || between(85, 88) ||
        between(118, 120)) {
      PlaySound("sound_use_axe", 100);
    } else if (condition == 81 || between(127, 133)) {
      Map->CreateExplosion(accepting->GridX - GridX, accepting->GridY - GridY, false);
      PlaySound("sound_explosion", 100);
    } else if (condition == 25) {
      Map->CreateExplosion(accepting->GridX - GridX, accepting->GridY - GridY, false);
      PlaySound("sound_explosion", 100);
      PlaySound("bigdino", 100);
    } else if (in({2, 3, 4, 13, 15, 16, 33})) {
      PlaySound("sound_push_button", 100);
    } else if (in({22, 23, 26, 28, 83, 134})) {
      PlaySound("grapplinghook", 100);
    } else if (condition == 0 || condition == 5 || between(29, 32)) {
      PlaySound("sound_got_special_item", 80);
    } else {
      PlaySound("sound_place_item", 100);
    }
  }
  if (g_Game) g_Game->CheckForAvailablerecipe();
  g_UserData->SaveUserData();
  return true;
}

void c_Player::PlantSeed(int seedId) {
  c_Tile* front = GetFrontTile();
  const c_ObjectList* seed = Kind(seedId);
  // All requirements, both the seed and the filled 79, are checked before the spot is touched, so
  // a refusal leaves it empty and costs nothing.
  if (!front || !front->Seed || !front->Seed->Empty || !seed || !g_UserData) return;
  if (!Holds(seedId) || !Holds(79)) return;
  c_SeedList& spot = *front->Seed;
  spot.PlantedId = seed->Plant;
  spot.Steps = seed->Steps;
  spot.GrowTime = seed->GrowTime;
  // The countdown starts at the seed's full growing time, and clearing Empty stops Action and
  // PredictAction from offering the spot again.
  spot.Remaining = static_cast<float>(seed->GrowTime);
  spot.Empty = false;
  front->SetPourTimer(Facing != Left);
  // Pouring turns one 79 back into a 78, the reverse of the exchange in PickUpObject, so the
  // container can be filled again.
  UseUp(79, 1);
  UseUp(seedId, 1);
  g_UserData->AddInventory(78, 1, true);
  PlaySound("sound_pour_water", 100);
  g_UserData->ReadTutorial(8);
  g_UserData->ReadTutorial(9);
}

void c_Player::SetActionButton() {
  if (!g_UserData) return;
  // The result is more than an icon: Action reads ActionItem to allow fishing and planting, and
  // PickUpObject picks its sound by it. A stale value would change what the button does.
  g_UserData->ActionItem = PredictAction();
}

int c_Player::PredictAction() const {
  if (!Map || !g_UserData) return kNothing;
  const c_Tile* own = GetOwnTile();
  const c_Tile* front = GetFrontTile();
  const int fx = GridX + kFacingDX[Facing & 3], fy = GridY + kFacingDY[Facing & 3];

  // 1. Someone to talk to, even across an edge that cannot be crossed.
  if (front && front->NPC) {
    if (front->NPC->TradeKind == c_NPC::Converts) return kExchange;
    if (front->NPC->TradeKind == c_NPC::Sells) return kShop;
    return kTalk;
  }
  // 2. A blocked edge.
  if (!IsEdgeCrossable(fx, fy)) return kNothing;
  // 3. A monster: the hand for a chicken, else the best weapon.
  if (front && front->Monster) {
    if (IsChicken(front)) return kHand;
    for (int weapon = 18; weapon >= 10; --weapon) {
      if (EverOwned(weapon)) return weapon;
    }
    return kHand;
  }
  // The prediction walks the steps of Action() in the same order, so that the icon is
  // what the press does.
  // 4. Something the press picks up: with the tool it needs, or by hand.
  for (const c_Tile* tile : {own, front}) {
    const c_MapObject* object = tile ? tile->MapObject : nullptr;
    if (!object || !object->Kind || !CanTake(*object->Kind, e_Taking::ByAction, nullptr)) continue;
    return object->Kind->Tool != -1 ? object->Kind->Tool : kHand;
  }
  // An item the tile in front (or under the player) is waiting for: the press places it
  // before anything else is tried.
  const c_Tile* accepting = front && front->AcceptCondition != -1 ? front : (own && own->AcceptCondition != -1 ? own : nullptr);
  int wanted = -1;
  if (accepting) {
    const c_Tile* wanting = Map->GetConditionTile(accepting);
    const int object = wanting ? wanting->WantedObject : -1;
    if (object != -1 && (Holds(object) || (object == 102 && Holds(104)))) wanted = object;
  }
  // 5. A button, a crafting station, a bed: each comes before fishing and the seed spot.
  if (front) {
    const c_Tile* button = front->AcceptCondition != -1 ? Map->GetConditionTile(front) : nullptr;
    if (button && button->Button) return kHand;
    if (front->Fire || front->RockCrusher) return wanted != -1 ? wanted : kCrafting;
    if (front->Sleep) return kBed;
  }
  // 6. Water to fish in.
  if (!Map->FishIds.empty()) {
    bool water = false, deep = false, lava = false;
    for (int direction = 0; direction < 4; ++direction) {
      const c_Tile* tile = GetTile(GridX + kFacingDX[direction], GridY + kFacingDY[direction]);
      if (!tile) continue;
      if (tile->Block >= 2 && tile->Block <= 4) water = true;
      if (tile->Block == 4) deep = true;
      if (tile->Block == 7) lava = true;
    }
    // Rod 33 must be held, as fishing itself asks (it is never taken away, so held and
    // ever owned agree in play).
    if (water && Holds(33) && OnLand(own) && (!deep || EverOwned(88))) {
      if (EverOwned(195)) return 195;
      return deep ? 88 : 33;
    }
    if (!water && lava && EverOwned(88) && EverOwned(106) && !OnSewerWalkway(own)) return EverOwned(195) ? 195 : 88;
  }
  // 7. An empty seed spot and water to pour.
  if (front && front->Seed && front->Seed->Empty && Holds(79)) return 79;
  // 8. The item the tile is waiting for, or nothing.
  return wanted != -1 ? wanted : kNothing;
}
