// Feeds arbitrary bytes to the data-file reader and walks whatever it parsed with the
// attribute readers, as every loader does.
#include <cstddef>
#include <cstdint>

#include "app/DataFile.h"
#include "engine/Log.h"

namespace {

void Walk(const xml_node* node, int depth) {
  if (!node || depth > 64) return;
  int i = 0;
  double d = 0;
  for (const rapidxml::xml_attribute<char>* a = node->first_attribute(); a; a = a->next_attribute()) {
    const char* text = Attribute(node, a->name());
    (void)text;
    Attribute(node, a->name(), &i);
    Attribute(node, a->name(), &d);
  }
  Attribute(node, "id", &i);
  (void)Attribute(node, "name");
  for (const xml_node* child = node->first_node(); child; child = child->next_sibling()) Walk(child, depth + 1);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static bool quiet = [] {
    engine::setLogSink([](engine::LogLevel, const std::string&) {});
    return true;
  }();
  (void)quiet;
  c_DataFile file("fuzz.data", reinterpret_cast<const char*>(data), size);
  Walk(file.Root(), 0);
  CountChildren(file.Root());
  return 0;
}
