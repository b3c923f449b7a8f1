#pragma once
// The shipped data with its atlases, a new-game record and the text table, shared by
// the gameplay-scene benchmarks.

#include <stdlib.h>

#include <filesystem>
#include <string>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Resources.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "save/UserData.h"

namespace qmbench {

// The shipped data with its atlases, a new-game record and the text table, as loading
// step 5 has them; saves go to a folder of the benchmark's own.
class c_GameBenchSetup {
 public:
  c_GameBenchSetup() {
    engine::setLogLevel(engine::LogLevel::Error);
    engine::Director::getInstance()->initWindow("bench", 1280, 720, true);
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(QM_BUILT_DATA_DIR);
    char pattern[] = "/tmp/qm-gamebench-XXXXXX";
    m_Dir = mkdtemp(pattern) ? pattern : "/tmp/qm-gamebench";
    files->setWritablePath(m_Dir + "/");
    g_TileSize = 64;
    g_GlobalScaling = 1;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : {"res/main0.plist", "res/main1.plist"}) cache->addSpriteFramesWithFile(atlas);
    for (int step = 0; step < Quillmoor::kLoadingSteps; ++step) {
      for (const char* atlas : LoadingStepAtlases(step, 0)) cache->addSpriteFramesWithFile(atlas);
    }
    m_Texts = new c_Localization();
    m_Texts->Init();
    g_Localization = m_Texts;
    m_Resources = new c_Resources();
    g_Resources = m_Resources;
    m_Record = new c_UserData();
    m_Record->Init();
    g_UserData = m_Record;
  }
  // Runs at exit, after the engine's font and sound caches (made later than this) are
  // gone: the engine is left to the end of the process, only the save folder goes.
  ~c_GameBenchSetup() {
    std::error_code ignored;
    std::filesystem::remove_all(m_Dir, ignored);
  }
  c_UserData& Record() { return *m_Record; }

 private:
  std::string m_Dir;
  // Kept to the end of the process with the engine.
  c_Localization* m_Texts = nullptr;
  c_Resources* m_Resources = nullptr;
  c_UserData* m_Record = nullptr;
};

// One set-up for the whole run, shared by every benchmark.
inline c_GameBenchSetup& Setup() {
  static c_GameBenchSetup setup;
  return setup;
}

}  // namespace qmbench
