// The action button and what it does: talk, pick up, press, craft, sleep, fish, plant.
// Until the actions land, every call refuses quietly.

#include "player/Player.h"

void c_Player::Action() {}

bool c_Player::PickUpObject(int, int, bool, std::string*) { return false; }

bool c_Player::PlaceItem(int) { return false; }

void c_Player::PlantSeed(int) {}

bool c_Player::TalkToNPC(int, int) { return false; }

void c_Player::SetActionButton() {}

void c_Player::LearnedRecipe(int) {}
