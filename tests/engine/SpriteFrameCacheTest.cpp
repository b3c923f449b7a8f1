// Atlases: the property-list reader, trimmed and turned frames, cut texture rectangles,
// and what bad atlases do.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "tests/engine/TestPictures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {


// Writes small atlases as property-list text, loads them through the SpriteFrameCache and checks
// the frames, sprites and pixels that result. This function makes the entry of one frame, atlas
// wraps the joined entries together with the page's file name, and the fixture's write stores the
// text beside that page for the cache to read. The page's colours encode their own column and row,
// so a screen pixel tells which texel it came from. Problems during loading end up in the
// fixture's `errors`, which the tests read after a load.
std::string frameEntry(const std::string& name, const std::string& rect, bool rotated, const std::string& offset,
                       const std::string& sourceSize) {
  return "<key>" + name + "</key><dict><key>frame</key><string>" + rect + "</string><key>offset</key><string>" +
         offset + "</string><key>rotated</key>" + (rotated ? "<true/>" : "<false/>") +
         "<key>sourceColorRect</key><string>{{0,0},{1,1}}</string><key>sourceSize</key><string>" + sourceSize +
         "</string></dict>";
}

// `frames` is any number of entries joined end to end. `texture` is looked up from the folder of
// the atlas file, so a bare "page.png" finds the fixture's page. The size in the metadata is fixed
// to that 8 x 8 page.
std::string atlas(const std::string& frames, const std::string& texture) {
  return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" + frames +
         "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key><string>{8,8}</string>"
         "<key>textureFileName</key><string>" +
         texture + "</string></dict></dict></plist>";
}

// The base class supplies the folder `dir`, the collected `errors` and the screen size; this class
// adds the steps from atlas text to drawn pixels.
class SpriteFrameCacheTest : public enginetest::PageFolderTest {
 protected:
  // An 8x8 atlas page: column x has red = 30 * x, row y has green = 30 * y.
  void SetUp() override { MakePageFolder("render_fixtures", 0, false); }
  // The stream is a temporary that closes at the end of its statement, so the text is on disk
  // before the path is handed back. An existing file of that name is replaced.
  std::string write(const std::string& name, const std::string& text) {
    std::ofstream(dir / name) << text;
    return (dir / name).string();
  }
  // Puts the sprite alone in a new running scene and draws one frame. Scale, anchor and texture
  // settings must be made before the call, and the picture belongs to the autorelease pool
  // afterwards.
  Image* drawSprite(Sprite* sprite) {
    Scene* scene = Scene::create();
    scene->addChild(sprite);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->drawFrame(0);
    Image* image = Director::getInstance()->captureScreen();
    image->autorelease();
    return image;
  }
  // Turns a y counted from the bottom into a row counted from the top: y 0 is the image's last
  // row.
  Color4B screenPixel(const Image* image, int x, int y) { return image->getPixel(x, kH - 1 - y); }

};

TEST_F(SpriteFrameCacheTest, ReadsFramesWithTheirTrimmingAndFindsThemByName) {
  // tree.png is a 3 x 4 piece left over from a 10 x 12 picture, so its rectangle and its original
  // size must come out as different values.
  std::string frames = frameEntry("tree.png", "{{1,2},{3,4}}", false, "{-1.5,2}", "{10,12}") +
                       frameEntry("rock.png", "{{4,0},{2,3}}", true, "{0,0}", "{2,3}");
  std::string path = write("a.plist", atlas(frames, "page.png"));
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path));
  EXPECT_TRUE(errors.empty());

  SpriteFrame* tree = SpriteFrameCache::getInstance()->getSpriteFrameByName("tree.png");
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(tree->getRect(), Rect(1, 2, 3, 4));
  EXPECT_FALSE(tree->isRotated());
  EXPECT_EQ(tree->getOffset(), Vec2(-1.5f, 2));
  EXPECT_EQ(tree->getOriginalSize(), Size(10, 12));
  EXPECT_EQ(tree->getTexture()->getPixelsWide(), 8);
  SpriteFrame* rock = SpriteFrameCache::getInstance()->getSpriteFrameByName("rock.png");
  ASSERT_NE(rock, nullptr);
  EXPECT_TRUE(rock->isRotated());
  EXPECT_EQ(rock->getTexture(), tree->getTexture());  // one page shared by its frames

  EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName("nothing.png"), nullptr);
  EXPECT_EQ(Sprite::createWithSpriteFrameName("nothing.png"), nullptr);
  Sprite* sprite = Sprite::createWithSpriteFrameName("tree.png");
  ASSERT_NE(sprite, nullptr);
  EXPECT_EQ(sprite->getContentSize(), Size(10, 12));  // the untrimmed size
  EXPECT_EQ(sprite->setSpriteFrame("nothing.png"), nullptr);
  EXPECT_EQ(sprite->getSpriteFrame(), tree);  // a missing name keeps the frame shown

  // Loading the same atlas again adds nothing.
  size_t count = SpriteFrameCache::getInstance()->getFrameCount();
  // A repeated load still reports success, so callers need not remember which atlases they have
  // loaded.
  EXPECT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path));
  EXPECT_EQ(SpriteFrameCache::getInstance()->getFrameCount(), count);
}

TEST_F(SpriteFrameCacheTest, AcceptsTheNewerKeyNames) {
  // Written out by hand because frameEntry uses the other set of key names. The rotation flag is
  // true and the offset is not zero, so a key that went unread would not pass as a default.
  std::string frames =
      "<key>bush.png</key><dict><key>textureRect</key><string>{{0,0},{2,2}}</string><key>textureRotated</key><true/>"
      "<key>spriteOffset</key><string>{1,-1}</string><key>spriteSourceSize</key><string>{4,4}</string></dict>";
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(write("b.plist", atlas(frames, "page.png"))));
  SpriteFrame* bush = SpriteFrameCache::getInstance()->getSpriteFrameByName("bush.png");
  ASSERT_NE(bush, nullptr);
  EXPECT_TRUE(bush->isRotated());
  EXPECT_EQ(bush->getOffset(), Vec2(1, -1));
  EXPECT_EQ(bush->getOriginalSize(), Size(4, 4));
}

// `expectedInError` is a fragment that the last logged error must contain, beside the atlas's file
// name.
struct BadAtlasCase {
  const char* name;
  std::string text;
  const char* expectedInError;
};

TEST_F(SpriteFrameCacheTest, BadAtlasesLogOneErrorNamingTheFileAndAddNothing) {
  // A sound frame, so that the atlases using it fail for their texture and not for their frames.
  const std::string good = frameEntry("ok.png", "{{0,0},{1,1}}", false, "{0,0}", "{1,1}");
  // Naming bad.plist as its own texture gives a file that exists inside the folder but is no
  // image, which is a different failure from the absent file.
  const BadAtlasCase cases[] = {
      {"not xml", "<plist><dict><key>frames</key", "malformed"},
      {"no frames", "<plist><dict><key>metadata</key><dict/></dict></plist>", "frames"},
      {"no texture name", "<plist><dict><key>frames</key><dict>" + good + "</dict></dict></plist>", "texture"},
      {"missing texture", atlas(good, "absent.png"), "absent.png"},
      {"texture outside the folder", atlas(good, "../page.png"), "outside"},
      {"texture by absolute path", atlas(good, "/etc/page.png"), "outside"},
      {"texture not an image", atlas(good, "bad.plist"), "texture"},
      {"empty file", "", "missing or empty"},
  };
  for (const BadAtlasCase& c : cases) {
    // Drops the messages of the case before, so that the last error read below belongs to this
    // one.
    errors.clear();
    // The cases share one file name. That works only because a failed load is not remembered: if
    // it were, the next case would report success as an atlas already loaded.
    std::string path = write("bad.plist", c.text);
    EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(path)) << c.name;
    EXPECT_EQ(SpriteFrameCache::getInstance()->getFrameCount(), 0u) << c.name;
    // Stops the test here if nothing was logged, since back() on an empty list is undefined.
    ASSERT_FALSE(errors.empty()) << c.name;
    EXPECT_NE(errors.back().find("bad.plist"), std::string::npos) << c.name << ": " << errors.back();
    EXPECT_NE(errors.back().find(c.expectedInError), std::string::npos) << c.name << ": " << errors.back();
  }
  EXPECT_FALSE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile((dir / "never.plist").string()));
}

TEST_F(SpriteFrameCacheTest, BadFramesAreSkippedAndTheRestLoads) {
  // The page is 8 x 8, so a 4 x 4 rectangle from (6, 6) would end at (10, 10), beyond its edges.
  // The other two bad frames have a word in place of a number and a width of -2.
  std::string frames = frameEntry("good.png", "{{0,0},{2,2}}", false, "{0,0}", "{2,2}") +
                       frameEntry("garbled.png", "{{0,zero},{2,2}}", false, "{0,0}", "{2,2}") +
                       frameEntry("outside.png", "{{6,6},{4,4}}", false, "{0,0}", "{4,4}") +
                       frameEntry("negative.png", "{{0,0},{-2,2}}", false, "{0,0}", "{2,2}");
  // The load as a whole still succeeds: a bad frame costs only itself.
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(write("c.plist", atlas(frames, "page.png"))));
  EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("good.png"), nullptr);
  for (const char* bad : {"garbled.png", "outside.png", "negative.png"}) {
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(bad), nullptr) << bad;
  }
  // One message for each skipped frame and none for the good one.
  EXPECT_EQ(errors.size(), 3u);
}

TEST_F(SpriteFrameCacheTest, FramesWithNumbersThatAreNoNumbersAreSkipped) {
  // "nan" and "inf" read as floats, but no rectangle or offset is made of them: a NaN
  // slips past every comparison with the texture's edges.
  std::string frames = frameEntry("good.png", "{{0,0},{2,2}}", false, "{0,0}", "{2,2}") +
                       frameEntry("nan_x.png", "{{nan,0},{2,2}}", false, "{0,0}", "{2,2}") +
                       frameEntry("nan_width.png", "{{0,0},{nan,2}}", false, "{0,0}", "{2,2}") +
                       frameEntry("inf_y.png", "{{0,-inf},{2,2}}", false, "{0,0}", "{2,2}");
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(write("n.plist", atlas(frames, "page.png"))));
  EXPECT_NE(SpriteFrameCache::getInstance()->getSpriteFrameByName("good.png"), nullptr);
  for (const char* bad : {"nan_x.png", "nan_width.png", "inf_y.png"}) {
    EXPECT_EQ(SpriteFrameCache::getInstance()->getSpriteFrameByName(bad), nullptr) << bad;
  }
  EXPECT_EQ(errors.size(), 3u);

  // A frame whose offset is no number keeps its place: it is drawn untrimmed.
  std::string odd = frameEntry("odd_offset.png", "{{0,0},{2,2}}", false, "{nan,inf}", "{2,2}");
  // Uses a new file name, because an atlas that is already loaded adds nothing on a second load.
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(write("o.plist", atlas(odd, "page.png"))));
  SpriteFrame* frame = SpriteFrameCache::getInstance()->getSpriteFrameByName("odd_offset.png");
  ASSERT_NE(frame, nullptr);
  // Both parts fall back to zero, which centres the piece in its original picture.
  EXPECT_EQ(frame->getOffset().x, 0.0f);
  EXPECT_EQ(frame->getOffset().y, 0.0f);
}

// The offset is measured between centres, with y upwards. A 2 x 2 piece centred in 8 x 8 covers 3
// to 5 both ways; moved by (-3, 3) it covers x 0 to 2 and y 6 to 8, the top-left corner.
TEST_F(SpriteFrameCacheTest, TrimmedFrameIsDrawnWhereTheOffsetPutsIt) {
  // A 2x2 piece from page (3,5) that sat at the top-left corner of an 8x8 picture.
  std::string frames = frameEntry("piece.png", "{{3,5},{2,2}}", false, "{-3,3}", "{8,8}");
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(write("d.plist", atlas(frames, "page.png"))));
  Sprite* sprite = Sprite::createWithSpriteFrameName("piece.png");
  ASSERT_NE(sprite, nullptr);
  sprite->getTexture()->setAliasTexParameters();
  sprite->setAnchorPoint(Vec2(0, 0));
  Image* image = drawSprite(sprite);
  // Screen y 7 is the picture's top row.
  EXPECT_EQ(screenPixel(image, 0, 7), Color4B(90, 150, 0, 255));
  // One step right and one down from the piece's first texel is page texel (4, 6), so red is 4 *
  // 30 = 120 and green 6 * 30 = 180.
  EXPECT_EQ(screenPixel(image, 1, 6), Color4B(120, 180, 0, 255));
  EXPECT_EQ(screenPixel(image, 2, 7), Color4B(0, 0, 0, 255));  // trimmed away
  EXPECT_EQ(screenPixel(image, 0, 5), Color4B(0, 0, 0, 255));
}

TEST_F(SpriteFrameCacheTest, RotatedFrameIsTurnedUpright) {
  // The upright picture is 8 wide and 4 high; stored turned clockwise it is the 4x8
  // block at the page's corner: upright (x, y) is stored at (3 - y, x).
  std::string frames = frameEntry("turned.png", "{{0,0},{8,4}}", true, "{0,0}", "{8,4}");
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(write("e.plist", atlas(frames, "page.png"))));
  Sprite* sprite = Sprite::createWithSpriteFrameName("turned.png");
  ASSERT_NE(sprite, nullptr);
  // The frame's rectangle gives the upright size, 8 x 4, although the block on the page is 4 wide
  // and 8 high.
  EXPECT_EQ(sprite->getContentSize(), Size(8, 4));
  sprite->getTexture()->setAliasTexParameters();
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setScale(2);
  Image* image = drawSprite(sprite);
  // The page's red grows with the stored x, its green with the stored y: upright, red
  // grows upwards and green to the right. (Turned quads go through the triangle path,
  // which may land a texel off at the edges, so inner pixels are compared.)
  Color4B topLeft = screenPixel(image, 3, 5), topRight = screenPixel(image, 13, 5);
  Color4B bottomLeft = screenPixel(image, 3, 2);
  EXPECT_GT(topLeft.r, bottomLeft.r);
  EXPECT_EQ(topLeft.g, bottomLeft.g);
  // Five texels make a difference of 150; asking for 120 leaves room for being one texel off.
  EXPECT_GE(topRight.g, topLeft.g + 120);
  EXPECT_EQ(topRight.r, topLeft.r);
  EXPECT_EQ(screenPixel(image, 17, 5), Color4B(0, 0, 0, 255));  // 16 wide, not 8
}

TEST_F(SpriteFrameCacheTest, TextureRectCutsTheVisiblePart) {
  std::string frames = frameEntry("fish.png", "{{0,0},{4,4}}", false, "{0,0}", "{4,4}");
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(write("f.plist", atlas(frames, "page.png"))));
  Sprite* sprite = Sprite::createWithSpriteFrameName("fish.png");
  ASSERT_NE(sprite, nullptr);
  sprite->getTexture()->setAliasTexParameters();
  sprite->setAnchorPoint(Vec2(0, 0));
  // The content size follows the new rectangle, so the sprite shrinks to the part it shows and
  // does not leave a gap for the columns cut away.
  sprite->setTextureRect(Rect(1, 0, 2, 4));  // columns 1 and 2 only
  EXPECT_EQ(sprite->getContentSize(), Size(2, 4));
  sprite->setScale(2);
  Image* image = drawSprite(sprite);
  EXPECT_EQ(screenPixel(image, 0, 7), Color4B(30, 0, 0, 255));
  // The cut part is 4 pixels wide at double size: x 0 and 1 show page column 1, x 2 and 3 show
  // column 2 with red 60, and x 4 is already background.
  EXPECT_EQ(screenPixel(image, 3, 7), Color4B(60, 0, 0, 255));
  EXPECT_EQ(screenPixel(image, 4, 7), Color4B(0, 0, 0, 255));
}

TEST_F(SpriteFrameCacheTest, ShutdownEmptiesTheCachesAndLeavesHeldTexturesHarmless) {
  std::string frames = frameEntry("keep.png", "{{0,0},{1,1}}", false, "{0,0}", "{1,1}");
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile(write("g.plist", atlas(frames, "page.png"))));
  Sprite* held = Sprite::createWithSpriteFrameName("keep.png");
  ASSERT_NE(held, nullptr);
  // This reference keeps the sprite, and through it the texture object, alive across the shutdown.
  held->retain();
  Director::getInstance()->shutdown();
  EXPECT_EQ(SpriteFrameCache::getInstance()->getFrameCount(), 0u);
  // The texture outlives the renderer it was made for, so its handle must be null and not point at
  // something already destroyed.
  EXPECT_EQ(held->getTexture()->getBackendHandle(), nullptr);
  // A second window brings a renderer that knows nothing of the old texture. The sprite is visited
  // by hand because it is in no scene.
  ASSERT_TRUE(Director::getInstance()->initWindow("again", kW, kH, true));
  RenderQueue queue;
  held->visit(queue, Transform::identity(), 255);
  Director::getInstance()->getRenderer()->drawQueue(queue);  // draws nothing, does not crash
  held->release();
}

}  // namespace
