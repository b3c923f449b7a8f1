/*
 * Turns an image name into cached sprite frames and shows them as a running animation or a still
 * picture, while translating top-down positions into the engine's bottom-up space. The constructor
 * with a name and SetImage both end in ShowImage, which looks for numbered frames first and falls
 * back to a single picture. The stored position is in engine space once the sprite has been placed
 * under a parent; m_Positioned records that this conversion has happened.
 */
#include "app/Sprite.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "engine/Action.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "save/UserData.h"
#include "services/Statistics.h"

namespace {

constexpr int kMaxAnimationFrames = 100;
constexpr int kMaxNoTextureReports = 10;
int s_NoTextureReports = 0;

bool IsClothingPart(const char* name) { return std::strncmp(name, "f_", 2) == 0 || std::strncmp(name, "m_", 2) == 0; }

// The frame named stem + suffix, the name put together in one kept buffer: a picture
// changed in play (the candle's gauge as it burns down) allocates nothing.
engine::SpriteFrame* FindFrame(const std::string& stem, const char* suffix) {
  static thread_local std::string name;
  name.assign(stem).append(suffix);
  return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
}

bool ChallengeMode() { return g_UserData && g_UserData->ChallengeMode; }

}  // namespace

float MirrorY(const engine::Node* parent, float y) { return parent ? parent->getContentSize().height - y : y; }

c_Sprite::c_Sprite() {
  engine::Sprite::init();
  setAnchorPoint(engine::Vec2(0, 1));
}

c_Sprite::c_Sprite(const char* name, float duration, bool loop) : m_Duration(duration), m_Loop(loop) {
  engine::Sprite::init();
  if (name) {
    m_ImageName = name;
    m_HasName = true;
    ShowImage(name, false, false);
  }
  setAnchorPoint(engine::Vec2(0, 1));
}

c_Sprite::~c_Sprite() = default;

std::vector<engine::SpriteFrame*> c_Sprite::getAnimation(const std::string& stem) {
  std::vector<engine::SpriteFrame*> frames;
  char suffix[16];
  for (int i = 1; i <= kMaxAnimationFrames; ++i) {
    std::snprintf(suffix, sizeof suffix, "_%03d.png", i);
    engine::SpriteFrame* frame = FindFrame(stem, suffix);
    if (!frame) break;
    frames.push_back(frame);
  }
  return frames;
}

void c_Sprite::SetImage(const char* name, bool top) {
  if (!name) name = "";
  const engine::Vec2 anchor = getAnchorPoint();
  // A looping animation of the former image would otherwise keep putting its frames over the new
  // one. This ends every action on the sprite, not just the animation.
  stopAllActions();
  m_ImageName = name;
  m_HasName = true;
  ShowImage(m_ImageName.c_str(), true, top);
  setAnchorPoint(anchor);

  if (!getSpriteFrame() && !getTexture()) {
    // The allowance is shared by all sprites, so one missing picture set again and again cannot
    // flood the statistics.
    if (s_NoTextureReports < kMaxNoTextureReports) {
      ++s_NoTextureReports;
      SendStatistic("NoTexture", m_ImageName.c_str());
    }
  }
}

void c_Sprite::ShowImage(const char* name, bool fromSetImage, bool top) {
  const bool clothing = fromSetImage && IsClothingPart(name);
  std::string stem = name;
  if (clothing) stem += top ? "_top" : "_bottom";

  engine::SpriteFrame* shown = nullptr;
  std::vector<engine::SpriteFrame*> frames = getAnimation(stem);
  if (!frames.empty()) {
    // The duration covers the whole run: 0.5 s over 5 frames gives 0.1 s each.
    const float delay = m_Duration / static_cast<float>(frames.size());
    shown = frames.front();
    setSpriteFrame(shown);
    engine::Animate* animate = engine::Animate::create(engine::Animation::createWithSpriteFrames(frames, delay));
    if (m_Loop) {
      runAction(engine::RepeatForever::create(animate));
    } else {
      runAction(animate);
    }
  } else {
    // Numbered frames win over the challenge picture, which is tried only for stills and gives way
    // to the plain one when absent.
    if (!clothing && ChallengeMode()) shown = FindFrame(stem, "_challenge.png");
    if (!shown) shown = FindFrame(stem, ".png");
    // A missing image leaves the sprite without texture: nothing is drawn for it.
    setSpriteFrame(shown);
  }

  // Pixel art stays sharp; only the candle's soft light is smoothed.
  if (shown && shown->getTexture()) {
    if (std::strcmp(name, "candleeffect") != 0) {
      shown->getTexture()->setAliasTexParameters();
    } else if (fromSetImage) {
      shown->getTexture()->setAntiAliasTexParameters();
    }
  }
}

void c_Sprite::SetOpacity(float opacity) {
  opacity = std::clamp(opacity, 0.0f, 1.0f);
  // The fraction is cut off, so 0.5 is stored as 127 and GetOpacity returns about 0.498.
  setOpacity(static_cast<uint8_t>(opacity * 255.0f));
}

float c_Sprite::GetOpacity() const { return static_cast<float>(getOpacity()) / 255.0f; }

void c_Sprite::setPosition(float x, float y) {
  if (m_parent) {
    // With a parent 320 high, a y of 20 is stored as 300, and getPositionY mirrors it back to 20.
    engine::Sprite::setPosition(x, MirrorY(m_parent, y));
    m_Positioned = true;
  } else {
    engine::Sprite::setPosition(x, y);
  }
}

// The stored y is already in engine space; going through this class's setPosition would mirror it
// a second time.
void c_Sprite::setPositionX(float x) { engine::Sprite::setPosition(x, m_position.y); }

float c_Sprite::getPositionY() const { return MirrorY(m_parent, m_position.y); }

void c_Sprite::setParent(engine::Node* parent) {
  // The base call comes first because setPosition mirrors by m_parent. Nothing here clears
  // m_Positioned, so a later change of parent keeps the stored y as it is.
  engine::Sprite::setParent(parent);
  // A position given before the sprite had a parent is converted once, with the new
  // parent's height.
  if (!m_Positioned) setPosition(m_position.x, m_position.y);
}

void c_Sprite::update(float) {}

void c_Sprite::ResetNoTextureReports() { s_NoTextureReports = 0; }
