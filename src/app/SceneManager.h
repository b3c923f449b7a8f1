#pragma once
// The scene stack. Its children are the scenes: first the base scenes ("introscreen"
// and "game", in the order added), then the menus from bottom to top, and always last
// the black top filter, the curtain of the fade between base scenes. Menus are opened
// by name; every change of the stack asked for during a frame is carried out at the end
// of the manager's update, so a scene may close itself or open another from its own
// update or touch handling.

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "app/Scene.h"

class c_Sprite;

// Builds the menu class of a scene name, or null when the name opens nothing.
using t_MenuFactory = std::function<c_Scene*(const char* name, int value, bool activate)>;

class c_SceneManager : public engine::Node {
 public:
  static constexpr int kMenuNameSize = 201;
  static constexpr const char* kTopFilterName = "_TopFilter";

  static c_SceneManager* create();
  ~c_SceneManager() override;
  bool init() override;

  // Adds a scene, hidden. The first scene named "game" brings the top filter.
  void Add(c_Scene* scene);
  void Remove(c_Scene* scene);
  c_Scene* Find(const char* name) const;
  // The top menu, or the current base scene when no menu is open.
  c_Scene* GetTopScene() const;

  // Fades through black to the base scene of that name.
  void SwitchTo(const char* name);
  // Asks for the menu `name` to open at the end of this frame's update; a second
  // request in the same frame replaces the first.
  void PushMenu(const char* name, int value, bool activate);
  void PopMenu(bool unused);
  void RemoveAllMenus();
  void NextPage();
  void PreviousPage();
  // Puts a new gameplay scene in place of `old` (closing every menu) and opens "mainmenu".
  void ReplaceScene(c_Scene* replacement, c_Scene* old);
  // Exchanges the two scenes just below the top filter.
  void SwapTopScenes();
  void CreateNewMenu();
  // Menus asked for while the program starts (the warning of a damaged save, read before
  // any scene runs) wait for the first base scene, then open above its own first menu:
  // the first fade would otherwise close them unseen.
  void HoldMenusUntilFirstScene() { m_HoldingMenus = true; }

  void update(float dt) override;

  // Builds the menus; the scene-name table by default, a stand-in in tests.
  void SetMenuFactory(t_MenuFactory factory) { m_MenuFactory = std::move(factory); }
  // The scene-name table: the class that each menu name opens, or null.
  static c_Scene* CreateMenuByName(const char* name, int value, bool activate);
  // The name is in the scene-name table (whether or not its screen is built yet).
  static bool IsMenuName(const char* name);
  // Every name of the table, in its order: each one's layout is "scenes/NAME.data".
  static std::vector<std::string> MenuNames();
  // The name is in the table and opens a screen.
  static bool OpensMenu(const char* name);

  // A menu opened once the first fade into the world ends (the --menu option).
  static inline std::string s_MenuAtStart;
  static inline int s_MenuAtStartValue = 0;

  int GetMenuCount() const { return m_MenuCount; }
  // A menu was asked for during this frame and opens at its end.
  bool IsMenuRequested() const { return m_OpenRequested; }
  bool IsFading() const { return m_Fading; }
  c_Scene* GetCurrentBaseScene() const { return m_CurrentScene; }
  c_Sprite* GetTopFilter() const { return m_TopFilter; }
  float GetFilterOpacity() const { return m_FilterOpacity; }
  // Whether the gameplay scene was last told to pause (menus open) or resume.
  bool IsGamePaused() const { return m_GamePaused; }

  // Restart of the progress, asked for by the reset actions together with a PopMenu
  // or a SwitchTo("introscreen"); carried out once the screen is no longer darkening.
  bool m_ResetRequested = false;
  bool m_ResetChallenge = false;

 protected:
  c_SceneManager() = default;

 private:
  void CreateTopFilter();
  void DetachFilter();
  void AttachFilter();
  void SetFilterOpacity(float opacity);
  // Removes the top child (the top menu once the filter is detached).
  void RemoveTopChild();
  void RemoveMenus();
  void SetGamePaused(bool paused);
  void ChangePage(int step);

  c_Scene* m_CurrentScene = nullptr;
  c_Scene* m_NextScene = nullptr;
  bool m_Fading = false;
  float m_FadeSpeed = 0;
  c_Sprite* m_TopFilter = nullptr;  // one reference of our own
  float m_FilterOpacity = 1;
  bool m_PopRequested = false;
  int m_MenuCount = 0;
  bool m_ClearRequested = false;
  bool m_OpenRequested = false;
  char m_MenuName[kMenuNameSize] = {};
  int m_MenuValue = 0;
  bool m_MenuActivate = false;
  bool m_GamePaused = false;
  t_MenuFactory m_MenuFactory;
  std::set<std::string> m_DroppedMenus;
  struct s_HeldMenu {
    std::string name;
    int value;
    bool activate;
  };
  bool m_HoldingMenus = false;
  std::vector<s_HeldMenu> m_HeldMenus;  // names already logged as opening nothing
  std::vector<engine::Node*> m_UpdateWalk;  // the scenes a frame updates, its room kept
};

extern c_SceneManager* g_SceneManager;
