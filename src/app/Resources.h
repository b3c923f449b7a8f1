#pragma once
// The resource registry: names that scene definitions give to pictures and sounds,
// mapped to their file paths. Sounds are played by name through it. It only grows;
// a scene built again (menus are rebuilt each time they open) adds nothing twice.

#include <cstdint>
#include <map>
#include <string>

#include "app/DataFile.h"

enum : unsigned { RESOURCE_IMAGE = 1, RESOURCE_SOUND = 2 };

class c_Resource {
 public:
  std::string Name;
  uint32_t Hash = 0;
  unsigned Kind = 0;
  std::string Path;
};

class c_Resources {
 public:
  c_Resources() = default;
  ~c_Resources();
  c_Resources(const c_Resources&) = delete;
  c_Resources& operator=(const c_Resources&) = delete;

  // Registers a resource (images keep their path after the first "/"); a sound effect is
  // preloaded when it is first registered, a music track ("music_...") when it first plays. Returns the entry already registered under
  // that name if there is one; null for a missing name or path.
  c_Resource* LoadResource(const char* name, const char* path, unsigned kind);
  c_Resource* FindResourceByName(const char* name) const;
  int Count() const { return static_cast<int>(m_Entries.size()); }

  static uint32_t HashName(const char* name);

 private:
  std::multimap<uint32_t, c_Resource*> m_Entries;
};

extern c_Resources* g_Resources;

// Registers the "resources" block of a scene definition's root (its "sounds",
// "images" and "atlases" lists) in g_Resources.
void LoadResourcesBlock(const xml_node* root);
