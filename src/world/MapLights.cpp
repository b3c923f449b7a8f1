// Light at night: windows, fires, lava, lamps, glow-worms and frost-lights shine through the
// night's tint outdoors and through the darkness of a cave, and by day nothing of them
// is drawn. Each lit tile gets two children: its "NAME_lit" frame (the panes, the flames)
// drawn as it is, and a soft glow of its kind's colour added to the picture around it.

#include <cmath>
#include <cstdlib>
#include <string>

#include "app/Quillmoor.h"
#include "app/Sprite.h"
#include "engine/Log.h"
#include "engine/SpriteFrame.h"
#include "game/Game.h"
#include "monsters/MapMonster.h"
#include "player/Player.h"
#include "world/Map.h"
#include "world/Tile.h"

namespace {

struct s_LightKind {
  const char* Glow;       // the glow's frame
  engine::Color3B Tint;   // its colour
  float Strength;         // its opacity at full night
  float X, Y;             // its centre in the tile's 32 x 32 pixels, rows from the top
  float Flicker, Pace;    // how much and how fast it wavers (0: steady)
};

// By kind, 1 to c_Map::kLightKinds.
const s_LightKind kKinds[c_Map::kLightKinds] = {
    // A window: warm lamplight, the glow lower than the panes so that it falls on the
    // wall below and the ground in front.
    {"glow_small", engine::Color3B(255, 186, 96), 0.7f, 16, 24, 0, 0},
    // A fire: orange, wide, never quite still.
    {"glow_large", engine::Color3B(255, 136, 48), 0.85f, 16, 18, 0.14f, 9.0f},
    // Lava: deep red, slowly breathing; the lava itself is bright enough to need only a
    // narrow glow.
    {"glow_small", engine::Color3B(255, 92, 32), 0.6f, 16, 16, 0.1f, 1.3f},
    // A street lamp's head: pale, steady.
    {"glow_small", engine::Color3B(255, 216, 140), 0.75f, 16, 21, 0, 0},
    // Glow-worms: a faint green shimmer.
    {"glow_small", engine::Color3B(150, 232, 120), 0.35f, 16, 16, 0.25f, 0.8f},
    // Frost-lights in the ice caves: a cold blue shimmer.
    {"glow_small", engine::Color3B(140, 210, 255), 0.4f, 16, 16, 0.2f, 0.6f},
};

// Places `sprite` at (x, y) of its tile's 32 x 32 picture, rows from the top. Tile
// pictures are 32 x 32 frames; the position is given in the engine's own (bottom-up)
// terms so that it does not depend on whether the tile's picture is loaded yet.
void PlaceOnTile(c_Sprite* sprite, float x, float y) {
  sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  sprite->engine::Sprite::setPosition(x, 32 - y);
  sprite->m_Positioned = true;
  sprite->setGlobalZOrder(c_Map::kLightDepth);
}

}  // namespace

bool c_Map::LightCovered(const s_Light& light) const {
  // Someone standing in front of the tile (or smoke over it): their upper half is drawn
  // over it, and the light (drawn above the night) would paint over them. A person on the tile below
  // stands there for good (the upper half of an NPC is drawn on the lit tile itself).
  // A tile of the second layer (a lamp's head) is drawn over the figures anyway.
  if (light.Tile->getGlobalZOrder() >= 0.4f) return false;
  const int x = light.Tile->GridX, y = light.Tile->GridY;
  if (const c_Tile* below = GetTile(x, y + 1); below && (below->NPC || below == VisitorTile)) return true;
  const float t = static_cast<float>(g_TileSize * g_GlobalScaling);
  const float cx = static_cast<float>(x) * t, cy = static_cast<float>(y) * t;
  // Under the thick of a drifting cloud of smoke (its middle three fifths), which the
  // night tints: the glow still shows through it.
  for (const s_Cloud& cloud : Clouds) {
    const c_Sprite* c = cloud.Sprite;
    const float w = c->getContentSize().width * c->getScaleX(), h = c->getContentSize().height * c->getScaleY();
    const float left = c->getPositionX(), top = c->getPositionY();
    if (cx > left + 0.2f * w && cx < left + 0.8f * w && cy > top + 0.2f * h && cy < top + 0.8f * h) return true;
  }
  // A figure standing at (px, py) map pixels: about 0.8 tiles wide, from a tile above its
  // feet's tile to half a tile below; the shining part of the tile, its middle 0.8 by 0.8.
  const auto over = [&](float px, float py) {
    return px + 0.4f * t > cx - 0.4f * t && px - 0.4f * t < cx + 0.4f * t && py + 0.5f * t > cy - 0.4f * t &&
           py - 1.0f * t < cy + 0.4f * t;
  };
  if (Player && over(Player->PosX, Player->PosY)) return true;
  for (const c_MapMonster* monster : Monsters) {
    if (over(monster->PixelX, monster->PixelY)) return true;
  }
  return false;
}

float c_Map::DarkOpacity(float clock) const {
  const float night = c_Game::NightOpacity(clock, MapType);
  const float shade = static_cast<float>(Shade) / 100 * c_Game::kFullNight;
  return night > shade ? night : shade;
}

float c_Map::LightLevel(float clock, int mapType, int shade) {
  if (mapType == Cave || shade > 0) return 1;
  const float night = c_Game::NightOpacity(clock, mapType) / c_Game::kFullNight;
  return night < 0 ? 0 : night > 1 ? 1 : night;
}

const char* c_Map::LightGlowFrame(int kind) { return kind >= 1 && kind <= kLightKinds ? kKinds[kind - 1].Glow : nullptr; }

void c_Map::AddLight(c_Tile* tile, int kind, const char* file) {
  if (!tile) return;
  if (kind < 1 || kind > kLightKinds) {
    engine::logError("%s: tile \"%s\" at (%d, %d): Light %d is not a kind of light (1 to %d); it is left dark", file,
                     tile->GetTile().c_str(), tile->GridX, tile->GridY, kind, kLightKinds);
    return;
  }
  s_Light light;
  light.Tile = tile;
  light.Kind = kind;
  // Seen from the map's cell, so the same fire flickers the same way every night.
  light.Phase = static_cast<float>((tile->GridX * 7 + tile->GridY * 13) % 31) * 0.61f;
  // In a lava pool one glow in each three by three tiles is light enough (and a pool is
  // dear to light tile by tile); every tile still shows its own lit frame.
  for (const s_Light& other : Lights) {
    if (kind != LavaLight) break;
    if (other.HasGlow && other.Kind == kind && std::abs(other.Tile->GridX - tile->GridX) <= 1 &&
        std::abs(other.Tile->GridY - tile->GridY) <= 1) {
      light.HasGlow = false;
      break;
    }
  }
  Lights.push_back(light);
}

void c_Map::SetTileLight(c_Tile* tile, int kind) {
  for (size_t i = Lights.size(); i-- > 0;) {
    if (Lights[i].Tile != tile) continue;
    for (c_Sprite* sprite : {Lights[i].Lit, Lights[i].Glow}) {
      if (sprite) sprite->removeFromParent();
    }
    Lights.erase(Lights.begin() + static_cast<long>(i));
  }
  // The sprites of the new light are made from the tile's picture as it is then.
  if (kind != 0) AddLight(tile, kind, getName().c_str());
}

void c_Map::UpdateLights(float dt) {
  const float level = g_Game ? LightLevel(g_Game->Clock, MapType, Shade) : 0;
  if (!(level > 0)) {
    if (LightShown > 0) {
      for (s_Light& light : Lights) {
        if (light.Lit) light.Lit->setVisible(false);
        if (light.Glow) light.Glow->setVisible(false);
      }
    }
    LightShown = 0;
    return;
  }
  LightClock += dt;
  if (LightClock > 3600) LightClock -= 3600;  // the flicker repeats; the float stays fine-grained
  engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
  for (s_Light& light : Lights) {
    if (light.Kind <= 0) continue;  // nothing to draw for it
    const s_LightKind& kind = kKinds[light.Kind - 1];
    // Made the first time they shine, once the tile has shown its picture (its size is
    // the picture's, which the children are placed in).
    if (!light.Lit && !light.Glow) {
      if (!light.Tile->isVisible()) continue;
      const std::string picture = TilePicture(light.Tile->GetTile().c_str());
      std::string lit = picture + "_lit";
      // Lava without a lit frame of its own shines whole.
      if (light.Kind == LavaLight && !frames->getSpriteFrameByName(lit + ".png")) lit = picture;
      if (frames->getSpriteFrameByName(lit + ".png")) {
        light.Lit = new c_Sprite(lit.c_str(), 0, true);
        PlaceOnTile(light.Lit, 16, 16);
        light.Tile->addChild(light.Lit);
        light.Lit->release();
      }
      if (light.HasGlow && frames->getSpriteFrameByName(std::string(kind.Glow) + ".png")) {
        light.Glow = new c_Sprite(kind.Glow, 0, true);
        PlaceOnTile(light.Glow, kind.X, kind.Y);
        light.Glow->setAdditiveBlending(true);
        light.Glow->setColor(kind.Tint);
        light.Tile->addChild(light.Glow);
        light.Glow->release();
      }
      // A tile with neither frame is not looked at again.
      if (!light.Lit && !light.Glow) light.Kind = -light.Kind;
    }
    if (light.Lit) {
      light.Lit->setVisible(light.Tile->isVisible() && !LightCovered(light));
      light.Lit->SetOpacity(level);
    }
    if (light.Glow) {
      float strength = kind.Strength;
      if (kind.Flicker > 0) {
        const float t = LightClock * kind.Pace + light.Phase;
        strength *= 1 - kind.Flicker * 0.5f * (1 + std::sin(t) * std::sin(t * 0.37f + 1.1f));
      }
      light.Glow->setVisible(true);
      light.Glow->SetOpacity(level * strength);
    }
  }
  LightShown = level;
}
