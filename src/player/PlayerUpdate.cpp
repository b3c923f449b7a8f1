// The player's frame: input to movement, the auto-walk and every timer; and the
// services run on entering a tile: fog of war, the treasure beeper, falling sounds.

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/Sound.h"
#include "content/ObjectList.h"
#include "engine/Texture.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"

namespace {

// A count of zero still means owned; the kNeverOwned marker, an id outside the table or missing
// user data gives false.
bool Owned(int id) {
  return g_UserData && id >= 0 && id < c_UserData::kObjectKinds &&
         g_UserData->Inventory[id] != c_UserData::kNeverOwned;
}

// Squared distance, in unscaled pixels, from the player to the centre of tile (column, row).
long long SquaredDistance(float x, float y, int column, int row) {
  // Positions carry the global scaling, so both coordinates are divided by it. A scaling of zero
  // or less counts as 1, which avoids a division by zero.
  const long long s = g_GlobalScaling > 0 ? g_GlobalScaling : 1;
  const long long px = static_cast<long long>(x) / s, py = static_cast<long long>(y) / s;
  const long long dx = std::llabs(px - static_cast<long long>(column) * g_TileSize);
  const long long dy = std::llabs(py - static_cast<long long>(row) * g_TileSize);
  // Far off the map the sum would overflow: it is far either way.
  if (dx > 3000000000LL || dy > 3000000000LL) return 1LL << 62;
  return dx * dx + dy * dy;
}

}  // namespace

void c_Player::ReadInput() {
  // Arrows, W A S D and a controller's stick and d-pad arrive as one held direction.
  if (!g_Input) return;
  KeyX = static_cast<float>(g_Input->KeyDirectionX());
  KeyY = static_cast<float>(g_Input->KeyDirectionY());
  KeyMove = KeyX != 0 || KeyY != 0;
}

void c_Player::update(float dt) {
  // Written as a negation so that NaN, which fails this comparison, becomes zero just as a
  // negative step does.
  if (!(dt >= 0)) dt = 0;
  ReadInput();

  // 1. Input. Keys win over a touch held at the same time, so both together walk once.
  if (TouchMove) {
    if (KeyMove) {
      UpdatePlayerMovementFromKey(KeyX, KeyY, dt, false);
    } else {
      UpdatePlayerMovement(TouchX, TouchY, dt, false);
    }
  } else if (KeyMove) {
    UpdatePlayerMovementFromKey(KeyX, KeyY, dt, false);
  } else if (Moving && !AutoWalk && !IsObtaining()) {
    // Reached with neither touch nor key held: the walk ends here unless an auto-walk or the
    // obtaining of an object is under way.
    StopMoving();
  }

  // 2. The auto-walk pushes the control towards its target.
  if (AutoWalk) {
    // The target is turned into a touch point around the movement control's centre, 100 units per
    // unit of distance: a target 0.5 beyond PosX puts the touch at centreX + 50.
    const float centreX = g_MainInterface ? g_MainInterface->m_MoveCentreX : 0;
    const float centreY = g_MainInterface ? g_MainInterface->m_MoveCentreY : 0;
    UpdatePlayerMovement(centreX + 100 * (static_cast<float>(AutoWalkX) - PosX),
                         centreY + 100 * (static_cast<float>(AutoWalkY) - PosY), dt, true);
  }

  // 3. Hit flash.
  if (HitFlashTimer > 0) {
    HitFlashTimer -= dt;
    if (HitFlashTimer <= 0) {
      HitFlashTimer = 0;
      if (HitFlash) HitFlash->setVisible(false);
    }
  }

  // 4. The shake after a hit: five jolts sideways, then back in place.
  if (ShakeCounter > 0) {
    --ShakeCounter;
    // The shake counts frames, not seconds. The jolts fall at 10, 8, 6, 4 and 2, starting with
    // minus and changing sign each time; 0 ends it.
    if (ShakeCounter >= 2 && ShakeCounter <= 10 && ShakeCounter % 2 == 0) {
      const int amplitude = (g_TileSize == 64 ? 3 : 4) * g_GlobalScaling;
      const int offset = ((10 - ShakeCounter) / 2) % 2 == 0 ? -amplitude : amplitude;
      // ShakeOffset is the shift now in force, so it is taken off before the new one is added:
      // going from -4 to 4 moves everything by 8. Shifts therefore never pile up, and walking
      // during the shake is kept.
      SetAllPositionX(BottomRoot->getPositionX() - static_cast<float>(ShakeOffset) + static_cast<float>(offset));
      ShakeOffset = offset;
    } else if (ShakeCounter == 0) {
      SetAllPositionX(BottomRoot->getPositionX() - static_cast<float>(ShakeOffset));
      ShakeOffset = 0;
    }
  }

  // 5. Healing in bed.
  if (Sleeping && g_UserData && g_UserData->Hp < g_UserData->MaxHp) {
    // The timer starts at zero, so the first 2 health come on the first frame in bed and 2 more
    // after each further 0.3 seconds. The last step is cut to MaxHp.
    SleepTimer -= dt;
    if (SleepTimer <= 0) {
      g_UserData->SetHp(std::min(g_UserData->Hp + 2, g_UserData->MaxHp));
      SleepTimer = 0.3f;
    }
  } else {
    SleepTimer = 0;
  }

  // 6. Damage tiles hurt once a second.
  c_Tile* own = GetOwnTile();
  if (own && own->Hurts) {
    // Off such tiles the timer is held at zero, so stepping onto one hurts at once. The second is
    // also restarted when a transition, a cutscene or zero health withholds the damage.
    DamageTileTimer -= dt;
    if (DamageTileTimer <= 0) {
      const bool transition = g_Game && g_Game->m_TransitionRunning;
      const bool cutscene = g_Game && g_Game->m_UpperBar && g_Game->m_UpperBar->isVisible();
      if (g_UserData && g_UserData->Hp >= 1 && !transition && !cutscene) {
        if (g_Sound) g_Sound->playSound("sound_poison_cloud", 100);
        own->ShowDotAnimation();
        GetAttacked(own->Damage);
      }
      DamageTileTimer = 1.0f;
    }
  } else {
    DamageTileTimer = 0;
  }

  // 7. Fishing: the bite, the catch rising out of the water, the pick-up.
  if (FishingTimer > 0) UpdateFishing(dt);

  // 8. Action cooldown and the lunge taken back.
  if (ActionCooldown > 0) {
    ActionCooldown -= dt;
    if (ActionCooldown <= 0) {
      ActionCooldown = 0;
      HoldAnimation = false;
    }
    // Zeroing both parts makes sure the lunge is subtracted only once. The test follows the clamp
    // above, so a long frame that ends the cooldown outright still takes the lunge back.
    if (ActionCooldown < 0.4f && (LungeX != 0 || LungeY != 0)) {
      SetAllPosition(BottomRoot->getPositionX() - static_cast<float>(LungeX),
                     BottomRoot->getPositionY() - static_cast<float>(LungeY));
      LungeX = LungeY = 0;
    }
  }

  // 9.
  SetActionButton();

  // 10.
  if (SpecialHitCooldown > 0) SpecialHitCooldown = std::max(0.0f, SpecialHitCooldown - dt);
}

// FishingTimer runs down to zero. The catch appears at 1.8, rises until 1.4, sways to one side and
// then the other until 0.8, then stays centred until the pick-up. Each frame places it afresh from
// FishRestX and FishRestY, so no rounding builds up.
void c_Player::UpdateFishing(float dt) {
  const float t = FishingTimer - dt;
  FishingTimer = t;
  // An empty draw (nothing bit) brings nothing out of the water.
  const bool bite = g_Game && g_Game->GetObjectKind(CaughtObject);
  if (t <= 1.8f && !Caught && t > 0 && bite) {
    Caught = true;
    char standing[32];
    std::snprintf(standing, sizeof standing, "Arret_%s", DirectionWord(Facing));
    SetAllImage(standing, false);
  }
  if (t <= 0) {
    FishingTimer = 0;
    Caught = false;
    char standing[32];
    std::snprintf(standing, sizeof standing, "Arret_%s", DirectionWord(Facing));
    SetAllImage(standing, false);
    // The condition is bite and not Caught, so a frame long enough to skip the whole rise still
    // hands over the catch.
    if (bite) TakeCatch(CaughtObject);
    return;
  }
  if (!Caught) return;
  const int T = g_TileSize, S = g_GlobalScaling, U = T * S;
  float x = static_cast<float>(FishRestX), y = static_cast<float>(FishRestY);
  float height = 32;
  if (t > 1.4f) {
    // With 96-pixel tiles and a scaling of 1, the sprite is 9 pixels up with height 0 at 1.8, and
    // 35 pixels up with height 32 at 1.4: it is uncovered as it rises.
    const float rise = static_cast<float>(35 * T / 96) - 65.0f * (t - 1.4f);
    y -= rise * static_cast<float>(S) * static_cast<float>(T) / 96.0f;
    height = 32.0f - 80.0f * (t - 1.4f);
  } else if (t > 1.1f) {
    x += static_cast<float>(2 * U / 96);
    y -= static_cast<float>(26 * U / 96);
  } else if (t > 0.8f) {
    x -= static_cast<float>(2 * U / 96);
    y -= static_cast<float>(26 * U / 96);
  } else if (t > 0.5f) {
    y -= static_cast<float>(26 * U / 96);
  } else {
    y -= static_cast<float>(28 * U / 96);
  }
  FishSprite->setPosition(x, y);
  engine::Rect rect = FishSprite->getTextureRect();
  rect.size = engine::Size(32, std::clamp(height, 0.0f, 32.0f));
  FishSprite->setTextureRect(rect);
}

void c_Player::SetInBossCombat(bool on) {
  BossCombat = on;
  if (on) {
    if (g_Sound) g_Sound->SetAmbient("music_6", 70);
  } else if (g_Game) {
    g_Game->SetAmbient();
  }
}

void c_Player::UpdateFog() {
  // SetDiscoveredMap sends a statistic for a map index out of range, so a bad MapId is stopped
  // here before it could do so for every tile in view.
  if (!Map || !g_UserData || Map->MapId < 0 || Map->MapId >= c_UserData::kMaps) return;
  // The window is 9 columns by 7 rows around the player, cut at the map's edges: at GridX 2 it
  // covers columns 0 to 6.
  const int x0 = std::max(GridX - 4, 0), x1 = std::min(GridX + 4, Map->Width - 1);
  const int y0 = std::max(GridY - 3, 0), y1 = std::min(GridY + 3, Map->Height - 1);
  for (int column = x0; column <= x1; ++column) {
    for (int row = y0; row <= y1; ++row) g_UserData->SetDiscoveredMap(Map->MapId, column, row);
  }
}

// Returns 0 when there is nothing to signal, which SetBeep takes as the order to switch everything
// off. The sound is asked for only when a sensed object is on the player's own tile.
float c_Player::BeepPeriod(bool* withSound) const {
  *withSound = false;
  if (!Owned(75)) return 0;
  int best = -1, kind = -1;
  for (int dx = -3; dx <= 3; ++dx) {
    for (int dy = -3; dy <= 3; ++dy) {
      const c_Tile* tile = GetTile(GridX + dx, GridY + dy);
      if (!tile || !tile->MapObject || !tile->MapObject->Kind) continue;
      const int id = tile->MapObject->Kind->Id;
      // Kinds 122 to 125 are sensed only when the object numbered four lower is owned: 122 needs
      // 118.
      const bool sensed = id == 81 || id == 106 || id == 154 || (id >= 122 && id <= 125 && Owned(id - 4));
      if (!sensed) continue;
      // Distance is the larger of the two axes, so diagonals count as one step: 2 across and 3
      // down gives 3.
      const int d = std::max(std::abs(dx), std::abs(dy));
      if (best < 0 || d < best) best = d;
      kind = id;
    }
  }
  if (best < 0) return 0;
  *withSound = best == 0;
  if (kind >= 122 && kind <= 125) return best == 1 ? 0.5f : best == 0 ? 0.1f : 0;
  static constexpr float kPeriods[4] = {0.1f, 0.5f, 1.0f, 2.0f};
  // The scan reaches 3 tiles each way, so best is 0 to 3 and stays inside the table.
  return kPeriods[best];
}

void c_Player::SetBeep() {
  bool withSound = false;
  const float period = BeepPeriod(&withSound);
  if (period == 0) {
    if (g_MainInterface) g_MainInterface->SetBeep(0);
    if (g_Sound) g_Sound->SetBeep(nullptr, 0);
    return;
  }
  if (g_MainInterface) g_MainInterface->SetBeep(period);
  if (!g_Sound) return;
  // A pause silences the sound while the interface keeps its period. When the game is neither
  // paused nor active, the sound is left as it was.
  if (g_Game && g_Game->m_Paused) {
    g_Sound->SetBeep(nullptr, 0);
  } else if (!g_Game || g_Game->IsActive()) {
    g_Sound->SetBeep(withSound ? "sound_Beep_0_1" : nullptr, 40);
  }
}

void c_Player::SetFallSound() {
  if (!g_Sound) return;
  const bool dinoland = Map && Map->getName() == "dinoland";
  const bool medieval = !dinoland && Map && Map->getName() == "medievalland";
  if (dinoland || medieval) {
    const long long d = dinoland ? SquaredDistance(PosX, PosY, 18, 16) : SquaredDistance(PosX, PosY, 52, 7);
    // Volume drops by 1 for each 10000 of squared distance: 500 pixels away gives 70 - 25 = 45.
    // Below this limit it is at least 1.
    if (d < 700000) {
      g_Sound->SetFall(static_cast<int>(70 - d / 10000), "Fall");
      return;
    }
    if (dinoland && !(g_UserData && g_UserData->Condition[25])) {
      const long long dino = SquaredDistance(PosX, PosY, 75, 31);
      // There is no distance limit here, so the volume is held at 0 where the subtraction would go
      // negative.
      g_Sound->SetFall(static_cast<int>(std::max(0LL, 70 - dino / 10000)), "bigdino");
      return;
    }
  }
  g_Sound->SetFall(0, "Fall");
}

void c_Player::Sleep() {
  if (SleepSprite) {
    SleepSprite->SetImage("sleep", false);
    SleepSprite->setVisible(true);
  }
  SetAllImage("Arret_Devant", true);
  Sleeping = true;
  // Zero makes the next update heal straight away.
  SleepTimer = 0;
}
