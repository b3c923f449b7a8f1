#pragma once
// The player's whole progress: one fixed-size record that every subsystem reads and
// writes directly, saved as one blob into "save.db" and loaded back at start-up.
// The record's memory image IS the save-file format, so the layout below is fixed
// byte for byte (little-endian) and checked at compile time.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>

// One object or monster spawn point's lasting state (12 bytes).
struct s_SpawnSlot {
  uint8_t Present;          // 1 while the object lies on the map (monsters: while alive)
  uint8_t Pad1;
  int16_t Column;           // where it was placed
  int16_t Row;
  uint8_t Pad6[2];
  int32_t RespawnSeconds;   // seconds left before it may appear again
};

// What an object kind is worth for the progress percentage.
struct s_ObjectProgress {
  enum Kind { None = 0, Gather = 1, Craft = 2 };
  int Type = None;   // the kind's "ProgressType"
  int Points = 0;    // its "Progress" points
  int Count = 0;     // gathering counts up to this many
};

// Where the record calls into parts of the game that are built elsewhere. An empty
// hook means that part is not there yet: the record does the harmless thing and logs.
struct s_UserDataHooks {
  // Is this object spawn point id known to the gameplay scene? (empty: keep the slot)
  std::function<bool(int id)> IsObjectSpawn;
  // Is this monster spawn point id known to the gameplay scene? (empty: keep the slot)
  std::function<bool(int id)> IsMonsterSpawn;
  // Open a pop-up menu by name, e.g. "popupwarningunabletosave". (empty: log only)
  std::function<void(const char* name)> PushMenu;
  // Redraw the HUD's hearts after Hp or MaxHp changed, when the HUD exists. (empty: nothing)
  std::function<void()> RefreshHearts;
  // The object kind's type, or -1 when no such kind exists. (empty: -1 for all)
  std::function<int(int kind)> ObjectType;
  // Mark a newly owned kind in the gameplay scene's new-item marks if its mark is -1. (empty: nothing)
  std::function<void(int kind)> MarkNewItem;
  // The localized text of a key such as "code_8". (empty: the key itself)
  std::function<std::string(const char* key)> LocalizedText;
  // The localized name of an object kind. (empty: "#<kind>")
  std::function<std::string(int kind)> ObjectName;
  // Show a line in the HUD's explanation box. (empty: log only)
  std::function<void(const std::string& text)> ShowExplanation;
  // Build a new gameplay scene, put it in place of the old one (which also opens
  // "mainmenu") and run its init. (empty: log only)
  std::function<void()> ReplaceGameScene;
  // Progress rule of an object kind; false when no such kind exists. (empty: no kinds)
  std::function<bool(int kind, s_ObjectProgress* out)> ObjectProgress;
  // Progress points of a monster kind, 0 when none. (empty: 0)
  std::function<int(int kind)> MonsterProgress;
  // Progress points of a quest, or -1 when no quest of that id exists. (empty: -1)
  std::function<int(int id)> QuestProgress;
};

class c_UserData {
 public:
  // Counts of the record's tables.
  static constexpr int kRecordSize = 204708;
  static constexpr int kSpawnSlots = 2500;
  static constexpr int kMonsterKinds = 100;
  static constexpr int kObjectKinds = 250;
  static constexpr int kRecipes = 150;
  static constexpr int kTutorials = 100;
  static constexpr int kConditions = 200;
  static constexpr int kQuests = 350;
  static constexpr int kHints = 200;
  static constexpr int kMaps = 70;
  static constexpr int kMapCells = 2025;  // 45 x 45 cells of 2 x 2 tiles
  static constexpr int kMapNameSize = 50;
  static constexpr uint16_t kNeverOwned = 0xFFFF;
  // Bounds of the values a save may bring (see BoundLoadedValues in UserData.cpp).
  static constexpr int kMinMaxHp = 4;
  static constexpr int kMaxMaxHp = 60;
  static constexpr int kMaxDiamonds = 999999999;
  static constexpr float kMaxVideoCooldown = 3600.0f;
  static constexpr float kFreshCandle = 119.0f;
  static constexpr float kMaxCandle = 120.0f;

  // ---- The record (its order and widths are the save-file format) ----
  char Map[50];                  // current map, NUL-terminated
  char OutdoorMap[50];           // last outdoor map entered
  int32_t OutdoorX;
  int32_t OutdoorY;
  int32_t PlayerX;
  int32_t PlayerY;
  int32_t OutdoorWidth;
  int32_t OutdoorHeight;
  int32_t OutdoorMapId;
  uint32_t Time;                 // seconds of the day, 0 to 86400
  int32_t Hp;
  int32_t MaxHp;                 // at most 60
  s_SpawnSlot ObjectSpawn[2500];
  uint16_t MonsterKilled[100];
  s_SpawnSlot MonsterSpawn[2500];
  uint16_t Inventory[250];       // 0xFFFF: never owned
  uint16_t Creation[250];
  uint16_t Gathered[250];
  uint8_t LearnedRecipe[150];
  uint8_t TutorialRead[100];
  uint8_t Condition[200];
  uint8_t Pad62290[2];
  int32_t InterfaceItem;         // kind on the HUD's food button, -1 for none
  uint8_t CompletedQuest[350];
  uint8_t PaidHint[200];
  uint8_t Pad62846[2];
  int32_t ActionItem;            // object kind id, or a negative context code
  int32_t Sexe;                  // 0 not chosen yet, 1 girl, 2 boy
  int32_t SkinColor;
  int32_t PantsStyle;
  int32_t PantsColor;
  int32_t ShirtStyle;
  int32_t ShirtColor;
  int32_t HairStyle;
  int32_t HairColor;
  uint8_t SoundOn;
  uint8_t LikedFacebook;
  uint8_t Pad62886[2];
  int32_t FirstLaunch;           // story stage reached
  uint8_t Reserved62892;         // kept as is, carried over a reset
  uint8_t DiscoveredMap[141750]; // 70 maps x 2025 cells
  uint8_t Pad204643;
  int32_t Diamonds;
  float VideoCooldown;
  uint8_t ShowVideoPopUp;
  uint8_t Pad204653[3];
  float Candle;
  uint8_t MapFlag;               // entered through a "TowardUpperLevel" transition
  uint8_t Pad204661[3];
  int32_t UserNumber;            // anonymous number sent with statistics
  uint8_t Reserved204668[3];     // kept as is, carried over a reset
  uint8_t ChallengeMode;
  uint8_t MusicOn;
  uint8_t MovementMode;          // 0 movement pad, 1 joystick
  uint8_t IntroCompleted;
  char UserId[33];               // 32 random characters and a NUL

  // ---- Life cycle and file ----
  // A new-game record. Allocate the record value-initialised (new c_UserData()),
  // so that everything starts zero-filled, then Init, then LoadUserData.
  void Init();
  // Read "save.db" over the record, or make the new record the save.
  void LoadUserData();
  // Write the record to "save.db"; false when it could not be saved. Quiet: the caller
  // tells the player itself (no pop-up).
  bool SaveUserData(bool quiet = false);
  // Restart the progress, keeping what a restart carries over.
  void Reset(bool challenge);
  // After the content is loaded: clear the spawn slots of spawn points that no longer exist.
  void Cleanup();
  bool ValidUserData(c_UserData* record);

  // ---- Setters (a bad index changes nothing and sends a statistic) ----
  void SetMap(const char* name);
  void SetPos(int x, int y);
  void SetHp(int hp);
  void SetMaxHP(int maxHp);
  void LikeFacebook();
  void SetSexe(int sexe);
  void AddInventory(int kind, int amount, bool silent);
  void AddCreation(int kind, int amount);
  void AddGathered(int kind, int amount);
  void AddMonsterKilled(int kind);
  // LearnedRecipe[id] = 1 (the field owns the plain name LearnedRecipe).
  void SetLearnedRecipe(int id);
  void ReadTutorial(int id);
  void SetCondition(int id);
  void SetCompletedQuest(int id);
  void ResetQuestCompleted(int id);
  void SetPaidHint(int id);
  void SetInterfaceItem(int position, int kind);
  void SetDiscoveredMap(int map, int column, int row);
  void AddDiamonds(int amount, bool save);
  void SetChallengeMode();
  void SetIntroCompleted();
  void SetFirstLaunch(int stage);

  // ---- Queries ----
  // Some treasure map (object type 5) has ever been owned.
  bool HasTreasureMap() const;
  int GetProgress() const;

  // ---- Statistics (user 0 means this record's UserNumber) ----
  void SendStat(const char* name, int value, int user = 0) const;
  void SendStat(const char* name, const char* value, int user = 0) const;

  // ---- Outside the record ----
  static inline s_UserDataHooks Hooks;
  // One flag for the whole run: the first save error is reported, later ones only shown.
  static inline bool SaveErrorReported = false;
  // Set when a save could not be read nor moved aside: nothing is written over it until a
  // later save finds it readable as no save, or damaged and moved aside.
  static inline bool SaveFileHeld = false;
  // The player has been told that the held save keeps the game from saving.
  static inline bool HeldSaveReported = false;
  // The save loaded held a longer record than ours: the first save keeps a copy first.
  static inline bool LongerSaveToKeep = false;
  // The save loaded held a shorter record (an older version's): the first save keeps a copy first.
  static inline bool ShorterSaveToKeep = false;
  // Another instance of the game holds the save folder: this one plays without saving.
  static inline bool SaveFolderTaken = false;
  // The save file's full path: the writable directory followed by "save.db".
  static std::string SavePath();
  // A map name that may become part of a file path: letters, digits, '_' and '-', 1 to 49 long.
  static bool IsPlainMapName(const char* name, size_t capacity = kMapNameSize);
};

extern c_UserData* g_UserData;

static_assert(std::endian::native == std::endian::little, "the save file is the little-endian memory image");
static_assert(std::is_standard_layout_v<c_UserData> && std::is_trivially_copyable_v<c_UserData>);
static_assert(sizeof(float) == 4);
static_assert(sizeof(s_SpawnSlot) == 12);
static_assert(offsetof(s_SpawnSlot, Present) == 0);
static_assert(offsetof(s_SpawnSlot, Column) == 2);
static_assert(offsetof(s_SpawnSlot, Row) == 4);
static_assert(offsetof(s_SpawnSlot, RespawnSeconds) == 8);

static_assert(offsetof(c_UserData, Map) == 0);
static_assert(offsetof(c_UserData, OutdoorMap) == 50);
static_assert(offsetof(c_UserData, OutdoorX) == 100);
static_assert(offsetof(c_UserData, OutdoorY) == 104);
static_assert(offsetof(c_UserData, PlayerX) == 108);
static_assert(offsetof(c_UserData, PlayerY) == 112);
static_assert(offsetof(c_UserData, OutdoorWidth) == 116);
static_assert(offsetof(c_UserData, OutdoorHeight) == 120);
static_assert(offsetof(c_UserData, OutdoorMapId) == 124);
static_assert(offsetof(c_UserData, Time) == 128);
static_assert(offsetof(c_UserData, Hp) == 132);
static_assert(offsetof(c_UserData, MaxHp) == 136);
static_assert(offsetof(c_UserData, ObjectSpawn) == 140);
static_assert(offsetof(c_UserData, MonsterKilled) == 30140);
static_assert(offsetof(c_UserData, MonsterSpawn) == 30340);
static_assert(offsetof(c_UserData, Inventory) == 60340);
static_assert(offsetof(c_UserData, Creation) == 60840);
static_assert(offsetof(c_UserData, Gathered) == 61340);
static_assert(offsetof(c_UserData, LearnedRecipe) == 61840);
static_assert(offsetof(c_UserData, TutorialRead) == 61990);
static_assert(offsetof(c_UserData, Condition) == 62090);
static_assert(offsetof(c_UserData, Pad62290) == 62290);
static_assert(offsetof(c_UserData, InterfaceItem) == 62292);
static_assert(offsetof(c_UserData, CompletedQuest) == 62296);
static_assert(offsetof(c_UserData, PaidHint) == 62646);
static_assert(offsetof(c_UserData, Pad62846) == 62846);
static_assert(offsetof(c_UserData, ActionItem) == 62848);
static_assert(offsetof(c_UserData, Sexe) == 62852);
static_assert(offsetof(c_UserData, SkinColor) == 62856);
static_assert(offsetof(c_UserData, PantsStyle) == 62860);
static_assert(offsetof(c_UserData, PantsColor) == 62864);
static_assert(offsetof(c_UserData, ShirtStyle) == 62868);
static_assert(offsetof(c_UserData, ShirtColor) == 62872);
static_assert(offsetof(c_UserData, HairStyle) == 62876);
static_assert(offsetof(c_UserData, HairColor) == 62880);
static_assert(offsetof(c_UserData, SoundOn) == 62884);
static_assert(offsetof(c_UserData, LikedFacebook) == 62885);
static_assert(offsetof(c_UserData, Pad62886) == 62886);
static_assert(offsetof(c_UserData, FirstLaunch) == 62888);
static_assert(offsetof(c_UserData, Reserved62892) == 62892);
static_assert(offsetof(c_UserData, DiscoveredMap) == 62893);
static_assert(offsetof(c_UserData, Pad204643) == 204643);
static_assert(offsetof(c_UserData, Diamonds) == 204644);
static_assert(offsetof(c_UserData, VideoCooldown) == 204648);
static_assert(offsetof(c_UserData, ShowVideoPopUp) == 204652);
static_assert(offsetof(c_UserData, Pad204653) == 204653);
static_assert(offsetof(c_UserData, Candle) == 204656);
static_assert(offsetof(c_UserData, MapFlag) == 204660);
static_assert(offsetof(c_UserData, Pad204661) == 204661);
static_assert(offsetof(c_UserData, UserNumber) == 204664);
static_assert(offsetof(c_UserData, Reserved204668) == 204668);
static_assert(offsetof(c_UserData, ChallengeMode) == 204671);
static_assert(offsetof(c_UserData, MusicOn) == 204672);
static_assert(offsetof(c_UserData, MovementMode) == 204673);
static_assert(offsetof(c_UserData, IntroCompleted) == 204674);
static_assert(offsetof(c_UserData, UserId) == 204675);
static_assert(sizeof(c_UserData) == c_UserData::kRecordSize);
