#pragma once
// The gameplay scene: it owns every content definition read from the data files and
// answers the game's questions about them. For now it holds the content only; the scene
// base, the map, the HUD, the overlays and the frame loop arrive with the rest of the
// gameplay scene, and the seams below are then pointed at the real player, HUD, menus
// and sound.

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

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

// What the content reaches outside itself. An empty function does nothing.
struct s_GameSeams {
  // Display metrics (the tile size and scaling of the display, the visible screen).
  int TileSize = 64;
  int GlobalScaling = 1;
  int VisibleWidth = 1280;
  int VisibleHeight = 720;

  std::function<void()> StopPlayer;                          // c_Player::StopMoving
  std::function<void(int recipe)> RecipeLearned;             // the HUD's "Exclamation" blink
  std::function<void(const char* name, int value)> PushMenu; // open a menu by name
  // The top scene (the dialogue, when there is one) shows a quest reward.
  std::function<void(int object, int quantity)> ShowReward;
  std::function<void(const char* sound, int volume)> PlaySound;
  std::function<bool()> PlayerIsObtaining;                   // the player is in the pose "Obtient_Devant"
  std::function<void()> PlayerBeep;
  std::function<void()> ReselectFood;                        // c_MainInterface::SetFood(false)
};

class c_Game {
 public:
  explicit c_Game(const char* name = "game");
  ~c_Game();
  c_Game(const c_Game&) = delete;
  c_Game& operator=(const c_Game&) = delete;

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
  // c_Player::LearnedRecipe: the new-recipe flag, then the HUD's blink.
  void PlayerLearnedRecipe(int id);

  // ---- Tutorials and hints ----
  bool CheckForTutorial(int type, int value, int unused, const char* name);
  int getCurrentHelp() const;

  // ---- The live map as the content sees it ----
  const char* LiveMapName() const;
  void PlayerTile(int* x, int* y) const;

  std::string Name;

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

  float Clock = 0;           // seconds of the day (the frame loop advances it)
  int WoundDeaths = 0;       // deaths by wounds since this scene was built
  c_SpawnMap* LiveMap = nullptr;

  s_GameSeams Seams;

 private:
  // The scene whose content the progress record's hooks point at.
  static inline c_Game* s_HooksOwner = nullptr;
};

extern c_Game* g_Game;
