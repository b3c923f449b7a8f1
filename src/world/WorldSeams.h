#pragma once
// What the map and its tiles reach outside themselves while the gameplay scene's frame
// loop is built elsewhere.
// An empty function does the harmless thing (nothing, or "not known").

#include <functional>

struct s_WorldSeams {
  // The gameplay scene's Ready(): a scripted moment on the map is over.
  std::function<void()> SceneReady;
  // A map was built: the ambience and the HUD's map button follow it.
  std::function<void(const char* mapName)> MapBuilt;
};

extern s_WorldSeams g_WorldSeams;
