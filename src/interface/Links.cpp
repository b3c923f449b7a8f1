/*
 * Keeps one table of link addresses in memory, filled from an XML file and looked up by enum value
 * or by touch action name. Both load functions go through Read, which empties the table, checks
 * each Link element and stores the addresses that pass. Lookups load the default file on first
 * use, so callers need no set-up call. A link without an accepted address stays empty, which Open
 * and HasAddress take as nothing to open.
 */
#include "interface/Links.h"

#include <cstring>

#include "app/DataFile.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace {

// Same order as e_Link, because a name's index here is used as the enum value and the reverse.
const char* const kNames[c_Links::kCount] = {"SocialApp", "SocialWeb", "PrivacyPolicy", "Community", "OtherGames"};

struct s_LinkState {
  std::string Address[c_Links::kCount];
  bool Loaded = false;
};

s_LinkState& State() {
  static s_LinkState state;
  return state;
}

// The touch actions that open links, and the addresses each may use.
struct s_LinkAction {
  const char* Action;
  c_Links::e_Link First, Second;
};
// An action with a single address names its link twice, so HasAddress can test both fields without
// a special case.
const s_LinkAction kLinkActions[] = {
    {"FacebookLike", c_Links::SocialApp, c_Links::SocialWeb},
    {"PrivacyPolicy", c_Links::PrivacyPolicy, c_Links::PrivacyPolicy},
    {"LaunchDiscord", c_Links::Community, c_Links::Community},
    {"Launchgame1", c_Links::OtherGames, c_Links::OtherGames},
};

const s_LinkAction* FindLinkAction(const char* action) {
  if (!action) return nullptr;
  for (const s_LinkAction& entry : kLinkActions) {
    if (std::strcmp(entry.Action, action) == 0) return &entry;
  }
  return nullptr;
}

std::vector<std::string> Read(c_DataFile& data, const char* file) {
  std::vector<std::string> problems;
  s_LinkState& state = State();
  for (std::string& address : state.Address) address.clear();
  // Set even when the file is missing or broken, or every later Get would read it again.
  state.Loaded = true;
  xml_node* root = data.Root();
  if (!root) {
    // Without the file every link button stays hidden; a broken file is worth telling.
    if (data.ParseFailed()) problems.push_back(std::string(file) + ": root: not well-formed XML: " + data.Error());
  } else {
    int index = 0;
    for (xml_node* element = root->first_node(); element; element = element->next_sibling(), ++index) {
      if (std::strcmp(element->name(), "Link") != 0) continue;
      const char* name = Attribute(element, "name");
      const char* url = Attribute(element, "url");
      const std::string where = std::string(file) + ": Link " + std::to_string(index) + " \"" + (name ? name : "") + "\": ";
      int link = -1;
      // A missing name skips the loop, so it is reported as unknown.
      for (int i = 0; name && i < c_Links::kCount; ++i) {
        if (std::strcmp(kNames[i], name) == 0) link = i;
      }
      if (link < 0) {
        problems.push_back(where + "unknown link name");
      } else if (!url || !*url) {
        // An empty address is allowed: its button stays hidden.
      } else if (!engine::Director::isOpenableURL(url)) {
        problems.push_back(where + "\"" + url + "\" is not an http or https address without spaces; the button stays hidden");
      } else {
        // With two valid entries for one name the later wins; a later empty or refused one leaves
        // the earlier address.
        state.Address[link] = url;
      }
    }
  }
  for (const std::string& problem : problems) engine::logError("%s", problem.c_str());
  return problems;
}

}  // namespace

std::vector<std::string> c_Links::Load(const char* file) {
  c_DataFile data(file);
  return Read(data, file);
}

std::vector<std::string> c_Links::LoadFromBytes(const char* name, const char* bytes) {
  c_DataFile data(name, bytes, std::strlen(bytes));
  return Read(data, name);
}

void c_Links::EnsureLoaded() {
  if (!State().Loaded) Load();
}

// The reference points into the shared table, so a later load changes the text behind it.
const std::string& c_Links::Get(e_Link link) {
  EnsureLoaded();
  static const std::string none;
  return link >= 0 && link < kCount ? State().Address[link] : none;
}

const char* c_Links::Name(e_Link link) { return link >= 0 && link < kCount ? kNames[link] : ""; }

bool c_Links::Open(e_Link link) {
  const std::string& address = Get(link);
  if (address.empty()) return false;
  return engine::Director::getInstance()->openURL(address);
}

bool c_Links::IsLinkAction(const char* action) { return FindLinkAction(action) != nullptr; }

bool c_Links::HasAddress(const char* action) {
  const s_LinkAction* entry = FindLinkAction(action);
  return entry && (!Get(entry->First).empty() || !Get(entry->Second).empty());
}
