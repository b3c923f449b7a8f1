/*
 * Reads an XML property list describing a texture atlas and turns its entries into SpriteFrame
 * objects kept by name in one shared cache. readAtlas() and dropFramesOutside() handle plain data
 * and collect problems as text, so two callers can share them: checkAtlasFile() only tests an
 * atlas, while addSpriteFramesWithFile() fills the cache and logs. The atlas must be read first,
 * because it names the texture whose size then decides which frames are kept. The cache holds a
 * reference to each frame it stores.
 */
#include "engine/SpriteFrame.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/XmlDepth.h"
#include "engine/Texture.h"

namespace engine {

// The result is autoreleased, so a caller that wants to keep it must retain it, as
// addSpriteFrame() does. The destructor allows for a null texture.
SpriteFrame* SpriteFrame::create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                                 const Size& originalSize) {
  auto* frame = new SpriteFrame();
  safeAssign(frame->m_texture, texture);
  frame->m_rect = rect;
  frame->m_rotated = rotated;
  frame->m_offset = offset;
  frame->m_originalSize = originalSize;
  frame->autorelease();
  return frame;
}

SpriteFrame::~SpriteFrame() {
  if (m_texture) m_texture->release();
}

// --- Atlas reader -----------------------------------------------------------------

namespace {

using XmlNode = rapidxml::xml_node<char>;

// Reads the numbers of "{{x,y},{w,h}}" or "{a,b}": every number in order, braces and
// commas being separators. False unless exactly `count` finite numbers are found ("nan"
// would pass every later check against the texture's edges).
bool parseNumbers(const char* text, float* out, int count) {
  int found = 0;
  const char* p = text;
  // "{{2,3},{40,50}}" yields 2, 3, 40 and 50. Empty text finds nothing and fails for any positive
  // count.
  while (*p) {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
      ++p;
      continue;
    }
    char* end = nullptr;
    float value = std::strtof(p, &end);
    // When strtof consumes nothing, p would never advance, so stray text has to end the loop here.
    if (end == p || !std::isfinite(value)) return false;
    // Tested before the write, so a surplus number cannot land beyond the end of out.
    if (found == count) return false;
    out[found++] = value;
    p = end;
  }
  return found == count;
}

bool keyIs(const XmlNode* key, const char* name) {
  return key && std::strcmp(key->name(), "key") == 0 && std::strcmp(key->value(), name) == 0;
}

// The value element following the key of that name in a <dict>, or null.
XmlNode* dictValue(XmlNode* dict, const char* name) {
  for (XmlNode* key = dict->first_node("key"); key; key = key->next_sibling("key")) {
    if (keyIs(key, name)) return key->next_sibling();
  }
  return nullptr;
}

// The first name wins when both are present; the second is only a fallback.
XmlNode* firstOf(XmlNode* dict, const char* name, const char* otherName) {
  XmlNode* value = dictValue(dict, name);
  return value ? value : dictValue(dict, otherName);
}

// Keeps the trailing slash so that a file name can be appended directly. A path without a slash
// gives an empty folder.
std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// Reads one frame's dict; an error message names what is wrong.
bool parseFrame(XmlNode* dict, AtlasFrame& frame, std::string& error) {
  float n[4];
  XmlNode* rect = firstOf(dict, "frame", "textureRect");
  // Only the rectangle is mandatory. A negative size is refused here, whereas the origin is left
  // to dropFramesOutside(), which knows the texture's size.
  if (!rect || !parseNumbers(rect->value(), n, 4) || n[2] < 0 || n[3] < 0) {
    error = "no valid frame rectangle";
    return false;
  }
  frame.rect = Rect(n[0], n[1], n[2], n[3]);
  // A property list writes a boolean as an element, <true/>, so the element's name is compared and
  // not its value.
  XmlNode* rotated = firstOf(dict, "rotated", "textureRotated");
  frame.rotated = rotated && std::strcmp(rotated->name(), "true") == 0;
  XmlNode* offset = firstOf(dict, "offset", "spriteOffset");
  // A missing or malformed offset is no error; the frame keeps its default one.
  if (offset && parseNumbers(offset->value(), n, 2)) frame.offset = Vec2(n[0], n[1]);
  // Without a valid untrimmed size the frame is taken to be untrimmed, and its rectangle's size is
  // used.
  XmlNode* source = firstOf(dict, "sourceSize", "spriteSourceSize");
  if (source && parseNumbers(source->value(), n, 2) && n[0] >= 0 && n[1] >= 0) {
    frame.originalSize = Size(n[0], n[1]);
  } else {
    frame.originalSize = Size(frame.rect.size.width, frame.rect.size.height);
  }
  return true;
}

}  // namespace

// False means the atlas as a whole is unusable. Single bad frames are skipped with a message while
// the result stays true, so callers that care must look at problems as well.
bool readAtlas(const std::string& name, const char* bytes, size_t size, AtlasContents& out,
               std::vector<std::string>& problems) {
  out = AtlasContents();
  if (!bytes || size == 0) {
    problems.push_back("atlas '" + name + "': file missing or empty");
    return false;
  }
  // Parsed in place: a copy that ends in a NUL.
  std::vector<char> text(bytes, bytes + size);
  // The parsed nodes point into this buffer, so it must outlive doc and must not grow once parsing
  // has begun.
  text.push_back('\0');
  int deepLine = 0;
  // Has to run before the parser, which recurses for each nested element and could exhaust the
  // stack on a very deep file.
  if (!xmlDepthWithin(text.data(), text.size(), kMaxXmlDepth, deepLine)) {
    problems.push_back("atlas " + xmlDepthError(name, deepLine));
    return false;
  }
  rapidxml::xml_document<char> doc;
  try {
    doc.parse<0>(text.data());
  } catch (const rapidxml::parse_error& e) {
    problems.push_back("atlas '" + name + "': malformed XML (" + e.what() + ")");
    return false;
  }
  // Each lookup passes a null on to the next, so the one test of frames below also covers a
  // missing plist or root dict.
  XmlNode* plist = doc.first_node("plist");
  XmlNode* root = plist ? plist->first_node("dict") : nullptr;
  XmlNode* frames = root ? dictValue(root, "frames") : nullptr;
  XmlNode* metadata = root ? dictValue(root, "metadata") : nullptr;
  if (!frames || std::strcmp(frames->name(), "dict") != 0) {
    problems.push_back("atlas '" + name + "': no <dict> of frames");
    return false;
  }
  XmlNode* textureName = metadata ? firstOf(metadata, "textureFileName", "realTextureFileName") : nullptr;
  if (!textureName || !*textureName->value()) {
    problems.push_back("atlas '" + name + "': no texture file name in its metadata");
    return false;
  }
  // The texture is a file beside the atlas, never a path elsewhere.
  if (std::strstr(textureName->value(), "..") || textureName->value()[0] == '/') {
    problems.push_back("atlas '" + name + "': texture '" + textureName->value() + "' is outside the atlas's folder");
    return false;
  }
  // "ui/icons.plist" naming "icons.png" gives "ui/icons.png".
  out.texturePath = folderOf(name) + textureName->value();

  // Keys and their dicts are siblings in turn, so each round handles a pair.
  for (XmlNode* key = frames->first_node(); key; key = key->next_sibling()) {
    if (std::strcmp(key->name(), "key") != 0) continue;
    XmlNode* dict = key->next_sibling();
    // Only the key is passed over here. If the next sibling is another key, the following round
    // reads it as a frame of its own.
    if (!dict || std::strcmp(dict->name(), "dict") != 0) {
      problems.push_back("atlas '" + name + "': frame '" + key->value() + "' skipped: no <dict> after its key");
      continue;
    }
    AtlasFrame frame;
    frame.name = key->value();
    std::string error;
    if (parseFrame(dict, frame, error)) {
      out.frames.push_back(frame);
    } else {
      problems.push_back("atlas '" + name + "': frame '" + frame.name + "' skipped: " + error);
    }
    // Steps onto the dict, so that the loop's own advance lands on the next key.
    key = dict;
  }
  return true;
}

// A rotated frame occupies its height across and its width down. One of 40 by 20 at x = 100
// reaches 120 and just fits a texture 120 wide; unswapped it would reach 140 and be dropped.
// Touching the edge is allowed.
void dropFramesOutside(const std::string& name, int width, int height, AtlasContents& atlas,
                       std::vector<std::string>& problems) {
  std::vector<AtlasFrame> inside;
  for (const AtlasFrame& f : atlas.frames) {
    // Frames beyond the texture's edge would sample outside it.
    Size stored = f.rotated ? Size(f.rect.size.height, f.rect.size.width) : f.rect.size;
    if (f.rect.origin.x < 0 || f.rect.origin.y < 0 || f.rect.origin.x + stored.width > static_cast<float>(width) ||
        f.rect.origin.y + stored.height > static_cast<float>(height)) {
      problems.push_back("atlas '" + name + "': frame '" + f.name + "' lies outside its " + std::to_string(width) +
                         "x" + std::to_string(height) + " texture; skipped");
      continue;
    }
    inside.push_back(f);
  }
  atlas.frames.swap(inside);
}

// Stricter than loading: a single skipped frame makes the result false. Only problems added by
// this call count, so one list can gather the findings of several atlases.
bool checkAtlasFile(const std::string& plistPath, std::vector<std::string>& problems) {
  const size_t before = problems.size();
  std::vector<char> bytes;
  std::string error;
  if (!FileUtils::getInstance()->readFile(plistPath, bytes, error)) {
    problems.push_back("atlas '" + plistPath + "': " + error);
    return false;
  }
  AtlasContents atlas;
  if (!readAtlas(plistPath, bytes.data(), bytes.size(), atlas, problems)) return false;
  // Loaded for its width and height; no frame is added to the sprite frame cache.
  Image* image = Image::createWithFile(atlas.texturePath);
  if (!image) {
    problems.push_back("atlas '" + plistPath + "': its texture '" + atlas.texturePath + "' cannot be loaded");
    return false;
  }
  dropFramesOutside(plistPath, image->getWidth(), image->getHeight(), atlas, problems);
  // An atlas without frames is reported here, although addSpriteFramesWithFile() accepts one.
  if (atlas.frames.empty()) problems.push_back("atlas '" + plistPath + "': holds no usable frame");
  return problems.size() == before;
}

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache cache;
  return &cache;
}

// A file already loaded returns at once. A failed load is not recorded, so a later call tries
// again.
bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
  if (isSpriteFramesWithFileLoaded(plistPath)) return true;
  std::vector<char> bytes = FileUtils::getInstance()->getDataFromFile(plistPath);
  std::vector<std::string> problems;
  AtlasContents atlas;
  const bool read = readAtlas(plistPath, bytes.data(), bytes.size(), atlas, problems);
  for (const std::string& problem : problems) logError("%s", problem.c_str());
  if (!read) return false;
  // Emptied so that the messages logged above are not logged again after the bounds check.
  problems.clear();

  Texture2D* texture = TextureCache::getInstance()->addImage(atlas.texturePath);
  if (!texture) {
    logError("atlas '%s': its texture '%s' cannot be loaded", plistPath.c_str(), atlas.texturePath.c_str());
    return false;
  }
  dropFramesOutside(plistPath, texture->getPixelsWide(), texture->getPixelsHigh(), atlas, problems);
  for (const std::string& problem : problems) logError("%s", problem.c_str());
  for (const AtlasFrame& f : atlas.frames) {
    // The cache is keyed by frame name alone, so a frame with the same name from an earlier atlas
    // is replaced.
    addSpriteFrame(SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize), f.name);
  }
  // Recorded only once the frames are in; the texture path is what getAtlasTexture() looks up
  // later.
  m_loadedFiles[plistPath] = atlas.texturePath;
  return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
  return m_loadedFiles.count(plistPath) != 0;
}

// Asks the texture cache anew each time instead of holding a texture of its own. An atlas that is
// not loaded gives null.
Texture2D* SpriteFrameCache::getAtlasTexture(const std::string& plistPath) const {
  auto it = m_loadedFiles.find(plistPath);
  return it == m_loadedFiles.end() ? nullptr : TextureCache::getInstance()->getTextureForKey(it->second);
}

// The new frame is retained before the old one is released. Adding the same object again under its
// name could otherwise destroy it in between.
void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  frame->retain();
  auto [it, added] = m_frames.emplace(name, frame);
  if (!added) {
    it->second->release();
    it->second = frame;
  }
}

// The caller gets no reference of its own and must retain the frame to keep it past its removal or
// replacement.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = m_frames.find(name);
  return it == m_frames.end() ? nullptr : it->second;
}

// The map is emptied before any frame is released, so whatever runs during a release sees an empty
// cache. Frames retained elsewhere live on. Forgetting the loaded files lets the next
// addSpriteFramesWithFile() read them again.
void SpriteFrameCache::removeSpriteFrames() {
  std::unordered_map<std::string, SpriteFrame*> frames;
  frames.swap(m_frames);
  for (auto& entry : frames) entry.second->release();
  m_loadedFiles.clear();
}

}  // namespace engine
