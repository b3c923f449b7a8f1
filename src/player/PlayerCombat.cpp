// The player's side of fighting: hitting monsters and being hurt. Until combat lands,
// no hit lands either way.

#include "player/Player.h"

bool c_Player::Attack(int, int) { return false; }

int c_Player::GetAttacked(int) { return 0; }
