#pragma once
// A stand-in for the player while the real figure (layers, movement, actions, combat)
// is built by the player's own issue: a sprite that knows its grid tile and facing, so
// that the map can place it and ask where it stands.

#include "app/Sprite.h"

class c_Player : public c_Sprite {
 public:
  c_Player();

  // Puts the player on grid tile (x, y): its pixel position is the tile's centre.
  void SetPosition(int x, int y);

  int GridX = 0;
  int GridY = 0;
  int Facing = 2;  // 0 up, 1 right, 2 down, 3 left
};

extern c_Player* g_Player;
