#include "engine/web/WebPlatform.h"

#ifdef __EMSCRIPTEN__

#include <emscripten.h>

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace engine {
namespace {

Application* s_Application = nullptr;

void browserFrame() {
  if (s_Application->runFrame()) {
    // The page hears of each frame and its work (in ms), and writes the save through.
    const double work = Director::getInstance()->getLastFrameTiming().work * 1000.0;
    // clang-format off
    EM_ASM({ if (Module.quillmoorFrameDone) Module.quillmoorFrameDone($0); }, work);
    // clang-format on
    return;
  }
  emscripten_cancel_main_loop();
  const int code = s_Application->finishRun();
  flushSaveFolder();
  logInfo("the game has ended (exit code %d)", code);
  // clang-format off
  EM_ASM({ if (Module.quillmoorEnded) Module.quillmoorEnded($0); }, code);
  // clang-format on
}

}  // namespace

void runFramesInBrowser(Application& application) {
  s_Application = &application;
  // clang-format off
  EM_ASM({ if (Module.quillmoorStarted) Module.quillmoorStarted(); });
  // clang-format on
  // 0: a frame each time the browser draws; 1: leave main here, its objects stay.
  emscripten_set_main_loop(browserFrame, 0, 1);
}

void flushSaveFolder() {
  // clang-format off
  EM_ASM({ if (Module.quillmoorFlushSave) Module.quillmoorFlushSave(); });
  // clang-format on
}

void showPlaceOnPage(const std::string& place) {
  // clang-format off
  EM_ASM({ Module.quillmoorPlace = UTF8ToString($0); }, place.c_str());
  // clang-format on
}

bool openInBrowserTab(const std::string& url) {
  // clang-format off
  const int opened = EM_ASM_INT({
    try {
      window.open(UTF8ToString($0), '_blank', 'noopener,noreferrer');
      // With noopener the browser gives no handle back: only an exception is a refusal.
      return 1;
    } catch (e) {
      return 0;
    }
  }, url.c_str());
  // clang-format on
  if (!opened) logWarning("the browser did not open %s", url.c_str());
  return opened != 0;
}

}  // namespace engine

#endif
