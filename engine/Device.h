#pragma once
// What the game asks about the device it runs on: its language and its system level.
// On the desktop the language comes from the environment (LANGUAGE, LC_ALL,
// LC_MESSAGES, LANG, in that order) unless the program was started with --lang; in the
// browser it is the browser's first language, which the page hands over as LANG.

#include <string>

namespace engine {

// Numeric values are fixed: the game's text table is chosen by them.
enum class Language : int {
  English = 0,
  Chinese = 1,
  French = 2,
  Italian = 3,
  German = 4,
  Spanish = 5,
  Dutch = 6,
  Russian = 7,
  Korean = 8,
  Japanese = 9,
  Hungarian = 10,
  Portuguese = 11,
  Arabic = 12,
  Norwegian = 13,
  Polish = 14,
  Turkish = 15,
  Ukrainian = 16,
  Thai = 20,
  Indonesian = 21,
  Other = 99,  // a language the engine has no name for
};

// What the player plays with, for the texts that name the controls.
enum class InputKind : int { Touch = 0, Keyboard = 1, Controller = 2 };

class Device {
 public:
  static Language getCurrentLanguage();
  // "fr", "fr_FR.UTF-8", "pt-BR"...; an empty code goes back to the environment.
  static void setLanguageOverride(const std::string& code);
  static const std::string& getLanguageOverride();
  // A locale or language code to a language: "C" and "POSIX" are English, unknown
  // codes are Other.
  static Language languageFromCode(const std::string& code);

  // The platform's system level (API level); a setting on the desktop.
  static int getApiLevel();
  static void setApiLevel(int level);

  // A plugged-in controller first, then a touch screen, else the keyboard (a desktop with
  // neither). Before the shell has said what is attached, touch: the game's own input.
  static InputKind getInputKind();
  // The shell reports whether the machine has a touch screen and how many controllers
  // are open; `setInputKindOverride` fixes the answer (tests, --input), `reset` drops it.
  static void setTouchScreen(bool present);
  static void setControllerCount(int count);
  static void setInputKindOverride(InputKind kind);
  static void resetInputKindOverride();

  // The name of the system the program runs on ("Linux", "Windows", "macOS"...).
  static const char* getPlatformName();

  // The seed of the game's random draws: --seed, a recording's, or the time at start.
  static long getRandomSeed();
  static void setRandomSeed(long seed);

  // Where the player stands, as the game tells it ("MAP:X,Y", the form of --start), for
  // whoever watches the game from outside: in the browser the page reads a copy as
  // Module.quillmoorPlace. Only the text goes out; nothing the page does comes back.
  static void setPlace(const std::string& place);
  static const std::string& getPlace();
};

}  // namespace engine
