#pragma once
// The SDL_Renderer back end: a resizable window whose picture scales from the logical
// size, or an off-screen software surface that needs no display (headless runs and
// tests). Both draw the same queue the same way.

#include <SDL2/SDL.h>

#include <vector>

#include "engine/Renderer.h"

namespace engine::sdl {

class SdlRenderer : public Renderer {
 public:
  // Null (with one logged error) when SDL cannot give a window or a surface.
  static SdlRenderer* createWindowed(const char* title, int width, int height);
  static SdlRenderer* createHeadless(int width, int height);
  ~SdlRenderer() override;

  int getWidth() const override { return m_width; }
  int getHeight() const override { return m_height; }
  void beginFrame(const Color4B& clearColor) override;
  void drawQueue(const RenderQueue& queue) override;
  void endFrame() override;
  void* createTexture(int width, int height, const uint8_t* rgba) override;
  void* createTargetTexture(int width, int height) override;
  void destroyTexture(void* handle) override;
  void setTextureFiltering(void* handle, bool linear) override;
  bool setFullscreen(bool on) override;
  bool isFullscreen() const override;
  bool getWindowSize(int& width, int& height) const override;
  void setWindowSize(int width, int height) override;
  void setTarget(void* targetHandle) override;
  bool readPixels(int width, int height, std::vector<uint8_t>& rgba) override;
  void clear(const Color4B& color) override;

  SDL_Window* getWindow() const { return m_window; }
  SDL_Renderer* getSdlRenderer() const { return m_renderer; }
  // Window pixels to screen coordinates (logical size, origin at the bottom left).
  Vec2 windowToScreen(int x, int y) const;

 private:
  SdlRenderer() = default;
  void flush();
  void applyClip(int clip, const RenderQueue& queue);

  SDL_Window* m_window = nullptr;
  SDL_Surface* m_surface = nullptr;  // headless target
  SDL_Renderer* m_renderer = nullptr;
  int m_width = 0, m_height = 0;
  // Size of the present target (the screen's logical size or a target texture's).
  int m_targetWidth = 0, m_targetHeight = 0;

  // Consecutive quads of one texture, blend mode and clip go to SDL in one call.
  std::vector<SDL_Vertex> m_vertices;
  std::vector<int> m_indices;
  SDL_Texture* m_batchTexture = nullptr;
  bool m_batchAdditive = false;
};

// The window of the running back end (null when headless or before initWindow), for the
// shell's event handling.
SDL_Window* getWindow();
// Maps a window pixel position to the engine's screen coordinates (y from the bottom).
Vec2 windowToScreen(int x, int y);

}  // namespace engine::sdl
