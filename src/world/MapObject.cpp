/*
 * Sets up an object's picture, rise and visibility, then fades it in from fully transparent.
 */
#include "world/MapObject.h"

#include <algorithm>

#include "app/Quillmoor.h"
#include "content/ObjectList.h"

c_MapObject::c_MapObject(c_SpawnList* spawn, c_ObjectList* kind, const char* frame)
    : c_Sprite(frame ? frame : (kind ? kind->Resource : ""), 8.0f, true), Spawn(spawn), Kind(kind) {
  Rise = kind && kind->Special ? 0 : 2 * g_GlobalScaling;
  if (kind && kind->Hidden) setVisible(false);
  setGlobalZOrder(0.05f);
  SetOpacity(0);
}

c_MapObject::~c_MapObject() = default;

void c_MapObject::update(float dt) {
  // At 2.4 per second the fade takes about 0.42 s; a running Timer stops it, leaving the opacity
  // to the pick-up animation.
  if (Timer == 0 && GetOpacity() < 1) SetOpacity(std::min(1.0f, GetOpacity() + dt * 2.4f));
}
