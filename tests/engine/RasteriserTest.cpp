// The headless renderer's own rasteriser against SDL's software renderer: the same
// queue drawn both ways must give the same pixels, on the shipped art and on every
// blend of colour, alpha, tint and what lies below.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <utility>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayerColor.h"
#include "engine/Rasteriser.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

constexpr int kW = 640, kH = 360;

struct Difference {
  int count = 0;
  std::string first;  // where the first differences are, for the failure message
};

Difference compare(const Image& a, const Image& b) {
  Difference d;
  for (int y = 0; y < a.getHeight(); ++y) {
    for (int x = 0; x < a.getWidth(); ++x) {
      Color4B p = a.getPixel(x, y), q = b.getPixel(x, y);
      if (p.r == q.r && p.g == q.g && p.b == q.b) continue;
      if (++d.count <= 5) {
        char line[128];
        std::snprintf(line, sizeof line, " (%d,%d) own %d,%d,%d sdl %d,%d,%d;", x, y, p.r, p.g, p.b, q.r, q.g, q.b);
        d.first += line;
      }
    }
  }
  return d;
}

// The frame names of a shipped atlas, in the order of the file.
std::vector<std::string> frameNames(const std::string& plist) {
  std::ifstream in(std::string(QM_BUILT_DATA_DIR) + "/" + plist);
  std::stringstream text;
  text << in.rdbuf();
  std::vector<std::string> names;
  static const std::regex kKey("<key>([^<]+\\.png)</key>");
  const std::string s = text.str();
  for (auto it = std::sregex_iterator(s.begin(), s.end(), kKey); it != std::sregex_iterator(); ++it) {
    names.push_back((*it)[1]);
  }
  return names;
}

class RasteriserTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(Director::getInstance()->initWindow("test", kW, kH, true));
    renderer = dynamic_cast<sdl::SdlRenderer*>(Director::getInstance()->getRenderer());
    ASSERT_NE(renderer, nullptr);
    ASSERT_TRUE(renderer->hasOwnRasteriser());
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
  }
  void TearDown() override {
    FileUtils::getInstance()->setResourceRoot(m_savedRoot);
    Director::getInstance()->shutdown();
  }

  // Up to `perAtlas` shipped frames of each atlas, spread over it.
  std::vector<SpriteFrame*> shippedFrames(size_t perAtlas) {
    m_savedRoot = FileUtils::getInstance()->getResourceRoot();
    FileUtils::getInstance()->setResourceRoot(QM_BUILT_DATA_DIR);
    std::vector<SpriteFrame*> frames;
    for (const char* atlas : {"res/tiles.plist", "res/main_gameplay0.plist", "res/items.plist", "res/npc.plist"}) {
      EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas)) << atlas;
      std::vector<std::string> names = frameNames(atlas);
      const size_t step = std::max<size_t>(1, names.size() / perAtlas);
      for (size_t i = 0; i < names.size(); i += step) {
        SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName(names[i]);
        if (!frame) continue;
        // Pixel art is sampled nearest, as the game sets it.
        frame->getTexture()->setAliasTexParameters();
        frames.push_back(frame);
      }
    }
    return frames;
  }

  // The picture of a new frame; the caller releases it (the next frame drains the pool).
  Image* capture() {
    Director::getInstance()->drawFrame(0);
    return Director::getInstance()->captureScreen();
  }

  // Draws the scene with the own rasteriser (eight pixels at a time where the processor
  // can, and four) and with SDL alone. Returns the quads the own rasteriser drew and all
  // quads drawn, in its first run.
  std::pair<uint64_t, uint64_t> expectSamePicture(const char* what) {
    const bool wide = raster::useWideCopies(true);
    const RenderStats before = renderer->getStats();
    Image* own = capture();
    const RenderStats after = renderer->getStats();
    raster::useWideCopies(false);
    Image* narrow = capture();
    raster::useWideCopies(true);
    renderer->setOwnRasteriser(false);
    Image* sdl = capture();
    renderer->setOwnRasteriser(true);
    struct Release {
      Image* image;
      ~Release() {
        if (image) image->release();
      }
    } releaseOwn{own}, releaseNarrow{narrow}, releaseSdl{sdl};
    EXPECT_TRUE(own && narrow && sdl);
    if (!own || !narrow || !sdl) return {0, 0};
    EXPECT_EQ(after.failedCalls, before.failedCalls) << what;
    Difference d = compare(*own, *sdl);
    EXPECT_EQ(d.count, 0) << what << (wide ? " (eight at a time)" : "") << ":" << d.first;
    if (wide) {
      Difference n = compare(*narrow, *sdl);
      EXPECT_EQ(n.count, 0) << what << " (four at a time):" << n.first;
    }
    // The own rasteriser did draw (a comparison of two SDL pictures proves nothing).
    EXPECT_GT(after.quadsOwn, before.quadsOwn + (after.quadsDrawn - before.quadsDrawn) / 2) << what;
    if (const char* dir = std::getenv("QM_RASTER_PICTURES")) {
      own->saveToPNG(std::string(dir) + "/" + what + "-own.png");
      sdl->saveToPNG(std::string(dir) + "/" + what + "-sdl.png");
    }
    return {after.quadsOwn - before.quadsOwn, after.quadsDrawn - before.quadsDrawn};
  }

  // Lays the frames out over a striped ground, each sprite set up by `dress`.
  void layOut(const std::vector<SpriteFrame*>& frames, const std::function<void(Sprite*, size_t)>& dress) {
    for (int i = 0; i < 12; ++i) {
      auto* square = LayerColor::create(Color4B(static_cast<uint8_t>(40 + i * 17), 90, static_cast<uint8_t>(200 - i * 13), 255),
                                        60, 360);
      square->setPosition(static_cast<float>(i * 60 - 10), 0);
      scene->addChild(square);
    }
    // Scattered so that sprites overlap each other and the edges of the screen.
    for (size_t i = 0; i < frames.size(); ++i) {
      Sprite* s = Sprite::createWithSpriteFrame(frames[i]);
      dress(s, i);
      s->setPosition(static_cast<float>(static_cast<int>(i * 97 % (kW + 60)) - 30),
                     static_cast<float>(static_cast<int>(i * 61 % (kH + 60)) - 30));
      scene->addChild(s);
    }
  }

  sdl::SdlRenderer* renderer = nullptr;
  Scene* scene = nullptr;
  std::string m_savedRoot;
};

struct SceneCase {
  const char* name;
  std::function<void(Sprite*, size_t)> dress;
};

TEST_F(RasteriserTest, DrawsTheShippedArtAsSdlDoes) {
  const std::vector<SpriteFrame*> frames = shippedFrames(12);
  ASSERT_GT(frames.size(), 40u);
  const SceneCase cases[] = {
      {"plain", [](Sprite*, size_t) {}},
      {"scaled by 2 and 3", [](Sprite* s, size_t i) { s->setScale(i % 2 ? 2.0f : 3.0f); }},
      {"scaled by 1.5 and a half", [](Sprite* s, size_t i) { s->setScale(i % 2 ? 1.5f : 0.5f); }},
      {"tinted and translucent",
       [](Sprite* s, size_t i) {
         s->setColor(Color3B(static_cast<uint8_t>(255 - i * 7 % 200), static_cast<uint8_t>(90 + i * 13 % 160), 255));
         s->setOpacity(static_cast<uint8_t>(20 + i * 37 % 236));
       }},
      {"added", [](Sprite* s, size_t i) {
         s->setAdditiveBlending(true);
         s->setOpacity(static_cast<uint8_t>(60 + i * 29 % 196));
         if (i % 3 == 0) s->setScale(2);
       }},
      {"mirrored", [](Sprite* s, size_t i) {
         s->setFlippedX(i % 2 == 0);
         s->setFlippedY(i % 3 == 0);
         if (i % 4 == 1) s->setScale(2);
         if (i % 5 == 2) s->setOpacity(150);
       }},
      {"mirrored, scaled by 1.5 and moved by fractions", [](Sprite* s, size_t i) {
         s->setFlippedX(i % 2 == 1);
         s->setFlippedY(i % 4 == 0);
         s->setScale(i % 3 == 0 ? 1.5f : 1.0f);
         s->setColor(Color3B(255, static_cast<uint8_t>(255 - i * 5 % 120), 255));
       }},
      // Monsters and the player facing left are drawn with a negative scale: the
      // quad's corners come mirrored instead of its texture coordinates.
      {"mirrored by a negative scale", [](Sprite* s, size_t i) {
         s->setScaleX(i % 2 == 0 ? -1.0f : 1.0f);
         if (i % 3 == 0) s->setScaleY(-1.0f);
         if (i % 4 == 1) s->setScaleX(-2.0f);
         if (i % 5 == 2) s->setOpacity(150);
         if (i % 7 == 3) s->setFlippedX(true);
       }},
      {"mirrored by negative scales, tinted and moved by fractions", [](Sprite* s, size_t i) {
         s->setScaleX(i % 3 == 0 ? -1.5f : -1.0f);
         if (i % 4 == 0) s->setScaleY(-2.0f);
         s->setColor(Color3B(255, static_cast<uint8_t>(255 - i * 5 % 120), 200));
         if (i % 6 == 1) s->setAdditiveBlending(true);
       }},
      {"at fractional positions", [](Sprite* s, size_t i) {
         s->setScale(i % 3 == 0 ? 2.0f : 1.0f);
         s->setOpacity(i % 2 ? 255 : 180);
       }},
  };
  for (const SceneCase& c : cases) {
    scene->removeAllChildren();
    layOut(frames, c.dress);
    if (std::string(c.name).find("fraction") != std::string::npos) {
      for (Node* child : scene->getChildren()) child->setPosition(child->getPosition() + Vec2(0.37f, -0.61f));
    }
    expectSamePicture(c.name);
  }
}

TEST_F(RasteriserTest, ColourFillsAndClipsMatchSdl) {
  scene->removeAllChildren();
  const Color4B colours[] = {{10, 200, 30, 255}, {250, 20, 90, 128}, {0, 0, 0, 77}, {255, 255, 255, 1}, {90, 140, 230, 254}};
  for (int i = 0; i < 5; ++i) {
    auto* layer = LayerColor::create(colours[i], 300, 150);
    layer->setPosition(static_cast<float>(i * 70 - 30), static_cast<float>(i * 50 - 20));
    scene->addChild(layer);
  }
  std::vector<SpriteFrame*> frames = shippedFrames(15);
  auto* stencil = LayerColor::create(Color4B(255, 255, 255, 255), 333, 171);
  stencil->setPosition(100, 80);
  auto* clip = ClippingNode::create(stencil);
  scene->addChild(clip);
  for (size_t i = 0; i < frames.size() && i < 60; ++i) {
    Sprite* s = Sprite::createWithSpriteFrame(frames[i]);
    s->setPosition(static_cast<float>(60 + (i * 53) % 520), static_cast<float>(40 + (i * 31) % 280));
    s->setOpacity(static_cast<uint8_t>(100 + i * 3));
    // Turned sprites and scaled ones cut by the clip stay with SDL: the two kinds of
    // drawing interleave in the order of the queue.
    if (i % 3 == 1) s->setScale(2);
    if (i % 7 == 3) s->setRotation(30);
    clip->addChild(s);
  }
  const auto [own, all] = expectSamePicture("fills and a clip");
  EXPECT_LT(own, all) << "some quads went to SDL";
}

// Every source colour and alpha over every ground, in each way a sprite is drawn.
TEST_F(RasteriserTest, EveryBlendOfColourAlphaAndGroundMatchesSdl) {
  scene->removeAllChildren();
  for (int i = 0; i < 64; ++i) {
    auto* stripe = LayerColor::create(Color4B(static_cast<uint8_t>(i * 4), static_cast<uint8_t>(255 - i * 4),
                                              static_cast<uint8_t>(i * 37 % 256), 255),
                                      10, kH);
    stripe->setPosition(static_cast<float>(i * 10), 0);
    scene->addChild(stripe);
  }
  Image* image = Image::create(64, 64);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      uint8_t* p = image->getData().data() + (y * 64 + x) * 4;
      p[0] = static_cast<uint8_t>(x * 4 + 3);
      p[1] = static_cast<uint8_t>(y * 4);
      p[2] = static_cast<uint8_t>((x ^ y) * 4 + 1);
      p[3] = static_cast<uint8_t>((y * 64 + x) % 256);  // every alpha, four times
    }
  }
  Texture2D* texture = Texture2D::createWithImage(image);
  ASSERT_NE(texture, nullptr);
  texture->setAliasTexParameters();
  struct Way {
    Color3B tint;
    uint8_t opacity;
    bool additive, flipX, flipY;
    float scale;
  };
  const Way ways[] = {
      {{255, 255, 255}, 255, false, false, false, 1}, {{255, 255, 255}, 200, false, false, false, 1},
      {{200, 100, 50}, 255, false, false, false, 1},  {{0, 255, 128}, 77, false, false, false, 1},
      {{255, 255, 255}, 255, true, false, false, 1},  {{90, 200, 255}, 140, true, false, false, 1},
      {{255, 255, 255}, 255, false, false, false, 3}, {{255, 255, 255}, 255, false, true, false, 1},
      {{255, 255, 255}, 255, false, true, true, 2},   {{180, 255, 90}, 99, false, false, true, 1.5f},
  };
  for (size_t i = 0; i < std::size(ways); ++i) {
    const Way& w = ways[i];
    Sprite* s = Sprite::createWithTexture(texture);
    s->setAnchorPoint(Vec2(0, 0));
    s->setColor(w.tint);
    s->setOpacity(w.opacity);
    s->setAdditiveBlending(w.additive);
    s->setFlippedX(w.flipX);
    s->setFlippedY(w.flipY);
    s->setScale(w.scale);
    s->setPosition(static_cast<float>(i % 5 * 128), static_cast<float>(i / 5 * 192));
    scene->addChild(s);
  }
  expectSamePicture("every blend");
}

// Pictures of one colour stretched over the screen (the night, a fade, the black bars):
// copied without a fetch per pixel, to the same sums.
TEST_F(RasteriserTest, OneColouredPicturesStretchedMatchSdl) {
  scene->removeAllChildren();
  for (int i = 0; i < 16; ++i) {
    auto* stripe = LayerColor::create(Color4B(static_cast<uint8_t>(i * 16), static_cast<uint8_t>(250 - i * 15), 90, 255),
                                      40, kH);
    stripe->setPosition(static_cast<float>(i * 40), 0);
    scene->addChild(stripe);
  }
  std::vector<Texture2D*> textures;
  for (uint8_t alpha : {255, 160, 1}) {
    Image* image = Image::create(2, 2);
    for (size_t i = 0; i < 4; ++i) {
      uint8_t* p = image->getData().data() + i * 4;
      p[0] = 20;
      p[1] = 60;
      p[2] = 200;
      p[3] = alpha;
    }
    Texture2D* texture = Texture2D::createWithImage(image);
    ASSERT_NE(texture, nullptr);
    texture->setAliasTexParameters();
    textures.push_back(texture);
  }
  struct Way {
    Color3B tint;
    uint8_t opacity;
    bool additive;
  } ways[] = {{{255, 255, 255}, 255, false}, {{255, 255, 255}, 140, false}, {{200, 90, 255}, 255, false},
              {{255, 255, 255}, 90, true},   {{120, 255, 60}, 200, false}};
  int n = 0;
  for (Texture2D* texture : textures) {
    for (const Way& w : ways) {
      Sprite* s = Sprite::createWithTexture(texture);
      s->setAnchorPoint(Vec2(0, 0));
      s->setScaleX(60 + n * 3.3f);
      s->setScaleY(35 + n * 1.7f);
      s->setColor(w.tint);
      s->setOpacity(w.opacity);
      s->setAdditiveBlending(w.additive);
      s->setPosition(static_cast<float>(n * 37 % 500) - 20.5f, static_cast<float>(n * 23 % 250) - 10.25f);
      scene->addChild(s);
      ++n;
    }
  }
  expectSamePicture("one colour, stretched");
}

// The candle's light in a cave: a smoothly filtered picture, clear in its middle and dark
// around, stretched. While the light circle is wide it reaches far past the screen and
// only its clear middle is on it; stretched less, it lies on the screen whole (plain, as
// the candle's, or tinted). SDL's smooth stretch of a quad cut to the screen differs a
// little at the cut from its stretch of the whole quad, so these cases are of pictures
// either wholly clear on the screen or wholly inside it.
TEST_F(RasteriserTest, AStretchedSmoothPictureMatchesSdl) {
  Image* image = Image::create(128, 128);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      // Off centre, and coloured across: a picture drawn mirrored or shifted shows.
      const float d = std::hypot(static_cast<float>(x) - 60.5f, static_cast<float>(y) - 66.5f);
      uint8_t* p = image->getData().data() + (y * 128 + x) * 4;
      p[0] = static_cast<uint8_t>(x * 2);
      p[1] = static_cast<uint8_t>(y);
      p[2] = 40;
      p[3] = d < 40 ? 0 : static_cast<uint8_t>(std::min(255.0f, (d - 40) * 12));
    }
  }
  Texture2D* texture = Texture2D::createWithImage(image);
  ASSERT_NE(texture, nullptr);
  texture->setAntiAliasTexParameters();
  texture->retain();  // outlives the sprites of every case
  struct Case {
    const char* name;
    float scale;
    Vec2 position;
    Color3B tint;
  } cases[] = {
      {"a wide light circle", 11.0f, Vec2(kW / 2.0f, kH / 2.0f + 5), Color3B(255, 255, 255)},
      {"a light circle on the screen", 2.5f, Vec2(kW / 2.0f + 3, kH / 2.0f - 2), Color3B(255, 255, 255)},
      {"a smaller one at a fraction", 1.7f, Vec2(200.4f, 150.7f), Color3B(255, 255, 255)},
      {"a tinted one", 2.2f, Vec2(400, 180), Color3B(255, 120, 90)},
  };
  for (const Case& c : cases) {
    scene->removeAllChildren();
    for (int i = 0; i < 8; ++i) {
      auto* stripe = LayerColor::create(Color4B(static_cast<uint8_t>(30 * i), 120, 200, 255), 80, kH);
      stripe->setPosition(static_cast<float>(i * 80), 0);
      scene->addChild(stripe);
    }
    Sprite* overlay = Sprite::createWithTexture(texture);
    overlay->setScale(c.scale);
    overlay->setPosition(c.position);
    overlay->setColor(c.tint);
    scene->addChild(overlay);
    // Twice: the second frame blends the stretch SDL made for the first.
    expectSamePicture(c.name);
    expectSamePicture(c.name);
  }
  scene->removeAllChildren();
  texture->release();
}

}  // namespace

// A smoothly filtered picture stretched by the own rasteriser straight onto the frame
// gives the pixels of SDL's stretch of it blended afterwards: a candle's light as it
// burns down (its scale changing every frame, wide or narrow), across the screen's
// edges, at fractions of a pixel, shrunk, one to one, cut by a clip rectangle, and from a
// frame inside a larger texture. A stretch SDL would cut its own way (a scaled copy on
// the screen whole, cut by a clip) stays with SDL, and gives the same pixels too.
TEST_F(RasteriserTest, ASmoothStretchDrawnDirectlyMatchesSdlsStretch) {
  // A light: clear in the middle, sixteen shades, opaque black outside; a corner and a
  // row of other colours so that a texel taken from the wrong place shows.
  Image* light = Image::create(128, 128);
  // Every texel partly clear, colours across: each pixel filtered.
  Image* soft = Image::create(96, 80);
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const float d = std::hypot((static_cast<float>(x) - 61.5f) / 1.1f, static_cast<float>(y) - 66.5f);
      const int shade = std::clamp(static_cast<int>((d - 20) / 1.6f), 0, 16);
      uint8_t* p = light->getData().data() + (y * 128 + x) * 4;
      p[0] = x < 6 && y < 6 ? 200 : 0;
      p[1] = y == 120 ? 90 : 0;
      p[2] = 0;
      p[3] = static_cast<uint8_t>(std::min(255, shade * 16));
    }
  }
  for (int y = 0; y < 80; ++y) {
    for (int x = 0; x < 96; ++x) {
      uint8_t* p = soft->getData().data() + (y * 96 + x) * 4;
      p[0] = static_cast<uint8_t>(x * 2 + 40);
      p[1] = static_cast<uint8_t>(y * 3);
      p[2] = static_cast<uint8_t>((x * y) % 251);
      p[3] = static_cast<uint8_t>(60 + (x * 7 + y * 5) % 190);
    }
  }
  Texture2D* lightTexture = Texture2D::createWithImage(light);
  Texture2D* softTexture = Texture2D::createWithImage(soft);
  ASSERT_TRUE(lightTexture && softTexture);
  lightTexture->setAntiAliasTexParameters();
  softTexture->setAntiAliasTexParameters();
  lightTexture->retain();  // outlive the sprites of every case
  softTexture->retain();
  SpriteFrame* part = SpriteFrame::create(softTexture, Rect(13, 9, 57, 41), false, Vec2(0, 0), Size(57, 41));
  part->retain();
  struct Case {
    const char* name;
    Texture2D* texture;  // null: the frame inside the soft texture
    float scaleX, scaleY;
    Vec2 position;
    Rect clip;  // empty: none
    bool direct;  // drawn by the own rasteriser's stretch
  };
  // The candle's scale is the screen's size over f, f from 58 (widest) to 116.
  const Vec2 middle(kW / 2.0f, kH / 2.0f + 20);
  const auto candle = [](float f) { return std::pair<float, float>(kW / f, kH / f); };
  const Case cases[] = {
      {"light at its widest", lightTexture, candle(58).first, candle(58).second, middle, Rect(), true},
      {"light burning down", lightTexture, candle(61.37f).first, candle(61.37f).second, middle, Rect(), true},
      {"light further down", lightTexture, candle(77.3f).first, candle(77.3f).second, middle, Rect(), true},
      {"light nearly out", lightTexture, candle(115.8f).first, candle(115.8f).second, middle, Rect(), true},
      {"light at a fraction", lightTexture, 6.37f, 4.11f, Vec2(301.3f, 190.7f), Rect(), true},
      {"light over the left edge", lightTexture, 3.3f, 2.9f, Vec2(20.25f, 150.5f), Rect(), true},
      {"light over the bottom right corner", lightTexture, 2.71f, 3.9f, Vec2(610.6f, 12.4f), Rect(), true},
      {"light over the top edge", lightTexture, 1.93f, 2.2f, Vec2(330, 350.75f), Rect(), true},
      {"light on the screen whole", lightTexture, 1.7f, 1.3f, Vec2(200.4f, 150.7f), Rect(), true},
      {"light one to one (a plain copy)", lightTexture, 1, 1, Vec2(100, 100), Rect(), false},
      {"light shrunk", lightTexture, 0.61f, 0.47f, Vec2(500.5f, 80.2f), Rect(), true},
      {"light cut by a clip", lightTexture, candle(70).first, candle(70).second, middle, Rect(37, 21, 411, 250), true},
      {"light inside a clip", lightTexture, 1.4f, 1.6f, Vec2(300, 180), Rect(150, 40, 320, 300), true},
      {"light on the screen, cut by a clip", lightTexture, 1.4f, 1.6f, Vec2(300, 180), Rect(250, 100, 120, 90), false},
      {"soft picture stretched", softTexture, 4.3f, 3.7f, Vec2(250.5f, 170.3f), Rect(), true},
      {"soft picture across the screen", softTexture, 9.1f, 7.7f, Vec2(90, 300), Rect(), true},
      {"frame inside a texture", nullptr, 5.25f, 4.5f, Vec2(330.5f, 160.5f), Rect(), true},
      {"frame on the screen whole", nullptr, 2.1f, 1.9f, Vec2(330.5f, 160.5f), Rect(), true},
  };
  for (const Case& c : cases) {
    scene->removeAllChildren();
    for (int i = 0; i < 8; ++i) {
      auto* stripe = LayerColor::create(Color4B(static_cast<uint8_t>(30 * i), 120, static_cast<uint8_t>(200 - 20 * i), 255),
                                        80, kH);
      stripe->setPosition(static_cast<float>(i * 80), 0);
      scene->addChild(stripe);
    }
    Sprite* overlay = c.texture ? Sprite::createWithTexture(c.texture) : Sprite::createWithSpriteFrame(part);
    overlay->setScaleX(c.scaleX);
    overlay->setScaleY(c.scaleY);
    overlay->setPosition(c.position);
    if (c.clip.size.width > 0) {
      Node* stencil = Node::create();
      stencil->setContentSize(c.clip.size);
      stencil->setPosition(c.clip.origin);
      ClippingNode* clip = ClippingNode::create(stencil);
      clip->addChild(overlay);
      scene->addChild(clip);
    } else {
      scene->addChild(overlay);
    }
    // Stretched directly, eight pixels at a time and four, then by SDL (twice: the second
    // frame blends the stretch SDL kept from the first).
    const uint64_t before = renderer->getStats().quadsStretched;
    Image* direct = capture();
    raster::useWideCopies(false);
    Image* narrow = capture();
    raster::useWideCopies(true);
    const uint64_t stretched = renderer->getStats().quadsStretched - before;
    renderer->setDirectSmoothStretch(false);
    Image* first = capture();
    Image* kept = capture();
    renderer->setDirectSmoothStretch(true);
    ASSERT_TRUE(direct && narrow && first && kept) << c.name;
    EXPECT_EQ(stretched, c.direct ? 2u : 0u) << c.name;
    EXPECT_EQ(renderer->getStats().quadsStretched - before, stretched) << c.name << ": SDL's stretch was not asked for";
    const Difference wide = compare(*direct, *first), four = compare(*narrow, *first), again = compare(*kept, *first);
    EXPECT_EQ(wide.count, 0) << c.name << ":" << wide.first;
    EXPECT_EQ(four.count, 0) << c.name << " (four at a time):" << four.first;
    EXPECT_EQ(again.count, 0) << c.name << " (SDL's kept stretch):" << again.first;
    if (const char* dir = std::getenv("QM_RASTER_PICTURES")) {
      direct->saveToPNG(std::string(dir) + "/" + c.name + "-direct.png");
      first->saveToPNG(std::string(dir) + "/" + c.name + "-sdl.png");
    }
    for (Image* image : {direct, narrow, first, kept}) image->release();
  }
  scene->removeAllChildren();
  part->release();
  lightTexture->release();
  softTexture->release();
}
