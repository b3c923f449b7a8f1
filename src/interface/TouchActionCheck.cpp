/*
 * Walks the buttons of each layout file, then the links file, writing the faults to one report and
 * counting them. CheckButton judges the action and its parameters; the screen name test for
 * LoadMenu is added here, and runs only when CheckButton found nothing. Files without a buttons
 * element are skipped.
 */
#include "interface/TouchActionCheck.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "app/SceneManager.h"
#include "content/ContentXml.h"
#include "engine/FileUtils.h"
#include "interface/InterfaceTouch.h"
#include "interface/Links.h"

namespace {

// The layout files: every "scenes/*.data" whose root holds buttons.
std::vector<std::string> LayoutFiles() {
  std::vector<std::string> files;
  const std::filesystem::path folder = std::filesystem::path(engine::FileUtils::getInstance()->getResourceRoot()) / "scenes";
  // With an error code, a folder that cannot be opened yields an empty list instead of an
  // exception.
  std::error_code error;
  for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
    if (entry.path().extension() == ".data") files.push_back("scenes/" + entry.path().filename().string());
  }
  // Directory order is unspecified; sorting keeps reports comparable between runs.
  std::sort(files.begin(), files.end());
  return files;
}

}  // namespace

int RunTouchActionCheck(std::ostream& report) {
  int faults = 0;
  for (const std::string& file : LayoutFiles()) {
    c_DataFile data(file.c_str());
    xml_node* root = data.Root();
    xml_node* buttons = root ? root->first_node("buttons") : nullptr;
    if (!buttons) continue;
    int index = 0;
    // The index counts every child, so a button after two other elements is reported as button 2.
    for (xml_node* element = buttons->first_node(); element; element = element->next_sibling(), ++index) {
      if (std::strcmp(element->name(), "button") != 0) continue;
      const char* action = Attribute(element, "action");
      const char* text = Attribute(element, "ParameterSring");
      std::string problem = c_TouchActions::CheckButton(action, content::IntAttribute(element, "Parameter1"),
                                                        content::IntAttribute(element, "Parameter2"), text);
      if (problem.empty() && action && std::strcmp(action, "LoadMenu") == 0 && !c_SceneManager::IsMenuName(text)) {
        problem = std::string("\"") + text + "\" is not a screen name";
      }
      if (problem.empty()) continue;
      const char* name = Attribute(element, "name");
      report << file << ": button " << index << " \"" << (name ? name : "") << "\": " << problem << '\n';
      ++faults;
    }
  }
  // Load also refills the shared link table and logs each problem, so these faults appear in the
  // log too.
  for (const std::string& problem : c_Links::Load()) {
    report << problem << '\n';
    ++faults;
  }
  return faults;
}
