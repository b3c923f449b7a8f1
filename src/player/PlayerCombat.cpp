// The player's side of fighting: hitting what stands on a tile with the best weapon
// held, the two scripted boss fights and what a boss's death changes in the story, and
// being hurt by monsters and damage tiles.

#include <algorithm>
#include <cstdio>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Sound.h"
#include "content/MonsterList.h"
#include "content/SpawnMonster.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "player/PlayerCombatRules.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

// The count doubles as a marker, so kNeverOwned is ruled out before the comparison and cannot pass
// for a quantity. Kinds out of range, or no user data, read as not held.
bool Holds(int kind) {
  if (!g_UserData || kind < 0 || kind >= c_UserData::kObjectKinds) return false;
  const uint16_t count = g_UserData->Inventory[kind];
  return count != c_UserData::kNeverOwned && count >= 1;
}

bool IsSet(int condition) {
  return g_UserData && condition >= 0 && condition < c_UserData::kConditions && g_UserData->Condition[condition];
}

void Play(const char* sound, int volume) {
  if (g_Sound) g_Sound->playSound(sound, volume);
}

// Without a translation the key itself is shown, so a missing text stays visible.
void ShowNote(const char* key) {
  if (!g_Game || !g_Game->m_HUD) return;
  const char* text = g_Localization ? g_Localization->GetString(key) : nullptr;
  g_Game->m_HUD->SetExplanation(text ? text : key);
}

// The fixed places of the frost wyrm's hall.
constexpr int kWyrmX = 28, kWyrmY = 13;
constexpr int kGateY = 14;        // blocked while a wave lives
constexpr int kPushedY = 15;      // where a wave's roar pushes the player

}  // namespace

namespace combat {

int WeaponDamage() {
  // The best weapon held decides; the list runs from the strongest down.
  static const int kDamage[] = {5, 7, 9, 11, 13, 16, 20, 25, 31};  // objects 10 to 18
  // Running downwards makes the first match the strongest: with objects 12 and 15 held, the loop
  // stops at 15 and returns kDamage[5], which is 16.
  for (int id = 18; id >= 10; --id) {
    if (Holds(id)) return kDamage[id - 10];
  }
  return 3;
}

int ArmorValue() {
  static const int kArmor[] = {1, 2, 3, 4, 5, 7, 9};  // objects 19 to 25
  for (int id = 25; id >= 19; --id) {
    if (Holds(id)) return kArmor[id - 19];
  }
  return 0;
}

int DamageTaken(int damage, int armor) {
  // Armour takes off its value plus one: damage 10 against armour 4 costs 5, while damage 3
  // against armour 9 gives -7 and is raised to 1. The wide type keeps the subtraction from
  // overflowing.
  const long long cost = static_cast<long long>(damage) - armor - 1;
  return static_cast<int>(std::clamp<long long>(cost, 1, 1000000));
}

// The order of the rows is the order in which the floor breaks: the first hit takes condition 95,
// the next one 100.
const s_FloorCrack kFloorCracks[kFloorCrackCount] = {
    {95, 24, 17}, {100, 33, 17}, {91, 26, 12}, {98, 30, 19},  {104, 31, 12}, {92, 25, 13}, {99, 31, 19}, {93, 24, 14},
    {105, 30, 12}, {94, 24, 16}, {103, 32, 13}, {96, 24, 18}, {101, 33, 15}, {97, 26, 19}, {102, 33, 14}};

// Keep the waves in falling order of percent. SummonWave looks at the first wave not yet called,
// and WaveMinionDied takes the last one called as the current wave.
const s_Wave kWaves[kWaveCount] = {{136, 75, 1932, 1935}, {137, 50, 1936, 1940}, {138, 25, 1941, 1945}};

}  // namespace combat

using namespace combat;

// Returns true when a blow landed, false when nothing could be hit. Refusals come before any state
// changes, so a failed attempt leaves fishing and the pose alone.
bool c_Player::Attack(int column, int row) {
  // The player's own tile needs no edge check. For another tile IsEdgeCrossable goes by Facing, so
  // the target should be the tile the player looks at.
  if ((column != GridX || row != GridY) && !IsEdgeCrossable(column, row)) return false;
  const int damage = WeaponDamage();
  c_Tile* tile = GetTile(column, row);
  c_MapMonster* monster = tile ? tile->Monster : nullptr;
  if (!monster || monster->HP == monsters::kUntouchable || !monster->Kind() || !monster->Spawn) return false;
  const c_MonsterList& kind = *monster->Kind();
  if (kind.Chicken && !Holds(kCatchingNet)) {
    if (kind.Id != monsters::kNoHitNoteKind) ShowNote("code_18");
    return false;
  }

  FishingTimer = 0;
  if (kind.Id == kFloorBoss) CrackFloor();
  Caught = false;
  monster->HP -= damage;
  if (!kind.Chicken) Play("slime_attack", 50);
  // This must stay ahead of SummonWave, which ends boss combat again so that the player can be
  // pushed away.
  if (kind.Boss) SetInBossCombat(true);
  if (kind.Id == kWaveBoss) SummonWave(*monster);

  if (monster->HP < 1) {
    monster->LeaveTiles();
    c_SpawnMonster* spawn = monster->Spawn;
    spawn->HasBeenKilled(false);
    if (Map) Map->CreateDeadAnimation(monster->TileX, monster->TileY, monster);
    // Counted before MonsterDied, because that may save the user data and the kill belongs in the
    // save.
    if (g_UserData) g_UserData->AddMonsterKilled(kind.Id);
    if (kind.Boss) SetInBossCombat(false);
    MonsterDied(kind.Id);
  }

  if (!kind.Chicken) {
    char pose[32];
    std::snprintf(pose, sizeof pose, "Attack_%s", DirectionWord(Facing));
    SetAllImage(pose, false);
    if (Boat && Boat->isVisible()) {
      // On water the whole figure lunges at the target; the frame update takes it back.
      // A shake still running keeps its offset, for the shake to take back.
      LungeX = column > GridX ? 8 : column < GridX ? -8 : 0;
      LungeY = row > GridY ? 8 : row < GridY ? -8 : 0;
      SetAllPositionX(PosX + static_cast<float>(ShakeOffset + LungeX));
      SetAllPositionY(PosY - 0.55f * static_cast<float>(Pitch()) + static_cast<float>(LungeY));
    }
  }
  // A beaten monster gets here too, so nothing in the death branch may destroy the object.
  monster->IsAttacked();
  // Keeps the attack pose while the player goes on walking the same way; DoPlayerMovement picks a
  // walking animation once the direction changes.
  HoldAnimation = true;
  return true;
}

void c_Player::CrackFloor() {
  // The test is for exactly zero, so whatever counts this timer down has to end on 0.
  if (SpecialHitCooldown != 0) return;
  for (const s_FloorCrack& crack : kFloorCracks) {
    // Cracks are remembered as conditions, so a later hit goes on with the first tile still whole.
    if (IsSet(crack.condition)) continue;
    g_UserData->SetCondition(crack.condition);
    if (Map) Map->ReplaceTile(crack.x, crack.y, "4008");
    break;
  }
  SpecialHitCooldown = kFloorCrackCooldown;
}

void c_Player::SummonWave(c_MapMonster& boss) {
  for (const s_Wave& wave : kWaves) {
    if (IsSet(wave.condition)) continue;
    // Compared by cross-multiplying to avoid rounding: with a MaxHP of 200 the 75 percent wave is
    // called at 150 (15000 against 15000) but not at 151. Later waves have lower limits, so the
    // first uncalled one settles it.
    if (static_cast<long long>(boss.HP) * 100 > static_cast<long long>(boss.MaxHP) * wave.percent) return;
    Play("summon", 100);
    boss.SetMonsterImage("monster_50", 1.5f);
    g_UserData->SetCondition(wave.condition);
    if (Map) {
      const int t = g_TileSize, s = g_GlobalScaling;
      const float scale = static_cast<float>(t) * 5.5f / 96.0f * static_cast<float>(s);
      const struct {
        int y;
        const char* frame;
        int dx, dy;  // 96ths of a tile
      } halves[2] = {{kWyrmY, "2499", -3, 2}, {kWyrmY - 2, "2500", -3, 18}};
      for (const auto& half : halves) {
        c_Tile* effect = Map->CreateTileLayer2(kWyrmX, half.y, half.frame);
        effect->ShowFrame(half.frame, 0.2f);
        effect->setGlobalZOrder(0.31f);
        effect->setScale(scale);
        const float pitch = static_cast<float>(t * s);
        effect->setPosition(effect->getPositionX() + pitch * static_cast<float>(half.dx) / 96.0f,
                            effect->getPositionY() + pitch * static_cast<float>(half.dy) / 96.0f);
      }
      // Stays shut until WaveMinionDied finds the wave gone and sets Block back to 0.
      if (c_Tile* gate = Map->GetTile(kWyrmX, kGateY)) gate->Block = 1;
    }
    ForceMovePlayer(kWyrmX, kPushedY, true);
    // Boss combat has to end here, since DoPlayerMovement cancels an auto-walk during it and the
    // push would be lost.
    SetInBossCombat(false);
    return;
  }
}

void c_Player::MonsterDied(int kind) {
  if (!g_UserData) return;
  if (kind == kFloorBoss) {
    g_UserData->SetCondition(141);
    if (Map) Map->SetConditionsTiles(141, -1);
    g_UserData->Inventory[111] = c_UserData::kNeverOwned;
    Play("sound_got_special_item", 80);
    for (int id = kFloorBossGuardsFirst; id <= kFloorBossGuardsLast; ++id) {
      if (c_SpawnMonster* guard = g_Game ? g_Game->FindMonsterSpawn(id) : nullptr) guard->StopSpawning();
    }
    // Saved last, so that the condition and the withdrawn object are part of the save.
    g_UserData->SaveUserData();
  } else if (kind == kWaveBoss) {
    Play("sound_death", 100);
    g_UserData->SetCondition(140);
    if (Map) Map->SetConditionsTiles(140, -1);
    g_UserData->SaveUserData();
  } else if (kind >= kFirstMinion && kind <= kLastMinion) {
    WaveMinionDied();
  }
}

void c_Player::WaveMinionDied() {
  for (int i = 0; i < kWaveCount; ++i) {
    const s_Wave& wave = kWaves[i];
    // The current wave is the one called whose successor is not: with 136 and 137 set and 138
    // unset, the first row is skipped and spawns 1936 to 1940 are examined.
    const bool next = i + 1 < kWaveCount && IsSet(kWaves[i + 1].condition);
    if (!IsSet(wave.condition) || next) continue;
    for (int id = wave.firstSpawn; id <= wave.lastSpawn; ++id) {
      // One spawn still present is enough to keep the gate shut.
      if (g_UserData->MonsterSpawn[id].Present) return;
    }
    // The wave is beaten: the way to the wyrm opens and it stops roaring.
    if (!Map) return;
    if (c_Tile* gate = Map->GetTile(kWyrmX, kGateY)) gate->Block = 0;
    Map->RemoveTile2(kWyrmX, kWyrmY);
    Map->RemoveTile2(kWyrmX, kWyrmY - 2);
    c_Tile* lair = Map->GetTile(kWyrmX, kWyrmY);
    if (lair && lair->Monster && lair->Monster->Kind()) {
      // Puts back the wyrm's own picture and speed, which SummonWave had replaced.
      lair->Monster->SetMonsterImage(lair->Monster->Kind()->Resource,
                                     static_cast<float>(lair->Monster->Kind()->AnimationSpeed));
    }
    return;
  }
}

// Returns the new shake count, or 0 when there is no user data and nothing happens.
int c_Player::GetAttacked(int damage) {
  if (!g_UserData) return 0;
  // With 20 health, damage 10 and armour 4 the player is left with 15. The sum is done in a wide
  // type and floored before it is narrowed to int.
  const long long hp = static_cast<long long>(g_UserData->Hp) - DamageTaken(damage, ArmorValue());
  g_UserData->SetHp(static_cast<int>(std::max<long long>(hp, -1000000)));
  if (HitFlash) {
    HitFlash->m_Duration = 0.1f;
    HitFlash->m_Loop = true;
    HitFlash->SetImage("attack", false);
    HitFlash->setVisible(true);
  }
  HitFlashTimer = 0.1f;
  if (g_UserData->Hp < 1 && g_Game) g_Game->PlayerOutOfHealth();
  if (g_Game) g_Game->CheckForTutorial(13, 0, 0, nullptr);
  ShakeCounter = 11;
  return 11;
}
