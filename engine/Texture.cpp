/*
 * Turns image files and raw pixels into textures for the renderer, and caches them by path.
 * TextureCache::addImage hands PNG bytes to createWithPngBytes, which keeps them compressed until
 * decode() fills a renderer texture and drops them; other formats are decoded at once into an
 * Image and uploaded by createWithImage. Both ways need the director's renderer to exist first.
 * Live textures register in one shared set, through which dropAllBackendHandles clears their
 * handles when the back end goes away.
 */
#include "engine/Texture.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstring>
#include <unordered_set>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/PngReader.h"
#include "engine/Renderer.h"

namespace engine {

// --- Image ----------------------------------------------------------------------

Image* Image::create(int width, int height) {
  // The limit keeps the buffer at 16384 x 16384 x 4 bytes, 1 GiB, at most, and a row at 65536
  // bytes, so int arithmetic on a row's length cannot overflow.
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    logError("an image of %dx%d pixels cannot be made", width, height);
    return nullptr;
  }
  auto* image = new Image();
  image->m_width = width;
  image->m_height = height;
  image->m_data.assign(static_cast<size_t>(width) * static_cast<size_t>(height) * 4, 0);
  image->autorelease();
  return image;
}

Image* Image::createWithFile(const std::string& path) {
  std::vector<char> bytes = FileUtils::getInstance()->getDataFromFile(path);
  if (bytes.empty()) {
    logError("image '%s': file missing or empty", path.c_str());
    return nullptr;
  }
  return createWithBytes(bytes, path);
}

Image* Image::createWithBytes(const std::vector<char>& bytes, const std::string& path) {
  SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  // The 1 makes IMG_Load_RW close the stream, on failure too. The stream only points into `bytes`,
  // which must outlive this call; the surface has pixels of its own.
  SDL_Surface* loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  if (!loaded) {
    logError("image '%s': not a readable image (%s)", path.c_str(), IMG_GetError());
    return nullptr;
  }
  SDL_Surface* rgba = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
  SDL_FreeSurface(loaded);
  if (!rgba) {
    logError("image '%s': cannot convert its pixels (%s)", path.c_str(), SDL_GetError());
    return nullptr;
  }
  Image* image = create(rgba->w, rgba->h);
  if (image) {
    SDL_LockSurface(rgba);
    for (int y = 0; y < rgba->h; ++y) {
      // Copied row by row because a surface's rows are `pitch` bytes apart, which may be more than
      // width * 4, while the image's rows are packed without gaps.
      std::memcpy(image->m_data.data() + static_cast<size_t>(y) * static_cast<size_t>(rgba->w) * 4,
                  static_cast<const uint8_t*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch,
                  static_cast<size_t>(rgba->w) * 4);
    }
    SDL_UnlockSurface(rgba);
  }
  SDL_FreeSurface(rgba);
  return image;
}

Color4B Image::getPixel(int x, int y) const {
  if (x < 0 || y < 0 || x >= m_width || y >= m_height) return Color4B(0, 0, 0, 0);
  // For a 10-pixel-wide image, pixel (2, 1) starts at byte (1 * 10 + 2) * 4 = 48.
  const uint8_t* p = m_data.data() + (static_cast<size_t>(y) * static_cast<size_t>(m_width) + static_cast<size_t>(x)) * 4;
  return Color4B(p[0], p[1], p[2], p[3]);
}

bool Image::saveToPNG(const std::string& fullPath) const {
  if (m_data.empty()) {
    logError("image to '%s': nothing to save", fullPath.c_str());
    return false;
  }
  // The surface borrows m_data rather than copying it, so freeing the surface leaves the pixels
  // alone. The const_cast is sound because saving only reads them.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<uint8_t*>(m_data.data()), m_width, m_height, 32,
                                                            m_width * 4, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    logError("image to '%s': %s", fullPath.c_str(), SDL_GetError());
    return false;
  }
  // Never over a pipe, a device or a folder, and never waiting on one.
  std::string error;
  std::FILE* file = FileUtils::openForWriting(fullPath, error);
  if (!file) {
    logError("cannot write the PNG: %s", error.c_str());
    SDL_FreeSurface(surface);
    return false;
  }
  SDL_RWops* out = SDL_RWFromFP(file, SDL_TRUE);
  // With SDL_TRUE the stream owns the file, and the 1 given to IMG_SavePNG_RW closes both. Only
  // when no stream was made does the file still have to be closed here.
  if (!out) std::fclose(file);
  bool ok = out && IMG_SavePNG_RW(surface, out, 1) == 0;
  if (!ok) logError("cannot write the PNG '%s': %s", fullPath.c_str(), out ? IMG_GetError() : SDL_GetError());
  SDL_FreeSurface(surface);
  return ok;
}

// --- Texture2D ------------------------------------------------------------------

namespace {
// Holds plain pointers without retaining them, so a texture must leave the set in its destructor.
// Being a function's static, the set is built on first use, whatever the order in which other
// statics start.
std::unordered_set<Texture2D*>& liveTextures() {
  static std::unordered_set<Texture2D*> textures;
  return textures;
}
}  // namespace

Texture2D::Texture2D() { liveTextures().insert(this); }

Texture2D::~Texture2D() {
  liveTextures().erase(this);
  // The handle is null for a picture never decoded and after dropAllBackendHandles, so nothing is
  // handed back to a back end that has already gone.
  if (m_handle) {
    if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->destroyTexture(m_handle);
  }
}

void Texture2D::dropAllBackendHandles() {
  for (Texture2D* texture : liveTextures()) {
    texture->m_handle = nullptr;
    // The waiting bytes go too, swapped out so that their memory is really freed. decode() then
    // finds neither bytes nor handle and returns false without trying to upload.
    std::vector<char>().swap(texture->m_encoded);
  }
}

Texture2D* Texture2D::createWithPngBytes(std::vector<char> bytes, const std::string& path) {
  PngInfo info;
  std::string error;
  if (!readPngInfo(bytes.data(), bytes.size(), info, error)) {
    logError("image '%s': %s", path.c_str(), error.c_str());
    return nullptr;
  }
  if (!Director::getInstance()->getRenderer()) {
    logError("a texture cannot be made before the director opens its window");
    return nullptr;
  }
  auto* texture = new Texture2D();
  texture->m_width = info.width;
  texture->m_height = info.height;
  texture->m_plainPng = info.plainRgba;
  // Taken by value and moved, so the file is not held twice. While m_encoded is not empty the
  // texture counts as waiting, and m_handle stays null until decode().
  texture->m_encoded = std::move(bytes);
  texture->m_encoded.shrink_to_fit();
  texture->m_path = path;
  texture->autorelease();
  return texture;
}

// Makes one attempt per picture: the bytes are given up before decoding, so after a failure later
// calls return false at the first line without logging again. Without a renderer the bytes are
// kept, and a later call can still decode them.
bool Texture2D::decode() {
  if (m_encoded.empty()) return m_handle != nullptr;
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) return false;
  if (m_plainPng && canDecodePngInPlace()) {
    // Row by row straight into the texture: no second copy of the picture, even for a
    // moment (a page decoded in the world, with every other page held, sets the peak).
    const std::vector<char> bytes = std::move(m_encoded);
    // A moved-from vector has no promised content, and an empty m_encoded is what marks the
    // picture as no longer waiting. The bytes now live in the local and are freed on return.
    m_encoded.clear();
    std::string error;
    void* handle = renderer->createTextureFilled(m_width, m_height, [&](uint32_t* words, int pitch) {
      return decodePngInPlace(bytes.data(), bytes.size(), words, pitch, error);
    });
    if (!handle) {
      // An empty `error` means the row decoder gave no reason, so the message blames the making of
      // the texture instead.
      logError("image '%s': not a readable image (%s); it draws nothing", m_path.c_str(),
               error.empty() ? "no texture could be made" : error.c_str());
      return false;
    }
    return madeResident(renderer, handle);
  }
  SDL_Surface* loaded = nullptr;
  {
    // The inner block frees the file's bytes as soon as the surface exists, before the conversion
    // and the upload take their own memory.
    const std::vector<char> bytes = std::move(m_encoded);
    m_encoded.clear();
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
    loaded = rw ? IMG_Load_RW(rw, 1) : nullptr;
  }
  if (!loaded) {
    logError("image '%s': not a readable image (%s); it draws nothing", m_path.c_str(), IMG_GetError());
    return false;
  }
  // The texture is made at the header's size but filled by the surface's own, so a larger picture
  // would be written past the end of the texture's rows. The header's size may also have been used
  // for layout already.
  if (loaded->w != m_width || loaded->h != m_height) {
    logError("image '%s': decoded as %dx%d pixels, its header says %dx%d; it draws nothing", m_path.c_str(), loaded->w,
             loaded->h, m_width, m_height);
    SDL_FreeSurface(loaded);
    return false;
  }
  // Pixels with their own alpha go straight into the texture; any other kind (a palette,
  // a colour key, grey) is made into such pixels first.
  SDL_Surface* source = loaded;
  const Uint32 format = loaded->format->format;
  // SDL_ConvertPixels below is told only a pixel format, not a palette or a colour key. Converting
  // the surface first applies both, turning colour-keyed pixels transparent.
  if (SDL_HasColorKey(loaded) || (format != SDL_PIXELFORMAT_RGBA32 && format != SDL_PIXELFORMAT_ARGB8888)) {
    source = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!source) {
      logError("image '%s': cannot convert its pixels (%s); it draws nothing", m_path.c_str(), SDL_GetError());
      return false;
    }
  }
  void* handle = renderer->createTextureFilled(m_width, m_height, [source](uint32_t* words, int pitch) {
    SDL_LockSurface(source);
    // The renderer's words are ARGB8888, so opaque red is 0xFFFF0000. `pitch` is the distance
    // between the destination's rows in bytes, not in words.
    const bool ok = SDL_ConvertPixels(source->w, source->h, source->format->format, source->pixels, source->pitch,
                                      SDL_PIXELFORMAT_ARGB8888, words, pitch) == 0;
    SDL_UnlockSurface(source);
    return ok;
  });
  SDL_FreeSurface(source);
  if (!handle) {
    logError("image '%s': its %dx%d texture cannot be made; it draws nothing", m_path.c_str(), m_width, m_height);
    return false;
  }
  return madeResident(renderer, handle);
}

// The last step of both decoding paths. It applies the sampling chosen while the picture was still
// waiting, when there was no handle to set it on.
bool Texture2D::madeResident(Renderer* renderer, void* handle) {
  m_handle = handle;
  renderer->setTextureFiltering(handle, !m_aliased);
  logDebug("image '%s' decoded (%dx%d)", m_path.c_str(), m_width, m_height);
  return true;
}

Texture2D* Texture2D::createWithImage(const Image* image) {
  if (!image || image->getData().empty()) return nullptr;
  Renderer* renderer = Director::getInstance()->getRenderer();
  if (!renderer) {
    logError("a texture cannot be made before the director opens its window");
    return nullptr;
  }
  void* handle = renderer->createTexture(image->getWidth(), image->getHeight(), image->getData().data());
  if (!handle) return nullptr;
  auto* texture = new Texture2D();
  texture->m_width = image->getWidth();
  texture->m_height = image->getHeight();
  // m_encoded stays empty, so such a texture never waits: decode() returns true at once for as
  // long as the handle lasts.
  texture->m_handle = handle;
  renderer->setTextureFiltering(handle, true);
  texture->autorelease();
  return texture;
}

void Texture2D::setAliasTexParameters() {
  // Remembered as well as applied, since a waiting picture has no handle yet and madeResident
  // reads the flag later.
  m_aliased = true;
  if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->setTextureFiltering(m_handle, false);
}

void Texture2D::setAntiAliasTexParameters() {
  m_aliased = false;
  if (Renderer* renderer = Director::getInstance()->getRenderer()) renderer->setTextureFiltering(m_handle, true);
}

// --- TextureCache ---------------------------------------------------------------

TextureCache* TextureCache::getInstance() {
  static TextureCache cache;
  return &cache;
}

// Only successes are cached: a path that fails is read, and its error logged, again on the next
// call.
Texture2D* TextureCache::addImage(const std::string& path) {
  if (Texture2D* cached = getTextureForKey(path)) return cached;
  std::vector<char> bytes = FileUtils::getInstance()->getDataFromFile(path);
  if (bytes.empty()) {
    logError("image '%s': file missing or empty", path.c_str());
    return nullptr;
  }
  Texture2D* texture = nullptr;
  if (looksLikePng(bytes.data(), bytes.size())) {
    // Decoded when first drawn: an atlas page that a run never shows never takes its
    // pixels' memory, and start-up decodes only what the first screens draw.
    texture = Texture2D::createWithPngBytes(std::move(bytes), path);
  } else {
    Image* image = Image::createWithBytes(bytes, path);
    if (!image) return nullptr;
    texture = Texture2D::createWithImage(image);
    // The renderer keeps its own copy: the picture's pixels go now, not at the frame's end.
    std::vector<uint8_t>().swap(image->getData());
  }
  if (!texture) return nullptr;
  // The cache's own reference. The texture is autoreleased, so without this the map would be left
  // with a dangling pointer once the pool lets go.
  texture->retain();
  m_textures[path] = texture;
  return texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& path) const {
  auto it = m_textures.find(path);
  return it == m_textures.end() ? nullptr : it->second;
}

void TextureCache::removeAllTextures() {
  std::unordered_map<std::string, Texture2D*> textures;
  // The map is emptied before anything is released, so code run by a destructor cannot find a
  // dying texture in it. A texture retained elsewhere lives on, but asking for its path again
  // loads a second one.
  textures.swap(m_textures);
  for (auto& entry : textures) entry.second->release();
}

}  // namespace engine
