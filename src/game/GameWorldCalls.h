#pragma once
// What the gameplay scene asks of the live monsters, which are not on the map yet: the
// one place to point at the map's own operations when they land.

class c_Map;

namespace game_world {

void PauseMonsters(c_Map* map);
void ResumeMonsters(c_Map* map);

}  // namespace game_world
