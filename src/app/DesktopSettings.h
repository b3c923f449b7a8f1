#pragma once
// What a desktop player sets beside the game's own switches: full screen or a window,
// and the window's size. Kept in a small text file in the save folder, "settings.ini",
// apart from the progress record (whose layout is fixed):
//
//     fullscreen = 0
//     window = 1280x720
//
// A file that cannot be read as such is kept aside ("settings.ini.damaged") and
// replaced with the defaults; nothing else is lost.

#include <string>

struct s_DesktopSettings {
  bool Fullscreen = false;
  int WindowWidth = 0;  // 0: the size the program opens with
  int WindowHeight = 0;
  bool operator==(const s_DesktopSettings&) const = default;
};

class c_DesktopSettings {
 public:
  static constexpr const char* kFileName = "settings.ini";
  static constexpr int kMinSide = 320, kMaxSide = 16384;

  // Reads the settings text; false with the line and what is wrong in `problem`.
  static bool Parse(const std::string& text, s_DesktopSettings& out, std::string& problem);
  static std::string Format(const s_DesktopSettings& settings);
  // The file's settings. A missing file gives the defaults; a damaged one is logged,
  // moved aside and written again with the defaults.
  static s_DesktopSettings Load(const std::string& path);
  static bool Save(const std::string& path, const s_DesktopSettings& settings);
  // The file in the save folder.
  static std::string Path();

  // At start: the remembered window size and mode, in a window (not headless).
  static void ApplyAtStart();
  // F11 and the controls screen's button: full screen or back, remembered at once.
  static void ToggleFullscreen();
  // At the end: the window's size as the player left it.
  static void RememberWindow();

  static inline s_DesktopSettings Current;
};
