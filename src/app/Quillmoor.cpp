/*
 * Runs the game's root scene, from start-up through loading and the frame loop to teardown. Launch
 * installs the desktop services and creates the scene, whose init prepares the text table, the
 * display metrics and the loading screen. While m_LoadingStep is not -1, update performs one
 * loading step per frame and nothing of the game runs; step 5 creates the global singletons, and
 * later steps pick atlases from the record loaded there. Afterwards each frame goes through
 * pacing, the connectivity poll, sound, advertisements, scenes and input, in that order. The
 * destructor takes the singletons down again, scenes first.
 */
#include "app/Quillmoor.h"

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <new>

#include "app/DesktopSettings.h"
#include "app/Input.h"
#include "app/IntroScreen.h"
#include "app/Localization.h"
#include "app/Resources.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "app/Sprite.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"
#include "interface/InterfaceLabel.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "services/DesktopServices.h"
#include "services/InBrain.h"

#include "game/Game.h"
#include "world/Map.h"

// These defaults stand until init, or the map preview's scene factory, stores the values of
// ComputeDisplayMetrics; anything laid out earlier would use the wrong scale.
int g_GlobalScaling = 1;
int g_TileSize = 64;
Quillmoor* g_Quillmoor = nullptr;

int GetVisibleWidth() { return static_cast<int>(engine::Director::getInstance()->getVisibleSize().width); }
int GetVisibleHeight() { return static_cast<int>(engine::Director::getInstance()->getVisibleSize().height); }

// Picks the art scale from the screen size, then the larger tile only if at least 11 columns and 7
// rows of it fit. For example, 1280x720 gives scale 1, 13 columns and 7 rows, so 96; 1920x1080
// gives scale 2, 192-pixel tiles, 10 columns and 5 rows, so 64. tileSize is unscaled: the scaling
// has to be applied separately.
s_DisplayMetrics ComputeDisplayMetrics(float visibleWidth, float visibleHeight) {
  s_DisplayMetrics metrics;
  if (visibleHeight > 2112 || visibleWidth > 3648) {
    metrics.scaling = 4;
  } else if (visibleHeight > 1248 || visibleWidth > 1824) {
    metrics.scaling = 2;
  } else {
    metrics.scaling = 1;
  }
  const float tile = 96.0f * static_cast<float>(metrics.scaling);
  const int columns = static_cast<int>(visibleWidth / tile);
  const int rows = static_cast<int>(visibleHeight / tile);
  metrics.tileSize = columns >= 11 && rows >= 7 ? 96 : 64;
  return metrics;
}

// Returns the time step the game should use and lowers the target rate on a slow device, from 60
// to 30 and then to 20. Nothing here raises it again. newInterval is written only when the rate
// changes, so the caller must preset it; it may be null.
float s_FramePacing::Step(float dt, double* newInterval) {
  // A frame of half a second or more (a pause, a hitch) says nothing about the device.
  if (dt < 0.5f) {
    Sum += dt;
    ++Counted;
    Average = Sum / static_cast<float>(Counted);
  }
  // At 60 the average is judged once per window, on the 601st counted frame: above 25 ms means
  // fewer than 40 frames a second. The sums restart so that frames timed at the old rate do not
  // weigh on the next decision.
  if (Counted > 600 && Average > 0.025f && TargetRate == 60) {
    if (newInterval) *newInterval = 1.0 / 30;
    Sum = 0;
    Counted = 0;
    TargetRate = 30;
    return 1.0f / 30;
  }
  // At 30 the verdict can fall on any frame from the 301st to the 601st, once the average passes
  // 40 ms, which is below 25 frames a second.
  if (Counted > 300 && Average > 0.04f && TargetRate == 30) {
    if (newInterval) *newInterval = 0.05;
    Sum = 0;
    Counted = 0;
    TargetRate = 20;
    return 0.05f;
  }
  if (Counted > 600) {
    Sum = 0;
    Counted = 0;
  }
  // A zero or negative step becomes a normal frame, and a long one is cut to 50 ms: after a hitch
  // the game slows down rather than jumping ahead.
  if (dt <= 0) return 1.0f / 60;
  if (dt > 0.05f) return 0.05f;
  return dt;
}

// Tests the counter before advancing it, so a counter at 0 is due at once. The period is in
// frames, not time: 300 frames last 5 seconds at 60 frames a second and 15 seconds at 20.
bool s_ConnectivityPoll::Tick() {
  const bool due = FrameCounter % 300 == 0;
  ++FrameCounter;
  return due;
}

bool InternetStatus::hasInternetConnection() {
  return engine::Connectivity::isConnectedToInternet();
}

// barX is the strip's centre, because the sprite is anchored in its middle. With fraction 0.5,
// width 1280 and scaling 1, the left edge is 440, the strip is 200 wide and centred at 540, so it
// ends at 640, and the cap is centred at 647.
s_LoadingBarGeometry LoadingBarGeometry(float fraction, float visibleWidth, int scaling) {
  // The bar is a 1-pixel strip stretched from a fixed left edge; its cap sits just past
  // its right end.
  const float s = static_cast<float>(scaling);
  const float left = visibleWidth / 2 - 200 * s;
  s_LoadingBarGeometry geometry;
  geometry.barScaleX = fraction * 400 * s;
  geometry.barX = left + fraction * 200 * s;
  geometry.endX = left + fraction * 400 * s + 7 * s;
  return geometry;
}

// Step 5 has no atlas because AsyncLoading creates the singletons there. Steps 6 to 9 depend on
// the record: 2 selects the boy's atlases, 1 the girl's, and any other value loads no figure at
// all.
std::vector<const char*> LoadingStepAtlases(int step, int sexe) {
  const bool boy = sexe == 2, girl = sexe == 1;
  switch (step) {
    case 0: return {"res/main_gameplay0.plist", "res/main_gameplay1.plist", "res/main_gameplay2.plist"};
    case 1: return {"res/candle.plist"};
    case 2: return {"res/npc.plist"};
    case 3: return {"res/tiles.plist"};
    case 4: return {"res/items.plist"};
    case 6: return boy ? std::vector<const char*>{"res/boy_marche.plist"}
                       : girl ? std::vector<const char*>{"res/girl_marche.plist"} : std::vector<const char*>{};
    case 7: return boy ? std::vector<const char*>{"res/boy_attack.plist"}
                       : girl ? std::vector<const char*>{"res/girl_attack.plist"} : std::vector<const char*>{};
    case 8: return boy ? std::vector<const char*>{"res/boy_obtient.plist"}
                       : girl ? std::vector<const char*>{"res/girl_obtient.plist"} : std::vector<const char*>{};
    case 9: return boy ? std::vector<const char*>{"res/boy_grapin.plist"}
                       : girl ? std::vector<const char*>{"res/girl_grapin.plist"} : std::vector<const char*>{};
    default: return {};
  }
}

// Decodes at most one waiting texture per call, which spreads the cost over several calls; false
// means none is left among the pages looked at. An atlas without a texture in the cache is passed
// over.
bool DecodeNextWorldPage() {
  const int sexe = g_UserData ? g_UserData->Sexe : 0;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  for (int step = 0; step < Quillmoor::kLoadingSteps; ++step) {
    if (step == 2) continue;  // the people's page
    for (const char* atlas : LoadingStepAtlases(step, sexe)) {
      engine::Texture2D* texture = cache->getAtlasTexture(atlas);
      if (texture && texture->isWaitingToDecode()) {
        texture->decode();
        return true;
      }
    }
  }
  return false;
}

// On failure release drops the reference held since construction. On success the scene is
// autoreleased, so whoever receives it must retain it to keep it.
Quillmoor* Quillmoor::create() {
  Quillmoor* scene = new (std::nothrow) Quillmoor();
  if (!scene) return nullptr;
  if (!scene->init()) {
    scene->release();
    return nullptr;
  }
  scene->autorelease();
  return scene;
}

// The interval set here is the 60 frames a second from which s_FramePacing::Step may later step
// down.
engine::Scene* Quillmoor::Launch() {
  engine::Director* director = engine::Director::getInstance();
  InstallDesktopServices();
  director->setAnimationInterval(1.0 / 60);
  c_DesktopSettings::ApplyAtStart();
  Quillmoor* root = Quillmoor::create();
  director->setKeepScreenOn(true);
  // The rating prompt takes its texts here, after the root scene has made the text table.
  SetUpRatingPrompt();
  return root;
}

void Quillmoor::EnterBackground() {
  engine::Director::getInstance()->stopAnimation();
  // g_Sound does not exist before loading step 5, and the program can go to the background earlier
  // than that.
  if (g_Sound) g_Sound->Pause();
}

void Quillmoor::EnterForeground() {
  engine::Director::getInstance()->startAnimation();
  if (g_Sound) g_Sound->Resume();
}

bool Quillmoor::init() {
  if (!engine::Scene::init()) return false;
  g_Quillmoor = this;
  // The bitmap fonts cover Latin and Cyrillic letters only.
  const engine::Language language = engine::Device::getCurrentLanguage();
  c_InterfaceLabel::UsePlatformFont = language == engine::Language::Japanese || language == engine::Language::Korean ||
                                      language == engine::Language::Chinese || language == engine::Language::Thai;
  // Made here and not with the other singletons, because the loading screen already shows a text
  // from it.
  g_Localization = new c_Localization();
  g_Localization->Init();
  srand48(engine::Device::getRandomSeed());

  // Must precede BuildLoadingScreen, which scales and places its nodes by g_GlobalScaling.
  const s_DisplayMetrics metrics =
      ComputeDisplayMetrics(static_cast<float>(GetVisibleWidth()), static_cast<float>(GetVisibleHeight()));
  g_GlobalScaling = metrics.scaling;
  g_TileSize = metrics.tileSize;

  m_LoadingStep = 0;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  cache->addSpriteFramesWithFile("res/main0.plist");
  cache->addSpriteFramesWithFile("res/main1.plist");
  BuildLoadingScreen();
  scheduleUpdate();
  return true;
}

void Quillmoor::BuildLoadingScreen() {
  const float width = static_cast<float>(GetVisibleWidth());
  const float height = static_cast<float>(GetVisibleHeight());
  const float s = static_cast<float>(g_GlobalScaling);
  const float barY = height / 2 + 100 * s;

  // Sets the scale on both axes, so PlaceLoadingBar, which replaces the bar's horizontal scale,
  // has to come after it.
  auto place = [&](engine::Node* node, float x, float y) {
    node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    node->setVisible(true);
    node->setScale(s);
    node->setGlobalZOrder(10);
    node->setPosition(x, y);
  };

  // The root scene holds one reference of its own to each loading node.
  m_LoadingBar = new c_Sprite("loading", 0, true);
  place(m_LoadingBar, 0, barY);
  m_LoadingBarEnd = new c_Sprite("loading_end", 0, true);
  place(m_LoadingBarEnd, 0, barY);
  // The bar starts at a tenth; the first loading step then moves it to two tenths.
  PlaceLoadingBar(0.1f);
  m_LoadingFrame = new c_Sprite("loading_cadre", 0, true);
  place(m_LoadingFrame, width / 2, barY);

  m_LoadingText = new c_InterfaceLabel("loadingbar", false);
  place(m_LoadingText, width / 2, height / 2 + 25 * s);
  m_LoadingText->SetFont("font_smaller");
  m_LoadingText->setWidth(500);
  m_LoadingText->setAlignment(engine::TextHAlignment::CENTER);
  if (const char* text = g_Localization->GetString("code_28")) m_LoadingText->setString(text);
  m_LoadingText->setColor(engine::Color3B(255, 209, 130));
  m_LoadingText->setOpacity(255);

  addChild(m_LoadingBar);
  addChild(m_LoadingBarEnd);
  addChild(m_LoadingFrame);
  addChild(m_LoadingText);
}

void Quillmoor::PlaceLoadingBar(float fraction) {
  const s_LoadingBarGeometry geometry =
      LoadingBarGeometry(fraction, static_cast<float>(GetVisibleWidth()), g_GlobalScaling);
  m_LoadingBar->setScaleX(geometry.barScaleX);
  m_LoadingBar->setPositionX(geometry.barX);
  m_LoadingBarEnd->setPositionX(geometry.endX);
}

// Runs once, in loading step 5. g_Input and g_GlobalAdManager are assigned last, after the switch
// to the first scene, so code reached from the calls above them cannot count on either.
void Quillmoor::CreateSingletons() {
  // The order matters: each one may use those made before it.
  g_Sound = new c_Sound();
  g_Sound->Init();
  g_Resources = new c_Resources();
  g_SceneManager = c_SceneManager::create();
  addChild(g_SceneManager);
  g_SceneManager->HoldMenusUntilFirstScene();
  // Before the record loads: a damaged save asks for its pop-up through the scene stack.
  ConnectGameServices();
  g_UserData = new c_UserData();  // value-initialised: a zero-filled record
  g_UserData->Init();
  g_UserData->LoadUserData();
  // The start options are applied after the load, or the saved values would overwrite them. A
  // negative StartClock keeps the saved time.
  if (StartClock >= 0) g_UserData->Time = static_cast<uint32_t>(StartClock);
  if (StartPlace.Set) ApplyStartPlace(*g_UserData, StartPlace);
  // Straight into the world there is no character to create yet: a new game walks as
  // the boy, so that his figure's atlases are read in the next steps.
  if (std::strcmp(FirstBaseScene, "game") == 0 && g_UserData->Sexe != 1 && g_UserData->Sexe != 2) g_UserData->Sexe = 2;
  // The player's sound and music switches live in the record.
  SetSoundSwitches([] { return !g_UserData || g_UserData->SoundOn != 0; },
                   [] { return !g_UserData || g_UserData->MusicOn != 0; });
  // Needs the loaded record for its UserId.
  InBrain::Init(g_UserData->UserId);
  g_Game = c_Game::create("game");
  if (g_Game) g_Game->init();
  if (g_Game && StartPlace.Set) ReportStartInTheDark(*g_Game, *g_UserData);
  m_IntroScreen = c_IntroScreen::create("introscreen");
  m_IntroScreen->init();
  g_SceneManager->Add(m_IntroScreen);
  if (g_Game) g_SceneManager->Add(g_Game);
  g_SceneManager->SwitchTo(FirstBaseScene);
  g_Input = new c_Input(this);
  g_GlobalAdManager = new CAdManager();
  g_GlobalAdManager->Init();
}

// Sexe must be 1 or 2 before loading step 6, otherwise LoadingStepAtlases returns no atlas for the
// figure.
void Quillmoor::ApplyStartPlace(c_UserData& record, const s_StartPlace& place) {
  record.SetMap(place.Map.c_str());
  record.SetPos(place.X, place.Y);
  record.MapFlag = 0;
  if (record.Sexe != 1 && record.Sexe != 2) record.Sexe = 2;
  record.IntroCompleted = 1;
  // A ready player: the movement control is chosen (the pad, unless the save chose), so
  // the world runs at once instead of waiting under the choice.
  if (record.FirstLaunch == 0) record.FirstLaunch = 1;
}

// Only reports: it writes a log line and returns true when the map is a cave and neither light is
// held, and moves nobody.
bool Quillmoor::ReportStartInTheDark(const c_Game& game, const c_UserData& record) {
  const c_Map* map = game.m_Map;
  if (!map || map->MapType != c_Map::Cave) return false;
  // Two counts mean that nothing is held: 0 and the kNeverOwned marker, which would otherwise pass
  // for a large stock.
  const auto held = [&record](int kind) {
    const uint16_t count = record.Inventory[kind];
    return count != 0 && count != c_UserData::kNeverOwned;
  };
  if (held(kCandleKind) || held(kLastingLightKind)) return false;
  engine::logInfo("--start: %s is a cave and the player holds no light (object %d or %d): the darkness sends the player "
                  "to %s (%d, %d) at once",
                  map->getName().c_str(), kCandleKind, kLastingLightKind, map->LightRespawnMap.c_str(),
                  map->LightRespawnX, map->LightRespawnY);
  return true;
}

// Sexe is read afresh at each step, so the steps after 5 see the record that CreateSingletons has
// just loaded.
void Quillmoor::AsyncLoading() {
  const int step = m_LoadingStep;
  if (step < 0 || step >= kLoadingSteps) return;
  const int sexe = g_UserData ? g_UserData->Sexe : 0;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  for (const char* atlas : LoadingStepAtlases(step, sexe)) cache->addSpriteFramesWithFile(atlas);

  if (step == 5) CreateSingletons();
  // This step fills the bar, (8 + 2) / 10 = 1.0, and the cap would stick out past the full width.
  if (step == 8) m_LoadingBarEnd->setVisible(false);
  if (step == kLoadingSteps - 1) {
    // -1 ends loading: from the next frame on, update runs the game.
    m_LoadingStep = -1;
    m_LoadingBar->setVisible(false);
    m_LoadingBarEnd->setVisible(false);
    m_LoadingFrame->setVisible(false);
    m_LoadingText->setVisible(false);
    return;
  }
  PlaceLoadingBar(static_cast<float>(step + 2) / 10);
  m_LoadingStep = step + 1;
}

void Quillmoor::update(float dt) {
  if (m_LoadingStep != -1) {
    AsyncLoading();
    engine::Scene::update(dt);
    return;
  }

  // 0 stands for "no change", since Step leaves the interval alone unless the rate drops.
  double interval = 0;
  dt = m_Pacing.Step(dt, &interval);
  if (interval > 0) engine::Director::getInstance()->setAnimationInterval(interval);

  if (m_ConnectivityPoll.Tick()) {
    const bool online = InternetStatus::hasInternetConnection();
    // Told once per change, not at every poll.
    if ((online ? 1 : 0) != m_LastOnline) engine::logInfo("is connected: %d", online ? 1 : 0);
    m_LastOnline = online ? 1 : 0;
    if (g_Game) g_Game->m_Online = online;
  }

  if (g_Sound) g_Sound->update(dt);
  if (g_GlobalAdManager) g_GlobalAdManager->Update(dt);
  // Scenes read the input state before g_Input->Update closes the frame; in the reverse order,
  // presses nobody had read yet would be dropped before the scenes saw them.
  if (g_SceneManager) g_SceneManager->update(dt);
  if (g_Input) g_Input->Update();
  engine::Scene::update(dt);
}

Quillmoor::~Quillmoor() {
  c_DesktopSettings::RememberWindow();
  // The scenes go while the record, resources, sound and texts still exist, so their teardown can
  // still use them.
  removeAllChildren();
  g_SceneManager = nullptr;  // released with the children
  DisconnectGameServices();
  InBrain::DestroyCallbacks();
  delete g_Input;
  g_Input = nullptr;
  delete g_UserData;
  // The sound switches test this pointer, and g_Sound outlives the record by a few lines: it must
  // be null, not dangling.
  g_UserData = nullptr;
  delete g_Resources;
  g_Resources = nullptr;
  delete g_Sound;
  g_Sound = nullptr;
  if (g_GlobalAdManager) {
    g_GlobalAdManager->Destroy();
    delete g_GlobalAdManager;
    g_GlobalAdManager = nullptr;
  }
  delete g_Localization;
  g_Localization = nullptr;
  // Gives back the root's own references to the loading nodes; those held as children went with
  // removeAllChildren.
  for (engine::Node* node : {static_cast<engine::Node*>(m_LoadingBar), static_cast<engine::Node*>(m_LoadingBarEnd),
                             static_cast<engine::Node*>(m_LoadingFrame), static_cast<engine::Node*>(m_LoadingText)}) {
    if (node) node->release();
  }
  // Leaves the pointer alone if another root scene has already taken it over.
  if (g_Quillmoor == this) g_Quillmoor = nullptr;
}
