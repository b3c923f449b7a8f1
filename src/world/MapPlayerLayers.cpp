// The player's sprites on the map root. The figure is cut in two so that the map's
// second layer (tree tops, roofs, bridges) is drawn between its lower and upper halves.

#include "player/Player.h"
#include "world/Map.h"

namespace {

void AddOnce(c_Sprite* root, c_Sprite* sprite) {
  if (root && sprite && !sprite->getParent()) root->addChild(sprite);
}

}  // namespace

void c_Map::AddBoat() { AddOnce(MapRoot, Player ? Player->Boat : nullptr); }

void c_Map::AddBottomPlayer() {
  if (!Player) return;
  AddOnce(MapRoot, Player->BottomRoot);
  CenterCamera();
}

void c_Map::AddFishSprite() { AddOnce(MapRoot, Player ? Player->FishSprite : nullptr); }

void c_Map::AddTopPlayer() { AddOnce(MapRoot, Player ? Player->TopRoot : nullptr); }
