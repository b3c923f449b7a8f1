#pragma once
// "charactercreation": the new character's sex, skin, hair, shirt and pants, a preview
// made of the player figure's own layers that turns on the spot, a random look, and the
// button that stores the look in the record and starts the game.

#include <string>
#include <vector>

#include "menus/Menu.h"

class c_CharacterCreation : public c_Menu {
 public:
  // How many variants each look field has (values 0 to count - 1).
  static constexpr int kSkins = 5, kHairStyles = 8, kHairColours = 10, kShirtColours = 5, kPantsColours = 6;

  explicit c_CharacterCreation(const char* name) : c_Menu(name) {}
  static c_CharacterCreation* create(const char* name, int value, bool activate) {
    return Make<c_CharacterCreation>(name, value, activate);
  }
  bool init(int value, bool flag) override;
  void update(float dt) override;

  void DisplayImages();
  // A change button: the field (0 skin, 1 hair style, 2 hair colour, 4 shirt colour,
  // 6 pants colour, 7 the sex) and its step or value.
  void ChangeCaracteristic(int type, int value);
  // Turns the preview: 1 clockwise, anything else the other way.
  void MenuItemClick(int value) override;
  void Random();
  void Accept();

  // The atlases a new character of that sex needs before the game starts.
  static std::vector<const char*> FigureAtlases(int sexe);
  // Brings every look field of the record inside its variants.
  static void MakeLookSafe();
  // The name of a preview layer: "m_body_2_Arret_Devant"...
  std::string LayerName(const char* layer) const;

  int m_Sexe = 2;       // 1 girl, 2 boy
  int m_Direction = 2;  // 0 back, 1 right, 2 front, 3 left
};
