#pragma once
// What the map and its tiles reach outside themselves while the player's full figure,
// the HUD and the gameplay scene's frame loop are built elsewhere.
// An empty function does the harmless thing (nothing, or "not known").

#include <functional>

struct s_WorldSeams {
  // The player is stopped on its own tile (c_Player::ForceMovePlayer).
  std::function<void()> StopPlayer;
  // The visiting NPC has fully appeared: the player turns right ("Arret_Droit") and
  // starts the conversation (c_Player::Action).
  std::function<void()> VisitorArrived;
  // The gameplay scene's Ready(): a scripted moment on the map is over.
  std::function<void()> SceneReady;
  // A map was built: the ambience and the HUD's map button follow it.
  std::function<void(const char* mapName)> MapBuilt;
};

extern s_WorldSeams g_WorldSeams;
