#pragma once
// What the gameplay scene asks of the player's figure and of the map's run time. The
// player is still the stand-in that knows its tile and facing, and the map's player
// layers, boat, fishing line are not there yet: each call does what
// the present player and map can (most do nothing) and is the one place to point at
// the real operation when it lands.

class c_Map;
class c_Player;
class c_SpawnList;

namespace game_world {

// c_Player::Init: the figure's layers and state for the map it is on.
void PlayerInit(c_Player* player);
// c_Player::SetAllImage: every layer shows the still or animation `name`.
void PlayerSetAllImage(c_Player* player, const char* name, bool top);
void PlayerSetBeep(c_Player* player);
void PlayerUpdateFog(c_Player* player);
void PlayerSetFallSound(c_Player* player);
// The player lies down in the bed under it.
void PlayerSleep(c_Player* player);
bool PlayerInBossCombat(const c_Player* player);

// The map's layers for the player: the boat under it, its lower half, the fishing
// line, its upper half (drawn above the second layer).
void AddBoat(c_Map* map);
void AddBottomPlayer(c_Map* map);
void AddFishSprite(c_Map* map);
void AddTopPlayer(c_Map* map);

// c_SpawnList::Spawn: the spawn point's object lies on the live map again.
void SpawnObject(c_Map* map, c_SpawnList& spawn);

}  // namespace game_world
