// The gameplay scene's questions about its content: lookups, recipes, new marks,
// tutorials and hints.

#include <cstring>

#include "content/ContentText.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"

// Fills the gameplay scene's content lists and answers questions about them. LoadContent empties
// the lists, runs the loaders and then gives the save record a set of callbacks through which it
// can ask about kinds, spawns and quests. Kinds, NPCs and recipes sit at the index equal to their
// id, quests are keyed by id, and spawns, seeds and tutorials are searched. The callbacks are
// shared by all scenes and hold a plain pointer to one of them, so s_HooksOwner remembers which
// scene installed them.
c_Game* g_Game = nullptr;

namespace {

// An unused id below the list's end is an empty slot, so a gap gives null just as an id out of
// range does: with ids 0 and 2 loaded, 1, 3 and -1 all give null. The list keeps ownership, so the
// pointer dies when LoadContent clears the list.
template <typename T>
T* AtId(const std::vector<std::unique_ptr<T>>& list, int id) {
  if (id < 0 || static_cast<size_t>(id) >= list.size()) return nullptr;
  return list[id].get();
}

}  // namespace

void c_Game::DisconnectProgressRecord() {
  if (s_HooksOwner == this) {
    // The record must not call into a scene that is gone (a newer scene keeps its own).
    s_HooksOwner = nullptr;
    // Each callback set in ConnectProgressRecord is reset here. A new one needs a line in both
    // places, or it would go on using a destroyed scene.
    s_UserDataHooks& hooks = c_UserData::Hooks;
    hooks.IsObjectSpawn = nullptr;
    hooks.IsMonsterSpawn = nullptr;
    hooks.ObjectType = nullptr;
    hooks.MarkNewItem = nullptr;
    hooks.ObjectProgress = nullptr;
    hooks.MonsterProgress = nullptr;
    hooks.QuestProgress = nullptr;
    hooks.ObjectName = nullptr;
  }
}

void c_Game::LoadContent() {
  g_Game = this;
  // The loaders add to this total as they read, so it has to restart together with the lists.
  TotalProgress = 0;
  // Loading twice starts from empty lists rather than doubling them.
  ObjectKinds.clear();
  MonsterKinds.clear();
  NPCs.clear();
  Quests.clear();
  Spawns.clear();
  Seeds.clear();
  MonsterSpawns.clear();
  Recipes.clear();
  Tutorials.clear();
  Helps.clear();
  // Objects come before monsters because InitMonsters looks up each drop with GetObjectKind and
  // leaves out those it cannot find.
  InitObjects();
  InitMonsters();
  LoadTutorials();
  LoadHelp();
  InitNPCs();
  ConnectProgressRecord();
}

c_ObjectList* c_Game::GetObjectKind(int id) const { return AtId(ObjectKinds, id); }
c_MonsterList* c_Game::GetMonsterKind(int id) const { return AtId(MonsterKinds, id); }
c_NPC* c_Game::GetNPC(int id) const { return AtId(NPCs, id); }
c_RecipeList* c_Game::GetRecipe(int id) const { return AtId(Recipes, id); }

c_Quest* c_Game::GetQuest(int id) const {
  auto found = Quests.find(id);
  return found == Quests.end() ? nullptr : found->second.get();
}

// InitObjects appends spawns in file order, so a position says nothing about the id and the list
// is searched.
c_SpawnList* c_Game::FindSpawn(int id) const {
  for (const auto& spawn : Spawns) {
    if (spawn->Id == id) return spawn.get();
  }
  return nullptr;
}

// Seed ids are not checked for repeats on loading; the first in file order wins.
c_SeedList* c_Game::FindSeed(int id) const {
  for (const auto& seed : Seeds) {
    if (seed->Id == id) return seed.get();
  }
  return nullptr;
}

c_SpawnMonster* c_Game::FindMonsterSpawn(int id) const {
  for (const auto& spawn : MonsterSpawns) {
    if (spawn->Id == id) return spawn.get();
  }
  return nullptr;
}

c_TutorialList* c_Game::GetTutorial(int id) const {
  for (const auto& tutorial : Tutorials) {
    if (tutorial->Id == id) return tutorial.get();
  }
  return nullptr;
}

void c_Game::CheckForAvailablerecipe() {
  for (const auto& recipe : Recipes) {
    if (recipe) recipe->CheckForAvailablerecipe();
  }
}

bool c_Game::RecipeExistsToCreateItem(unsigned id) const {
  for (const auto& recipe : Recipes) {
    if (recipe && static_cast<unsigned>(recipe->Create) == id) return true;
  }
  return false;
}

bool c_Game::HasNewRecipe() const {
  for (bool mark : NewRecipe) {
    if (mark) return true;
  }
  return false;
}

// NewItem is indexed by kind id, hence the second bound on the loop.
bool c_Game::HasNewItem(int type) const {
  for (size_t id = 0; id < ObjectKinds.size() && id < content::kMaxObjectKinds; ++id) {
    if (ObjectKinds[id] && ObjectKinds[id]->Type == type && NewItem[id] == 1) return true;
  }
  return false;
}

void c_Game::CleanNewItem(int type) {
  for (size_t id = 0; id < ObjectKinds.size() && id < content::kMaxObjectKinds; ++id) {
    if (ObjectKinds[id] && ObjectKinds[id]->Type == type) NewItem[id] = -1;
  }
}

// Only a mark of -1 becomes 1. A mark of 0, for instance, is left alone, but once CleanNewItem has
// set it to -1 the next call here makes it 1.
void c_Game::MarkNewItem(int kind) {
  if (content::InRange(kind, content::kMaxObjectKinds) && NewItem[kind] == -1) NewItem[kind] = 1;
}

void c_Game::PlayerLearnedRecipe(int id) {
  if (content::InRange(id, content::kMaxRecipes)) NewRecipe[id] = true;
  if (Seams.RecipeLearned) Seams.RecipeLearned(id);
}

// The first ready tutorial in list order wins and later ones are not asked. The player is stopped
// before the menu is pushed.
bool c_Game::CheckForTutorial(int type, int value, int unused, const char* name) {
  for (const auto& tutorial : Tutorials) {
    if (!tutorial->IsReady(type, value, unused, name)) continue;
    if (g_Player) g_Player->StopMoving();
    if (Seams.PushMenu) Seams.PushMenu("tutorial", tutorial->Id);
    return true;
  }
  return false;
}

int c_Game::getCurrentHelp() const {
  for (const auto& help : Helps) {
    if (help->IsReady()) return help->Id;
  }
  return 89;  // the closing hint, once everything else is done
}

const char* c_Game::LiveMapName() const {
  if (LiveMap) return LiveMap->GetMapName();
  return g_UserData ? g_UserData->Map : "";
}

// Both results start at 0, so with neither a live map nor a save record the answer is tile 0, 0.
void c_Game::PlayerTile(int* x, int* y) const {
  int facing = 0;
  *x = *y = 0;
  if (LiveMap) {
    LiveMap->GetPlayerTile(x, y, &facing);
  } else if (g_UserData) {
    *x = g_UserData->PlayerX;
    *y = g_UserData->PlayerY;
  }
}

void c_Game::ConnectProgressRecord() {
  s_HooksOwner = this;
  s_UserDataHooks& hooks = c_UserData::Hooks;
  hooks.IsObjectSpawn = [this](int id) { return FindSpawn(id) != nullptr; };
  hooks.IsMonsterSpawn = [this](int id) { return FindMonsterSpawn(id) != nullptr; };
  hooks.ObjectType = [this](int kind) {
    const c_ObjectList* object = GetObjectKind(kind);
    return object ? object->Type : -1;
  };
  hooks.MarkNewItem = [this](int kind) { MarkNewItem(kind); };
  hooks.ObjectName = [this](int kind) {
    const c_ObjectList* object = GetObjectKind(kind);
    return object ? LocalizedText(object->Label) : "#" + std::to_string(kind);
  };
  hooks.ObjectProgress = [this](int kind, s_ObjectProgress* out) {
    const c_ObjectList* object = GetObjectKind(kind);
    if (!object || !out) return false;
    // Ground and discover kinds are reported as None; the record is told of gathering and crafting
    // alone.
    out->Type = object->ProgressType == c_ObjectList::ProgressGather  ? s_ObjectProgress::Gather
                : object->ProgressType == c_ObjectList::ProgressCraft ? s_ObjectProgress::Craft
                                                                      : s_ObjectProgress::None;
    out->Points = object->Progress;
    out->Count = object->Max;
    return true;
  };
  hooks.MonsterProgress = [this](int kind) {
    const c_MonsterList* monster = GetMonsterKind(kind);
    return monster ? monster->Progress : 0;
  };
  // An unknown quest gives -1, which keeps it apart from a quest worth 0 points; an unknown
  // monster kind gives 0.
  hooks.QuestProgress = [this](int id) {
    const c_Quest* quest = GetQuest(id);
    return quest ? quest->Progress : -1;
  };
}
