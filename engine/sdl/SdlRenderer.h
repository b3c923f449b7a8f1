#pragma once
// The SDL_Renderer back end: a resizable window whose picture scales from the logical
// size, or an off-screen surface that needs no display (headless runs and tests). Both
// draw the same queue the same way.
//
// Headless, the quads that make up nearly every frame (upright rectangles, filled or
// copied with nearest sampling, mirrored, tinted, translucent, and plain pictures
// stretched smoothly) are drawn by the engine's own rasteriser straight into the
// surface, to the same pixels SDL's software renderer gives; the rest (turned quads,
// tinted smooth stretches, render targets) still goes to SDL.

#include <SDL2/SDL.h>

#include <cstdint>
#include <unordered_set>
#include <vector>

#include "engine/Rasteriser.h"
#include "engine/Renderer.h"

namespace engine::sdl {

class SdlRenderer : public Renderer {
 public:
  // Null (with one logged error) when SDL cannot give a window or a surface.
  // A window of windowWidth x windowHeight showing a picture of width x height.
  static SdlRenderer* createWindowed(const char* title, int width, int height, int windowWidth, int windowHeight);
  static SdlRenderer* createHeadless(int width, int height);
  ~SdlRenderer() override;

  int getWidth() const override { return m_width; }
  int getHeight() const override { return m_height; }
  double getVsyncInterval() const override { return m_vsyncInterval; }
  void beginFrame(const Color4B& clearColor) override;
  void drawQueue(const RenderQueue& queue) override;
  void endFrame() override;
  void* createTexture(int width, int height, const uint8_t* rgba) override;
  void* createTextureFilled(int width, int height, const TextureFill& fill) override;
  void* createTargetTexture(int width, int height) override;
  void destroyTexture(void* handle) override;
  void setTextureFiltering(void* handle, bool linear) override;
  bool setFullscreen(bool on) override;
  bool isFullscreen() const override;
  bool getWindowSize(int& width, int& height) const override;
  void setWindowSize(int width, int height) override;
  void setTarget(void* targetHandle) override;
  bool readPixels(int width, int height, std::vector<uint8_t>& rgba) override;
  bool readWindow(int& width, int& height, std::vector<uint8_t>& rgba) override;
  void clear(const Color4B& color) override;

  // Headless only: whether the engine's own rasteriser draws what it can (the default),
  // or everything goes to SDL's software renderer (for comparing the two).
  void setOwnRasteriser(bool on) { m_ownRaster = on && m_surface; }
  bool hasOwnRasteriser() const { return m_ownRaster; }
  // Headless only: whether the own rasteriser stretches smoothly filtered pictures itself
  // (the default), or SDL stretches them into a picture of their own that the own
  // rasteriser blends (for comparing the two).
  void setDirectSmoothStretch(bool on) { m_directSmooth = on; }

  SDL_Window* getWindow() const { return m_window; }
  SDL_Renderer* getSdlRenderer() const { return m_renderer; }
  // Window pixels to screen coordinates (logical size, origin at the bottom left).
  Vec2 windowToScreen(int x, int y) const;
  // A point given as fractions of the window (0..1 from the top left) to screen
  // coordinates, through the same letterbox: a point in a band lies off the screen.
  Vec2 windowFractionToScreen(float x, float y) const;

  // A texture of this back end: SDL's, and headless where its pixels (0xAARRGGBB, a row
  // every `width` words) lie in SDL's own surface of it, for the own rasteriser to read:
  // one copy of every picture.
  struct TextureSlot {
    SDL_Texture* texture = nullptr;
    int width = 0, height = 0;
    bool nearest = false;
    bool target = false;
    const uint32_t* pixels = nullptr;
  };

 private:
  SdlRenderer() = default;
  void flush();
  void flushSdl();
  void applyClip(int clip, const RenderQueue& queue);
  raster::IntRect clipRect(int clip, const RenderQueue& queue) const;
  // Draws the command with the own rasteriser when it is one it draws as SDL would;
  // false leaves it to SDL.
  bool rasterise(const DrawCommand& cmd, const raster::IntRect& clip, bool clipped);
  void refused(const char* what, uint64_t quads);

  SDL_Window* m_window = nullptr;
  SDL_Surface* m_surface = nullptr;  // headless target
  SDL_Renderer* m_renderer = nullptr;
  int m_width = 0, m_height = 0;
  double m_vsyncInterval = 0;
  // Size of the present target (the screen's logical size or a target texture's).
  int m_targetWidth = 0, m_targetHeight = 0;
  TextureSlot* m_target = nullptr;  // null: the screen
  bool m_ownRaster = false;
  bool m_sdlPending = false;  // SDL holds queued drawing not yet made
  // The own rasteriser clears the frame when its first quad is known: an opaque fill
  // (the ground's colour) leaves only what lies around it to clear.
  bool m_clearPending = false;
  Color4B m_clearColor;
  void clearAround(const raster::IntRect* kept);
  bool m_loggedRefusal = false;
  std::unordered_set<TextureSlot*> m_slots;

  // A smoothly filtered picture stretched over the screen (the candle's light in a cave)
  // costs SDL a scaled copy through a scratch surface of its whole size every frame.
  // Headless, the own rasteriser draws such a stretch itself (drawSmooth); one it does
  // not take, SDL stretches once into a picture of its own, which the own rasteriser
  // blends while the quad stays the same: the pixels SDL's blended stretch gives.
  struct Stretched {
    SDL_Surface* surface = nullptr;    // 0xAARRGGBB, the screen's size
    SDL_Renderer* renderer = nullptr;  // SDL's software renderer drawing into it
    TextureSlot* slot = nullptr;       // the texture of the picture in it
    SDL_Texture* copy = nullptr;       // that texture for `renderer`
    Vec2 corners[4], uvs[4];
    raster::IntRect clip;
    bool clipped = false;
    raster::IntRect covered;  // the pixels the stretched picture may reach
    bool valid = false;
  } m_stretched;
  bool m_directSmooth = true;
  // The same stretch drawn by the own rasteriser straight onto the frame, where SDL's
  // software renderer would take the quad as one scaled copy of two rectangles; false
  // leaves it to drawStretched.
  bool drawSmooth(TextureSlot* slot, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const raster::IntRect& clip);
  bool drawStretched(TextureSlot* slot, const Vec2 (&corners)[4], const Vec2 (&uvs)[4], const raster::IntRect& clip,
                     bool clipped);
  void dropStretched();

  // Consecutive quads of one texture, blend mode and clip go to SDL in one call.
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
  SDL_Texture* m_batchTexture = nullptr;
  SDL_BlendMode m_batchBlend = SDL_BLENDMODE_BLEND;
};

// The window of the running back end (null when headless or before initWindow), for the
// shell's event handling.
SDL_Window* getWindow();
// Maps a window pixel position to the engine's screen coordinates (y from the bottom).
Vec2 windowToScreen(int x, int y);
// The same for a point given as fractions of the window (a finger's).
Vec2 windowFractionToScreen(float x, float y);

// Cuts a textured quad to the part whose texture coordinates lie in 0..1 (SDL refuses a
// whole batch for one coordinate outside). The quad must map its texture rectangle
// affinely (as sprites and glyphs do). False when nothing of it is inside its texture,
// or it cannot be cut; `cropped` tells whether anything changed.
bool cropToTexture(Vec2 corners[4], Vec2 uvs[4], bool& cropped);

}  // namespace engine::sdl
