#pragma once
// A gameplay scene with a fresh progress record, reading its data files from a temporary
// folder that each test fills with the few lines of XML it needs.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/Quillmoor.h"
#include "content/ContentText.h"
#include "engine/FileUtils.h"
#include "game/Game.h"
#include "save/UserData.h"
#include "services/Statistics.h"

class ContentFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    m_PreviousRoot = engine::FileUtils::getInstance()->getResourceRoot();
    char pattern[] = "/tmp/qm_content_XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    m_Dir = pattern;
    std::filesystem::create_directories(m_Dir + "/scenes");
    engine::FileUtils::getInstance()->setResourceRoot(m_Dir);
    m_Scaling = g_GlobalScaling;
    m_TileSize = g_TileSize;
    record = std::make_unique<c_UserData>();
    for (uint16_t& count : record->Inventory) count = c_UserData::kNeverOwned;
    record->InterfaceItem = -1;
    record->MaxHp = record->Hp = 16;
    g_UserData = record.get();
    g_TextSeams = s_TextSeams();
    game = std::make_unique<c_Game>();
    game->Seams.PushMenu = [this](const char* name, int value) { menus.emplace_back(std::string(name), value); };
    ClearSentStatistics();
  }

  void TearDown() override {
    game.reset();
    g_UserData = nullptr;
    g_TextSeams = s_TextSeams();
    g_GlobalScaling = m_Scaling;
    g_TileSize = m_TileSize;
    engine::FileUtils::getInstance()->setResourceRoot(m_PreviousRoot);
    std::filesystem::remove_all(m_Dir);
  }

  // Writes "scenes/<name>" with the elements given, inside <root>.
  void Write(const char* name, const std::string& body) {
    std::ofstream(m_Dir + "/scenes/" + name) << "<root>" << body << "</root>";
  }

  // Loads every definition, as the gameplay scene does when it starts.
  void Load() {
    game->LoadContent();
  }

  // Builds a new scene over the same files, as loading the game again does.
  void Reload() {
    game = std::make_unique<c_Game>();
    Load();
  }

  void Own(int kind, int count) { record->Inventory[kind] = static_cast<uint16_t>(count); }

  std::unique_ptr<c_UserData> record;
  std::unique_ptr<c_Game> game;
  std::vector<std::pair<std::string, int>> menus;

 private:
  std::string m_Dir, m_PreviousRoot;
  int m_Scaling = 1, m_TileSize = 64;
};
