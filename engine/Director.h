#pragma once
// The director runs the frame loop: it takes platform events, advances scheduled
// updates and actions by the frame time, draws the running scene, and drains the
// autorelease pool. It also answers questions about the screen and the device.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Types.h"

namespace engine {

class Node;
class Renderer;
class Scene;
class Image;

class Director {
 public:
  static Director* getInstance();

  // Sets up drawing: a window (headless false) or an off-screen software surface that
  // needs no display (headless true). The visible size is the logical screen size.
  bool initWindow(const std::string& title, int width, int height, bool headless);
  // Tears down drawing, textures and caches (tests call it between cases).
  void shutdown();
  bool isHeadless() const { return m_headless; }
  Renderer* getRenderer() const { return m_renderer.get(); }

  Size getVisibleSize() const { return m_visibleSize; }
  Vec2 getVisibleOrigin() const { return Vec2(0, 0); }
  Size getWinSize() const { return m_visibleSize; }

  // 1/60, 1/30 or 1/20 s: the frame interval the main loop honours.
  void setAnimationInterval(double seconds) { m_animationInterval = seconds; }
  double getAnimationInterval() const { return m_animationInterval; }
  // Every frame gets exactly this dt (deterministic runs); 0 measures real time.
  void setFixedDeltaTime(float seconds) { m_fixedDt = seconds; }

  void runWithScene(Scene* scene);
  Scene* getRunningScene() const { return m_runningScene; }
  // Ends the program after the present frame; a non-zero code is the program's exit code
  // (something the player should know of was lost).
  void end(int exitCode = 0) {
    m_ending = true;
    if (exitCode != 0) m_exitCode = exitCode;
  }
  bool isEnding() const { return m_ending; }
  int getExitCode() const { return m_exitCode; }
  // The application went to the background (window hidden or minimised) and back.
  void stopAnimation();
  void startAnimation();
  bool isAnimating() const { return m_animating; }

  // One frame: events are expected to have been dispatched already; runs scheduled
  // updates, then actions, draws, clears the autorelease pool. dt in seconds. Without
  // `render` the frame updates exactly as a drawn one and leaves the screen as it was.
  // In a window a frame that would show exactly what is on the screen already is not
  // drawn again (nor presented): a screen where nothing moves rests.
  void drawFrame(float dt, bool render = true);
  // Whether the last frame was drawn and presented (false: the screen was left as it was).
  bool wasLastFramePresented() const { return m_lastPresented; }
  // The next frame is drawn whatever it shows (the window was uncovered or resized).
  void requestRedraw() { m_redrawRequested = true; }
  // The next frame's dt as the loop measures it (or the fixed dt).
  float computeDeltaTime();
  unsigned getTotalFrames() const { return m_totalFrames; }

  // How long the last frame took: seconds since the frame before began (0 for the
  // first), and seconds of its updates and drawing (without the wait for the display).
  struct FrameTiming {
    unsigned frame = 0;
    double interval = 0;
    double work = 0;
  };
  const FrameTiming& getLastFrameTiming() const { return m_lastTiming; }
  // The frame-time readout in the top-right corner (F3 in a window, or --show-fps).
  void setFrameTimeReadout(bool shown) { m_readoutShown = shown; }
  bool isFrameTimeReadoutShown() const { return m_readoutShown; }

  // A picture of the last frame drawn (rows from the top). The caller owns one reference.
  Image* captureScreen();
  // In a window: keep each frame's pixels as the window shows them (read back before
  // presenting), and make them the picture captureScreen gives, instead of drawing the
  // frame again off screen. For checking what a player sees; it costs a read a frame.
  // A window scaled to another size gives its own size of picture.
  void setWindowPictures(bool on) { m_windowPictures = on; }

  // Nodes whose update() the director calls every frame (Node::scheduleUpdate).
  void scheduleUpdate(Node* node);
  void unscheduleUpdate(Node* node);

  // Keeps the display from blanking while the game runs (the screen saver is off).
  void setKeepScreenOn(bool on);
  bool isKeepScreenOn() const { return m_keepScreenOn; }
  // Opens an http or https address with the desktop's opener; other schemes are refused.
  // A headless run has no desktop: it only logs the address.
  bool openURL(const std::string& url);
  // True for an http or https address without spaces or control characters.
  static bool isOpenableURL(const std::string& url);

 private:
  Director();
  ~Director();
  std::unique_ptr<Renderer> m_renderer;
  bool m_headless = true;
  Size m_visibleSize{1280, 720};
  double m_animationInterval = 1.0 / 60;
  float m_fixedDt = 0;
  Scene* m_runningScene = nullptr;
  bool m_ending = false;
  int m_exitCode = 0;
  bool m_animating = true;
  bool m_keepScreenOn = false;
  unsigned m_totalFrames = 0;
  double m_lastTime = -1;
  double m_lastFrameStart = -1;
  FrameTiming m_lastTiming;
  bool m_readoutShown = false;
  bool m_windowPictures = false;
  std::vector<uint8_t> m_windowFrame;  // the last frame read back from the window, RGBA
  int m_windowFrameWidth = 0, m_windowFrameHeight = 0;
  bool m_lastPresented = false;
  bool m_redrawRequested = true;
  uint64_t m_presentedEpoch = 0;  // the renderer's content epoch when the screen was drawn
  std::vector<Node*> m_scheduled;
  struct Window;
  Window* m_window = nullptr;
};

}  // namespace engine
