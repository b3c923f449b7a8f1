#pragma once
// A sprite frame is a rectangle of a texture with the trimming information of its
// atlas. The frame cache loads atlases (an XML property list beside its PNG) and finds
// frames by name.

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Texture2D;

class SpriteFrame : public Ref {
 public:
  // rect: the frame's pixels in the texture (top-left origin, as in the atlas);
  // rotated: stored turned 90 degrees clockwise in the texture (rect keeps the upright
  // width and height; in the texture it covers height x width from the same origin); offset: centre offset of
  // the trimmed image within the original; originalSize: the untrimmed size.
  static SpriteFrame* create(Texture2D* texture, const Rect& rect, bool rotated, const Vec2& offset,
                             const Size& originalSize);
  ~SpriteFrame() override;
  Texture2D* getTexture() const { return m_texture; }
  const Rect& getRect() const { return m_rect; }
  bool isRotated() const { return m_rotated; }
  const Vec2& getOffset() const { return m_offset; }
  const Size& getOriginalSize() const { return m_originalSize; }

 protected:
  SpriteFrame() = default;
  Texture2D* m_texture = nullptr;  // retained
  Rect m_rect;
  bool m_rotated = false;
  Vec2 m_offset;
  Size m_originalSize;
};

// What an atlas file says, before any texture is loaded.
struct AtlasFrame {
  std::string name;
  Rect rect;
  bool rotated = false;
  Vec2 offset;
  Size originalSize;
};
struct AtlasContents {
  std::string texturePath;  // resource path of the texture beside the atlas
  std::vector<AtlasFrame> frames;
};

// The atlas reader the game and the content check share. Reads an atlas's bytes (`name`
// is its resource path, used for the texture's folder and the messages). Each frame
// skipped adds a message to `problems`; false (with the reason added) when the atlas
// gives nothing usable: empty, nested too deep, malformed, no frames, no texture.
bool readAtlas(const std::string& name, const char* bytes, size_t size, AtlasContents& out,
               std::vector<std::string>& problems);
// Drops (and reports) the frames that do not lie inside a texture of width x height.
void dropFramesOutside(const std::string& name, int width, int height, AtlasContents& atlas,
                       std::vector<std::string>& problems);
// What loading the atlas would report, without making a texture: the file, its XML, its
// texture image and every frame inside it. True when nothing is wrong.
bool checkAtlasFile(const std::string& plistPath, std::vector<std::string>& problems);

class SpriteFrameCache {
 public:
  static SpriteFrameCache* getInstance();
  // Loads an atlas by resource path ("res/main0.plist"); the texture named in its
  // metadata is looked up beside it. A missing or malformed file logs one error naming
  // it and adds nothing. Loading the same file twice adds nothing new.
  bool addSpriteFramesWithFile(const std::string& plistPath);
  bool isSpriteFramesWithFileLoaded(const std::string& plistPath) const;
  // The texture of an atlas loaded by that path, or null.
  Texture2D* getAtlasTexture(const std::string& plistPath) const;
  void addSpriteFrame(SpriteFrame* frame, const std::string& name);
  // The frame of that name ("tree.png"), or null: callers check.
  SpriteFrame* getSpriteFrameByName(const std::string& name) const;
  void removeSpriteFrames();
  size_t getFrameCount() const { return m_frames.size(); }

 private:
  std::unordered_map<std::string, SpriteFrame*> m_frames;  // retained
  std::unordered_map<std::string, std::string> m_loadedFiles;  // atlas path to its texture's path
};

}  // namespace engine
