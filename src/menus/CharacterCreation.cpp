/*
 * Edits the look of a new character and previews it. Skin, hair and clothes are written straight
 * into g_UserData as they change, while the sex waits in m_Sexe and reaches the record only in
 * Accept. Each change ends in DisplayImages, which rebuilds the picture names from the record,
 * m_Sexe and m_Direction. Accept loads the figure's sheets before it switches to the game, and it
 * is the one place here that saves.
 */
#include "menus/CharacterCreation.h"

#include <cstdio>
#include <cstdlib>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "save/UserData.h"

namespace {

// Indexed by m_Direction. Left reuses the right-hand picture, which DisplayImages flips.
const char* const kDirections[4] = {"Arriere", "Droit", "Devant", "Droit"};
// The eight preview sprites: the plain name is the bottom half, the "2" the top half.
const char* const kPreview[8] = {"ResultBody",  "ResultBody2",  "ResultHair",  "ResultHair2",
                                 "ResultShirt", "ResultShirt2", "ResultPants", "ResultPants2"};

// A step of +1 or -1 that wraps at the field's ends.
int Step(int value, int step, int count) {
  // With 5 variants, 4 + 1 gives 5 and wraps to 0, and 0 - 1 wraps to 4. Only these exact
  // neighbours wrap: 4 + 2 returns 6, which MakeLookSafe then turns into 0.
  int next = value + step;
  if (next == count) next = 0;
  if (next == -1) next = count - 1;
  return next;
}

// A value outside the range becomes 0, the first variant, not the nearest one.
int Inside(int value, int count) { return value >= 0 && value < count ? value : 0; }


}  // namespace

std::vector<const char*> c_CharacterCreation::FigureAtlases(int sexe) {
  // The grappling hook's sheet too: without it the new figure has no grappling frames
  // until the next start.
  if (sexe == 1) return {"res/girl_marche.plist", "res/girl_attack.plist", "res/girl_obtient.plist", "res/girl_grapin.plist"};
  return {"res/boy_attack.plist", "res/boy_marche.plist", "res/boy_obtient.plist", "res/boy_grapin.plist"};
}

// Corrects the record in memory without saving it, and does nothing while there is no record.
void c_CharacterCreation::MakeLookSafe() {
  if (!g_UserData) return;
  c_UserData& r = *g_UserData;
  const int before[] = {r.SkinColor, r.HairStyle, r.HairColor, r.ShirtColor, r.PantsColor, r.ShirtStyle, r.PantsStyle};
  r.SkinColor = Inside(r.SkinColor, kSkins);
  r.HairStyle = Inside(r.HairStyle, kHairStyles);
  r.HairColor = Inside(r.HairColor, kHairColours);
  r.ShirtColor = Inside(r.ShirtColor, kShirtColours);
  r.PantsColor = Inside(r.PantsColor, kPantsColours);
  // Every figure wears style 0; no other style is drawn.
  r.ShirtStyle = 0;
  r.PantsStyle = 0;
  const int after[] = {r.SkinColor, r.HairStyle, r.HairColor, r.ShirtColor, r.PantsColor, r.ShirtStyle, r.PantsStyle};
  // Both arrays list the fields in the same order, which this pairwise comparison needs. The break
  // keeps it to one warning however many fields changed.
  for (size_t i = 0; i < std::size(before); ++i) {
    if (before[i] != after[i]) {
      engine::logWarning("the record's look names variants the figure does not have; the character screen shows "
                         "the first ones instead");
      break;
    }
  }
}

bool c_CharacterCreation::init(int value, bool flag) {
  c_Menu::init(value, flag);
  const float s = static_cast<float>(g_GlobalScaling);
  for (const char* name : {"background", "HairType", "HairType2"}) {
    if (c_InterfaceTouch* button = FindButton(name)) button->setScale(2 * s);
  }
  for (const char* name : kPreview) {
    if (c_InterfaceTouch* button = FindButton(name)) button->setScale(2.4f * s);
  }
  m_Direction = 2;
  m_Sexe = 2;
  // Must come before the first drawing, since DisplayImages puts the record's values into picture
  // names unchecked.
  MakeLookSafe();
  DisplayImages();
  return true;
}

void c_CharacterCreation::update(float dt) {
  if (m_Active) c_Menu::update(dt);
}

// A boy facing front with hair style 3 and colour 7 gives "m_hair_3_7_Arret_Devant". The body has
// no style number, and a layer other than body, hair or shirt is taken as pants. Without a record
// the name is empty.
std::string c_CharacterCreation::LayerName(const char* layer) const {
  if (!g_UserData) return "";
  const char* p = m_Sexe == 1 ? "f" : "m";
  const char* d = kDirections[m_Direction & 3];
  const c_UserData& r = *g_UserData;
  char name[96];
  if (std::string(layer) == "body") {
    std::snprintf(name, sizeof name, "%s_body_%i_Arret_%s", p, r.SkinColor, d);
  } else if (std::string(layer) == "hair") {
    std::snprintf(name, sizeof name, "%s_hair_%i_%i_Arret_%s", p, r.HairStyle, r.HairColor, d);
  } else if (std::string(layer) == "shirt") {
    std::snprintf(name, sizeof name, "%s_shirt_%i_%i_Arret_%s", p, r.ShirtStyle, r.ShirtColor, d);
  } else {
    std::snprintf(name, sizeof name, "%s_pants_%i_%i_Arret_%s", p, r.PantsStyle, r.PantsColor, d);
  }
  return name;
}

void c_CharacterCreation::DisplayImages() {
  if (!g_UserData) return;
  const c_UserData& r = *g_UserData;
  const float s = static_cast<float>(g_GlobalScaling);
  // The left view is the right one mirrored.
  const float k = m_Direction == 3 ? -2.4f : 2.4f;
  // Set on each redraw so that turning away from the left view undoes the flip; the vertical scale
  // from init is left alone.
  for (const char* name : kPreview) {
    if (c_InterfaceTouch* button = FindButton(name)) button->setScaleX(k * s);
  }
  const char* p = m_Sexe == 1 ? "f" : "m";
  char name[96];
  // The hair-style buttons show the front view whichever way the preview is turned.
  std::snprintf(name, sizeof name, "%s_hair_%i_%i_Arret_Devant", p, r.HairStyle, r.HairColor);
  if (c_InterfaceTouch* hair = FindButton("HairType")) hair->SetImage(name, false);
  if (c_InterfaceTouch* hair = FindButton("HairType2")) hair->SetImage(name, true);

  struct s_Swatch {
    const char* button;
    const char* format;
    int value;
  };
  const s_Swatch swatches[] = {{"SkinColor", "skin_color_%i", r.SkinColor},
                               {"ShirtColor", "shirt_color_%i", r.ShirtColor},
                               {"PantsColor", "pants_color_%i", r.PantsColor},
                               {"HairColor", "hair_color_%i", r.HairColor}};
  for (const s_Swatch& swatch : swatches) {
    std::snprintf(name, sizeof name, swatch.format, swatch.value);
    if (c_InterfaceTouch* button = FindButton(swatch.button)) button->SetImage(name, true);
  }

  const char* layers[4] = {"body", "hair", "shirt", "pants"};
  // Layer i owns entries 2i and 2i + 1 of kPreview: the shirt, at 2, fills entries 4 and 5. Both
  // get the same picture name and differ only in the flag.
  for (int i = 0; i < 4; ++i) {
    const std::string picture = LayerName(layers[i]);
    if (c_InterfaceTouch* bottom = FindButton(kPreview[2 * i])) bottom->SetImage(picture.c_str(), false);
    if (c_InterfaceTouch* top = FindButton(kPreview[2 * i + 1])) top->SetImage(picture.c_str(), true);
  }
  if (c_InterfaceTouch* woman = FindButton("Woman_Check"))
    woman->SetImage(m_Sexe == 1 ? "radio_button_full" : "radio_button_empty", false);
  if (c_InterfaceTouch* man = FindButton("Male_Check"))
    man->SetImage(m_Sexe == 1 ? "radio_button_empty" : "radio_button_full", false);
}

void c_CharacterCreation::ChangeCaracteristic(int type, int value) {
  if (!g_UserData) return;
  c_UserData& r = *g_UserData;
  // Type 7 takes the sex itself as its value; the other handled types take a step. Unlisted types
  // change nothing but still redraw.
  switch (type) {
    case 0: r.SkinColor = Step(r.SkinColor, value, kSkins); break;
    case 1: r.HairStyle = Step(r.HairStyle, value, kHairStyles); break;
    case 2: r.HairColor = Step(r.HairColor, value, kHairColours); break;
    case 4: r.ShirtColor = Step(r.ShirtColor, value, kShirtColours); break;
    case 6: r.PantsColor = Step(r.PantsColor, value, kPantsColours); break;
    case 7:
      // Only a girl or a boy: any other value from a layout keeps the choice.
      if (value == 1 || value == 2) m_Sexe = value;
      r.ShirtStyle = 0;
      break;
    default: break;
  }
  // A step of more than one from a layout would leave the field; it is brought back.
  MakeLookSafe();
  DisplayImages();
}

void c_CharacterCreation::MenuItemClick(int value) {
  // Adding 3 modulo 4 is a step back that never goes negative: from 0 it gives 3.
  m_Direction = value == 1 ? (m_Direction + 1) % 4 : (m_Direction + 3) % 4;
  DisplayImages();
}

// Each remainder is already in range because lrand48 is never negative, so no correction follows.
// The sex, the clothing styles and the direction stay as they are.
void c_CharacterCreation::Random() {
  if (!g_UserData) return;
  c_UserData& r = *g_UserData;
  r.SkinColor = static_cast<int>(lrand48() % kSkins);
  r.HairStyle = static_cast<int>(lrand48() % kHairStyles);
  r.HairColor = static_cast<int>(lrand48() % kHairColours);
  r.ShirtColor = static_cast<int>(lrand48() % kShirtColours);
  r.PantsColor = static_cast<int>(lrand48() % kPantsColours);
  DisplayImages();
}

void c_CharacterCreation::Accept() {
  if (!g_UserData) return;
  g_UserData->SetSexe(m_Sexe);
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  for (const char* atlas : FigureAtlases(m_Sexe)) {
    // Sheets already in the cache are not added again.
    if (!cache->isSpriteFramesWithFileLoaded(atlas)) cache->addSpriteFramesWithFile(atlas);
  }
  if (g_SceneManager) g_SceneManager->SwitchTo("game");
  g_UserData->SaveUserData();
}
