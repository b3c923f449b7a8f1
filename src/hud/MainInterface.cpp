/*
 * Draws the in-game HUD and keeps it fitted to the screen. init lets the base class load the
 * layout, then Arrange looks the elements up by name, places them, moves rows and selectors apart
 * where they would overlap, and installs the hooks through which the progress record redraws
 * hearts and shows messages. From then on update polls the progress record, the game's tables and
 * the player once per frame and passes what it finds to small refreshers. Several of these
 * remember the last value drawn, so that texts and pictures change on a difference and not on each
 * frame. An element the layout lacks is a null pointer, which the helpers and refreshers accept.
 */
#include "hud/MainInterface.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "services/AdManager.h"
#include "world/Map.h"

// The HUD that was arranged last. It does not own the object: Arrange sets it, and the destructor
// clears it if it still points to the dying HUD.
c_MainInterface* g_MainInterface = nullptr;

namespace {

// Object kind ids. They index the inventory of the progress record and are also the ids given to
// GetObjectKind, so both tables must agree with them.
constexpr int kTooth = 40;
constexpr int kGold = 41;
constexpr int kCandle = 43;
constexpr int kLantern = 160;
constexpr int kBait = 29;
constexpr int kTeleportOrb = 111;
constexpr int kTeleportHelmet = 225;
constexpr int kFullHealPotion = 2;
constexpr int kFallbackFood = 9;
// Burning time that stands for the full candle gauge. SetCandle divides by it to choose one of the
// pictures 0 to 14.
constexpr float kCandleSeconds = 120.0f;

// The count of a kind; -1 for a kind never owned or outside the record.
int Count(int kind) {
  // The range check comes before the array access, because ids also arrive from saved fields such
  // as InterfaceItem, which can be negative.
  if (!g_UserData || kind < 0 || kind >= c_UserData::kObjectKinds) return -1;
  const uint16_t count = g_UserData->Inventory[kind];
  // Callers rely on the difference between -1 and 0: a kind that was used up gives 0, one never
  // owned gives -1. The teleport helmet, for example, shows for anything but -1.
  return count == c_UserData::kNeverOwned ? -1 : count;
}

// Null without a game or for an id the game does not know, so a caller checks the result or has
// already checked the type.
const c_ObjectList* Kind(int id) { return g_Game ? g_Game->GetObjectKind(id) : nullptr; }

// An unknown kind gives -1, which matches none of the type tests below.
int KindType(int id) {
  const c_ObjectList* kind = Kind(id);
  return kind ? kind->Type : -1;
}

// The same two types light the food menu's mark in UpdateNewMarks.
bool IsFood(int id) {
  const int type = KindType(id);
  return type == 7 || type == 2;
}

// For these kinds the food button shows the amount of bait instead of the number of rods.
bool IsRod(int id) { return id == 33 || id == 88 || id == 195; }

// The gameplay scene sets this seam to null when it disconnects, so it is tested before the call.
// Without it no transition counts as running.
bool TransitionRunning() {
  return c_Interface::Seams.TransitionRunning && c_Interface::Seams.TransitionRunning();
}

bool OnSewer() { return g_UserData && std::strcmp(g_UserData->Map, "sewer") == 0; }

float Scaling() { return static_cast<float>(g_GlobalScaling); }

// Health at 40 % or less. Worked in 64 bits: the saved health can be any number.
bool LowHealth(int hp, int maxHp) { return maxHp > 0 && static_cast<long long>(hp) * 100 / maxHp <= 40; }

// This and the next helpers accept null, so that a layout without some element needs no check at
// each call.
void Show(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

// Top-down placement through the element's own position rules.
void SetX(engine::Node* node, float x) {
  if (node) node->setPositionX(x);
}
void SetY(engine::Node* node, float y) {
  if (node) node->setPosition(node->getPositionX(), y);
}
void SetScale(engine::Node* node, float scale) {
  if (node) node->setScale(scale);
}
void Centre(engine::Node* node) {
  if (node) node->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
}

// Changes the picture only when it differs: looking frames up is the costly part.
void SetPicture(c_Sprite* sprite, const char* name) {
  if (!sprite || !name) return;
  const char* shown = sprite->GetImageName();
  // A sprite that has no picture name yet falls through and gets the picture.
  if (shown && std::strcmp(shown, name) == 0) return;
  sprite->SetImage(name, false);
}

void SetText(c_InterfaceLabel* label, const char* text) {
  if (label && label->getString() != text) label->setString(text);
}

// A kind never owned (-1) reads as "0" on its label.
std::string CountText(int count) { return std::to_string(count < 0 ? 0 : count); }

// Code points of a UTF-8 text.
int Characters(const char* text) {
  int count = 0;
  for (const char* p = text; *p; ++p) {
    // Bytes of the form 10xxxxxx continue a character and are not counted. For the two bytes C3
    // A9, C3 & C0 is C0 and counts, A9 & C0 is 80 and does not, so the result is 1.
    if ((static_cast<unsigned char>(*p) & 0xC0) != 0x80) ++count;
  }
  return count;
}

// The open quest of an NPC that the HUD reports: defined, not finished, with a text.
const c_Quest* OpenQuest(const c_NPC& npc) {
  const int id = npc.GetCurrentQuest();
  if (id <= 0 || !g_Game || !g_UserData) return nullptr;
  const c_Quest* quest = g_Game->GetQuest(id);
  if (!quest || quest->Text.empty()) return nullptr;
  // Only ids below kQuests have a completion flag to read; a defined quest with a higher id counts
  // as open.
  if (id < c_UserData::kQuests && g_UserData->CompletedQuest[id]) return nullptr;
  return quest;
}

}  // namespace

// Pointers to the layout's elements, filled by FindElements. The nodes are not owned here, only
// the struct itself is, through m_Elements. A pointer stays null when the layout has no element of
// that name.
struct c_MainInterface::s_Elements {
  c_InterfaceTouch* Hearts[kHearts] = {};
  c_InterfaceTouch *Tooth = nullptr, *Gold = nullptr, *CoinBackground = nullptr;
  c_InterfaceLabel *ToothAmount = nullptr, *GoldAmount = nullptr;
  c_InterfaceLabel* Time = nullptr;
  c_InterfaceTouch* Weather = nullptr;
  c_InterfaceTouch *MapIcon = nullptr, *MapIconLight = nullptr;
  c_InterfaceLabel* CandleAmount = nullptr;
  c_InterfaceTouch *FoodButton = nullptr, *EmptyFood = nullptr, *Greyed = nullptr;
  c_InterfaceLabel* FoodCount = nullptr;
  c_InterfaceTouch *ActionButton = nullptr, *Fly = nullptr, *Magnet = nullptr;
  c_InterfaceLabel* ActionCount = nullptr;
  // Runs parallel to Marks: index i is the same menu in both, in the order items, food, equipment,
  // tools, create. UpdateNewMarks and FitTopRows depend on this order.
  c_InterfaceTouch* MenuButtons[5] = {};
  c_InterfaceTouch* Marks[5] = {};
  c_InterfaceTouch *QuestList = nullptr, *QuestMark = nullptr, *TreasureMap = nullptr;
  c_InterfaceTouch *TeleportOrb = nullptr, *TeleportHelmet = nullptr, *Cart = nullptr;
  c_InterfaceTouch *WatchVideo = nullptr, *NewAd = nullptr;
  c_InterfaceLabel* Explanation = nullptr;
  c_InterfaceTouch *ExplanationBox = nullptr, *Exclamation = nullptr;
  c_InterfaceTouch *JoystickBackground = nullptr, *JoystickFinger = nullptr;
  c_InterfaceTouch *Beep = nullptr, *Menu = nullptr, *VerticalLine = nullptr;
  c_InterfaceTouch* SeedSelector = nullptr;
};

// A null name selects the layout "interface". The slots start at -1, which is no object kind.
c_MainInterface::c_MainInterface(const char* name) : c_Interface(name ? name : "interface") {
  std::fill(std::begin(m_FoodSlots), std::end(m_FoodSlots), -1);
  std::fill(std::begin(m_SeedSlots), std::end(m_SeedSlots), -1);
}

c_MainInterface::~c_MainInterface() {
  // A newer HUD (a restarted game) keeps the hooks it took.
  if (s_HooksOwner == this) {
    // Both hooks hold a pointer to this object, so they must be gone before it is.
    s_HooksOwner = nullptr;
    c_UserData::Hooks.RefreshHearts = nullptr;
    c_UserData::Hooks.ShowExplanation = nullptr;
  }
  if (g_MainInterface == this) g_MainInterface = nullptr;
  delete m_Elements;
}

// The base class goes first, because Arrange looks up the elements it has set up by name.
bool c_MainInterface::init(int value, bool activate) {
  c_Interface::init(value, activate);
  Arrange();
  return true;
}

// Can run again: the old struct is deleted and a fresh one filled, so no pointer from an earlier
// lookup survives.
void c_MainInterface::FindElements() {
  delete m_Elements;
  m_Elements = new s_Elements();
  s_Elements& e = *m_Elements;
  char name[48];
  for (int i = 0; i < kHearts; ++i) {
    std::snprintf(name, sizeof name, "heart%d", i);
    e.Hearts[i] = FindButton(name);
  }
  e.Tooth = FindButton("Tooth");
  e.Gold = FindButton("Gold");
  e.CoinBackground = FindButton("CoinBackground");
  e.ToothAmount = FindLabel("Tooth_amount");
  e.GoldAmount = FindLabel("Gold_amount");
  e.Time = FindLabel("time");
  e.Weather = FindButton("weather");
  e.MapIcon = FindButton("mapicon");
  e.MapIconLight = FindButton("mapiconlight");
  e.CandleAmount = FindLabel("Candle_amount");
  e.FoodButton = FindButton("action_item_0");
  e.FoodCount = FindLabel("Action_Item_Number_0");
  e.EmptyFood = FindButton("emptyfood");
  e.Greyed = FindButton("action_greyed_0");
  e.ActionButton = FindButton("action_buttonItem");
  e.ActionCount = FindLabel("Action_button_Number");
  e.Fly = FindButton("action_buttonFly");
  e.Magnet = FindButton("action_buttonMagnet");
  // The two lists must keep the same order, since one index addresses a button and its mark.
  const char* menus[5] = {"menu_items", "menu_food", "menu_equipment", "menu_tools", "menu_create_item"};
  const char* marks[5] = {"menu_exclamation_items", "menu_exclamation_food", "menu_exclamation_equipment",
                          "menu_exclamation_tools", "menu_exclamation_create"};
  for (int i = 0; i < 5; ++i) {
    e.MenuButtons[i] = FindButton(menus[i]);
    e.Marks[i] = FindButton(marks[i]);
  }
  e.QuestList = FindButton("questlist");
  e.QuestMark = FindButton("QuestCompletedMark");
  e.TreasureMap = FindButton("treasuremap");
  e.TeleportOrb = FindButton("teleportorb");
  e.TeleportHelmet = FindButton("teleporthelmet");
  e.Cart = FindButton("cart");
  e.WatchVideo = FindButton("WatchVideo");
  e.NewAd = FindButton("NewAd");
  e.Explanation = FindLabel("Explanation");
  e.ExplanationBox = FindButton("Explanation_background");
  e.Exclamation = FindButton("Exclamation");
  e.JoystickBackground = FindButton("joystick_background");
  e.JoystickFinger = FindButton("joystick_finger");
  e.Beep = FindButton("beep");
  e.SeedSelector = FindButton("SeedSelector");
  e.Menu = FindButton("menu");
  e.VerticalLine = FindButton("vertical_line1");
}

namespace {

// A node's box in the interface's top-down coordinates (y from the top edge).
engine::Rect TopDownBox(const engine::Node* node, float height) {
  // The bounding box counts y upwards, so its upper edge becomes the top. On a screen 640 high, a
  // box from y 600 to 630 gets top 640 - 630 = 10 and, with its height of 30, bottom 40.
  const engine::Rect box = node->getBoundingBox();
  return engine::Rect(box.getMinX(), height - box.getMaxY(), box.size.width, box.size.height);
}

// The smallest rectangle that holds both, used to measure a selector as one group.
engine::Rect Union(const engine::Rect& a, const engine::Rect& b) {
  const float left = std::min(a.getMinX(), b.getMinX()), top = std::min(a.getMinY(), b.getMinY());
  return engine::Rect(left, top, std::max(a.getMaxX(), b.getMaxX()) - left, std::max(a.getMaxY(), b.getMaxY()) - top);
}

}  // namespace

// Expects the elements at their final scale and layout position, since it measures their boxes. It
// first moves the menu row left, then fits the message box, then moves the clock right; each step
// is left out when its elements are missing.
void c_MainInterface::FitTopRows() {
  s_Elements& e = *m_Elements;
  const float s = Scaling();
  const float width = static_cast<float>(GetVisibleWidth());
  const float height = static_cast<float>(GetVisibleHeight());
  const float gap = 4 * s;
  const auto shift = [](engine::Node* node, float dx) {
    if (node) node->setPositionX(node->getPositionX() + dx);
  };
  // The menu buttons, centred, end before the coin box; on a narrow screen the row moves
  // left as far as the menu button in the corner allows.
  if (e.CoinBackground && e.MenuButtons[0] && e.MenuButtons[4]) {
    float right = TopDownBox(e.MenuButtons[4], height).getMaxX();
    // The last mark may stick out beyond its button, so the further right edge of the two counts.
    if (e.Marks[4]) right = std::max(right, TopDownBox(e.Marks[4], height).getMaxX());
    const float limit = TopDownBox(e.CoinBackground, height).getMinX() - gap;
    // The leftmost place the row may reach: beside the corner button or the vertical line,
    // whichever ends further right, or the screen's edge without them.
    float least = e.Menu ? TopDownBox(e.Menu, height).getMaxX() + gap : 0;
    if (e.VerticalLine) least = std::max(least, TopDownBox(e.VerticalLine, height).getMaxX() + gap);
    const float room = TopDownBox(e.MenuButtons[0], height).getMinX() - least;
    if (right > limit && room > 0) {
      // The row moves by the overlap but no further than the free room. With right 700 and limit
      // 660 the overlap is 40: a room of 60 gives a shift of -40, a room of 25 gives -25 and the
      // row still reaches past the limit.
      const float dx = -std::min(right - limit, room);
      for (int i = 0; i < 5; ++i) {
        shift(e.MenuButtons[i], dx);
        shift(e.Marks[i], dx);
      }
    }
  }
  FitMessageBox();
  // The clock stands right of the last heart slot (the most health there can be); on a
  // narrow screen it moves right as far as the screen's edge allows.
  if (e.Weather && e.Hearts[kHearts - 1]) {
    const float hearts = TopDownBox(e.Hearts[kHearts - 1], height).getMaxX() + gap;
    float clockLeft = TopDownBox(e.Weather, height).getMinX();
    float clockRight = TopDownBox(e.Weather, height).getMaxX();
    if (e.Time) clockRight = std::max(clockRight, TopDownBox(e.Time, height).getMaxX());
    if (clockLeft < hearts) {
      // Limited by the screen's right edge. Hearts ending at 500 and a clock starting at 470 ask
      // for 30; if the clock ends 12 short of the edge margin, it moves 12. A negative room leaves
      // it in place.
      const float dx = std::min(hearts - clockLeft, width - gap - clockRight);
      if (dx > 0) {
        shift(e.Weather, dx);
        shift(e.Time, dx);
      }
    }
  }
}

// Finds the horizontal place for the message box and records in m_MessageBoxBottom how far down a
// two-line message reaches. TopRowBoxes needs that value, so this must run before the selectors
// are fitted.
void c_MainInterface::FitMessageBox() {
  s_Elements& e = *m_Elements;
  if (!e.ExplanationBox) return;
  const float s = Scaling();
  const float width = static_cast<float>(GetVisibleWidth());
  const float height = static_cast<float>(GetVisibleHeight());
  const float gap = 2 * s;
  // Measured as the larger box of a two-line message stands.
  const std::string shown = e.ExplanationBox->GetImageName() ? e.ExplanationBox->GetImageName() : "";
  const float shownY = e.ExplanationBox->getPositionY();
  SetPicture(e.ExplanationBox, "explanation_background");
  SetY(e.ExplanationBox, 106 * s);
  const engine::Rect box = TopDownBox(e.ExplanationBox, height);
  // The large picture was set for measuring only, so the earlier picture and height are put back.
  if (!shown.empty()) SetPicture(e.ExplanationBox, shown.c_str());
  SetY(e.ExplanationBox, shownY);
  m_MessageBoxBottom = box.getMaxY();
  // The free span beside the buttons on either side at the box's height.
  float left = 0, right = width;
  const c_InterfaceTouch* sides[] = {e.CoinBackground, e.MapIcon, e.FoodButton, e.EmptyFood,
                                     FindButton("food_button_ring"), e.QuestList, e.QuestMark, e.TreasureMap,
                                     e.Menu};
  for (const c_InterfaceTouch* node : sides) {
    if (!node) continue;
    const engine::Rect other = TopDownBox(node, height);
    // An element wholly above or below the box does not narrow its span.
    if (other.getMaxY() <= box.getMinY() || other.getMinY() >= box.getMaxY()) continue;
    // The element's middle decides which side it limits: left of the screen's centre it raises the
    // left bound, otherwise it lowers the right one.
    if (other.getMidX() < width / 2) {
      left = std::max(left, other.getMaxX() + gap);
    } else {
      right = std::min(right, other.getMinX() - gap);
    }
  }
  if (box.getMinX() >= left && box.getMaxX() <= right) return;
  // Centred in that span (as near as it goes when the span is the narrower).
  const float dx = (left + right) / 2 - box.getMidX();
  // The text moves by the same distance as its box, so that it stays inside. With a span from 120
  // to 700 and the box's middle at 480, dx is 410 - 480 = -70 for both.
  for (engine::Node* node : {static_cast<engine::Node*>(e.ExplanationBox), static_cast<engine::Node*>(e.Explanation)}) {
    if (node) node->setPositionX(node->getPositionX() + dx);
  }
}

// Collects the boxes the selectors must not cover. It measures the nodes where they stand now, so
// it is called after FitTopRows. rowsBottom may be null; otherwise it receives the lowest edge of
// the rows.
std::vector<engine::Rect> c_MainInterface::TopRowBoxes(float* rowsBottom) const {
  const s_Elements& e = *m_Elements;
  const float height = static_cast<float>(GetVisibleHeight());
  // The hearts (every slot, for the most health), the menu buttons with their marks, the
  // clock, the coins and the message box below them.
  std::vector<const engine::Node*> top(std::begin(e.Hearts), std::end(e.Hearts));
  top.insert(top.end(), std::begin(e.MenuButtons), std::end(e.MenuButtons));
  top.insert(top.end(), std::begin(e.Marks), std::end(e.Marks));
  for (const engine::Node* node : {static_cast<const engine::Node*>(e.Weather), static_cast<const engine::Node*>(e.Time),
                                   static_cast<const engine::Node*>(e.CoinBackground),
                                   static_cast<const engine::Node*>(e.ExplanationBox)}) {
    top.push_back(node);
  }
  std::vector<engine::Rect> boxes;
  float bottom = 0;
  for (const engine::Node* node : top) {
    if (!node) continue;
    const engine::Rect box = TopDownBox(node, height);
    // The coin box is an obstacle like the others but does not lower the edge below which a
    // selector opens.
    if (node != e.CoinBackground) bottom = std::max(bottom, box.getMaxY());
    boxes.push_back(box);
  }
  // A message of two lines reaches further down than the box as it stands now.
  if (e.ExplanationBox && m_MessageBoxBottom > 0) {
    bottom = std::max(bottom, m_MessageBoxBottom);
    const engine::Rect message = TopDownBox(e.ExplanationBox, height);
    // A second box for the message, stretched from its present top to the bottom measured by
    // FitMessageBox, so that a selector also keeps clear of two-line messages.
    boxes.emplace_back(message.getMinX(), message.getMinY(), message.size.width,
                       m_MessageBoxBottom - message.getMinY());
  }
  if (rowsBottom) *rowsBottom = bottom;
  return boxes;
}

// Gathers the nodes of one selector so that they can be measured and moved together. slot, frame
// and amount are printf patterns that take the slot's index: "food%d" with index 2 looks up
// "food2".
std::vector<engine::Node*> c_MainInterface::SelectorElements(const char* panel, const char* close, const char* slot,
                                                             const char* frame, const char* amount, int slots) const {
  std::vector<engine::Node*> elements;
  auto add = [&](engine::Node* node) {
    // Missing elements are left out here, so the fitting code can use each entry without a null
    // check.
    if (node) elements.push_back(node);
  };
  add(FindButton(panel));
  add(FindButton(close));
  char name[48];
  for (int i = 0; i < slots; ++i) {
    std::snprintf(name, sizeof name, slot, i);
    c_InterfaceTouch* button = FindButton(name);
    add(button);
    std::snprintf(name, sizeof name, frame, i);
    add(FindButton(name));
    std::snprintf(name, sizeof name, amount, i);
    add(FindLabel(name));
    // A tooltip consists of a label with the tooltip's name and a background with "_tooltip" added
    // to it. Both must move with the slot.
    if (button && button->GetTooltip()) {
      add(FindLabel(button->GetTooltip()));
      add(FindButton((std::string(button->GetTooltip()) + "_tooltip").c_str()));
    }
  }
  return elements;
}

// Leaves the selector where the layout puts it if it is clear of the top rows and not above the
// screen. Otherwise all its nodes shift by one common distance, which keeps their arrangement.
void c_MainInterface::FitFoodSelector(const std::vector<engine::Node*>& selector) {
  s_Elements& e = *m_Elements;
  if (selector.empty()) return;
  const float s = Scaling();
  const float height = static_cast<float>(GetVisibleHeight());
  // Starting from the first node and not from an empty rectangle keeps the point (0, 0) out of the
  // union.
  engine::Rect group = TopDownBox(selector.front(), height);
  for (const engine::Node* node : selector) group = Union(group, TopDownBox(node, height));
  float rowsBottom = 0;
  bool clear = true;
  for (const engine::Rect& box : TopRowBoxes(&rowsBottom)) {
    if (box.intersectsRect(group)) clear = false;
  }
  if (clear && group.getMinY() >= 0) return;
  // No room above the food button: the selector opens beside it, on its left, just below
  // the top rows (and as far up as the screen's bottom needs).
  const engine::Node* button = FindButton("food_button_ring");
  if (!button) button = e.EmptyFood ? e.EmptyFood : e.FoodButton;
  if (!button) return;
  const float gap = 4 * s;
  // Puts the group's right edge one gap left of the button: button at 800, gap 4 and group ending
  // at 850 give 800 - 4 - 850 = -54.
  const float dx = TopDownBox(button, height).getMinX() - gap - group.getMaxX();
  // The lower part of the screen limits the top. With rows ending at 150, gap 4, height 640 and a
  // group 500 high, this is the smaller of 154 and 136, so 136.
  const float wantedTop = std::min(rowsBottom + gap, height - gap - group.size.height);
  // If the group is taller than the screen, its top edge wins and stays visible.
  const float dy = std::max(0.0f, wantedTop) - group.getMinY();
  for (engine::Node* node : selector) node->setPosition(node->getPositionX() + dx, node->getPositionY() + dy);
}

// Unlike the food selector, this one also avoids the buttons along the sides. It settles the
// height first and then looks for side buttons at that new height, since moving down can bring it
// beside other ones.
void c_MainInterface::FitSeedSelector(const std::vector<engine::Node*>& selector) {
  const s_Elements& e = *m_Elements;
  if (selector.empty()) return;
  const float s = Scaling();
  const float width = static_cast<float>(GetVisibleWidth());
  const float height = static_cast<float>(GetVisibleHeight());
  const float gap = 4 * s;
  engine::Rect group = TopDownBox(selector.front(), height);
  for (const engine::Node* node : selector) group = Union(group, TopDownBox(node, height));
  float rowsBottom = 0;
  const std::vector<engine::Rect> top = TopRowBoxes(&rowsBottom);
  // The buttons along the sides, with the rings drawn around the food and action buttons.
  std::vector<engine::Rect> sides;
  const engine::Node* const buttons[] = {FindButton("food_button_ring"), e.FoodButton, e.EmptyFood,
                                         FindButton("action_button_ring"), e.ActionButton, e.MapIcon,
                                         e.QuestList, e.QuestMark, e.TreasureMap};
  for (const engine::Node* node : buttons) {
    if (node) sides.push_back(TopDownBox(node, height));
  }
  const auto covers = [](const engine::Rect& box, const std::vector<engine::Rect>& others) {
    for (const engine::Rect& other : others) {
      if (box.intersectsRect(other)) return true;
    }
    return false;
  };
  const bool onScreen =
      group.getMinX() >= 0 && group.getMaxX() <= width && group.getMinY() >= 0 && group.getMaxY() <= height;
  // A selector that is on the screen and covers nothing keeps its layout position.
  if (onScreen && !covers(group, top) && !covers(group, sides)) return;
  // Where it would cover the top rows it opens just below them (as far up as the screen's
  // bottom needs) ...
  float newTop = covers(group, top) ? rowsBottom + gap : group.getMinY();
  // First held above the bottom margin, then below the top edge, so the top edge wins for a group
  // that does not fit.
  newTop = std::max(0.0f, std::min(newTop, height - gap - group.size.height));
  const float dy = newTop - group.getMinY();
  const engine::Rect moved(group.getMinX(), newTop, group.size.width, group.size.height);
  // ... and it steps aside from the buttons it would still cover, towards the middle.
  float left = 0, right = 0;
  for (const engine::Rect& side : sides) {
    if (!moved.intersectsRect(side)) continue;
    if (side.getMidX() >= moved.getMidX()) {
      // left collects the largest shift needed to the left, as a negative number, and right the
      // largest to the right. A button starting at 900, gap 4 and a group ending at 950 need 900 -
      // 4 - 950 = -54.
      left = std::min(left, side.getMinX() - gap - moved.getMaxX());
    } else {
      right = std::max(right, side.getMaxX() + gap - moved.getMinX());
    }
  }
  // With buttons on both sides the two shifts are averaged: -54 and 20 give -17. Otherwise at
  // least one of them is 0 and the sum is the other.
  float dx = left < 0 && right > 0 ? (left + right) / 2 : left + right;
  dx = std::max(dx, -moved.getMinX());
  // This limit comes last, so for a group wider than the screen the right edge is the one kept in
  // view.
  dx = std::min(dx, width - moved.getMaxX());
  for (engine::Node* node : selector) node->setPosition(node->getPositionX() + dx, node->getPositionY() + dy);
}

// Builds the whole arrangement from the looked-up elements. The order matters: scales, anchors and
// the compact positions come first, because the fitting functions measure the resulting boxes, and
// the selectors are hidden at the end.
void c_MainInterface::Arrange() {
  FindElements();
  s_Elements& e = *m_Elements;
  const float s = Scaling();
  const float width = static_cast<float>(GetVisibleWidth());
  const float height = static_cast<float>(GetVisibleHeight());
  m_FoodHoldTime = 0;

  // Sizes and anchors the code relies on.
  SetScale(e.Fly, 1.35f * s);
  SetScale(e.FoodButton, 1.5f * s);
  // Scaling works around the anchor, so a centred button keeps its middle when ShowItems gives it
  // another scale.
  Centre(e.FoodButton);
  SetScale(e.EmptyFood, 1.5f * s);
  Centre(e.EmptyFood);
  SetScale(e.TreasureMap, 1.5f * s);
  SetScale(e.QuestList, 2 * s);
  SetScale(e.ActionButton, 2 * s);
  Centre(e.ActionButton);
  // The round rings drawn around the food and action buttons answer for them.
  const c_InterfaceTouch* foodRing = FindButton("food_button_ring");
  const c_InterfaceTouch* actionRing = FindButton("action_button_ring");
  for (c_InterfaceTouch* food : {e.FoodButton, e.EmptyFood}) {
    // The filled and the empty food button share one ring, since ShowItems shows one or the other
    // in the same place.
    if (food) food->SetHitRing(foodRing);
  }
  if (e.ActionButton) e.ActionButton->SetHitRing(actionRing);
  SetScale(e.Tooth, 2 * s);
  SetScale(e.Gold, 1.8f * s);

  Show(e.Beep, false);
  Show(e.NewAd, false);
  Show(e.Explanation, false);
  Show(e.JoystickFinger, false);
  Centre(e.JoystickFinger);
  // The recipe mark waits for a recipe.
  Show(e.Exclamation, false);
  Show(e.ExplanationBox, true);

  // Mode 0 needs the pad picture set here; in other modes the layout's own picture stays.
  if (g_UserData && g_UserData->MovementMode == 0) SetMovementButtonVisual();

  // On low screens this element moves up relative to the middle: at height 480 and scaling 1 its y
  // becomes 240 - 115 = 125.
  if (height <= 529) SetY(e.Beep, height / 2 - 115 * s);

  // Every element of the food selector: its panel and close button, the slots with their
  // frames, counts and tooltips.
  const std::vector<engine::Node*> selector =
      SelectorElements("FoodSelector", "CloseFoodselector", "food%d", "foodselector%d", "foodamount%d", kFoodSlots);

  // UpdateMaps tests the same width and uses the same 166 for the treasure map's height, so the
  // two places must change together.
  if (width < 960) {
    // The compact layout of narrow screens.
    if (e.CoinBackground) {
      e.CoinBackground->setPosition(width - 200 * s, 50 * s);
      SetPicture(e.CoinBackground, "coin_background_small");
      // The icons stand at W - 210, left of the box's spot: the small box reaches
      // 14 pixels further left so that they sit inside it.
      const float boxWidth = e.CoinBackground->getContentSize().width;
      // The anchor is a fraction of the width: for a box 140 wide, 14 / 140 = 0.1 puts the left
      // edge 14 to the left of the position. The check above avoids a division by zero and an
      // anchor of 1 or more.
      if (boxWidth > 14) e.CoinBackground->setAnchorPoint(engine::Vec2(14 / boxWidth, e.CoinBackground->getAnchorPoint().y));
    }
    SetX(e.MapIconLight, 100 * s);
    SetX(e.CandleAmount, 140 * s);
    SetX(e.VerticalLine, 70 * s);
    SetX(e.Menu, 7 * s);
    SetX(e.WatchVideo, 65 * s);
    SetX(e.NewAd, 52 * s);
    // Hearts stand 29 apart, before scaling: heart 0 at 119, heart 3 at 119 + 87 = 206.
    for (int i = 0; i < kHearts; ++i) SetX(e.Hearts[i], (119 + 29 * i) * s);
    SetX(e.MapIcon, width - 120);
    SetX(e.Tooth, width - 210);
    SetX(e.Gold, width - 208);
    SetX(e.ToothAmount, width - 172);
    SetX(e.GoldAmount, width - 172);
    SetY(e.ToothAmount, 55);
    SetY(e.GoldAmount, 98);
    SetY(e.TeleportOrb, 32 * s);
    SetY(e.TeleportHelmet, 32 * s);
    SetY(e.TreasureMap, 166 * s);
    SetY(e.QuestList, 96 * s);
    SetY(e.QuestMark, 104 * s);
    SetScale(e.Tooth, 1.5f * s);
    SetScale(e.Gold, 1.35f * s);
    for (engine::Node* node : selector) SetY(node, node->getPositionY() + 50);
  }
  // Comes before the selectors, because they are placed against the moved rows and the message
  // height that this call measures.
  FitTopRows();
  FitFoodSelector(selector);

  // The movement control grows with the screen's height.
  m_MoveFactor = height / 800.0f;
  SetScale(e.JoystickBackground, m_MoveFactor);
  SetScale(e.JoystickFinger, m_MoveFactor);
  // Centre of the movement control. At height 800 and scaling 1 the factor is 1 and the centre is
  // (185, 610); at height 400 the factor is 0.5 and the centre is (110, 285). UpdateKnob places
  // the knob relative to this point.
  m_MoveCentreX = std::floor(150 * m_MoveFactor + 35 * s);
  m_MoveCentreY = height - 40 * s - std::floor(150 * m_MoveFactor);
  if (e.JoystickBackground) {
    // The control's picture is positioned 400 units, times the factor, left of and above the
    // centre. For the centre (185, 610) at factor 1 that is (-215, 210).
    e.JoystickBackground->setPosition(m_MoveCentreX - 400 * m_MoveFactor, m_MoveCentreY - 400 * m_MoveFactor);
  }

  // Created on the first call only. A later Arrange places the same icon again instead of adding a
  // second child.
  if (!m_AwardIcon) {
    m_AwardIcon = new c_Sprite("item_icon_3", 1.0f, true);
    m_AwardIcon->autorelease();
    m_AwardIcon->setGlobalZOrder(3);
    m_AwardIcon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    addChild(m_AwardIcon);
  }
  m_AwardIcon->setPosition(width / 2, height / 2);
  m_AwardIcon->setVisible(false);

  // Both selectors start closed.
  char name[48];
  auto hide = [&](engine::Node* node) { Show(node, false); };
  hide(FindButton("FoodSelector"));
  hide(FindButton("CloseFoodselector"));
  hide(FindButton("SeedSelector"));
  c_InterfaceTouch* closeSeeds = FindButton("CloseSeedselector");
  hide(closeSeeds);
  SetScale(closeSeeds, 1.5f * s);
  for (int i = 0; i < kFoodSlots; ++i) {
    std::snprintf(name, sizeof name, "food%d", i);
    hide(FindButton(name));
    std::snprintf(name, sizeof name, "foodselector%d", i);
    hide(FindButton(name));
    std::snprintf(name, sizeof name, "foodamount%d", i);
    hide(FindLabel(name));
  }
  for (int i = 0; i < kSeedSlots; ++i) {
    std::snprintf(name, sizeof name, "seed%d", i);
    c_InterfaceTouch* seed = FindButton(name);
    hide(seed);
    SetScale(seed, 3 * s);
    std::snprintf(name, sizeof name, "seedselector%d", i);
    hide(FindButton(name));
    std::snprintf(name, sizeof name, "seedamount%d", i);
    hide(FindLabel(name));
  }
  // Measured with its slots and close button at the size they open at.
  FitSeedSelector(
      SelectorElements("SeedSelector", "CloseSeedselector", "seed%d", "seedselector%d", "seedamount%d", kSeedSlots));

  // The progress record redraws the hearts and shows its messages here.
  c_UserData::Hooks.RefreshHearts = [this] { UpdateHeart(); };
  c_UserData::Hooks.ShowExplanation = [this](const std::string& text) { SetExplanation(text.c_str()); };
  // Records whose hooks are installed. When a new HUD is arranged before the old one is destroyed,
  // the old destructor sees another owner and leaves the new hooks alone.
  s_HooksOwner = this;
  g_MainInterface = this;
  // No health of zero or more gives this value, so the next call repaints all heart pictures.
  m_LastHp = -1000000;
  UpdateHeart();
}

// The scene's own answer takes precedence; the scene stack is asked only while no seam is
// connected.
bool c_MainInterface::Paused() const {
  if (Seams.IsPaused) return Seams.IsPaused();
  return g_SceneManager && g_SceneManager->IsGamePaused();
}

// The refreshers use m_Elements and g_UserData, several of them unchecked, so both are tested here
// once. The base class is updated even while the HUD is inactive.
void c_MainInterface::update(float dt) {
  if (m_Active && m_Elements && g_UserData) {
    // At low health the hearts blink and need a call per frame. Otherwise they are redrawn when
    // the progress record calls its RefreshHearts hook.
    if (LowHealth(g_UserData->Hp, g_UserData->MaxHp)) UpdateHeart();
    ShowItems();
    UpdateMaps();
    SetCandle(dt);
    ShowQuestCompleted();
    UpdateClock();
    UpdateVideoButton(dt);
    UpdateCoins();
    UpdateExplanation(dt);
    UpdateExclamation(dt);
    UpdateEatCooldown(dt);
    UpdateNewMarks();
    UpdateAward(dt);
    UpdateKnob();
    NavigateSelector();
  }
  c_Interface::update(dt);
}

// Shows the time in steps of five minutes. 50000 seconds are 13 full hours and 3200 seconds; 3200
// / 300 is 10 and 10 * 5 is 50, so the text is "13:50". The % 100 keeps the hours to two digits.
std::string c_MainInterface::ClockText(unsigned seconds) {
  char text[16];
  std::snprintf(text, sizeof text, "%02u:%02u", (seconds / 3600) % 100, (seconds % 3600) / 300 * 5);
  return text;
}

// Night runs from 22:00 (79200) over midnight to 4:00 (14400), hence "or" and not "and".
bool c_MainInterface::IsNight(unsigned seconds) { return seconds >= 79200 || seconds < 14400; }

void c_MainInterface::UpdateClock() {
  const unsigned t = g_UserData->Time;
  const int minutes = static_cast<int>(t / 300);
  // Despite its name the value counts steps of 300 seconds, the same steps as the text. 50000 and
  // 50099 both give 166 and leave the label alone; 50100 gives 167 and writes "13:55".
  if (minutes != m_LastClockMinutes) {
    m_LastClockMinutes = minutes;
    SetText(m_Elements->Time, ClockText(t).c_str());
  }
  SetPicture(m_Elements->Weather, IsNight(t) ? "moon" : "sun");
}

// The button has three states: active when a video can be played, hidden when the game is offline,
// and inactive while the cooldown runs or no video is ready.
void c_MainInterface::UpdateVideoButton(float dt) {
  s_Elements& e = *m_Elements;
  // Videos are offered while the game is online and a network has one ready.
  const bool allowed = g_Game && g_Game->m_Online;
  const bool available = g_GlobalAdManager && g_GlobalAdManager->AdAvailable();
  if (g_UserData->VideoCooldown == 0 && allowed && available) {
    Show(e.WatchVideo, true);
    SetPicture(e.WatchVideo, "WatchvideoActive");
    if (!m_VideoWasActive && e.NewAd) {
      // The "new" mark plays once when a video becomes ready.
      e.NewAd->m_Duration = 1.6f;
      e.NewAd->m_Loop = false;
      // Called directly, because SetPicture would leave out a picture whose name is already set,
      // and the mark has to be started for each new video.
      e.NewAd->SetImage("new_ad", false);
      e.NewAd->setVisible(true);
      // A little longer than the 1.6 seconds of the animation, so that it finishes before the mark
      // is hidden.
      m_NewAdTimer = 1.8f;
    }
    m_VideoWasActive = true;
  } else if (!allowed) {
    Show(e.WatchVideo, false);
    m_VideoWasActive = false;
  } else {
    Show(e.WatchVideo, true);
    SetPicture(e.WatchVideo, "WatchvideoInactive");
    // Forgetting the active state lets the "new" mark play again the next time a video becomes
    // ready.
    m_VideoWasActive = false;
  }
  if (m_NewAdTimer > 0) {
    m_NewAdTimer -= dt;
    if (m_NewAdTimer <= 0) {
      m_NewAdTimer = 0;
      Show(e.NewAd, false);
    }
  }
}

// shown is the caller's memory of the last count and must belong to this one label. Code that
// writes another text to the label has to reset it, as ShowItems does for the rods.
void c_MainInterface::SetAmountLabel(c_InterfaceLabel* label, int count, int* shown) {
  if (count == *shown) return;
  *shown = count;
  SetText(label, CountText(count).c_str());
}

void c_MainInterface::UpdateCoins() {
  SetAmountLabel(m_Elements->ToothAmount, Count(kTooth), &m_LastTooth);
  SetAmountLabel(m_Elements->GoldAmount, Count(kGold), &m_LastGold);
}

void c_MainInterface::UpdateExplanation(float dt) {
  s_Elements& e = *m_Elements;
  // Only a message's timer running out hides the box: it stands empty until the first.
  if (m_ExplanationTimer <= 0) return;
  m_ExplanationTimer = std::max(0.0f, m_ExplanationTimer - dt);
  if (m_ExplanationTimer <= 0) {
    Show(e.Explanation, false);
    Show(e.ExplanationBox, false);
    return;
  }
  // Fades during the last second. With 0.4 seconds left the text has opacity 0.4 and the box 0.28,
  // which continues from its normal 0.7.
  if (m_ExplanationTimer < 1.0f) {
    if (e.Explanation) e.Explanation->SetOpacity(m_ExplanationTimer);
    if (e.ExplanationBox) e.ExplanationBox->SetOpacity(0.7f * m_ExplanationTimer);
  }
}

void c_MainInterface::SetMovementButtonVisual() {
  c_InterfaceTouch* control = FindButton("joystick_background");
  if (!control) return;
  const bool joystick = g_UserData && g_UserData->MovementMode == 1;
  SetPicture(control, joystick ? "joystick" : "MovementPad");
  control->SetOpacity(0.6f);
}

// Starts half a second of display. A call during that time starts it over.
void c_MainInterface::ShowExclamation() {
  m_ExclamationTimer = 0.5f;
  if (m_Elements) Show(m_Elements->Exclamation, true);
}

void c_MainInterface::UpdateExclamation(float dt) {
  c_InterfaceTouch* mark = m_Elements->Exclamation;
  if (m_ExclamationTimer <= 0) return;
  m_ExclamationTimer -= dt;
  if (!mark) return;
  if (m_ExclamationTimer > 0) {
    // The mark grows by a fixed step per call while it shows. The other branch sets the scale back
    // to twice the scaling, so that the next showing does not start from the grown size.
    mark->setScale(mark->getScaleX() + 0.1f * Scaling());
  } else {
    m_ExclamationTimer = 0;
    mark->setVisible(false);
    mark->setScale(2 * Scaling());
  }
}

void c_MainInterface::UpdateEatCooldown(float dt) {
  c_InterfaceTouch* greyed = m_Elements->Greyed;
  // The cooldown stands still while the game is paused, and the cover keeps its last look.
  if (Paused()) return;
  if (m_EatCooldown <= 0) {
    Show(greyed, false);
    return;
  }
  if (greyed && IsFood(g_UserData->InterfaceItem)) {
    // The grey cover shrinks from the top towards its fixed bottom edge.
    const float s = Scaling();
    const float height = static_cast<float>(GetVisibleHeight());
    greyed->setVisible(true);
    greyed->setScaleY(0.25f * s * m_EatCooldown);
    // The y moves down by 24 units for each unit of cooldown that passes, to match the shrinking
    // height. At height 640 and scaling 1, a cooldown of 4 gives 640 + 96 - 268 - 96 = 372 and a
    // cooldown of 2 gives 420.
    SetY(greyed, height + 96 * s - 268 * s - 24 * s * m_EatCooldown);
  } else {
    Show(greyed, false);
  }
  // Runs down even when the selected item is no food, so switching items does not stop the
  // cooldown.
  m_EatCooldown = std::max(0.0f, m_EatCooldown - dt);
}

void c_MainInterface::UpdateNewMarks() {
  s_Elements& e = *m_Elements;
  if (!g_Game) {
    for (c_InterfaceTouch* mark : e.Marks) Show(mark, false);
    return;
  }
  // One pass: which kind types hold a new item.
  uint32_t types = 0;
  // Holds the index within both the kind table and the fixed limit, whichever is smaller.
  const size_t kinds = std::min(g_Game->ObjectKinds.size(), static_cast<size_t>(content::kMaxObjectKinds));
  for (size_t id = 0; id < kinds; ++id) {
    const c_ObjectList* kind = g_Game->ObjectKinds[id].get();
    // One bit per type, which is why types outside 0 to 31 are left out before the shift. A new
    // item of type 7 sets bit 7, and the test for {2, 7} then lights the food mark.
    if (kind && g_Game->NewItem[id] == 1 && kind->Type >= 0 && kind->Type < 32) types |= 1u << kind->Type;
  }
  auto any = [types](std::initializer_list<int> list) {
    for (int type : list) {
      if (types & (1u << type)) return true;
    }
    return false;
  };
  Show(e.Marks[0], any({0, 8, 12}));
  Show(e.Marks[1], any({2, 7}));
  Show(e.Marks[2], any({3}));
  Show(e.Marks[3], any({1, 4, 9}));
  // New recipes are not object kinds, so this mark asks the game instead of the type bits.
  Show(e.Marks[4], g_Game->HasNewRecipe());
}

void c_MainInterface::UpdateAward(float dt) {
  // The flight stops in mid-air while the game is paused and goes on afterwards.
  if (!m_AwardIcon || m_AwardTimer <= 0 || Paused()) return;
  m_AwardTimer -= dt;
  if (m_AwardTimer <= 0) {
    m_AwardTimer = 0;
    m_AwardIcon->setVisible(false);
    return;
  }
  const float s = Scaling();
  const float width = static_cast<float>(GetVisibleWidth());
  const float height = static_cast<float>(GetVisibleHeight());
  // Target for types not listed below, and for a kind without an entry. The cases replace it
  // according to the kind's type.
  float targetX = width / 2 - 160 * s, targetY = 75 * s;
  switch (KindType(m_AwardKind)) {
    case 1:
    case 4:
    case 9:
      targetX = width / 2 + 80 * s;
      break;
    case 2:
    case 7:
      targetX = width / 2 - 80 * s;
      break;
    case 3:
      targetX = width / 2;
      break;
    case 5:
      targetX = 35 * s;
      targetY = 145 * s;
      break;
    case 6:
      if (m_Elements && m_Elements->Cart) {
        targetX = m_Elements->Cart->getPositionX() + 32 * s;
        targetY = m_Elements->Cart->getPositionY() + 32 * s;
      }
      break;
    default:
      break;
  }
  // Works because ShowDiamondReward starts the timer at exactly 1. With 0.25 left the progress is
  // 0.75 and the scale is a quarter of the first one; on a 960 wide screen at scaling 1, a flight
  // from x 480 to 320 has then reached 360.
  const float progress = 1.0f - m_AwardTimer;
  m_AwardIcon->setScale(4 * s * m_AwardTimer);
  m_AwardIcon->setPosition(width / 2 + (targetX - width / 2) * progress, height / 2 + (targetY - height / 2) * progress);
}

// The panel's visibility is itself the open state; no separate flag has to be kept in step with
// it.
bool c_MainInterface::SeedSelectorOpen() const {
  return m_Elements && m_Elements->SeedSelector && m_Elements->SeedSelector->isVisible();
}

void c_MainInterface::UpdateKnob() {
  c_InterfaceTouch* knob = m_Elements->JoystickFinger;
  if (!knob) return;
  // The knob belongs to the joystick mode and shows only while a touch is moving the player.
  const bool moving = g_Player && g_Player->TouchMove && g_UserData && g_UserData->MovementMode == 1;
  knob->setVisible(moving);
  if (moving) knob->setPosition(m_MoveCentreX + m_KnobX, m_MoveCentreY + m_KnobY);
}

void c_MainInterface::UpdateHeart() {
  if (!g_UserData || !m_Elements) return;
  const int hp = g_UserData->Hp;
  const int maxHp = g_UserData->MaxHp;
  const bool blink = LowHealth(hp, maxHp);
  if (blink) {
    m_HeartOpacity += m_HeartStep;
    // The step changes sign at 0.2 and at 1, so the opacity swings between them by 0.02 per call.
    if (m_HeartOpacity <= 0.2f) m_HeartStep = 0.02f;
    if (m_HeartOpacity >= 1.0f) m_HeartStep = -0.02f;
  }
  // Pictures change with health or with the number of containers.
  const long long seen = static_cast<long long>(hp) * 1000 + maxHp;
  // Health and maximum are combined into one number, 7 of 10 being 7010, so that a change of
  // either repaints the pictures.
  const bool repaint = seen != m_LastHp;
  m_LastHp = seen;
  for (int i = 0; i < kHearts; ++i) {
    c_InterfaceTouch* heart = m_Elements->Hearts[i];
    if (!heart) continue;
    // Each heart stands for four points: heart 0 covers 1 to 4, heart 1 covers 5 to 8. A heart is
    // hidden when the maximum does not reach beyond its first value.
    const int first = 4 * i;
    if (maxHp <= first) {
      heart->setVisible(false);
      heart->SetOpacity(1);
      continue;
    }
    heart->setVisible(true);
    heart->SetOpacity(blink ? m_HeartOpacity : 1.0f);
    // Opacity and visibility are set before this point, because the blinking must go on while the
    // pictures stay the same.
    if (!repaint) continue;
    const char* picture;
    // A maximum that ends two points into a heart makes it a half container with its own pictures.
    // For a maximum of 10 this is heart 2 with first 8: health 10 shows it full, 9 half filled and
    // 8 empty.
    if (maxHp == first + 2) {
      picture = hp == maxHp ? "halfheart_full" : hp > first ? "1_4heart_1_2" : "halfheart_empty";
    } else {
      // Points that fall into this heart: with health 7, heart 1 gets 7 - 4 = 3 and shows
      // "3_4heart". The 64-bit type keeps the subtraction from overflowing for extreme saved
      // values.
      const long long part = static_cast<long long>(hp) - first;
      picture = part >= 4 ? "heart" : part <= 0 ? "heart_empty" : part == 2 ? "halfheart" : part == 1 ? "1_4heart"
                                                                                                      : "3_4heart";
    }
    SetPicture(heart, picture);
  }
}

// Gives the left and right ends of the visible hearts in world coordinates. When no heart is
// visible it returns false and leaves both outputs unwritten, so the caller must check the result
// first.
bool c_MainInterface::HeartsRow(float* left, float* right) const {
  if (!m_Elements) return false;
  bool any = false;
  for (const c_InterfaceTouch* heart : m_Elements->Hearts) {
    if (!heart || !heart->isVisible()) continue;
    const engine::Rect box = heart->getBoundingBox();
    engine::Vec2 low(box.getMinX(), box.getMinY()), high(box.getMaxX(), box.getMaxY());
    if (const engine::Node* parent = heart->getParent()) {
      // The bounding box is in the parent's space; both corners are converted so that the result
      // does not depend on where the parent stands.
      low = parent->convertToWorldSpace(low);
      high = parent->convertToWorldSpace(high);
    }
    *left = any ? std::min(*left, low.x) : low.x;
    *right = any ? std::max(*right, high.x) : high.x;
    any = true;
  }
  return any;
}

// For the listed languages the lines are estimated from the number of characters; for the others
// the label's own count is used.
int c_MainInterface::ExplanationLines(const char* text, int labelLines) {
  if (!text) text = "";
  int perLine = 0;
  switch (engine::Device::getCurrentLanguage()) {
    case engine::Language::Japanese:
    case engine::Language::Chinese:
      perLine = 20;
      break;
    case engine::Language::Korean:
      perLine = 25;
      break;
    case engine::Language::Thai:
      perLine = 45;
      break;
    default:
      return labelLines;
  }
  const int length = Characters(text);
  // Rounds up: at 20 per line, 40 characters give 59 / 20 = 2 lines and 41 give 60 / 20 = 3. An
  // empty text counts as one line.
  return length == 0 ? 1 : (length + perLine - 1) / perLine;
}

void c_MainInterface::SetExplanation(const char* text) {
  if (!m_Elements) return;
  s_Elements& e = *m_Elements;
  if (!text) text = "";
  const float s = Scaling();
  int labelLines = 1;
  if (e.Explanation) {
    e.Explanation->setString(text);
    // An earlier message may have been fading, so full opacity is restored here and for the box
    // below.
    e.Explanation->SetOpacity(1);
    e.Explanation->setVisible(true);
    // Read after setString, since the count belongs to the new text.
    labelLines = e.Explanation->getStringNumLines();
  }
  if (e.ExplanationBox) {
    e.ExplanationBox->SetOpacity(0.7f);
    e.ExplanationBox->setVisible(true);
  }
  if (ExplanationLines(text, labelLines) >= 2) {
    SetPicture(e.ExplanationBox, "explanation_background");
    SetY(e.ExplanationBox, 106 * s);
    SetY(e.Explanation, 106 * s);
  } else {
    SetPicture(e.ExplanationBox, "explanation_background_small");
    SetY(e.ExplanationBox, 110 * s);
    SetY(e.Explanation, 116 * s);
  }
  // A new message restarts the time: about four seconds at full strength, then the fade of the
  // last second in UpdateExplanation.
  m_ExplanationTimer = 5.0f;
}

void c_MainInterface::SetMapButton() {
  if (!m_Elements || !g_UserData) return;
  s_Elements& e = *m_Elements;
  const float s = Scaling();
  if (Seams.IsCaveMap && Seams.IsCaveMap()) {
    Show(e.MapIconLight, true);
    Show(e.MapIcon, true);
    // A lantern replaces the candle: it needs no count, and SetCandle stops burning candles once
    // one is owned.
    if (Count(kLantern) < 1) {
      SetPicture(e.MapIconLight, "candle_14");
      SetScale(e.MapIconLight, s);
      Show(e.CandleAmount, true);
      SetText(e.CandleAmount, CountText(Count(kCandle)).c_str());
    } else {
      Show(e.CandleAmount, false);
      SetPicture(e.MapIconLight, "lantern");
      SetScale(e.MapIconLight, 1.5f * s);
    }
  } else {
    Show(e.MapIcon, true);
    Show(e.MapIconLight, false);
    Show(e.CandleAmount, false);
  }
  // A map without a minimap (no number in the discovery table: the houses, huts, the inn,
  // the ship) has no map button: its full map would be fog from edge to edge.
  const c_Map* map = g_Game ? g_Game->m_Map : nullptr;
  if (map && map->MapId < 0) Show(e.MapIcon, false);
}

// Burns the candle in caves and draws its gauge. Outside a cave, in a pause or with a lantern it
// returns at once, so neither the time nor the picture changes.
void c_MainInterface::SetCandle(float dt) {
  if (!m_Elements || !g_UserData) return;
  if (!Seams.IsCaveMap || !Seams.IsCaveMap() || Paused() || Count(kLantern) >= 1) return;
  s_Elements& e = *m_Elements;
  if (g_Game) g_Game->CheckForTutorial(15, 0, 0, nullptr);
  // No light is lost while a map change is fading.
  if (!TransitionRunning()) g_UserData->Candle -= dt;
  if (g_UserData->Candle <= 0) {
    const int candles = Count(kCandle);
    if (candles >= 1) g_UserData->AddInventory(kCandle, -1, true);
    // Refilled before the death is handled as well; otherwise the next frame would find the time
    // still at zero and start the death again.
    g_UserData->Candle = 119.0f;
    // The count was read before one candle was removed and includes the burning one. With 2, one
    // is left and burns on; with 1, that was the last and the player dies in the dark.
    if (candles < 2) {
      if (g_Player) g_Player->DarkDeath = true;
      const float delay = Seams.ReviveDelay ? Seams.ReviveDelay() : 0.0f;
      // Without a running delay the popup opens first; with one the player dies at once. A missing
      // seam counts as no delay.
      if (delay == 0) {
        if (g_SceneManager) g_SceneManager->PushMenu("popupdiewatchmovie", 0, true);
      } else if (g_Game) {
        g_Game->PlayerDied(true);
      }
    }
  }
  const int candles = Count(kCandle);
  if (candles >= 1) {
    // Held to the gauge's 0 to 14 before it becomes an int: a saved candle time can be
    // any float, even one no int holds (or not a number).
    const float left = g_UserData->Candle / kCandleSeconds * 14.0f;
    // The negated comparison also catches a value that is not a number. Halfway, 60 / 120 * 14
    // gives picture 7; after a refill to 119 the value 13.88 rounds up to 14, and any light left
    // shows at least 1.
    const int step = !(left > 0) ? 0 : left >= 14.0f ? 14 : static_cast<int>(std::ceil(left));
    char picture[16];
    std::snprintf(picture, sizeof picture, "candle_%d", step);
    SetPicture(e.MapIconLight, picture);
  } else {
    SetPicture(e.MapIconLight, "candle_0");
  }
  Show(e.CandleAmount, true);
  // Shows the spare candles without the burning one: three owned read as "2".
  SetText(e.CandleAmount, CountText(candles >= 1 ? candles - 1 : 0).c_str());
}

void c_MainInterface::UpdateMaps() {
  if (!m_Elements || !g_UserData) return;
  s_Elements& e = *m_Elements;
  const float s = Scaling();
  bool quest = false;
  if (g_Game) {
    for (const auto& npc : g_Game->NPCs) {
      if (npc && OpenQuest(*npc)) {
        quest = true;
        break;
      }
    }
  }
  Show(e.QuestList, quest);
  const bool compact = GetVisibleWidth() < 960;
  // The treasure map moves up when the quest list is hidden: from 215 to 125, or from 166 to 100
  // in the compact layout.
  SetY(e.TreasureMap, quest ? (compact ? 166 : 215) * s : (compact ? 100 : 125) * s);
  bool treasureMap = false;
  if (g_Game) {
    const int kinds = std::min(static_cast<int>(g_Game->ObjectKinds.size()), c_UserData::kObjectKinds);
    for (int id = 0; id < kinds && !treasureMap; ++id) {
      const c_ObjectList* kind = g_Game->ObjectKinds[id].get();
      // The loop condition ends the search at the first owned kind of type 5.
      treasureMap = kind && kind->Type == 5 && Count(id) >= 1;
    }
  }
  Show(e.TreasureMap, treasureMap);
  // The helmet has precedence over the orbs and needs no count above zero: having owned it once is
  // enough.
  if (Count(kTeleportHelmet) != -1) {
    Show(e.TeleportOrb, true);
    Show(e.TeleportHelmet, true);
  } else if (Count(kTeleportOrb) >= 1) {
    Show(e.TeleportOrb, true);
    SetPicture(e.TeleportOrb, Seams.IsCaveMap && Seams.IsCaveMap() ? "teleport_orb_exit" : "teleport_orb_home");
    Show(e.TeleportHelmet, false);
  } else {
    Show(e.TeleportOrb, false);
    Show(e.TeleportHelmet, false);
  }
}

void c_MainInterface::ShowQuestCompleted() {
  if (!m_Elements) return;
  bool ready = false;
  if (g_Game) {
    for (const auto& npc : g_Game->NPCs) {
      if (!npc) continue;
      const c_Quest* quest = OpenQuest(*npc);
      // An open quest is ready when it is also the number GetQuest returns, the one VisitorArrived
      // opens the dialogue with.
      if (quest && quest->Id == npc->GetQuest()) {
        ready = true;
        break;
      }
    }
  }
  Show(m_Elements->QuestMark, ready);
}

void c_MainInterface::ShowItems() {
  if (!m_Elements || !g_UserData) return;
  s_Elements& e = *m_Elements;
  const float s = Scaling();

  const int food = g_UserData->InterfaceItem;
  const c_ObjectList* foodKind = food >= 0 ? Kind(food) : nullptr;
  // Besides a negative id, this also covers an id the game does not know; both look like an empty
  // slot.
  if (!foodKind) {
    Show(e.FoodButton, false);
    Show(e.FoodCount, false);
    Show(e.EmptyFood, true);
    SetScale(e.FoodButton, 1.5f * s);
  } else {
    Show(e.EmptyFood, false);
    if (e.FoodButton) {
      SetPicture(e.FoodButton, foodKind->GetIconResource());
      e.FoodButton->setScale(3 * s);
      e.FoodButton->setVisible(true);
    }
    Show(e.FoodCount, true);
    if (IsRod(food) && OnSewer()) {
      // "(*)" bypasses SetAmountLabel, so its memory is made invalid. Without that, an unchanged
      // bait count would leave "(*)" on the label after the sewer.
      m_LastFoodCount = -1000000;
      SetText(e.FoodCount, "(*)");
    } else {
      SetAmountLabel(e.FoodCount, Count(IsRod(food) ? kBait : food), &m_LastFoodCount);
    }
  }

  // Zero and above is an object kind; negative values are actions that have their own picture.
  const int item = g_UserData->ActionItem;
  bool showCount = false, fly = false, magnet = false;
  int count = 0;
  const char* picture = nullptr;
  float scale = 2 * s;
  if (item >= 0) {
    const c_ObjectList* kind = Kind(item);
    if (kind) {
      picture = kind->GetIconResource();
      scale = 3 * s;
      if (IsRod(item)) {
        // In the sewer the rods other than 33 show the magnet; in all other cases a rod shows the
        // fly. A rod has no count on this button.
        magnet = item != 33 && OnSewer();
        fly = !magnet;
      } else if (kind->Type == 3 || (kind->Type == 1 && kind->Max == 1)) {
        showCount = false;
      } else {
        showCount = true;
        // Kind 102 shows how many of kind 104 there are instead of its own count.
        count = Count(item == 102 ? 104 : item);
      }
    }
  } else {
    switch (item) {
      case -7: picture = "convert_bubble"; break;
      case -6: picture = "shop_bubble"; break;
      case -4: picture = "craft"; break;
      case -3: picture = "dialog_bubble"; break;
      case -2: picture = "sleepicon"; break;
      default: picture = "hand"; break;
    }
  }
  if (e.ActionButton) {
    // An unknown kind leaves no picture, which hides the button instead of showing the previous
    // item.
    e.ActionButton->setVisible(picture != nullptr);
    if (picture) SetPicture(e.ActionButton, picture);
    e.ActionButton->setScale(scale);
  }
  Show(e.ActionCount, showCount);
  if (showCount) SetAmountLabel(e.ActionCount, count, &m_LastActionCount);
  Show(e.Fly, fly);
  Show(e.Magnet, magnet);
}

// Selects the owned food that heals most. Kind 2 takes part only if the caller allows it, so that
// it is not chosen unasked.
void c_MainInterface::SetFood(bool potionAllowed) {
  if (!g_UserData) return;
  int best = -1, bestHeal = 0;
  for (int id = 0; id < c_UserData::kObjectKinds; ++id) {
    if (id == kFullHealPotion && !potionAllowed) continue;
    if (Count(id) <= 0 || !IsFood(id)) continue;
    // Kind cannot be null here, because IsFood has already found the type of this id.
    const int heal = Kind(id)->Heal;
    // The strict comparison keeps the lower id on a tie and leaves out food that heals nothing.
    if (heal > bestHeal) {
      best = id;
      bestHeal = heal;
    }
  }
  // With no healing food the fallback is selected if it was ever owned, even with a count of 0;
  // otherwise the slot is empty.
  if (best < 0) best = Count(kFallbackFood) != -1 ? kFallbackFood : -1;
  g_UserData->InterfaceItem = best;
}

// At full health nothing is eaten and no item is used up.
void c_MainInterface::Eat(int kind) {
  if (!g_UserData) return;
  if (g_UserData->Hp < g_UserData->MaxHp) {
    const c_ObjectList* food = Kind(kind);
    const int heal = food ? food->Heal : 0;
    if (Count(kind) >= 1) g_UserData->AddInventory(kind, -1, true);
    // Healing stops at the maximum: 9 of 10 plus 4 gives 10.
    g_UserData->SetHp(std::min(g_UserData->Hp + heal, g_UserData->MaxHp));
    ShowItems();
    g_UserData->ReadTutorial(1);
  }
  // When the selected food has run out, the next best is chosen, leaving out the full heal potion.
  if (Count(g_UserData->InterfaceItem) <= 0) SetFood(false);
}

void c_MainInterface::SetMiniMapIcon(const char* picture) {
  if (m_Elements) SetPicture(m_Elements->MapIcon, picture);
}

void c_MainInterface::SetBeep(float period) {
  if (!m_Elements || !m_Elements->Beep) return;
  c_InterfaceTouch* beep = m_Elements->Beep;
  // A period of 0 switches the signal off; other values show it as a loop of that length.
  if (period == 0) {
    beep->setVisible(false);
    return;
  }
  beep->setVisible(true);
  beep->m_Duration = period;
  beep->m_Loop = true;
  beep->SetImage("beep", false);
}

void c_MainInterface::ShowDiamondReward(int kind) {
  if (!m_AwardIcon) return;
  // UpdateAward takes one minus this value as the flight's progress, so another start value would
  // make the icon jump.
  m_AwardTimer = 1.0f;
  m_AwardKind = kind;
  const c_ObjectList* object = Kind(kind);
  // An unknown kind other than 3 keeps the icon's previous picture.
  if (object) {
    m_AwardIcon->SetImage(object->GetIconResource(), false);
  } else if (kind == 3) {
    m_AwardIcon->SetImage("item_icon_3", false);
  }
  m_AwardIcon->setPosition(static_cast<float>(GetVisibleWidth()) / 2, static_cast<float>(GetVisibleHeight()) / 2);
  m_AwardIcon->setVisible(true);
  // Equals the scale UpdateAward computes for a timer of 1, so the flight starts without a jump in
  // size.
  m_AwardIcon->setScale(4 * Scaling());
}
