#pragma once
#include <string>
// The root scene, the one engine scene that ever runs. It fixes the display metrics,
// shows the loading screen while the atlases are read and the singletons are made
// (one loading step per frame), then drives every frame of the game: frame pacing, the
// connectivity poll, sound, ads, the scene stack and the input's end-of-frame step.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/Scene.h"

// The developer option "--start MAP:X,Y": the run begins on that tile of that map. It is
// written over the record as the record loads (the program gives such a run a save
// directory of its own unless one is named).
struct s_StartPlace {
  bool Set = false;
  std::string Map;
  int X = 0, Y = 0;
};

class c_Game;
class c_IntroScreen;
class c_Sprite;
class c_UserData;
class c_InterfaceLabel;

// Display metrics, fixed once at start-up. Every layout size is multiplied by the
// scaling (1, 2 or 4); a map tile is g_TileSize x g_GlobalScaling pixels.
extern int g_GlobalScaling;
extern int g_TileSize;
// The visible screen size, truncated to whole pixels.
int GetVisibleWidth();
int GetVisibleHeight();

struct s_DisplayMetrics {
  int scaling = 1;
  int tileSize = 64;
};
s_DisplayMetrics ComputeDisplayMetrics(float visibleWidth, float visibleHeight);

// Frame pacing: slow devices step down from 60 to 30 to 20 frames per second, never
// back up, and the simulation never sees a step above 0.05 s.
struct s_FramePacing {
  float Sum = 0;      // counted frame times, seconds
  int Counted = 0;    // frames in the sum
  float Average = 0;  // Sum / Counted
  int TargetRate = 60;
  // The dt to pass on for a frame that took `dt`. When the rate steps down, the new
  // frame interval is written to `newInterval` (left alone otherwise).
  float Step(float dt, double* newInterval);
};

// The connectivity poll runs on the first running frame and then every 300 frames.
struct s_ConnectivityPoll {
  uint32_t FrameCounter = 0;
  // True when this frame polls; counts the frame.
  bool Tick();
};

// Asks the platform whether the device is online; a failing query reads as offline.
class InternetStatus {
 public:
  static bool hasInternetConnection();
};

// Where the loading bar and its end cap stand with p (0.1 to 1) of the bar filled.
struct s_LoadingBarGeometry {
  float barScaleX = 0;
  float barX = 0;
  float endX = 0;
};
s_LoadingBarGeometry LoadingBarGeometry(float fraction, float visibleWidth, int scaling);
// The atlases a loading step reads; steps 6 to 9 depend on the player's sex (1 girl,
// 2 boy, anything else: none yet).
std::vector<const char*> LoadingStepAtlases(int step, int sexe);
// Decodes the next atlas page of the world that nothing has drawn yet: the pages of the
// loading steps (the player's figure by the record's sex) but the people's, which the
// first map with someone on it decodes. False when none is left.
bool DecodeNextWorldPage();

class Quillmoor : public engine::Scene {
 public:
  static constexpr int kLoadingSteps = 10;
  // The base scene shown when the loading ends: the intro screen, or the gameplay scene
  // straight away for the developer option "--scene game".
  static inline const char* FirstBaseScene = "introscreen";
  // The time of day (seconds) a developer run starts at, over the saved one; -1: none.
  static inline int StartClock = -1;
  static inline s_StartPlace StartPlace;
  // Puts the record on the start place, with what a run there needs: a figure to walk
  // with and the opening behind it.
  static void ApplyStartPlace(c_UserData& record, const s_StartPlace& place);
  // A start in a cave without a light: logs where the darkness sends the player (the
  // frame loop's light rule does it in the first frame); true when it does.
  static constexpr int kCandleKind = 43, kLastingLightKind = 160;
  static bool ReportStartInTheDark(const c_Game& game, const c_UserData& record);

  static Quillmoor* create();
  // The application's start: frame interval, the root scene, the screen kept on.
  static engine::Scene* Launch();
  // The application goes to the background and comes back.
  static void EnterBackground();
  static void EnterForeground();

  ~Quillmoor() override;
  bool init() override;
  void AsyncLoading();
  void update(float dt) override;

  int GetLoadingStep() const { return m_LoadingStep; }
  c_IntroScreen* GetIntroScreen() const { return m_IntroScreen; }
  c_Sprite* GetLoadingBar() const { return m_LoadingBar; }
  c_Sprite* GetLoadingBarEnd() const { return m_LoadingBarEnd; }
  c_Sprite* GetLoadingFrame() const { return m_LoadingFrame; }
  c_InterfaceLabel* GetLoadingText() const { return m_LoadingText; }
  const s_FramePacing& GetFramePacing() const { return m_Pacing; }

 protected:
  Quillmoor() = default;

 private:
  void BuildLoadingScreen();
  void CreateSingletons();
  void PlaceLoadingBar(float fraction);

  c_IntroScreen* m_IntroScreen = nullptr;
  int m_LoadingStep = 0;
  c_Sprite* m_LoadingBar = nullptr;
  c_Sprite* m_LoadingBarEnd = nullptr;
  c_Sprite* m_LoadingFrame = nullptr;
  c_InterfaceLabel* m_LoadingText = nullptr;
  s_FramePacing m_Pacing;
  s_ConnectivityPoll m_ConnectivityPoll;
  int m_LastOnline = -1;  // the last poll's answer (1 online, 0 offline), -1 before the first
};

extern Quillmoor* g_Quillmoor;
