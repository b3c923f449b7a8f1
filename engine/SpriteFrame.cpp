#include "engine/SpriteFrame.h"

#include <rapidxml/rapidxml.hpp>

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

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
  while (*p) {
    if (*p == '{' || *p == '}' || *p == ',' || *p == ' ') {
      ++p;
      continue;
    }
    char* end = nullptr;
    float value = std::strtof(p, &end);
    if (end == p || !std::isfinite(value)) return false;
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

XmlNode* firstOf(XmlNode* dict, const char* name, const char* otherName) {
  XmlNode* value = dictValue(dict, name);
  return value ? value : dictValue(dict, otherName);
}

std::string folderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

struct ParsedFrame {
  std::string name;
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};

// Reads one frame's dict; an error message names what is wrong.
bool parseFrame(XmlNode* dict, ParsedFrame& frame, std::string& error) {
  float n[4];
  XmlNode* rect = firstOf(dict, "frame", "textureRect");
  if (!rect || !parseNumbers(rect->value(), n, 4) || n[2] < 0 || n[3] < 0) {
    error = "no valid frame rectangle";
    return false;
  }
  frame.rect = Rect(n[0], n[1], n[2], n[3]);
  XmlNode* rotated = firstOf(dict, "rotated", "textureRotated");
  frame.rotated = rotated && std::strcmp(rotated->name(), "true") == 0;
  XmlNode* offset = firstOf(dict, "offset", "spriteOffset");
  if (offset && parseNumbers(offset->value(), n, 2)) frame.offset = Vec2(n[0], n[1]);
  XmlNode* source = firstOf(dict, "sourceSize", "spriteSourceSize");
  if (source && parseNumbers(source->value(), n, 2) && n[0] >= 0 && n[1] >= 0) {
    frame.originalSize = Size(n[0], n[1]);
  } else {
    frame.originalSize = Size(frame.rect.size.width, frame.rect.size.height);
  }
  return true;
}

}  // namespace

SpriteFrameCache* SpriteFrameCache::getInstance() {
  static SpriteFrameCache cache;
  return &cache;
}

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plistPath) {
  if (isSpriteFramesWithFileLoaded(plistPath)) return true;
  std::vector<char> text = FileUtils::getInstance()->getDataFromFile(plistPath);
  if (text.empty()) {
    logError("atlas '%s': file missing or empty", plistPath.c_str());
    return false;
  }
  text.push_back('\0');
  rapidxml::xml_document<char> doc;
  try {
    doc.parse<0>(text.data());
  } catch (const rapidxml::parse_error& e) {
    logError("atlas '%s': malformed XML (%s)", plistPath.c_str(), e.what());
    return false;
  }
  XmlNode* plist = doc.first_node("plist");
  XmlNode* root = plist ? plist->first_node("dict") : nullptr;
  XmlNode* frames = root ? dictValue(root, "frames") : nullptr;
  XmlNode* metadata = root ? dictValue(root, "metadata") : nullptr;
  if (!frames || std::strcmp(frames->name(), "dict") != 0) {
    logError("atlas '%s': no <dict> of frames", plistPath.c_str());
    return false;
  }
  XmlNode* textureName = metadata ? firstOf(metadata, "textureFileName", "realTextureFileName") : nullptr;
  if (!textureName || !*textureName->value()) {
    logError("atlas '%s': no texture file name in its metadata", plistPath.c_str());
    return false;
  }
  // The texture is a file beside the atlas, never a path elsewhere.
  if (std::strstr(textureName->value(), "..") || textureName->value()[0] == '/') {
    logError("atlas '%s': texture '%s' is outside the atlas's folder", plistPath.c_str(), textureName->value());
    return false;
  }

  std::vector<ParsedFrame> parsed;
  for (XmlNode* key = frames->first_node(); key; key = key->next_sibling()) {
    if (std::strcmp(key->name(), "key") != 0) continue;
    XmlNode* dict = key->next_sibling();
    if (!dict || std::strcmp(dict->name(), "dict") != 0) {
      logError("atlas '%s': frame '%s' skipped: no <dict> after its key", plistPath.c_str(), key->value());
      continue;
    }
    ParsedFrame frame;
    frame.name = key->value();
    std::string error;
    if (parseFrame(dict, frame, error)) {
      parsed.push_back(frame);
    } else {
      logError("atlas '%s': frame '%s' skipped: %s", plistPath.c_str(), frame.name.c_str(), error.c_str());
    }
    key = dict;
  }

  std::string texturePath = folderOf(plistPath) + textureName->value();
  Texture2D* texture = TextureCache::getInstance()->addImage(texturePath);
  if (!texture) {
    logError("atlas '%s': its texture '%s' cannot be loaded", plistPath.c_str(), texturePath.c_str());
    return false;
  }
  for (const ParsedFrame& f : parsed) {
    // Frames beyond the texture's edge would sample outside it.
    Size stored = f.rotated ? Size(f.rect.size.height, f.rect.size.width) : f.rect.size;
    if (f.rect.origin.x < 0 || f.rect.origin.y < 0 || f.rect.origin.x + stored.width > texture->getPixelsWide() ||
        f.rect.origin.y + stored.height > texture->getPixelsHigh()) {
      logError("atlas '%s': frame '%s' lies outside its %dx%d texture; skipped", plistPath.c_str(), f.name.c_str(),
               texture->getPixelsWide(), texture->getPixelsHigh());
      continue;
    }
    addSpriteFrame(SpriteFrame::create(texture, f.rect, f.rotated, f.offset, f.originalSize), f.name);
  }
  m_loadedFiles[plistPath] = true;
  return true;
}

bool SpriteFrameCache::isSpriteFramesWithFileLoaded(const std::string& plistPath) const {
  return m_loadedFiles.count(plistPath) != 0;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
  if (!frame) return;
  frame->retain();
  auto [it, added] = m_frames.emplace(name, frame);
  if (!added) {
    it->second->release();
    it->second = frame;
  }
}

SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
  auto it = m_frames.find(name);
  return it == m_frames.end() ? nullptr : it->second;
}

void SpriteFrameCache::removeSpriteFrames() {
  std::unordered_map<std::string, SpriteFrame*> frames;
  frames.swap(m_frames);
  for (auto& entry : frames) entry.second->release();
  m_loadedFiles.clear();
}

}  // namespace engine
