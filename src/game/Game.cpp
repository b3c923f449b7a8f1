// The gameplay scene's set-up, its activation with the story repairs, and its tear-down.

#include <cstdio>
#include <cstring>
#include <new>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Sound.h"
#include "app/Sprite.h"
#include "engine/Device.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "game/StoryGroups.h"
#include "hud/MainInterface.h"
#include "interface/InterfaceLabel.h"
#include "interface/InterfaceTouch.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "services/Statistics.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

// Our own reference goes; the scene graph keeps whatever it still holds.
template <typename T>
void Drop(T*& node) {
  // Setting the pointer to null makes a second Drop harmless and lets later null checks see that
  // the node is gone.
  if (node) node->release();
  node = nullptr;
}

bool IsMap(const c_Map* map, const char* name) { return map && map->getName() == name; }

// The kind is held now (a count of 0 or "never owned" is none).
bool HoldsNow(const c_UserData& record, int kind) {
  // The kind is used as an index unchecked, so callers must pass a valid one.
  const uint16_t count = record.Inventory[kind];
  return count != 0 && count != c_UserData::kNeverOwned;
}

using story::ClearMiddle;
using story::ClearQuests;
using story::MarkQuests;
using story::OpenSecondAct;
using story::RestartChapter;

}  // namespace

// Chosen by script: these four languages take the platform font, and the rest keep the defaults of
// s_MessageFont. AddMessage reads Platform to decide which kind of font to set.
s_MessageFont MessageFontFor(int language) {
  using engine::Language;
  const Language l = static_cast<Language>(language);
  s_MessageFont font;
  if (l == Language::Japanese || l == Language::Korean || l == Language::Chinese || l == Language::Thai) {
    font.Platform = true;
    font.Name = "Comic Sans MS";
    font.Size = 45;
  }
  return font;
}

// The scene comes back autoreleased and not yet initialised: the caller must retain it to keep it,
// and init() has still to run. Returns null when memory runs out.
c_Game* c_Game::create(const char* name) {
  c_Game* scene = new (std::nothrow) c_Game(name);
  if (!scene) return nullptr;
  scene->autorelease();
  return scene;
}

c_Game::c_Game(const char* name) : c_Scene(name ? name : "game") {
  for (bool& mark : NewRecipe) mark = false;
  for (int& mark : NewItem) mark = -1;
}

c_Game::~c_Game() {
  // A newer scene may already have taken over g_Game by the time this one is destroyed. Its
  // statistics version must then stay, so the version is cleared only when this scene is the
  // current one or there is none. The same reasoning guards g_Game at the end.
  if (g_Game == this || !g_Game) SetStatisticsVersion(nullptr);
  DisconnectSceneSeams();
  removeAllChildren();
  Drop(m_NextMap);
  Drop(m_Map);
  Drop(m_HUD);
  // The list holds the addresses of the members, so Drop sets the members themselves to null and
  // not copies of them.
  for (c_Sprite** sprite : {&m_Fader, &m_NightOverlay, &m_LightOverlay, &m_UpperBar, &m_LowerBar}) Drop(*sprite);
  Drop(m_Message);
  DisconnectProgressRecord();
  if (g_Game == this) g_Game = nullptr;
}

bool c_Game::init() {
  // Set before anything else, so that code reached from the steps below finds this scene through
  // g_Game.
  g_Game = this;
  m_UpperLevel = false;
  TotalProgress = 0;

  // The content first: the record's clean-up asks it which spawn points exist.
  LoadContent();
  c_UserData* record = g_UserData;
  if (record) record->Cleanup();

  // The clock counts seconds of the game day, so 79200 is hour 22.
  Clock = record ? static_cast<float>(record->Time) : 0.0f;
  m_Hour = static_cast<int>(Clock / 3600);

  const std::string file = "scenes/" + getName() + ".data";
  {
    c_DataFile data(file.c_str());
    xml_node* root = data.Root();
    if (!root) engine::logError("%s: no \"root\" element; the gameplay scene has no resources", file.c_str());
    Init(root);
    // "1" stands when the file names no version. The value is copied into the member because the
    // parsed document ends with this block, and a longer value is cut to the buffer's size.
    std::snprintf(m_Version, sizeof m_Version, "1");
    xml_node* version = root ? root->first_node("version") : nullptr;
    if (const char* value = version ? Attribute(version, "value") : nullptr) {
      std::snprintf(m_Version, sizeof m_Version, "%s", value);
    }
    SetStatisticsVersion(m_Version);
  }

  // The two empty maps stand for the start and the end of the story: the game is built
  // on the map they lead to, and fades to it again once active.
  if (record && std::strcmp(record->Map, "empty") == 0) {
    record->SetMap("dinocave1");
    record->SetPos(23, 24);
  } else if (record && std::strcmp(record->Map, "empty2") == 0) {
    record->SetMap("ending");
    record->SetPos(19, 24);
  }

  ConnectSceneSeams();

  // Built from the record's map name, so the replacement of the empty maps above has to come
  // first. The reference from new stays with m_Map beside the one the scene graph takes, and the
  // destructor drops it.
  m_Map = new c_Map(record ? record->Map : "");
  // Must be set before init(), which builds the map.
  if (record && record->MapFlag) m_Map->UpperLevel = true;
  m_Map->init();
  addChild(m_Map);
  m_Map->SetActive(true);
  m_Map->setVisible(true);

  c_Player* player = m_Map->Player;
  player->Init();
  m_Map->AddBoat();
  m_Map->AddBottomPlayer();
  m_Map->AddFishSprite();
  m_Map->AddSecondLayer();
  m_Map->AddTopPlayer();

  // Comes after the map is built, since spawn points place their things on the live map.
  SpawnObjects();
  SpawnMonsters();

  AddOverlays();
  AddHud();
  AddMessage();

  // These calls need the overlays and the HUD made just above: SetCandle returns at once without
  // its overlay, and m_HUD is used without a null check.
  SetCandle();
  m_HUD->UpdateHeart();
  m_HUD->SetMapButton();
  player->SetBeep();
  player->UpdateFog();

  m_ReviveDelay = 0;
  m_StoryTimerA = record && record->IntroCompleted == 0 ? 5.0f : 0.0f;
  m_StoryTimerB = 0;

  if (record) {
    // Cleared at each set-up, so these three conditions do not survive a reload. SetAmbient tests
    // 136 to leave the music alone.
    for (int id : {136, 137, 138}) record->Condition[id] = 0;
  }
  if (m_Map->HasMinimapCrop) m_HUD->SetMiniMapIcon(m_Map->MinimapIcon.c_str());
  return true;
}

// Creates the full-screen layers, which are stacked by global Z: night at 2, darkness at 2.9,
// cut-scene bars at 3. The fader and the message that follow use 4. All but the night layer start
// hidden, and that one starts fully transparent.
void c_Game::AddOverlays() {
  const float w = static_cast<float>(GetVisibleWidth());
  const float h = static_cast<float>(GetVisibleHeight());
  const float s = static_cast<float>(g_GlobalScaling);

  // "night" and "black" are 2 x 2 pixels: stretched over the whole screen.
  m_NightOverlay = new c_Sprite("night", 0, true);
  m_NightOverlay->setGlobalZOrder(2);
  m_NightOverlay->SetOpacity(0);
  m_NightOverlay->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // Two pixels times (w / 2 + 1) is w + 2, so the sprite overlaps the screen by a pixel on either
  // side: 802 for a width of 800.
  m_NightOverlay->setScaleX(w * 0.5f + 1);
  m_NightOverlay->setScaleY(h * 0.5f + 1);
  m_NightOverlay->setPosition(w / 2, h / 2);
  addChild(m_NightOverlay);

  for (c_Sprite** bar : {&m_UpperBar, &m_LowerBar}) {
    *bar = new c_Sprite("black", 0, true);
    (*bar)->setGlobalZOrder(3);
    (*bar)->setAnchorPoint(engine::Vec2(0.5f, 1));
    (*bar)->setScaleX(1 + 0.5f * w);
    (*bar)->setScaleY(40 * s);
    (*bar)->setVisible(false);
  }
  m_UpperBar->setPosition(w / 2, 0);
  // A bar is two pixels scaled by 40 * s, so 80 * s high, the same distance the lower one is set
  // back from h.
  m_LowerBar->setPosition(w / 2, h - 80 * s);
  addChild(m_UpperBar);
  addChild(m_LowerBar);

  m_LightOverlay = new c_Sprite("black_big", 0, true);
  // Below the map's own lights (lava and fires shine in the dark), the cut-scene bars and
  // the HUD; above everything else of the map.
  m_LightOverlay->setGlobalZOrder(2.9f);
  m_LightOverlay->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  // A starting size only: SetCandle sets image, position and scale again before it makes the
  // overlay visible.
  m_LightOverlay->setScaleX(w / 116);
  m_LightOverlay->setScaleY(h / 116);
  m_LightOverlay->setPosition(w / 2, h / 2 + 20 * s);
  m_LightOverlay->setVisible(false);
  addChild(m_LightOverlay);
}

void c_Game::AddHud() {
  const float w = static_cast<float>(GetVisibleWidth());
  const float h = static_cast<float>(GetVisibleHeight());
  const float s = static_cast<float>(g_GlobalScaling);

  m_HUD = new c_MainInterface("interface");
  m_HUD->init(0, false);
  addChild(m_HUD);
  m_HUD->SetActive(true);
  m_HUD->setVisible(true);
  if (c_InterfaceTouch* exclamation = m_HUD->FindButton("Exclamation")) {
    exclamation->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    exclamation->setScale(2 * s);
    exclamation->setVisible(false);
  }

  // Invisible until SetTransit shows it and starts the fade from opacity 0.
  m_Fader = new c_Sprite("black", 0, false);
  m_Fader->setGlobalZOrder(4);
  m_Fader->SetOpacity(0);
  m_Fader->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  m_Fader->setScaleX(1 + 0.5f * w);
  m_Fader->setScaleY(1 + 0.5f * h);
  m_Fader->setPosition(w / 2, h / 2);
  m_Fader->setVisible(false);
  addChild(m_Fader);
}

void c_Game::AddMessage() {
  const float w = static_cast<float>(GetVisibleWidth());
  const float h = static_cast<float>(GetVisibleHeight());
  const float s = static_cast<float>(g_GlobalScaling);

  m_Message = new c_InterfaceLabel("Died", false);
  // The font is picked once, for the language current at this moment.
  const s_MessageFont font = MessageFontFor(static_cast<int>(engine::Device::getCurrentLanguage()));
  if (font.Platform) {
    m_Message->setSystemFont(font.Name, font.Size);
  } else {
    m_Message->setBMFontFilePath(font.Name);
    m_Message->setAliasTexParameters();
  }
  m_Message->setScale(2 * s);
  m_Message->setGlobalZOrder(4);
  m_Message->setWidth(600);
  m_Message->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  m_Message->setPosition(w / 2, h / 2);
  // The English word stands in when there is no localization or no text under this key, so the
  // label never gets a null string.
  const char* died = g_Localization ? g_Localization->GetString("Died") : nullptr;
  m_Message->setString(died ? died : "Died");
  m_Message->setColor(engine::Color3B(200, 0, 0));
  m_Message->setOpacity(255);
  m_Message->setAlignment(engine::TextHAlignment::CENTER);
  m_Message->setVisible(false);
  addChild(m_Message);
}

// Looks for combinations of stage, quests and items that do not fit together, and puts the record
// back to a consistent point of the chapter. The tests run in order and are not exclusive: the
// stage is read once at the start, but quests and items are read live, so a later test sees what
// an earlier repair changed. Returns whether any repair asks for the chapter scene.
bool c_Game::RepairStory(c_UserData& record, const char* mapName) {
  const int stage = record.FirstLaunch;
  const auto done = [&](int quest) { return record.CompletedQuest[quest] != 0; };
  // A null map name matches no map, so the repairs tied to a place are skipped.
  const auto onMap = [&](const char* name) { return mapName && std::strcmp(mapName, name) == 0; };
  bool chapterScene = false;

  if (stage == 1 && !record.ObjectSpawn[308].Present && record.MonsterKilled[6] != 0) {
    MarkQuests(record, 225, 230);
    ClearQuests(record, 231, 233);
    ClearMiddle(record);
    RestartChapter(record);
    chapterScene = true;
  }
  if (stage == 4 && !HoldsNow(record, 101)) {
    OpenSecondAct(record, false);
    ClearQuests(record, 247, 250);
    RestartChapter(record);
    chapterScene = true;
  }
  if (stage == 1 && !done(230) && onMap("dinocave1")) {
    ClearQuests(record, 225, 233);
    ClearMiddle(record);
    RestartChapter(record);
    chapterScene = true;
  }
  if (stage == 2 && !done(239)) {
    MarkQuests(record, 225, 233);
    ClearMiddle(record);
    RestartChapter(record);
    chapterScene = true;
  }
  // Tests the raw marker and not HoldsNow: a count of 0 passes here, because the item was owned
  // once, although the stage 4 test further up treats it as not held.
  if (record.Inventory[101] != c_UserData::kNeverOwned && stage == 4 && !done(245)) {
    MarkQuests(record, 225, 240);
    record.SetCompletedQuest(290);
    ClearQuests(record, 241, 246);
    record.ResetQuestCompleted(265);
    ClearQuests(record, 247, 250);
    RestartChapter(record);
    chapterScene = true;
  }
  if (stage == 4 && !done(250) && onMap("futuretowncenter")) {
    OpenSecondAct(record, true);
    ClearQuests(record, 247, 250);
    RestartChapter(record);
    chapterScene = true;
  }
  if (stage == 5 && !done(253)) {
    OpenSecondAct(record, true);
    MarkQuests(record, 247, 250);
    RestartChapter(record);
    chapterScene = true;
  }
  // Unlike the repairs above, this one does not call RestartChapter, yet it still asks for the
  // scene. Its cleared ranges leave out quests 265 and 276.
  if (record.MonsterKilled[30] != 0 && stage == 7 && !done(264)) {
    OpenSecondAct(record, true);
    MarkQuests(record, 247, 253);
    record.SetCompletedQuest(291);
    MarkQuests(record, 256, 259);
    ClearQuests(record, 260, 264);
    ClearQuests(record, 266, 275);
    ClearQuests(record, 277, 283);
    chapterScene = true;
  }
  return chapterScene;
}

void c_Game::PlayChapterScene() {
  SetCutscene();
  c_Player* player = m_Map ? m_Map->Player : nullptr;
  // The bars are already up and the HUD hidden at this point. A player implies a map, so m_Map
  // needs no further check below.
  if (!player) return;
  player->SetAllImage("Arret_Droit", true);
  player->Facing = c_Player::Right;
  m_Map->CallVisitor();
}

void c_Game::SetActive(bool active) {
  // The base class goes first because SetGamePaused below ends in SetAmbient, which asks
  // IsActive() to choose between the map's music and the fallback track.
  c_Scene::SetActive(active);
  if (!active) return;

  for (c_Sprite* bar : {m_UpperBar, m_LowerBar}) {
    if (bar) bar->setVisible(false);
  }
  // The normal view is restored before the story repairs, since PlayChapterScene hides the HUD and
  // shows the bars again; the other way round, the scene would lose its cut-scene look.
  if (m_HUD) m_HUD->ShowInterface();
  SetGamePaused(false);

  c_Player* player = m_Map ? m_Map->Player : nullptr;
  if (player) {
    player->SetAllImage("Arret_Devant", true);
    player->SetBeep();
    player->SetFallSound();
    const c_Tile* tile = m_Map->GetTile(player->GridX, player->GridY);
    // A player who starts on a sleeping tile lies down at once.
    if (tile && tile->Sleep) player->Sleep();
  }

  if (g_UserData && RepairStory(*g_UserData, m_Map ? m_Map->getName().c_str() : "")) PlayChapterScene();
  // The world is shown now: the map built while it was not has its zone tutorials.
  if (m_Map) m_Map->CheckZoneTutorials();

  if (IsMap(m_Map, "empty")) {
    SetTransit("dinocave1", 23, 24, 0.04f);
  } else if (IsMap(m_Map, "empty2")) {
    SetTransit("ending", 19, 24, 0.04f);
  }
}

void c_Game::Ready() {
  for (c_Sprite* bar : {m_UpperBar, m_LowerBar}) {
    if (bar) bar->setVisible(false);
  }
  if (m_HUD) m_HUD->ShowInterface();
}

// Ready() undoes exactly this: it hides the bars and brings the HUD back.
void c_Game::SetCutscene() {
  if (m_HUD) m_HUD->HideInterface();
  for (c_Sprite* bar : {m_UpperBar, m_LowerBar}) {
    if (bar) bar->setVisible(true);
  }
}

void c_Game::SetGamePaused(bool paused) {
  // The seed selector holds the world still for as long as it is open, also when a menu
  // opened over it closes.
  if (!paused && m_HUD && m_HUD->SeedSelectorOpen()) return;
  c_Player* player = m_Map ? m_Map->Player : nullptr;
  // Pausing stops the current map, a map waiting in a transition and the monsters; resuming
  // reverses all three. Either way the beep and the ambient music are brought up to date at the
  // end.
  if (paused) {
    if (m_Map) m_Map->SetActive(false);
    if (m_NextMap) m_NextMap->SetActive(false);
    m_Paused = 1;
    if (m_Map) m_Map->PauseMonsters();
  } else {
    if (m_Map) m_Map->ResumeMonsters();
    if (m_Map) m_Map->SetActive(true);
    if (m_NextMap) m_NextMap->SetActive(true);
    m_Paused = 0;
    if (player) {
      // Steps indexed by Facing: at tile (5, 7), facing 1 looks at (6, 7). A facing outside 0 to 3
      // falls back to 2, one row further down the grid.
      static const int kStepX[] = {0, 1, 0, -1}, kStepY[] = {-1, 0, 1, 0};
      const int facing = player->Facing >= 0 && player->Facing < 4 ? player->Facing : 2;
      // In 64 bits: a bad start or arrival tile can put the player at the edge of the int range.
      const long long x = static_cast<long long>(player->GridX) + kStepX[facing];
      const long long y = static_cast<long long>(player->GridY) + kStepY[facing];
      // The bounds are tested on the 64-bit values, so the casts to int below cannot change them.
      c_Tile* front = m_Map && x >= 0 && y >= 0 && x < m_Map->Width && y < m_Map->Height
                          ? m_Map->GetTile(static_cast<int>(x), static_cast<int>(y))
                          : nullptr;
      if (front) front->SetDialogBubble();
    }
  }
  if (player) player->SetBeep();
  SetAmbient();
}

void c_Game::SetCandle() {
  if (!m_LightOverlay) return;
  // Darkness exists only on cave maps, so elsewhere the overlay is simply hidden.
  if (!m_Map || m_Map->MapType != c_Map::Cave || !g_UserData) {
    m_LightOverlay->setVisible(false);
    return;
  }
  const float w = static_cast<float>(GetVisibleWidth());
  const float h = static_cast<float>(GetVisibleHeight());
  const float s = static_cast<float>(g_GlobalScaling);
  const auto count = [](uint16_t held) { return held == c_UserData::kNeverOwned ? 0 : static_cast<int>(held); };
  const int candles = count(g_UserData->Inventory[43]);
  const int lights = count(g_UserData->Inventory[160]);

  // With neither kind held, the plain dark image covers the view; with either one, the candle
  // image is used instead.
  if (candles == 0 && lights == 0) {
    m_LightOverlay->SetImage("black_big", false);
    m_LightOverlay->setPosition(w / 2, h / 2);
    m_LightOverlay->setScaleX(w / 64);
    m_LightOverlay->setScaleY(h / 64);
  } else {
    m_LightOverlay->SetImage("candleeffect", false);
    m_LightOverlay->setPosition(w / 2, h / 2 + 20 * s);
    float f = 58;
    if (candles == 1 && lights == 0 && g_UserData->Candle <= 90) {
      // Only a single last candle with no other light dims. At 90 the divisor is 58, the same as a
      // full light, so there is no jump; at 45 it is 87 and at 0 it is 116, which halves the scale
      // of the image. The size follows the candle only when this method is called again.
      f = (static_cast<float>(g_UserData->Candle) / -90 + 2) * 58;
    }
    m_LightOverlay->setScaleX(w / f);
    m_LightOverlay->setScaleY(h / f);
  }
  m_LightOverlay->setVisible(true);
}

// Only prepares the change of map: it records the fade, the destination tile and the player's
// facing, and the current map stays in place. The next map is constructed here but not
// initialised.
void c_Game::SetTransit(const char* map, int column, int row, float speed) {
  m_TransitionRunning = 1;
  m_FadeSpeed = speed;
  if (m_Fader) {
    m_Fader->SetOpacity(0);
    m_FadeLevel = 0;
    m_Fader->setVisible(true);
  }
  m_TransitionKind = TransitionMap;
  // A transition asked for while another is pending replaces it; without this the earlier map's
  // reference would leak.
  Drop(m_NextMap);
  m_NextMap = new c_Map(map ? map : "");
  m_DestX = column;
  m_DestY = row;
  if (m_Map && m_Map->Player) m_Facing = m_Map->Player->Facing;
}

void c_Game::SpawnObjects() {
  if (!g_UserData) return;
  for (const auto& spawn : Spawns) {
    // The id indexes the record's slots, so empty entries and ids out of range are passed over
    // before the lookup.
    if (!spawn || !content::InRange(spawn->Id, c_UserData::kSpawnSlots)) continue;
    if (g_UserData->ObjectSpawn[spawn->Id].Present) spawn->Spawn();
  }
}

void c_Game::SpawnMonsters() {
  if (!g_UserData) return;
  for (const auto& spawn : MonsterSpawns) {
    if (!spawn || !content::InRange(spawn->Id, c_UserData::kSpawnSlots)) continue;
    // Present says only that the slot is still in use; Spawn() itself decides whether the time and
    // the map are right.
    if (g_UserData->MonsterSpawn[spawn->Id].Present) spawn->Spawn();
  }
}

void c_Game::SetAmbient() {
  if (!g_Sound || !g_UserData || !m_Map) return;
  if (m_Map->Player && m_Map->Player->InBossCombat()) return;
  // This return and the one above leave whatever is playing untouched; they do not silence it.
  if (g_UserData->Condition[136] && g_UserData->MonsterSpawn[1931].Present) return;
  // The scene stack activates a base scene before it records it as the current one, so
  // the scene's own flag is the one that says it is the running base scene.
  if (!IsActive()) {
    g_Sound->SetAmbient("music_13", 80);
    return;
  }
  if (g_UserData->FirstLaunch == 1 && g_UserData->IntroCompleted == 0 && m_Map->MapId != 59) return;
  // Night runs from 22:00 (79200 s) to 4:00 (14400 s). The span crosses midnight, hence "or" and
  // not "and".
  const bool night = Clock >= 79200 || Clock < 14400;
  // A volume of 0 means no track for that time. A night without one falls through to the day
  // track, and if that has none either, the ambient is set to null.
  if (night && m_Map->VolumeNight > 0) {
    g_Sound->SetAmbient(m_Map->MusicNight.c_str(), m_Map->VolumeNight);
  } else if (m_Map->VolumeDay > 0) {
    g_Sound->SetAmbient(m_Map->MusicDay.c_str(), m_Map->VolumeDay);
  } else {
    g_Sound->SetAmbient(nullptr, 100);
  }
}
