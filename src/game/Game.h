#pragma once
// The gameplay scene, the base scene named "game": it owns every content definition read
// from the data files, the current map and the map being faded to, the HUD and the
// full-screen overlays (night, candle light, cut-scene bars, the fader and the death
// message). It answers the game's questions about its content.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/Scene.h"
#include "content/ContentLimits.h"
#include "content/HelpList.h"
#include "content/MonsterList.h"
#include "content/NPC.h"
#include "content/ObjectList.h"
#include "content/Quest.h"
#include "content/RecipeList.h"
#include "content/SpawnList.h"
#include "content/SpawnMap.h"
#include "content/SpawnMonster.h"
#include "content/TutorialList.h"

// What the content reaches outside itself. An empty function does nothing. The display
// metrics are not hooks: the loaders read g_TileSize, g_GlobalScaling and the visible
// size, which the root scene fixes before any content is read.
struct s_GameSeams {
  std::function<void(int recipe)> RecipeLearned;             // the HUD's "Exclamation" blink
  std::function<void(const char* name, int value)> PushMenu; // open a menu by name
  // The top scene (the dialogue, when there is one) shows a quest reward.
  std::function<void(int object, int quantity)> ShowReward;
};

class c_InterfaceLabel;
class c_MainInterface;
class c_Map;
class c_Sprite;
class c_Tile;
class c_UserData;

// The death message's font: the platform font for the languages the bitmap fonts do
// not cover, the bitmap font otherwise.
struct s_MessageFont {
  bool Platform = false;
  const char* Name = "fonts/font_medium.fnt";  // a .fnt path, or the platform font's name
  float Size = 0;                               // the platform font's size
};
s_MessageFont MessageFontFor(int language);

class c_Game : public c_Scene {
 public:
  // Transition kinds.
  enum { TransitionMap = 0, TransitionDeath = 1, TransitionLight = 2 };

  // Allocates the scene and hands it to the reference pool; the creator runs init.
  static c_Game* create(const char* name);
  explicit c_Game(const char* name = "game");
  ~c_Game() override;
  c_Game(const c_Game&) = delete;
  c_Game& operator=(const c_Game&) = delete;

  // ---- The scene ----
  // Content, record clean-up, clock, resources, the map with the player, the overlays
  // and the HUD, in that order. Always true.
  bool init() override;
  // Becoming the running base scene: the HUD comes back, the player stands, and the
  // story flags of the early chapters are brought in line with the story stage.
  void SetActive(bool active) override;
  // A scripted moment on the map is over: the bars go, the HUD comes back.
  void Ready() override;
  // Menus open over the game (true) or the last one closed (false).
  void SetGamePaused(bool paused);
  // Hides the HUD and shows the cut-scene bars.
  void SetCutscene();
  // Shows, hides and sizes the candle light in caves.
  void SetCandle();
  // Starts the fade to another map.
  void SetTransit(const char* map, int column, int row, float speed);
  // Starts a teleport: with a map name to (column, row) on it, else by type: 0 the map's
  // respawn point (its light respawn point in a cave), 1 to 4 the four lands.
  void Teleport(int typeOrColumn, int row, const char* map);
  // The player died of wounds (false) or the light went out (true): the fade to the
  // respawn point begins.
  void PlayerDied(bool dark);
  // The visiting NPC has appeared on `tile`: the player turns to it and they talk. Until
  // a conversation screen can open, the visitor leaves again at once, which ends the
  // scene as the end of the conversation does.
  void VisitorArrived(c_Tile* tile);
  // One frame of the world: the clock, deaths, the spawn timers, transitions, the story
  // events, the hourly save, then the children.
  void update(float dt) override;
  // The night overlay's opacity at `clock` on a map of `mapType`.
  static float NightOpacity(float clock, int mapType);
  // The night overlay at full night: dark enough that night reads as night.
  static constexpr float kFullNight = 0.8f;
  // The game clock's speed, game seconds per real second (and more while asleep).
  static constexpr float kClockSpeed = 140;
  static constexpr float kSleepClockSpeed = 1600;
  // Puts the saved objects and monsters back on the map.
  void SpawnObjects();
  void SpawnMonsters();

  // ---- Fighting and dying (GameCombat.cpp) ----
  // The player has no health left: the revive offer "popupdiewatchmovie" opens when a
  // revive may be offered, otherwise the player dies at once.
  void PlayerOutOfHealth();
  // While the revive delay runs, a death is final and no revive is offered.
  void UpdateReviveDelay(float dt);
  // Every monster spawn point's cycle, in the order of the list.
  void UpdateMonsterSpawns(float dt);
  // The music of the map and the time of day.
  void SetAmbient();

  // Brings the quest flags of the early chapters in line with the story stage of
  // `record` on map `mapName`; true when the chapter scene has to be played.
  static bool RepairStory(c_UserData& record, const char* mapName);

  // ---- Loading (the order matters: drops and shops look object kinds up) ----
  // Makes this the gameplay scene, clears the total progress, runs the five loaders and
  // connects the progress record to the content.
  void LoadContent();
  void InitObjects();
  void InitMonsters();
  void LoadTutorials();
  void LoadHelp();
  void InitNPCs();
  // Points the progress record's hooks at this scene's content (new-item marks, object
  // types, progress rules, known spawn points); a later scene takes them over.
  void ConnectProgressRecord();

  // ---- Lookups: null for an id out of range or not defined ----
  c_ObjectList* GetObjectKind(int id) const;
  c_MonsterList* GetMonsterKind(int id) const;
  c_NPC* GetNPC(int id) const;
  c_RecipeList* GetRecipe(int id) const;
  c_Quest* GetQuest(int id) const;
  c_SpawnList* FindSpawn(int id) const;
  c_SeedList* FindSeed(int id) const;
  c_SpawnMonster* FindMonsterSpawn(int id) const;
  c_TutorialList* GetTutorial(int id) const;

  // ---- Recipes and new marks ----
  void CheckForAvailablerecipe();
  bool RecipeExistsToCreateItem(unsigned id) const;
  bool HasNewRecipe() const;
  bool HasNewItem(int type) const;
  void CleanNewItem(int type);
  // A newly owned kind gets its new-item mark (when it has none yet).
  void MarkNewItem(int kind);
  // A recipe just learned (the recipe check calls it): the new-recipe flag, then the
  // HUD's blink. The player has no part of its own in it, so nothing goes through it.
  void PlayerLearnedRecipe(int id);

  // ---- Tutorials and hints ----
  bool CheckForTutorial(int type, int value, int unused, const char* name);
  int getCurrentHelp() const;

  // ---- The live map as the content sees it ----
  const char* LiveMapName() const;
  void PlayerTile(int* x, int* y) const;

  // ---- The scene's state ----
  char m_Version[103] = "1";
  c_Map* m_Map = nullptr;             // the current map (a child; one reference of our own)
  c_Map* m_NextMap = nullptr;         // the map faded to, or null
  c_MainInterface* m_HUD = nullptr;   // the overlays and the HUD: children, one reference each of our own
  c_Sprite* m_Fader = nullptr;
  c_InterfaceLabel* m_Message = nullptr;
  c_Sprite* m_NightOverlay = nullptr;
  c_Sprite* m_LightOverlay = nullptr;
  int m_TransitionRunning = 0;
  float m_FadeSpeed = 0;              // fader opacity change per 1/60 s
  float m_FadeLevel = 0;              // the fader's opacity, 0 to 1
  int m_TransitionKind = TransitionMap;
  // Back pressed while the player faints: the program ends once the fade has cleared on
  // the place they wake, so that the save never holds a player with no health left.
  bool m_LeaveAfterFaint = false;
  bool Fainting() const {
    return m_TransitionRunning && (m_TransitionKind == TransitionDeath || m_TransitionKind == TransitionLight);
  }
  int m_DestX = 0, m_DestY = 0;
  float m_ReviveDelay = 0;
  int m_Facing = 2;
  int m_Paused = 0;
  int m_Hour = 0;
  c_Sprite* m_UpperBar = nullptr;
  c_Sprite* m_LowerBar = nullptr;
  bool m_Online = false;
  bool m_UpperLevel = false;
  float m_StoryTimerA = 0, m_StoryTimerB = 0;

  // Object kinds, monster kinds, NPCs and recipes sit at the index of their id; an id the
  // files skip leaves a null entry there.
  std::vector<std::unique_ptr<c_ObjectList>> ObjectKinds;
  std::vector<std::unique_ptr<c_MonsterList>> MonsterKinds;
  std::vector<std::unique_ptr<c_NPC>> NPCs;
  std::map<int, std::unique_ptr<c_Quest>> Quests;
  std::vector<std::unique_ptr<c_SpawnList>> Spawns;
  std::vector<std::unique_ptr<c_SeedList>> Seeds;
  std::vector<std::unique_ptr<c_SpawnMonster>> MonsterSpawns;
  std::vector<std::unique_ptr<c_RecipeList>> Recipes;
  std::vector<std::unique_ptr<c_TutorialList>> Tutorials;
  std::vector<std::unique_ptr<c_HelpList>> Helps;

  bool NewRecipe[content::kMaxRecipes];
  int NewItem[content::kMaxObjectKinds];
  int TotalProgress = 0;

  float Clock = 0;           // seconds of the day, 0 to 86400 (the frame loop advances it)
  int WoundDeaths = 0;       // deaths by wounds since this scene was built
  c_SpawnMap* LiveMap = nullptr;

  s_GameSeams Seams;

 private:
  void AddOverlays();
  void RunOpening(float dt);
  void CheckDeaths();
  void CheckTransition();
  void RunFade(float dt);
  void ExchangeMaps();
  void CancelExchange(const char* why);
  void ArrivalEvents();
  // The HUD, the light and the music follow the map just entered.
  void MapEntered();
  // Monster waves and boss conditions start again after a teleport or a death.
  void ResetWaves(int lastLiveTimer);
  // Opens a conversation; without the conversation screen, does what its end would do.
  void OpenDialog(int id);
  void StartFade(float speed, int kind);
  void AddHud();
  void AddMessage();
  void PlayChapterScene();
  void ConnectSceneSeams();
  void DisconnectSceneSeams();
  void DisconnectProgressRecord();
  bool m_SeamsConnected = false;

  // The scene whose content the progress record's hooks point at.
  static inline c_Game* s_HooksOwner = nullptr;
};

extern c_Game* g_Game;

// What the gameplay scene answers for the whole run: the progress record's restart and
// pop-ups, and the content's localized texts. Connected once at start-up.
void ConnectGameServices();
void DisconnectGameServices();
