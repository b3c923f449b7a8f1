#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine::sdl {

namespace {

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

}  // namespace

SdlRenderer* SdlRenderer::createWindowed(const char* title, int width, int height) {
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height,
                                        SDL_WINDOW_RESIZABLE);
  if (!window) {
    logError("cannot open a %dx%d window: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
  if (!renderer) {
    logError("cannot create a renderer for the window: %s", SDL_GetError());
    SDL_DestroyWindow(window);
    return nullptr;
  }
  // The picture keeps the logical size and scales to whatever size the window takes.
  SDL_RenderSetLogicalSize(renderer, width, height);
  auto* r = new SdlRenderer();
  r->m_window = window;
  r->m_renderer = renderer;
  r->m_width = r->m_targetWidth = width;
  r->m_height = r->m_targetHeight = height;
  return r;
}

SdlRenderer* SdlRenderer::createHeadless(int width, int height) {
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  if (!surface) {
    logError("cannot create a %dx%d off-screen surface: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_Renderer* renderer = SDL_CreateSoftwareRenderer(surface);
  if (!renderer) {
    logError("cannot create a software renderer: %s", SDL_GetError());
    SDL_FreeSurface(surface);
    return nullptr;
  }
  auto* r = new SdlRenderer();
  r->m_surface = surface;
  r->m_renderer = renderer;
  r->m_width = r->m_targetWidth = width;
  r->m_height = r->m_targetHeight = height;
  return r;
}

SdlRenderer::~SdlRenderer() {
  // Destroying the renderer destroys every texture it made.
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  if (m_surface) SDL_FreeSurface(m_surface);
  if (m_window) SDL_DestroyWindow(m_window);
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
  setTarget(nullptr);
  clear(clearColor);
}

void SdlRenderer::clear(const Color4B& color) {
  SDL_RenderSetClipRect(m_renderer, nullptr);
  SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
  SDL_RenderClear(m_renderer);
}

void SdlRenderer::applyClip(int clip, const RenderQueue& queue) {
  if (clip < 0) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  const Rect& r = queue.clips()[static_cast<size_t>(clip)];
  // Screen rectangles have their origin at the bottom left; SDL's at the top left.
  int x0 = static_cast<int>(std::lround(r.getMinX()));
  int x1 = static_cast<int>(std::lround(r.getMaxX()));
  int top = static_cast<int>(std::lround(static_cast<float>(m_targetHeight) - r.getMaxY()));
  int bottom = static_cast<int>(std::lround(static_cast<float>(m_targetHeight) - r.getMinY()));
  SDL_Rect rect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
  SDL_RenderSetClipRect(m_renderer, &rect);
}

void SdlRenderer::flush() {
  if (m_indices.empty()) return;
  SDL_BlendMode mode = m_batchAdditive ? SDL_BLENDMODE_ADD : SDL_BLENDMODE_BLEND;
  if (m_batchTexture) {
    SDL_SetTextureBlendMode(m_batchTexture, mode);
  } else {
    SDL_SetRenderDrawBlendMode(m_renderer, mode);
  }
  SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                     m_indices.data(), static_cast<int>(m_indices.size()));
  m_vertices.clear();
  m_indices.clear();
}

namespace {

// An axis-aligned quad (corners bottom-left, bottom-right, top-right, top-left) cut to
// 0..w x 0..h, its texture coordinates moved in proportion. The software renderer takes
// whole texels of the source, so a textured quad is cut on a texel's edge (it may reach
// up to one texel past the target). Other quads stay as they are.
void clipUprightQuad(Vec2 (&c)[4], Vec2 (&uv)[4], float w, float h, int texW, int texH) {
  const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x &&
                       uv[0].y == uv[1].y && uv[2].y == uv[3].y && uv[1].x == uv[2].x;
  if (!upright || c[0].x == c[1].x || c[0].y == c[3].y) return;
  auto cut = [](double a, double b, double ua, double ub, double limit, int texels, float& na, float& nb, float& nua,
                float& nub) {
    const double ca = std::clamp(a, 0.0, limit), cb = std::clamp(b, 0.0, limit);
    double ta = ua + (ca - a) / (b - a) * (ub - ua);
    double tb = ua + (cb - a) / (b - a) * (ub - ua);
    if (texels > 0 && ua != ub) {
      // Outward to whole texels, never past the quad's own picture.
      const double n = texels;
      ta = (ua < ub ? std::floor(ta * n + 1e-6) : std::ceil(ta * n - 1e-6)) / n;
      tb = (ua < ub ? std::ceil(tb * n - 1e-6) : std::floor(tb * n + 1e-6)) / n;
      ta = std::clamp(ta, std::min(ua, ub), std::max(ua, ub));
      tb = std::clamp(tb, std::min(ua, ub), std::max(ua, ub));
    }
    na = static_cast<float>(a + (ta - ua) / (ub - ua) * (b - a));
    nb = static_cast<float>(a + (tb - ua) / (ub - ua) * (b - a));
    if (ua == ub) na = static_cast<float>(ca), nb = static_cast<float>(cb);
    nua = static_cast<float>(ta);
    nub = static_cast<float>(tb);
  };
  float x0, x1, u0, u1, y0, y1, v0, v1;
  cut(c[0].x, c[1].x, uv[0].x, uv[1].x, w, texW, x0, x1, u0, u1);
  cut(c[0].y, c[3].y, uv[0].y, uv[3].y, h, texH, y0, y1, v0, v1);
  c[0] = Vec2(x0, y0), c[1] = Vec2(x1, y0), c[2] = Vec2(x1, y1), c[3] = Vec2(x0, y1);
  uv[0] = Vec2(u0, v0), uv[1] = Vec2(u1, v0), uv[2] = Vec2(u1, v1), uv[3] = Vec2(u0, v1);
}

}  // namespace

void SdlRenderer::drawQueue(const RenderQueue& queue) {
  const float w = static_cast<float>(m_targetWidth), h = static_cast<float>(m_targetHeight);
  int clip = -2;  // none applied yet
  bool clipEmpty = false;
  for (const DrawCommand& cmd : queue.commands()) {
    if (cmd.color.a == 0) continue;
    SDL_Texture* texture = nullptr;
    if (cmd.kind == DrawCommand::Kind::TexturedQuad) {
      if (!cmd.texture || !cmd.texture->getBackendHandle()) continue;
      texture = static_cast<SDL_Texture*>(cmd.texture->getBackendHandle());
    }
    // Quads wholly outside the target cost nothing.
    float minX = cmd.corners[0].x, maxX = minX, minY = cmd.corners[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
      minX = std::min(minX, cmd.corners[i].x);
      maxX = std::max(maxX, cmd.corners[i].x);
      minY = std::min(minY, cmd.corners[i].y);
      maxY = std::max(maxY, cmd.corners[i].y);
    }
    if (maxX <= 0 || minX >= w || maxY <= 0 || minY >= h) continue;

    if (cmd.clip != clip || texture != m_batchTexture || cmd.additive != m_batchAdditive) {
      flush();
      if (cmd.clip != clip) {
        clip = cmd.clip;
        applyClip(clip, queue);
        clipEmpty = clip >= 0 && (queue.clips()[static_cast<size_t>(clip)].size.width <= 0 ||
                                  queue.clips()[static_cast<size_t>(clip)].size.height <= 0);
      }
      m_batchTexture = texture;
      m_batchAdditive = cmd.additive;
    }
    if (clipEmpty) continue;
    int base = static_cast<int>(m_vertices.size());
    SDL_Color color = toSdl(cmd.color);
    const bool turnedUv = cmd.uvs[0].x != cmd.uvs[3].x;
    Vec2 corners[4] = {cmd.corners[0], cmd.corners[1], cmd.corners[2], cmd.corners[3]};
    Vec2 uvs[4] = {cmd.uvs[0], cmd.uvs[1], cmd.uvs[2], cmd.uvs[3]};
    // The software renderer scales a rectangle that crosses the target's edge through a
    // scratch surface of the whole rectangle: a control sized to the screen's height
    // costs height squared each frame. Cut upright rectangles to the target first.
    if (!turnedUv) {
      clipUprightQuad(corners, uvs, w, h, cmd.texture ? cmd.texture->getPixelsWide() : 0,
                      cmd.texture ? cmd.texture->getPixelsHigh() : 0);
    }
    for (int i = 0; i < 4; ++i) {
      m_vertices.push_back(SDL_Vertex{SDL_FPoint{corners[i].x, h - corners[i].y}, color, SDL_FPoint{uvs[i].x, uvs[i].y}});
    }
    // Corners go bottom-left, bottom-right, top-right, top-left: two triangles. Split
    // along this diagonal, the software renderer copies an upright quad as a rectangle;
    // a frame stored turned in its atlas must take the triangle path instead, which
    // honours its texture coordinates.
    static const int kUpright[6] = {0, 1, 3, 1, 2, 3};
    static const int kTurned[6] = {0, 1, 2, 0, 2, 3};
    for (int i : turnedUv ? kTurned : kUpright) m_indices.push_back(base + i);
  }
  flush();
  m_batchTexture = nullptr;
  SDL_RenderSetClipRect(m_renderer, nullptr);
}

void SdlRenderer::endFrame() { SDL_RenderPresent(m_renderer); }

void* SdlRenderer::createTexture(int width, int height, const uint8_t* rgba) {
  SDL_Texture* texture =
      SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, width, height);
  if (!texture) {
    logError("cannot create a %dx%d texture: %s", width, height, SDL_GetError());
    return nullptr;
  }
  if (rgba) SDL_UpdateTexture(texture, nullptr, rgba, width * 4);
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void* SdlRenderer::createTargetTexture(int width, int height) {
  SDL_Texture* texture =
      SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) {
    logError("cannot create a %dx%d render target: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  return texture;
}

void SdlRenderer::destroyTexture(void* handle) {
  if (handle) SDL_DestroyTexture(static_cast<SDL_Texture*>(handle));
}

void SdlRenderer::setTextureFiltering(void* handle, bool linear) {
  if (handle) SDL_SetTextureScaleMode(static_cast<SDL_Texture*>(handle), linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlRenderer::setTarget(void* targetHandle) {
  auto* texture = static_cast<SDL_Texture*>(targetHandle);
  if (SDL_SetRenderTarget(m_renderer, texture) != 0) {
    logError("cannot draw into the render target: %s", SDL_GetError());
    texture = nullptr;
    SDL_SetRenderTarget(m_renderer, nullptr);
  }
  if (texture) {
    SDL_QueryTexture(texture, nullptr, nullptr, &m_targetWidth, &m_targetHeight);
  } else {
    m_targetWidth = m_width;
    m_targetHeight = m_height;
  }
}

bool SdlRenderer::readPixels(int width, int height, std::vector<uint8_t>& rgba) {
  // Callers size their pictures by what they ask for, so a part is no answer.
  if (width <= 0 || height <= 0 || width > m_targetWidth || height > m_targetHeight) {
    logError("cannot read %dx%d pixels from a %dx%d target", width, height, m_targetWidth, m_targetHeight);
    return false;
  }
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  SDL_Rect rect{0, 0, width, height};
  if (SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
    logError("cannot read the drawn pixels back: %s", SDL_GetError());
    return false;
  }
  return true;
}

Vec2 SdlRenderer::windowToScreen(int x, int y) const {
  float lx = static_cast<float>(x), ly = static_cast<float>(y);
  if (m_window) SDL_RenderWindowToLogical(m_renderer, x, y, &lx, &ly);
  return Vec2(lx, static_cast<float>(m_height) - ly);
}

SDL_Window* getWindow() {
  auto* r = dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer());
  return r ? r->getWindow() : nullptr;
}

Vec2 windowToScreen(int x, int y) {
  auto* r = dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer());
  if (!r) return Vec2(static_cast<float>(x), Director::getInstance()->getVisibleSize().height - static_cast<float>(y));
  return r->windowToScreen(x, y);
}

}  // namespace engine::sdl
