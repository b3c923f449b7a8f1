#pragma once
// The in-game overlay above the map: hearts, teeth and gold, the clock with the sun or
// the moon, the candle or lantern gauge in caves, the food button and the action button
// with their counts, the movement control, the inventory buttons with their "new"
// marks, the quest, treasure-map and teleport buttons, the video button, the fading
// explanation box and the flying award icon. Built from the layout "interface".

#include <functional>
#include <string>
#include <vector>

#include "interface/Interface.h"

// What the HUD asks of the map, the player, the gameplay scene and the video service,
// which may not exist. An empty function answers as noted.
struct s_HudSeams {
  std::function<bool()> IsCaveMap;          // the live map's type is Cave (empty: false)
  std::function<bool()> IsPaused;           // the gameplay scene is paused (empty: the scene stack's word)
  std::function<float()> ReviveDelay;       // seconds until a revive is offered again (empty: 0)
};

class c_MainInterface : public c_Interface {
 public:
  static constexpr int kHearts = 15;
  static constexpr int kFoodSlots = 9;
  static constexpr int kSeedSlots = 6;

  explicit c_MainInterface(const char* name = "interface");
  ~c_MainInterface() override;

  bool init(int value, bool activate) override;
  // The HUD's own set-up on a layout already built (init calls it).
  void Arrange();
  // On a narrow screen the menu row keeps clear of the coin box, and the clock of the
  // hearts' row.
  void FitTopRows();
  // On a narrow screen the message box moves between the buttons at its sides.
  void FitMessageBox();
  // Moves the food selector's elements beside the food button when they would cover the
  // rows along the top of the screen (or leave it).
  void FitFoodSelector(const std::vector<engine::Node*>& selector);
  // Moves the seed selector's elements, centred on the screen, below the top rows and
  // aside from the buttons at the sides when it would cover them (or leave the screen).
  void FitSeedSelector(const std::vector<engine::Node*>& selector);
  void update(float dt) override;

  void UpdateHeart();
  // Where the hearts shown stand on the screen, from the left edge of the first to the
  // right edge of the last, in pixels from the left; false when none is shown.
  bool HeartsRow(float* left, float* right) const;
  void SetExplanation(const char* text);
  void SetMapButton();
  void SetCandle(float dt);
  void UpdateMaps();
  void ShowQuestCompleted();
  void ShowItems();
  void SetFood(bool potionAllowed);
  void Eat(int kind);
  void SetMiniMapIcon(const char* picture);
  void SetBeep(float period);
  // The seed selector is showing: the player stands still meanwhile.
  bool SeedSelectorOpen() const;
  void ShowDiamondReward(int kind);
  // The recipe-learned mark grows for half a second.
  void ShowExclamation();
  // The movement control's picture follows the chosen mode: the joystick or the pad.
  void SetMovementButtonVisual();

  // ---- The food and seed selectors (MainInterfaceSelectors.cpp) ----
  void ShowFoodSelector();
  void CloseFoodSelector();
  // The seed selector pauses the game while it is open.
  void ShowSeedSelector();
  void CloseSeedSelector();
  // (Whether the seed selector is open: SeedSelectorOpen.)
  bool FoodSelectorActif() const;
  // Either selector is open.
  bool SelectorOpen() const { return FoodSelectorActif() || SeedSelectorOpen(); }
  // The keys in an open selector: arrows move the highlight, Enter or Space chooses the
  // highlighted slot as a tap on it would, Escape or Back closes it.
  void NavigateSelector();
  // While a selector is open, and until the key that chose in it is let go, the action
  // key is the selector's, not the action button's.
  bool TakesActionKey() const override { return !m_SelectorHasActionKey; }
  // The food button where it shows, else the empty picture in its place: the eat key
  // presses whichever a finger would.
  c_InterfaceTouch* EatKeyButton() const override;

  // The clock text and the sky picture of a time of day (seconds).
  static std::string ClockText(unsigned seconds);
  static bool IsNight(unsigned seconds);
  // Lines a message takes in the explanation box: the label's own count, or for the
  // languages counted by characters the character count per line.
  static int ExplanationLines(const char* text, int labelLines);

  static inline s_HudSeams Seams;

  float m_ExplanationTimer = 0;
  float m_MessageBoxBottom = 0;  // the lowest a message box reaches (two lines), top-down
  float m_ExclamationTimer = 0;
  float m_EatCooldown = 0;
  float m_FoodHoldTime = 0;
  float m_HeartOpacity = 1.0f;
  float m_HeartStep = -0.02f;
  c_Sprite* m_AwardIcon = nullptr;
  float m_AwardTimer = 0;
  int m_AwardKind = -1;
  float m_NewAdTimer = 0;
  float m_MoveCentreX = 0, m_MoveCentreY = 0;
  float m_KnobX = 0, m_KnobY = 0;
  float m_MoveFactor = 1;
  int m_FoodSlots[kFoodSlots];
  int m_SeedSlots[kSeedSlots];
  // The slot the keys highlight in each selector; -1 until a key is used in the food one.
  int m_FoodCursor = -1;
  int m_SeedCursor = 0;
  bool m_SelectorHasActionKey = false;

 private:
  struct s_Elements;
  void FindElements();
  bool Paused() const;
  void UpdateClock();
  void UpdateVideoButton(float dt);
  void UpdateCoins();
  void UpdateExplanation(float dt);
  void UpdateExclamation(float dt);
  void UpdateEatCooldown(float dt);
  void UpdateNewMarks();
  void UpdateAward(float dt);
  void UpdateKnob();
  // The selector slot next to `from` on the screen in the direction of `nav`.
  int NeighbourSlot(const char* slotName, int slots, int from, c_Input::e_Nav nav) const;
  void SetAmountLabel(c_InterfaceLabel* label, int count, int* shown);
  // The boxes (top-down) of the rows along the top, the message box as a message of two
  // lines makes it, and how far down the rows reach (the coin box at the side aside).
  std::vector<engine::Rect> TopRowBoxes(float* rowsBottom) const;
  // A selector's panel and close button, and its slots with their frames, counts and
  // tooltips.
  std::vector<engine::Node*> SelectorElements(const char* panel, const char* close, const char* slot,
                                              const char* frame, const char* amount, int slots) const;
  void SetSelectorSlot(const char* prefix, const char* amountPrefix, int slot, const char* emptyPicture, int shownKind,
                       int countedKind, const char* tooltip);

  s_Elements* m_Elements = nullptr;
  long long m_LastHp = -1000000;
  int m_LastClockMinutes = -1;
  int m_LastTooth = -1000000, m_LastGold = -1000000;
  int m_LastFoodCount = -1000000, m_LastActionCount = -1000000;
  bool m_VideoWasActive = false;
  // The HUD the progress record's hooks point at.
  static inline c_MainInterface* s_HooksOwner = nullptr;
};

extern c_MainInterface* g_MainInterface;
