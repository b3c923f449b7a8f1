// The program: reads the options, then the engine's application runs the frame loop
// with the first scene. The game's own developer options:
//   --check-data         check every data file and exit (non-zero when anything is wrong)
//   --scene test         the engine's test scene instead of the game
//   --scene hud          the HUD over a plain ground
//   --scene game         the gameplay scene straight after the loading screen
//   --preview-map NAME [--at X,Y]   draw one map around a tile (or its centre)
//   --start MAP:X,Y      play from that tile of that map
//   --clock HH:MM        play from that time of day (or a number of seconds)
//   --menu NAME[:VALUE]  in the world: open that menu over it once it has faded in
//                        (also --open)
// Both play on a copy of the save in a folder of their own unless --save-dir is given.
#include <charconv>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <fstream>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

#include "app/Program.h"

#include "app/GameData.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/TestScene.h"
#include "content/DataCheck.h"
#include "engine/Application.h"
#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "hud/HudPreview.h"
#include "menus/MenuLayouts.h"
#include "save/SaveLock.h"
#include "save/UserData.h"
#include "services/DesktopServices.h"
#include "services/InBrain.h"
#include "world/MapPreview.h"

namespace {

struct s_GameOptions {
  bool checkData = false;
  std::string scene;
  std::string previewMap;
  std::string menu;  // --menu NAME[:VALUE]
  int menuValue = 0;
  bool hasAt = false;
  int atX = 0, atY = 0;
  bool instantVideo = false;
  int surveyCredit = -1;  // the stand-in survey's diamonds; -1: no surveys
  s_StartPlace start;
  int clock = -1;  // seconds of the day, -1: the saved time
};

// A whole number written out in full, from `low` to `high`: no sign but a leading '-',
// nothing after it, nothing that does not fit.
bool ParseNumber(std::string_view text, int low, int high, int& out) {
  int value = 0;
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, value);
  if (text.empty() || ec != std::errc() || ptr != end || value < low || value > high) return false;
  out = value;
  return true;
}

// "X,Y", each from `low` to `high`.
bool ParsePair(std::string_view text, int low, int high, int& x, int& y) {
  const size_t comma = text.find(',');
  if (comma == std::string_view::npos) return false;
  int a = 0, b = 0;
  if (!ParseNumber(text.substr(0, comma), low, high, a) || !ParseNumber(text.substr(comma + 1), low, high, b)) {
    return false;
  }
  x = a;
  y = b;
  return true;
}

// The largest tile index a map can have, and a little: a start or preview far outside
// every map is still a place, one that fits in every computation made with it.
constexpr int kMaxTileIndex = 100000;

// "HH:MM" (00:00 to 23:59) or whole seconds (0 to 86399); -1 when it is neither.
int ParseClock(const std::string& text) {
  int hours = 0, minutes = 0;
  if (text.size() == 5 && text[2] == ':') {
    if (!ParseNumber(std::string_view(text).substr(0, 2), 0, 23, hours) ||
        !ParseNumber(std::string_view(text).substr(3, 2), 0, 59, minutes)) {
      return -1;
    }
    return hours * 3600 + minutes * 60;
  }
  int seconds = -1;
  if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return -1;
  return ParseNumber(text, 0, 86399, seconds) ? seconds : -1;
}

// The record as it stands, byte for byte: two runs that should agree can be compared.
bool DumpRecord(const std::string& path) {
  if (!g_UserData) return false;
  std::string error;
  if (engine::FileUtils::writeFileAt(path, g_UserData, c_UserData::kRecordSize, error)) return true;
  engine::logError("%s", error.c_str());
  return false;
}

// The value of an option given as "--name VALUE" or "--name=VALUE"; false when absent.
bool TakeValue(const std::vector<std::string>& arguments, size_t& i, const std::string& name, std::string& value,
               std::string& error) {
  const std::string& a = arguments[i];
  if (a == name) {
    if (i + 1 >= arguments.size()) {
      error = name + " needs a value";
      return false;
    }
    value = arguments[++i];
    return true;
  }
  value = a.substr(name.size() + 1);
  return true;
}

bool Is(const std::string& argument, const std::string& name) {
  return argument == name || argument.rfind(name + "=", 0) == 0;
}

bool ParseGameOptions(const std::vector<std::string>& arguments, s_GameOptions& game, std::string& error) {
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string& a = arguments[i];
    if (a == "--check-data") {
      game.checkData = true;
    } else if (Is(a, "--scene")) {
      if (!TakeValue(arguments, i, "--scene", game.scene, error)) return false;
      if (game.scene != "test" && game.scene != "hud" && game.scene != "game") {
        error = "unknown scene '" + game.scene + "' (known: test, hud, game)";
        return false;
      }
    } else if (Is(a, "--preview-map")) {
      if (!TakeValue(arguments, i, "--preview-map", game.previewMap, error)) return false;
      if (game.previewMap.empty()) {
        error = "--preview-map needs a map name";
        return false;
      }
    } else if (a == "--instant-video") {
      game.instantVideo = true;
    } else if (Is(a, "--survey-credit")) {
      std::string credit;
      if (!TakeValue(arguments, i, "--survey-credit", credit, error)) return false;
      if (!ParseNumber(credit, 1, 1000, game.surveyCredit)) {
        error = "--survey-credit needs a number of diamonds from 1 to 1000, not '" + credit + "'";
        return false;
      }
    } else if (Is(a, "--start")) {
      std::string place;
      if (!TakeValue(arguments, i, "--start", place, error)) return false;
      const size_t colon = place.rfind(':');
      int x = 0, y = 0;
      if (colon == std::string::npos || colon == 0 ||
          !ParsePair(std::string_view(place).substr(colon + 1), 0, kMaxTileIndex, x, y)) {
        error = "--start needs MAP:X,Y (for example beginning:15,12; X and Y from 0 to " +
                std::to_string(kMaxTileIndex) + "), not '" + place + "'";
        return false;
      }
      game.start.Map = place.substr(0, colon);
      if (!c_UserData::IsPlainMapName(game.start.Map.c_str())) {
        error = "--start: '" + game.start.Map + "' is not a map name";
        return false;
      }
      game.start.X = x;
      game.start.Y = y;
      game.start.Set = true;
    } else if (Is(a, "--clock")) {
      std::string clock;
      if (!TakeValue(arguments, i, "--clock", clock, error)) return false;
      game.clock = ParseClock(clock);
      if (game.clock < 0) {
        error = "--clock needs a time of day as HH:MM (00:00 to 23:59) or seconds (0 to 86399), not '" + clock + "'";
        return false;
      }
    } else if (Is(a, "--menu") || Is(a, "--open")) {
      // --open is the same option under the dialogue screens' name for it.
      const std::string option = Is(a, "--menu") ? "--menu" : "--open";
      std::string menu;
      if (!TakeValue(arguments, i, option, menu, error)) return false;
      const size_t colon = menu.find(':');
      game.menu = menu.substr(0, colon);
      if (colon != std::string::npos) {
        if (!ParseNumber(std::string_view(menu).substr(colon + 1), INT_MIN, INT_MAX, game.menuValue)) {
          error = "--menu needs NAME or NAME:NUMBER, not '" + menu + "'";
          return false;
        }
      }
      if (!c_SceneManager::OpensMenu(game.menu.c_str())) {
        error = "--menu: '" + game.menu + "' is not a menu that can be opened";
        return false;
      }
    } else if (Is(a, "--at")) {
      std::string at;
      if (!TakeValue(arguments, i, "--at", at, error)) return false;
      if (!ParsePair(at, 0, INT_MAX, game.atX, game.atY)) {
        error = "--at needs a tile as X,Y (for example 12,7; each from 0 to " + std::to_string(INT_MAX) + "), not '" +
                at + "'";
        return false;
      }
      game.hasAt = true;
    } else {
      error = "unknown option '" + a + "'";
      return false;
    }
  }
  if (!game.menu.empty() && game.scene != "game" && !game.start.Set && game.clock < 0) {
    error = "--menu goes with a start in the world (--scene game, --start or --clock)";
    return false;
  }
  if (game.hasAt && game.previewMap.empty()) {
    error = "--at goes with --preview-map";
    return false;
  }
  if ((game.start.Set || game.clock >= 0) &&
      (!game.previewMap.empty() || (!game.scene.empty() && game.scene != "game"))) {
    error = "--start and --clock go with the game, not with --preview-map or another --scene";
    return false;
  }
  return true;
}

}  // namespace

int RunQuillmoor(int argc, char** argv, const std::function<void(engine::Application&)>& configure) {
  engine::ApplicationOptions options;
  std::string error;
  std::string program = argc > 0 && argv[0] ? argv[0] : "quillmoor";
  program = program.substr(program.find_last_of('/') + 1);
  s_GameOptions game;
  if (engine::parseApplicationOptions(argc, argv, options, error) && !options.help && !options.replay.empty()) {
    std::vector<std::string> errors;
    if (!engine::prepareReplay(options, errors)) {
      for (const std::string& e : errors) std::fprintf(stderr, "%s: %s\n", program.c_str(), e.c_str());
      std::fprintf(stderr, "%s: the recording %s is not played\n", program.c_str(), options.replay.c_str());
      return 2;
    }
  }
  if (error.empty() && !options.help && !ParseGameOptions(options.extraArguments, game, error) &&
      options.replaySession) {
    std::fprintf(stderr, "%s: %s: the recorded options are refused: %s\n%s: the recording %s is not played\n",
                 program.c_str(), options.replay.c_str(), error.c_str(), program.c_str(), options.replay.c_str());
    return 2;
  }
  if (!error.empty()) {
    std::fprintf(stderr, "%s: %s\n(%s --help lists the options)\n", program.c_str(), error.c_str(), program.c_str());
    return 2;
  }
  if (options.help) {
    std::fputs(engine::applicationUsage(program).c_str(), stdout);
    std::fputs("Developer options:\n"
               "  --check-data        check every data file, report what is wrong and exit\n"
               "  --scene test        show the engine's test scene instead of the game\n"
               "  --scene hud         show the HUD over a plain ground\n"
               "  --scene game        go straight from the loading screen to the game\n"
               "  --menu NAME[:VALUE] in the world: open that menu over it (menunpcshop:4)\n"
               "  --preview-map NAME  draw the map NAME (with --at X,Y: around that tile)\n"
               "  --instant-video     a rewarded video ends at once (no intermission)\n"
               "  --survey-credit N   a stand-in survey that earns N diamonds each time\n"
               "  --start MAP:X,Y     play from tile X,Y of MAP, ready to walk (movement chosen,\n"
               "                      opening done); in a cave without a light the darkness sends\n"
               "                      the player to the cave's light respawn point (said in the log)\n"
               "  --clock HH:MM       play from that time of day (or seconds, 0 to 86399)\n"
               "                      (both on a copy of the save in a folder of their own, unless --save-dir)\n"
               "  --open NAME[:N]     the same as --menu\n",
               stdout);
    return 0;
  }
  if (game.checkData) {
    if (!options.dataDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.dataDir);
    // The story texts are laid out with the real fonts, whose pages are textures: an
    // off-screen window gives them somewhere to live.
    const bool window = engine::Director::getInstance()->initWindow("check", 1280, 720, true);
    // The sounds are decoded as play decodes them, through a mixer that plays nothing.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    const int content = RunDataCheck(std::cout);
    const int layouts = RunLayoutCheck(std::cout);
    engine::AudioEngine::end();
    if (window) engine::Director::getInstance()->shutdown();
    return content != 0 || layouts != 0 ? 1 : 0;
  }

  if (!game.previewMap.empty()) {
    if (!options.dataDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.dataDir);
    const std::string file = "scenes/maps/" + game.previewMap + ".data";
    if (game.previewMap.find_first_of("/\\.") != std::string::npos || !engine::FileUtils::getInstance()->isFileExist(file)) {
      std::fprintf(stderr, "%s: there is no map '%s' (no %s in the data)\n", program.c_str(), game.previewMap.c_str(),
                   file.c_str());
      return 1;
    }
    // A map preview is one picture: unless told otherwise it runs just long enough to draw.
    if (options.frames < 0) options.frames = 3;
  }

  SetInstantVideos(game.instantVideo);
  if (game.surveyCredit > 0) InstallSurveyStandIn(game.surveyCredit);
  if (game.previewMap.empty() && game.scene != "test") {
    // Without its data the game would play an empty world and save it over the player's
    // progress: it does not start.
    if (!options.dataDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.dataDir);
    std::vector<std::string> faults;
    if (!CheckStartupData(faults)) {
      std::fprintf(stderr, "%s: the game data in %s cannot be used:\n", program.c_str(),
                   engine::FileUtils::getInstance()->getResourceRoot().c_str());
      for (const std::string& fault : faults) std::fprintf(stderr, "  %s\n", fault.c_str());
      return 1;
    }
  }
  // A run from a chosen place or hour never touches the player's own save: it plays on
  // a copy in a folder of its own, removed at the end.
  std::string startSaveDir;
  if (game.start.Set) {
    if (!options.dataDir.empty()) engine::FileUtils::getInstance()->setResourceRoot(options.dataDir);
    const std::string file = "scenes/maps/" + game.start.Map + ".data";
    if (!engine::FileUtils::getInstance()->isFileExist(file)) {
      std::fprintf(stderr, "%s: there is no map '%s' (no %s in the data)\n", program.c_str(), game.start.Map.c_str(),
                   file.c_str());
      return 2;
    }
  }
  if ((game.start.Set || game.clock >= 0) && options.saveDir.empty()) {
    std::error_code ignored;
    std::string pattern = (std::filesystem::temp_directory_path(ignored) / "quillmoor-start-XXXXXX").string();
    if (!mkdtemp(pattern.data())) {
      std::fprintf(stderr, "%s: no temporary save directory could be made\n", program.c_str());
      return 1;
    }
    const std::filesystem::path own = engine::FileUtils::getInstance()->getWritablePath() + "save.db";
    // Only a save that is a file is copied: a pipe in its place would be waited on for ever.
    if (std::filesystem::is_regular_file(own, ignored)) {
      std::filesystem::copy_file(own, std::filesystem::path(pattern) / "save.db", ignored);
    }
    startSaveDir = pattern;
    options.saveDir = startSaveDir;
  }
  if (game.start.Set || game.clock >= 0) {
    if (game.start.Set) Quillmoor::StartPlace = game.start;
    Quillmoor::StartClock = game.clock;
    game.scene = "game";
  }

  // One game at a time on a save folder: a second one is told and plays without saving,
  // so that it never writes its older progress over the first one's.
  c_SaveLock saveLock;
  c_UserData::SaveFolderTaken = false;
  if (game.previewMap.empty() && game.scene != "test" && game.scene != "hud") {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!options.saveDir.empty()) files->setWritablePath(options.saveDir);
    std::string why;
    switch (saveLock.Acquire(files->getWritablePath(), why)) {
      case c_SaveLock::e_Result::Held: break;
      case c_SaveLock::e_Result::TakenByAnother:
        engine::logError("%s: this game plays without saving", why.c_str());
        c_UserData::SaveFolderTaken = true;
        break;
      case c_SaveLock::e_Result::Unavailable:
        engine::logWarning("the save folder cannot be locked (%s): a second game on it would not be noticed",
                           why.c_str());
        break;
    }
  }

  engine::Application application(options);
  application.saveFileNames = {"save.db"};
  application.writeStateDump = DumpRecord;
  if (!game.previewMap.empty()) {
    application.createFirstScene = [game] {
      // The map is drawn with the tile size and scaling the game would use on this screen.
      const engine::Size size = engine::Director::getInstance()->getVisibleSize();
      const s_DisplayMetrics metrics = ComputeDisplayMetrics(size.width, size.height);
      g_GlobalScaling = metrics.scaling;
      g_TileSize = metrics.tileSize;
      return CreateMapPreviewScene(game.previewMap.c_str(), game.hasAt, game.atX, game.atY);
    };
  } else if (game.scene == "hud") {
    application.createFirstScene = [] { return CreateHudPreviewScene(); };
  } else if (game.scene == "test") {
    application.createFirstScene = [] { return static_cast<engine::Scene*>(c_TestScene::create()); };
  } else {
    if (game.scene == "game") Quillmoor::FirstBaseScene = "game";
    c_SceneManager::s_MenuAtStart = game.menu;
    c_SceneManager::s_MenuAtStartValue = game.menuValue;
    application.createFirstScene = [] { return Quillmoor::Launch(); };
    application.onEnterBackground = [] { Quillmoor::EnterBackground(); };
    application.onEnterForeground = [] { Quillmoor::EnterForeground(); };
  }
  if (configure) configure(application);
  const int status = application.run();
  if (!startSaveDir.empty()) {
    std::error_code ignored;
    std::filesystem::remove_all(startSaveDir, ignored);
  }
  return status;
}
