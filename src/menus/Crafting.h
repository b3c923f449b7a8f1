#pragma once
// The rules both crafting screens share: where a recipe can be made and what its
// missing ingredients cost in diamonds.

class c_RecipeList;

namespace crafting {

// The recipe of that index, or null.
const c_RecipeList* Recipe(int index);
// The made kind's Type, or -1.
int CreatedType(const c_RecipeList& recipe);
// A fire (or a rock crusher) on one of the four tiles beside the player.
bool HasFire();
bool HasRockCrusher();
// Fire recipes (made kinds of Type 7, 8, 9) need a fire, Type 12 a rock crusher.
bool NeedsFire(const c_RecipeList& recipe);
bool NeedsRockCrusher(const c_RecipeList& recipe);
bool CanCraftItemHere(const c_RecipeList& recipe);
// Diamonds that pay the missing ingredients of `crafts` crafts; -1 when a missing
// ingredient cannot be paid with diamonds. Recipes 0, 1 and 3 (and 2 before kind 42
// was found) are never completed with diamonds: 0.
int HowManyDiamondRequired(const c_RecipeList& recipe, int crafts);
// What makes a recipe unusable (a made or ingredient kind that does not exist, a count
// of 0 or less), or null when it is sound.
const char* Fault(const c_RecipeList& recipe);
// How many crafts the ingredients held allow (9999999 without ingredients).
int CraftsHeld(const c_RecipeList& recipe);

}  // namespace crafting
