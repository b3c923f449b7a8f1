#pragma once
// Drawing is a list of requests collected from the scene graph each frame, sorted by
// global Z order (ties keep the order of collection) and replayed by a back end.
// Game code never draws directly; nodes add requests in their draw().

#include <algorithm>
#include <cstdint>
#include <functional>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Texture2D;

struct DrawCommand {
  enum class Kind : uint8_t { TexturedQuad, SolidQuad };
  Kind kind = Kind::TexturedQuad;
  bool additive = false;
  float globalZ = 0;
  uint32_t sequence = 0;  // collection order, for a stable sort
  int clip = -1;          // index into the queue's clip rectangles, -1 for none
  Texture2D* texture = nullptr;  // not retained: valid for the frame being drawn
  // Corners in screen space (bottom-left origin): bottom-left, bottom-right,
  // top-right, top-left; and their texture coordinates 0..1 in the same order.
  Vec2 corners[4];
  Vec2 uvs[4];
  Color4B color;

  // Whether any of the quad lies on a target of that size (a quad wholly outside costs nothing).
  bool touches(float width, float height) const {
    float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
    for (int i = 1; i < 4; ++i) {
      minX = std::min(minX, corners[i].x);
      maxX = std::max(maxX, corners[i].x);
      minY = std::min(minY, corners[i].y);
      maxY = std::max(maxY, corners[i].y);
    }
    return !(maxX <= 0 || minX >= width || maxY <= 0 || minY >= height);
  }
};

class RenderQueue {
 public:
  void clear();
  void add(const DrawCommand& command);
  // Clip rectangles nest: a pushed rectangle is intersected with the one in force.
  void pushClip(const Rect& screenRect);
  void popClip();
  int currentClip() const { return m_clipStack.empty() ? -1 : m_clipStack.back(); }
  const std::vector<Rect>& clips() const { return m_clips; }
  // Sorts by global Z order, keeping collection order for equal values. No allocation
  // once the queue's storage has grown to a frame's size.
  void sort();
  const std::vector<DrawCommand>& commands() const { return m_commands; }
  // Becomes a copy of another queue, in the storage it has.
  void copyFrom(const RenderQueue& other);

 private:
  std::vector<DrawCommand> m_commands;
  std::vector<Rect> m_clips;
  std::vector<int> m_clipStack;
  uint32_t m_sequence = 0;
};

// What a back end drew since it was made. A call SDL refuses draws nothing: it is counted
// here (and logged once), so that tests and benchmarks see it instead of a blank frame.
struct RenderStats {
  uint64_t drawCalls = 0;       // batches given to SDL and copies made by the own rasteriser
  uint64_t quadsDrawn = 0;      // quads in those calls
  uint64_t quadsOwn = 0;        // of which the own rasteriser drew
  uint64_t quadsStretched = 0;  // of those, smoothly filtered pictures it stretched itself
  uint64_t failedCalls = 0;     // calls SDL refused
  uint64_t quadsLost = 0;       // quads of refused calls, and quads with nothing inside their texture
  uint64_t quadsCropped = 0;    // quads cut to the part of their frame that lies in the texture
};

// A drawing back end: a window, an off-screen surface, or nothing at all.
class Renderer {
 public:
  virtual ~Renderer() = default;
  const RenderStats& getStats() const { return m_stats; }
  // The display's refresh interval in seconds when presenting waits for it (vertical
  // sync), else 0: the frame loop then paces itself.
  virtual double getVsyncInterval() const { return 0; }
  virtual int getWidth() const = 0;
  virtual int getHeight() const = 0;
  virtual void beginFrame(const Color4B& clearColor) = 0;
  virtual void drawQueue(const RenderQueue& queue) = 0;
  virtual void endFrame() = 0;
  // Uploads RGBA pixels (rows from the top); returns the back end's texture handle.
  virtual void* createTexture(int width, int height, const uint8_t* rgba) = 0;
  // A texture whose pixels `fill` writes in place: 0xAARRGGBB words, rows from the top,
  // `pitch` bytes apart, every word of every row. A false from `fill` makes no texture.
  // Headless the words go straight into the back end's own copy: a picture decoded this
  // way never lies in memory twice.
  using TextureFill = std::function<bool(uint32_t* words, int pitch)>;
  virtual void* createTextureFilled(int width, int height, const TextureFill& fill) = 0;
  virtual void* createTargetTexture(int width, int height) = 0;
  virtual void destroyTexture(void* handle) = 0;
  virtual void setTextureFiltering(void* handle, bool linear) = 0;
  // Redirects drawing into a target texture (null: back to the screen).
  virtual void setTarget(void* targetHandle) = 0;
  // Reads the current target's pixels as RGBA rows from the top.
  virtual bool readPixels(int width, int height, std::vector<uint8_t>& rgba) = 0;
  // The whole of a window's back buffer as it stands, in the window's own pixels (which
  // a window scaled to another size than the picture's has more or fewer of); rows from
  // the top, RGBA. False where there is no window.
  virtual bool readWindow(int& width, int& height, std::vector<uint8_t>& rgba) {
    (void)width, (void)height, (void)rgba;
    return false;
  }
  // Fills the current target with a colour (a render target's clear).
  virtual void clear(const Color4B& color) { (void)color; }
  // The window: full screen (the desktop's size) or a window, and the window's size in
  // screen pixels. An off-screen surface has no window: false, and nothing changes.
  virtual bool setFullscreen(bool on) { (void)on; return false; }
  virtual bool isFullscreen() const { return false; }
  virtual bool getWindowSize(int& width, int& height) const { (void)width; (void)height; return false; }
  virtual void setWindowSize(int width, int height) { (void)width; (void)height; }
  // Grows whenever what a queue of the same commands would show may have changed: a
  // texture made, destroyed or filtered differently, drawing into a render target.
  uint64_t getContentEpoch() const { return m_contentEpoch; }

 protected:
  RenderStats m_stats;
  uint64_t m_contentEpoch = 0;
};

// Whether two queues show the same picture on a screen of that size: the same commands
// that reach it, in the same order, and the same clip rectangles.
bool sameDrawing(const RenderQueue& a, const RenderQueue& b, float width, float height);

}  // namespace engine
