/*
 * Reveals a two-part hint: the first part on a click, the second once it is paid with diamonds or
 * by a video reward. init fixes the hint id in m_Help, and everything later works on that id, even
 * if the game's current hint moves on. The paid mark in g_UserData is the shared state: Buy and
 * ShowHelp set it, IsPaid reads it, and RevealSecondPart only changes what is on screen.
 */
#include "menus/Help.h"

#include <cstdio>

#include "app/Quillmoor.h"
#include "app/Sound.h"
#include "content/HelpList.h"
#include "game/Game.h"
#include "interface/InterfaceTouch.h"
#include "menus/StoryText.h"
#include "save/UserData.h"
#include "services/AdManager.h"

namespace {

void Show(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

bool Online() { return g_Game && g_Game->m_Online; }

// The video button needs the ad manager and its touch action; while either is missing it
// stays hidden rather than offering what nothing can play.
bool VideoServiceConnected() { return g_GlobalAdManager && c_TouchActions::Find("WatchVideo"); }
// The connection test comes first because it also guards the manager pointer used after it.
bool VideoAvailable() { return VideoServiceConnected() && g_GlobalAdManager->AdAvailable(); }

}  // namespace

c_Help::c_Help(const char* name) : c_Menu(name) {}

c_Help* c_Help::create(const char* name, int value, bool activate) { return Make<c_Help>(name, value, activate); }

// Null without a game or a matching entry; callers then show an empty text.
const c_HelpList* c_Help::Hint() const {
  if (!g_Game) return nullptr;
  for (const auto& hint : g_Game->Helps) {
    if (hint && hint->Id == m_Help) return hint.get();
  }
  return nullptr;
}

// An id outside the table, such as the initial -1, counts as unpaid.
bool c_Help::IsPaid() const {
  return g_UserData && m_Help >= 0 && m_Help < c_UserData::kHints && g_UserData->PaidHint[m_Help] != 0;
}

bool c_Help::init(int value, bool flag) {
  c_Menu::init(value, flag);
  char prompt[256];
  std::snprintf(prompt, sizeof prompt, "(%s)", MenuText("Click to show hint"));
  // Both boxes start with the prompt, even when the second part is paid: its text appears only
  // after a click.
  for (const char* name : {"Help1Description", "Help2Description"}) {
    if (c_InterfaceLabel* label = FindLabel(name)) {
      label->setString(prompt);
      story::SpaceLines(label);
    }
  }
  m_Help = g_Game ? g_Game->getCurrentHelp() : -1;
  const float s = static_cast<float>(g_GlobalScaling);
  c_InterfaceTouch* video = FindButton("WatchVideo");
  c_InterfaceTouch* diamond = FindButton("Diamond");
  c_InterfaceLabel* price = FindLabel("15");
  if (video) video->setScale(1.5f * s);
  if (diamond) diamond->setScale(1.5f * s);
  if (IsPaid()) {
    Show(diamond, false);
    Show(price, false);
    Show(video, false);
  } else {
    // Unpaid, the second box and its click area stay hidden until RevealSecondPart shows them.
    Show(FindButton("clickhelp2"), false);
    Show(FindLabel("Help2Description"), false);
  }
  // Only the look changes here; the refusal itself is in Buy.
  if (!g_UserData || g_UserData->Diamonds < kPrice) {
    if (price) {
      price->setColor(engine::Color3B(140, 24, 15));
      price->SetOpacity(0.5f);
    }
    if (diamond) diamond->SetOpacity(0.5f);
  }
  if (!VideoServiceConnected()) {
    Show(video, false);
  } else if (video && !VideoAvailable()) {
    video->SetOpacity(0.5f);
    video->SetImage("WatchvideoInactive", false);
  }
  return true;
}

// Never makes the button visible, so one hidden because the hint is paid stays hidden while its
// image and opacity are refreshed.
void c_Help::UpdateVideoButton() {
  c_InterfaceTouch* video = FindButton("WatchVideo");
  if (!video) return;
  if (!VideoServiceConnected()) {
    video->setVisible(false);
    return;
  }
  const bool ready = g_UserData && g_UserData->VideoCooldown == 0 && Online() && VideoAvailable();
  video->SetOpacity(ready ? 1.0f : 0.5f);
  video->SetImage(ready ? "WatchvideoActive" : "WatchvideoInactive", false);
}

void c_Help::update(float dt) {
  if (m_Active) c_Menu::update(dt);
  // Runs even while the screen is inactive, so the button follows the cooldown and connection all
  // the time.
  UpdateVideoButton();
}

void c_Help::LoadPage(int page) { m_Page = page; }

// Does not test payment; callers must have settled it.
void c_Help::RevealSecondPart() {
  const c_HelpList* hint = Hint();
  if (c_InterfaceLabel* second = FindLabel("Help2Description")) {
    second->setVisible(true);
    second->setString(hint && hint->Text2 ? *hint->Text2 : "");
  }
  Show(FindButton("clickhelp2"), true);
  Show(FindLabel("15"), false);
  Show(FindButton("Diamond"), false);
  Show(FindButton("WatchVideo"), false);
}

bool c_Help::Buy() {
  // Exactly 15 diamonds are enough and leave 0; 14 are refused with nothing changed.
  if (!g_UserData || g_UserData->Diamonds < kPrice) return false;
  g_UserData->SetPaidHint(m_Help);
  g_UserData->AddDiamonds(-kPrice, true);
  return true;
}

void c_Help::MenuItemClick(int index) {
  if (g_Sound) g_Sound->playSound("sound_menu_click", 100);
  const c_HelpList* hint = Hint();
  switch (index) {
    case 0:
      if (c_InterfaceLabel* first = FindLabel("Help1Description")) {
        first->setString(hint && hint->Text1 ? *hint->Text1 : "");
      }
      break;
    case 1:
      // Does nothing for a paid hint, so a repeated click cannot charge again.
      if (!IsPaid() && Buy()) RevealSecondPart();
      break;
    case 2:
      // Buy is reached only while unpaid. A paid hint goes straight to the text; a failed purchase
      // leaves the screen as it was.
      if (!IsPaid() && !Buy()) break;
      RevealSecondPart();
      break;
    default:
      break;
  }
}

void c_Help::ShowHelp() {
  // Marks the hint paid without touching the diamonds, then saves at once so that the reward is
  // kept.
  if (g_UserData) g_UserData->SetPaidHint(m_Help);
  RevealSecondPart();
  if (g_UserData) g_UserData->SaveUserData();
}
