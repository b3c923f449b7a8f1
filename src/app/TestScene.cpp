/*
 * Shows a tiled ground, a figure walking to and fro, a title and a marker that follows input. init
 * loads the atlas first, then lets the Build methods add their nodes, and registers the listeners
 * last, when the marker they move exists. Ground or hero art missing from the frame cache is
 * replaced by coloured shapes, so the scene still runs without it. Child order fixes the depth:
 * ground below 0, figure 5, title band 8, title 9, marker 10. Positions are the engine's own, with
 * y growing upwards.
 */
#include "app/TestScene.h"

#include <cstdio>
#include <vector>

#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"

namespace {

const char* const kAtlas = "res/main0.plist";
const char* const kGrassFrame = "tile_grass.png";
const char* const kFont = "fonts/font_small.fnt";
constexpr int kWalkFrames = 4;
// Four frames at this delay make a step cycle of 0.6 s.
constexpr float kWalkFrameDelay = 0.15f;
constexpr float kWalkDistance = 400;
constexpr float kWalkSeconds = 2;
constexpr float kShapeTile = 64;  // the checkerboard's square when there is no grass art
constexpr float kMarkerSide = 16;
constexpr float kMarkerStep = 32;  // an arrow key moves the marker this far

}  // namespace

c_TestScene* c_TestScene::create() {
  auto* scene = new c_TestScene();
  if (!scene->init()) {
    delete scene;
    return nullptr;
  }
  // The caller gets an autoreleased scene and must retain it, or hand it to something that does,
  // to keep it.
  scene->autorelease();
  return scene;
}

c_TestScene::~c_TestScene() {
  // The dispatcher was given the addresses of these members, and their callbacks capture this, so
  // both must be taken out before the scene's memory goes.
  engine::EventDispatcher::getInstance()->removeEventListener(&m_touchListener);
  engine::EventDispatcher::getInstance()->removeEventListener(&m_keyListener);
}

bool c_TestScene::init() {
  if (!engine::Scene::init()) return false;
  engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile(kAtlas);
  BuildBackground();
  BuildFigure();
  BuildTitle();

  // A tap (or click) puts the marker where it lands; the arrows nudge it, Space puts it
  // back in the middle: enough to see scripted input reach the scene.
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  m_marker = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), kMarkerSide, kMarkerSide);
  m_marker->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  addChild(m_marker, 10);
  MoveMarker(engine::Vec2(visible.width / 2, visible.height / 2));

  // Returning true claims the touch; without that the engine would not deliver its onTouchEnded.
  m_touchListener.onTouchBegan = [](engine::Touch*) { return true; };
  m_touchListener.onTouchEnded = [this](engine::Touch* touch) { MoveMarker(touch->getLocation()); };
  // visible is captured by value, so Space returns the marker to the middle as measured in init.
  m_keyListener.onKeyPressed = [this, visible](engine::KeyCode key) {
    engine::Vec2 p = m_marker->getPosition();
    switch (key) {
      case engine::KeyCode::LEFT_ARROW: case engine::KeyCode::A: p.x -= kMarkerStep; break;
      case engine::KeyCode::RIGHT_ARROW: case engine::KeyCode::D: p.x += kMarkerStep; break;
      case engine::KeyCode::UP_ARROW: case engine::KeyCode::W: p.y += kMarkerStep; break;
      case engine::KeyCode::DOWN_ARROW: case engine::KeyCode::S: p.y -= kMarkerStep; break;
      case engine::KeyCode::SPACE: case engine::KeyCode::ENTER: p = engine::Vec2(visible.width / 2, visible.height / 2); break;
      case engine::KeyCode::BACK: engine::Director::getInstance()->end(); return;
      default: return;
    }
    MoveMarker(p);
  };
  engine::EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(&m_touchListener, this);
  engine::EventDispatcher::getInstance()->addEventListenerWithSceneGraphPriority(&m_keyListener, this);
  return true;
}

void c_TestScene::BuildBackground() {
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  addChild(engine::LayerColor::create(engine::Color4B(34, 82, 46, 255), visible.width, visible.height), -10);

  engine::SpriteFrame* grass = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(kGrassFrame);
  engine::Size tile = grass ? grass->getOriginalSize() : engine::Size(kShapeTile, kShapeTile);
  // A tile without width or height would never advance the loops below.
  if (tile.width < 1 || tile.height < 1) return;
  // Tiles may run past the far edges so that no gap is left: a width of 1000 with tiles of 64
  // takes 16 columns, the last from 960 to 1024.
  for (float y = 0; y < visible.height; y += tile.height) {
    for (float x = 0; x < visible.width; x += tile.width) {
      engine::Node* cell = nullptr;
      if (grass) {
        cell = engine::Sprite::createWithSpriteFrame(grass);
      } else if ((static_cast<int>(x / tile.width) + static_cast<int>(y / tile.height)) % 2 == 0) {
        // Column 2 of row 0 gets a lighter square; column 1 of row 0 has an odd sum, stays empty
        // and shows the darker ground behind.
        cell = engine::LayerColor::create(engine::Color4B(58, 120, 64, 255), tile.width, tile.height);
      }
      if (!cell) continue;
      // With the anchor in the lower-left corner, x and y give that corner and neighbouring tiles
      // meet edge to edge.
      cell->setAnchorPoint(engine::Vec2(0, 0));
      cell->setPosition(x, y);
      addChild(cell, -5);
    }
  }
}

void c_TestScene::BuildFigure() {
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  std::vector<engine::SpriteFrame*> frames;
  for (int i = 1; i <= kWalkFrames; ++i) {
    char name[32];
    std::snprintf(name, sizeof name, "hero_walk_%03d.png", i);
    // A missing number is skipped, not taken as the end, so frames 1, 2 and 4 still make a
    // three-frame walk.
    if (engine::SpriteFrame* frame = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name)) {
      frames.push_back(frame);
    }
  }
  if (!frames.empty()) {
    engine::Sprite* hero = engine::Sprite::createWithSpriteFrame(frames[0]);
    // A single frame gives a still hero that only slides.
    if (hero && frames.size() > 1) {
      if (engine::Animation* walk = engine::Animation::createWithSpriteFrames(frames, kWalkFrameDelay)) {
        hero->runAction(engine::RepeatForever::create(engine::Animate::create(walk)));
      }
    }
    m_figure = hero;
  }
  // Also reached when frames exist but the hero sprite could not be created.
  if (!m_figure) {
    // No art yet: an orange block with a lighter head walks instead.
    m_figure = engine::LayerColor::create(engine::Color4B(230, 120, 40, 255), 48, 64);
    engine::Node* head = engine::LayerColor::create(engine::Color4B(250, 210, 160, 255), 32, 24);
    head->setPosition(8, 38);
    m_figure->addChild(head);
  }
  m_figure->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  m_figure->setScale(2);
  // Starting half the distance left of the middle centres the walk: in a view 960 wide it goes
  // from 280 to 680 and back.
  m_figure->setPosition(visible.width / 2 - kWalkDistance / 2, visible.height / 2);
  addChild(m_figure, 5);
  // The two relative moves cancel out, so the loop does not drift. It runs beside the frame
  // animation, as a separate action on the same node.
  m_figure->runAction(engine::RepeatForever::create(engine::Sequence::create(
      engine::MoveBy::create(kWalkSeconds, engine::Vec2(kWalkDistance, 0)),
      engine::MoveBy::create(kWalkSeconds, engine::Vec2(-kWalkDistance, 0)))));
}

void c_TestScene::BuildTitle() {
  engine::Size visible = engine::Director::getInstance()->getVisibleSize();
  constexpr float kBandHeight = 72;
  engine::LayerColor* band = engine::LayerColor::create(engine::Color4B(20, 20, 60, 180), visible.width, kBandHeight);
  band->setPosition(0, visible.height - kBandHeight);
  addChild(band, 8);
  engine::Label* title = engine::Label::createWithBMFont(kFont, "Quillmoor", engine::TextHAlignment::CENTER);
  // Without the font the band stays and the scene goes on untitled.
  if (!title) return;
  title->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
  title->setPosition(visible.width / 2, visible.height - kBandHeight / 2);
  title->setScale(2);
  addChild(title, 9);
}

// Taps and keys both end here. The location is not clamped, so repeated arrow presses can take the
// marker out of view until Space or a tap brings it back.
void c_TestScene::MoveMarker(const engine::Vec2& location) {
  if (m_marker) m_marker->setPosition(location);
}
