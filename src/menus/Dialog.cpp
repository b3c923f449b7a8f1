/*
 * Runs a conversation as a chain of quests, where each quest is one page and its Next names the
 * page that follows. LoadPage lays a page out and starts its typing, update passes the typed text
 * to the label, and once the text is whole CompletePage settles the items, the rewards and the
 * completed mark. SelectItem finishes the typing or moves on, and a chain that ends or breaks asks
 * for the menu to be popped. Losing its parent triggers Close, which fires the tutorials and the
 * action tied to the last page shown. m_Closing means the pop was requested, m_Closed that Close
 * has run.
 */
#include "menus/Dialog.h"

#include <cstdio>

#include "app/Input.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "app/Sound.h"
#include "app/Sprite.h"
#include "content/NPC.h"
#include "content/ObjectList.h"
#include "content/Quest.h"
#include "engine/Log.h"
#include "game/Game.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

// The dialogue whose closing throws the player through the cliff's new way up, and
// the two that set the stage with sound and over the black fader.
constexpr int kGrapplingPage = 244;
// init compares this and the next constant with the opening page only, so a chain that reaches
// either page later gets none of that staging. RunClosingAction handles the same pages as plain
// cases 221 and 254; renumbering one means changing both places.
constexpr int kRecordPage = 221;
constexpr int kChapterSixPage = 254;

float S() { return static_cast<float>(g_GlobalScaling); }
float W() { return static_cast<float>(GetVisibleWidth()); }
float H() { return static_cast<float>(GetVisibleHeight()); }

// Accepts null, so a layout without one of the looked-up nodes is still laid out.
void SetY(engine::Node* node, float y) {
  if (node) node->setPosition(node->getPositionX(), y);
}

void Show(engine::Node* node, bool visible) {
  if (node) node->setVisible(visible);
}

// Not the same as holding one now: whatever differs from the kNeverOwned mark counts. A kind
// outside the inventory array reads as never owned.
bool EverOwned(int kind) {
  return g_UserData && kind >= 0 && kind < c_UserData::kObjectKinds &&
         g_UserData->Inventory[kind] != c_UserData::kNeverOwned;
}

c_Map* LiveMap() { return g_Game ? g_Game->m_Map : nullptr; }

// The visitor leaves (its tile plays the leaving fade).
void RemoveVisitor() {
  if (c_Map* map = LiveMap()) map->SendVisitorAway();
}

void Teleport(int column, int row, const char* map) {
  if (g_Game) g_Game->Teleport(column, row, map);
}

void DialogBubble(int x, int y) {
  if (c_Map* map = LiveMap()) {
    if (c_Tile* tile = map->GetTile(x, y)) tile->SetDialogBubble();
  }
}

void SetTradeKind(int npc, int kind) {
  if (c_NPC* definition = g_Game ? g_Game->GetNPC(npc) : nullptr) definition->TradeKind = kind;
}

void Save() {
  if (g_UserData) g_UserData->SaveUserData();
}

}  // namespace

c_Dialog::c_Dialog(const char* name) : c_Menu(name) {}

c_Dialog* c_Dialog::create(const char* name, int value, bool activate) {
  return Make<c_Dialog>(name, value, activate);
}

// The value is the number of the opening page, kept in m_Quest; LoadPage(0) then loads that page
// itself rather than its Next.
bool c_Dialog::init(int value, bool flag) {
  m_Quest = value;
  m_RewardTimer = 0;
  // The reference from new belongs to this class, apart from the one addChild takes. Close or the
  // destructor gives it back, whichever comes first.
  m_RewardSprite = new c_Sprite();
  m_RewardSprite->setGlobalZOrder(3.0f);
  m_RewardSprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  m_RewardSprite->setScale(S());
  m_RewardSprite->setVisible(false);
  c_Menu::init(value, flag);
  if (c_InterfaceLabel* text = FindLabel("DialogText")) {
    text->setVerticalAlignment(engine::TextVAlignment::CENTER);
    story::SpaceLines(text);
  }
  addChild(m_RewardSprite);
  m_RewardSprite->setPosition(W() / 2, 200 * S() + H() / 2);
  if (m_Quest == kChapterSixPage) {
    // Lifts the text, the box and the three buttons to the same global order, above the reward
    // sprite's 3, so that they stay together in front of the black fader.
    for (const char* name : {"closetutorial", "arrownext", "menuclose", "menubackground_small"}) {
      if (c_InterfaceTouch* button = FindButton(name)) button->setGlobalZOrder(100);
    }
    if (c_InterfaceLabel* text = FindLabel("DialogText")) text->setGlobalZOrder(100);
  }
  if (m_Quest == kRecordPage && g_Sound) {
    g_Sound->playSound("disc_scratch", 100);
    g_Sound->SetAmbient("music_4", 0);
  }
  if (g_Player) g_Player->StopMoving();
  return true;
}

// Returns the page, or null after logging the reason and asking for the menu to be popped. The
// loop test applies only to followed pages, so loading the opening page again is not taken for a
// loop.
c_Quest* c_Dialog::PageOrClose(int id, const char* why, bool followed) {
  c_Quest* quest = g_Game ? g_Game->GetQuest(id) : nullptr;
  const char* fault = nullptr;
  if (!quest) fault = "is not defined";
  if (quest && followed && m_Shown.count(id)) fault = "was shown before: the chain loops";
  if (!fault) return quest;
  engine::logError("dialogue: page %d (%s) %s; the dialogue ends at page %d", id, why, fault, m_LastShown);
  m_Closing = true;
  if (g_SceneManager) g_SceneManager->PopMenu(true);
  return nullptr;
}

// Only zero or non-zero matters in the argument: 0 loads m_Quest itself, anything else follows the
// current page's Next, whatever the number. Next == -1 ends the dialogue.
void c_Dialog::LoadPage(int page) {
  if (m_Closing) return;
  c_Quest* quest = nullptr;
  if (page != 0) {
    c_Quest* current = g_Game ? g_Game->GetQuest(m_Quest) : nullptr;
    if (!current || current->Next == -1) {
      m_Closing = true;
      if (g_SceneManager) g_SceneManager->PopMenu(true);
      return;
    }
    quest = PageOrClose(current->Next, "the next page", true);
    if (!quest) return;
    m_Quest = current->Next;
  } else {
    quest = PageOrClose(m_Quest, "the first page", false);
    if (!quest) {
      m_Quest = -1;
      return;
    }
  }
  // Recorded only once the page is known to exist. When a Next turns out broken, m_LastShown still
  // names the last good page, and Close acts on that one.
  m_Shown.insert(m_Quest);
  m_LastShown = m_Quest;

  c_InterfaceLabel* text = FindLabel("DialogText");
  const std::string whole = quest->GetText();
  if (text) {
    // Counted on the whole text up front, because the button heights and the box picture below
    // depend on it before any letter is typed.
    m_Lines = story::LineCount(*text, whole, engine::Device::getCurrentLanguage());
    text->setString("");
  } else {
    m_Lines = whole.empty() ? 0 : 1;
  }
  if (m_Lines > story::kBoxLines) {
    engine::logWarning("dialogue: page %d takes %d lines; the box holds %d", m_Quest, m_Lines, story::kBoxLines);
  }
  m_Typing.Start(whole);

  // Runs as page 244 opens after another page; a dialogue that starts on 244 skips it. Each tile
  // of column 52, rows 39 to 41, is fetched after its replacement, so the unblocking applies to
  // what now stands there.
  if (page != 0 && m_Quest == kGrapplingPage) {
    if (g_UserData) g_UserData->SetCondition(23);
    if (c_Map* map = LiveMap()) {
      const char* frames[] = {"2490", "2491", "2492"};
      for (int i = 0; i < 3; ++i) {
        map->ReplaceTile(52, 39 + i, frames[i]);
        if (c_Tile* tile = map->GetTile(52, 39 + i)) {
          tile->Block = 0;
          tile->NoMonster = true;
        }
      }
    }
    if (g_UserData) g_UserData->AddInventory(104, -1, true);
    if (g_Sound) g_Sound->playSound("grapplinghook", 100);
  }

  const float s = S();
  SetY(text, 150 * s + H() / 2);
  // Indexed by line count: the more lines, the lower the buttons. Three lines put them 85 * s
  // above the middle, six or more 40 * s, and an empty text exactly at the middle.
  static const float kOffsets[] = {0, 111, 100, 85, 70, 55, 40};
  float b = m_Lines <= 0 ? 0 : kOffsets[m_Lines > 6 ? 6 : m_Lines] * s;
  b += H() / 2;
  c_InterfaceTouch* close = FindButton("closetutorial");
  c_InterfaceTouch* frame = FindButton("cadre_perso");
  c_InterfaceTouch* face = FindButton("icon_perso");
  c_InterfaceTouch* menuClose = FindButton("menuclose");
  c_InterfaceTouch* next = FindButton("arrownext");
  c_InterfaceTouch* box = FindButton("menubackground_small");
  SetY(close, b);
  SetY(frame, b + 20 * s);
  SetY(face, b + 15 * s);
  SetY(menuClose, b - 2 * s);
  SetY(next, b - 2 * s);
  Show(next, false);
  Show(close, false);
  Show(menuClose, false);

  if (quest->Self) {
    Show(frame, false);
    Show(face, false);
    SetY(text, H() / 2 - 100 * s);
    SetY(box, H() / 2 - 100 * s);
    // The box drops from 150 * s above the middle to 100 * s below it, so the buttons drop by the
    // same 250 * s. With three lines the close button goes from 85 * s to -165 * s.
    for (c_InterfaceTouch* button : {close, next, menuClose}) {
      if (button) SetY(button, button->getPositionY() - 250 * s);
    }
    if (g_Player) g_Player->SetAllImage("Arret_Devant", true);
  } else {
    Show(frame, true);
    Show(face, true);
    SetY(box, 150 * s + H() / 2);
    const c_NPC* giver = g_Game ? g_Game->GetNPC(quest->Giver) : nullptr;
    // Without a known giver the face is hidden, but its frame stays visible.
    if (face && giver) {
      const std::string picture = std::string(giver->Resource) + "_face";
      face->SetImage(picture.c_str(), false);
      face->setScale(2 * s);
    } else if (face) {
      Show(face, false);
    }
  }
  if (!whole.empty() && box) box->SetImage(story::BoxImage(m_Lines).c_str(), false);

  m_Completed = false;
  // Takes effect when the page opens, not when it has been read; -1 means the page sets no
  // condition.
  if (quest->SetCondition != -1) {
    if (c_Map* map = LiveMap()) map->SetConditionsTiles(quest->SetCondition, -1);
    if (g_UserData) g_UserData->SetCondition(quest->SetCondition);
  }
  m_Page = page;
}

// The arrow and the closing button exclude each other: the arrow shows while a Next exists, the
// other on the last page. A missing quest counts as the last page.
void c_Dialog::ShowEndOfPageButtons() {
  const c_Quest* quest = g_Game ? g_Game->GetQuest(m_Quest) : nullptr;
  const bool last = !quest || quest->Next == -1;
  Show(FindButton("arrownext"), !last);
  Show(FindButton("closetutorial"), true);
  Show(FindButton("menuclose"), last);
}

// m_Completed is set before the early return, so a missing quest or record cannot leave SelectItem
// waiting forever.
void c_Dialog::CompletePage() {
  c_Quest* quest = g_Game ? g_Game->GetQuest(m_Quest) : nullptr;
  m_Completed = true;
  if (!quest || !g_UserData) return;
  // A page read again (a dialogue opened a second time) gives nothing more, unless the
  // quest is one that repeats.
  const bool firstTime = m_Quest < 0 || m_Quest >= c_UserData::kQuests || !g_UserData->CompletedQuest[m_Quest];
  // Must be decided before SetCompletedQuest below, which would make a first reading look like a
  // repeat. A page number outside the record's array counts as a first reading.
  if (firstTime || quest->Repeatable) {
    quest->RemoveItems();
    quest->GiveRewards();
  }
  g_UserData->SetCompletedQuest(m_Quest);
  // Redirects the chain by writing Next into the quest that GetQuest returned; LoadPage reads it
  // from there when the page is turned.
  if (m_Quest == 29 && EverOwned(13) && EverOwned(20)) quest->Next = 28;
  if (m_Quest == 21 && EverOwned(75)) {
    // Page 22 is jumped over, so it is marked completed here as if it had been read.
    g_UserData->SetCompletedQuest(22);
    quest->Next = 23;
  }
  if (m_Quest == 6) g_UserData->SetCompletedQuest(62);
  if (g_Game) g_Game->CheckForAvailablerecipe();
}

void c_Dialog::update(float dt) {
  if (m_Active) c_Menu::update(dt);
  if (m_Quest == -1 || m_Closing) return;
  // Enter or Space: the page whole, then the next one.
  if (m_Active && g_Input && g_Input->ConsumeActionKey()) SelectItem();
  // SelectItem may have ended the dialogue through LoadPage, and a closing dialogue must not type
  // or complete anything more.
  if (m_Closing) return;

  switch (m_Typing.Step(dt)) {
    case story::c_Typing::Added:
      if (c_InterfaceLabel* text = FindLabel("DialogText")) text->setString(m_Typing.Shown());
      break;
    case story::c_Typing::DueWhileDone:
      ShowEndOfPageButtons();
      break;
    case story::c_Typing::Waiting:
      break;
  }
  // LoadPage clears m_Completed, so this runs once per page, whether the text typed itself out or
  // was skipped.
  if (!m_Completed && m_Typing.Done()) CompletePage();
  UpdateReward(dt);
}

// Chooses by the kind's Type where on the screen the reward flies to. An unknown kind gets type -1
// and takes the default spot.
void c_Dialog::RewardTarget(int kind, float* x, float* y) {
  const float s = S(), w = W();
  const c_ObjectList* definition = g_Game ? g_Game->GetObjectKind(kind) : nullptr;
  const int type = definition ? definition->Type : -1;
  switch (type) {
    case 0: case 8: case 12: case 11:
      *x = w / 2 - 160 * s;
      *y = 75 * s;
      break;
    case 2: case 7:
      *x = w / 2 - 80 * s;
      *y = 75 * s;
      break;
    case 3:
      *x = kind == 111 ? 80 * s : w / 2;
      *y = kind == 111 ? 90 * s : 75 * s;
      break;
    case 5:
      *x = 35 * s;
      *y = 145 * s;
      break;
    case 6: {
      // Where the heart container joins the row of hearts.
      static const int kHearts[] = {119, 149, 181, 212, 243, 274, 305, 336, 367, 398, 429, 460, 491, 522, 563};
      // Four health points make one heart, held between 1 and 15 to stay inside the table. A MaxHp
      // of 12 gives 3 hearts, so kHearts[2] = 181 and x = 196 * s.
      int hearts = g_UserData ? g_UserData->MaxHp / 4 : 1;
      if (hearts < 1) hearts = 1;
      if (hearts > 15) hearts = 15;
      *x = static_cast<float>(kHearts[hearts - 1]) * s + 15 * s;
      *y = 25 * s;
      break;
    }
    case 10:
      *x = w - 220 * s;
      *y = 95 * s;
      break;
    default:
      *x = w / 2 + 80 * s;
      *y = 75 * s;
      break;
  }
}

// The timer stands still while the page is typing, so the animation starts only when the text is
// whole.
void c_Dialog::UpdateReward(float dt) {
  if (!m_RewardSprite) return;
  if (m_RewardTimer <= 0 || !m_Typing.Done()) {
    if (m_RewardTimer <= 0) m_RewardSprite->setVisible(false);
    return;
  }
  const float s = S();
  m_RewardTimer -= dt;
  m_RewardSprite->setVisible(true);
  const float t = m_RewardTimer;
  // From 2.5 the icon fades in until 2.2, out until 1.9, then in again, which makes it blink once.
  // The 0.1 opacity step is per call and does not scale with dt.
  if (t > 1) {
    m_RewardSprite->setScale(4 * s);
    const float opacity = m_RewardSprite->GetOpacity();
    if (t > 2.2f || t <= 1.9f) {
      m_RewardSprite->SetOpacity(opacity + 0.1f > 1 ? 1 : opacity + 0.1f);
    } else {
      m_RewardSprite->SetOpacity(opacity - 0.1f < 0 ? 0 : opacity - 0.1f);
    }
  } else if (t > 0) {
    // In the last second t falls from 1 to 0 while the icon slides to its target and shrinks from
    // 4 * s to 2 * s. At t = 0.5 it is halfway there at 3 * s.
    float targetX, targetY;
    RewardTarget(m_RewardKind, &targetX, &targetY);
    const float startX = W() / 2, startY = 200 * s + H() / 2;
    m_RewardSprite->setScale((0.5f + 0.5f * t) * 4 * s);
    m_RewardSprite->setPosition(startX + (1 - t) * (targetX - startX), startY + (1 - t) * (targetY - startY));
  } else {
    m_RewardTimer = 0;
    m_RewardSprite->setVisible(false);
  }
}

// There is a single sprite and timer, so a second reward shown before the first has finished
// replaces it. Opacity starts at 0 for the fade in.
void c_Dialog::ShowReward(int index) {
  if (!m_RewardSprite) return;
  const c_ObjectList* kind = g_Game ? g_Game->GetObjectKind(index) : nullptr;
  m_RewardTimer = 2.5f;
  m_RewardSprite->setPosition(W() / 2, 200 * S() + H() / 2);
  if (kind) m_RewardSprite->SetImage(kind->GetIconResource(), false);
  m_RewardSprite->setScale(4 * S());
  m_RewardSprite->SetOpacity(0);
  m_RewardKind = index;
  if (g_Sound) g_Sound->playSound("sound_got_special_item", 80);
}

void c_Dialog::SkipText() {
  if (m_Quest == -1) return;
  m_Typing.Complete();
  if (c_InterfaceLabel* text = FindLabel("DialogText")) text->setString(m_Typing.Text());
}

bool c_Dialog::IsCompleted() { return m_Completed; }

bool c_Dialog::Navigate(c_Input::e_Nav nav) {
  if (nav != c_Input::e_Nav::Press) return c_Menu::Navigate(nav);
  // The same key also reads as the action key: it turns the page once, not twice.
  if (g_Input) g_Input->ConsumeActionKey();
  SelectItem();
  return true;
}

// Typing done is not enough to turn the page: m_Completed must be set too, so a quick second press
// cannot skip CompletePage and its rewards.
void c_Dialog::SelectItem() {
  if (!m_Typing.Done()) {
    SkipText();
  } else if (m_Completed) {
    LoadPage(m_Page + 1);
  }
}

// Matches the last page shown, not the one that opened the dialogue. Returns whether that page has
// an action.
bool c_Dialog::RunClosingAction(int last) {
  switch (last) {
    case 100:
      if (g_SceneManager) g_SceneManager->PushMenu("menunpcshop", 23, true);
      SetTradeKind(23, c_NPC::Sells);
      DialogBubble(28, 13);
      return true;
    case 166:
      SetTradeKind(49, c_NPC::Converts);
      DialogBubble(8, 19);
      return true;
    case 221:
      if (g_Game) g_Game->m_StoryTimerB = 1.0f;
      if (g_Sound) g_Sound->SetAmbient("music_16", 70);
      return true;
    case 222:
      if (g_Game) g_Game->m_StoryTimerB = 1.0f;
      return true;
    case 223:
    case 224:
      if (g_Game) g_Game->m_StoryTimerB = 0.05f;
      return true;
    case 230:
      // Sent away before Teleport is called, since the visitor is looked up on the map that is
      // live at that moment.
      RemoveVisitor();
      if (g_UserData) g_UserData->SetIntroCompleted();
      return true;
    case 233:
      RemoveVisitor();
      Teleport(57, 35, "futuretowncenter");
      return true;
    case 239: case 245: case 253: case 264: case 270: case 283:
      RemoveVisitor();
      return true;
    case 240:
      RemoveVisitor();
      Teleport(52, 41, "dinoland");
      return true;
    case 246:
    case 259:
      RemoveVisitor();
      Teleport(46, 40, "futuretowncenter");
      return true;
    case 250:
      RemoveVisitor();
      Teleport(10, 10, "woodenhouse1");
      return true;
    case 254:
      if (g_Game) {
        // The arrival on the ship held the screen black behind this page (its texts sit
        // above the fader): the fade back in runs on, under the chapter card.
        g_Game->m_FadeSpeed = -0.05f;
        g_Game->m_TransitionRunning = 1;
      }
      if (g_SceneManager) g_SceneManager->PushMenu("chapter", 6, true);
      // Set before Save so that the saved record includes it; the same order holds for condition
      // 135 below.
      if (g_UserData) g_UserData->SetFirstLaunch(6);
      Save();
      return true;
    case 255:
      if (g_Game) g_Game->SetTransit("icekingdom", 40, 64, 0.01f);
      return true;
    case 275:
      RemoveVisitor();
      if (g_Game && 81 < content::kMaxRecipes) g_Game->NewRecipe[81] = true;
      if (g_UserData) g_UserData->SetCondition(135);
      Save();
      return true;
    case 280:
      RemoveVisitor();
      Teleport(19, 24, "ending");
      return true;
    case 289:
      if (g_SceneManager) g_SceneManager->PushMenu("postcard", 0, true);
      return true;
    default:
      return false;
  }
}

// Going from a parent to none is what counts as closing, so Close runs however the menu gets
// removed. The parent is read before the base call changes it.
void c_Dialog::setParent(engine::Node* parent) {
  const bool leaving = getParent() && !parent;
  c_Menu::setParent(parent);
  if (leaving) Close();
}

void c_Dialog::Close() {
  if (m_Closed) return;
  // Set before anything else, so that the tutorials and menus started below cannot run the closing
  // a second time.
  m_Closed = true;
  const int last = m_LastShown;
  if (!g_Game || last == -1) return;
  g_Game->CheckForTutorial(c_TutorialList::QuestCompletedTrigger, last, 0, nullptr);
  // Removes the sprite from the tree and gives back the reference from init. The null keeps the
  // destructor from releasing it again and makes UpdateReward and ShowReward return at once.
  if (m_RewardSprite) {
    m_RewardSprite->removeFromParent();
    m_RewardSprite->release();
    m_RewardSprite = nullptr;
  }
  g_Game->CheckForTutorial(c_TutorialList::Talk, last, 0, nullptr);
  RunClosingAction(last);
}

// Covers a dialogue destroyed without a full Close, for instance when no page was ever shown and
// Close returned early.
c_Dialog::~c_Dialog() {
  if (m_RewardSprite) m_RewardSprite->release();
}
