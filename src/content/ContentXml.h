#pragma once
// Small readers the content loaders share on top of the game's attribute readers.

#include <cstdio>
#include <cstring>
#include <string>

#include "app/DataFile.h"

namespace content {

// The next sibling that is an element (text between elements is skipped).
inline xml_node* NextElement(xml_node* node) {
  for (node = node ? node->next_sibling() : nullptr; node; node = node->next_sibling()) {
    if (node->type() == rapidxml::node_element) return node;
  }
  return nullptr;
}

// The first child element of that name, then every later sibling element whatever its
// name: the data files group their elements so.
inline xml_node* FirstElement(xml_node* parent, const char* name) {
  return parent ? parent->first_node(name) : nullptr;
}

// The next sibling element of the same name.
inline xml_node* NextNamed(xml_node* node, const char* name) { return node ? node->next_sibling(name) : nullptr; }

inline int IntAttribute(const xml_node* node, const char* name) {
  int value = 0;
  Attribute(node, name, &value);
  return value;
}

inline int IntAttribute(const xml_node* node, const char* name, int absent) {
  return Attribute(node, name) ? IntAttribute(node, name) : absent;
}

inline double DoubleAttribute(const xml_node* node, const char* name) {
  double value = 0;
  Attribute(node, name, &value);
  return value;
}

// True only for the exact value "true".
inline bool BoolAttribute(const xml_node* node, const char* name) {
  const char* value = Attribute(node, name);
  return value && std::strcmp(value, "true") == 0;
}

inline bool HasAttribute(const xml_node* node, const char* name) { return Attribute(node, name) != nullptr; }

// How an element is named in error lines: its kind, its place in the file and its id.
inline std::string ElementName(const char* kind, int position, int id) {
  char text[64];
  std::snprintf(text, sizeof(text), "%s #%d (id %d)", kind, position, id);
  return text;
}

}  // namespace content
