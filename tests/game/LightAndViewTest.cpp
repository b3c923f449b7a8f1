// What the player sees of the world on a real start of the game, drawn headless at
// 1280 x 720 with the HUD hidden: a candle lights a circle around the player and the
// cave is dark beyond it, nights are dark outdoors, windows, fires and lava shine in the
// dark and not by day, the first cave is dim, and the tiles drawn cover the whole screen
// wherever the camera stops at a map's edge.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/Director.h"
#include "engine/Texture.h"
#include "hud/MainInterface.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "tests/game/RealGame.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

constexpr int kWidth = 1280, kHeight = 720;
constexpr int kCandle = 43;

class LightAndViewTest : public qm_test::GameStartUpTest {
 protected:
  void TearDown() override {
    engine::Director::getInstance()->runWithScene(nullptr);
    Quillmoor::StartPlace = s_StartPlace{};
    Quillmoor::StartClock = -1;
    Quillmoor::FirstBaseScene = m_OldFirstScene;
    qm_test::GameStartUpTest::TearDown();
  }

  // Straight into the world on `map` at (x, y) at `clock` seconds, with `candles` held.
  void Enter(const char* map, int x, int y, int clock, int candles, float candleSeconds = 119) {
    Quillmoor::FirstBaseScene = "game";
    Quillmoor::StartPlace = s_StartPlace{true, map, x, y};
    Quillmoor::StartClock = clock;
    Start(kWidth, kHeight);
    g_UserData->FirstLaunch = 1;  // no choice of controls over the picture
    g_UserData->Inventory[kCandle] = candles > 0 ? static_cast<uint16_t>(candles) : c_UserData::kNeverOwned;
    g_UserData->Candle = candleSeconds;
    g_Game->SetCandle();
    engine::Director::getInstance()->runWithScene(m_Root);
    Draw(90);
    ASSERT_NE(g_Player, nullptr);
    ASSERT_EQ(g_Player->GetMap()->getName(), map);
  }

  void Draw(int frames) {
    for (int i = 0; i < frames; ++i) {
      // The candle's own clock is held still: the test looks at one moment of it.
      const float candle = g_UserData->Candle;
      engine::Director::getInstance()->drawFrame(1.0f / 60);
      g_UserData->Candle = candle;
      if (g_MainInterface) g_MainInterface->setVisible(false);
    }
  }

  // The frame as it is now, with the world's clock held still.
  void Capture() {
    const float clock = g_Game->Clock;
    Draw(2);
    g_Game->Clock = clock;
    engine::Image* shot = engine::Director::getInstance()->captureScreen();
    ASSERT_NE(shot, nullptr);
    m_Pixels = shot->getData();
    if (const char* folder = std::getenv("QM_LIGHT_SHOTS")) {
      static int count = 0;
      std::string name = ::testing::UnitTest::GetInstance()->current_test_info()->name();
      for (char& c : name) c = c == '/' ? '_' : c;
      shot->saveToPNG(std::string(folder) + "/" + name + "-" + std::to_string(count++) + ".png");
    }
    shot->release();
  }

  // Mean brightness (0 to 255) of the box of the last capture, rows from the top.
  double Brightness(int x, int y, int w, int h) const {
    double sum = 0;
    for (int row = y; row < y + h; ++row) {
      for (int column = x; column < x + w; ++column) {
        const uint8_t* p = &m_Pixels[(static_cast<size_t>(row) * kWidth + column) * 4];
        sum += 0.299 * p[0] + 0.587 * p[1] + 0.114 * p[2];
      }
    }
    return sum / (w * h);
  }

  // How much of the unlit picture's brightness comes through the candle's light in a box
  // `tiles` tiles right of the light's centre; the same box is drawn once without the
  // darkness for comparison.
  struct s_Light {
    double centre, at[2], corners;
  };
  s_Light Measure(const double (&tiles)[2]) {
    const int tile = g_TileSize * g_GlobalScaling, box = 40;
    const int cx = kWidth / 2, cy = kHeight / 2;
    auto boxes = [&](double out[4]) {
      out[0] = Brightness(cx - box / 2, cy - box / 2, box, box);
      for (int i = 0; i < 2; ++i) {
        out[1 + i] = Brightness(cx + static_cast<int>(tiles[i] * tile) - box / 2, cy - box / 2, box, box);
      }
      out[3] = (Brightness(0, 0, box, box) + Brightness(kWidth - box, 0, box, box) +
                Brightness(0, kHeight - box, box, box) + Brightness(kWidth - box, kHeight - box, box, box)) /
               4;
    };
    double dark[4], lit[4];
    Capture();
    boxes(dark);
    c_Map* map = g_Player->GetMap();
    const int type = map->MapType;
    map->MapType = c_Map::Inside;  // the same place with no darkness over it
    g_Game->SetCandle();
    Capture();
    boxes(lit);
    map->MapType = type;
    g_Game->SetCandle();
    auto ratio = [&](int i) { return lit[i] > 1 ? dark[i] / lit[i] : 0.0; };
    return {ratio(0), {ratio(1), ratio(2)}, ratio(3)};
  }

  std::vector<uint8_t> m_Pixels;
  const char* m_OldFirstScene = Quillmoor::FirstBaseScene;
};

struct s_CandleCase {
  const char* name;
  int candles;
  float seconds;       // left on the candle burning
  double litTiles;     // a box this far from the player is lit
  double darkTiles;    // and one this far is dark
};

class CandleLight : public LightAndViewTest, public ::testing::WithParamInterface<s_CandleCase> {};

TEST_P(CandleLight, LightsACircleAroundThePlayerAndTheCaveIsDarkBeyond) {
  const s_CandleCase& c = GetParam();
  Enter("medievalmine", 10, 15, 12 * 3600, c.candles, c.seconds);
  const s_Light light = Measure({c.litTiles, c.darkTiles});
  EXPECT_GT(light.centre, 0.9) << "the player stands in the light";
  EXPECT_GT(light.at[0], 0.5) << c.litTiles << " tiles from the player is lit";
  EXPECT_LT(light.at[1], 0.12) << c.darkTiles << " tiles from the player is dark";
  EXPECT_LT(light.corners, 0.05) << "the corners of the screen are dark";
}

INSTANTIATE_TEST_SUITE_P(Caves, CandleLight,
                         ::testing::Values(s_CandleCase{"OneFullCandle", 1, 119, 2.5, 5.5},
                                           s_CandleCase{"ManyCandles", 5, 119, 2.5, 5.5},
                                           s_CandleCase{"LastSecondsOfTheLastCandle", 1, 3, 1.0, 3.2}),
                         [](const ::testing::TestParamInfo<s_CandleCase>& info) { return info.param.name; });

TEST_F(LightAndViewTest, NightIsDarkOutdoors) {
  Enter("beginning", 15, 12, 12 * 3600, 0);
  Capture();
  const double day = Brightness(0, 0, kWidth, kHeight);
  g_Game->Clock = 23 * 3600;
  Capture();
  const double night = Brightness(0, 0, kWidth, kHeight);
  EXPECT_LT(night, 0.35 * day) << "day " << day << ", night " << night;
  EXPECT_GT(night, 0.1 * day) << "the world can still be made out at night";
}

// Where a tile's centre is on the screen, rows from the top; false when it is off screen.
bool OnScreen(const c_Tile* tile, int& x, int& y) {
  const engine::Vec2 at = tile->getParent()->convertToWorldSpace(tile->getPosition());
  x = static_cast<int>(at.x);
  y = kHeight - static_cast<int>(at.y);
  const int half = g_TileSize * g_GlobalScaling / 2;
  return x - half >= 0 && x + half <= kWidth && y - half >= 0 && y + half <= kHeight;
}

struct s_Colour {
  double r = 0, g = 0, b = 0;
  double Brightness() const { return 0.299 * r + 0.587 * g + 0.114 * b; }
};

struct s_LitCase {
  const char* name;
  const char* map;
  int x, y;   // where the player stands
  int kind;   // the light looked at, the first of its kind on the screen
};

class LitAtNight : public LightAndViewTest, public ::testing::WithParamInterface<s_LitCase> {
 protected:
  // Mean colour of a box `size` pixels wide centred on (x, y).
  s_Colour Colour(int x, int y, int size) const {
    s_Colour c;
    for (int row = y - size / 2; row < y + size / 2; ++row) {
      for (int column = x - size / 2; column < x + size / 2; ++column) {
        const uint8_t* p = &m_Pixels[(static_cast<size_t>(row) * kWidth + column) * 4];
        c.r += p[0];
        c.g += p[1];
        c.b += p[2];
      }
    }
    const double n = static_cast<double>(size) * size;
    c.r /= n;
    c.g /= n;
    c.b /= n;
    return c;
  }
};

// At 23:00 a window's panes and a fire's flames shine warm and brighter than the night
// around them; at noon the same tile shows its daylight picture and nothing of its light.
TEST_P(LitAtNight, ShinesWarmAtNightAndNotByDay) {
  const s_LitCase& c = GetParam();
  Enter(c.map, c.x, c.y, 23 * 3600, 0);
  const c_Map* map = g_Player->GetMap();
  const c_Tile* lit = nullptr;
  int x = 0, y = 0;
  for (const c_Map::s_Light& light : map->Lights) {
    if (light.Kind == c.kind && OnScreen(light.Tile, x, y)) {
      lit = light.Tile;
      break;
    }
  }
  ASSERT_NE(lit, nullptr) << "no light of kind " << c.kind << " on the screen";
  const int tile = g_TileSize * g_GlobalScaling;
  // The shining part: the panes sit a little above the tile's centre, the flames below it.
  const int at = c.kind == c_Map::WindowLight ? y - tile / 16 : y + tile / 16;
  Capture();
  const s_Colour night = Colour(x, at, tile / 4);
  const double around = Brightness(0, 0, kWidth, kHeight);
  EXPECT_GT(night.Brightness(), 2.5 * around) << "the light at (" << lit->GridX << ", " << lit->GridY
                                              << ") against the whole night picture";
  EXPECT_GT(night.r, night.b + 60) << "lamplight and firelight are warm, not the night's blue";

  g_Game->Clock = 12 * 3600;
  Capture();
  const s_Colour noon = Colour(x, at, tile / 4);
  for (const c_Map::s_Light& light : map->Lights) {
    EXPECT_FALSE(light.Lit && light.Lit->isVisible()) << "a lit frame drawn by day";
    EXPECT_FALSE(light.Glow && light.Glow->isVisible()) << "a glow drawn by day";
  }
  if (c.kind == c_Map::WindowLight) {
    EXPECT_GT(noon.b, noon.r) << "by day the window shows the sky, not lamplight";
  }
  // Neither the same at noon as at night (a light left on) nor darker by day.
  EXPECT_GT(std::abs(noon.r - night.r) + std::abs(noon.g - night.g) + std::abs(noon.b - night.b), 30);
}

INSTANTIATE_TEST_SUITE_P(Lands, LitAtNight,
                         ::testing::Values(s_LitCase{"VillageWindow", "ending", 14, 16, c_Map::WindowLight},
                                           s_LitCase{"TownWindow", "medievalland", 22, 15, c_Map::WindowLight},
                                           s_LitCase{"Forge", "medievalland", 22, 15, c_Map::FireLight}),
                         [](const ::testing::TestParamInfo<s_LitCase>& info) { return info.param.name; });

// In a cave the lava shines beyond the candle's light, which still leaves the rock dark.
TEST_F(LightAndViewTest, LavaShinesInTheDarkOfACave) {
  Enter("volcano2", 20, 10, 12 * 3600, 1);
  const c_Map* map = g_Player->GetMap();
  Capture();
  int shining = 0, dark = 0;
  for (const c_Map::s_Light& light : map->Lights) {
    int x = 0, y = 0;
    if (light.Kind != c_Map::LavaLight || !OnScreen(light.Tile, x, y)) continue;
    // Beyond the candle's circle: more than five tiles from the player.
    const int tile = g_TileSize * g_GlobalScaling;
    if (std::abs(x - kWidth / 2) + std::abs(y - kHeight / 2) < 5 * tile) continue;
    if (Brightness(x - 10, y - 10, 20, 20) > 80) {
      ++shining;
    } else {
      ++dark;
    }
  }
  EXPECT_GT(shining, 0) << "no lava out of the candle's light on the screen";
  EXPECT_EQ(dark, 0) << "lava left dark beyond the candle";
  // The rock in the far corner of the screen away from the lava stays dark.
  EXPECT_LT(Brightness(0, kHeight - 40, 40, 40), 10);
}

// A street lamp's head is a tile of the second layer: when the map takes it away, its
// light goes with it and the night goes on drawing without it.
TEST_F(LightAndViewTest, ALightGoesWithItsTile) {
  Enter("futuretowncenter", 16, 20, 23 * 3600, 0);
  c_Map* map = g_Player->GetMap();
  const c_Tile* head = nullptr;
  for (const c_Map::s_Light& light : map->Lights) {
    if (light.Kind == c_Map::LampLight && light.Lit) head = light.Tile;
    if (head) break;
  }
  ASSERT_NE(head, nullptr) << "a lamp shines near the player";
  const size_t before = map->Lights.size();
  map->RemoveTile2(head->GridX, head->GridY);
  Draw(3);
  EXPECT_EQ(map->Lights.size(), before - 1);
  for (const c_Map::s_Light& light : map->Lights) EXPECT_NE(light.Tile, head);
}

// A tile a story condition puts in place brings its light: the glow-worms that appear in
// the second dinosaur cave shine there once they are in place.
TEST_F(LightAndViewTest, ATileAConditionPutsInPlaceBringsItsLight) {
  Enter("dinocave2", 36, 17, 12 * 3600, 1);
  c_Map* map = g_Player->GetMap();
  auto lit = [&] {
    for (const c_Map::s_Light& light : map->Lights) {
      if (light.Tile->GridX == 36 && light.Tile->GridY == 15) return light.Kind;
    }
    return 0;
  };
  ASSERT_EQ(lit(), 0) << "nothing shines there before";
  g_UserData->Condition[113] = 1;
  map->SetConditionsTiles(113, -1);
  EXPECT_EQ(lit(), c_Map::GlowwormLight);
  Draw(2);
  for (const c_Map::s_Light& light : map->Lights) {
    if (light.Tile->GridX == 36 && light.Tile->GridY == 15) {
      // (Unless the player stands right in front of them, whose head they are not drawn over.)
      EXPECT_TRUE(light.Lit && (light.Lit->isVisible() || map->LightCovered(light))) << "the glow-worms shine";
      EXPECT_TRUE(light.Glow && light.Glow->isVisible()) << "and glow";
    }
  }
}

// The first cave is no cave (no candle there yet), but it lies in the dark: dimmer than
// daylight, its campfire shining; and the player, without a light, stays.
TEST_F(LightAndViewTest, TheFirstCaveIsDimAndItsCampfireShines) {
  Enter("dinocave1", 23, 21, 12 * 3600, 0);
  c_Map* map = g_Player->GetMap();
  EXPECT_NE(map->MapType, c_Map::Cave) << "a cave would put out a player who holds no candle";
  ASSERT_GT(map->Shade, 0);
  const c_Tile* fire = nullptr;
  int x = 0, y = 0;
  for (const c_Map::s_Light& light : map->Lights) {
    if (light.Kind == c_Map::FireLight && OnScreen(light.Tile, x, y)) fire = light.Tile;
    if (fire) break;
  }
  ASSERT_NE(fire, nullptr) << "the campfire is on the screen";
  Capture();
  const double dim = Brightness(0, 0, kWidth, kHeight);
  const double flames = Brightness(x - 8, y - 8, 16, 16);
  const int shade = map->Shade;
  map->Shade = 0;  // the same place in plain light
  Capture();
  const double plain = Brightness(0, 0, kWidth, kHeight);
  map->Shade = shade;
  EXPECT_LT(dim, 0.85 * plain) << "the cave is dimmer than plain light";
  EXPECT_GT(dim, 0.45 * plain) << "but everything in it can be made out";
  EXPECT_GT(flames, 2 * dim) << "the campfire shines";
  Draw(120);
  EXPECT_EQ(g_Player->GetMap()->getName(), "dinocave1") << "the player without a light stays in the first cave";
}

struct s_EdgeCase {
  const char* name;
  const char* map;
  int x, y;
};

class EdgeOfMap : public LightAndViewTest, public ::testing::WithParamInterface<s_EdgeCase> {};

// Wherever the camera stops, every tile that reaches into the screen is drawn.
TEST_P(EdgeOfMap, EveryTileOnTheScreenIsDrawn) {
  const s_EdgeCase& c = GetParam();
  Enter(c.map, c.x, c.y, 12 * 3600, 3);
  const c_Map* map = g_Player->GetMap();
  const float half = static_cast<float>(g_TileSize * g_GlobalScaling) / 2;
  int missing = 0;
  for (int y = 0; y < map->Height; ++y) {
    for (int x = 0; x < map->Width; ++x) {
      const c_Tile* tile = map->GetTile(x, y);
      const engine::Vec2 at = tile->getParent()->convertToWorldSpace(tile->getPosition());
      const bool onScreen = at.x + half > 0 && at.x - half < kWidth && at.y + half > 0 && at.y - half < kHeight;
      if (onScreen && !tile->isVisible()) {
        if (++missing <= 5) ADD_FAILURE() << "tile (" << x << ", " << y << ") is on the screen but not drawn";
      }
    }
  }
  EXPECT_EQ(missing, 0) << "player at (" << g_Player->GridX << ", " << g_Player->GridY << ")";
}

INSTANTIATE_TEST_SUITE_P(Maps, EdgeOfMap,
                         ::testing::Values(s_EdgeCase{"MineLeft", "medievalmine", 1, 15},
                                           s_EdgeCase{"MineBottomRight", "medievalmine", 34, 28},
                                           s_EdgeCase{"BeginningTopRight", "beginning", 28, 1}),
                         [](const ::testing::TestParamInfo<s_EdgeCase>& info) { return info.param.name; });

}  // namespace
