// The player's figure: the sprite tree, the animation names and the operations that
// show an animation on every layer at once.

#include <cstdio>
#include <cstring>

#include "player/Player.h"

c_Player* g_Player = nullptr;

c_Player::c_Player() { setAnchorPoint(engine::Vec2(0.5f, 0.5f)); }

c_Player::~c_Player() = default;

void c_Player::Init() {}

void c_Player::CreateAnimations() {}

void c_Player::SetAllImage(const char* name, bool faceFront) {
  if (!name) return;
  std::snprintf(m_Animation, sizeof m_Animation, "%s", name);
  if (faceFront) Facing = Front;
}

void c_Player::ResetPlayerAnim() { SetAllImage("Arret_Devant", true); }

bool c_Player::SameAnimation(const char* name) const { return name && std::strcmp(m_Animation, name) == 0; }

void c_Player::SetAllPosition(float, float) {}

void c_Player::SetAllPositionX(float) {}

void c_Player::SetAllPositionY(float) {}

void c_Player::SetAllScale(float) {}

void c_Player::SetAllScaleX(float) {}

void c_Player::SetAllAnimDuration(float) {}

void c_Player::SetAllAnimRepeat(bool) {}

const char* c_Player::DirectionWord(int facing) {
  switch (facing) {
    case Back: return "Arriere";
    case Right: return "Droit";
    case Left: return "Gauche";
    default: return "Devant";
  }
}
