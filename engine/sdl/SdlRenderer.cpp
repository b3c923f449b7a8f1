#include "engine/sdl/SdlRenderer.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <memory>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine::sdl {

namespace {

SDL_Color toSdl(const Color4B& c) { return SDL_Color{c.r, c.g, c.b, c.a}; }

bool inUnit(float value) { return value >= 0.0f && value <= 1.0f; }

bool isOpaqueFill(const DrawCommand& cmd) {
  return cmd.kind == DrawCommand::Kind::SolidQuad && !cmd.additive && cmd.color.a == 255;
}

SDL_BlendMode blendOf(const DrawCommand& cmd) {
  if (cmd.additive) return SDL_BLENDMODE_ADD;
  // An opaque fill (the ground's colour) needs no read of what lies below.
  return isOpaqueFill(cmd) ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
}

// The texture's interval of a parameter (s or t, 0..1 along one side of the quad) for
// which one texture coordinate, uv0 + param * step, stays inside 0..1.
void limitParam(float uv0, float step, float& lo, float& hi) {
  float a = (0.0f - uv0) / step, b = (1.0f - uv0) / step;
  if (a > b) std::swap(a, b);
  lo = std::max(lo, a);
  hi = std::min(hi, b);
}

}  // namespace

bool cropToTexture(Vec2 corners[4], Vec2 uvs[4], bool& cropped) {
  cropped = false;
  bool inside = true;
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(uvs[i].x) || !std::isfinite(uvs[i].y)) return false;
    inside = inside && inUnit(uvs[i].x) && inUnit(uvs[i].y);
  }
  if (inside) return true;
  // The quad is c0 + s (c1 - c0) + t (c3 - c0) for s, t in 0..1, and so are its texture
  // coordinates; a frame maps each texture axis to one side of the quad.
  const Vec2 ds = uvs[1] - uvs[0], dt = uvs[3] - uvs[0];
  float sLo = 0, sHi = 1, tLo = 0, tHi = 1;
  const float comps[2][3] = {{uvs[0].x, ds.x, dt.x}, {uvs[0].y, ds.y, dt.y}};
  for (const auto& c : comps) {
    if (c[1] != 0 && c[2] != 0) return false;  // not a frame's rectangle
    if (c[1] != 0) {
      limitParam(c[0], c[1], sLo, sHi);
    } else if (c[2] != 0) {
      limitParam(c[0], c[2], tLo, tHi);
    } else if (!inUnit(c[0])) {
      return false;
    }
  }
  if (!(sLo < sHi) || !(tLo < tHi)) return false;
  const Vec2 c0 = corners[0], es = corners[1] - corners[0], et = corners[3] - corners[0];
  const Vec2 u0 = uvs[0];
  const float ss[4] = {sLo, sHi, sHi, sLo}, ts[4] = {tLo, tLo, tHi, tHi};
  for (int i = 0; i < 4; ++i) {
    corners[i] = c0 + es * ss[i] + et * ts[i];
    const Vec2 uv = u0 + ds * ss[i] + dt * ts[i];
    uvs[i] = Vec2(std::clamp(uv.x, 0.0f, 1.0f), std::clamp(uv.y, 0.0f, 1.0f));
  }
  cropped = true;
  return true;
}

SdlRenderer* SdlRenderer::createWindowed(const char* title, int width, int height, int windowWidth, int windowHeight) {
  SDL_Window* window = SDL_CreateWindow(title, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowWidth,
                                        windowHeight, SDL_WINDOW_RESIZABLE);
  if (!window) {
    logError("cannot open a %dx%d window: %s", windowWidth, windowHeight, SDL_GetError());
    return nullptr;
  }
  // Presenting in step with the display keeps frames from tearing; a driver that cannot
  // gives a renderer without, and the frame loop paces itself as before.
  SDL_Renderer* renderer = SDL_CreateRenderer(
      window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
  if (!renderer) renderer = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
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
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_PRESENTVSYNC)) {
    SDL_DisplayMode mode{};
    int display = SDL_GetWindowDisplayIndex(window);
    int hz = display >= 0 && SDL_GetCurrentDisplayMode(display, &mode) == 0 ? mode.refresh_rate : 0;
    r->m_vsyncInterval = 1.0 / (hz > 0 ? hz : 60);
  }
  logInfo("drawing with SDL's %s renderer%s", info.name ? info.name : "unknown",
          r->m_vsyncInterval > 0 ? ", in step with the display" : "");
  return r;
}

SdlRenderer* SdlRenderer::createHeadless(int width, int height) {
  // The surface has no alpha: SDL has fast blitters for it, and a screen shows none.
  SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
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
  r->m_ownRaster = true;
  return r;
}

SdlRenderer::~SdlRenderer() {
  dropStretched();
  // Destroying the renderer destroys every texture it made.
  if (m_renderer) SDL_DestroyRenderer(m_renderer);
  for (TextureSlot* slot : m_slots) delete slot;
  if (m_surface) SDL_FreeSurface(m_surface);
  if (m_window) SDL_DestroyWindow(m_window);
}

void SdlRenderer::refused(const char* what, uint64_t quads) {
  ++m_stats.failedCalls;
  m_stats.quadsLost += quads;
  if (!m_loggedRefusal) {
    // Once: a refusal repeats every frame, and the count tells how often.
    logError("SDL refused to %s (%llu quads lost): %s; further refusals are only counted", what,
             static_cast<unsigned long long>(quads), SDL_GetError());
    m_loggedRefusal = true;
  }
}

void SdlRenderer::beginFrame(const Color4B& clearColor) {
  setTarget(nullptr);
  if (m_ownRaster) {
    m_clearPending = true;
    m_clearColor = clearColor;
    return;
  }
  clear(clearColor);
}

void SdlRenderer::clearAround(const raster::IntRect* kept) {
  if (!m_clearPending) return;
  m_clearPending = false;
  flushSdl();
  raster::Target target{static_cast<uint32_t*>(m_surface->pixels), m_surface->w, m_surface->h, m_surface->pitch / 4};
  const int w = m_surface->w, h = m_surface->h;
  const raster::IntRect all{0, 0, w, h};
  if (!kept) {
    raster::fill(target, all, all, m_clearColor, raster::Blend::Opaque);
    return;
  }
  const int left = std::clamp(kept->x, 0, w), right = std::clamp(kept->x + kept->w, left, w);
  const int top = std::clamp(kept->y, 0, h), bottom = std::clamp(kept->y + kept->h, top, h);
  const raster::IntRect strips[4] = {{0, 0, w, top}, {0, bottom, w, h - bottom}, {0, top, left, bottom - top},
                                     {right, top, w - right, bottom - top}};
  for (const raster::IntRect& strip : strips) raster::fill(target, all, strip, m_clearColor, raster::Blend::Opaque);
}

void SdlRenderer::clear(const Color4B& color) {
  m_clearPending = false;
  if (m_ownRaster && !m_target) {
    flushSdl();
    raster::Target target{static_cast<uint32_t*>(m_surface->pixels), m_surface->w, m_surface->h, m_surface->pitch / 4};
    raster::fill(target, raster::IntRect{0, 0, m_surface->w, m_surface->h}, raster::IntRect{0, 0, m_surface->w, m_surface->h},
                 color, raster::Blend::Opaque);
    return;
  }
  SDL_RenderSetClipRect(m_renderer, nullptr);
  SDL_SetRenderDrawColor(m_renderer, color.r, color.g, color.b, color.a);
  if (SDL_RenderClear(m_renderer) != 0) refused("clear the target", 0);
  m_sdlPending = true;
}

raster::IntRect SdlRenderer::clipRect(int clip, const RenderQueue& queue) const {
  if (clip < 0) return raster::IntRect{0, 0, m_targetWidth, m_targetHeight};
  const Rect& r = queue.clips()[static_cast<size_t>(clip)];
  // Screen rectangles have their origin at the bottom left; SDL's at the top left.
  int x0 = static_cast<int>(std::lround(r.getMinX()));
  int x1 = static_cast<int>(std::lround(r.getMaxX()));
  int top = static_cast<int>(std::lround(static_cast<float>(m_targetHeight) - r.getMaxY()));
  int bottom = static_cast<int>(std::lround(static_cast<float>(m_targetHeight) - r.getMinY()));
  return raster::IntRect{x0, top, std::max(0, x1 - x0), std::max(0, bottom - top)};
}

void SdlRenderer::applyClip(int clip, const RenderQueue& queue) {
  if (clip < 0) {
    SDL_RenderSetClipRect(m_renderer, nullptr);
    return;
  }
  raster::IntRect c = clipRect(clip, queue);
  SDL_Rect rect{c.x, c.y, c.w, c.h};
  SDL_RenderSetClipRect(m_renderer, &rect);
}

void SdlRenderer::flush() {
  if (m_indices.empty()) return;
  const uint64_t quads = m_indices.size() / 6;
  int status = m_batchTexture ? SDL_SetTextureBlendMode(m_batchTexture, m_batchBlend)
                              : SDL_SetRenderDrawBlendMode(m_renderer, m_batchBlend);
  if (status == 0) {
    status = SDL_RenderGeometry(m_renderer, m_batchTexture, m_vertices.data(), static_cast<int>(m_vertices.size()),
                                m_indices.data(), static_cast<int>(m_indices.size()));
  }
  if (status == 0) {
    ++m_stats.drawCalls;
    m_stats.quadsDrawn += quads;
    m_sdlPending = true;
  } else {
    refused("draw a batch of quads", quads);
  }
  m_vertices.clear();
  m_indices.clear();
}

void SdlRenderer::flushSdl() {
  flush();
  if (!m_sdlPending) return;
  // Drawing of the own rasteriser comes after what SDL still holds.
  SDL_RenderFlush(m_renderer);
  m_sdlPending = false;
}

namespace {

// The pixels an upright quad covers on a target of height h, as SDL's software renderer
// takes it: a rectangle from its top-left corner to its bottom-right one, the numbers
// cut to whole pixels. False for any other quad.
bool uprightRect(const DrawCommand& cmd, float h, raster::IntRect& dst) {
  // In SDL's coordinates (y down), as the batch would hand them over.
  const float x0 = cmd.corners[0].x, x1 = cmd.corners[1].x;
  const float yBottom = h - cmd.corners[0].y, yTop = h - cmd.corners[3].y;
  // Upright rectangles only, in the corner order sprites give.
  if (cmd.corners[1].y != cmd.corners[0].y || cmd.corners[2].y != cmd.corners[3].y ||
      cmd.corners[3].x != x0 || cmd.corners[2].x != x1 || !(x1 > x0) || !(yBottom > yTop)) {
    return false;
  }
  // Whole pixels must fit an int (a quad scaled beyond reason stays with SDL).
  constexpr float kFar = 16777216.0f;
  if (!(std::fabs(x0) < kFar && std::fabs(x1) < kFar && std::fabs(yTop) < kFar && std::fabs(yBottom) < kFar)) {
    return false;
  }
  dst = raster::IntRect{static_cast<int>(x0), static_cast<int>(yTop), static_cast<int>(x1 - x0),
                        static_cast<int>(yBottom - yTop)};
  return true;
}

}  // namespace

bool SdlRenderer::rasterise(const DrawCommand& cmd, const raster::IntRect& clip, bool clipped) {
  raster::IntRect dst;
  if (!uprightRect(cmd, static_cast<float>(m_targetHeight), dst)) return false;
  raster::Target target{static_cast<uint32_t*>(m_surface->pixels), m_surface->w, m_surface->h, m_surface->pitch / 4};
  if (cmd.kind == DrawCommand::Kind::SolidQuad) {
    flushSdl();
    raster::Blend blend = cmd.additive ? raster::Blend::Add : isOpaqueFill(cmd) ? raster::Blend::Opaque : raster::Blend::Alpha;
    raster::fill(target, clip, dst, cmd.color, blend);
    ++m_stats.drawCalls;
    ++m_stats.quadsDrawn;
    ++m_stats.quadsOwn;
    return true;
  }
  auto* slot = static_cast<TextureSlot*>(cmd.texture->getBackendHandle());
  if (slot->target || !slot->pixels) return false;
  const Vec2* uv = cmd.uvs;
  if (uv[0].x != uv[3].x || uv[1].x != uv[2].x || uv[0].y != uv[1].y || uv[2].y != uv[3].y) return false;
  const float tw = static_cast<float>(slot->width), th = static_cast<float>(slot->height);
  raster::IntRect src{static_cast<int>(uv[3].x * tw), static_cast<int>(uv[3].y * th), 0, 0};
  src.w = static_cast<int>(uv[1].x * tw - static_cast<float>(src.x));
  src.h = static_cast<int>(uv[1].y * th - static_cast<float>(src.y));
  if (src.w == 0 || src.h == 0) return false;
  const bool flipX = src.w < 0, flipY = src.h < 0;
  if (flipX) {
    src.w = -src.w;
    src.x -= src.w;
  }
  if (flipY) {
    src.h = -src.h;
    src.y -= src.h;
  }
  const bool scaled = src.w != dst.w || src.h != dst.h;
  if (scaled) {
    // Smooth scaling, and a scaled copy cut by a clip rectangle, stay with SDL.
    if (!slot->nearest) return false;
    if (clipped && (dst.x < clip.x || dst.y < clip.y || dst.x + dst.w > clip.x + clip.w || dst.y + dst.h > clip.y + clip.h)) {
      return false;
    }
  }
  flushSdl();
  raster::Source source{slot->pixels, slot->width, slot->height};
  raster::copy(target, clip, source, src, dst, flipX, flipY, cmd.color, cmd.additive ? raster::Blend::Add : raster::Blend::Alpha);
  ++m_stats.drawCalls;
  ++m_stats.quadsDrawn;
  ++m_stats.quadsOwn;
  return true;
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

// Moves an upright quad's corners (bottom-left, bottom-right, top-right, top-left, y up
// from the bottom of a target `h` high) onto whole pixels of the output, `scale` output
// pixels to one of ours. A GPU samples each pixel at its centre: a rectangle half a pixel
// off the grid samples every texel at its edge, where rounding drops a whole row or
// column of the picture (the top row of small letters), and neighbouring quads leave
// seams. Cut the way the software renderer cuts: the top-left corner and the size each
// to whole pixels, so that a window shows what an off-screen frame shows.
void snapUpright(Vec2 (&c)[4], float h, float scale) {
  const bool upright = c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
  if (!upright || !(scale > 0)) return;
  constexpr double kFar = 16777216.0;
  const double x0 = c[0].x * double{scale}, x1 = c[1].x * double{scale};
  const double top = (h - c[3].y) * double{scale}, bottom = (h - c[0].y) * double{scale};
  if (!(std::fabs(x0) < kFar && std::fabs(x1) < kFar && std::fabs(top) < kFar && std::fabs(bottom) < kFar)) return;
  const double left = std::trunc(std::min(x0, x1)), upper = std::trunc(std::min(top, bottom));
  const double right = left + std::trunc(std::fabs(x1 - x0)), lower = upper + std::trunc(std::fabs(bottom - top));
  // A mirrored quad keeps its corners' order.
  const float nx0 = static_cast<float>((x0 <= x1 ? left : right) / scale);
  const float nx1 = static_cast<float>((x0 <= x1 ? right : left) / scale);
  const float ny0 = h - static_cast<float>((top <= bottom ? lower : upper) / scale);
  const float ny3 = h - static_cast<float>((top <= bottom ? upper : lower) / scale);
  c[0] = Vec2(nx0, ny0), c[1] = Vec2(nx1, ny0), c[2] = Vec2(nx1, ny3), c[3] = Vec2(nx0, ny3);
}

// Where the GPU samples a textured quad. Each pixel takes the texture at its centre.
// - A sharp (nearest) quad drawn scaled puts some centres exactly on the edge between two
//   texels. The software renderer steps through the source in 16.16 fixed point: where
//   the step is exact it lands on the edge and takes the upper texel, elsewhere it falls
//   a little short and takes the lower one; a GPU may take either. The coordinates move
//   a small part of a texel that way (less than a quarter pixel's worth), so that the
//   window takes the texels an off-screen frame takes.
// - A smooth (linear) quad drawn larger than its frame blends its outer pixels with the
//   texels around the frame (a neighbour in the atlas, or nothing): a lighter rim on a
//   stretched shade, seams between the tiles of a sky. The software renderer never reads
//   outside the frame. The coordinates are pulled in along each side so that the outer
//   pixels sample the frame's own edge texels, as far as the magnification asks for.
void adjustSampling(const Vec2 (&c)[4], Vec2 (&uv)[4], int texW, int texH, float scale, bool nearest) {
  if (texW <= 0 || texH <= 0) return;
  const float tw = static_cast<float>(texW), th = static_cast<float>(texH);
  const auto texels = [&](const Vec2& d) { return std::hypot(d.x * tw, d.y * th); };
  const auto pixels = [&](const Vec2& d) { return std::hypot(d.x, d.y) * scale; };
  const Vec2 ds = uv[1] - uv[0], dt = uv[3] - uv[0];
  const float ls = texels(ds), lt = texels(dt), ps = pixels(c[1] - c[0]), pt = pixels(c[3] - c[0]);
  if (!(ls > 0 && lt > 0 && ps > 0 && pt > 0)) return;
  if (nearest) {
    const auto way = [](float src, float dst) {
      const double s = std::round(src), d = std::round(dst);
      if (s < 1 || d < 1 || std::fabs(s - src) > 1e-3 || std::fabs(d - dst) > 1e-3 || s > 1 << 24) return -1.0f;
      const auto step = static_cast<int64_t>(s) << 16, size = static_cast<int64_t>(d);
      return step % size == 0 && (step / size) % 2 == 0 ? 1.0f : -1.0f;
    };
    // The texture's axes along the quad's sides (a frame turned in its atlas swaps them).
    const bool turned = ds.x == 0;
    const float su = turned ? way(lt, pt) : way(ls, ps), sv = turned ? way(ls, ps) : way(lt, pt);
    const float ku = turned ? lt / pt : ls / ps, kv = turned ? ls / ps : lt / pt;
    const float du = su * std::min(1.0f / 512, 0.25f * ku) / tw, dv = sv * std::min(1.0f / 512, 0.25f * kv) / th;
    for (Vec2& t : uv) t = Vec2(std::clamp(t.x + du, 0.0f, 1.0f), std::clamp(t.y + dv, 0.0f, 1.0f));
    return;
  }
  // The part of a side to leave out at each end: half a texel, less the half texel a
  // pixel's centre lies inside already.
  const float as = std::max(0.0f, 0.5f - 0.5f * ls / ps) / ls, at = std::max(0.0f, 0.5f - 0.5f * lt / pt) / lt;
  if (as == 0 && at == 0) return;
  const Vec2 u0 = uv[0];
  const float ss[4] = {as, 1 - as, 1 - as, as}, ts[4] = {at, at, 1 - at, 1 - at};
  for (int i = 0; i < 4; ++i) uv[i] = u0 + ds * ss[i] + dt * ts[i];
}

// An upright rectangle (corners bottom-left, bottom-right, top-right, top-left) drawn
// with a negative scale on either axis.
bool isMirroredUpright(const DrawCommand& cmd) {
  const Vec2* c = cmd.corners;
  if (!(c[1].x < c[0].x) && !(c[3].y < c[0].y)) return false;
  return c[0].y == c[1].y && c[2].y == c[3].y && c[0].x == c[3].x && c[1].x == c[2].x;
}

void putCornersInOrder(DrawCommand& cmd) {
  Vec2* c = cmd.corners;
  Vec2* uv = cmd.uvs;
  if (c[1].x < c[0].x) {
    std::swap(c[0], c[1]);
    std::swap(c[3], c[2]);
    std::swap(uv[0], uv[1]);
    std::swap(uv[3], uv[2]);
  }
  if (c[3].y < c[0].y) {
    std::swap(c[0], c[3]);
    std::swap(c[1], c[2]);
    std::swap(uv[0], uv[3]);
    std::swap(uv[1], uv[2]);
  }
}

// Whether an upright quad of a smoothly filtered texture, magnified at least twice each
// way, shows nothing: every texel it samples (and one more all round, that the filter
// may blend in) is fully clear. Reads as many texels as the quad takes, far fewer than
// the pixels it covers.
bool clearWhereVisible(const SdlRenderer::TextureSlot& slot, const Vec2 (&c)[4], const Vec2 (&uv)[4]) {
  if (slot.nearest || !slot.pixels) return false;
  const float u0 = std::min(uv[0].x, uv[1].x) * static_cast<float>(slot.width);
  const float u1 = std::max(uv[0].x, uv[1].x) * static_cast<float>(slot.width);
  const float v0 = std::min(uv[0].y, uv[3].y) * static_cast<float>(slot.height);
  const float v1 = std::max(uv[0].y, uv[3].y) * static_cast<float>(slot.height);
  const float pixelsWide = std::fabs(c[1].x - c[0].x), pixelsHigh = std::fabs(c[3].y - c[0].y);
  if (!(pixelsWide >= 2 * (u1 - u0)) || !(pixelsHigh >= 2 * (v1 - v0))) return false;
  const int x0 = std::max(0, static_cast<int>(std::floor(u0)) - 1);
  const int x1 = std::min(slot.width, static_cast<int>(std::ceil(u1)) + 1);
  const int y0 = std::max(0, static_cast<int>(std::floor(v0)) - 1);
  const int y1 = std::min(slot.height, static_cast<int>(std::ceil(v1)) + 1);
  for (int y = y0; y < y1; ++y) {
    const uint32_t* row = slot.pixels + static_cast<size_t>(y) * static_cast<size_t>(slot.width);
    for (int x = x0; x < x1; ++x) {
      if (row[x] >> 24) return false;
    }
  }
  return true;
}

}  // namespace

void SdlRenderer::drawQueue(const RenderQueue& queue) {
  const float w = static_cast<float>(m_targetWidth), h = static_cast<float>(m_targetHeight);
  const bool own = m_ownRaster && !m_target;
  const bool cutToTarget = m_ownRaster || !m_surface;
  int clip = -2;  // none applied yet
  bool clipEmpty = false;
  raster::IntRect ownClip{0, 0, m_targetWidth, m_targetHeight};
  // Output pixels to one of ours: a window scaled to another size than the picture's.
  float outputScale = 1.0f;
  if (!m_surface) {
    float sy = 1.0f;
    SDL_RenderGetScale(m_renderer, &outputScale, &sy);
    outputScale = std::min(outputScale, sy);
  }
  // A picture read from a file waits there until something shows it: the pictures this
  // queue shows for the first time are decoded now, before anything is drawn.
  for (const DrawCommand& command : queue.commands()) {
    if (command.texture && command.texture->isWaitingToDecode() && command.color.a != 0 && command.touches(w, h)) {
      command.texture->decode();
    }
  }
  for (const DrawCommand& original : queue.commands()) {
    if (original.color.a == 0) continue;
    SDL_Texture* texture = nullptr;
    if (original.kind == DrawCommand::Kind::TexturedQuad) {
      if (!original.texture || !original.texture->getBackendHandle()) continue;
      texture = static_cast<TextureSlot*>(original.texture->getBackendHandle())->texture;
    }
    if (!original.touches(w, h)) continue;

    // A frame reaching past its texture is cut to what lies inside: SDL would refuse the
    // whole batch for it.
    const DrawCommand* cmd = &original;
    DrawCommand cut;
    const auto inside = [](const Vec2& uv) { return inUnit(uv.x) && inUnit(uv.y); };
    if (texture && !(inside(original.uvs[0]) && inside(original.uvs[1]) && inside(original.uvs[2]) && inside(original.uvs[3]))) {
      bool cropped = false;
      cut = original;
      if (!cropToTexture(cut.corners, cut.uvs, cropped)) {
        ++m_stats.quadsLost;
        continue;
      }
      if (cropped) {
        ++m_stats.quadsCropped;
        cmd = &cut;
      }
    }

    // A negative scale mirrors a quad's corners. SDL's software renderer draws such a
    // quad as two triangles (slowly, and with one texel column doubled and another
    // lost); the same quad with its corners in order and its texture coordinates
    // mirrored instead is the same picture, copied as a rectangle.
    if (isMirroredUpright(*cmd)) {
      if (cmd != &cut) {
        cut = *cmd;
        cmd = &cut;
      }
      putCornersInOrder(cut);
    }

    if (cmd->clip != clip) {
      flush();
      clip = cmd->clip;
      applyClip(clip, queue);
      ownClip = clipRect(clip, queue);
      clipEmpty = clip >= 0 && (queue.clips()[static_cast<size_t>(clip)].size.width <= 0 ||
                                queue.clips()[static_cast<size_t>(clip)].size.height <= 0);
    }
    if (clipEmpty) continue;
    if (m_clearPending) {
      raster::IntRect kept;
      clearAround(own && clip < 0 && isOpaqueFill(*cmd) && uprightRect(*cmd, static_cast<float>(m_targetHeight), kept)
                      ? &kept
                      : nullptr);
    }
    if (own && rasterise(*cmd, ownClip, clip >= 0)) continue;

    const SDL_BlendMode blend = blendOf(*cmd);
    if (texture != m_batchTexture || blend != m_batchBlend) {
      flush();
      m_batchTexture = texture;
      m_batchBlend = blend;
    }
    int base = static_cast<int>(m_vertices.size());
    SDL_Color color = toSdl(cmd->color);
    const bool turnedUv = cmd->uvs[0].x != cmd->uvs[3].x;
    Vec2 corners[4] = {cmd->corners[0], cmd->corners[1], cmd->corners[2], cmd->corners[3]};
    Vec2 uvs[4] = {cmd->uvs[0], cmd->uvs[1], cmd->uvs[2], cmd->uvs[3]};
    // A window (the GPU) draws on whole pixels of its output.
    if (!m_surface) {
      snapUpright(corners, h, outputScale);
      if (cmd->texture) {
        adjustSampling(corners, uvs, cmd->texture->getPixelsWide(), cmd->texture->getPixelsHigh(), outputScale,
                       static_cast<TextureSlot*>(cmd->texture->getBackendHandle())->nearest);
      }
    }
    // The software renderer scales a rectangle that crosses the target's edge through a
    // scratch surface of the whole rectangle: a control sized to the screen's height
    // costs height squared each frame. Cut upright rectangles to the target first
    // (except when SDL alone draws headless: that picture is the reference of the own
    // rasteriser, which draws such rectangles whole at no such cost).
    if (!turnedUv && cutToTarget) {
      clipUprightQuad(corners, uvs, w, h, cmd->texture ? cmd->texture->getPixelsWide() : 0,
                      cmd->texture ? cmd->texture->getPixelsHigh() : 0);
    }
    // A magnified, smoothly filtered picture whose visible part is wholly clear (the
    // candle's light circle while the candle is long) changes no pixel: SDL would
    // stretch it over the screen for nothing.
    if (own && texture && !turnedUv) {
      auto* slot = static_cast<TextureSlot*>(cmd->texture->getBackendHandle());
      const bool plain = cmd->color == Color4B(255, 255, 255, 255) && !cmd->additive;
      if (clearWhereVisible(*slot, corners, uvs) ||
          (plain && !slot->nearest && slot->pixels &&
           (drawSmooth(slot, corners, uvs, ownClip) || drawStretched(slot, corners, uvs, ownClip, clip >= 0)))) {
        ++m_stats.drawCalls;
        ++m_stats.quadsDrawn;
        ++m_stats.quadsOwn;
        continue;
      }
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
  clearAround(nullptr);  // a queue with nothing to draw still clears
}

bool SdlRenderer::drawSmooth(TextureSlot* slot, const Vec2 (&c)[4], const Vec2 (&uv)[4], const raster::IntRect& clip) {
  if (!m_directSmooth) return false;
  // An upright quad, corners bottom-left, bottom-right, top-right, top-left, its picture
  // neither mirrored nor turned (those stay with SDL).
  if (c[0].y != c[1].y || c[2].y != c[3].y || c[0].x != c[3].x || c[1].x != c[2].x) return false;
  if (uv[0].x != uv[3].x || uv[1].x != uv[2].x || uv[0].y != uv[1].y || uv[2].y != uv[3].y) return false;
  if (!(uv[1].x > uv[3].x) || !(uv[1].y > uv[3].y)) return false;
  const int w = m_surface->w, h = m_surface->h;
  const float fh = static_cast<float>(h);
  // SDL's rectangles: the source from the top-left and bottom-right texture coordinates,
  // the target from the top-left corner and the size, each cut to whole pixels.
  const float x0 = c[0].x, x1 = c[1].x, top = fh - c[3].y, bottom = fh - c[0].y;
  constexpr float kFar = 16777216.0f;
  if (!(x1 > x0) || !(bottom > top) || !(std::fabs(x0) < kFar && std::fabs(x1) < kFar && std::fabs(top) < kFar &&
                                         std::fabs(bottom) < kFar)) {
    return false;
  }
  const raster::IntRect dst{static_cast<int>(x0), static_cast<int>(top), static_cast<int>(x1 - x0),
                            static_cast<int>(bottom - top)};
  const float tw = static_cast<float>(slot->width), th = static_cast<float>(slot->height);
  raster::IntRect src{static_cast<int>(uv[3].x * tw), static_cast<int>(uv[3].y * th), 0, 0};
  src.w = static_cast<int>(uv[1].x * tw - static_cast<float>(src.x));
  src.h = static_cast<int>(uv[1].y * th - static_cast<float>(src.y));
  if (dst.w <= 0 || dst.h <= 0 || src.w <= 0 || src.h <= 0) return false;
  // A scaled copy on the target whole goes straight into it, cut to the clip rectangle
  // the way SDL cuts scaled copies (its own rounding); one reaching past the target's edge
  // is stretched whole and then cut pixel for pixel, as the own rasteriser draws it.
  const bool scaled = src.w != dst.w || src.h != dst.h;
  const bool reachesOut = dst.x < 0 || dst.y < 0 || dst.x + dst.w > w || dst.y + dst.h > h;
  const bool insideClip = dst.x >= clip.x && dst.y >= clip.y && dst.x + dst.w <= clip.x + clip.w &&
                          dst.y + dst.h <= clip.y + clip.h;
  if (scaled && !reachesOut && !insideClip) return false;
  flushSdl();
  raster::Target target{static_cast<uint32_t*>(m_surface->pixels), w, h, m_surface->pitch / 4};
  if (!raster::stretchSmooth(target, clip, raster::Source{slot->pixels, slot->width, slot->height}, src, dst)) {
    return false;
  }
  ++m_stats.quadsStretched;
  return true;
}

bool SdlRenderer::drawStretched(TextureSlot* slot, const Vec2 (&corners)[4], const Vec2 (&uvs)[4],
                                const raster::IntRect& clip, bool clipped) {
  Stretched& st = m_stretched;
  const int w = m_surface->w, h = m_surface->h;
  const auto same = [&] {
    if (!st.valid || st.slot != slot || st.clipped != clipped) return false;
    if (clipped && (st.clip.x != clip.x || st.clip.y != clip.y || st.clip.w != clip.w || st.clip.h != clip.h)) return false;
    for (int i = 0; i < 4; ++i) {
      if (st.corners[i].x != corners[i].x || st.corners[i].y != corners[i].y || st.uvs[i].x != uvs[i].x ||
          st.uvs[i].y != uvs[i].y) {
        return false;
      }
    }
    return true;
  };
  if (!same()) {
    st.valid = false;
    if (st.surface && (st.surface->w != w || st.surface->h != h)) dropStretched();
    if (!st.surface) {
      st.surface = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
      st.renderer = st.surface ? SDL_CreateSoftwareRenderer(st.surface) : nullptr;
      if (!st.renderer || st.surface->pitch != w * 4) {
        dropStretched();
        return false;
      }
    }
    if (st.slot != slot) {
      if (st.copy) SDL_DestroyTexture(st.copy);
      st.slot = slot;
      st.copy = SDL_CreateTexture(st.renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, slot->width,
                                  slot->height);
      if (!st.copy || SDL_UpdateTexture(st.copy, nullptr, slot->pixels, slot->width * 4) != 0) {
        dropStretched();
        return false;
      }
      SDL_SetTextureScaleMode(st.copy, SDL_ScaleModeLinear);
      // Copied as it comes out of the stretch, its alpha kept: blended later.
      SDL_SetTextureBlendMode(st.copy, SDL_BLENDMODE_NONE);
    }
    std::fill_n(static_cast<uint32_t*>(st.surface->pixels), static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
    const SDL_Rect sdlClip{clip.x, clip.y, clip.w, clip.h};
    SDL_RenderSetClipRect(st.renderer, clipped ? &sdlClip : nullptr);
    const float fh = static_cast<float>(h);
    SDL_Vertex vertices[4];
    for (int i = 0; i < 4; ++i) {
      vertices[i] = SDL_Vertex{SDL_FPoint{corners[i].x, fh - corners[i].y}, SDL_Color{255, 255, 255, 255},
                               SDL_FPoint{uvs[i].x, uvs[i].y}};
    }
    static const int kUpright[6] = {0, 1, 3, 1, 2, 3};
    if (SDL_RenderGeometry(st.renderer, st.copy, vertices, 4, kUpright, 6) != 0 || SDL_RenderFlush(st.renderer) != 0) {
      dropStretched();
      return false;
    }
    // Whatever the stretch reached lies in the quad's box, a pixel more all round.
    float minX = corners[0].x, maxX = minX, minY = fh - corners[0].y, maxY = minY;
    for (const Vec2& c : corners) {
      minX = std::min(minX, c.x);
      maxX = std::max(maxX, c.x);
      minY = std::min(minY, fh - c.y);
      maxY = std::max(maxY, fh - c.y);
    }
    const int x0 = std::clamp(static_cast<int>(std::floor(minX)) - 1, 0, w);
    const int x1 = std::clamp(static_cast<int>(std::ceil(maxX)) + 1, x0, w);
    const int y0 = std::clamp(static_cast<int>(std::floor(minY)) - 1, 0, h);
    const int y1 = std::clamp(static_cast<int>(std::ceil(maxY)) + 1, y0, h);
    st.covered = raster::IntRect{x0, y0, x1 - x0, y1 - y0};
    std::copy(corners, corners + 4, st.corners);
    std::copy(uvs, uvs + 4, st.uvs);
    st.clip = clip;
    st.clipped = clipped;
    st.valid = true;
  }
  if (st.covered.w <= 0 || st.covered.h <= 0) return true;
  flushSdl();
  raster::Target target{static_cast<uint32_t*>(m_surface->pixels), w, h, m_surface->pitch / 4};
  raster::Source source{static_cast<const uint32_t*>(st.surface->pixels), w, h};
  raster::copy(target, raster::IntRect{0, 0, w, h}, source, st.covered, st.covered, false, false,
               Color4B(255, 255, 255, 255), raster::Blend::Alpha);
  return true;
}

void SdlRenderer::dropStretched() {
  Stretched& st = m_stretched;
  // Destroying the renderer destroys the copy it made.
  if (st.renderer) SDL_DestroyRenderer(st.renderer);
  if (st.surface) SDL_FreeSurface(st.surface);
  st = Stretched{};
}

void SdlRenderer::endFrame() {
  clearAround(nullptr);
  flush();
  SDL_RenderPresent(m_renderer);
  m_sdlPending = false;
}

namespace {

// RGBA bytes to the words of an ARGB8888 surface, row by row into rows `pitch` bytes apart.
void toWords(const uint8_t* rgba, int width, int height, void* out, int pitch) {
  for (int y = 0; y < height; ++y) {
    uint32_t* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(out) + static_cast<std::ptrdiff_t>(y) * pitch);
    const uint8_t* p = rgba + static_cast<size_t>(y) * static_cast<size_t>(width) * 4;
    for (int x = 0; x < width; ++x, p += 4) {
      row[x] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
  }
}

}  // namespace

void* SdlRenderer::createTexture(int width, int height, const uint8_t* rgba) {
  if (!rgba) return createTextureFilled(width, height, TextureFill());
  return createTextureFilled(width, height, [&](uint32_t* words, int pitch) {
    toWords(rgba, width, height, words, pitch);
    return true;
  });
}

void* SdlRenderer::createTextureFilled(int width, int height, const TextureFill& fill) {
  // Headless, the software renderer keeps the texture as a surface: the pixels are
  // written straight into it and the own rasteriser reads them there.
  SDL_Texture* texture = SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888,
                                           m_surface ? SDL_TEXTUREACCESS_STREAMING : SDL_TEXTUREACCESS_STATIC, width,
                                           height);
  if (!texture) {
    logError("cannot create a %dx%d texture: %s", width, height, SDL_GetError());
    return nullptr;
  }
  void* pixels = nullptr;
  int pitch = 0;
  const uint32_t* own = nullptr;
  bool filled = true;
  if (m_surface && SDL_LockTexture(texture, nullptr, &pixels, &pitch) == 0) {
    if (fill) filled = fill(static_cast<uint32_t*>(pixels), pitch);
    SDL_UnlockTexture(texture);
    // The rasteriser reads rows of exactly the width (SDL's surfaces of 32-bit pixels
    // have them); anything else stays with SDL.
    if (pitch == width * 4) own = static_cast<const uint32_t*>(pixels);
  } else if (fill) {
    // Written in a buffer of its own (left unset: every word is written), then given
    // to SDL, which keeps its own copy.
    std::unique_ptr<uint32_t[]> words(new uint32_t[static_cast<size_t>(width) * static_cast<size_t>(height)]);
    filled = fill(words.get(), width * 4);
    if (filled && SDL_UpdateTexture(texture, nullptr, words.get(), width * 4) != 0) {
      logError("cannot fill a %dx%d texture: %s", width, height, SDL_GetError());
    }
  }
  if (!filled) {
    SDL_DestroyTexture(texture);
    return nullptr;
  }
  ++m_contentEpoch;
  auto* slot = new TextureSlot();
  slot->texture = texture;
  slot->width = width;
  slot->height = height;
  slot->pixels = own;
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  m_slots.insert(slot);
  return slot;
}

void* SdlRenderer::createTargetTexture(int width, int height) {
  SDL_Texture* texture =
      SDL_CreateTexture(m_renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height);
  if (!texture) {
    logError("cannot create a %dx%d render target: %s", width, height, SDL_GetError());
    return nullptr;
  }
  SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
  ++m_contentEpoch;
  auto* slot = new TextureSlot();
  slot->texture = texture;
  slot->width = width;
  slot->height = height;
  slot->target = true;
  m_slots.insert(slot);
  return slot;
}

void SdlRenderer::destroyTexture(void* handle) {
  auto* slot = static_cast<TextureSlot*>(handle);
  if (!slot || !m_slots.erase(slot)) return;
  ++m_contentEpoch;
  if (slot == m_stretched.slot) {
    SDL_DestroyTexture(m_stretched.copy);
    m_stretched.copy = nullptr;
    m_stretched.slot = nullptr;
    m_stretched.valid = false;
  }
  if (slot == m_target) setTarget(nullptr);
  flush();
  SDL_DestroyTexture(slot->texture);
  delete slot;
}

void SdlRenderer::setTextureFiltering(void* handle, bool linear) {
  auto* slot = static_cast<TextureSlot*>(handle);
  if (!slot) return;
  if (slot->nearest == linear) ++m_contentEpoch;
  slot->nearest = !linear;
  SDL_SetTextureScaleMode(slot->texture, linear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
}

void SdlRenderer::setTarget(void* targetHandle) {
  clearAround(nullptr);
  flushSdl();
  auto* slot = static_cast<TextureSlot*>(targetHandle);
  if (SDL_SetRenderTarget(m_renderer, slot ? slot->texture : nullptr) != 0) {
    logError("cannot draw into the render target: %s", SDL_GetError());
    slot = nullptr;
    SDL_SetRenderTarget(m_renderer, nullptr);
  }
  m_target = slot;
  if (slot) ++m_contentEpoch;  // its picture is about to change
  if (slot) {
    m_targetWidth = slot->width;
    m_targetHeight = slot->height;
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
  if (m_window && !m_target) {
    // SDL reads the window in its own pixels: a window scaled to another size than the
    // picture's would give more (or fewer) than asked for.
    int outW = 0, outH = 0;
    if (SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0 || outW != m_width || outH != m_height) {
      logError("cannot read the window's pixels: it shows %dx%d pixels for a %dx%d picture", outW, outH, m_width,
               m_height);
      return false;
    }
  }
  clearAround(nullptr);
  flush();
  rgba.resize(static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  SDL_Rect rect{0, 0, width, height};
  if (SDL_RenderReadPixels(m_renderer, &rect, SDL_PIXELFORMAT_RGBA32, rgba.data(), width * 4) != 0) {
    logError("cannot read the drawn pixels back: %s", SDL_GetError());
    return false;
  }
  m_sdlPending = false;
  return true;
}

bool SdlRenderer::readWindow(int& width, int& height, std::vector<uint8_t>& rgba) {
  if (!m_window || m_target) return false;
  int outW = 0, outH = 0;
  if (SDL_GetRendererOutputSize(m_renderer, &outW, &outH) != 0 || outW <= 0 || outH <= 0) {
    logError("cannot read the window's pixels: %s", SDL_GetError());
    return false;
  }
  flush();
  // Without the logical size the read covers the whole output, bars and all, one pixel
  // for one; the logical size comes back before anything else is drawn.
  SDL_RenderSetLogicalSize(m_renderer, 0, 0);
  SDL_RenderSetScale(m_renderer, 1.0f, 1.0f);
  SDL_RenderSetViewport(m_renderer, nullptr);
  rgba.resize(static_cast<size_t>(outW) * static_cast<size_t>(outH) * 4);
  const bool read = SDL_RenderReadPixels(m_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, rgba.data(), outW * 4) == 0;
  if (!read) logError("cannot read the window's pixels back: %s", SDL_GetError());
  SDL_RenderSetLogicalSize(m_renderer, m_width, m_height);
  width = outW;
  height = outH;
  m_sdlPending = false;
  return read;
}

Vec2 SdlRenderer::windowToScreen(int x, int y) const {
  float lx = static_cast<float>(x), ly = static_cast<float>(y);
  if (m_window) SDL_RenderWindowToLogical(m_renderer, x, y, &lx, &ly);
  return Vec2(lx, static_cast<float>(m_height) - ly);
}

Vec2 SdlRenderer::windowFractionToScreen(float x, float y) const {
  if (!m_window) return Vec2(x * static_cast<float>(m_width), static_cast<float>(m_height) * (1 - y));
  int width = 0, height = 0;
  SDL_GetWindowSize(m_window, &width, &height);
  // Whole window pixels, as the mouse reports them.
  return windowToScreen(static_cast<int>(std::floor(x * static_cast<float>(width))),
                        static_cast<int>(std::floor(y * static_cast<float>(height))));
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

Vec2 windowFractionToScreen(float x, float y) {
  auto* r = dynamic_cast<SdlRenderer*>(Director::getInstance()->getRenderer());
  if (!r) {
    const Size size = Director::getInstance()->getVisibleSize();
    return Vec2(x * size.width, size.height * (1 - y));
  }
  return r->windowFractionToScreen(x, y);
}

bool SdlRenderer::setFullscreen(bool on) {
  if (!m_window) return false;
  // The desktop's own size: no mode change, the picture keeps its shape with bars.
  ++m_contentEpoch;
  if (SDL_SetWindowFullscreen(m_window, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
    logError("cannot %s full screen: %s", on ? "go to" : "leave", SDL_GetError());
    return false;
  }
  return true;
}

bool SdlRenderer::isFullscreen() const {
  return m_window && (SDL_GetWindowFlags(m_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

bool SdlRenderer::getWindowSize(int& width, int& height) const {
  if (!m_window) return false;
  SDL_GetWindowSize(m_window, &width, &height);
  return true;
}

void SdlRenderer::setWindowSize(int width, int height) {
  if (m_window && width > 0 && height > 0) {
    ++m_contentEpoch;
    SDL_SetWindowSize(m_window, width, height);
  }
}

}  // namespace engine::sdl
