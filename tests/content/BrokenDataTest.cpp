// Broken data files, one kind of file at a time: whatever is wrong with a file (a
// folder in its place, empty, cut short, nested deep, numbers far out of range,
// attributes missing), the content check reports it and the game's own reader of that
// file reports it too. A clean copy of the shipped data passes both.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "app/GameData.h"
#include "app/Localization.h"
#include "app/Resources.h"
#include "content/DataCheck.h"
#include "engine/Action.h"
#include "engine/AudioEngine.h"
#include "engine/BitmapFont.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "interface/Interface.h"
#include "tests/fixtures/world/MapFixture.h"
#include "world/Map.h"
#include "world/MapCheck.h"

namespace fs = std::filesystem;

// Start positions and maps are bounded by two separate constants. If they drifted apart, the
// start-up check and the maps would disagree on which cells can exist, so a mismatch stops the
// build.
static_assert(kMaxStartMapSide == c_Map::kMaxSide, "the start check bounds cells as the maps do");

namespace {

// Gives an empty string both for an empty file and for one that cannot be opened, which is why
// callers assert that the clean text is not empty before they damage it.
std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// Opening for writing follows a symbolic link, and the files in the test's data folder start out
// as links to the shipped ones. Callers there must remove the path first, or the shipped file
// itself would be truncated.
void WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
}

// An XML file with a run of nested elements inside its top element.
std::string Deep(const std::string& top) {
  // Each opened element is closed again, so the text is well formed and its depth of 100000 is
  // what a reader has to refuse. The nested tags come to about 700 KB.
  std::string text = "<" + top + ">";
  for (int i = 0; i < 100000; ++i) text += "<a>";
  for (int i = 0; i < 100000; ++i) text += "</a>";
  return text + "</" + top + ">";
}

// The first part of a file, cut inside a line.
std::string Cut(const std::string& text) {
  // Keeps two fifths of the text, so 1000 characters become 400. Trailing line ends, spaces and
  // '>' are then dropped so that the cut does not fall neatly after a finished tag.
  std::string cut = text.substr(0, text.size() * 2 / 5);
  while (!cut.empty() && (cut.back() == '\n' || cut.back() == '>' || cut.back() == ' ')) cut.pop_back();
  return cut;
}

std::string Replace(std::string text, const std::string& from, const std::string& to) {
  // Changes just the first match. A missing match fails the test, because the text would otherwise
  // stay clean and the case would test nothing. It is an EXPECT because the ASSERT macros return
  // without a value and cannot be used in a function that returns a string.
  const size_t at = text.find(from);
  EXPECT_NE(at, std::string::npos) << "no \"" << from << "\" to replace";
  if (at != std::string::npos) text.replace(at, from.size(), to);
  return text;
}

// One way to damage a file. When folder is true, make is not called and may be null.
struct s_Broken {
  const char* what;
  std::function<std::string(const std::string&)> make;  // from the clean text
  bool folder = false;                                   // a folder in the file's place
};

// One kind of file with its reader and its damages. The file string serves twice: as the path
// below the data folder and as the text that the check's report must contain.
struct s_Kind {
  const char* file;  // below the data folder
  // Reads the file as the game does; returns what the game reported.
  std::function<std::vector<std::string>()> load;
  std::vector<s_Broken> cases;
};

// The damages that suit an XML file. The top argument is the root tag of the format, so the deeply
// nested text still begins with the expected element. The lambda keeps the pointer, so the string
// must outlive the cases; callers pass literals.
std::vector<s_Broken> CommonCases(const char* top) {
  return {
      {"a folder", nullptr, true},
      {"empty", [](const std::string&) { return std::string(); }},
      {"cut short", [](const std::string& clean) { return Cut(clean); }},
      {"nested deep", [top](const std::string&) { return Deep(top); }},
  };
}

// Runs the check and the game's readers against a private data folder. The resource root, the
// director and the caches are shared by the whole process, so SetUp points them at the copy and
// TearDown empties and restores them.
class BrokenDataTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Each test its own copy of the data (links to the shipped files): the tests run
    // side by side.
    m_Data = fs::path(QM_TEST_BINARY_DIR) /
             (std::string("broken-data-") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(m_Data);
    // Made absolute because a relative link target is resolved from the folder holding the link,
    // not from the working directory, and would lead nowhere inside the copy.
    const fs::path shipped = fs::absolute(QM_BUILT_DATA_DIR);
    fs::create_directories(m_Data);
    // The walk reaches a folder before its contents, so the parent folder exists by the time a
    // link is created in it.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(shipped)) {
      const fs::path to = m_Data / fs::relative(entry.path(), shipped);
      if (entry.is_directory()) {
        fs::create_directories(to);
      } else {
        fs::create_symlink(entry.path(), to);
      }
    }
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
    // The root outlives the test, so the old value is kept for TearDown to put back.
    m_OldRoot = engine::FileUtils::getInstance()->getResourceRoot();
    engine::FileUtils::getInstance()->setResourceRoot(m_Data.string());
  }
  void TearDown() override {
    // Cached frames and fonts, pooled objects and actions are let go while the director is still
    // up; it is shut down after them.
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::BitmapFont::purgeCache();
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    engine::Director::getInstance()->shutdown();
    engine::FileUtils::getInstance()->setResourceRoot(m_OldRoot);
    fs::remove_all(m_Data);
  }

  // The error lines logged while `run` runs.
  static std::vector<std::string> Errors(const std::function<void()>& run) {
    std::vector<std::string> lines;
    // The sink holds a reference to the local vector, so the previous sink must be back in place
    // before this function returns. Lines below Error level are dropped, so warnings do not count
    // as a report.
    engine::LogSink previous = engine::setLogSink([&lines](engine::LogLevel level, const std::string& line) {
      if (level == engine::LogLevel::Error) lines.push_back(line);
    });
    run();
    engine::setLogSink(previous);
    return lines;
  }

  // Returns the report text and hands the status back through result: the tests expect 0 for clean
  // data and 1 for damaged data.
  static std::string Check(int* result) {
    std::ostringstream report;
    *result = RunDataCheck(report);
    return report.str();
  }

  // Takes the clean file through the check and the reader first, then each damage in turn,
  // restoring the clean text after each so that cases do not add up.
  void Expect(const s_Kind& kind) {
    const fs::path path = m_Data / kind.file;
    const std::string clean = ReadText(path);
    ASSERT_FALSE(clean.empty()) << kind.file;
    {
      SCOPED_TRACE(std::string(kind.file) + " as shipped");
      int result = -1;
      const std::string report = Check(&result);
      EXPECT_EQ(result, 0) << report;
      // The undamaged file must load without a report. Otherwise an error that is there anyway
      // would make every damaged case seem to be noticed.
      const std::vector<std::string> reported = kind.load();
      EXPECT_TRUE(reported.empty()) << reported.front();
    }
    for (const s_Broken& broken : kind.cases) {
      SCOPED_TRACE(std::string(kind.file) + ": " + broken.what);
      // Removes the link, not the shipped file it points to. Without this, the write below would
      // go through the link.
      fs::remove_all(path);
      if (broken.folder) {
        fs::create_directories(path);
      } else {
        WriteText(path, broken.make(clean));
      }
      int result = 0;
      const std::string report = Check(&result);
      EXPECT_EQ(result, 1) << report;
      // The check has to name the file, while the game's reader further down just has to report
      // something.
      EXPECT_NE(report.find(kind.file), std::string::npos) << report;
      const std::vector<std::string> reported = kind.load();
      EXPECT_FALSE(reported.empty()) << "the game took it without a word";
      // A folder left by the case must go before text can be written at the same path. From here
      // on the path is an ordinary file instead of a link.
      fs::remove_all(path);
      WriteText(path, clean);
    }
  }

  fs::path m_Data;
  std::string m_OldRoot;
};

TEST_F(BrokenDataTest, GameData) {
  s_Kind kind{"scenes/game.data",
              [] {
                // The start-up check, then the sounds the gameplay scene registers.
                std::vector<std::string> faults;
                // Faults from the start-up check and error lines from loading the resources go
                // into one list, so a damage counts as reported when either step notices it.
                CheckStartupData(faults);
                for (const std::string& line : Errors([] {
                       c_Resources resources;
                       // The global points to a local object while the block is loaded and must be
                       // put back before that object goes out of scope, or it would be left
                       // dangling.
                       c_Resources* previous = g_Resources;
                       g_Resources = &resources;
                       c_DataFile data("scenes/game.data");
                       LoadResourcesBlock(data.Root());
                       g_Resources = previous;
                     })) {
                  faults.push_back(line);
                }
                return faults;
              },
              CommonCases("root")};
  // Must match the shipped file character for character. If the shipped start is edited, Replace
  // fails and this string has to follow.
  const char* start = "<playerpos scene=\"beginning\" x=\"15\" y=\"12\"/>";
  // This x is the lowest 32-bit int: it still fits the type, but subtracting 1 from it would
  // overflow.
  kind.cases.push_back({"a start far outside the int range", [start](const std::string& clean) {
                          return Replace(clean, start, "<playerpos scene=\"beginning\" x=\"-2147483648\" y=\"12\"/>");
                        }});
  // 89 fits an int with ease, so reading the number is not the obstacle; the case is about a cell
  // that lies off the map.
  kind.cases.push_back({"a start outside its map", [start](const std::string& clean) {
                          return Replace(clean, start, "<playerpos scene=\"beginning\" x=\"15\" y=\"89\"/>");
                        }});
  kind.cases.push_back({"a starting time beyond a day", [](const std::string& clean) {
                          return Replace(clean, "<startingtime value=\"30600\"/>", "<startingtime value=\"99999999999\"/>");
                        }});
  kind.cases.push_back({"a start without its map", [start](const std::string& clean) {
                          return Replace(clean, start, "<playerpos x=\"15\" y=\"12\"/>");
                        }});
  // The folder exists, so testing that the path exists is not enough to catch this; the sound has
  // to be read as a file.
  kind.cases.push_back({"a sound that is a folder", [](const std::string& clean) {
                          return Replace(clean, "path=\"sounds/sound_eat.wav\"", "path=\"sounds\"");
                        }});
  Expect(kind);
}

TEST_F(BrokenDataTest, TextTable) {
  s_Kind kind{"scenes/text.data",
              [] {
                return Errors([] {
                  c_Localization texts;
                  texts.Init("scenes/text.data", engine::Language::English);
                });
              },
              CommonCases("root")};
  Expect(kind);
}

TEST_F(BrokenDataTest, Layout) {
  s_Kind kind{"scenes/interface.data",
              [] {
                return Errors([] {
                  // The atlases are loaded inside the error capture, so the clean run also
                  // requires all five to load without an error line.
                  for (const char* atlas : {"res/main0.plist", "res/main1.plist", "res/main_gameplay0.plist",
                                            "res/main_gameplay1.plist", "res/main_gameplay2.plist"}) {
                    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(atlas);
                  }
                  c_Interface* layout = new c_Interface("interface");
                  layout->init(0, false);
                  layout->release();
                });
              },
              CommonCases("root")};
  const char* menu = "posx=\"10\" posy=\"8\"";
  kind.cases.push_back({"a position far beyond the screen", [menu](const std::string& clean) {
                          return Replace(clean, menu, "posx=\"99999999999\" posy=\"8\"");
                        }});
  // Adds an attribute and leaves the position alone. The value fits an int, but its negation does
  // not, since the largest int is 2147483647.
  kind.cases.push_back({"a transparency at the end of the int range", [menu](const std::string& clean) {
                          return Replace(clean, menu, std::string(menu) + " transparent=\"-2147483648\"");
                        }});
  // The largest finite double is about 1.8e308, so 1e999 is out of range and standard conversion
  // turns it into infinity.
  kind.cases.push_back({"a text position that is not finite", [](const std::string& clean) {
                          return Replace(clean, "x=\"124\" y=\"84\"", "x=\"1e999\" y=\"84\"");
                        }});
  kind.cases.push_back({"an element without its references", [menu](const std::string& clean) {
                          return Replace(clean, std::string(menu) + " posxrelative=\"left\" posyrelative=\"top\"", menu);
                        }});
  kind.cases.push_back({"a text without its alignment", [](const std::string& clean) {
                          return Replace(clean, "font=\"font_small\" align=\"left\" x=\"124\"", "font=\"font_small\" x=\"124\"");
                        }});
  Expect(kind);
}

TEST_F(BrokenDataTest, Atlas) {
  s_Kind kind{"res/candle.plist",
              [] {
                return Errors([] {
                  // Empties the cache first, so that frames from an earlier load cannot stand in
                  // for those of the damaged file.
                  engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
                  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("res/candle.plist");
                });
              },
              CommonCases("plist")};
  kind.cases.push_back({"a frame far beyond its texture", [](const std::string& clean) {
                          // Finds the first frame's rectangle and replaces what lies between its
                          // string tags. If the pattern is absent the text stays clean, and the
                          // case fails because the check has nothing to report.
                          const size_t at = clean.find("<key>frame</key><string>{{");
                          std::string text = clean;
                          if (at != std::string::npos) {
                            const size_t open = at + std::string("<key>frame</key><string>").size();
                            text.replace(open, clean.find("</string>", open) - open, "{{0,0},{99999999999,16}}");
                          }
                          return text;
                        }});
  // Renaming the key leaves the texture's name in the file, but no longer under the key that
  // announces it.
  kind.cases.push_back({"no texture named", [](const std::string& clean) {
                          return Replace(clean, "<key>textureFileName</key>", "<key>nothing</key>");
                        }});
  Expect(kind);
}

TEST_F(BrokenDataTest, Font) {
  // The font file is lines of text and not XML, so it lists its own damages: there is no nested
  // case, and the cut falls just before the first "common".
  s_Kind kind{"fonts/font_small.fnt",
              [] {
                return Errors([] {
                  // A font still in the cache could be returned without the file being read, which
                  // would hide the damage.
                  engine::BitmapFont::purgeCache();
                  engine::BitmapFont::getOrLoad("fonts/font_small.fnt");
                });
              },
              {{"a folder", nullptr, true},
               {"empty", [](const std::string&) { return std::string(); }},
               {"cut short", [](const std::string& clean) { return clean.substr(0, clean.find("common")); }}}};
  kind.cases.push_back({"a line height far out of range", [](const std::string& clean) {
                          const size_t at = clean.find("lineHeight=");
                          std::string text = clean;
                          text.replace(at, clean.find(' ', at) - at, "lineHeight=99999999999");
                          return text;
                        }});
  kind.cases.push_back({"a page without its file", [](const std::string& clean) {
                          const size_t at = clean.find("file=");
                          std::string text = clean;
                          text.replace(at, clean.find('\n', at) - at, "");
                          return text;
                        }});
  kind.cases.push_back({"a glyph far outside its page", [](const std::string& clean) {
                          const size_t at = clean.find("char id=");
                          // Starts from the first glyph's line, so an earlier " x=" cannot match.
                          // The position found is that of the leading space, so the search for the
                          // end starts one character later; from x itself it would find the same
                          // space, and the new value would be inserted instead of replacing the
                          // old one.
                          const size_t x = clean.find(" x=", at);
                          std::string text = clean;
                          text.replace(x, clean.find(' ', x + 1) - x, " x=99999999");
                          return text;
                        }});
  Expect(kind);
}

// Every kind of file the game reads, one broken at a time on a copy of the shipped data:
// the game's own reader logs it and the check names it (the check reads what the game
// reads, with the game's readers: every screen's layout, the sounds decoded, the fonts
// the code asks for, the maps it travels to by name).
TEST_F(BrokenDataTest, EveryFileTheGameReadsIsCheckedAsTheGameReadsIt) {
  // Builds a reader for one named screen. The returned lambda keeps the name as a pointer, which
  // is fine for the literals in the table.
  auto layout = [](const char* name) {
    return [name] {
      return Errors([name] {
        c_Interface* screen = new c_Interface(name);
        screen->init(0, false);
        screen->release();
      });
    };
  };
  auto font = [](const char* file) {
    return [file] {
      return Errors([file] {
        engine::BitmapFont::purgeCache();
        engine::BitmapFont::getOrLoad(file);
      });
    };
  };
  auto sound = [](const char* file) {
    // The cached sounds are dropped first so that preload has to go back to the file.
    return [file] { return Errors([file] { engine::AudioEngine::uncacheAll(); engine::AudioEngine::preload(file); }); };
  };
  auto map = [](const char* name) {
    return [name] {
      return Errors([name] {
        c_Map* built = new c_Map(name);
        built->init();
        built->release();
      });
    };
  };
  enum e_Damage { Missing, Empty, Garbage, Folder, Pipe, Text };
  // For Text damage, an empty from means that text becomes the whole file; otherwise it replaces
  // the first match of from. The popupconfirmreset case thus turns posx -70 into 99999999999.
  struct s_Case {
    const char* file;
    e_Damage damage;
    std::string text;  // Text: what replaces a part of the clean file (from -> to)
    std::string from;
    std::function<std::vector<std::string>()> read;
  };
  // The WAV header is built with an explicit length of 20 because it contains zero bytes; without
  // it the string would end after 5 characters. It announces a format block of 16 bytes and stops
  // before the first of them.
  const s_Case cases[] = {
      {"scenes/popupwarningunabletosave.data", Missing, "", "", layout("popupwarningunabletosave")},
      {"scenes/popupwarningdatacorrupted.data", Empty, "", "", layout("popupwarningdatacorrupted")},
      {"scenes/popupquitunsaved.data", Garbage, "", "", layout("popupquitunsaved")},
      {"scenes/paused.data", Folder, "", "", layout("paused")},
      {"scenes/menuitem.data", Pipe, "", "", layout("menuitem")},
      {"scenes/popupconfirmreset.data", Text, "posx=\"99999999999\"", "posx=\"-70\"", layout("popupconfirmreset")},
      {"sounds/sound_eat.wav", Garbage, "", "", sound("sounds/sound_eat.wav")},
      {"sounds/sound_eat.wav", Text, std::string("RIFF\x24\0\0\0WAVEfmt \x10\0\0\0", 20), "", sound("sounds/sound_eat.wav")},
      {"fonts/font_smaller.fnt", Missing, "", "", font("fonts/font_smaller.fnt")},
      {"fonts/font_extra_extra_small.fnt", Missing, "", "", font("fonts/font_extra_extra_small.fnt")},
      {"scenes/maps/empty.data", Missing, "", "", map("empty")},
      {"scenes/maps/empty2.data", Empty, "", "", map("empty2")},
  };
  for (const s_Case& c : cases) {
    SCOPED_TRACE(std::string(c.file) + " damage " + std::to_string(c.damage));
    const fs::path path = m_Data / c.file;
    const std::string clean = ReadText(path);
    ASSERT_FALSE(clean.empty());
    fs::remove_all(path);
    switch (c.damage) {
      case Missing: break;
      case Empty: WriteText(path, ""); break;
      case Garbage: WriteText(path, std::string(3000, '\x9c')); break;
      case Folder: fs::create_directories(path); break;
      // Opening a pipe for reading blocks until something opens it for writing, and nothing does
      // here. Both the check and the reader must therefore turn the path down without a blocking
      // open, or the test hangs.
      case Pipe: ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); break;
      case Text: WriteText(path, c.from.empty() ? c.text : Replace(clean, c.from, c.text)); break;
    }
    int result = 0;
    const std::string report = Check(&result);
    EXPECT_EQ(result, 1) << report;
    EXPECT_NE(report.find(c.file), std::string::npos) << "the check does not name it:\n" << report;
    const std::vector<std::string> logged = c.read();
    // Stricter than Expect: some logged line must contain the file's path, so an error about
    // something else does not pass.
    bool named = false;
    for (const std::string& line : logged) named = named || line.find(c.file) != std::string::npos;
    EXPECT_TRUE(named) << "the game's reader does not name it";
    // Needed before the rewrite: a folder cannot be opened as a file, and opening a leftover pipe
    // for writing would block with no reader.
    fs::remove_all(path);
    WriteText(path, clean);
  }
}

// Maps are built by the gameplay scene: its fixture holds the NPCs and seeds they name.
class BrokenMapTest : public maptest::MapFixture {};

TEST_F(BrokenMapTest, EveryBrokenMapIsReportedByTheCheckAndTheMap) {
  const fs::path dir = fs::path(QM_TEST_BINARY_DIR) / "broken-maps";
  fs::remove_all(dir);
  fs::create_directories(dir / "scenes" / "maps");
  // The clean text comes from the fixtures, read by its full path, and the damaged maps go into a
  // folder of their own, so the fixture file is not touched.
  const std::string clean = ReadText(fs::path(QM_FIXTURES_DIR) / "world" / "scenes" / "maps" / "grid.data");
  ASSERT_FALSE(clean.empty());
  engine::FileUtils::getInstance()->setResourceRoot(dir.string());
  // The name is used both for the file and for the map built from it. Among the numbers,
  // 99999999999 does not fit a 32-bit int while -2147483648 just does, so both unreadable and
  // extreme values are covered.
  struct Case {
    const char* name;
    std::function<std::string()> make;  // null: a folder
  } cases[] = {
      {"clean", [&] { return clean; }},
      {"folder", nullptr},
      {"empty", [] { return std::string(); }},
      {"cut", [&] { return Cut(clean); }},
      {"deep", [] { return Deep("root"); }},
      {"hugesize", [&] { return Replace(clean, "sizeX=\"5\"", "sizeX=\"99999999999\""); }},
      {"farcondition", [&] { return Replace(clean, "posX=\"0\" posY=\"2\"", "posX=\"99999999999\" posY=\"2\""); }},
      {"farlayer", [&] { return Replace(clean, "name=\"t40\" posX=\"0\"", "name=\"t40\" posX=\"-2147483648\""); }},
      {"farlanding", [&] { return Replace(clean, "leadToX=\"7\"", "leadToX=\"99999999999\""); }},
      {"farrespawn", [&] { return Replace(clean, "RespawnX=\"1\"", "RespawnX=\"-99999999999\""); }},
      {"notype", [&] { return Replace(clean, "Type=\"Cave\" RespawnMap=\"home\"", ""); }},
      {"nosize", [&] { return Replace(clean, "<tiles sizeX=\"5\" sizeY=\"4\">", "<tiles>"); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const fs::path path = dir / "scenes" / "maps" / (std::string(c.name) + ".data");
    if (c.make) {
      WriteText(path, c.make());
    } else {
      fs::create_directories(path);
    }
    std::ostringstream report;
    // Takes the map's name without folder or extension and returns the number of problems, unlike
    // the status of 0 or 1 from the full data check.
    const int problems = CheckMapFile(c.name, report);
    // Created after the check has run and just before the build, so the lines it holds come from
    // building the map and not from the check.
    s_ErrorLog log;
    Build(c.name);
    // The control case: the same text undamaged must pass both sides in silence, which shows that
    // the reports in the other cases come from the damage.
    if (std::string(c.name) == "clean") {
      EXPECT_EQ(problems, 0) << report.str();
      EXPECT_TRUE(log.lines.empty()) << log.lines.front();
    } else {
      EXPECT_GT(problems, 0);
      EXPECT_FALSE(log.lines.empty()) << "the map took it without a word";
    }
  }
  fs::remove_all(dir);
}

}  // namespace
