// Drawing: node transforms, the order of draw requests, and the pixels of a headless frame.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/ClippingNode.h"
#include "engine/FrameTimeReadout.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/RenderTexture.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlRenderer.h"

using namespace engine;

namespace {

// Checks node geometry, the draw commands nodes put in a queue, and the pixels of frames drawn in
// a small headless window. Pixel tests hang nodes under the fixture's scene, draw one frame,
// capture it and compare single pixels in coordinates that grow upwards from the bottom left.
// Geometry and ordering tests stop earlier: they ask a node for its transform, or visit a tree
// into a queue by hand. The Director singleton is the shared state, started before a RenderTest
// and shut down after it, so no window carries over from one test to the next.
constexpr int kW = 64, kH = 48;

// Pixel at screen coordinates (origin bottom left) of a captured image.
Color4B screenPixel(const Image* image, int x, int y) { return image->getPixel(x, image->getHeight() - 1 - y); }

// Alpha is not compared, so the alpha in an expected colour has no effect here. Tolerance 0
// demands the exact colour; a tolerance of 2 around a red of 127 accepts 125 to 129. The text in
// `where` tells apart the cases of a loop in the failure message.
void expectNear(const Color4B& actual, const Color4B& expected, int tolerance, const char* where) {
  EXPECT_NEAR(actual.r, expected.r, tolerance) << where;
  EXPECT_NEAR(actual.g, expected.g, tolerance) << where;
  EXPECT_NEAR(actual.b, expected.b, tolerance) << where;
}

// A texture of w x h pixels painted by a function of (x, y), rows from the top.
template <typename F>
Texture2D* makeTexture(int w, int h, F colorAt) {
  Image* image = Image::create(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      Color4B c = colorAt(x, y);
      // Pixels are four bytes, packed row after row without padding. In a texture 4 pixels wide,
      // pixel (1, 2) starts at byte (2 * 4 + 1) * 4 = 36.
      uint8_t* p = image->getData().data() + (y * w + x) * 4;
      p[0] = c.r;
      p[1] = c.g;
      p[2] = c.b;
      p[3] = c.a;
    }
  }
  return Texture2D::createWithImage(image);
}

// Node tests without a director drain the autorelease pool themselves.
class NodeTransformTest : public ::testing::Test {
 protected:
  void TearDown() override { AutoreleasePool::getInstance()->clear(); }
};

// Gives a test its own 64 x 48 window and an empty running scene. Nodes under `scene` are drawn by
// drawAndCapture; a tree that is visited by hand needs no place in it.
class RenderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // A failed assertion here ends SetUp, and GoogleTest then skips the test body but still runs
    // TearDown. No test body therefore meets a null `scene` because the window did not open.
    ASSERT_TRUE(Director::getInstance()->initWindow("test", kW, kH, true));
    scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
  }
  void TearDown() override { Director::getInstance()->shutdown(); }
  // Draws one frame and returns its picture (released at the end of the test).
  Image* drawAndCapture() {
    Director::getInstance()->drawFrame(0);
    Image* image = Director::getInstance()->captureScreen();
    // captureScreen leaves its caller holding a reference, which is passed on to the autorelease
    // pool so that the tests need not release the picture. A failed capture comes back as null,
    // hence the null check in the tests before they read pixels.
    if (image) image->autorelease();
    return image;
  }
  Scene* scene = nullptr;
};

// One node set-up and the box it should fill in its parent's space. The anchor is a fraction of
// the size, measured from the bottom left, and the rotation is in degrees, clockwise.
struct BoxCase {
  const char* name;
  Size size;
  Vec2 anchor, position;
  float scaleX, scaleY, rotation;
  Rect expected;
};

TEST_F(NodeTransformTest, BoundingBoxOfAnchoredScaledAndTurnedNodes) {
  // In the quarter turn, 10 x 20 doubled is 20 x 40, and turning makes it 40 x 20; centred on
  // (100, 50) it starts at (80, 40). The mirrored node reaches from x -10 to 0, and its box is
  // still given by its lowest corner with a positive width.
  const BoxCase cases[] = {
      {"plain", {10, 20}, {0, 0}, {5, 6}, 1, 1, 0, {5, 6, 10, 20}},
      {"centred anchor", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, {95, 40, 10, 20}},
      {"scaled about the anchor", {10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, {90, 20, 20, 60}},
      {"quarter turn", {10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 2, 90, {80, 40, 40, 20}},
      // Turned clockwise about its top-left corner, the box swings to the left.
      {"top-left anchor turned", {10, 20}, {0, 1}, {0, 0}, 1, 1, 90, {-20, -10, 20, 10}},
      {"mirrored", {10, 20}, {0, 0}, {0, 0}, -1, 1, 0, {-10, 0, 10, 20}},
  };
  for (const BoxCase& c : cases) {
    Node* node = Node::create();
    node->setContentSize(c.size);
    node->setAnchorPoint(c.anchor);
    node->setPosition(c.position);
    node->setScaleX(c.scaleX);
    node->setScaleY(c.scaleY);
    node->setRotation(c.rotation);
    Rect box = node->getBoundingBox();
    EXPECT_NEAR(box.origin.x, c.expected.origin.x, 1e-3) << c.name;
    EXPECT_NEAR(box.origin.y, c.expected.origin.y, 1e-3) << c.name;
    EXPECT_NEAR(box.size.width, c.expected.size.width, 1e-3) << c.name;
    EXPECT_NEAR(box.size.height, c.expected.size.height, 1e-3) << c.name;
  }
}

TEST_F(NodeTransformTest, RotationIsClockwiseOnScreen) {
  Node* node = Node::create();
  node->setRotation(90);
  // A point to the right of the origin ends up below it.
  Vec2 p = node->getNodeToParentTransform().apply(Vec2(10, 0));
  // A quarter turn clockwise takes (x, y) to (y, -x) because y grows upwards, so (10, 0) lands on
  // (0, -10). An anticlockwise turn would give (0, 10).
  EXPECT_NEAR(p.x, 0, 1e-4);
  EXPECT_NEAR(p.y, -10, 1e-4);
}

// Compares two routes to the same rectangle: the four corners that a visit puts in the queue, and
// the sprite's bounding box carried through its parent's transform. The parent is moved and
// doubled and the sprite is turned, so a transform applied in the wrong order shows up as a
// difference.
TEST_F(RenderTest, SpriteQuadCoversItsBoundingBoxUnderParentTransforms) {
  Texture2D* texture = makeTexture(4, 2, [](int, int) { return Color4B(255, 255, 255, 255); });
  Node* parent = Node::create();
  parent->setPosition(7, 3);
  parent->setScale(2);
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setPosition(5, 5);
  sprite->setRotation(90);
  parent->addChild(sprite);
  RenderQueue queue;
  parent->visit(queue, Transform::identity(), 255);
  // The plain parent adds no command of its own, so the single one is the sprite's. The assertion
  // also guards the index 0 below.
  ASSERT_EQ(queue.commands().size(), 1u);
  // getBoundingBox answers in the parent's space. The visit starts from the identity, so one
  // further step through the parent's transform brings the box into the space of the queued
  // corners.
  Rect expected = transformRect(sprite->getBoundingBox(), parent->getNodeToParentTransform());
  const DrawCommand& cmd = queue.commands()[0];
  // The start values lie far outside the coordinates used here, so the first corner replaces them.
  // Taking the extremes makes the order of the corners irrelevant, which a turn changes.
  float minX = 1e9f, minY = 1e9f, maxX = -1e9f, maxY = -1e9f;
  for (const Vec2& p : cmd.corners) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
  EXPECT_NEAR(minX, expected.getMinX(), 1e-3);
  EXPECT_NEAR(minY, expected.getMinY(), 1e-3);
  EXPECT_NEAR(maxX, expected.getMaxX(), 1e-3);
  EXPECT_NEAR(maxY, expected.getMaxY(), 1e-3);
}

TEST_F(RenderTest, DrawOrderIsGlobalZThenTreeOrderWithNegativeChildrenFirst) {
  // Each layer's red channel names it; the expected order is by that name.
  auto layer = [](uint8_t id) {
    // One pixel is size enough, as the layers are never drawn: the test reads the colours back
    // from the queue.
    LayerColor* l = LayerColor::create(Color4B(id, 0, 0, 255), 1, 1);
    return l;
  };
  LayerColor* root = layer(3);
  LayerColor* behind = layer(2);     // local Z -1: before its parent
  LayerColor* front = layer(4);      // local Z 0
  LayerColor* frontZ2 = layer(6);    // local Z 2, added before a Z 1 sibling
  LayerColor* frontZ1 = layer(5);
  LayerColor* underAll = layer(1);   // global Z -1 although it is last in the tree
  LayerColor* onTop = layer(7);      // global Z 5 although it is first in the tree
  LayerColor* deepBehind = layer(0); // a child of `behind` with global Z -2
  root->addChild(onTop);
  onTop->setGlobalZOrder(5);
  root->addChild(front, 0);
  // Z 2 goes in before Z 1, so drawing the children simply in the order they were added would put
  // 6 before 5 and fail.
  root->addChild(frontZ2, 2);
  root->addChild(frontZ1, 1);
  root->addChild(behind, -1);
  behind->addChild(deepBehind);
  deepBehind->setGlobalZOrder(-2);
  root->addChild(underAll);
  underAll->setGlobalZOrder(-1);

  RenderQueue queue;
  root->visit(queue, Transform::identity(), 255);
  // The visit queues commands in tree order, and the sort then moves them by global Z. The five
  // layers that set no global Z must keep their visiting order, 2 3 4 5 6, while 0 and 1 move
  // before them and 7 behind.
  queue.sort();
  ASSERT_EQ(queue.commands().size(), 8u);
  for (size_t i = 0; i < queue.commands().size(); ++i) EXPECT_EQ(queue.commands()[i].color.r, i) << "position " << i;
}

// `expected` is the colour where the front layer lies over the back one. Beside the front layer
// the test expects `back` itself.
struct LayerPixelCase {
  const char* name;
  Color4B back, front;
  Color4B expected;
};

TEST_F(RenderTest, ColourLayersBlendByOpacity) {
  // An opacity of 128 is 128 / 255, about 0.502. Blue then gives 255 * 0.502 = 128, and the red
  // behind it keeps 255 * 0.498 = 127.
  const LayerPixelCase cases[] = {
      {"opaque front hides the back", {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 255, 0, 255}},
      {"half-transparent front mixes", {255, 0, 0, 255}, {0, 0, 255, 128}, {127, 0, 128, 255}},
      {"invisible front leaves the back", {10, 20, 30, 255}, {255, 255, 255, 0}, {10, 20, 30, 255}},
  };
  for (const LayerPixelCase& c : cases) {
    // Without this the layers of the previous case would stay in the scene along with the new
    // ones.
    scene->removeAllChildren();
    scene->addChild(LayerColor::create(c.back));
    // The front layer is 32 wide, so x 10 lies on it and x 40 beside it.
    scene->addChild(LayerColor::create(c.front, 32, 48));
    Image* image = drawAndCapture();
    ASSERT_NE(image, nullptr);
    // Blending may round by a step or two, which the tolerance of 2 allows. Beside the front layer
    // nothing is mixed, so the colour there must be exact.
    expectNear(screenPixel(image, 10, 10), c.expected, 2, c.name);
    expectNear(screenPixel(image, 40, 10), c.back, 0, c.name);  // outside the front layer
  }
}

TEST_F(RenderTest, SpriteOpacityColourAndCascade) {
  Texture2D* white = makeTexture(4, 4, [](int, int) { return Color4B(255, 255, 255, 255); });
  Node* holder = Node::create();
  holder->setOpacity(128);
  // The holder draws nothing itself; its opacity reaches the sprite only through this cascade.
  // Without it the sprite would show its full tint, (255, 0, 255).
  holder->setCascadeOpacityEnabled(true);
  Sprite* sprite = Sprite::createWithTexture(white);
  sprite->setAnchorPoint(Vec2(0, 0));
  // The 4 x 4 texture becomes a 16 x 16 square at the screen's corner, so (8, 8) is inside and
  // (20, 8) outside. White texels times the tint at half opacity over black give about (128, 0,
  // 128).
  sprite->setScale(4);
  sprite->setColor(Color3B(255, 0, 255));
  holder->addChild(sprite);
  scene->addChild(holder);
  Image* image = drawAndCapture();
  ASSERT_NE(image, nullptr);
  expectNear(screenPixel(image, 8, 8), Color4B(128, 0, 128, 255), 2, "inside the half-transparent tinted sprite");
  expectNear(screenPixel(image, 20, 8), Color4B(0, 0, 0, 255), 0, "beside the sprite");
}

TEST_F(RenderTest, FlippedSpritesMirrorTheirPicture) {
  // Left pixel red, right pixel green; bottom row blue for the vertical flip.
  Texture2D* texture = makeTexture(2, 2, [](int x, int y) {
    if (y == 1) return Color4B(0, 0, 255, 255);
    return x == 0 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
  });
  // Nearest-texel sampling keeps the enlarged colours pure. With smoothing, neighbouring texels
  // would mix and the comparisons with tolerance 0 could fail.
  texture->setAliasTexParameters();
  texture->retain();  // outlives the sprites of every case
  struct Case {
    bool flipX, flipY;
    Color4B topLeft;
  } cases[] = {{false, false, {255, 0, 0, 255}}, {true, false, {0, 255, 0, 255}}, {false, true, {0, 0, 255, 255}}};
  for (const Case& c : cases) {
    scene->removeAllChildren();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScale(8);
    sprite->setFlippedX(c.flipX);
    sprite->setFlippedY(c.flipY);
    scene->addChild(sprite);
    Image* image = drawAndCapture();
    ASSERT_NE(image, nullptr);
    // A texel covers 8 x 8 screen pixels, so (3, 12) is in the left column and the upper row.
    // Upright that is the red texel; flipping x brings the green one there, flipping y a blue one.
    expectNear(screenPixel(image, 3, 12), c.topLeft, 0, c.flipX ? "flipped x" : c.flipY ? "flipped y" : "upright");
  }
  texture->release();
}

// A sprite facing the other way by a negative scale shows every column of its picture
// once, in reverse, whichever way the headless renderer draws it.
TEST_F(RenderTest, ANegativeScaleMirrorsEveryColumnOnce) {
  // Red runs from 10 in column 0 to 220 in column 7, so a column that is skipped, doubled or
  // swapped is recognised. Starting at 10 also tells column 0 from the black background.
  Texture2D* texture = makeTexture(8, 2, [](int x, int) { return Color4B(static_cast<uint8_t>(10 + x * 30), 0, 0, 255); });
  texture->setAliasTexParameters();
  texture->retain();
  // The switch between the two ways of drawing belongs to the SDL renderer and not to the general
  // interface, hence the cast. Null would mean that another renderer is running.
  auto* renderer = dynamic_cast<sdl::SdlRenderer*>(Director::getInstance()->getRenderer());
  ASSERT_NE(renderer, nullptr);
  struct Case {
    const char* name;
    float scaleX, x;
    bool ownRasteriser;
  } cases[] = {{"own, at a whole pixel", -1, 18, true},     {"sdl, at a whole pixel", -1, 18, false},
               {"own, at a fraction", -1, 18.4f, true},     {"sdl, at a fraction", -1, 18.6f, false},
               {"own, doubled", -2, 26, true},              {"sdl, doubled", -2, 26, false}};
  for (const Case& c : cases) {
    renderer->setOwnRasteriser(c.ownRasteriser);
    scene->removeAllChildren();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2(0, 0));
    sprite->setScaleX(c.scaleX);
    sprite->setPosition(c.x, 10);  // the picture reaches left from x
    scene->addChild(sprite);
    Image* image = drawAndCapture();
    ASSERT_NE(image, nullptr);
    // The sprite reaches left from x, so doubled at x 26 it covers 16 pixels from 10 to 25.
    // Positions 18.4 and 18.6 are both cut to 18, which makes `left` 10 as well: the picture must
    // start on a whole pixel.
    const int width = static_cast<int>(-c.scaleX) * 8, left = static_cast<int>(c.x) - width;
    for (int i = 0; i < width; ++i) {
      // Counts columns back from the last one. Doubled, pixels 0 and 1 show column 7 and pixels 14
      // and 15 show column 0.
      const int column = 7 - i / static_cast<int>(-c.scaleX);
      expectNear(screenPixel(image, left + i, 10), Color4B(static_cast<uint8_t>(10 + column * 30), 0, 0, 255), 0,
                 (std::string(c.name) + ", pixel " + std::to_string(i)).c_str());
    }
  }
  // The last case ran with SDL's own drawing; this switches back.
  renderer->setOwnRasteriser(true);
  texture->release();
}

TEST_F(RenderTest, ASpriteFarLargerThanTheScreenShowsTheRightPartOfItsPicture) {
  // Four colours, one per quarter; the sprite is cut to the screen before it is drawn.
  Texture2D* texture = makeTexture(2, 2, [](int x, int y) {
    if (y == 0) return x == 0 ? Color4B(255, 0, 0, 255) : Color4B(0, 255, 0, 255);
    return x == 0 ? Color4B(0, 0, 255, 255) : Color4B(255, 255, 255, 255);
  });
  texture->setAliasTexParameters();
  texture->retain();
  struct Case {
    const char* name;
    bool flipX;
    Color4B topLeft, topRight, bottomLeft, bottomRight;
  } cases[] = {
      {"upright", false, {255, 0, 0, 255}, {0, 255, 0, 255}, {0, 0, 255, 255}, {255, 255, 255, 255}},
      {"flipped", true, {0, 255, 0, 255}, {255, 0, 0, 255}, {255, 255, 255, 255}, {0, 0, 255, 255}},
  };
  for (const Case& c : cases) {
    scene->removeAllChildren();
    Sprite* sprite = Sprite::createWithTexture(texture);
    sprite->setAnchorPoint(Vec2(0.5f, 0.5f));
    sprite->setScale(400);  // 800 x 800 pixels around (20, 30) on a 64 x 48 screen
    sprite->setPosition(20, 30);
    sprite->setFlippedX(c.flipX);
    scene->addChild(sprite);
    Image* image = drawAndCapture();
    ASSERT_NE(image, nullptr);
    expectNear(screenPixel(image, 2, 46), c.topLeft, 0, c.name);
    expectNear(screenPixel(image, 60, 46), c.topRight, 0, c.name);
    expectNear(screenPixel(image, 2, 1), c.bottomLeft, 0, c.name);
    expectNear(screenPixel(image, 60, 1), c.bottomRight, 0, c.name);
    // These two pixels sit six steps from the picture's centre at (20, 30). If the quad were cut
    // but the whole picture squeezed onto the screen, the centre would move to (32, 24): the four
    // corner pixels above would still match, but (26, 36) would show the left colour.
    expectNear(screenPixel(image, 14, 24), c.bottomLeft, 0, c.name);
    expectNear(screenPixel(image, 26, 36), c.topRight, 0, c.name);
  }
  texture->release();
}

TEST_F(RenderTest, ClippingNodeShowsChildrenOnlyInsideItsStencil) {
  // The stencil is a bare node with a size and nothing to draw; its box alone sets the clip.
  Node* stencil = Node::create();
  stencil->setContentSize(Size(10, 10));
  stencil->setPosition(5, 5);
  ClippingNode* clip = ClippingNode::create(stencil);
  clip->setPosition(10, 10);  // the stencil moves with the clipping node: screen box (15,15)-(25,25)
  // The layer starts at (10, 10) and runs past the screen's right and top edges, so it would cover
  // the three outside points as well. Black there can only come from clipping.
  clip->addChild(LayerColor::create(Color4B(255, 0, 0, 255), 64, 48));
  scene->addChild(clip);
  Image* image = drawAndCapture();
  ASSERT_NE(image, nullptr);
  expectNear(screenPixel(image, 20, 20), Color4B(255, 0, 0, 255), 0, "inside");
  expectNear(screenPixel(image, 12, 20), Color4B(0, 0, 0, 255), 0, "left of the stencil");
  expectNear(screenPixel(image, 20, 30), Color4B(0, 0, 0, 255), 0, "above the stencil");
  expectNear(screenPixel(image, 50, 40), Color4B(0, 0, 0, 255), 0, "far outside");
}

TEST_F(RenderTest, NestedClipsIntersect) {
  Node* outerStencil = Node::create();
  outerStencil->setContentSize(Size(20, 20));
  ClippingNode* outer = ClippingNode::create(outerStencil);
  Node* innerStencil = Node::create();
  innerStencil->setContentSize(Size(20, 20));
  // The outer box is (0, 0)-(20, 20) and the inner one (10, 10)-(30, 30), leaving (10, 10)-(20,
  // 20) for the green layer.
  innerStencil->setPosition(10, 10);
  ClippingNode* inner = ClippingNode::create(innerStencil);
  inner->addChild(LayerColor::create(Color4B(0, 255, 0, 255), 64, 48));
  outer->addChild(inner);
  scene->addChild(outer);
  Image* image = drawAndCapture();
  ASSERT_NE(image, nullptr);
  expectNear(screenPixel(image, 15, 15), Color4B(0, 255, 0, 255), 0, "in both");
  expectNear(screenPixel(image, 5, 5), Color4B(0, 0, 0, 255), 0, "outer only");
  expectNear(screenPixel(image, 25, 25), Color4B(0, 0, 0, 255), 0, "inner only");
}

TEST_F(RenderTest, RenderTargetReadsBackWhatWasDrawnAndShowsAsTexture) {
  RenderTexture* target = RenderTexture::create(8, 8);
  ASSERT_NE(target, nullptr);
  LayerColor* red = LayerColor::create(Color4B(255, 0, 0, 255), 4, 4);
  // Drawing into the target goes between a begin call and end, and the picture is read after end.
  target->beginWithClear(Color4B(0, 0, 255, 255));
  target->drawNode(red);
  target->end();

  Image* picture = target->newImage();
  ASSERT_NE(picture, nullptr);
  ASSERT_EQ(picture->getWidth(), 8);
  // Rows come from the top: the red square drawn at the bottom left is in the last rows.
  EXPECT_EQ(picture->getPixel(1, 6), Color4B(255, 0, 0, 255));
  EXPECT_EQ(picture->getPixel(6, 1), Color4B(0, 0, 255, 255));
  EXPECT_EQ(picture->getPixel(6, 6), Color4B(0, 0, 255, 255));

  // The picture made into a texture shows the same way up on screen.
  Sprite* shown = Sprite::createWithTexture(Texture2D::createWithImage(picture));
  // newImage leaves its caller a reference to give up, here once the texture has been made from
  // the picture.
  picture->release();
  shown->setAnchorPoint(Vec2(0, 0));
  shown->setScale(2);
  scene->addChild(shown);
  Image* image = drawAndCapture();
  ASSERT_NE(image, nullptr);
  // At double size, screen pixel (2, 2) is column 1, one row above the lowest, which is picture
  // pixel (1, 6). Likewise (13, 13) is picture pixel (6, 1): the same two pixels as checked above.
  expectNear(screenPixel(image, 2, 2), Color4B(255, 0, 0, 255), 0, "red at the bottom left");
  expectNear(screenPixel(image, 13, 13), Color4B(0, 0, 255, 255), 0, "blue at the top right");
}

TEST_F(RenderTest, RenderTargetBeginWithoutClearKeepsEarlierDrawing) {
  RenderTexture* target = RenderTexture::create(4, 4);
  ASSERT_NE(target, nullptr);
  target->beginWithClear(Color4B(0, 255, 0, 255));
  target->end();
  target->begin();
  // Covers the left half only, so that the right half still shows whether the green of the first
  // pass survived the second begin.
  target->drawNode(LayerColor::create(Color4B(255, 0, 0, 255), 2, 4));
  target->end();
  Image* picture = target->newImage();
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->getPixel(0, 0), Color4B(255, 0, 0, 255));
  EXPECT_EQ(picture->getPixel(3, 0), Color4B(0, 255, 0, 255));
  picture->release();
}

TEST_F(RenderTest, ReadingMorePixelsThanTheTargetHoldsFails) {
  // The callers size their pictures by what they asked for: a shorter read that says it
  // succeeded would leave them indexing past the pixels.
  Renderer* renderer = Director::getInstance()->getRenderer();
  ASSERT_NE(renderer, nullptr);
  // With no target set, reading goes to the window's own 64 x 48 frame.
  renderer->setTarget(nullptr);
  std::vector<uint8_t> pixels;
  // Width and height are exceeded one at a time, so a check on just one of them would not pass.
  EXPECT_FALSE(renderer->readPixels(kW + 4, kH, pixels));
  EXPECT_FALSE(renderer->readPixels(kW, kH + 4, pixels));
  EXPECT_TRUE(renderer->readPixels(kW, kH, pixels));
  // 64 * 48 pixels of four bytes are 12288 bytes.
  EXPECT_EQ(pixels.size(), static_cast<size_t>(kW) * kH * 4);
}

TEST_F(RenderTest, BadTargetsAndImagesGiveNullNotACrash) {
  EXPECT_EQ(RenderTexture::create(0, 10), nullptr);
  EXPECT_EQ(Image::create(-1, 5), nullptr);
  EXPECT_EQ(Image::createWithFile("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(Sprite::create("/nonexistent/picture.png"), nullptr);
  EXPECT_EQ(Texture2D::createWithImage(nullptr), nullptr);
}

TEST(FrameTimeReadoutTest, AveragesHalfASecondOfFrames) {
  FrameTimeReadout readout;
  EXPECT_STREQ(readout.getText(), "-- fps -- ms");
  // addFrame takes the time since the last frame and the time spent working, both in seconds. 29
  // frames make about 0.483 s, too little for a first average.
  for (int i = 0; i < 29; ++i) readout.addFrame(1.0 / 60, 0.004);
  EXPECT_STREQ(readout.getText(), "-- fps -- ms") << "less than half a second so far";
  // 31 frames come to about 0.517 s. Thirty would sit right on the half second, where rounding in
  // the sum decides.
  for (int i = 0; i < 2; ++i) readout.addFrame(1.0 / 60, 0.004);
  EXPECT_STREQ(readout.getText(), "60 fps 4.0 ms");
  // The new text shows a clean 12.5 ms, so the earlier 4 ms frames have no part in the second
  // average.
  for (int i = 0; i < 20; ++i) readout.addFrame(1.0 / 40, 0.0125);
  EXPECT_STREQ(readout.getText(), "40 fps 12.5 ms");
}

TEST_F(RenderTest, TheFrameTimeReadoutShowsInTheTopRightCornerWhenAsked) {
  scene->addChild(LayerColor::create(Color4B(255, 255, 255, 255)));
  Director* director = Director::getInstance();
  const Color4B white(255, 255, 255, 255);
  // Its dark box sits four pixels in from the corner, its text three more; the rest of
  // the screen is untouched. (Each picture is read before the next frame drains it.)
  const unsigned before = director->getLastFrameTiming().frame;
  Image* image = drawAndCapture();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(director->getLastFrameTiming().frame, before + 1);
  EXPECT_GE(director->getLastFrameTiming().work, 0);
  EXPECT_EQ(screenPixel(image, kW - 5, kH - 5), white) << "not asked for";
  director->setFrameTimeReadout(true);
  image = drawAndCapture();
  ASSERT_NE(image, nullptr);
  // (59, 43) is the box's outermost corner pixel, four in from (63, 47), while (62, 46) still lies
  // in the margin. The bound of 128 asks for a dark pixel without fixing the box's exact shade.
  EXPECT_LT(screenPixel(image, kW - 5, kH - 5).r, 128);
  EXPECT_EQ(screenPixel(image, kW - 2, kH - 2), white);
  EXPECT_EQ(screenPixel(image, 2, 2), white);
  director->setFrameTimeReadout(false);
  image = drawAndCapture();
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(screenPixel(image, kW - 5, kH - 5), white) << "hidden again";
}

}  // namespace
