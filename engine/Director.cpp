#include "engine/Director.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "engine/Action.h"
#include "engine/BitmapFont.h"
#include "engine/FrameTimeReadout.h"
#include "engine/Log.h"
#include "engine/Node.h"
#include "engine/Ref.h"
#include "engine/Renderer.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "engine/TrueTypeFont.h"
#include "engine/sdl/SdlRenderer.h"

namespace engine {

// Frame state kept between frames so that its storage is reused.
struct Director::Window {
  RenderQueue queue;
  RenderQueue presented;  // what the window shows, for a frame to compare with
  FrameTimeReadout readout;
  bool updating = false;      // inside the loop over scheduled nodes
  bool videoStarted = false;  // SDL's video subsystem was started by initWindow
};

Director* Director::getInstance() {
  // Never destroyed: nodes released during the program's exit still reach it.
  static Director* director = new Director();
  return director;
}

Director::Director() : m_window(new Window()) {}

Director::~Director() { delete m_window; }

bool Director::initWindow(const std::string& title, int width, int height, bool headless) {
  if (m_renderer) shutdown();
  if (width <= 0 || height <= 0 || width > 16384 || height > 16384) {
    logError("screen size %dx%d is not usable", width, height);
    return false;
  }
  if (!headless) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
      logError("cannot start SDL's video: %s", SDL_GetError());
      return false;
    }
    m_window->videoStarted = true;
  }
  IMG_Init(IMG_INIT_PNG);
  sdl::SdlRenderer* renderer = headless ? sdl::SdlRenderer::createHeadless(width, height)
                                        : sdl::SdlRenderer::createWindowed(title.c_str(), width, height);
  if (!renderer) {
    if (m_window->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
    m_window->videoStarted = false;
    return false;
  }
  m_renderer.reset(renderer);
  m_headless = headless;
  m_visibleSize = Size(static_cast<float>(width), static_cast<float>(height));
  m_ending = false;
  m_exitCode = 0;
  m_animating = true;
  m_lastTime = -1;
  m_lastFrameStart = -1;
  m_lastTiming = FrameTiming();
  m_totalFrames = 0;
  setKeepScreenOn(m_keepScreenOn);
  return true;
}

void Director::shutdown() {
  if (m_runningScene) {
    Scene* scene = m_runningScene;
    m_runningScene = nullptr;
    scene->cleanup();
    scene->release();
  }
  AutoreleasePool::getInstance()->clear();
  SpriteFrameCache::getInstance()->removeSpriteFrames();
  TextureCache::getInstance()->removeAllTextures();
  BitmapFont::purgeCache();
  TrueTypeFont::purgeCache();
  m_window->queue.clear();
  m_window->presented.clear();
  m_redrawRequested = true;
  // The back end frees its textures with it; nodes still alive keep harmless nulls.
  Texture2D::dropAllBackendHandles();
  m_renderer.reset();
  if (m_window->videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  m_window->videoStarted = false;
  m_ending = false;
  m_exitCode = 0;
  m_animating = true;
  m_totalFrames = 0;
}

void Director::runWithScene(Scene* scene) {
  if (scene == m_runningScene) return;
  Scene* old = m_runningScene;
  if (scene) scene->retain();
  m_runningScene = scene;
  if (old) {
    old->cleanup();
    old->release();
  }
}

void Director::stopAnimation() { m_animating = false; }

void Director::startAnimation() {
  if (m_animating) return;
  m_animating = true;
  m_redrawRequested = true;
  // The time spent in the background is not a frame.
  m_lastTime = -1;
  m_lastFrameStart = -1;
}

float Director::computeDeltaTime() {
  if (m_fixedDt > 0) return m_fixedDt;
  double now = static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
  double dt = m_lastTime < 0 ? m_animationInterval : now - m_lastTime;
  m_lastTime = now;
  return static_cast<float>(std::max(0.0, dt));
}

void Director::scheduleUpdate(Node* node) {
  if (!node) return;
  if (std::find(m_scheduled.begin(), m_scheduled.end(), node) != m_scheduled.end()) return;
  m_scheduled.push_back(node);
}

void Director::unscheduleUpdate(Node* node) {
  auto it = std::find(m_scheduled.begin(), m_scheduled.end(), node);
  if (it == m_scheduled.end()) return;
  // During the loop the slot is only emptied, so that the loop's indices stay valid.
  if (m_window->updating) {
    *it = nullptr;
  } else {
    m_scheduled.erase(it);
  }
}

namespace {
double secondsNow() {
  return static_cast<double>(SDL_GetPerformanceCounter()) / static_cast<double>(SDL_GetPerformanceFrequency());
}
}  // namespace

void Director::drawFrame(float dt, bool render) {
  if (!m_animating) {
    AutoreleasePool::getInstance()->clear();
    m_lastFrameStart = -1;  // the time away is not a frame
    return;
  }
  const double start = secondsNow();
  // Nodes scheduled during the loop start next frame; nodes unscheduled or destroyed
  // during it leave an empty slot behind.
  m_window->updating = true;
  const size_t count = m_scheduled.size();
  for (size_t i = 0; i < count; ++i) {
    if (Node* node = m_scheduled[i]) node->update(dt);
  }
  m_window->updating = false;
  std::erase(m_scheduled, nullptr);

  ActionManager::getInstance()->update(dt);

  bool present = false;
  if (m_renderer && render) {
    RenderQueue& queue = m_window->queue;
    queue.clear();
    if (m_runningScene) m_runningScene->visit(queue, Transform::identity(), 255);
    queue.sort();
    if (m_readoutShown) m_window->readout.draw(queue, m_visibleSize);
    // Off screen every frame is drawn (tests and screenshots read the surface); a
    // window keeps its picture until something in it changes.
    present = m_headless || m_redrawRequested || m_renderer->getContentEpoch() != m_presentedEpoch ||
              !sameDrawing(queue, m_window->presented, m_visibleSize.width, m_visibleSize.height);
    if (present) {
      m_renderer->beginFrame(Color4B(0, 0, 0, 255));
      m_renderer->drawQueue(queue);
    }
  }
  // Presenting may wait for the display: that is no part of the frame's work.
  const double end = secondsNow();
  if (present) {
    if (m_windowPictures && !m_headless) {
      // The back buffer is undefined once presented: read it now. A frame not presented
      // leaves the window (and so the last picture read) as it was.
      if (!m_renderer->readWindow(m_windowFrameWidth, m_windowFrameHeight, m_windowFrame)) m_windowFrame.clear();
    }
    m_renderer->endFrame();
    if (!m_headless) {
      m_window->presented.copyFrom(m_window->queue);
      m_presentedEpoch = m_renderer->getContentEpoch();
      m_redrawRequested = false;
    }
  }
  m_lastPresented = present;
  ++m_totalFrames;
  m_lastTiming.frame = m_totalFrames;
  m_lastTiming.interval = m_lastFrameStart < 0 ? 0 : start - m_lastFrameStart;
  m_lastTiming.work = end - start;
  m_lastFrameStart = start;
  m_window->readout.addFrame(m_lastTiming.interval, m_lastTiming.work);
  AutoreleasePool::getInstance()->clear();
}

Image* Director::captureScreen() {
  if (!m_renderer) {
    logError("no screen to capture: the director has no window");
    return nullptr;
  }
  const bool window = m_windowPictures && !m_headless;
  const int w = window && !m_windowFrame.empty() ? m_windowFrameWidth : static_cast<int>(m_visibleSize.width);
  const int h = window && !m_windowFrame.empty() ? m_windowFrameHeight : static_cast<int>(m_visibleSize.height);
  Image* image = Image::create(w, h);
  if (!image) return nullptr;
  image->retain();  // the caller's reference
  bool ok = false;
  if (m_windowPictures && !m_headless) {
    ok = m_windowFrame.size() == image->getData().size();
    if (ok) {
      image->getData() = m_windowFrame;
    } else {
      logError("no picture of the window: its last frame could not be read back");
    }
  } else if (m_headless) {
    // The software surface keeps the last frame as it was drawn.
    m_renderer->setTarget(nullptr);
    ok = m_renderer->readPixels(w, h, image->getData());
  } else {
    // A window's back buffer is gone once presented: draw the scene again off screen.
    if (void* target = m_renderer->createTargetTexture(w, h)) {
      RenderQueue& queue = m_window->queue;
      queue.clear();
      if (m_runningScene) m_runningScene->visit(queue, Transform::identity(), 255);
      queue.sort();
      m_renderer->setTarget(target);
      m_renderer->clear(Color4B(0, 0, 0, 255));
      m_renderer->drawQueue(queue);
      ok = m_renderer->readPixels(w, h, image->getData());
      m_renderer->setTarget(nullptr);
      m_renderer->destroyTexture(target);
    }
  }
  if (!ok) {
    image->release();
    return nullptr;
  }
  return image;
}

void Director::setKeepScreenOn(bool on) {
  m_keepScreenOn = on;
  if (!m_renderer || m_headless) return;
  if (on) {
    SDL_DisableScreenSaver();
  } else {
    SDL_EnableScreenSaver();
  }
}

bool Director::isOpenableURL(const std::string& url) {
  auto startsWith = [&](const char* scheme) {
    size_t n = std::char_traits<char>::length(scheme);
    if (url.size() <= n) return false;
    for (size_t i = 0; i < n; ++i) {
      if (std::tolower(static_cast<unsigned char>(url[i])) != scheme[i]) return false;
    }
    return true;
  };
  if (!startsWith("http://") && !startsWith("https://")) return false;
  if (url.size() > 4096) return false;
  for (char c : url) {
    auto u = static_cast<unsigned char>(c);
    if (u <= 0x20 || u == 0x7f) return false;
  }
  return true;
}

bool Director::openURL(const std::string& url) {
  if (!isOpenableURL(url)) {
    logError("refused to open '%s': only http and https addresses are opened", url.c_str());
    return false;
  }
  if (m_headless) {
    logInfo("headless: not opening %s", url.c_str());
    return true;
  }
  // The address is one argument of the opener, never a shell's command line. The
  // opener runs as a grandchild so that no zombie is left behind.
  pid_t child = fork();
  if (child < 0) {
    logError("cannot start the opener for %s", url.c_str());
    return false;
  }
  if (child == 0) {
    pid_t grandchild = fork();
    if (grandchild == 0) {
      execlp("xdg-open", "xdg-open", url.c_str(), static_cast<char*>(nullptr));
      _exit(127);
    }
    _exit(grandchild < 0 ? 1 : 0);
  }
  int status = 0;
  waitpid(child, &status, 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

}  // namespace engine
