#include "services/DesktopServices.h"

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/Input.h"
#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "app/Sprite.h"
#include "engine/Events.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Log.h"
#include "engine/Platform.h"
#include "game/Game.h"
#include "hud/MainInterface.h"
#include "save/UserData.h"

namespace {

constexpr float kIntermissionSeconds = 5;
constexpr int kOverlayZ = 100000;  // above every scene and the fade filter
constexpr int kRatingDiamonds = 25;
bool g_InstantVideos = false;

// Falls back to the key when there is no localization or no entry, so the result is not null for a
// non-null key and can go straight into a string.
const char* Text(const char* key) {
  const char* text = g_Localization ? g_Localization->GetString(key) : nullptr;
  return text ? text : key;
}

constexpr float kOverlayDepth = 1e6f;

// The depth is set on each node of the subtree, since a label or picture below the window needs it
// as well as the window itself.
void RaiseAbove(engine::Node* node) {
  node->setGlobalZOrder(kOverlayDepth);
  for (engine::Node* child : node->getChildren()) RaiseAbove(child);
}

// "Your reward in %i s": the text is data, so the number goes in by hand, never
// through printf.
std::string CountdownText(int seconds) {
  std::string text = Text("video_countdown");
  const size_t at = text.find("%i");
  // A text without the placeholder still shows the time: "Wait" with 4 seconds left becomes "Wait
  // 4".
  if (at == std::string::npos) return text + " " + std::to_string(seconds);
  return text.replace(at, 2, std::to_string(seconds));
}

// A window over everything: it takes every touch while it is up, and each of its
// buttons calls back once. Built in the engine's space (y up from the bottom).
class c_Overlay : public engine::Node {
 public:
  struct s_Button {
    engine::Rect box;
    std::function<void()> press;
    std::string text;
  };

  static c_Overlay* Open() {
    if (!g_Quillmoor) return nullptr;
    auto* overlay = new c_Overlay();
    overlay->autorelease();
    overlay->Build();
    g_Quillmoor->addChild(overlay, kOverlayZ);
    RaiseAbove(overlay);
    overlay->Show();
    return overlay;
  }

  ~c_Overlay() override {
    engine::EventDispatcher::getInstance()->removeEventListener(&m_Touch);
    if (s_Shown == this) Hide();
  }

  // The window up now, or null.
  static inline c_Overlay* s_Shown = nullptr;
  const std::vector<s_Button>& Buttons() const { return m_Buttons; }

  float Scale() const { return static_cast<float>(g_GlobalScaling); }
  engine::Vec2 Centre() const { return engine::Vec2(m_Width / 2, m_Height / 2); }

  // Offsets count from the window's centre in unscaled units, up being positive: dy 110 at scale 2
  // lands 220 above the centre. The result is null when the label cannot be created.
  engine::Label* AddLabel(const std::string& text, const char* font, float dy, float width = 0) {
    engine::Label* label = engine::Label::createWithBMFont(std::string("fonts/") + font + ".fnt", text,
                                                           engine::TextHAlignment::CENTER, static_cast<int>(width));
    if (!label) return nullptr;
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setScale(Scale());
    label->setPosition(m_Width / 2, m_Height / 2 + dy * Scale());
    label->setColor(engine::Color3B(51, 27, 0));
    addChild(label, 3);
    return label;
  }

  c_Sprite* AddPicture(const char* image, float dx, float dy, int z = 2) {
    auto* sprite = new c_Sprite(image, 0, false);
    sprite->autorelease();
    sprite->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    sprite->setScale(Scale());
    addChild(sprite, z);
    sprite->setEnginePosition(engine::Vec2(m_Width / 2 + dx * Scale(), m_Height / 2 + dy * Scale()));
    return sprite;
  }

  void AddButton(const char* image, const std::string& text, float dx, float dy, std::function<void()> press) {
    c_Sprite* sprite = AddPicture(image, dx, dy);
    if (!text.empty()) {
      // AddLabel centres horizontally, so the text has to be moved onto a button that lies off
      // centre.
      if (engine::Label* label = AddLabel(text, "font_small", dy)) label->setPositionX(m_Width / 2 + dx * Scale());
    }
    const engine::Size size = sprite->getContentSize();
    const float w = size.width * Scale(), h = size.height * Scale();
    const engine::Vec2 at(m_Width / 2 + dx * Scale(), m_Height / 2 + dy * Scale());
    // The touch box is the picture's scaled size around its centre: a 100 x 40 image at scale 2
    // gives 200 x 80, starting 100 left of and 40 below that point. A button without text is
    // listed under its image name.
    m_Buttons.push_back({engine::Rect(at.x - w / 2, at.y - h / 2, w, h), std::move(press), text.empty() ? image : text});
  }

  void Close() {
    if (m_Closed) return;
    m_Closed = true;
    if (s_Shown == this) Hide();
    m_Buttons.clear();
    removeFromParent();
  }

  // The keys (and a controller's buttons) answer the window: the arrows move the focus
  // between its buttons, Space or Enter press the focused one (the first press shows
  // the focus), Back presses `back` when there is one. Without answers (a break that
  // only time or a touch ends) every key is ignored. Either way no key reaches the game.
  void AnswerKeys(std::function<void()> back) {
    m_AnswersKeys = true;
    m_Back = std::move(back);
  }

  // Whether the window takes the key (all but the full-screen switch).
  bool TakeKey(engine::KeyCode key) {
    using engine::KeyCode;
    if (key == KeyCode::F11) return false;
    if (!m_AnswersKeys || m_Closed || m_Buttons.empty()) return true;
    const int count = static_cast<int>(m_Buttons.size());
    switch (key) {
      case KeyCode::UP_ARROW:
      case KeyCode::W:
      case KeyCode::LEFT_ARROW:
      case KeyCode::A: MoveFocus(-1, count); break;
      case KeyCode::DOWN_ARROW:
      case KeyCode::S:
      case KeyCode::RIGHT_ARROW:
      case KeyCode::D: MoveFocus(1, count); break;
      case KeyCode::SPACE:
      case KeyCode::ENTER:
        if (m_Focus < 0) {
          MoveFocus(1, count);
        } else {
          Press(m_Buttons[static_cast<size_t>(m_Focus)].press);
        }
        break;
      case KeyCode::BACK:
        if (m_Back) Press(m_Back);
        break;
      default: break;
    }
    return true;
  }

  int Focus() const { return m_Focus; }

  std::function<void(float)> onUpdate;

  void update(float dt) override {
    if (!onUpdate || m_Closed) return;
    // The step may close the window: it stays alive until the step is over.
    retain();
    onUpdate(dt);
    release();
  }

  // Draws above everything the scenes draw (the map's figures sort by their own depth).
  void addChild(engine::Node* child, int z) {
    engine::Node::addChild(child, z);
    RaiseAbove(child);
  }

 private:
  void Build() {
    m_Width = static_cast<float>(GetVisibleWidth());
    m_Height = static_cast<float>(GetVisibleHeight());
    setContentSize(engine::Size(m_Width, m_Height));
    engine::LayerColor* dim = engine::LayerColor::create(engine::Color4B(0, 0, 0, 200), m_Width, m_Height);
    // Inside the window the dimming is at 0, the frame at 1, pictures at 2 and labels at 3, which
    // puts a button's text over its image.
    addChild(dim, 0);
    AddPicture("window_large", 0, 0, 1);
    // Every touch is ours while the window is up; a lift on a button presses it.
    m_Touch.setSwallowTouches(true);
    m_Touch.onTouchBegan = [](engine::Touch*) { return true; };
    m_Touch.onTouchEnded = [this](engine::Touch* touch) {
      const engine::Vec2 at = touch->getLocation();
      for (const s_Button& button : m_Buttons) {
        if (button.box.containsPoint(at)) {
          auto press = button.press;  // the press may close the window and clear the list
          retain();
          press();
          release();
          // The loop must stop here, because the press may have emptied the list it walks. Where
          // boxes overlap, the button added first wins.
          return;
        }
      }
    };
    engine::EventDispatcher::getInstance()->addEventListenerWithFixedPriority(&m_Touch, -1000);
    scheduleUpdate();
  }

  // The window up now takes every key; the game gets them back when it goes.
  void Show() {
    s_Shown = this;
    if (g_Input) g_Input->ReleaseHeldKeys();
  }
  void Hide() { s_Shown = nullptr; }

  void Press(const std::function<void()>& handler) {
    auto press = handler;  // the press may close the window and clear the list
    retain();
    press();
    release();
  }

  void MoveFocus(int step, int count) {
    m_Focus = m_Focus < 0 ? (step > 0 ? 0 : count - 1) : (m_Focus + step + count) % count;
    PlaceFocusMark();
  }

  // A gold frame around the focused button, as the menus draw theirs.
  void PlaceFocusMark() {
    if (m_Focus < 0 || m_Focus >= static_cast<int>(m_Buttons.size())) return;
    if (!m_FocusEdges[0]) {
      for (c_Sprite*& edge : m_FocusEdges) {
        edge = new c_Sprite("focus_edge", 0, true);
        edge->autorelease();
        edge->setAnchorPoint(engine::Vec2(0, 0));
        addChild(edge, 4);
      }
    }
    const engine::Rect& box = m_Buttons[static_cast<size_t>(m_Focus)].box;
    const float t = 2 * Scale(), m = 2 * Scale();
    const float x0 = box.getMinX() - m - t, y0 = box.getMinY() - m - t;
    const float w = box.size.width + 2 * (m + t), h = box.size.height + 2 * (m + t);
    const float edges[4][4] = {{x0, y0, w, t}, {x0, y0 + h - t, w, t}, {x0, y0, t, h}, {x0 + w - t, y0, t, h}};
    for (int i = 0; i < 4; ++i) {
      c_Sprite* edge = m_FocusEdges[i];
      const engine::Size size = edge->getContentSize();
      if (size.width <= 0 || size.height <= 0) continue;
      edge->setEnginePosition(engine::Vec2(edges[i][0], edges[i][1]));
      edge->setScaleX(edges[i][2] / size.width);
      edge->setScaleY(edges[i][3] / size.height);
    }
  }

  float m_Width = 0, m_Height = 0;
  bool m_Closed = false;
  bool m_AnswersKeys = false;
  int m_Focus = -1;
  std::function<void()> m_Back;
  c_Sprite* m_FocusEdges[4] = {};
  engine::EventListenerTouchOneByOne m_Touch;
  std::vector<s_Button> m_Buttons;
};

// The second network's "rewardedVideo": always ready while no intermission is up.
class c_IntermissionNetwork : public engine::VideoNetwork {
 public:
  void setListener(engine::VideoListener* listener) override { m_Listener = listener; }
  void load(const std::string&) override {}
  bool isAvailable(const std::string& placement) override { return placement == "rewardedVideo" && !m_Showing; }

  // False means that no callback will come, so the caller must resume the sound itself. True means
  // one report per showing, which in instant mode has already happened by the time this returns.
  bool show(const std::string& placement) override {
    if (!isAvailable(placement)) return false;
    if (g_InstantVideos) {
      Report(placement, engine::VideoEnd::Completed);
      return true;
    }
    c_Overlay* overlay = c_Overlay::Open();
    if (!overlay) return false;
    // Set only once the window exists; otherwise a failed opening would leave the network
    // unavailable for good.
    m_Showing = true;
    overlay->AddPicture("title", 0, 110);
    overlay->AddLabel(Text("video_break"), "font_medium", 50, 520 * overlay->Scale());
    overlay->AddPicture("WatchVideoActive", 0, -10);
    engine::Label* countdown = overlay->AddLabel("", "font_medium", -80);
    overlay->AddButton("button_close", "", 270, 170, [this, overlay, placement] {
      const std::string shown = placement;  // the window and this handler go with Close
      overlay->Close();
      Report(shown, engine::VideoEnd::Skipped);
    });
    // The remaining time is shared through a pointer because the step's captures are read-only and
    // copies of the handler must count down the same value.
    auto left = std::make_shared<float>(IntermissionSeconds());
    overlay->onUpdate = [this, overlay, placement, countdown, left](float dt) {
      *left -= dt;
      if (*left <= 0) {
        const std::string shown = placement;  // the window and this step go with Close
        overlay->Close();
        Report(shown, engine::VideoEnd::Completed);
        return;
      }
      // Rounding up shows 5 for 4.2 s left and 1 for 0.3 s, so the countdown does not reach 0
      // while the window is up.
      if (countdown) countdown->setString(CountdownText(static_cast<int>(std::ceil(*left))));
    };
    // A step of zero fills in the empty label before the first frame; it cannot end the countdown,
    // which still stands at its full length.
    overlay->onUpdate(0);
    return true;
  }

 private:
  void Report(const std::string& placement, engine::VideoEnd end) {
    // Cleared before the callback, so a listener that checks for or shows another video finds the
    // network available.
    m_Showing = false;
    if (m_Listener) m_Listener->onFinished(placement, end);
  }
  engine::VideoListener* m_Listener = nullptr;
  bool m_Showing = false;
};

class c_InGameRatingPrompt : public engine::RatingPrompt {
 public:
  void setTexts(const char* title, const char* message, const char* cancel, const char* rate,
                const char* later) override {
    m_Title = title ? title : "";
    m_Message = message ? message : "";
    m_Cancel = cancel ? cancel : "";
    m_Rate = rate ? rate : "";
    m_Later = later ? later : "";
  }
  void setListener(engine::RatingListener* listener) override { m_Listener = listener; }
  void show() override {
    if (m_Open) return;
    c_Overlay* overlay = c_Overlay::Open();
    if (!overlay) return;
    m_Open = true;
    if (m_Listener) m_Listener->onDisplayAlert();
    overlay->AddLabel(m_Title, "font_medium", 120);
    overlay->AddLabel(m_Message, "font_small", 40, 480 * overlay->Scale());
    auto choose = [this, overlay](void (engine::RatingListener::*notify)()) {
      return [this, overlay, notify] {
        overlay->Close();
        m_Open = false;
        if (m_Listener) (m_Listener->*notify)();
      };
    };
    overlay->AddButton("button_wide", m_Rate, 0, -50, choose(&engine::RatingListener::onRate));
    overlay->AddButton("button_wide", m_Later, 0, -100, choose(&engine::RatingListener::onRemindLater));
    overlay->AddButton("button_wide", m_Cancel, 0, -150, choose(&engine::RatingListener::onDeclineToRate));
    // Back asks again later: it promises nothing and refuses nothing.
    overlay->AnswerKeys(choose(&engine::RatingListener::onRemindLater));
  }

 private:
  std::string m_Title, m_Message, m_Cancel, m_Rate, m_Later;
  engine::RatingListener* m_Listener = nullptr;
  bool m_Open = false;
};

// Overrides the rate answer alone; the other answers keep the base class's handling.
class c_ReviewListener : public engine::RatingListener {
 public:
  void onRate() override { PayForRating(); }
};

c_IntermissionNetwork g_Intermission;
c_InGameRatingPrompt g_RatingPrompt;
c_ReviewListener g_ReviewListener;

}  // namespace

bool DesktopWindowShown() { return c_Overlay::s_Shown != nullptr; }

bool DesktopWindowTakesKey(engine::KeyCode key) {
  c_Overlay* shown = c_Overlay::s_Shown;
  if (!shown) return false;
  // Answering the key may close the window.
  shown->retain();
  const bool taken = shown->TakeKey(key);
  shown->release();
  return taken;
}

// Must run before the ad manager is constructed, since that constructor attaches its listener to
// whatever network is in slot 1 at that moment. Without a listener, a finished intermission would
// pay nothing and leave the sound paused.
void InstallDesktopServices() {
  engine::Platform::setVideoNetwork(1, &g_Intermission);
  engine::Platform::setRatingPrompt(&g_RatingPrompt);
}

void SetUpRatingPrompt() {
  engine::RatingPrompt* prompt = engine::Platform::getRatingPrompt();
  if (!prompt) return;
  // The cancel label is the third argument, ahead of rate and later, hence code_23 before code_21
  // and code_22. The in-game prompt copies the texts, so a changed language shows only after
  // another call.
  prompt->setTexts(Text("code_19"), Text("code_20"), Text("code_23"), Text("code_21"), Text("code_22"));
  prompt->setListener(&g_ReviewListener);
}

// Read when a video starts; an intermission already on screen keeps counting down.
void SetInstantVideos(bool instant) { g_InstantVideos = instant; }

float IntermissionSeconds() { return kIntermissionSeconds; }

void PayForRating() {
  if (!g_UserData) return;
  g_UserData->AddDiamonds(kRatingDiamonds, true);
  // The diamonds are added even when there is no HUD to show them.
  if (g_Game && g_Game->m_HUD) g_Game->m_HUD->ShowDiamondReward(3);
}

// Lists the open window's buttons by centre point, in the engine's space with y up: a box starting
// at x 100 and 60 wide gives 130. The list is empty when no window is up.
std::vector<s_OverlayButton> OpenOverlayButtons() {
  std::vector<s_OverlayButton> buttons;
  if (c_Overlay* overlay = c_Overlay::s_Shown) {
    for (const c_Overlay::s_Button& b : overlay->Buttons()) {
      buttons.push_back({b.text, b.box.origin.x + b.box.size.width / 2, b.box.origin.y + b.box.size.height / 2});
    }
  }
  return buttons;
}

