/*
 * Holds a table of the buttons and labels each menu scene needs and compares it with what a layout
 * offers. The table is built once, on first use, from numbered name patterns. CheckLayout asks a
 * layer already built, while CheckMenuLayouts reads the scene files and collects element names
 * without creating any interface. Both go through the same rules and report through a callback, so
 * a new element has to be entered only in BuildRules. RunLayoutCheck turns the second check into
 * text and a result of 0 or 1.
 */
#include "menus/MenuLayouts.h"

#include <cstdio>
#include <cstring>

#include "app/DataFile.h"
#include "interface/Interface.h"

namespace menus {

namespace {

// Expands each pattern with the numbers 0 to count - 1, one pattern after the other: "Currency%d"
// with a count of 4 gives Currency0 to Currency3. A pattern must hold exactly one %d, and names
// are cut at 63 characters.
std::vector<std::string> Numbered(std::initializer_list<const char*> formats, int count) {
  std::vector<std::string> names;
  char name[64];
  for (const char* format : formats) {
    for (int i = 0; i < count; ++i) {
      std::snprintf(name, sizeof name, format, i);
      names.push_back(name);
    }
  }
  return names;
}

// The first list is taken by value and extended, so shared lists such as rowButtons stay unchanged
// for the next rule.
std::vector<std::string> Join(std::vector<std::string> a, const std::vector<std::string>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Names must match the strings the screens pass to FindButton and FindLabel letter for letter, odd
// spellings included. Numbers start at 0, and the count is that of the rows or slots on the
// screen: 7 for lists, 4 for ingredients, 5 for quest steps.
std::vector<s_LayoutRule> BuildRules() {
  const std::vector<std::string> rowButtons =
      Numbered({"menuiconitem%d", "menutextitem%d", "menuinfoitem%d", "menuexclamation%d"}, 7);
  const std::vector<std::string> rowLabels = Numbered({"menu_item%d", "menu_item_count_%d"}, 7);
  const std::vector<std::string> arrows = {"arrowup", "arrowdown"};
  std::vector<s_LayoutRule> rules;
  rules.push_back({"menu", {"Exclamation", "menuback"}, {"menu_progress"}});
  for (const char* list : {"menuitem", "menutools", "menufood", "menuequipment"}) {
    rules.push_back({list, Join(rowButtons, arrows), Join(rowLabels, {"empty"})});
  }
  // The index relies on the order of the pushes above: "menu" is 0, "menuitem" 1, "menutools" 2
  // and "menufood" 3. A rule inserted before them would send this button to the wrong scene.
  rules[3].Buttons.push_back("action_spot_0");  // "menufood"
  // These two lists switch the "empty" label off in their scheme, so it is not required of them.
  for (const char* list : {"menumap", "menuquest"}) rules.push_back({list, Join(rowButtons, arrows), rowLabels});
  rules.push_back({"menucreation",
                   Join(Numbered({"menuiconitem%d", "menutextitem%d", "menuexclamation%d", "menuDiamond%d"}, 7),
                        {"CreatedObject"}),
                   Join(Numbered({"menu_item%d"}, 7), {"empty", "NumberCreatedObject", "DiamondsNumber"})});
  rules.push_back({"detailcreation",
                   Join(Numbered({"menuiconitem%d"}, 4),
                        {"menucreate", "plus", "minus", "verticalline", "DiamondNeeded", "DiamondRequiredBackground",
                         "WatchVideo"}),
                   Join(Numbered({"menu_item%d", "menu_itemNb%d"}, 4),
                        {"menu_Title", "menu_create", "menu_Qte", "menu_Qte_number", "DiamondRequired",
                         "DiamondAvailable"})});
  rules.push_back({"menunpcshop",
                   Join(Numbered({"menuiconitem%d", "menutextitem%d", "menubuycoin%d", "menuDiamond%d"}, 7),
                        Join(Numbered({"Currency%d"}, 4), {"NPC", "CreatedObject"})),
                   Join(Numbered({"menu_item%d", "menu_price%d"}, 7),
                        Join(Numbered({"CurrencyNumber%d"}, 4), {"empty", "NumberCreatedObject"}))});
  rules.push_back({"buyquantity",
                   {"itemicon", "DiamondPossession", "DiamondNeeded", "CoinPossession", "CoinNeeded", "plus", "minus"},
                   {"ItemName", "ItemDesc", "price", "CoinAvailable", "DiamondAvailable", "Diamondprice",
                    "menu_Qte_number"}});
  rules.push_back({"menuconvert",
                   Join(Numbered({"menubuy%d", "plus%d", "line%d", "minus%d", "arrowright%d", "itemicon%d",
                                  "itemitoconvert%d", "Convert%d", "Currency%d"},
                                 3),
                        {"NPC", "CreatedObject"}),
                   Join(Numbered({"menu_Qte_numberLeft%d", "menu_Qte_numberRight%d", "CurrencyNumber%d"}, 3),
                        {"NumberCreatedObject"})});
  rules.push_back({"detailitem", {"item_icon", "map_icon"}, {"menu_Title", "Desciption"}});
  rules.push_back({"detailquest",
                   Join(Numbered({"IconStep%d", "IconObject%d", "menuinfoitem%d"}, 5),
                        {"item_icon", "reward_icon", "Rewardinfoitem"}),
                   Join(Numbered({"TextStep%d", "TextQuantity%d"}, 5),
                        {"menu_Title", "title_reward", "title_reward_text", "reward_quantity"})});
  return rules;
}

}  // namespace

// The local static is built on the first call and lives until the program ends, so references and
// pointers into the table stay valid.
const std::vector<s_LayoutRule>& LayoutRules() {
  static const std::vector<s_LayoutRule> rules = BuildRules();
  return rules;
}

// Scene names are compared exactly. A null or unlisted scene gives null, which means there is no
// rule to check.
const s_LayoutRule* LayoutRule(const char* scene) {
  if (!scene) return nullptr;
  for (const s_LayoutRule& rule : LayoutRules()) {
    if (std::strcmp(rule.Scene, scene) == 0) return &rule;
  }
  return nullptr;
}

// The callback may be empty; the count is then still right and nothing is reported.
int CheckLayout(const c_Interface& layer, const s_LayoutRule& rule,
                const std::function<void(const char* kind, const std::string& name)>& missing) {
  int count = 0;
  for (const std::string& name : rule.Buttons) {
    if (!layer.FindButton(name.c_str())) {
      ++count;
      if (missing) missing("button", name);
    }
  }
  for (const std::string& name : rule.Labels) {
    if (!layer.FindLabel(name.c_str())) {
      ++count;
      if (missing) missing("text", name);
    }
  }
  return count;
}

}  // namespace menus

namespace {

// The names of the "button" and "text" elements of a layout, without building it.
void LayoutNames(const xml_node* root, std::vector<std::string>* buttons, std::vector<std::string>* labels) {
  if (!root) return;
  // The "buttons" list may mix both sorts, so the element's tag decides where its name goes; other
  // tags are ignored.
  if (const xml_node* list = root->first_node("buttons")) {
    for (const xml_node* element = list->first_node(); element; element = element->next_sibling()) {
      const char* name = Attribute(element, "name");
      // An element without a name cannot be found by a screen, so it satisfies no rule.
      if (!name) continue;
      if (std::strcmp(element->name(), "button") == 0) buttons->push_back(name);
      if (std::strcmp(element->name(), "text") == 0) labels->push_back(name);
    }
  }
  // Labels may also stand in a list of their own, where each named element counts as a label
  // whatever its tag.
  if (const xml_node* texts = root->first_node("texts")) {
    for (const xml_node* element = texts->first_node(); element; element = element->next_sibling()) {
      if (const char* name = Attribute(element, "name")) labels->push_back(name);
    }
  }
}

bool Contains(const std::vector<std::string>& names, const std::string& name) {
  for (const std::string& known : names) {
    if (known == name) return true;
  }
  return false;
}

}  // namespace

// Faults are written as they are found, so the summary comes last. The number of faults goes into
// the text only; the result just tells whether there were some.
int RunLayoutCheck(std::ostream& report) {
  const int faults = CheckMenuLayouts([&](const std::string& file, const std::string& element, const std::string& what) {
    report << file << ": " << element << ": " << what << '\n';
  });
  if (faults == 0) {
    report << "layout check: no faults\n";
    return 0;
  }
  report << "layout check: " << faults << (faults == 1 ? " fault\n" : " faults\n");
  return 1;
}

// The callback is called without a test, so it must not be empty.
int CheckMenuLayouts(const std::function<void(const std::string& file, const std::string& element,
                                              const std::string& what)>& fault) {
  int faults = 0;
  for (const menus::s_LayoutRule& rule : menus::LayoutRules()) {
    // The scene "menuitem" is read from "scenes/menuitem.data".
    const std::string file = std::string("scenes/") + rule.Scene + ".data";
    c_DataFile data(file.c_str());
    // An unreadable layout counts as one fault; going on would add one for each element of the
    // rule and bury the cause.
    if (!data.Root()) {
      ++faults;
      fault(file, "root", "the layout is missing or not well-formed; the screen opens empty");
      continue;
    }
    // The lists are fresh for each scene, so a name found in one layout cannot satisfy the rule of
    // another.
    std::vector<std::string> buttons, labels;
    LayoutNames(data.Root(), &buttons, &labels);
    for (const std::string& name : rule.Buttons) {
      if (Contains(buttons, name)) continue;
      ++faults;
      fault(file, "button \"" + name + "\"", "required by the screen but not in the layout");
    }
    for (const std::string& name : rule.Labels) {
      if (Contains(labels, name)) continue;
      ++faults;
      fault(file, "text \"" + name + "\"", "required by the screen but not in the layout");
    }
  }
  return faults;
}
