// The gameplay scene as the program builds it: the real start-up (root scene, loading
// steps, singletons) on the shipped data, headless, at the size of a real screen. What
// the scene reads and what it connects is checked here, where no test sets anything by
// hand.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/Quillmoor.h"
#include "content/ContentText.h"
#include "engine/Action.h"
#include "engine/Device.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "interface/Interface.h"
#include "interface/InterfaceLabel.h"
#include "save/UserData.h"
#include "tests/game/RealGame.h"

namespace {

using GameStartUpTest = qm_test::GameStartUpTest;

// One hook: its name, whether it answers, and its size (the sizes of a struct's listed
// hooks add up to the struct's: a hook added to a struct and left off this list shows).
struct s_Hook {
  std::string Name;
  bool Connected;
  size_t Size;
};

#define QM_HOOK(group, owner, field) s_Hook{group "." #field, static_cast<bool>(owner.field), sizeof(owner.field)}

// Hooks still open because what answers them is being built. Connecting one makes this
// test ask for its removal from the list.
const std::set<std::string> kKnownOpen = {};

TEST_F(GameStartUpTest, EveryHookTheGameplaySceneOwnsIsConnected) {
  Start(1280, 720);
  const s_GameSeams& game = g_Game->Seams;
  const s_HudSeams& hud = c_MainInterface::Seams;
  const s_InterfaceSeams& layer = c_Interface::Seams;
  const s_TextSeams& text = g_TextSeams;
  const s_UserDataHooks& record = c_UserData::Hooks;
  struct s_Group {
    const char* Name;
    size_t Size;
    std::vector<s_Hook> Hooks;
  };
  const s_Group groups[] = {
      {"s_GameSeams",
       sizeof(s_GameSeams),
       {QM_HOOK("s_GameSeams", game, RecipeLearned), QM_HOOK("s_GameSeams", game, PushMenu),
        QM_HOOK("s_GameSeams", game, ShowReward)}},
      {"s_HudSeams",
       sizeof(s_HudSeams),
       {QM_HOOK("s_HudSeams", hud, IsCaveMap),
        QM_HOOK("s_HudSeams", hud, IsPaused), QM_HOOK("s_HudSeams", hud, ReviveDelay)}},
      {"s_InterfaceSeams",
       sizeof(s_InterfaceSeams),
       {QM_HOOK("s_InterfaceSeams", layer, TransitionRunning)}},
      {"s_TextSeams",
       sizeof(s_TextSeams),
       {QM_HOOK("s_TextSeams", text, GetString), QM_HOOK("s_TextSeams", text, IsCharacterLanguage)}},
      {"s_UserDataHooks",
       sizeof(s_UserDataHooks),
       {QM_HOOK("s_UserDataHooks", record, IsObjectSpawn), QM_HOOK("s_UserDataHooks", record, IsMonsterSpawn),
        QM_HOOK("s_UserDataHooks", record, PushMenu), QM_HOOK("s_UserDataHooks", record, RefreshHearts),
        QM_HOOK("s_UserDataHooks", record, ObjectType), QM_HOOK("s_UserDataHooks", record, MarkNewItem),
        QM_HOOK("s_UserDataHooks", record, LocalizedText), QM_HOOK("s_UserDataHooks", record, ObjectName),
        QM_HOOK("s_UserDataHooks", record, ShowExplanation),
        QM_HOOK("s_UserDataHooks", record, ReplaceGameScene), QM_HOOK("s_UserDataHooks", record, ObjectProgress),
        QM_HOOK("s_UserDataHooks", record, MonsterProgress), QM_HOOK("s_UserDataHooks", record, QuestProgress)}},
  };
  std::set<std::string> listed;
  for (const s_Group& group : groups) {
    size_t size = 0;
    for (const s_Hook& hook : group.Hooks) {
      size += hook.Size;
      listed.insert(hook.Name);
      if (kKnownOpen.count(hook.Name)) {
        EXPECT_FALSE(hook.Connected) << hook.Name << " is connected now: take it off the known-open list";
      } else {
        EXPECT_TRUE(hook.Connected) << hook.Name << " is not connected by the gameplay scene or the start-up";
      }
    }
    EXPECT_EQ(size, group.Size) << group.Name << " has a hook this test does not list (or lost one): list it here";
  }
  for (const std::string& name : kKnownOpen) EXPECT_TRUE(listed.count(name)) << name << " is known open but not listed";
}

#undef QM_HOOK

// The content is read with the screen the root scene measured: a box that covers a whole
// tile is one tile pitch (tile size x scaling) wide whatever the screen.
TEST_F(GameStartUpTest, ContentBoxesFollowTheScreenTheGameStartsOn) {
  const struct {
    int width, height;
    int pitch;
  } screens[] = {
      {1280, 720, 96},    // scaling 1, 96-pixel tiles
      {2560, 1440, 192},  // scaling 2, 96-pixel tiles
  };
  for (const auto& screen : screens) {
    SCOPED_TRACE(std::to_string(screen.width) + " x " + std::to_string(screen.height));
    Start(screen.width, screen.height);
    ASSERT_EQ(g_TileSize * g_GlobalScaling, screen.pitch);
    const c_ObjectList* object = g_Game->GetObjectKind(0);
    const c_MonsterList* monster = g_Game->GetMonsterKind(0);
    ASSERT_NE(object, nullptr);
    ASSERT_NE(monster, nullptr);
    const float pitch = static_cast<float>(screen.pitch);
    EXPECT_FLOAT_EQ(object->BoundingBox.width, pitch) << "an object kind without a box of its own";
    EXPECT_FLOAT_EQ(object->BoundingBox.height, pitch);
    EXPECT_FLOAT_EQ(object->BoundingBox.x, -pitch / 2) << "centred on its tile";
    EXPECT_FLOAT_EQ(monster->BoundingBox.width, pitch) << "a monster kind without a box of its own";
  }
}

// The quest pages the game shows are laid out with the dialogue's own font: typed out,
// no word of the longest quest text jumps to the next line half-written.
TEST_F(GameStartUpTest, QuestPagesAreLaidOutWithTheDialogueFont) {
  Start(1280, 720);
  c_Quest* longest = nullptr;
  for (const auto& [id, quest] : g_Game->Quests) {
    if (quest && (!longest || quest->Text.size() > longest->Text.size())) longest = quest.get();
  }
  ASSERT_NE(longest, nullptr);
  auto* label = new c_InterfaceLabel("page", false);
  label->SetFont("font_extra_small");
  label->setWidth(500);
  auto lines = [label](const std::string& text) {
    label->setString(text);
    return label->getStringNumLines();
  };
  ASSERT_GE(lines(longest->Text), 2) << "the longest quest text wraps";
  const std::string shown = longest->GetText();
  for (size_t begin = 0; begin < shown.size();) {
    while (begin < shown.size() && shown[begin] == ' ') ++begin;
    size_t end = begin;
    while (end < shown.size() && shown[end] != ' ') ++end;
    if (end > begin) {
      EXPECT_EQ(lines(shown.substr(0, begin + 1)), lines(shown.substr(0, end)))
          << "\"" << shown.substr(begin, end - begin) << "\" jumps to the next line";
    }
    begin = end;
  }
  label->release();
}

// Whoever watches the game from outside (the browser's page, its test) reads where the
// player stands from the device, kept up to date by the world's frame.
TEST_F(GameStartUpTest, TheWorldTellsTheDeviceWhereThePlayerStands) {
  engine::Device::setPlace("");
  Quillmoor::FirstBaseScene = "game";
  Start(1280, 720, [](c_UserData& record) {
    record.SetMap("dinoland");
    record.SetPos(52, 41);
    record.FirstLaunch = 1;
  });
  Quillmoor::FirstBaseScene = "introscreen";
  PastTheOpening();
  for (int frame = 0; frame < 10; ++frame) m_Root->update(1.0f / 60);
  EXPECT_EQ(engine::Device::getPlace(), "dinoland:52,41");
  // A step ends on the next tile: the record holds it, and the next frame tells it.
  g_UserData->SetPos(52, 40);
  m_Root->update(1.0f / 60);
  EXPECT_EQ(engine::Device::getPlace(), "dinoland:52,40");
}

}  // namespace
