// The contact sheet: every map of the game drawn headless at 1280 x 720 as the player
// sees it without the HUD, at noon, at 23:00 on the lands outdoors and with one full
// candle in the caves, each picture a quarter the size on one sheet, labelled. For each
// picture it prints how dark its corners, its middle and the whole are.
//
//   quillmoor-contact-sheet --data DIR --out FILE.png [--maps a,b:X:Y,c] [--shots DIR]
// A map named with ":X:Y" is drawn from that tile instead of its centre.
// --shots also writes every picture at its full size into DIR, as MAP-noon.png,
// MAP-night.png and MAP-candle.png.
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include <unistd.h>

#include "app/Quillmoor.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/Ref.h"
#include "engine/Texture.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720, kShrink = 4;
constexpr int kCell = kWidth / kShrink, kCellHeight = kHeight / kShrink;
// Three pictures a map (noon, night, candle), two maps side by side.
constexpr int kShots = 3, kColumns = 2 * kShots;
constexpr int kCandle = 43;

struct s_Shot {
  std::string map, label, file;
  int clock;
  bool candle;
};

// One run of the game on `map` from its centre: the pictures `shots` asks of it, shrunk.
bool Shoot(const std::string& data, const std::filesystem::path& save, const std::string& map, int x, int y,
           const std::vector<s_Shot>& shots, const std::string& shotDir, std::vector<std::vector<uint8_t>>* out) {
  engine::Director* director = engine::Director::getInstance();
  if (!director->initWindow("contact sheet", kWidth, kHeight, true)) return false;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  files->setResourceRoot(data);
  std::filesystem::remove_all(save);
  std::filesystem::create_directories(save);
  files->setWritablePath(save.string() + "/");
  Quillmoor::FirstBaseScene = "game";
  Quillmoor::StartPlace = s_StartPlace{true, map, x, y};
  Quillmoor::StartClock = shots.front().clock;
  Quillmoor* root = Quillmoor::create();
  if (!root) return false;
  root->retain();
  for (int frame = 0; frame < Quillmoor::kLoadingSteps; ++frame) root->update(1.0f / 60);
  bool ok = g_Game && g_Player && g_UserData;
  if (ok) {
    g_UserData->FirstLaunch = 1;
    // The pages that would open over the land (night falls, a new land) are read.
    for (uint8_t& read : g_UserData->TutorialRead) read = 1;
    director->runWithScene(root);
    for (const s_Shot& shot : shots) {
      g_UserData->Inventory[kCandle] = shot.candle ? 1 : c_UserData::kNeverOwned;
      g_UserData->Candle = 119;
      g_Game->SetCandle();
      g_Game->Clock = static_cast<float>(shot.clock);
      engine::Label* label = engine::Label::createWithBMFont("fonts/font_medium.fnt", shot.label);
      if (label) {
        label->setAnchorPoint(engine::Vec2(0, 0));
        label->setPosition(12, 12);
        label->setScale(2.5f);
        label->setGlobalZOrder(1000);
        root->addChild(label);
      }
      for (int frame = 0; frame < 90; ++frame) {
        g_Game->Clock = static_cast<float>(shot.clock);
        g_UserData->Candle = 119;
        director->drawFrame(1.0f / 60);
        if (g_MainInterface) g_MainInterface->setVisible(false);
      }
      engine::Image* image = director->captureScreen();
      if (label) label->removeFromParent();
      if (!image) {
        ok = false;
        break;
      }
      if (!shotDir.empty() && !image->saveToPNG(shotDir + "/" + map + "-" + shot.file + ".png")) {
        std::fprintf(stderr, "%s/%s-%s.png could not be written\n", shotDir.c_str(), map.c_str(), shot.file.c_str());
      }
      std::vector<uint8_t> cell(static_cast<size_t>(kCell) * kCellHeight * 4);
      const std::vector<uint8_t>& px = image->getData();
      for (int y = 0; y < kCellHeight; ++y) {
        for (int x = 0; x < kCell; ++x) {
          for (int c = 0; c < 4; ++c) {
            int sum = 0;
            for (int j = 0; j < kShrink; ++j) {
              for (int i = 0; i < kShrink; ++i) {
                sum += px[(static_cast<size_t>(y * kShrink + j) * kWidth + x * kShrink + i) * 4 + c];
              }
            }
            cell[(static_cast<size_t>(y) * kCell + x) * 4 + c] = static_cast<uint8_t>(sum / (kShrink * kShrink));
          }
        }
      }
      // How dark the picture is: the mean brightness (0 to 255) of three corners (the
      // label takes the fourth), of the middle and of the whole, each corner and the
      // middle a tenth of the screen's width and height.
      const auto brightness = [&](int x0, int y0, int w, int h) {
        double sum = 0;
        for (int y = y0; y < y0 + h; ++y) {
          for (int x = x0; x < x0 + w; ++x) {
            const uint8_t* p = &px[(static_cast<size_t>(y) * kWidth + x) * 4];
            sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
          }
        }
        return sum / (static_cast<double>(w) * h);
      };
      const int bw = kWidth / 10, bh = kHeight / 10;
      std::printf("%s: corners %.1f, middle %.1f, whole %.1f\n", shot.label.c_str(),
                  (brightness(0, 0, bw, bh) + brightness(kWidth - bw, 0, bw, bh) +
                   brightness(kWidth - bw, kHeight - bh, bw, bh)) / 3,
                  brightness((kWidth - bw) / 2, (kHeight - bh) / 2, bw, bh), brightness(0, 0, kWidth, kHeight));
      image->release();
      out->push_back(std::move(cell));
    }
  }
  director->runWithScene(nullptr);
  root->release();
  engine::AutoreleasePool::getInstance()->clear();
  engine::ActionManager::getInstance()->clear();
  director->shutdown();
  return ok;
}

// The head of a map's file: its type ("Cave", "Outside", ...) and its size.
struct s_MapHead {
  std::string type;
  int width = 0, height = 0;
};

s_MapHead ReadHead(const std::filesystem::path& file) {
  s_MapHead head;
  FILE* f = std::fopen(file.c_str(), "rb");
  if (!f) return head;
  char buffer[4096] = {};
  const size_t n = std::fread(buffer, 1, sizeof buffer - 1, f);
  std::fclose(f);
  const std::string text(buffer, n);
  auto attribute = [&](const char* name) {
    const std::string key = std::string(" ") + name + "=\"";
    const size_t at = text.find(key);
    if (at == std::string::npos) return std::string();
    const size_t end = text.find('"', at + key.size());
    return end == std::string::npos ? std::string() : text.substr(at + key.size(), end - at - key.size());
  };
  head.type = attribute("Type");
  head.width = std::atoi(attribute("sizeX").c_str());
  head.height = std::atoi(attribute("sizeY").c_str());
  return head;
}

}  // namespace

int main(int argc, char** argv) {
  std::string data = "data", out = "contact-sheet.png", only, shotDir;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--data") == 0) {
      data = argv[i + 1];
    } else if (std::strcmp(argv[i], "--out") == 0) {
      out = argv[i + 1];
    } else if (std::strcmp(argv[i], "--shots") == 0) {
      shotDir = argv[i + 1];
    } else if (std::strcmp(argv[i], "--maps") == 0) {
      only = "," + std::string(argv[i + 1]) + ",";
    } else {
      std::fprintf(stderr, "usage: %s --data DIR --out FILE.png [--maps a,b:X:Y,c] [--shots DIR]\n", argv[0]);
      return 2;
    }
  }
  std::vector<std::filesystem::path> maps;
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(data + "/scenes/maps", error)) {
    if (entry.path().extension() == ".data") maps.push_back(entry.path());
  }
  if (error || maps.empty()) {
    std::fprintf(stderr, "%s: no maps in %s/scenes/maps\n", argv[0], data.c_str());
    return 1;
  }
  std::sort(maps.begin(), maps.end());
  // A save folder of the run's own, never the player's.
  const std::filesystem::path save =
      std::filesystem::temp_directory_path() / ("quillmoor-contact-sheet-" + std::to_string(getpid()));
  std::vector<std::vector<uint8_t>> cells;
  int drawn = 0;
  for (const auto& file : maps) {
    const std::string name = file.stem().string();
    // "name," or "name:X:Y," in the list.
    size_t listed = only.find("," + name + ",");
    if (listed == std::string::npos) listed = only.find("," + name + ":");
    if (!only.empty() && listed == std::string::npos) continue;
    const s_MapHead head = ReadHead(file);
    int x = head.width / 2, y = head.height / 2;
    if (!only.empty() && only[listed + 1 + name.size()] == ':') {
      int atX = 0, atY = 0;
      if (std::sscanf(only.c_str() + listed + 2 + name.size(), "%d:%d", &atX, &atY) == 2 && atX >= 0 && atY >= 0 &&
          atX < head.width && atY < head.height) {
        x = atX;
        y = atY;
      } else {
        std::fprintf(stderr, "%s: %s: the tile after the name is not X:Y inside the map; drawn from its centre\n",
                     argv[0], name.c_str());
      }
    }
    const std::string& type = head.type;
    std::vector<s_Shot> shots;
    if (type == "Cave") {
      shots = {{name, name + "  one candle", "candle", 12 * 3600, true}};
    } else if (type == "Outside" || type == "OutsideNoMap") {
      shots = {{name, name + "  12:00", "noon", 12 * 3600, false}, {name, name + "  23:00", "night", 23 * 3600, false}};
    } else {
      shots = {{name, name + "  12:00", "noon", 12 * 3600, false}};
    }
    std::vector<std::vector<uint8_t>> got;
    // From the map's centre or the tile named (the game moves the player to a free tile if it is none).
    if (!Shoot(data, save, name, x, y, shots, shotDir, &got)) {
      std::fprintf(stderr, "%s: %s could not be drawn\n", argv[0], name.c_str());
      got.clear();
    }
    got.resize(kShots);  // three cells a map; those it has no picture for stay grey
    for (auto& cell : got) {
      if (cell.empty()) {
        cell.assign(static_cast<size_t>(kCell) * kCellHeight * 4, 32);
        for (size_t a = 3; a < cell.size(); a += 4) cell[a] = 255;
      }
      cells.push_back(std::move(cell));
    }
    ++drawn;
    std::printf("%s (%s)\n", name.c_str(), type.c_str());
  }
  std::filesystem::remove_all(save, error);
  if (drawn == 0) {
    std::fprintf(stderr, "%s: no map matched\n", argv[0]);
    return 1;
  }
  // The sheet itself, drawn by the engine's image writer.
  const int rows = static_cast<int>((cells.size() + kColumns - 1) / kColumns);
  engine::Image* sheet = engine::Image::create(kColumns * kCell, rows * kCellHeight);
  if (!sheet) return 1;
  std::vector<uint8_t>& px = sheet->getData();
  for (size_t n = 0; n < cells.size(); ++n) {
    const int cx = static_cast<int>(n % kColumns) * kCell, cy = static_cast<int>(n / kColumns) * kCellHeight;
    for (int y = 0; y < kCellHeight; ++y) {
      std::copy_n(&cells[n][static_cast<size_t>(y) * kCell * 4], kCell * 4,
                  &px[(static_cast<size_t>(cy + y) * kColumns * kCell + cx) * 4]);
    }
  }
  const bool saved = sheet->saveToPNG(out);
  sheet->release();
  if (!saved) {
    std::fprintf(stderr, "%s: %s could not be written\n", argv[0], out.c_str());
    return 1;
  }
  std::printf("%s: %d maps\n", out.c_str(), drawn);
  return 0;
}
