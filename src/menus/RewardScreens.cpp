/*
 * Spins a prize wheel and pays what it lands on, offers a choice of up to three objects, and fills
 * the video invitation and the diamond shop. Spin() serves two presses: the first sets a timer
 * that update() runs down while turning the wheel, the second reads segment 0's angle, closes the
 * menu and pays. One prize opens the choice screen, whose init() draws the offers that
 * SelectReward() pays. The wheel and the choice keep renewing the video cooldown in the player's
 * record, which the shop reads.
 */
#include "menus/RewardScreens.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/InterfaceLabel.h"
#include "interface/InterfaceTouch.h"
#include "save/UserData.h"
#include "services/AdManager.h"

namespace {

// The kind whose objects the wheel gives, and the HUD's diamond picture.
constexpr int kWheelObject = 2;
constexpr int kDiamondKind = 3;
// While a reward screen is open, and for a while after, no new video is offered.
constexpr float kVideoPause = 5;

float Scaling() { return static_cast<float>(g_GlobalScaling); }

void ShowReward(int kind) {
  if (g_MainInterface) g_MainInterface->ShowDiamondReward(kind);
}

// Buttons and labels are separate types, hence the template. A null element is skipped, so a
// lookup's result can be passed straight in even when the layout lacks that element.
template <typename T>
void Show(T* element, bool shown) {
  if (element) element->setVisible(shown);
}

// An element named like "roue%i" with the number filled in.
std::string Numbered(const char* stem, int i) { return stem + std::to_string(i); }

// Called from each update of the wheel and the choice, so the cooldown is put back to its full
// length for as long as either is open.
void HoldVideos() {
  if (g_UserData) g_UserData->VideoCooldown = kVideoPause;
}

}  // namespace

// ---------------------------------------------------------------- the wheel

c_PopUpWheel::~c_PopUpWheel() {
  // Closing the wheel ends every touch in progress.
  if (g_Input) g_Input->ForceTouchEnd();
}

bool c_PopUpWheel::init(int value, bool flag) {
  c_Menu::init(value, flag);
  // A whole number of degrees from 0 to 359. Angles are left to grow past 360, so a start of 350
  // puts segment 1 at 380; PrizeFor() reduces the one it is given.
  const float start = static_cast<float>(lrand48() % 360);
  for (int i = 0; i < kSegments; ++i) {
    const float angle = start + 30.0f * static_cast<float>(i);
    if ((m_Segments[i] = FindButton(Numbered("roue", i).c_str()))) {
      // Anchored at the middle of its lower edge, the segment turns about that point and not about
      // its own centre. Its text below gets the same anchor and angle, and so stays on it.
      m_Segments[i]->setAnchorPoint(engine::Vec2(0.5f, 0));
      m_Segments[i]->setRotation(angle);
    }
    if ((m_Texts[i] = FindLabel(Numbered("text", i).c_str()))) {
      m_Texts[i]->setDimensions(67, 128);
      m_Texts[i]->setScale(0.75f * Scaling());
      m_Texts[i]->setVerticalAlignment(engine::TextVAlignment::TOP);
      m_Texts[i]->setAnchorPoint(engine::Vec2(0.5f, 0));
      m_Texts[i]->setRotation(angle);
    }
  }
  Show(FindLabel("spin"), true);
  Show(FindLabel("Collect reward"), false);
  m_SpinTimer = 0;
  return true;
}

c_PopUpWheel::e_Prize c_PopUpWheel::PrizeFor(float rotation) {
  // floor() rounds downwards for negative angles too, so -10 becomes 350, and 400 becomes 40.
  float r = rotation - std::floor(rotation / 360.0f) * 360.0f;
  if (!(r >= 0 && r < 360)) r = 0;  // a rotation too large to reduce reads as the start
  static const e_Prize kByStep[] = {e_Prize::Diamonds10,   e_Prize::ThreeObjects, e_Prize::Diamonds10,
                                    e_Prize::Choose,       e_Prize::Diamonds10,   e_Prize::Diamonds15,
                                    e_Prize::Diamonds10,   e_Prize::TwoObjects,   e_Prize::Diamonds10,
                                    e_Prize::Choose,       e_Prize::Diamonds15};
  // This prize lies across the zero mark, so its 30 degrees are tested as two halves before the
  // table is used.
  if (r > 345 || r <= 15) return e_Prize::Diamonds25;
  // Above 15 up to 45 is the first step, above 45 up to 75 the second, and so on.
  const int step = static_cast<int>(std::ceil((r - 15) / 30)) - 1;
  // At 40 degrees, 25 / 30 rounds up to 1, which gives step 0 and ten diamonds; at 75, exactly 2
  // gives step 1 and three objects. The clamp keeps the index within the eleven entries.
  return kByStep[step < 0 ? 0 : (step > 10 ? 10 : step)];
}

void c_PopUpWheel::Pay(e_Prize prize) {
  if (!g_UserData) return;
  switch (prize) {
    case e_Prize::Diamonds25:
    case e_Prize::Diamonds15:
    case e_Prize::Diamonds10:
      g_UserData->AddDiamonds(prize == e_Prize::Diamonds25 ? 25 : prize == e_Prize::Diamonds15 ? 15 : 10, true);
      ShowReward(kDiamondKind);
      break;
    case e_Prize::ThreeObjects:
    case e_Prize::TwoObjects:
      g_UserData->AddInventory(kWheelObject, prize == e_Prize::ThreeObjects ? 3 : 2, false);
      ShowReward(kWheelObject);
      break;
    // Nothing is paid here: the menu pushed now pays when the player picks an offer.
    case e_Prize::Choose:
      if (g_SceneManager) g_SceneManager->PushMenu("choosereward", 0, true);
      break;
  }
}

void c_PopUpWheel::Spin() {
  // The timer is 0 both before a spin and after it. The collect label tells the two apart, as
  // init() hides it and the end of the spin shows it.
  if (m_SpinTimer != 0) return;
  c_InterfaceTouch* button = FindButton("SpinButton");
  c_InterfaceLabel* collect = FindLabel("Collect reward");
  if (button && button->GetOpacity() >= 1 && collect && collect->isVisible()) {
    const float rotation = m_Segments[0] ? m_Segments[0]->getRotation() : 0;
    // The wheel is popped before the prize is paid, because the choice prize pushes a menu that a
    // later pop would take off in its place. The angle was read first, since it belongs to this
    // menu.
    if (g_SceneManager) g_SceneManager->PopMenu(false);
    Pay(PrizeFor(rotation));
    return;
  }
  // From 1.50 to 1.99, so the length of the spin varies as well as its start.
  m_SpinTimer = 1.5f + static_cast<float>(lrand48() % 50) / 100.0f;
  if (button) button->SetOpacity(0.4f);
  if (c_InterfaceLabel* spin = FindLabel("spin")) spin->SetOpacity(0.4f);
}

void c_PopUpWheel::update(float dt) {
  if (m_Active) c_Menu::update(dt);
  // Outside the m_Active test, as is the spin below: both go on while the menu is inactive.
  HoldVideos();
  if (m_SpinTimer == 0) return;
  m_SpinTimer -= dt;
  // The wheel slows down as the timer runs out.
  const float turn = 8 * std::max(m_SpinTimer, 0.0f);
  // The turn is added once per update: 12 degrees with 1.5 left on the timer, 4 with 0.5 left. In
  // the last update the clamp makes it 0, so the wheel does not step backwards.
  for (int i = 0; i < kSegments; ++i) {
    if (m_Segments[i]) m_Segments[i]->setRotation(m_Segments[i]->getRotation() + turn);
    if (m_Texts[i]) m_Texts[i]->setRotation(m_Texts[i]->getRotation() + turn);
  }
  if (m_SpinTimer > 0) return;
  // Exactly 0 marks a wheel at rest, which Spin() and the test above compare with, so the negative
  // remainder is dropped.
  m_SpinTimer = 0;
  if (c_InterfaceTouch* button = FindButton("SpinButton")) button->SetOpacity(1);
  if (c_InterfaceLabel* spin = FindLabel("spin")) {
    spin->SetOpacity(1);
    spin->setVisible(false);
  }
  Show(FindLabel("Collect reward"), true);
}

// ---------------------------------------------------------------- the choice

const c_ChooseReward::s_Candidate c_ChooseReward::kCandidates[22] = {
    {6, 1},   {7, 1},   {26, 1},  {27, 1},  {28, 5},  {34, 8},  {36, 1},  {44, 1},  {47, 3},  {72, 2},  {77, 2},
    {105, 2}, {128, 2}, {134, 9}, {154, 3}, {158, 3}, {180, 3}, {201, 3}, {207, 2}, {208, 2}, {213, 2}, {214, 2},
};

bool c_ChooseReward::init(int value, bool flag) {
  c_Menu::init(value, flag);
  for (s_Offer& offer : m_Offers) offer = s_Offer{};
  for (int i = 0; i < 3; ++i) {
    if (c_InterfaceTouch* item = FindButton(Numbered("item", i).c_str())) item->setScale(2 * Scaling());
  }
  std::vector<s_Offer> candidates;
  for (const s_Candidate& c : kCandidates) {
    // Kind 6 is always offered; the others once the player has had some.
    const bool had = g_UserData && g_UserData->Inventory[c.Kind] != c_UserData::kNeverOwned;
    if (c.Kind != 6 && !had) continue;
    // Adding the divisor less one rounds the division up, so no quantity is 0. A base of 10 to 15
    // gives 10 to 15 with divisor 1, 4 or 5 with divisor 3, and 2 with divisor 8.
    const int quantity = (10 + static_cast<int>(lrand48() % 6) + c.Divisor - 1) / c.Divisor;
    candidates.push_back({c.Kind, quantity});
  }
  // At least 1, since kind 6 passes even without a record; the branches below therefore cover each
  // case.
  m_Candidates = static_cast<int>(candidates.size());

  // Stores the offer before drawing it, and SelectReward() pays from the same slot, so what is
  // shown and what is given agree.
  auto showOffer = [this](int slot, const s_Offer& offer) {
    m_Offers[slot] = offer;
    const c_ObjectList* kind = g_Game ? g_Game->GetObjectKind(offer.Kind) : nullptr;
    if (c_InterfaceTouch* item = FindButton(Numbered("item", slot).c_str()); item && kind) {
      item->SetImage(kind->GetIconResource(), false);
    }
    if (c_InterfaceLabel* number = FindLabel(("Item" + std::to_string(slot) + "Number").c_str())) {
      number->setString("X" + std::to_string(offer.Quantity));
    }
  };
  auto hideSlot = [this](int slot) {
    Show(FindButton(("item" + std::to_string(slot) + "button").c_str()), false);
    Show(FindButton(Numbered("item", slot).c_str()), false);
    Show(FindLabel(("Item" + std::to_string(slot) + "Number").c_str()), false);
  };
  if (m_Candidates == 1) {
    hideSlot(0);
    hideSlot(2);
    showOffer(1, candidates[0]);
  } else if (m_Candidates == 2) {
    hideSlot(1);
    showOffer(0, candidates[0]);
    showOffer(2, candidates[1]);
  } else if (m_Candidates >= 3) {
    // The loop ends because the table's kinds are all different: with three or more candidates and
    // at most two taken, one is left to draw.
    for (int slot = 0; slot < 3; ++slot) {
      // Drawn until the kind differs from those already offered.
      for (;;) {
        const s_Offer& pick = candidates[static_cast<size_t>(lrand48() % m_Candidates)];
        bool taken = false;
        for (int before = 0; before < slot; ++before) taken = taken || m_Offers[before].Kind == pick.Kind;
        if (taken) continue;
        showOffer(slot, pick);
        break;
      }
    }
  }
  return true;
}

void c_ChooseReward::update(float dt) {
  HoldVideos();
  if (m_Active) c_Menu::update(dt);
}

void c_ChooseReward::SelectReward(int index) {
  if (index < 0 || index > 2 || !g_UserData) return;
  const s_Offer& offer = m_Offers[index];
  // The offer is a reference into this menu, so its last use comes before the pop. The recipe
  // check comes last, when the new objects are already in the inventory.
  g_UserData->AddInventory(offer.Kind, offer.Quantity, false);
  ShowReward(offer.Kind);
  if (g_SceneManager) g_SceneManager->PopMenu(false);
  if (g_Game) g_Game->CheckForAvailablerecipe();
}

// ---------------------------------------------------------------- the invitation and the shop

bool c_MenuWatchVideo::init(int value, bool flag) {
  c_Menu::init(value, flag);
  if (c_InterfaceTouch* arrow = FindButton("spinarrow")) arrow->setScale(0.8f * Scaling());
  // A still picture: segment 0 stands at 0 degrees and segment 3 at 90, with no random start, and
  // no update turns them.
  for (int i = 0; i < c_PopUpWheel::kSegments; ++i) {
    if (c_InterfaceTouch* segment = FindButton(Numbered("roue", i).c_str())) {
      segment->setScale(0.8f * Scaling());
      segment->setAnchorPoint(engine::Vec2(0.5f, 0));
      segment->setRotation(30.0f * static_cast<float>(i));
    }
  }
  return true;
}

bool c_MenuShop::init(int value, bool flag) {
  c_Menu::init(value, flag);
  if (c_InterfaceTouch* video = FindButton("menuiconitem0")) video->setScale(2 * Scaling());
  // Surveys are not offered on the desktop.
  Show(FindButton("menuiconitem0_survey"), false);
  Show(FindButton("menubuy0_survey"), false);
  Show(FindButton("menuiclickarea0_survey"), false);
  Show(FindLabel("menu_item0_survey"), false);
  return true;
}

void c_MenuShop::LoadPage(int page) {
  c_Menu::LoadPage(page);
  if (c_InterfaceLabel* diamonds = FindLabel("DiamondsNumber"); diamonds && g_UserData) {
    diamonds->setString(std::to_string(g_UserData->Diamonds));
  }
}

void c_MenuShop::update(float dt) {
  if (!m_Active) return;
  c_Menu::update(dt);
  // Loading the page again at each update keeps the diamond count current while the shop is open.
  LoadPage(m_Page);
  if (c_InterfaceTouch* video = FindButton("menuiconitem0")) {
    // The active picture needs the cooldown to have reached 0, the game to be online and an ad to
    // be available; a missing object counts as not ready.
    const bool ready = g_UserData && g_UserData->VideoCooldown == 0 && g_Game && g_Game->m_Online &&
                       g_GlobalAdManager && g_GlobalAdManager->AdAvailable();
    video->SetImage(ready ? "WatchvideoActive" : "WatchvideoInactive", false);
  }
}
