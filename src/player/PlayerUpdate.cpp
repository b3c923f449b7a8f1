// The player's frame: input to movement, the auto-walk and every timer; and the
// services run on entering a tile: fog of war, the treasure beeper, falling sounds.

#include "player/Player.h"

void c_Player::update(float) {}

void c_Player::SetInBossCombat(bool on) { BossCombat = on; }

void c_Player::UpdateFog() {}

void c_Player::SetBeep() {}

void c_Player::SetFallSound() {}

void c_Player::Sleep() {
  Sleeping = true;
  SleepTimer = 0;
}
