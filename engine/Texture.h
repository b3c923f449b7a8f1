#pragma once
// Textures and images. An Image is pixels in memory (RGBA8); a Texture2D is an image
// uploaded to the renderer. Textures are cached by file path.

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/Ref.h"
#include "engine/Types.h"

namespace engine {

class Renderer;

class Image : public Ref {
 public:
  static Image* create(int width, int height);
  // Loads a PNG (or any format SDL_image reads) by resource path; null with one logged
  // error naming the file when it is missing or not an image.
  static Image* createWithFile(const std::string& path);
  // The same from a file's bytes already read; `path` names it in the messages.
  static Image* createWithBytes(const std::vector<char>& bytes, const std::string& path);
  int getWidth() const { return m_width; }
  int getHeight() const { return m_height; }
  // Rows from the top, 4 bytes per pixel, R G B A.
  std::vector<uint8_t>& getData() { return m_data; }
  const std::vector<uint8_t>& getData() const { return m_data; }
  Color4B getPixel(int x, int y) const;
  bool saveToPNG(const std::string& fullPath) const;

 protected:
  Image() = default;
  int m_width = 0, m_height = 0;
  std::vector<uint8_t> m_data;
};

class Texture2D : public Ref {
 public:
  static Texture2D* createWithImage(const Image* image);
  // A picture kept as its PNG file's bytes (a small part of its pixels' size) until it is
  // first drawn: its size comes from the header, and its chunks are checked now, so that
  // a cut or damaged file is refused here as an undecodable one would be. Null, with one
  // logged error naming the file, when the bytes are not a whole PNG.
  static Texture2D* createWithPngBytes(std::vector<char> bytes, const std::string& path);
  ~Texture2D() override;
  // Still only the file's bytes: nothing has drawn it yet.
  bool isWaitingToDecode() const { return !m_encoded.empty(); }
  // Decodes a picture that waits for its first draw, straight into the renderer's copy.
  // False when it has no pixels: never drawn, or not decodable (logged once, naming the
  // file; it then draws nothing).
  bool decode();
  int getPixelsWide() const { return m_width; }
  int getPixelsHigh() const { return m_height; }
  Size getContentSize() const { return Size(static_cast<float>(m_width), static_cast<float>(m_height)); }
  // Nearest-neighbour (aliased) or linear (antialiased) sampling.
  void setAliasTexParameters();
  void setAntiAliasTexParameters();
  bool isAliased() const { return m_aliased; }
  // The back end's handle (the SDL renderer's TextureSlot).
  void* getBackendHandle() const { return m_handle; }
  // The back end is going away and takes its textures with it: every live texture
  // forgets its handle and draws nothing from then on.
  static void dropAllBackendHandles();

 protected:
  Texture2D();
  friend class RenderTexture;
  int m_width = 0, m_height = 0;
  bool m_aliased = false;
  void* m_handle = nullptr;
  std::vector<char> m_encoded;  // the PNG file, until it is decoded
  bool m_plainPng = false;      // 8-bit RGBA rows, which decode in place
  std::string m_path;           // for the messages about it
  bool madeResident(Renderer* renderer, void* handle);
};


class TextureCache {
 public:
  static TextureCache* getInstance();
  // The texture of an image file (resource path), loaded once; null when it cannot be read.
  Texture2D* addImage(const std::string& path);
  Texture2D* getTextureForKey(const std::string& path) const;
  void removeAllTextures();

 private:
  std::unordered_map<std::string, Texture2D*> m_textures;  // retained
};

}  // namespace engine
