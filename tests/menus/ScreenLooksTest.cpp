// How screens look over the world, on the shipped layouts and pictures.

#include <gtest/gtest.h>

#include <cmath>

#include "interface/Interface.h"
#include "menus/LabelFitCheck.h"
#include "tests/menus/ScreensOverTheWorld.h"

namespace {

using ScreenLooksTest = qm_test::ScreensOverTheWorld;

// Relative luminance of an sRGB colour, and the contrast of two.
double Luminance(int r, int g, int b) {
  auto channel = [](int c) {
    const double v = c / 255.0;
    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(r) + 0.7152 * channel(g) + 0.0722 * channel(b);
}
double Contrast(const engine::Color3B& a, int r, int g, int b) {
  const double x = Luminance(a.r, a.g, a.b), y = Luminance(r, g, b);
  return (std::max(x, y) + 0.05) / (std::min(x, y) + 0.05);
}

// The settings opened in the game stand over the world (no picture of the title in
// front of it), and the words that say whether sound and music are on read on their
// yellow buttons both ways.
TEST_F(ScreenLooksTest, TheSettingsInTheGameShowTheWorldAndReadableSwitches) {
  StartGame();
  for (bool on : {true, false}) {
    SCOPED_TRACE(on);
    g_UserData->SoundOn = on;
    g_UserData->MusicOn = on;
    Open("gamesettings", 0);
    auto* settings = dynamic_cast<c_Interface*>(g_SceneManager->GetTopScene());
    ASSERT_NE(settings, nullptr);
    ASSERT_EQ(Top(), "gamesettings");
    Frame();
    for (const c_InterfaceTouch* button : settings->m_Touches) {
      const engine::Rect box = ScreenRect(button);
      const bool wholeScreen = box.size.width >= 1280 * 0.9f && box.size.height >= 720 * 0.9f;
      EXPECT_FALSE(wholeScreen && button->GetOpacity() > 0.6f) << button->getName() << " hides the world";
    }
    for (const char* name : {"menu_sound_text", "menu_sound_music"}) {
      const c_InterfaceLabel* label = settings->FindLabel(name);
      ASSERT_NE(label, nullptr);
      EXPECT_GE(Contrast(label->getColor(), 0xf7, 0xd3, 0x4b), 3.0) << name;  // the buttons' yellow
    }
    g_SceneManager->PopMenu(false);
    Frame();
  }
}

}  // namespace
