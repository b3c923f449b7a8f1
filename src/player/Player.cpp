/*
 * Centres the figure's anchor and places it by tile, multiplying column and row by the scaled tile
 * pitch.
 */
#include "player/Player.h"

#include "app/Quillmoor.h"

c_Player* g_Player = nullptr;

c_Player::c_Player() { setAnchorPoint(engine::Vec2(0.5f, 0.5f)); }

void c_Player::SetPosition(int x, int y) {
  GridX = x;
  GridY = y;
  const float pitch = static_cast<float>(g_TileSize * g_GlobalScaling);
  setPosition(static_cast<float>(x) * pitch, static_cast<float>(y) * pitch);
}
