#pragma once
// One crafting recipe: what it makes, from what, and how many at a time.

#include <vector>

class c_RecipeList {
 public:
  char Name[50] = {};   // text key of the recipe's title
  int Create = 0;       // object id made
  int Id = 0;           // 0 to 149
  std::vector<int> IngredientIds;
  std::vector<int> IngredientCounts;
  int CreateAmount = 1;

  // Whether n units can be crafted now from what the player holds.
  bool CanCreate(int n) const;
  // Whether the made object has reached its crafting cap.
  bool GotMax() const;
  // Makes the recipe known once every ingredient has ever been owned.
  void CheckForAvailablerecipe() const;
};
