/*
 * Shows a chain of tutorial pages in one box, each page naming its follower in Next and -1 ending
 * the chain. LoadPage lays a page out from its whole text, then either leaves it whole or empties
 * the label for update to type it out through m_Typing. Keys reach SelectItem, which first
 * completes the text and on the next press turns the page or closes. m_Closing, once set, stops
 * the later steps from touching a menu that has been popped.
 */
#include "menus/Tutorial.h"

#include <algorithm>
#include <cmath>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "content/TutorialList.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "save/UserData.h"
#include "services/Statistics.h"

namespace {

// The one page whose end shows the social page's button.
constexpr int kSocialPage = 3;

float S() { return static_cast<float>(g_GlobalScaling); }
float H() { return static_cast<float>(GetVisibleHeight()); }

// Keeps the node's x, and accepts null so that callers can pass on a failed lookup.
void SetY(engine::Node* node, float y) {
  if (node) node->setPosition(node->getPositionX(), y);
}

void Show(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

}  // namespace

c_Tutorial::c_Tutorial(const char* name) : c_Menu(name) {}

c_Tutorial* c_Tutorial::create(const char* name, int value, bool activate) {
  return Make<c_Tutorial>(name, value, activate);
}

bool c_Tutorial::init(int value, bool flag) {
  m_Tutorial = value;
  c_Menu::init(value, flag);
  if (c_InterfaceLabel* text = FindLabel("TutorialText")) {
    text->setVerticalAlignment(engine::TextVAlignment::CENTER);
    story::SpaceLines(text);
  }
  Show(FindButton("facebooklike"), false);
  m_Completed = false;
  return true;
}

// m_Closing is set before the pop, so LoadPage and update do nothing if they are still called
// afterwards.
void c_Tutorial::Close() {
  m_Closing = true;
  if (g_SceneManager) g_SceneManager->PopMenu(true);
}

// Sorts the corners, refuses a rectangle wholly outside and cuts the rest to the screen. On 800 by
// 600, (-50, 100)-(200, 50) becomes (0, 50)-(200, 100), while one starting at x 801 returns false,
// sorted but not cut.
bool c_Tutorial::ClampHighlight(int width, int height, int* x1, int* y1, int* x2, int* y2) {
  if (*x1 > *x2) std::swap(*x1, *x2);
  if (*y1 > *y2) std::swap(*y1, *y2);
  if (*x2 < 0 || *y2 < 0 || *x1 > width || *y1 > height) return false;
  *x1 = std::clamp(*x1, 0, width);
  *x2 = std::clamp(*x2, 0, width);
  *y1 = std::clamp(*y1, 0, height);
  *y2 = std::clamp(*y2, 0, height);
  return true;
}

// Page 0 shows m_Tutorial itself; any other number first moves on to the current page's Next. The
// number is a mere counter and does not select a page.
void c_Tutorial::LoadPage(int page) {
  if (m_Closing) return;
  m_Completed = false;
  c_TutorialList* current = g_Game ? g_Game->GetTutorial(m_Tutorial) : nullptr;
  if (page != 0 && current) {
    const int next = current->Next;
    c_TutorialList* following = next == -1 ? nullptr : g_Game->GetTutorial(next);
    // m_Shown holds the pages this menu has displayed, so a chain such as 5, 6, 5 ends instead of
    // going round for ever.
    if (next != -1 && following && m_Shown.count(next)) {
      engine::logError("tutorial: page %d leads back to page %d: the chain loops; the tutorial ends", m_Tutorial, next);
      following = nullptr;
    } else if (next != -1 && !following) {
      engine::logError("tutorial: page %d leads to page %d, which is not defined; the tutorial ends", m_Tutorial, next);
    }
    // Also the ordinary end: with Next at -1 there is no follower, and the tutorial closes without
    // an error.
    if (!following) {
      Close();
      return;
    }
    m_Tutorial = next;
    current = following;
  }
  if (!current) {
    engine::logError("tutorial: page %d is not defined; nothing is shown", m_Tutorial);
    Close();
    SendStatistic("Tutorial", m_Tutorial);
    SendStatistic("TutorialPage", page);
    return;
  }
  m_Shown.insert(m_Tutorial);

  const float s = S();
  c_InterfaceLabel* text = FindLabel("TutorialText");
  c_InterfaceTouch* box = FindButton("menubackground_small");
  c_InterfaceTouch* next = FindButton("arrownext");
  c_InterfaceTouch* menuClose = FindButton("menuclose");
  c_InterfaceTouch* close = FindButton("closetutorial");
  c_InterfaceTouch* icon = FindButton("tutorial_icon");
  c_InterfaceTouch* flash = FindButton("flash");

  const std::string whole = current->GetText();
  m_Typing.Start(whole);
  // A page that is not typed out must count as done, or the first key press would be spent on
  // completing text already shown.
  m_Typing.Complete();
  if (text) {
    text->setVisible(!whole.empty());
    // Measured on the whole text, so the box has its final size while a slow page is still filling
    // it.
    m_Lines = story::LineCount(*text, whole, engine::Device::getCurrentLanguage());
    text->setString(whole);
  } else {
    m_Lines = whole.empty() ? 0 : 1;
  }
  Show(box, !whole.empty());
  if (m_Lines > story::kBoxLines) {
    engine::logWarning("tutorial: page %d takes %d lines; the box holds %d", m_Tutorial, m_Lines, story::kBoxLines);
  }
  SetY(text, H() / 2);
  static const float kOffsets[] = {0, -39, -50, -65, -80, -95, -110};
  // The table is indexed by line count, with 6 as the last entry: three lines at a scaling of 2
  // put the buttons 65 * 2 = 130 pixels from the middle.
  float g = whole.empty() ? 0 : kOffsets[std::min(m_Lines, 6)] * s;
  g += H() / 2;
  SetY(close, g);
  SetY(icon, g + 25 * s);
  SetY(box, H() / 2);

  int x1 = current->HighlightX1, y1 = current->HighlightY1, x2 = current->HighlightX2, y2 = current->HighlightY2;
  bool highlight = current->HasHighlight;
  // The page about low hearts frames room for every heart a player can reach; it ends
  // with the hearts shown now.
  float heartsLeft = 0, heartsRight = 0;
  if (highlight && current->TriggerType == c_TutorialList::HpLow && g_MainInterface &&
      g_MainInterface->HeartsRow(&heartsLeft, &heartsRight)) {
    const int margin = static_cast<int>(std::lround(3 * s));
    const int right = static_cast<int>(std::ceil(heartsRight)) + margin;
    // Moves whichever x is the larger, and just inward: a frame from 10 to 400 with hearts ending
    // at 250 is cut to 250, but hearts past 400 leave it alone.
    if (std::min(x1, x2) < right && right < std::max(x1, x2)) (x1 < x2 ? x2 : x1) = right;
  }
  if (highlight && !ClampHighlight(GetVisibleWidth(), GetVisibleHeight(), &x1, &y1, &x2, &y2)) {
    engine::logError("tutorial: page %d highlights (%d, %d)-(%d, %d), outside the screen; the page shows without it",
                     m_Tutorial, current->HighlightX1, current->HighlightY1, current->HighlightX2,
                     current->HighlightY2);
    highlight = false;
  }
  // A highlighted page keeps its buttons too: without them nothing would close it.
  if (highlight) {
    // The flash starts at its brightest, 0.8, so the first step has to go down.
    m_FlashStep = -0.02f;
    if (flash) {
      flash->setVisible(true);
      flash->SetOpacity(0.8f);
    }
  } else {
    Show(flash, false);
  }
  // Has to come before the slow case below, which hides these buttons again until the text is out.
  ShowEndOfPageButtons(*current);
  SetY(current->Next == -1 ? menuClose : next, g);

  m_Slow = current->SlowOutput;
  // Typing starts over from nothing; the buttons come back when update receives DueWhileDone.
  if (m_Slow) {
    Show(next, false);
    Show(close, false);
    Show(menuClose, false);
    m_Typing.Start(whole);
    if (text) text->setString("");
  }
  if (!whole.empty() && box) box->SetImage(story::BoxImage(m_Lines).c_str(), false);

  if (highlight && flash) {
    // The unit of the highlight's scale is the picture of "menutransparentTop".
    const c_InterfaceTouch* unit = FindButton("menutransparentTop");
    const engine::Size size = unit ? unit->getContentSize() : flash->getContentSize();
    flash->setAnchorPoint(engine::Vec2(0, 1));
    flash->setPosition(static_cast<float>(x1), static_cast<float>(y1));
    // An empty picture size would divide by zero, so the scale is then left as it was. A frame 200
    // wide over a picture 50 wide gives a scale of 4.
    if (size.width > 0 && size.height > 0) {
      flash->setScaleX(static_cast<float>(x2 - x1) / size.width);
      flash->setScaleY(static_cast<float>(y2 - y1) / size.height);
    }
  }

  // Applied last, on top of the absolute heights set above, so the shift of one page does not add
  // to that of the next. The highlight keeps its own place.
  const float shift = static_cast<float>(current->PosY) * s;
  for (engine::Node* node : {static_cast<engine::Node*>(box), static_cast<engine::Node*>(next),
                             static_cast<engine::Node*>(menuClose), static_cast<engine::Node*>(close),
                             static_cast<engine::Node*>(icon), static_cast<engine::Node*>(text)}) {
    if (node) SetY(node, node->getPositionY() + shift);
  }

  // The page counts as read once it is displayed, not when the player leaves it.
  if (g_UserData) g_UserData->ReadTutorial(m_Tutorial);
  m_Page = page;
}

void c_Tutorial::ShowEndOfPageButtons(const c_TutorialList& page) {
  const bool last = page.Next == -1;
  Show(FindButton("arrownext"), !last);
  Show(FindButton("closetutorial"), true);
  Show(FindButton("menuclose"), last);
}

void c_Tutorial::update(float dt) {
  if (m_Active) c_Menu::update(dt);
  if (m_Tutorial == -1 || m_Closing) return;
  // Enter or Space: the page whole, then the next one.
  if (m_Active && g_Input && g_Input->ConsumeActionKey()) SelectItem();
  // SelectItem may just have closed the tutorial.
  if (m_Closing) return;

  if (c_InterfaceTouch* flash = FindButton("flash"); flash && flash->isVisible()) {
    // Swings between 0 and 0.8 in steps of 0.02 a frame, 40 frames each way. The value is held at
    // the limit as the direction turns.
    float opacity = flash->GetOpacity() + m_FlashStep;
    if (opacity <= 0) {
      opacity = 0;
      m_FlashStep = 0.02f;
    } else if (opacity >= 0.8f) {
      opacity = 0.8f;
      m_FlashStep = -0.02f;
    }
    flash->SetOpacity(opacity);
  }

  if (!m_Slow) return;
  switch (m_Typing.Step(dt)) {
    case story::c_Typing::Added:
      if (c_InterfaceLabel* text = FindLabel("TutorialText")) text->setString(m_Typing.Shown());
      break;
    case story::c_Typing::DueWhileDone:
      if (const c_TutorialList* page = g_Game ? g_Game->GetTutorial(m_Tutorial) : nullptr) {
        ShowEndOfPageButtons(*page);
      }
      Show(FindButton("facebooklike"), m_Tutorial == kSocialPage);
      break;
    case story::c_Typing::Waiting:
      break;
  }
  // Picks up a text completed by SkipText as well as one typed to its end.
  if (m_Typing.Done()) m_Completed = true;
}

// Completes the text and leaves the buttons alone; on a slow page they still wait for the delay to
// run out.
void c_Tutorial::SkipText() {
  if (m_Tutorial == -1) return;
  m_Typing.Complete();
  if (c_InterfaceLabel* text = FindLabel("TutorialText")) text->setString(m_Typing.Text());
}

bool c_Tutorial::IsCompleted() { return m_Completed; }

bool c_Tutorial::Navigate(c_Input::e_Nav nav) {
  switch (nav) {
    case c_Input::e_Nav::Up:
    case c_Input::e_Nav::Down:
    case c_Input::e_Nav::Left:
    case c_Input::e_Nav::Right:
      // The box stands over a world the player walks in: the arrows walk, they do not
      // wander over the box's buttons (Space or Enter turn its page, a tap its buttons).
      return true;
    case c_Input::e_Nav::Press: break;
    default: return c_Menu::Navigate(nav);
  }
  // The same key also reads as the action key: it turns the page once, not twice.
  if (g_Input) g_Input->ConsumeActionKey();
  SelectItem();
  return true;
}

// On a slow page the first press completes the text and the second moves on. A page that can no
// longer be found closes the tutorial like a last page.
void c_Tutorial::SelectItem() {
  if (!m_Typing.Done()) {
    SkipText();
    return;
  }
  const c_TutorialList* page = g_Game ? g_Game->GetTutorial(m_Tutorial) : nullptr;
  if (!page || page->Next == -1) {
    Close();
  } else {
    // Counting up from 0 never gives 0 again, so LoadPage follows Next instead of showing the same
    // page.
    LoadPage(m_Page + 1);
  }
}
