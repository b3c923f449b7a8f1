#include "game/GameWorldCalls.h"

namespace game_world {

void PauseMonsters(c_Map*) {}
void ResumeMonsters(c_Map*) {}

}  // namespace game_world
