#pragma once
// An object lying on the map (a child of its tile) or animating away after a pick-up.
// It fades in when placed.

#include "app/Sprite.h"

class c_InterfaceLabel;

class c_ObjectList;
class c_SpawnList;

class c_MapObject : public c_Sprite {
 public:
  // Shows `frame`, or the kind's "Resource" when null; hidden for "hidden" kinds.
  c_MapObject(c_SpawnList* spawn, c_ObjectList* kind, const char* frame = nullptr);
  ~c_MapObject() override;

  void update(float dt) override;

  c_SpawnList* Spawn = nullptr;   // null for harvests, drops and placed items
  c_ObjectList* Kind = nullptr;
  float Timer = 0;                // 0 while lying on the map; seconds left while animating away
  int Rise = 0;                   // pixels moved up per frame while animating away
  c_InterfaceLabel* CountLabel = nullptr;  // the "X %i" label of a pick-up, a child of this object
  bool Shown = false;             // the pick-up is held up for the player to see
};
