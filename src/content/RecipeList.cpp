#include "content/RecipeList.h"

#include "content/ContentLimits.h"
#include "content/ObjectList.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

// Held count of an object kind; never owned, unknown or out-of-range kinds hold 0.
int Held(int kind) {
  if (!g_UserData || !content::InRange(kind, content::kMaxObjectKinds)) return 0;
  uint16_t count = g_UserData->Inventory[kind];
  return count == c_UserData::kNeverOwned ? 0 : count;
}

bool EverOwned(int kind) {
  if (!g_UserData || !content::InRange(kind, content::kMaxObjectKinds)) return false;
  return g_UserData->Inventory[kind] != c_UserData::kNeverOwned;
}

}  // namespace

bool c_RecipeList::GotMax() const {
  const c_ObjectList* made = g_Game ? g_Game->GetObjectKind(Create) : nullptr;
  // A recipe for an unknown kind counts as full: it can never be crafted.
  if (!made || !g_UserData) return true;
  return made->Max != -1 && g_UserData->Creation[Create] >= made->Max;
}

bool c_RecipeList::CanCreate(int n) const {
  if (n <= 0) return false;
  if (GotMax()) return false;
  for (size_t i = 0; i < IngredientIds.size() && i < IngredientCounts.size(); ++i) {
    if (static_cast<long long>(n) * IngredientCounts[i] > Held(IngredientIds[i])) return false;
  }
  return true;
}

void c_RecipeList::CheckForAvailablerecipe() const {
  if (!g_UserData || !g_Game) return;
  for (int ingredient : IngredientIds) {
    // Holding 0 after having had some still counts as owned.
    if (!EverOwned(ingredient)) return;
  }
  const c_ObjectList* made = g_Game->GetObjectKind(Create);
  if (made && made->Type == 12 && !g_UserData->Condition[32]) return;
  if (!content::InRange(Id, content::kMaxRecipes)) return;
  if (!g_UserData->LearnedRecipe[Id]) {
    g_Game->PlayerLearnedRecipe(Id);
    g_UserData->SetLearnedRecipe(Id);
  }
}
