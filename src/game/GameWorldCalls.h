#pragma once
// What the gameplay scene asks of the map's run time that is not there yet (the object
// spawn): the call does what the present map can and is the one place to point at the
// real operation when it lands.

class c_Map;
class c_SpawnList;

namespace game_world {

// c_SpawnList::Spawn: the spawn point's object lies on the live map again.
void SpawnObject(c_Map* map, c_SpawnList& spawn);

}  // namespace game_world
