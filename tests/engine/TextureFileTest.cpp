// Pictures read from PNG files: kept as the file until something draws them, then
// decoded once, to the pixels SDL_image gives; cut or damaged files refused when they are
// read, a picture that turns out undecodable drawing nothing, said once.

#include <gtest/gtest.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PngReader.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/sdl/SdlRenderer.h"
#include "tests/engine/TestPictures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {


// Reads through the raw stream buffer, so no byte is skipped as white space. A file that cannot be
// opened gives an empty vector, not an error.
std::vector<char> readAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The stream is a temporary that closes at the end of the statement, so the whole file is on disk
// when this returns.
void writeAll(const fs::path& path, const std::vector<char>& bytes) {
  std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

// Goes through uint8_t because a plain char above 0x7F may be negative and would smear ones over
// the higher bytes. The caller makes sure that four bytes exist from `at` on.
uint32_t bigEndian32(const std::vector<char>& bytes, size_t at) {
  const auto* p = reinterpret_cast<const uint8_t*>(bytes.data() + at);
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}

// Where a chunk of that type begins (its length field), or npos.
size_t findChunk(const std::vector<char>& bytes, const char* type) {
  // Chunks start after the eight-byte PNG signature.
  size_t at = 8;
  // Twelve bytes are the smallest chunk: length, type and checksum around no data. Less than that
  // left over ends the search.
  while (at + 12 <= bytes.size()) {
    if (std::equal(type, type + 4, bytes.begin() + static_cast<std::ptrdiff_t>(at + 4))) return at;
    // The length counts the data alone. A header chunk at 8 with 13 bytes of data puts the next
    // chunk at 8 + 12 + 13 = 33.
    at += 12 + bigEndian32(bytes, at);
  }
  return std::string::npos;
}

// The CRC-32 that PNG uses, worked out bit by bit without a table. In a chunk it covers the type
// and the data but not the length, so callers start four bytes after the chunk's beginning.
uint32_t crc32Of(const char* data, size_t size) {
  uint32_t crc = 0xFFFFFFFFu;
  for (size_t i = 0; i < size; ++i) {
    crc ^= static_cast<uint8_t>(data[i]);
    for (int k = 0; k < 8; ++k) crc = (crc & 1) ? 0xEDB88320u ^ (crc >> 1) : crc >> 1;
  }
  return crc ^ 0xFFFFFFFFu;
}

// Overwrites four bytes in place with shifts of 24, 16, 8 and 0, highest byte first; the vector
// must already reach past them.
void putBigEndian32(std::vector<char>& bytes, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) bytes[at + static_cast<size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

class TextureFileTest : public enginetest::PageFolderTest {
 protected:
  // An 8x8 picture whose bottom-right quarter is half clear.
  void SetUp() override { MakePageFolder("texture_fixtures", 7, true); }
  // Puts the node in a scene of its own and draws one frame with no time passing. The scene is
  // returned so that a test can add more nodes to it and draw again.
  Scene* show(Node* node) {
    Scene* scene = Scene::create();
    scene->addChild(node);
    Director::getInstance()->runWithScene(scene);
    Director::getInstance()->drawFrame(0);
    return scene;
  }
  // The pixel the texture's own copy holds (0xAARRGGBB), read where the own rasteriser reads it.
  static uint32_t texel(Texture2D* texture, int x, int y) {
    // Without a slot or pixels the answer is 0xDEADBEEF, which matches no colour expected here, so
    // a missing decode fails a comparison instead of reading through null.
    auto* slot = static_cast<sdl::SdlRenderer::TextureSlot*>(texture->getBackendHandle());
    return slot && slot->pixels ? slot->pixels[y * slot->width + x] : 0xDEADBEEFu;
  }

};

TEST_F(TextureFileTest, APictureIsDecodedOnlyWhenSomethingDrawsItAndThenHoldsItsPixels) {
  Texture2D* texture = TextureCache::getInstance()->addImage((dir / "page.png").string());
  ASSERT_NE(texture, nullptr);
  EXPECT_EQ(texture->getPixelsWide(), 8);  // the size is known from the header
  EXPECT_EQ(texture->getPixelsHigh(), 8);
  EXPECT_TRUE(texture->isWaitingToDecode());
  EXPECT_EQ(texture->getBackendHandle(), nullptr);

  // Hidden, wholly clear or off the screen: nothing shows it, nothing is decoded.
  Sprite* sprite = Sprite::createWithTexture(texture);
  ASSERT_NE(sprite, nullptr);
  // With the anchor in the corner, the position is where the picture's bottom-left pixel lands.
  sprite->setAnchorPoint(Vec2(0, 0));
  sprite->setVisible(false);
  show(sprite);
  sprite->setVisible(true);
  sprite->setOpacity(0);
  // Each hiding state gets a frame of its own: show() drew the invisible sprite, this one draws it
  // at opacity 0, and the next has it at (100, 100), outside the 32x32 window.
  Director::getInstance()->drawFrame(0);
  sprite->setOpacity(255);
  sprite->setPosition(100, 100);
  Director::getInstance()->drawFrame(0);
  EXPECT_TRUE(texture->isWaitingToDecode());

  sprite->setPosition(0, 0);
  Director::getInstance()->drawFrame(0);
  EXPECT_FALSE(texture->isWaitingToDecode());
  ASSERT_NE(texture->getBackendHandle(), nullptr);
  EXPECT_EQ(texel(texture, 0, 0), 0xFF000007u);
  EXPECT_EQ(texel(texture, 3, 2), 0xFF5A3C07u);  // red 90, green 60
  // 30 * 7 = 210 is 0xD2 and alpha 128 is 0x80: the colours are held as in the file, not
  // multiplied by alpha.
  EXPECT_EQ(texel(texture, 7, 7), 0x80D2D207u);  // half clear
  Image* screen = Director::getInstance()->captureScreen();
  ASSERT_NE(screen, nullptr);
  screen->autorelease();
  // Screen rows count from the top, so a picture of 8 rows at the bottom begins at row 32 - 8 =
  // 24, and its row 2 is row 26.
  EXPECT_EQ(screen->getPixel(3, kH - 8 + 2), Color4B(90, 60, 7, 255));  // the picture's row 2 from its top
  EXPECT_TRUE(errors.empty());
}

TEST_F(TextureFileTest, ALaterAtlasFrameDrawsFromTheTextureItsFirstDrawDecoded) {
  // One atlas entry: an unrotated 4x4 frame without trimming, so that the drawn pixels map
  // straight onto the page's rectangle.
  const auto frame = [](const char* name, const char* rect) {
    return std::string("<key>") + name + "</key><dict><key>frame</key><string>" + rect +
           "</string><key>offset</key><string>{0,0}</string><key>rotated</key><false/><key>sourceColorRect</key>"
           "<string>{{0,0},{4,4}}</string><key>sourceSize</key><string>{4,4}</string></dict>";
  };
  const std::string plist =
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict><key>frames</key><dict>" +
      frame("a.png", "{{0,0},{4,4}}") + frame("b.png", "{{4,0},{4,4}}") +
      "</dict><key>metadata</key><dict><key>format</key><integer>2</integer><key>size</key><string>{8,8}</string>"
      "<key>textureFileName</key><string>page.png</string></dict></dict></plist>";
  std::ofstream(dir / "page.plist") << plist;
  ASSERT_TRUE(SpriteFrameCache::getInstance()->addSpriteFramesWithFile((dir / "page.plist").string()));
  Sprite* a = Sprite::createWithSpriteFrameName("a.png");
  ASSERT_NE(a, nullptr);
  a->setAnchorPoint(Vec2(0, 0));
  a->getTexture()->setAliasTexParameters();  // said before it has pixels: kept for them
  // This draw decodes the whole page, not just a's rectangle, which is why b finds the texture
  // ready before it is drawn itself.
  Scene* scene = show(a);
  Sprite* b = Sprite::createWithSpriteFrameName("b.png");
  ASSERT_NE(b, nullptr);
  EXPECT_EQ(b->getTexture(), a->getTexture());
  EXPECT_FALSE(b->getTexture()->isWaitingToDecode());
  b->setAnchorPoint(Vec2(0, 0));
  // Ten pixels along keeps b clear of a, which covers columns 0 to 3. At twice the size b covers
  // columns 10 to 17 and rows 24 to 31.
  b->setPosition(10, 0);
  b->setScale(2);
  scene->addChild(b);
  Director::getInstance()->drawFrame(0);
  Image* screen = Director::getInstance()->captureScreen();
  ASSERT_NE(screen, nullptr);
  screen->autorelease();
  // Nearest sampling at twice the size: b's top-left texel (column 4, row 0 of the page)
  // covers two by two pixels, the next column the two beside them.
  EXPECT_EQ(screen->getPixel(10, kH - 8), Color4B(120, 0, 7, 255));
  EXPECT_EQ(screen->getPixel(11, kH - 7), Color4B(120, 0, 7, 255));
  // (12 - 10) / 2 = 1, so this is b's second column, column 5 of the page: red 30 * 5 = 150.
  // Smoothed sampling would give mixed reds near this edge.
  EXPECT_EQ(screen->getPixel(12, kH - 8), Color4B(150, 0, 7, 255));
  // a: the page's top-left corner at the screen's bottom-left, as it was.
  EXPECT_EQ(screen->getPixel(1, kH - 4), Color4B(30, 0, 7, 255));
  EXPECT_TRUE(errors.empty());
}

// Each damage to the file, and what the message says about it.
struct s_Damage {
  const char* name;
  // Changes a fresh copy of the whole file's bytes in place.
  void (*apply)(std::vector<char>& bytes);
  // A piece of text that the logged error must contain, so that a file refused for another reason
  // fails the test.
  const char* says;
};

// The header chunk has fixed places: its length at 8, type at 12, width at 16, height at 20 and
// checksum at 29. The other chunks are looked up with findChunk, whose result is used unchecked.
const s_Damage kDamages[] = {
    {"cut in its picture data",
     [](std::vector<char>& b) { b.resize(findChunk(b, "IDAT") + 20); }, "cut short"},
    {"cut before its end chunk", [](std::vector<char>& b) { b.resize(findChunk(b, "IEND")); }, "no end"},
    {"a wrong checksum on its picture data",
     [](std::vector<char>& b) { b[findChunk(b, "IDAT") + 9] ^= 0x55; }, "checksum"},
    {"a wrong checksum on its header", [](std::vector<char>& b) { b[16 + 3] ^= 1; }, "checksum"},
    {"no header first",
     [](std::vector<char>& b) {
       const size_t idat = findChunk(b, "IDAT");
       // Leaves the signature directly followed by the picture data, so the first chunk is whole
       // but of the wrong type.
       b.erase(b.begin() + 8, b.begin() + static_cast<std::ptrdiff_t>(idat));
     },
     "header"},
    {"a side of zero pixels",
     [](std::vector<char>& b) {
       putBigEndian32(b, 16, 0);
       // The checksum is made right again over the 4 type bytes and 13 data bytes; otherwise the
       // file would be refused for its checksum before its size mattered.
       putBigEndian32(b, 29, crc32Of(b.data() + 12, 17));
     },
     "cannot be made"},
};

TEST_F(TextureFileTest, ACutOrDamagedFileIsRefusedWhenItIsReadNamingTheFile) {
  const std::vector<char> whole = readAll(dir / "page.png");
  // The damages index from this chunk's position, so a page without one has to stop the test here.
  ASSERT_NE(findChunk(whole, "IDAT"), std::string::npos);
  int index = 0;
  for (const s_Damage& damage : kDamages) {
    SCOPED_TRACE(damage.name);
    std::vector<char> bytes = whole;
    damage.apply(bytes);
    // A new name for each damage, so the texture cache is never asked twice for the same path.
    const fs::path path = dir / ("damaged" + std::to_string(index++) + ".png");
    writeAll(path, bytes);
    errors.clear();
    EXPECT_EQ(TextureCache::getInstance()->addImage(path.string()), nullptr);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find(path.string()), std::string::npos) << errors[0];
    EXPECT_NE(errors[0].find(damage.says), std::string::npos) << errors[0];
  }
}

TEST_F(TextureFileTest, APictureWhoseCompressedRowsAreDamagedDrawsNothingAndSaysSoOnce) {
  // Whole chunks with right checksums around rows that do not inflate: only decoding finds it.
  std::vector<char> bytes = readAll(dir / "page.png");
  const size_t idat = findChunk(bytes, "IDAT");
  const uint32_t length = bigEndian32(bytes, idat);
  ASSERT_GT(length, 4u);
  // The data begins 8 bytes into the chunk. Its first two bytes, the zlib header, are kept and the
  // rest overwritten, so the damage lies in the compressed stream itself.
  for (uint32_t i = 2; i < length; ++i) bytes[idat + 8 + i] = static_cast<char>(0xFF);
  // The checksum sits right after the data and covers the type as well, hence the start at idat +
  // 4 and the 4 extra bytes.
  putBigEndian32(bytes, idat + 8 + length, crc32Of(bytes.data() + idat + 4, 4 + size_t{length}));
  writeAll(dir / "rows.png", bytes);

  Texture2D* texture = TextureCache::getInstance()->addImage((dir / "rows.png").string());
  ASSERT_NE(texture, nullptr);
  EXPECT_TRUE(errors.empty());
  Sprite* sprite = Sprite::createWithTexture(texture);
  sprite->setAnchorPoint(Vec2(0, 0));
  show(sprite);
  // A second frame after the one in show(): a decode tried again on each draw would log a second
  // error.
  Director::getInstance()->drawFrame(0);
  // A failed decode also ends the waiting; the missing backend handle is what tells it from a
  // successful one.
  EXPECT_FALSE(texture->isWaitingToDecode());
  EXPECT_EQ(texture->getBackendHandle(), nullptr);
  ASSERT_EQ(errors.size(), 1u);
  EXPECT_NE(errors[0].find("rows.png"), std::string::npos) << errors[0];
  Image* screen = Director::getInstance()->captureScreen();
  ASSERT_NE(screen, nullptr);
  screen->autorelease();
  EXPECT_EQ(screen->getPixel(1, kH - 2), Color4B(0, 0, 0, 255));  // nothing drawn over the black
}

TEST_F(TextureFileTest, PicturesOfOtherKindsStillDecodeOnTheirFirstDraw) {
  // Colour without alpha, and a palette: decoded by SDL_image, not in place.
  SDL_Surface* rgb = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 24, SDL_PIXELFORMAT_RGB24);
  SDL_Surface* indexed = SDL_CreateRGBSurfaceWithFormat(0, 2, 2, 8, SDL_PIXELFORMAT_INDEX8);
  ASSERT_TRUE(rgb && indexed);
  static_cast<uint8_t*>(rgb->pixels)[0] = 200;
  static_cast<uint8_t*>(rgb->pixels)[1] = 100;
  static_cast<uint8_t*>(rgb->pixels)[2] = 50;
  SDL_Color colours[2] = {{10, 20, 30, 255}, {40, 50, 60, 255}};
  SDL_SetPaletteColors(indexed->format->palette, colours, 0, 2);
  // Index 1 picks the second colour, (40, 50, 60), which is 0x28323C below. Index 0 is what an
  // untouched pixel holds, so it would prove less.
  static_cast<uint8_t*>(indexed->pixels)[0] = 1;
  ASSERT_EQ(IMG_SavePNG(rgb, (dir / "rgb.png").string().c_str()), 0);
  ASSERT_EQ(IMG_SavePNG(indexed, (dir / "indexed.png").string().c_str()), 0);
  SDL_FreeSurface(rgb);
  SDL_FreeSurface(indexed);

  for (const auto& [file, first] : {std::pair{"rgb.png", 0xFFC86432u}, std::pair{"indexed.png", 0xFF28323Cu}}) {
    SCOPED_TRACE(file);
    const std::vector<char> bytes = readAll(dir / file);
    PngInfo info;
    std::string error;
    ASSERT_TRUE(readPngInfo(bytes.data(), bytes.size(), info, error)) << error;
    EXPECT_FALSE(info.plainRgba);
    Texture2D* texture = TextureCache::getInstance()->addImage((dir / file).string());
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(texture->isWaitingToDecode());
    // Decodes directly, without a sprite or a frame, and reports success itself.
    ASSERT_TRUE(texture->decode());
    EXPECT_EQ(texel(texture, 0, 0), first);
  }
  EXPECT_TRUE(errors.empty());
}

TEST_F(TextureFileTest, EveryShippedPictureDecodesInPlaceToThePixelsSdlImageGives) {
  if (!canDecodePngInPlace()) GTEST_SKIP() << "this build decodes through SDL_image only";
  int compared = 0;
  for (const char* folder : {"res", "fonts"}) {
    for (const auto& entry : fs::directory_iterator(fs::path(QM_BUILT_DATA_DIR) / folder)) {
      if (entry.path().extension() != ".png") continue;
      SCOPED_TRACE(entry.path().string());
      const std::vector<char> bytes = readAll(entry.path());
      PngInfo info;
      std::string error;
      ASSERT_TRUE(readPngInfo(bytes.data(), bytes.size(), info, error)) << error;
      // Holds the shipped files to the kind that can be decoded in place: a palette or alpha-less
      // PNG added to these folders fails here.
      ASSERT_TRUE(info.plainRgba);
      std::vector<uint32_t> words(static_cast<size_t>(info.width) * static_cast<size_t>(info.height));
      // The row stride is in bytes: four for each pixel, with no padding between rows, so words[i]
      // and the reference's pixel i are the same place.
      ASSERT_TRUE(decodePngInPlace(bytes.data(), bytes.size(), words.data(), info.width * 4, error)) << error;
      Image* reference = Image::createWithBytes(bytes, entry.path().string());
      ASSERT_NE(reference, nullptr);
      const std::vector<uint8_t>& rgba = reference->getData();
      size_t differing = 0;
      for (size_t i = 0; i < words.size(); ++i) {
        const uint8_t* p = rgba.data() + i * 4;
        // The reference holds bytes in the order red, green, blue, alpha, while the decoder writes
        // words with alpha on top, so the bytes are packed into that form first.
        const uint32_t expected = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
        // Counted rather than checked one by one, so a bad picture gives one failure with its
        // number of wrong pixels.
        if (words[i] != expected) ++differing;
      }
      EXPECT_EQ(differing, 0u);
      ++compared;
    }
  }
  // Without this, folders holding no PNG files would let the test pass having compared nothing.
  EXPECT_GE(compared, 10);
}

}  // namespace
