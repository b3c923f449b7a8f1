#include "menus/LabelFitCheck.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "app/Localization.h"
#include "engine/PlatformFont.h"
#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Ref.h"
#include "engine/SpriteFrame.h"
#include "interface/Interface.h"
#include "interface/InterfaceLabel.h"
#include "interface/InterfaceTouch.h"

namespace {

const char* const kText = "scenes/text.data";

// Every language the text table ships, with the element that holds it.
struct s_Language {
  engine::Language Language;
  const char* Element;
};

std::vector<s_Language> ShippedLanguages(const xml_node* root) {
  std::vector<s_Language> languages;
  for (int i = 0; i <= static_cast<int>(engine::Language::Indonesian); ++i) {
    const auto language = static_cast<engine::Language>(i);
    const char* element = c_Localization::LanguageElement(language);
    if (!root || !root->first_node(element)) continue;
    const bool seen = std::any_of(languages.begin(), languages.end(),
                                  [&](const s_Language& l) { return std::string(l.Element) == element; });
    if (!seen) languages.push_back({language, element});
  }
  return languages;
}

// Every layout a screen is built from: the HUD's and each menu's.
std::vector<std::string> Layouts() {
  std::vector<std::string> names = {"interface"};
  for (const std::string& name : c_SceneManager::MenuNames()) {
    if (std::find(names.begin(), names.end(), name) == names.end()) names.push_back(name);
  }
  return names;
}

// Texts that their screen sizes and places itself, whatever the layout says: the wheel
// turns its prizes with the segments, at three quarters of their size.
bool LaidOutByItsScreen(const std::string& layout, const std::string& label) {
  return layout == "popupwheel" && label.rfind("text", 0) == 0;
}

bool Inside(const engine::Rect& outer, float x, float y) {
  return x >= outer.getMinX() && x <= outer.getMaxX() && y >= outer.getMinY() && y <= outer.getMaxY();
}

}  // namespace

engine::Rect ScreenRect(const engine::Node* node) {
  const engine::Rect box = node->getBoundingBox();
  engine::Vec2 low(box.origin.x, box.origin.y), high(box.origin.x + box.size.width, box.origin.y + box.size.height);
  if (const engine::Node* parent = node->getParent()) {
    low = parent->convertToWorldSpace(low);
    high = parent->convertToWorldSpace(high);
  }
  return engine::Rect(std::min(low.x, high.x), std::min(low.y, high.y), std::fabs(high.x - low.x),
                      std::fabs(high.y - low.y));
}

namespace {

// Where an element of a layout file stands, as the file gives it.
struct s_Placed {
  int Index = 0;  // its place in the file: what comes later is drawn over it
  std::string X, Y, XReference, YReference;
};

s_Placed Placed(const xml_node* element, int index, bool button) {
  s_Placed placed;
  placed.Index = index;
  const char* x = Attribute(element, button ? "posx" : "x");
  const char* y = Attribute(element, button ? "posy" : "y");
  const char* xReference = Attribute(element, "posxrelative");
  const char* yReference = Attribute(element, "posyrelative");
  placed.X = x ? x : "0";
  placed.Y = y ? y : "0";
  placed.XReference = xReference ? xReference : "";
  placed.YReference = yReference ? yReference : "";
  return placed;
}

bool SamePlace(const s_Placed& a, const s_Placed& b) {
  auto number = [](const std::string& text) { return std::atof(text.c_str()); };
  return number(a.X) == number(b.X) && number(a.Y) == number(b.Y) && a.XReference == b.XReference &&
         a.YReference == b.YReference;
}

}  // namespace

std::vector<s_LabelSpill> FindLabelSpills(const c_Interface& layer, const xml_node* root, float screenWidth,
                                          float screenHeight) {
  std::vector<s_LabelSpill> spills;
  // The file's elements in the order the layer builds them.
  std::vector<s_Placed> buttons, texts;
  int index = 0;
  if (const xml_node* list = root ? root->first_node("buttons") : nullptr) {
    for (const xml_node* e = list->first_node(); e; e = e->next_sibling(), ++index) {
      if (std::strcmp(e->name(), "button") == 0) buttons.push_back(Placed(e, index, true));
      if (std::strcmp(e->name(), "text") == 0) texts.push_back(Placed(e, index, false));
    }
  }
  if (const xml_node* list = root ? root->first_node("texts") : nullptr) {
    for (const xml_node* e = list->first_node(); e; e = e->next_sibling(), ++index) {
      texts.push_back(Placed(e, index, false));
    }
  }
  const bool placed = buttons.size() == layer.m_Touches.size() && texts.size() == layer.m_Labels.size();

  const float s = static_cast<float>(g_GlobalScaling > 0 ? g_GlobalScaling : 1);
  const float margin = 2 * s;  // a text touching its button's edge reads as running into it
  const engine::Rect screen(0, 0, screenWidth, screenHeight);
  for (size_t t = 0; t < layer.m_Labels.size(); ++t) {
    c_InterfaceLabel* label = layer.m_Labels[t];
    if (!label || label->getString().empty()) continue;
    const engine::Rect box = ScreenRect(label);
    const float lineHeight = box.size.height / static_cast<float>(std::max(label->getStringNumLines(), 1));
    // What the text is written on: the button it is placed on (the same place in the
    // file, drawn before it); else the smallest window drawn before it around its middle.
    const c_InterfaceTouch* host = nullptr;
    engine::Rect hostBox;
    bool onButton = false;
    for (size_t b = 0; placed && b < layer.m_Touches.size(); ++b) {
      if (buttons[b].Index > texts[t].Index || !SamePlace(buttons[b], texts[t])) continue;
      const engine::Rect area = ScreenRect(layer.m_Touches[b]);
      if (area.size.width <= 0 || area.size.height <= 0) continue;
      host = layer.m_Touches[b];
      hostBox = area;
      onButton = true;
    }
    for (size_t b = 0; !host && placed && b < layer.m_Touches.size(); ++b) {
      if (buttons[b].Index > texts[t].Index) continue;
      const engine::Rect area = ScreenRect(layer.m_Touches[b]);
      if (area.size.width <= 0 || area.size.height < 2 * lineHeight) continue;  // an icon, not a window
      if (area.size.width >= screenWidth * 0.9f && area.size.height >= screenHeight * 0.9f) continue;  // backdrop
      if (!Inside(area, box.getMidX(), box.getMidY())) continue;
      if (!host || area.size.width * area.size.height < hostBox.size.width * hostBox.size.height) {
        host = layer.m_Touches[b];
        hostBox = area;
      }
    }
    s_LabelSpill spill;
    spill.Label = label->getName();
    spill.Text = label->getString();
    spill.Width = box.size.width;
    spill.Height = box.size.height;
    if (host) {
      spill.Host = host->getName();
      spill.HostWidth = hostBox.size.width;
      spill.HostHeight = hostBox.size.height;
      // Across, the text stays clear of the edges; down, it stays inside (one line on a
      // button may stand taller than a slim picture: its font leaves room).
      const bool across = box.getMinX() < hostBox.getMinX() + margin || box.getMaxX() > hostBox.getMaxX() - margin;
      const bool down = (!onButton || label->getStringNumLines() > 1) &&
                        (box.getMinY() < hostBox.getMinY() || box.getMaxY() > hostBox.getMaxY());
      if (across || down) spills.push_back(spill);
    } else if (screen.intersectsRect(box) &&
               (box.getMinX() < screen.getMinX() || box.getMaxX() > screen.getMaxX() ||
                box.getMinY() < screen.getMinY() || box.getMaxY() > screen.getMaxY())) {
      // A text wholly off the screen is laid out there to scroll in (the credits).
      spills.push_back(spill);
    }
  }
  return spills;
}

int RunLabelFitCheck(std::ostream& report) {
  engine::Director* director = engine::Director::getInstance();
  const engine::Size size = director->getVisibleSize();
  if (size.width <= 0 || size.height <= 0) return 0;  // nothing to lay out on
  c_DataFile text(kText);
  if (!text.Root()) return 0;  // the text check reports it

  const int oldScaling = g_GlobalScaling, oldTileSize = g_TileSize;
  c_Localization* oldTexts = g_Localization;
  const s_DisplayMetrics metrics = ComputeDisplayMetrics(size.width, size.height);
  g_GlobalScaling = metrics.scaling;
  g_TileSize = metrics.tileSize;
  engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
  for (const char* atlas : {"res/main0.plist", "res/main1.plist"}) {
    if (!cache->isSpriteFramesWithFileLoaded(atlas)) cache->addSpriteFramesWithFile(atlas);
  }
  for (int step = 0; step < Quillmoor::kLoadingSteps; ++step) {
    for (int sexe : {1, 2}) {
      for (const char* atlas : LoadingStepAtlases(step, sexe)) {
        if (!cache->isSpriteFramesWithFileLoaded(atlas)) cache->addSpriteFramesWithFile(atlas);
      }
    }
  }

  int faults = 0;
  const bool oldPlatformFont = c_InterfaceLabel::UsePlatformFont;
  const std::string oldLanguage = engine::Device::getLanguageOverride();
  for (const s_Language& language : ShippedLanguages(text.Root())) {
    c_Localization texts;
    texts.Load(text.Root(), language.Language);
    g_Localization = &texts;
    // Each language is measured in the font that draws it: Japanese, Korean, Chinese and
    // Thai in the desktop's face for the language, as the game does.
    c_InterfaceLabel::UsePlatformFont = UsesPlatformFont(language.Language);
    engine::Device::setLanguageOverride(engine::fontLanguageTag(language.Language));
    for (const std::string& name : Layouts()) {
      const std::string file = "scenes/" + name + ".data";
      if (!engine::FileUtils::getInstance()->isFileExist(file)) continue;  // the layout check reports it
      c_DataFile data(file.c_str());
      auto* layer = new c_Interface(name.c_str());
      layer->init(0, false);
      for (const s_LabelSpill& spill : FindLabelSpills(*layer, data.Root(), size.width, size.height)) {
        if (LaidOutByItsScreen(name, spill.Label)) continue;
        ++faults;
        char measure[160];
        if (spill.Host.empty()) {
          std::snprintf(measure, sizeof measure, "%.0f x %.0f, and leaves the %.0f x %.0f screen", spill.Width,
                        spill.Height, size.width, size.height);
        } else {
          std::snprintf(measure, sizeof measure, "%.0f x %.0f on \"%s\" (%.0f x %.0f)", spill.Width, spill.Height,
                        spill.Host.c_str(), spill.HostWidth, spill.HostHeight);
        }
        report << file << ": text \"" << spill.Label << "\": the " << language.Element << " text \"" << spill.Text
               << "\" does not fit at " << size.width << " x " << size.height << ": " << measure << '\n';
      }
      layer->release();
      engine::AutoreleasePool::getInstance()->clear();
    }
  }
  g_Localization = oldTexts;
  c_InterfaceLabel::UsePlatformFont = oldPlatformFont;
  engine::Device::setLanguageOverride(oldLanguage);
  g_GlobalScaling = oldScaling;
  g_TileSize = oldTileSize;
  char screen[48];
  std::snprintf(screen, sizeof screen, "label check at %.0f x %.0f: ", size.width, size.height);
  if (faults == 0) {
    report << screen << "no faults\n";
    return 0;
  }
  report << screen << faults << (faults == 1 ? " fault\n" : " faults\n");
  return 1;
}
