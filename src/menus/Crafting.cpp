/*
 * Works out whether a recipe can be made where the player stands and what it lacks. The place is
 * decided by the Type of the made kind and by flags on the four tiles around the player. The cost
 * side compares the ingredients held with the recipe's counts. The functions keep no state of
 * their own, so no order of calls is needed.
 */
#include "menus/Crafting.h"

#include "content/ObjectList.h"
#include "content/RecipeList.h"
#include "game/Game.h"
#include "menus/Menu.h"
#include "player/Player.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace crafting {

namespace {

// Caps the diamond sum and stands for a craft count that no ingredient limits.
constexpr int kUnbounded = 9999999;

// The tile beside the player in `direction` (0 up, 1 right, 2 down, 3 left), or null.
const c_Tile* Beside(int direction) {
  if (!g_Game || !g_Game->m_Map) return nullptr;
  int x = 0, y = 0;
  // The player's own grid position comes first; the game supplies one while there is no player.
  if (g_Player) {
    x = g_Player->GridX;
    y = g_Player->GridY;
  } else {
    g_Game->PlayerTile(&x, &y);
  }
  static constexpr int kStepX[4] = {0, 1, 0, -1};
  // Rows grow downwards, so up is y - 1.
  static constexpr int kStepY[4] = {-1, 0, 1, 0};
  return g_Game->m_Map->GetTile(x + kStepX[direction], y + kStepY[direction]);
}

template <class Flag>
bool AnyBeside(Flag flag) {
  for (int direction = 0; direction < 4; ++direction) {
    const c_Tile* tile = Beside(direction);
    if (tile && flag(*tile)) return true;
  }
  return false;
}

}  // namespace

const c_RecipeList* Recipe(int index) { return g_Game ? g_Game->GetRecipe(index) : nullptr; }

int CreatedType(const c_RecipeList& recipe) {
  const c_ObjectList* made = menus::Kind(recipe.Create);
  // The -1 matches no station type, so an unknown kind needs neither a fire nor a rock crusher.
  return made ? made->Type : -1;
}

bool HasFire() {
  return AnyBeside([](const c_Tile& tile) { return tile.Fire; });
}

bool HasRockCrusher() {
  return AnyBeside([](const c_Tile& tile) { return tile.RockCrusher; });
}

bool NeedsFire(const c_RecipeList& recipe) {
  const int type = CreatedType(recipe);
  return type == 7 || type == 8 || type == 9;
}

bool NeedsRockCrusher(const c_RecipeList& recipe) { return CreatedType(recipe) == 12; }

bool CanCraftItemHere(const c_RecipeList& recipe) {
  if (NeedsFire(recipe)) return HasFire();
  if (NeedsRockCrusher(recipe)) return HasRockCrusher();
  return true;
}

int HowManyDiamondRequired(const c_RecipeList& recipe, int crafts) {
  long long sum = 0;
  const size_t count = recipe.IngredientIds.size() < recipe.IngredientCounts.size() ? recipe.IngredientIds.size()
                                                                                     : recipe.IngredientCounts.size();
  for (size_t i = 0; i < count && i < 4; ++i) {
    const int kind = recipe.IngredientIds[i];
    // For 2 crafts at 3 each with 4 held, needed is 6; at 5 diamonds apiece the missing 2 add 10
    // to the sum.
    const long long needed = static_cast<long long>(crafts) * recipe.IngredientCounts[i];
    const int owned = menus::Held(kind);
    if (owned >= needed) continue;
    const c_ObjectList* ingredient = menus::Kind(kind);
    // Comes before the recipe exceptions below, so a missing ingredient without a diamond price
    // gives -1 even for recipe 0.
    if (!ingredient || ingredient->Diamond < 1) return -1;
    sum += static_cast<long long>(ingredient->Diamond) * (needed - owned);
  }
  // The first recipes teach the game: they are made from what is found, never bought.
  if (recipe.Id == 0 || recipe.Id == 1 || recipe.Id == 3) return 0;
  if (recipe.Id == 2 && !menus::EverOwned(42)) return 0;
  return sum > kUnbounded ? kUnbounded : static_cast<int>(sum);
}

const char* Fault(const c_RecipeList& recipe) {
  if (!menus::Kind(recipe.Create)) return "makes an object kind that does not exist";
  // Tested before the loop, which reads both lists with one index.
  if (recipe.IngredientIds.size() != recipe.IngredientCounts.size()) return "has an ingredient without a count";
  for (size_t i = 0; i < recipe.IngredientIds.size(); ++i) {
    if (!menus::Kind(recipe.IngredientIds[i])) return "needs an ingredient kind that does not exist";
    if (recipe.IngredientCounts[i] <= 0) return "needs an ingredient count of 0 or less";
  }
  return nullptr;
}

int CraftsHeld(const c_RecipeList& recipe) {
  int crafts = kUnbounded;
  for (size_t i = 0; i < recipe.IngredientIds.size() && i < recipe.IngredientCounts.size(); ++i) {
    // Skipping these counts also avoids a division by zero.
    if (recipe.IngredientCounts[i] <= 0) continue;
    // Whole crafts only: 7 held at 3 each allow 2, and the scarcest ingredient sets the result.
    const int possible = menus::Held(recipe.IngredientIds[i]) / recipe.IngredientCounts[i];
    if (possible < crafts) crafts = possible;
  }
  return crafts;
}

}  // namespace crafting
