#pragma once
// What a rewarded video leads to: the reward wheel, the choice among up to three
// objects, the invitation to watch a video (showing the wheel) and the diamond shop.

#include "menus/Menu.h"

class c_InterfaceLabel;
class c_InterfaceTouch;

// "popupwheel": one spin of twelve segments, then the prize of the segment under the
// pointer.
class c_PopUpWheel : public c_Menu {
 public:
  static constexpr int kSegments = 12;
  enum class e_Prize { Diamonds25, Diamonds15, Diamonds10, ThreeObjects, TwoObjects, Choose };

  explicit c_PopUpWheel(const char* name) : c_Menu(name) {}
  ~c_PopUpWheel() override;
  static c_Menu* create(const char* name, int value, bool activate) {
    return Make<c_PopUpWheel>(name, value, activate);
  }
  using c_Menu::init;
  bool init(int value, bool flag) override;
  void update(float dt) override;
  // The "Spin" action: starts the wheel, or collects once it has stopped.
  void Spin();
  // Back spins, then collects: the prize the video earned is never thrown away.
  const char* BackButton() const override { return "SpinButton"; }

  // The prize when segment 0 has turned to `rotation` degrees (any value: reduced to
  // 0 <= r < 360 first).
  static e_Prize PrizeFor(float rotation);
  // Pays a prize: diamonds (saved), objects of kind 2, or the reward choice.
  static void Pay(e_Prize prize);

  float m_SpinTimer = 0;

 private:
  c_InterfaceTouch* m_Segments[kSegments] = {};
  c_InterfaceLabel* m_Texts[kSegments] = {};
};

// "choosereward": up to three offers drawn from the kinds the player has had.
class c_ChooseReward : public c_Menu {
 public:
  struct s_Offer {
    int Kind = 6;
    int Quantity = 10;
  };
  // The candidate kinds in order, with the divisor of their quantity.
  struct s_Candidate {
    int Kind;
    int Divisor;
  };
  static const s_Candidate kCandidates[22];

  explicit c_ChooseReward(const char* name) : c_Menu(name) {}
  static c_Menu* create(const char* name, int value, bool activate) {
    return Make<c_ChooseReward>(name, value, activate);
  }
  using c_Menu::init;
  bool init(int value, bool flag) override;
  void update(float dt) override;
  // The "SelectReward" action with the offer's slot (0 to 2).
  void SelectReward(int index);

  s_Offer m_Offers[3];
  int m_Candidates = 0;  // how many kinds were on offer
};

// "menuwatchvideo": the invitation, with the wheel as a picture.
class c_MenuWatchVideo : public c_Menu {
 public:
  explicit c_MenuWatchVideo(const char* name) : c_Menu(name) {}
  static c_Menu* create(const char* name, int value, bool activate) {
    return Make<c_MenuWatchVideo>(name, value, activate);
  }
  using c_Menu::init;
  bool init(int value, bool flag) override;
};

// "menushop": the diamonds and the video entry (this game sells nothing for money).
class c_MenuShop : public c_Menu {
 public:
  explicit c_MenuShop(const char* name) : c_Menu(name) {}
  static c_Menu* create(const char* name, int value, bool activate) { return Make<c_MenuShop>(name, value, activate); }
  using c_Menu::init;
  bool init(int value, bool flag) override;
  void LoadPage(int page) override;
  void update(float dt) override;
};
