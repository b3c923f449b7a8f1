#pragma once
// Shared set-up for the interface and HUD tests: a headless 1280 x 720 screen, pictures
// of chosen sizes in the frame cache, and layers held by the test.

#include <gtest/gtest.h>

#include <string>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

namespace interfacetest {

class LayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", Width(), Height(), true));
    m_OldRoot = engine::FileUtils::getInstance()->getResourceRoot();
    m_OldScaling = g_GlobalScaling;
    g_GlobalScaling = 1;
  }
  void TearDown() override {
    delete g_Input;
    g_Input = nullptr;
    g_TouchProcessed = false;
    g_GlobalScaling = m_OldScaling;
    engine::FileUtils::getInstance()->setResourceRoot(m_OldRoot);
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    engine::Director::getInstance()->shutdown();
  }
  virtual int Width() const { return 1280; }
  virtual int Height() const { return 720; }

  // A picture of that size under that name ("NAME.png").
  static void AddFrame(const std::string& name, int width, int height) {
    engine::Texture2D* texture = engine::Texture2D::createWithImage(engine::Image::create(width, height));
    ASSERT_NE(texture, nullptr);
    engine::SpriteFrame* frame = engine::SpriteFrame::create(texture, engine::Rect(0, 0, width, height), false,
                                                             engine::Vec2(), engine::Size(width, height));
    engine::SpriteFrameCache::getInstance()->addSpriteFrame(frame, name + ".png");
  }

  // A finger in slot 0 at a top-down screen point.
  static void Touch(float x, float topDownY, bool down, bool wasDown) {
    if (!g_Input) g_Input = new c_Input(nullptr);
    g_Input->TouchX[0] = static_cast<int>(x);
    g_Input->TouchY[0] = static_cast<int>(static_cast<float>(GetVisibleHeight()) - topDownY);
    g_Input->TouchDown[0] = down;
    g_Input->PrevTouchDown[0] = wasDown;
  }

 private:
  std::string m_OldRoot;
  int m_OldScaling = 1;
};

// Holds one reference to a node for the length of a case.
template <class T>
struct Held {
  explicit Held(T* node) : node(node) {}
  ~Held() {
    if (node) node->release();
  }
  Held(const Held&) = delete;
  Held& operator=(const Held&) = delete;
  T* operator->() const { return node; }
  T* get() const { return node; }
  T* node;
};

}  // namespace interfacetest
