/*
 * Builds a scene that shows the HUD over a plain green ground with no map behind it. The scene's
 * init sets the global scaling, loads the atlases and supplies a text table and a sample record
 * where the game has none. After that it creates the HUD, which reads those globals while it lays
 * itself out. From then on each frame is passed on to the HUD.
 */
#include "hud/HudPreview.h"

#include <memory>

#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "engine/Director.h"
#include "engine/LayerColor.h"
#include "engine/Scene.h"
#include "engine/SpriteFrame.h"
#include "hud/MainInterface.h"
#include "save/UserData.h"

namespace {

// Kept for the run when the preview had to supply them.
std::unique_ptr<c_UserData> s_SampleRecord;
std::unique_ptr<c_Localization> s_Texts;

// A record that shows most of the HUD at once.
void FillSample(c_UserData* record) {
  record->Init();
  // 22 health gives five whole heart containers and a half one; 17 fills four hearts and a quarter
  // of the fifth, so full, partial and empty pictures all appear.
  record->MaxHp = 22;
  record->Hp = 17;
  record->Time = 13 * 3600 + 25 * 60;
  record->Inventory[40] = 12;
  record->Inventory[41] = 250;
  record->InterfaceItem = -1;
  record->ActionItem = -1;
  record->MovementMode = 1;
}

class c_HudPreviewRoot : public engine::Scene {
 public:
  static c_HudPreviewRoot* create() {
    auto* root = new c_HudPreviewRoot();
    root->init();
    root->autorelease();
    return root;
  }
  bool init() override {
    engine::Scene::init();
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    const s_DisplayMetrics metrics = ComputeDisplayMetrics(size.width, size.height);
    // The HUD's Arrange reads this scaling for its sizes and positions, so it has to be set before
    // the HUD's init.
    g_GlobalScaling = metrics.scaling;
    g_TileSize = metrics.tileSize;
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    for (const char* atlas : {"res/main0.plist", "res/main1.plist", "res/main_gameplay0.plist",
                              "res/main_gameplay1.plist", "res/main_gameplay2.plist", "res/candle.plist",
                              "res/items.plist"}) {
      cache->addSpriteFramesWithFile(atlas);
    }
    if (!g_Localization) {
      s_Texts = std::make_unique<c_Localization>();
      s_Texts->Init();
      g_Localization = s_Texts.get();
    }
    if (!g_UserData) {
      s_SampleRecord.reset(new c_UserData());
      FillSample(s_SampleRecord.get());
      g_UserData = s_SampleRecord.get();
    }
    addChild(engine::LayerColor::create(engine::Color4B(90, 168, 60, 255), size.width, size.height));
    m_Hud = new c_MainInterface("interface");
    m_Hud->autorelease();
    m_Hud->init(0, false);
    m_Hud->SetActive(true);
    addChild(m_Hud);
    m_Hud->SetMapButton();
    m_Hud->SetExplanation("Welcome to Quillmoor!");
    scheduleUpdate();
    return true;
  }
  void update(float dt) override { m_Hud->update(dt); }

 private:
  c_MainInterface* m_Hud = nullptr;
};

}  // namespace

engine::Scene* CreateHudPreviewScene() { return c_HudPreviewRoot::create(); }
