#pragma once
// The elements each menu's layout must hold for its screen to work: one table, used
// when a screen opens (a missing element is logged and the screen works without it)
// and by the content check of the shipped data.

#include <functional>
#include <ostream>
#include <string>
#include <vector>

class c_Interface;

namespace menus {

struct s_LayoutRule {
  const char* Scene;
  std::vector<std::string> Buttons;
  std::vector<std::string> Labels;
};

// Every menu scene this part of the game builds, with its required elements.
const std::vector<s_LayoutRule>& LayoutRules();
// The rule of a scene, or null.
const s_LayoutRule* LayoutRule(const char* scene);
// Calls `missing` with the kind ("button", "text") and the name of every required
// element the layer lacks; returns how many.
int CheckLayout(const c_Interface& layer, const s_LayoutRule& rule,
                const std::function<void(const char* kind, const std::string& name)>& missing);

}  // namespace menus

// The layout check of --check-data: every fault on its own line, then a summary line;
// returns 0 when every layout is sound, 1 otherwise.
int RunLayoutCheck(std::ostream& report);

// The layout check's work: reads each menu layout and reports what it lacks, one
// line per element ("scenes/menuitem.data: button \"arrowup\": required ..."). Returns the
// number of faults.
int CheckMenuLayouts(const std::function<void(const std::string& file, const std::string& element,
                                              const std::string& what)>& fault);
