// How screens look over the world, on the shipped layouts and pictures.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <tuple>
#include <vector>

#include "content/ObjectList.h"
#include "engine/Texture.h"
#include "interface/Interface.h"
#include "menus/Dialog.h"
#include "menus/FullMap.h"
#include "menus/TitleScreens.h"
#include "engine/Application.h"
#include "engine/Director.h"
#include "world/Map.h"
#include "world/MapObject.h"
#include "world/Tile.h"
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

// The full map draws the ground, then the monsters, then the second layer (roofs, tree
// tops), then the objects: an object under a tree top shows on the picture.
TEST_F(ScreenLooksTest, TheFullMapDrawsObjectsOverTheSecondLayer) {
  StartGame();
  c_Map* map = g_Game->m_Map;
  c_FullMap::s_Crop crop;
  ASSERT_TRUE(c_FullMap::CropOf(*map, &crop));
  // A tile under a tree top, with nothing on it.
  c_Tile* under = nullptr;
  for (c_Tile* layer : map->SecondLayer) {
    c_Tile* tile = map->GetTile(layer->GridX, layer->GridY);
    if (layer->getName().rfind("N", 0) == 0 || layer->MapObject || !tile || tile->MapObject || tile->Monster) continue;
    under = tile;
    break;
  }
  ASSERT_NE(under, nullptr);
  const c_ObjectList* kind = nullptr;
  for (const auto& k : g_Game->ObjectKinds) {
    if (k && !k->Hidden && k->Resource[0] && k->OffsetX == 0 && k->OffsetY == 0) {
      kind = k.get();
      break;
    }
  }
  ASSERT_NE(kind, nullptr);
  // The picture's cell of that tile, as its RGBA bytes.
  auto cell = [&] {
    Open("fullmap", 0);
    auto* full = dynamic_cast<c_FullMap*>(g_SceneManager->GetTopScene());
    std::vector<uint8_t> bytes;
    if (!full || !full->m_Image) return bytes;
    const engine::Image& image = *full->m_Image;
    const int column = under->GridX - crop.Left, row = under->GridY - crop.Top;
    for (int y = row * c_FullMap::kCell; y < (row + 1) * c_FullMap::kCell; ++y) {
      const size_t at = (static_cast<size_t>(y) * image.getWidth() + column * c_FullMap::kCell) * 4;
      bytes.insert(bytes.end(), image.getData().begin() + at, image.getData().begin() + at + c_FullMap::kCell * 4);
    }
    g_SceneManager->PopMenu(false);
    Frame();
    return bytes;
  };
  const std::vector<uint8_t> bare = cell();
  ASSERT_FALSE(bare.empty());
  c_MapObject* object = map->CreateNewObject(nullptr, const_cast<c_ObjectList*>(kind), under->GridX, under->GridY);
  ASSERT_NE(object, nullptr);
  object->SetOpacity(1);
  const std::vector<uint8_t> covered = cell();
  EXPECT_NE(covered, bare) << "the object lies under the second layer";
  under->RemoveObject();
}

// Row 0 of a list is the spacer ahead of the first entry: none of it shows inside the
// list's area (no stray line above the first row), while row 1 shows whole.
TEST_F(ScreenLooksTest, NoListShowsItsSpacerRow) {
  StartGame();
  for (const char* list : {"menuitem", "menutools", "menufood", "menuequipment", "menumap", "menuquest",
                           "menucreation", "menunpcshop"}) {
    SCOPED_TRACE(list);
    Open(list, list == std::string("menunpcshop") ? 4 : 0);
    auto* screen = dynamic_cast<c_Interface*>(g_SceneManager->GetTopScene());
    ASSERT_NE(screen, nullptr);
    ASSERT_EQ(Top(), list);
    const engine::Rect area = ScreenRect(screen->FindClipping("list"));
    const engine::Rect spacer = ScreenRect(screen->FindButton("menutextitem0"));
    const engine::Rect first = ScreenRect(screen->FindButton("menutextitem1"));
    EXPECT_LE(area.getMaxY(), spacer.getMinY()) << "the spacer row reaches into the list";
    EXPECT_GE(area.getMaxY(), first.getMaxY()) << "the first row is cut";
    g_SceneManager->RemoveAllMenus();
    Frame();
  }
}

// The focus ring reads on any backdrop: on the title's bright sky its outline stands out
// from what lies under it.
TEST_F(ScreenLooksTest, TheFocusRingStandsOutOnTheTitlesSky) {
  StartGame();
  engine::Director* director = engine::Director::getInstance();
  director->runWithScene(m_Root);
  Open("mainmenu", 0);
  auto* title = dynamic_cast<c_Interface*>(g_SceneManager->GetTopScene());
  ASSERT_NE(title, nullptr);
  // The colour at a top-down point of the screen as drawn now.
  auto pixel = [&](int x, int y) {
    director->drawFrame(0);
    engine::Image* image = director->captureScreen();
    const size_t at = (static_cast<size_t>(y) * image->getWidth() + x) * 4;
    const engine::Color3B colour(image->getData()[at], image->getData()[at + 1], image->getData()[at + 2]);
    image->release();
    return colour;
  };
  c_Interface::s_ShowFocus = false;
  const c_InterfaceTouch* play = title->FindButton(c_MainMenu::HasCharacter() ? "continue_background" : "play_background");
  ASSERT_NE(play, nullptr);
  const engine::Rect box = ScreenRect(play);
  // Just above the button's top edge, in the middle, where the ring runs: the pixel of
  // it that stands out most from the backdrop.
  const int x = static_cast<int>(box.getMidX()), top = 720 - static_cast<int>(box.getMaxY());
  std::vector<engine::Color3B> before;
  for (int d = 1; d <= 8 * g_GlobalScaling; ++d) before.push_back(pixel(x, top - d));
  title->SetFocus(const_cast<c_InterfaceTouch*>(play));
  c_Interface::s_ShowFocus = true;
  Frame();
  double best = 0;
  for (int d = 1; d <= 8 * g_GlobalScaling; ++d) {
    const engine::Color3B& under = before[static_cast<size_t>(d - 1)];
    best = std::max(best, Contrast(pixel(x, top - d), under.r, under.g, under.b));
  }
  EXPECT_GE(best, 3.0) << "the ring hardly differs from the sky";
  c_Interface::s_ShowFocus = false;
}

// A dialogue's text stands clear of the speaker's portrait frame and inside its box.
TEST_F(ScreenLooksTest, ADialoguesTextClearsThePortrait) {
  StartGame();
  Open("dialog", 225);
  auto* dialog = dynamic_cast<c_Dialog*>(g_SceneManager->GetTopScene());
  ASSERT_NE(dialog, nullptr);
  dialog->SelectItem();  // the whole page at once
  Frame();
  ASSERT_TRUE(dialog->FindButton("cadre_perso")->isVisible());
  const engine::Rect text = ScreenRect(dialog->FindLabel("DialogText"));
  const engine::Rect frame = ScreenRect(dialog->FindButton("cadre_perso"));
  const engine::Rect box = ScreenRect(dialog->FindButton("menubackground_small"));
  EXPECT_GE(text.getMinX(), frame.getMaxX() + 4 * g_GlobalScaling);
  EXPECT_LE(text.getMaxX(), box.getMaxX() - 4 * g_GlobalScaling);
}

}  // namespace

namespace {

// In a merchant's list each price's currency shows as the HUD shows it, a coin that fills
// its icon (not the little coin lying in a ground tile's picture), inside its row.
TEST_F(ScreenLooksTest, TheShopsCurrencyIconsReadInsideTheirRows) {
  StartGame();
  Open("menunpcshop", 4);
  auto* shop = dynamic_cast<c_Interface*>(g_SceneManager->GetTopScene());
  ASSERT_NE(shop, nullptr);
  ASSERT_EQ(Top(), "menunpcshop");
  int shown = 0;
  for (int row = 1; row <= 5; ++row) {
    SCOPED_TRACE(row);
    const c_InterfaceTouch* coin = shop->FindButton(("menubuycoin" + std::to_string(row)).c_str());
    const c_InterfaceTouch* background = shop->FindButton(("menutextitem" + std::to_string(row)).c_str());
    ASSERT_TRUE(coin && background);
    if (!coin->isVisible()) continue;
    ++shown;
    EXPECT_LE(coin->getContentSize().width, 16) << coin->GetImageName() << ": a ground picture, mostly empty";
    const engine::Rect box = ScreenRect(coin), line = ScreenRect(background);
    EXPECT_GE(box.size.width, 16 * g_GlobalScaling);
    EXPECT_LE(box.getMaxX(), line.getMaxX());
    EXPECT_GE(box.getMinX(), line.getMinX());
  }
  EXPECT_GT(shown, 0);
}

// The wheel's prizes read on each of its segments' colours (yellow, sky blue, red).
TEST_F(ScreenLooksTest, TheWheelsPrizesReadOnEverySegment) {
  StartGame();
  Open("popupwheel", 0);
  auto* wheel = dynamic_cast<c_Interface*>(g_SceneManager->GetTopScene());
  ASSERT_NE(wheel, nullptr);
  for (int i = 0; i < 12; ++i) {
    const c_InterfaceLabel* prize = wheel->FindLabel(("text" + std::to_string(i)).c_str());
    ASSERT_NE(prize, nullptr) << i;
    for (const auto& [r, g, b] : {std::tuple{0xf7, 0xd3, 0x4b}, std::tuple{0x62, 0xc6, 0xe8}, std::tuple{0xd2, 0x3c, 0x3c}}) {
      EXPECT_GE(Contrast(prize->getColor(), r, g, b), 3.0) << "text" << i << " on " << r << ", " << g << ", " << b;
    }
  }
}

// With a game under way the title's play button says how far it has gone: that line
// reads on what lies under it.
TEST_F(ScreenLooksTest, TheTitlesProgressReadsWhereItStands) {
  StartGame();
  g_UserData->Sexe = 2;
  engine::Director* director = engine::Director::getInstance();
  director->runWithScene(m_Root);
  Open("mainmenu", 0);
  auto* title = dynamic_cast<c_Interface*>(g_SceneManager->GetTopScene());
  ASSERT_NE(title, nullptr);
  Frame();
  c_InterfaceLabel* progress = title->FindLabel("menu_progress");
  ASSERT_NE(progress, nullptr);
  ASSERT_TRUE(progress->isVisible());
  EXPECT_NE(std::string(progress->GetText()).find("0.0%"), std::string::npos);
  // What lies under the text: the screen drawn without it, sampled across its box.
  const engine::Rect box = ScreenRect(progress);
  progress->setVisible(false);
  director->drawFrame(0);
  engine::Image* image = director->captureScreen();
  progress->setVisible(true);
  ASSERT_NE(image, nullptr);
  // The backdrop's mean colour over the box.
  double r = 0, g = 0, b = 0;
  int n = 0;
  for (int py = 720 - static_cast<int>(box.getMaxY()); py < 720 - static_cast<int>(box.getMinY()); ++py) {
    for (int px = static_cast<int>(box.getMinX()); px < static_cast<int>(box.getMaxX()); ++px) {
      const size_t at = (static_cast<size_t>(py) * image->getWidth() + px) * 4;
      r += image->getData()[at];
      g += image->getData()[at + 1];
      b += image->getData()[at + 2];
      ++n;
    }
  }
  image->release();
  ASSERT_GT(n, 0);
  const double contrast = Contrast(progress->getColor(), static_cast<int>(r / n), static_cast<int>(g / n),
                                static_cast<int>(b / n));
  EXPECT_GE(contrast, 3.0) << "the progress line is lost on what is under it";
}

// A screen held upright (720 x 1280) shows the game letterboxed, as wide as the screen:
// every screen of the scene table stays on that picture.
TEST_F(ScreenLooksTest, EveryScreenStaysOnTheLetterboxedPictureOfAnUprightScreen) {
  engine::ApplicationOptions upright;
  upright.width = 720;
  upright.height = 1280;
  upright.landscapeOnly = true;
  const engine::Size picture = engine::Application::pictureSize(upright);
  ASSERT_LE(picture.height, picture.width);
  for (const std::string& name : c_SceneManager::MenuNames()) {
    SCOPED_TRACE(name);
    Start(static_cast<int>(picture.width), static_cast<int>(picture.height));
    PastTheOpening();
    const int value = name == "menunpcshop" ? 4 : name == "dialog" || name == "detailquest" ? 225
                      : name == "tutorial" ? 1 : name == "chapter" ? 1 : name == "detailitem" ? 12
                      : name == "buyquantity" ? 1000000 * 30 + 1000 * 4 + 40 : name == "menuconvert" ? 49 : 0;
    Open(name.c_str(), value);
    auto* screen = dynamic_cast<c_Interface*>(g_SceneManager->GetTopScene());
    if (!screen || Top() != name) continue;  // a screen that closes itself at once
    const engine::Rect whole(-1, -1, picture.width + 2, picture.height + 2);
    for (const c_InterfaceTouch* button : screen->m_Touches) {
      if (!button->isVisible() || !button->getParent() || button->getParent() != screen) continue;
      const engine::Rect box = ScreenRect(button);
      if (box.size.width >= picture.width * 0.9f && box.size.height >= picture.height * 0.9f) continue;
      const bool inside = box.getMinX() >= whole.getMinX() && box.getMaxX() <= whole.getMaxX() &&
                          box.getMinY() >= whole.getMinY() && box.getMaxY() <= whole.getMaxY();
      EXPECT_TRUE(inside) << name << " " << button->getName() << " at " << box.origin.x << ", " << box.origin.y
                          << " " << box.size.width << " x " << box.size.height;
    }
  }
}

}  // namespace
