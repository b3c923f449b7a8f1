/*
 * Fills the quest screen once, in init, from the quest's definition and the player's saved
 * progress. Each of the five steps is first hidden completely, then its condition type decides
 * which icon, text and counter come back. The reward block follows, with one of two titles
 * depending on whether there is a reward. Only the quest number is kept, so MenuItemInfo looks the
 * quest up again when an information button is pressed.
 */
#include "menus/MenuQuestDetail.h"

#include <cstdio>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "content/ContentLimits.h"
#include "content/ObjectList.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

float Scaling() { return static_cast<float>(g_GlobalScaling); }

}  // namespace

c_MenuQuestDetail::c_MenuQuestDetail(const char* name) : c_Menu(name) {}

c_MenuQuestDetail* c_MenuQuestDetail::create(const char* name, int value, bool activate) {
  return Make<c_MenuQuestDetail>(name, value, activate);
}

bool c_MenuQuestDetail::init(int value, bool flag) {
  m_Quest = value;
  c_Menu::init(value, flag);
  const c_Quest* quest = g_Game ? g_Game->GetQuest(value) : nullptr;
  // An unknown quest number is reported as a statistic and the screen is popped. Returning here
  // also guarantees that g_Game is not null below, since the quest came from it.
  if (!quest) {
    if (g_UserData) g_UserData->SendStat("DetailWrongQuest", value);
    if (g_SceneManager) g_SceneManager->PopMenu(false);
    return true;
  }
  const float s = Scaling();
  // The name is optional in the quest data; without one the title is emptied rather than left with
  // the layout's own text.
  menus::SetText(FindLabel("menu_Title"), quest->Name ? MenuText(quest->Name->c_str()) : "");
  char name[80], text[64];
  if (const c_NPC* giver = g_Game->GetNPC(quest->Giver)) {
    std::snprintf(name, sizeof name, "%s_face", giver->Resource);
    menus::ShowIcon(FindButton("item_icon"), name, 2);
  }

  for (int i = 0; i < kSteps; ++i) {
    std::snprintf(name, sizeof name, "IconStep%i", i);
    c_InterfaceTouch* step = FindButton(name);
    std::snprintf(name, sizeof name, "IconObject%i", i);
    c_InterfaceTouch* object = FindButton(name);
    std::snprintf(name, sizeof name, "menuinfoitem%i", i);
    c_InterfaceTouch* info = FindButton(name);
    std::snprintf(name, sizeof name, "TextStep%i", i);
    c_InterfaceLabel* stepText = FindLabel(name);
    std::snprintf(name, sizeof name, "TextQuantity%i", i);
    c_InterfaceLabel* quantity = FindLabel(name);
    // Everything in the step starts hidden, so a step with no condition, or a type the switch does
    // not handle, leaves no stray elements from the layout. Each case then has to show what it
    // uses.
    for (engine::Node* node : {static_cast<engine::Node*>(step), static_cast<engine::Node*>(object),
                               static_cast<engine::Node*>(info), static_cast<engine::Node*>(stepText),
                               static_cast<engine::Node*>(quantity)}) {
      menus::Show(node, false);
    }
    // The normal scale for the step's object; the monster case below replaces it with a larger
    // one.
    if (object) object->setScale(s);

    const int value_ = quest->ConditionValue[i];
    const int wanted = quest->ConditionQuantity[i];
    switch (quest->ConditionType[i]) {
      case c_Quest::OwnItem: {
        // The same condition reads as crafting or gathering: if some recipe makes the item the
        // step shows the craft icon and text, otherwise the gather ones.
        const bool craft = g_Game->RecipeExistsToCreateItem(static_cast<unsigned>(value_));
        menus::ShowImage(step, craft ? "icon_craft" : "icon_gather");
        menus::SetText(stepText, MenuText(craft ? "StepCraft" : "Gather"));
        menus::Show(stepText, true);
        menus::Show(info, menus::HasDescription(value_));
        menus::ShowIcon(object, menus::KindIcon(value_), 2);
        // Progress is what the player holds now, so it can fall again when items are spent.
        // Holding 3 of 5 gives "3/5", and the first number may exceed the second.
        std::snprintf(text, sizeof text, "%i/%i", menus::Held(value_), wanted);
        menus::SetText(quantity, text);
        menus::Show(quantity, true);
        break;
      }
      case c_Quest::MonsterKilled: {
        menus::ShowImage(step, "icon_fight");
        menus::SetText(stepText, MenuText("Kill"));
        menus::Show(stepText, true);
        if (const c_MonsterList* monster = g_Game->GetMonsterKind(value_); monster && object) {
          // Monster pictures take their frame duration from the monster's own data. It is set
          // before the image is shown, and the scale afterwards: with a global scaling of 2 the
          // object ends at 3.
          object->m_Duration = static_cast<float>(monster->AnimationSpeed);
          menus::ShowImage(object, monster->Resource);
          object->setScale(1.5f * s);
        }
        // The kill counter is read only for kinds 0 to 99; another kind, or no user data, shows 0
        // instead of reading outside the table.
        const int killed = value_ >= 0 && value_ < 100 && g_UserData ? g_UserData->MonsterKilled[value_] : 0;
        std::snprintf(text, sizeof text, "%i/%i", killed, wanted);
        menus::SetText(quantity, text);
        menus::Show(quantity, true);
        break;
      }
      case c_Quest::TalkTo: {
        menus::ShowImage(step, "icon_talk");
        menus::SetText(stepText, MenuText("Talk to"));
        menus::Show(stepText, true);
        if (const c_NPC* npc = g_Game->GetNPC(value_)) {
          char face[80];
          std::snprintf(face, sizeof face, "%s_face", npc->Resource);
          menus::ShowIcon(object, face, 1);
        }
        // The step's quantity names the quest that finishes it.
        const bool done = g_UserData && wanted >= 0 && wanted < 350 && g_UserData->CompletedQuest[wanted];
        // The text is set in either case and only its visibility tells whether the step is done.
        // With a quantity of 12 it appears once CompletedQuest[12] is set; numbers outside 0 to
        // 349 count as not done.
        menus::SetText(quantity, MenuText("code_32"));
        menus::Show(quantity, done);
        break;
      }
      default: break;
    }
  }

  // A RewardObject of -1 means no reward object: the plain text title then replaces the reward
  // title, and the icon and quantity stay hidden.
  const bool reward = quest->RewardObject != -1;
  menus::Show(FindLabel("title_reward"), reward);
  menus::Show(FindLabel("title_reward_text"), !reward);
  c_InterfaceLabel* rewardQuantity = FindLabel("reward_quantity");
  c_InterfaceTouch* rewardIcon = FindButton("reward_icon");
  menus::Show(rewardQuantity, reward);
  menus::Show(rewardIcon, reward);
  if (reward) {
    menus::SetNumber(rewardQuantity, quest->RewardQuantity);
    menus::ShowIcon(rewardIcon, menus::KindIcon(quest->RewardObject), 2);
  }
  // Looked up only when there is a reward, so -1 is not passed on as a kind. The button needs an
  // existing kind, a type other than 5 and a description.
  const c_ObjectList* rewardKind = reward ? menus::Kind(quest->RewardObject) : nullptr;
  menus::Show(FindButton("Rewardinfoitem"),
              rewardKind && rewardKind->Type != 5 && menus::HasDescription(quest->RewardObject));
  return true;
}

void c_MenuQuestDetail::MenuItemInfo(int index) {
  if (menus::Dragging()) return;
  const c_Quest* quest = g_Game ? g_Game->GetQuest(m_Quest) : nullptr;
  // -1 is let through because it stands for the reward; 0 to 4 index ConditionValue, so index 2
  // opens the object of the third step.
  if (!quest || index < -1 || index >= kSteps) return;
  c_Menu::MenuItemClick(index);
  const int kind = index == -1 ? quest->RewardObject : quest->ConditionValue[index];
  if (g_SceneManager) g_SceneManager->PushMenu("detailitem", kind, true);
}
