#pragma once
// Shared set-up for the application core's tests: a headless screen, hand-made sprite
// frames in the frame cache, and the autorelease pool drained after each case.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace apptest {

class HeadlessTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true)); }
  void TearDown() override {
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    engine::Director::getInstance()->shutdown();
  }

  // Puts frames of these names (each a 2 x 2 picture of its own texture) in the cache.
  static void AddFrames(const std::vector<std::string>& names) {
    for (const std::string& name : names) {
      // Both are autoreleased: the cache keeps what it needs.
      engine::Texture2D* texture = engine::Texture2D::createWithImage(engine::Image::create(2, 2));
      ASSERT_NE(texture, nullptr);
      engine::SpriteFrame* frame =
          engine::SpriteFrame::create(texture, engine::Rect(0, 0, 2, 2), false, engine::Vec2(), engine::Size(2, 2));
      engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name);
    }
  }

  static engine::SpriteFrame* Frame(const std::string& name) {
    return engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name);
  }
};

}  // namespace apptest
