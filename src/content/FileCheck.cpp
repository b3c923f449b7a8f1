#include "content/FileCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "app/GameData.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/BitmapFont.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "interface/LayoutCheck.h"

namespace {

const char* const kGameData = "scenes/game.data";
// The layouts the game builds besides its screens' (c_Interface reads "scenes/NAME.data").
const char* const kLayouts[] = {"scenes/interface.data"};
// The fonts the game's code asks for by name (the labels' sizes, the loading screen's).
const char* const kFonts[] = {"font_extra_extra_small", "font_extra_small", "font_smaller", "font_small",
                              "font_medium"};
// Maps the game travels to by name: the intro's and the ending's empty stages.
const char* const kNamedMaps[] = {"empty", "empty2"};

// Every layout file the game reads: its own and one for each screen it can open.
std::vector<std::string> LayoutFiles() {
  std::vector<std::string> files(std::begin(kLayouts), std::end(kLayouts));
  for (const std::string& name : c_SceneManager::MenuNames()) {
    const std::string file = "scenes/" + name + ".data";
    if (std::find(files.begin(), files.end(), file) == files.end()) files.push_back(file);
  }
  return files;
}

class c_FileChecker {
 public:
  explicit c_FileChecker(std::ostream& report) : m_Report(report) {}

  int Run() {
    CheckGameData();
    CheckAtlases();
    CheckFonts();
    for (const std::string& layout : LayoutFiles()) m_Faults += CheckLayoutFile(layout.c_str(), m_Frames, m_Report);
    CheckNamedMaps();
    return m_Faults;
  }

 private:
  // Adds one to the count per line, so a check that passes an empty list changes nothing.
  void Faults(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) m_Report << line << '\n';
    m_Faults += static_cast<int>(lines.size());
  }

  void CheckGameData() {
    c_DataFile data(kGameData);
    std::vector<std::string> faults;
    if (!data.Root()) {
      faults.push_back(std::string(kGameData) + ": root: " +
                       (data.ParseFailed()  ? "not well-formed XML: " + data.Error()
                        : data.ReadFailed() ? "cannot be read: " + data.Error()
                                            : "missing, or has no \"root\" element"));
    } else {
      // The start values go into a throwaway struct; only the faults gathered on the way matter
      // here.
      s_GameStart start;
      ReadGameStart(data.Root(), start, faults);
      CheckGameSounds(data.Root(), faults);
    }
    Faults(faults);
  }

  // Every atlas of the loading screen, for either player figure.
  void CheckAtlases() {
    // The two main atlases open the list; the steps then add theirs, and the search keeps an atlas
    // shared by several steps or by both figures from being checked and reported twice.
    std::vector<std::string> atlases = {"res/main0.plist", "res/main1.plist"};
    for (int step = 0; step < Quillmoor::kLoadingSteps; ++step) {
      for (int figure : {1, 2}) {
        for (const char* atlas : LoadingStepAtlases(step, figure)) {
          if (std::find(atlases.begin(), atlases.end(), atlas) == atlases.end()) atlases.push_back(atlas);
        }
      }
    }
    for (const std::string& atlas : atlases) {
      std::vector<std::string> problems;
      engine::checkAtlasFile(atlas, problems);
      Faults(problems);
      // The frame names, for the layouts' pictures.
      std::vector<char> bytes;
      std::string error;
      engine::AtlasContents contents;
      // Problems were already reported by checkAtlasFile above, so this second reading drops its
      // own list.
      std::vector<std::string> ignored;
      if (engine::FileUtils::getInstance()->readFile(atlas, bytes, error) &&
          engine::readAtlas(atlas, bytes.data(), bytes.size(), contents, ignored)) {
        for (const engine::AtlasFrame& frame : contents.frames) m_Frames.insert(frame.name);
      }
    }
  }

  void CheckFonts() {
    const std::filesystem::path dir = std::filesystem::path(engine::FileUtils::getInstance()->getResourceRoot()) / "fonts";
    std::error_code error;
    std::vector<std::string> fonts;
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
      if (entry.path().extension() == ".fnt") fonts.push_back("fonts/" + entry.path().filename().string());
    }
    std::sort(fonts.begin(), fonts.end());
    if (fonts.empty()) {
      Faults({"fonts: no font file (fonts/*.fnt): no text can be shown"});
      return;
    }
    for (const char* name : kFonts) {
      const std::string font = std::string("fonts/") + name + ".fnt";
      if (std::find(fonts.begin(), fonts.end(), font) != fonts.end()) continue;
      std::vector<std::string> problems;
      // The game's reader says what is wrong with a file that is not there (or a folder).
      if (engine::BitmapFont::checkFontFile(font, problems) && problems.empty()) continue;
      if (problems.empty()) problems.push_back(font + ": the game shows text in this font, and it cannot be read");
      Faults(problems);
    }
    for (const std::string& font : fonts) {
      std::vector<std::string> problems;
      engine::BitmapFont::checkFontFile(font, problems);
      Faults(problems);
    }
  }

  // The named maps must be there: the map check reads the maps that are.
  void CheckNamedMaps() {
    for (const char* name : kNamedMaps) {
      const std::string file = std::string("scenes/maps/") + name + ".data";
      c_DataFile data(file.c_str());
      if (data.Root()) continue;
      Faults({file + ": root: " +
              (data.ParseFailed()  ? "not well-formed XML: " + data.Error()
               : data.ReadFailed() ? "cannot be read: " + data.Error()
                                   : std::string("missing, or has no \"root\" element")) +
              "; the game travels to this map by name"});
    }
  }

  std::ostream& m_Report;
  int m_Faults = 0;
  std::set<std::string> m_Frames;
};

}  // namespace

int RunFileCheck(std::ostream& report) {
  c_FileChecker checker(report);
  return checker.Run();
}
