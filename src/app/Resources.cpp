#include "app/Resources.h"

#include <cstring>
#include <functional>
#include <string_view>

#include "engine/AudioEngine.h"
#include "engine/Log.h"

c_Resources* g_Resources = nullptr;

namespace {

// Longest path kept; longer ones are cut (and reported).
const size_t MAX_RESOURCE_PATH = 199;

}  // namespace

c_Resources::~c_Resources() {
  for (auto& entry : m_Entries) delete entry.second;
}

uint32_t c_Resources::HashName(const char* name) {
  return static_cast<uint32_t>(std::hash<std::string_view>{}(std::string_view(name)));
}

c_Resource* c_Resources::FindResourceByName(const char* name) const {
  if (!name) return nullptr;
  // Names that share a hash are told apart by the name itself.
  auto range = m_Entries.equal_range(HashName(name));
  for (auto it = range.first; it != range.second; ++it) {
    if (it->second->Name == name) return it->second;
  }
  return nullptr;
}

c_Resource* c_Resources::LoadResource(const char* name, const char* path, unsigned kind) {
  if (!name || !path) {
    engine::logError("resource registry: a resource lacks its %s (name \"%s\", path \"%s\")", name ? "path" : "name",
                     name ? name : "", path ? path : "");
    return nullptr;
  }
  const char* adjusted = path;
  if (kind == RESOURCE_IMAGE) {
    // Pictures live in atlases by their name below the top folder: res/apple.png is apple.png.
    if (const char* slash = std::strchr(path, '/')) adjusted = slash + 1;
  }
  std::string kept(adjusted);
  if (kept.size() > MAX_RESOURCE_PATH) {
    engine::logWarning("resource registry: path of \"%s\" is longer than %zu characters and is cut", name,
                       MAX_RESOURCE_PATH);
    kept.resize(MAX_RESOURCE_PATH);
  }

  if (c_Resource* found = FindResourceByName(name)) return found;

  c_Resource* entry = new c_Resource;
  entry->Name = name;
  entry->Hash = HashName(name);
  entry->Kind = kind;
  entry->Path = std::move(kept);
  // Effects are decoded now, so the first click plays at once; a music track is decoded
  // when it first plays: decoding every track at start cost most of the start-up.
  if (kind == RESOURCE_SOUND && std::strncmp(name, "music_", 6) != 0) engine::AudioEngine::preload(entry->Path);
  m_Entries.emplace(entry->Hash, entry);
  return entry;
}

void LoadResourcesBlock(const xml_node* root) {
  if (!root) return;
  const xml_node* resources = root->first_node("resources");
  if (!resources) return;
  if (!g_Resources) {
    engine::logError("resource registry: a scene's resources are read before the registry exists");
    return;
  }
  struct List {
    const char* element;
    unsigned kind;
  };
  for (const List& list : {List{"sounds", RESOURCE_SOUND}, List{"images", RESOURCE_IMAGE}, List{"atlases", RESOURCE_IMAGE}}) {
    const xml_node* block = resources->first_node(list.element);
    if (!block) continue;
    for (const xml_node* child = block->first_node(); child; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      const char* name = Attribute(child, "name");
      const char* path = Attribute(child, "path");
      if (!name || !path) {
        engine::logError("scene resources: <%s> in <%s> lacks its \"%s\" attribute and is skipped", child->name(),
                         list.element, name ? "path" : "name");
        continue;
      }
      g_Resources->LoadResource(name, path, list.kind);
    }
  }
}
