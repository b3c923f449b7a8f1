#pragma once
// The browser's side of the platform layer. In a page the frames are the browser's to
// call (one each time it draws, never a loop that blocks), the save folder lives in
// the browser's IndexedDB and is written through after the frame that changed it, the
// device language is the browser's (emscripten hands it over as LANG), and outside
// links open in a new tab. Everything here exists in the browser build only.

#include <string>

namespace engine {

class Application;

#ifdef __EMSCRIPTEN__
// Hands the frames of a started application to the browser; does not return (the
// page calls the frames from now on and ends the run when the game ends).
void runFramesInBrowser(Application& application);
// Opens an http or https address in a new tab; false when the browser refused.
bool openInBrowserTab(const std::string& url);
// Writes the save folder through to IndexedDB now if anything in it changed.
void flushSaveFolder();
// Gives the page a copy of where the player stands (Module.quillmoorPlace, a string).
void showPlaceOnPage(const std::string& place);
#endif

// Where the page keeps the game's data and the save folder.
constexpr const char* kBrowserDataDir = "/data/";
constexpr const char* kBrowserSaveDir = "/save/";

}  // namespace engine
