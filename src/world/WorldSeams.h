#pragma once
// What the map and its tiles reach outside themselves while the player's full figure,
// the live monsters, the HUD and the gameplay scene's frame loop are built elsewhere.
// An empty function does the harmless thing (nothing, or "not known").

#include <functional>

class c_MapMonster;
class c_MonsterList;

struct s_WorldSeams {
  // The kind of a live monster (its "extrabig" flag and collision box), or null.
  std::function<const c_MonsterList*(const c_MapMonster*)> MonsterKind;
  // The grid tile a live monster stands on; false when unknown.
  std::function<bool(const c_MapMonster*, int* x, int* y)> MonsterTile;
  // The gameplay scene's Ready(): a scripted moment on the map is over.
  std::function<void()> SceneReady;
  // A map was built: the ambience and the HUD's map button follow it.
  std::function<void(const char* mapName)> MapBuilt;
};

extern s_WorldSeams g_WorldSeams;
