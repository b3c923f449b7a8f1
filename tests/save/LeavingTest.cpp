// Leaving the game ("Exit" on a menu, the back key) writes the record first.

#include <gtest/gtest.h>

#include "SaveTestSupport.h"
#include "app/Input.h"
#include "engine/Director.h"
#include "engine/Events.h"
#include "interface/InterfaceTouch.h"

namespace {

using namespace savetest;

// The parameter picks the way out: true releases the back key, false releases the "Exit" touch
// entry.
class Leaving : public SaveTest, public ::testing::WithParamInterface<bool> {};

TEST_P(Leaving, SavesTheRecordBeforeTheGameEnds) {
  ASSERT_TRUE(engine::Director::getInstance()->initWindow("test", 320, 200, true));
  // 77 differs from a new game's 25 diamonds, so a row written before this change would fail the
  // byte comparison below.
  m_Record->Diamonds = 77;
  if (GetParam()) {
    c_Input input(nullptr);
    input.OnKeyReleased(engine::KeyCode::BACK);
  } else {
    const c_TouchActions::s_Entry* exit = c_TouchActions::Find("Exit");
    ASSERT_NE(exit, nullptr);
    exit->Release(s_TouchEvent{});
  }
  EXPECT_TRUE(engine::Director::getInstance()->isEnding());
  std::optional<s_SavedRow> saved = ReadSave(SavePath());
  ASSERT_TRUE(saved);
  // The test never calls SaveUserData itself, so a row holding the 77 diamonds can only come from
  // the way out taken above.
  EXPECT_TRUE(saved->Data == Bytes(*m_Record));
  engine::Director::getInstance()->shutdown();
}

// The names end in "/Exit" for false and "/BackKey" for true, so a failure shows which way out
// lost the record.
INSTANTIATE_TEST_SUITE_P(Ways, Leaving, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& info) { return info.param ? "BackKey" : "Exit"; });

}  // namespace
