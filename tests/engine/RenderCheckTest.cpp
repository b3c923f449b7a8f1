// What SDL would refuse never costs more than the quad at fault: a frame reaching past
// its texture is cut to it, and a refused call is counted and logged once.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// Draws small red sprites headlessly and checks both the renderer's counters and the pixels of the
// captured frame. The counters are compared as differences around the frames drawn, since only
// those frames are of interest. Tests of RenderCheckTest run once with SDL drawing and once with
// the own rasteriser, which must crop and drop quads alike. The last test stands apart: it forces
// a refusal by SDL, which needs the own rasteriser switched off and a texture swapped behind the
// engine's back.
constexpr int kW = 96, kH = 32;

// The parameter says who draws: true for the own rasteriser, false for SDL. Each test starts its
// own window and shuts it down, so no state of the renderer passes from one to the next.
class RenderCheckTest : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Director::getInstance()->initWindow("test", kW, kH, true));
    renderer = dynamic_cast<sdl::SdlRenderer*>(Director::getInstance()->getRenderer());
    ASSERT_NE(renderer, nullptr);
    renderer->setOwnRasteriser(GetParam());
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    Image* image = Image::create(32, 32);
    // Four bytes a pixel: red is the first and alpha the fourth.
    for (size_t i = 0; i < image->getData().size(); i += 4) {
      image->getData()[i] = 255;  // opaque red
      image->getData()[i + 3] = 255;
    }
    texture = Texture2D::createWithImage(image);
    // Nearest sampling keeps the edges sharp, so a pixel is either full red or background and can
    // be compared exactly.
    texture->setAliasTexParameters();
  }
  void TearDown() override { Director::getInstance()->shutdown(); }

  // A sprite of 16 x 16 from `frame`, its bottom-left corner at (x, 8).
  Sprite* addSprite(const Rect& frame, float x) {
    Sprite* s = Sprite::createWithSpriteFrame(SpriteFrame::create(texture, frame, false, Vec2(), frame.size));
    // With the anchor at the corner the position is the bottom-left of the sprite: it covers rows
    // 8 to 23, and the checks at y = 12 fall inside.
    s->setAnchorPoint(Vec2(0, 0));
    s->setPosition(x, 8);
    scene->addChild(s);
    return s;
  }
  // Screen pixel (origin bottom left) of the frame just drawn.
  Color4B pixel(const Image* image, int x, int y) { return image->getPixel(x, image->getHeight() - 1 - y); }

  sdl::SdlRenderer* renderer = nullptr;
  Scene* scene = nullptr;
  Texture2D* texture = nullptr;
};

TEST_P(RenderCheckTest, AFrameReachingPastItsTextureCostsOnlyItsOwnOutsidePart) {
  // Three sprites of one texture: one batch for SDL. The middle frame's right half lies
  // past the texture's edge.
  addSprite(Rect(0, 0, 16, 16), 8);
  // The frame spans columns 24 to 39 of a texture 32 wide. Its first 8 columns land on screen
  // columns 40 to 47 and the rest would fall on 48 to 55, so x = 43 must be red and x = 52 must
  // stay black.
  addSprite(Rect(24, 0, 16, 16), 40);
  // This frame ends exactly at the texture's edge, at 32 both ways. It must not count as cropped,
  // or the count below would be 2.
  addSprite(Rect(16, 16, 16, 16), 72);
  const RenderStats before = renderer->getStats();
  Director::getInstance()->drawFrame(0);
  Image* image = Director::getInstance()->captureScreen();
  ASSERT_NE(image, nullptr);
  const RenderStats after = renderer->getStats();
  EXPECT_EQ(after.failedCalls, before.failedCalls);
  EXPECT_EQ(after.quadsCropped - before.quadsCropped, 1u);
  EXPECT_EQ(after.quadsLost, before.quadsLost);
  EXPECT_EQ(pixel(image, 12, 12), Color4B(255, 0, 0, 255)) << "the sprite before";
  EXPECT_EQ(pixel(image, 80, 12), Color4B(255, 0, 0, 255)) << "the sprite after";
  EXPECT_EQ(pixel(image, 43, 12), Color4B(255, 0, 0, 255)) << "the inside part";
  EXPECT_EQ(pixel(image, 52, 12), Color4B(0, 0, 0, 255)) << "the part past the texture";
  // The captured image belongs to the caller.
  image->release();
}

TEST_P(RenderCheckTest, AFrameWhollyOutsideItsTextureIsLostAlone) {
  addSprite(Rect(0, 0, 16, 16), 8);
  // The frame starts at 40, past the texture's 32 in both directions, so cropping leaves nothing.
  // The quad is counted as lost, but no call fails.
  addSprite(Rect(40, 40, 16, 16), 40);
  const RenderStats before = renderer->getStats();
  Director::getInstance()->drawFrame(0);
  Image* image = Director::getInstance()->captureScreen();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(renderer->getStats().quadsLost - before.quadsLost, 1u);
  EXPECT_EQ(renderer->getStats().failedCalls, before.failedCalls);
  EXPECT_EQ(pixel(image, 12, 12), Color4B(255, 0, 0, 255));
  image->release();
}

TEST_P(RenderCheckTest, ASpriteScaledBeyondReasonDoesNotUpsetTheOthers) {
  addSprite(Rect(0, 0, 16, 16), 8);
  Sprite* huge = addSprite(Rect(0, 0, 16, 16), 40);
  // The sprite becomes 16,000,000,000 pixels wide, far more than a 32-bit integer can hold.
  huge->setScale(1e9f);
  addSprite(Rect(0, 0, 16, 16), 72);
  const RenderStats before = renderer->getStats();
  Director::getInstance()->drawFrame(0);
  Image* image = Director::getInstance()->captureScreen();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(renderer->getStats().failedCalls, before.failedCalls);
  EXPECT_EQ(pixel(image, 80, 12), Color4B(255, 0, 0, 255)) << "the sprite after";
  image->release();
}

// Each test appears twice, with "sdl" or "own" at the end of its name, so a failure shows which
// way of drawing is at fault.
INSTANTIATE_TEST_SUITE_P(Headless, RenderCheckTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "own" : "sdl"; });

TEST(RenderRefusal, ARefusedBatchIsCountedEveryFrameAndLoggedOnce) {
  ASSERT_TRUE(Director::getInstance()->initWindow("test", kW, kH, true));
  auto* renderer = dynamic_cast<sdl::SdlRenderer*>(Director::getInstance()->getRenderer());
  ASSERT_NE(renderer, nullptr);
  // The swapped texture matters only where SDL itself draws.
  renderer->setOwnRasteriser(false);
  Scene* scene = Scene::create();
  Director::getInstance()->runWithScene(scene);
  Image* image = Image::create(8, 8);
  Texture2D* texture = Texture2D::createWithImage(image);
  // Three sprites of one texture go to SDL as one batch, so one refusal loses all three quads.
  for (int i = 0; i < 3; ++i) {
    Sprite* s = Sprite::createWithTexture(texture);
    s->setPosition(static_cast<float>(10 + i * 20), 16);
    scene->addChild(s);
  }
  // A texture of another renderer: SDL refuses to draw it.
  SDL_Surface* otherSurface = SDL_CreateRGBSurfaceWithFormat(0, 8, 8, 32, SDL_PIXELFORMAT_RGB888);
  SDL_Renderer* other = SDL_CreateSoftwareRenderer(otherSurface);
  SDL_Texture* foreign = SDL_CreateTexture(other, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, 8, 8);
  auto* slot = static_cast<sdl::SdlRenderer::TextureSlot*>(texture->getBackendHandle());
  // The engine's own texture is kept aside, to go back into the slot after the refused frames.
  SDL_Texture* own = slot->texture;
  slot->texture = foreign;
  std::vector<std::string> errors;
  // The sink writes into a local vector, so the former sink must be back in place before that
  // vector is gone.
  LogSink old = setLogSink([&](LogLevel level, const std::string& line) {
    if (level == LogLevel::Error) errors.push_back(line);
  });
  const RenderStats before = renderer->getStats();
  for (int frame = 0; frame < 3; ++frame) Director::getInstance()->drawFrame(0);
  setLogSink(old);
  // The slot gets its own texture back before shutdown: the foreign one belongs to the other
  // renderer and is destroyed with it.
  slot->texture = own;
  // Three frames with one refused batch each give 3 failed calls, and three quads in each batch
  // give 9 lost quads. The log still holds a single line.
  EXPECT_EQ(renderer->getStats().failedCalls - before.failedCalls, 3u);
  EXPECT_EQ(renderer->getStats().quadsLost - before.quadsLost, 9u);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("refused"), std::string::npos) << errors[0];
  EXPECT_NE(errors[0].find("renderer"), std::string::npos) << "SDL's reason: " << errors[0];
  // The renderer goes before the surface it draws into.
  SDL_DestroyRenderer(other);
  SDL_FreeSurface(otherSurface);
  Director::getInstance()->shutdown();
}

}  // namespace
