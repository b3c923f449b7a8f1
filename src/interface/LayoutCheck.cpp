/*
 * Reads one layout file, writes a line for each fault it finds and counts them. Only an unusable
 * root ends the check early; otherwise one run reports the faults of the whole file. The elements
 * of "buttons" are walked before those of "texts", and the names of clipping areas are collected
 * on the way, so the order of the walk decides which parents are known. Texts from both groups go
 * through the same checks.
 */
#include "interface/LayoutCheck.h"

#include <cstring>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "engine/FileUtils.h"
#include "interface/LayoutValues.h"

namespace {

// A null on either side is unequal, even to another null.
bool Equal(const char* a, const char* b) { return a && b && std::strcmp(a, b) == 0; }

class c_LayoutChecker {
 public:
  // The frames and the report are kept by reference and must outlive the checker; the path is
  // copied.
  c_LayoutChecker(const char* path, const std::set<std::string>& frames, std::ostream& report)
      : m_Path(path), m_Frames(frames), m_Report(report) {}

  // Meant for one call per checker: the fault count and the known clipping areas are not cleared
  // at the start.
  int Run() {
    c_DataFile file(m_Path.c_str());
    const xml_node* root = file.Root();
    if (!root) {
      Fault("root", file.ParseFailed()  ? "not well-formed XML: " + file.Error()
                    : file.ReadFailed() ? "cannot be read: " + file.Error()
                                        : "missing, or has no \"root\" element");
      return m_Faults;
    }
    const xml_node* buttons = root->first_node("buttons");
    const xml_node* texts = root->first_node("texts");
    if (!buttons && !texts) Fault("root", "neither \"buttons\" nor \"texts\": the layout shows nothing");
    int index = 0;
    // The index counts from 0 over every child, also those with a name not handled here, which are
    // passed over without a fault. The number in a report is thus the place among all siblings.
    for (const xml_node* e = buttons ? buttons->first_node() : nullptr; e; e = e->next_sibling(), ++index) {
      if (Equal(e->name(), "button")) {
        Element(e, "button", index, true);
        Picture(e, "button", index);
        const int transparent = Int(e, "transparent");
        if (transparent < 0 || transparent > 100) Fault(Where("button", index, e), "\"transparent\" is outside 0 to 100");
      } else if (Equal(e->name(), "text")) {
        Text(e, "text", index);
      } else if (Equal(e->name(), "clipper")) {
        Element(e, "clipper", index, true);
        Picture(e, "clipper", index);
        // Added after the element's own check, so an area that names itself as parent is a fault.
        // An area with other faults is still added, which spares its children a second report.
        if (const char* name = Attribute(e, "name")) m_Clippers.insert(name);
      }
    }
    // Numbering starts again, and "screen text" tells these elements from the "text" ones among
    // the buttons. Here the element's name is not looked at.
    index = 0;
    for (const xml_node* e = texts ? texts->first_node() : nullptr; e; e = e->next_sibling(), ++index) {
      Text(e, "screen text", index);
    }
    return m_Faults;
  }

 private:
  static int Int(const xml_node* e, const char* name) {
    // The starting 0 lies inside both ranges tested with this value, 0 to 100 and 0 to 255, so an
    // attribute that leaves it untouched raises no fault.
    int value = 0;
    Attribute(e, name, &value);
    return value;
  }

  std::string Where(const char* what, int index, const xml_node* e) const {
    const char* name = Attribute(e, "name");
    return std::string(what) + " " + std::to_string(index) + " \"" + (name ? name : "(unnamed)") + "\"";
  }

  void Fault(const std::string& where, const std::string& what) {
    ++m_Faults;
    m_Report << m_Path << ": " << where << ": " << what << '\n';
  }

  // What every element shares: its references, its position and the area it sits in.
  void Element(const xml_node* e, const char* what, int index, bool whole) {
    const std::string where = Where(what, index, e);
    for (const char* reference : {"posxrelative", "posyrelative"}) {
      if (!Attribute(e, reference)) Fault(where, std::string("has no \"") + reference + "\"");
    }
    static const char* const kWhole[] = {"posx", "posy", nullptr};
    static const char* const kReal[] = {"x", "y", "width", nullptr};
    for (const char* const* axis = whole ? kWhole : kReal; *axis; ++axis) {
      // A fresh string for each axis keeps one axis's problem from being reported again for the
      // next. The number itself is not needed here.
      std::string problem;
      LayoutNumber(e, *axis, whole, problem);
      if (!problem.empty()) Fault(where, problem);
    }
    // A text of the "texts" group may name any area, since "buttons" is read in full by then;
    // within "buttons" the area must come earlier.
    if (const char* parent = Attribute(e, "parent"); parent && !m_Clippers.count(parent)) {
      Fault(where, std::string("names the clipping area \"") + parent + "\", which is not defined before it");
    }
  }

  // A picture by the sprites' rules: the name's frame or first animation frame, or for
  // a part of the player's figure ("m_", "f_") its upper or lower half, which the
  // screen sets when it shows the figure.
  bool Shows(const std::string& resource) const {
    // "m_hat" is looked up as m_hat, m_hat_top and m_hat_bottom, each with ".png" and "_001.png".
    // One match is enough, so a figure part with only one of its halves passes.
    std::vector<std::string> stems = {resource};
    if (resource.rfind("m_", 0) == 0 || resource.rfind("f_", 0) == 0) {
      stems.push_back(resource + "_top");
      stems.push_back(resource + "_bottom");
    }
    for (const std::string& stem : stems) {
      if (m_Frames.count(stem + ".png") || m_Frames.count(stem + "_001.png")) return true;
    }
    return false;
  }

  void Picture(const xml_node* e, const char* what, int index) {
    const char* resource = Attribute(e, "resource");
    if (!resource || !*resource) {
      Fault(Where(what, index, e), "has no \"resource\"");
    } else if (!m_Frames.empty() && !Shows(resource)) {
      Fault(Where(what, index, e), std::string("shows \"") + resource + "\", which no atlas holds");
    }
  }

  void Text(const xml_node* e, const char* what, int index) {
    Element(e, what, index, false);
    const std::string where = Where(what, index, e);
    if (!Attribute(e, "align")) Fault(where, "has no \"align\"");
    if (!Attribute(e, "label")) Fault(where, "has no \"label\"");
    const char* font = Attribute(e, "font");
    // An empty name is caught here, before it could turn into a search for "fonts/.fnt".
    if (!font || !*font) {
      Fault(where, "has no \"font\"");
    } else if (!engine::FileUtils::getInstance()->isFileExist(std::string("fonts/") + font + ".fnt")) {
      Fault(where, std::string("uses the font \"") + font + "\", which has no file fonts/" + font + ".fnt");
    }
    for (const char* channel : {"colorR", "colorG", "colorB", "colorA"}) {
      const int value = Int(e, channel);
      if (value < 0 || value > 255) Fault(where, std::string("\"") + channel + "\" is outside 0 to 255");
    }
  }

  std::string m_Path;
  const std::set<std::string>& m_Frames;
  std::ostream& m_Report;
  std::set<std::string> m_Clippers;
  int m_Faults = 0;
};

}  // namespace

int CheckLayoutFile(const char* path, const std::set<std::string>& frames, std::ostream& report) {
  // A null path becomes an empty one, because a std::string must not be built from null.
  c_LayoutChecker checker(path ? path : "", frames, report);
  return checker.Run();
}
