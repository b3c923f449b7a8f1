#pragma once
// The player's tests: a headless screen, a fresh progress record, a gameplay scene with
// a few object kinds, and maps drawn as text:
//   .  free        #  blocked       ~  water that blocks (block 3)   w  walkable water (9)
//   b  bed         d  damage tile   <  "nocrosseast" (a wall on its right side)
//   >  "nocrosswest" (a wall on its left side)   u  a blocked tile whose box is its top
//   half   n  a blocked tile whose box is its bottom half
// Every map is written into a data folder of the test's own and built as the game does.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace playertest {

class PlayerFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 1280, 720, true));
    m_Dir = std::filesystem::temp_directory_path() / ("quillmoor_player_" + std::to_string(::getpid()));
    std::filesystem::create_directories(m_Dir / "scenes" / "maps");
    m_OldRoot = engine::FileUtils::getInstance()->getResourceRoot();
    engine::FileUtils::getInstance()->setResourceRoot(m_Dir.string());
    g_TileSize = 96;
    g_GlobalScaling = 1;
    // The tests drive the player's key fields themselves.
    m_OldInput = g_Input;
    g_Input = nullptr;
    m_Record.reset(new c_UserData());
    for (uint16_t& count : m_Record->Inventory) count = c_UserData::kNeverOwned;
    m_Record->IntroCompleted = 1;
    m_Record->Hp = m_Record->MaxHp = 12;
    m_Record->Sexe = 2;
    g_UserData = m_Record.get();
    m_Game = std::make_unique<c_Game>("game");
    g_Game = m_Game.get();
    for (int id : {40, 81, 106, 122, 124, 154, 200}) AddObjectKind(id);
  }

  void TearDown() override {
    if (m_Map) m_Map->release();
    m_Map = nullptr;
    g_Player = nullptr;
    engine::AutoreleasePool::getInstance()->clear();
    engine::ActionManager::getInstance()->clear();
    engine::Director::getInstance()->shutdown();
    g_Game = nullptr;
    g_UserData = nullptr;
    g_TileSize = 64;
    g_GlobalScaling = 1;
    engine::FileUtils::getInstance()->setResourceRoot(m_OldRoot);
    g_Input = m_OldInput;
    std::error_code ignored;
    std::filesystem::remove_all(m_Dir, ignored);
  }

  c_ObjectList* AddObjectKind(int id) {
    if (m_Game->ObjectKinds.size() <= static_cast<size_t>(id)) m_Game->ObjectKinds.resize(id + 1);
    auto kind = std::make_unique<c_ObjectList>();
    kind->Id = id;
    std::snprintf(kind->Resource, sizeof kind->Resource, "obj_%d", id);
    m_Game->ObjectKinds[id] = std::move(kind);
    return m_Game->ObjectKinds[id].get();
  }

  static std::string TileElement(char c) {
    switch (c) {
      case '#': return R"(<tile name="t2" block="1"/>)";
      case '~': return R"(<tile name="t3" block="3"/>)";
      case 'w': return R"(<tile name="t4" block="9"/>)";
      case 'b': return R"(<tile name="t1" Sleep=""/>)";
      case 'd': return R"(<tile name="t1" DoT="3"/>)";
      case '<': return R"(<tile name="t1" nocrosseast=""/>)";
      case '>': return R"(<tile name="t1" nocrosswest=""/>)";
      case 'u': return R"(<tile name="t2" block="1" bbL="0" bbR="0" bbT="0" bbB="19"/>)";
      case 'n': return R"(<tile name="t2" block="1" bbL="0" bbR="0" bbT="19" bbB="0"/>)";
      case 'g': return R"(<tile name="t2490"/>)";
      default: return R"(<tile name="t1"/>)";
    }
  }

  // Writes the map `name` from rows of text and builds it with the player on (x, y).
  c_Map* Build(const char* name, const std::vector<std::string>& rows, int x, int y, int mapId = 3,
               const char* type = "Outside") {
    std::string text = "<root><MapInfo id=\"" + std::to_string(mapId) + "\" Type=\"" + type +
                       "\" RespawnMap=\"" + name + "\" RespawnX=\"1\" RespawnY=\"1\"/>";
    text += "<tiles sizeX=\"" + std::to_string(rows[0].size()) + "\" sizeY=\"" + std::to_string(rows.size()) + "\">";
    for (const std::string& row : rows) {
      for (char c : row) text += TileElement(c);
    }
    text += "</tiles></root>";
    std::ofstream(m_Dir / "scenes" / "maps" / (std::string(name) + ".data")) << text;
    m_Record->PlayerX = x;
    m_Record->PlayerY = y;
    if (m_Map) m_Map->release();
    g_Player = nullptr;
    m_Map = new c_Map(name);
    m_Map->init();
    m_Map->Player->Init();
    m_Map->AddBoat();
    m_Map->AddBottomPlayer();
    m_Map->AddFishSprite();
    m_Map->AddSecondLayer();
    m_Map->AddTopPlayer();
    return m_Map;
  }

  // A map of `width` x `height` free tiles.
  c_Map* BuildOpen(const char* name, int width, int height, int x, int y) {
    return Build(name, std::vector<std::string>(static_cast<size_t>(height), std::string(static_cast<size_t>(width), '.')), x,
                 y);
  }

  c_Player* Player() const { return m_Map->Player; }

  // Frames of the player's update with the key direction held (the input is read by
  // the player only when there is an input layer; the tests have none).
  void Walk(int keyX, int keyY, int frames, float dt = 1.0f / 60) {
    c_Player* p = Player();
    for (int i = 0; i < frames; ++i) {
      p->KeyMove = keyX != 0 || keyY != 0;
      p->KeyX = static_cast<float>(keyX);
      p->KeyY = static_cast<float>(keyY);
      p->update(dt);
    }
    p->KeyMove = false;
  }

  static float Pitch() { return static_cast<float>(c_Player::Pitch()); }

  void Own(int id, int count = 1) { m_Record->Inventory[id] = static_cast<uint16_t>(count); }

  // Captures the error lines logged while it lives.
  struct s_ErrorLog {
    s_ErrorLog() {
      previous = engine::setLogSink([this](engine::LogLevel level, const std::string& line) {
        if (level == engine::LogLevel::Error) lines.push_back(line);
      });
    }
    ~s_ErrorLog() { engine::setLogSink(previous); }
    std::vector<std::string> lines;
    engine::LogSink previous;
  };

  std::filesystem::path m_Dir;
  std::string m_OldRoot;
  c_Input* m_OldInput = nullptr;
  std::unique_ptr<c_UserData> m_Record;
  std::unique_ptr<c_Game> m_Game;
  c_Map* m_Map = nullptr;
};

}  // namespace playertest
