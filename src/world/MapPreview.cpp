/*
 * Builds one map outside normal play and can save a single frame of it. The progress record, the
 * game content and the picture atlases are prepared in that order before the map is made. The
 * player's place in the record is swapped only while the map is built, then put back. Saving runs
 * the finished scene on the director, draws once and captures the screen.
 */
#include "world/MapPreview.h"

#include <memory>

#include "app/Quillmoor.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"

namespace {

// What the preview made for itself lives for the rest of the run.
std::unique_ptr<c_UserData> s_PreviewRecord;
std::unique_ptr<c_Game> s_PreviewGame;

}  // namespace

engine::Scene* CreateMapPreviewScene(const char* mapName, bool hasAt, int x, int y) {
  if (!mapName || !c_UserData::IsPlainMapName(mapName)) {
    engine::logError("map preview: \"%s\" is not a map name", mapName ? mapName : "");
    return nullptr;
  }
  // The record comes first because the atlas choice and the player's place below read it.
  if (!g_UserData) {
    s_PreviewRecord.reset(new c_UserData());
    s_PreviewRecord->Init();
    g_UserData = s_PreviewRecord.get();
  }
  if (!g_Game) {
    s_PreviewGame = std::make_unique<c_Game>("game");
    s_PreviewGame->LoadContent();
  }
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  for (int step = 0; step < Quillmoor::kLoadingSteps; ++step) {
    for (const char* atlas : LoadingStepAtlases(step, g_UserData->Sexe)) cache->addSpriteFramesWithFile(atlas);
  }

  // The preview looks from the asked tile without moving the player's saved place.
  const int savedX = g_UserData->PlayerX, savedY = g_UserData->PlayerY;
  if (hasAt) {
    g_UserData->PlayerX = x;
    g_UserData->PlayerY = y;
  }
  c_Map* map = new c_Map(mapName);
  map->init();
  map->AddSecondLayer();
  if (!hasAt) {
    // The size is known only after init: a 41 x 30 map puts the player on (20, 15). The tiles are
    // reloaded after this move.
    map->Player->SetPlayerPosX(map->Width / 2);
    map->Player->SetPlayerPosY(map->Height / 2);
    map->ReloadTiles();
  }
  g_UserData->PlayerX = savedX;
  g_UserData->PlayerY = savedY;
  map->SetActive(true);
  map->CenterCamera();

  engine::Scene* scene = engine::Scene::create();
  scene->addChild(map);
  // The scene holds the map now, so the reference made by new is dropped.
  map->release();
  return scene;
}

bool SaveMapPreview(const char* mapName, bool hasAt, int x, int y, const char* pngPath) {
  engine::Scene* scene = CreateMapPreviewScene(mapName, hasAt, x, y);
  if (!scene) return false;
  engine::Director* director = engine::Director::getInstance();
  director->runWithScene(scene);
  director->drawFrame(0);
  engine::Image* image = director->captureScreen();
  if (!image) return false;
  // A null path counts as a failed save and is logged; the image is released either way.
  const bool saved = pngPath && image->saveToPNG(pngPath);
  if (!saved) engine::logError("map preview: could not write \"%s\"", pngPath ? pngPath : "");
  image->release();
  return saved;
}
