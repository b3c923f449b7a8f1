/*
 * Reads the game data, atlases, fonts and layouts that the running game would load, writes a line
 * for each problem found and counts the lines. RunFileCheck builds one checker for one run, and
 * its checks share the fault count and the set of frame names. The atlases must come before the
 * layouts, because the layout check looks pictures up in the names the atlases supplied.
 */
#include "content/FileCheck.h"

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "app/GameData.h"
#include "app/Quillmoor.h"
#include "engine/BitmapFont.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrame.h"
#include "interface/LayoutCheck.h"

namespace {

const char* const kGameData = "scenes/game.data";
// The layout files the game builds (c_Interface reads "scenes/NAME.data").
const char* const kLayouts[] = {"scenes/interface.data"};

class c_FileChecker {
 public:
  explicit c_FileChecker(std::ostream& report) : m_Report(report) {}

  int Run() {
    CheckGameData();
    CheckAtlases();
    CheckFonts();
    for (const char* layout : kLayouts) m_Faults += CheckLayoutFile(layout, m_Frames, m_Report);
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
    // With the error code, a folder that cannot be opened gives an empty loop instead of an
    // exception, and so ends in the fault for no fonts below.
    for (const auto& entry : std::filesystem::directory_iterator(dir, error)) {
      if (entry.path().extension() == ".fnt") fonts.push_back("fonts/" + entry.path().filename().string());
    }
    std::sort(fonts.begin(), fonts.end());
    if (fonts.empty()) {
      Faults({"fonts: no font file (fonts/*.fnt): no text can be shown"});
      return;
    }
    for (const std::string& font : fonts) {
      std::vector<std::string> problems;
      engine::BitmapFont::checkFontFile(font, problems);
      Faults(problems);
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
