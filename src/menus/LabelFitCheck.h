#pragma once
// Every text of every screen's layout, laid out in each shipped language in its font,
// measured against the picture it is written on (or the screen): what spills is
// reported, so that a new text never runs over its button unseen.

#include <ostream>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "engine/Types.h"

class c_Interface;
namespace engine {
class Node;
}

// A node's box on the screen, bottom-up as the engine's.
engine::Rect ScreenRect(const engine::Node* node);

struct s_LabelSpill {
  std::string Label, Text, Host;  // Host: the picture it is written on; empty: the screen
  float Width = 0, Height = 0, HostWidth = 0, HostHeight = 0;
};

// The texts of a layer built from the layout `root` that run past the picture they are
// written on (the button placed where they are, else the window around them), or off
// the screen.
std::vector<s_LabelSpill> FindLabelSpills(const c_Interface& layer, const xml_node* root, float screenWidth,
                                          float screenHeight);

// One line per text that does not fit, naming the file, the element and the language;
// 0 when all fit.
int RunLabelFitCheck(std::ostream& report);
