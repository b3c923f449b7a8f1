/*
 * Checks the story data without showing a screen, and writes what it finds to a stream. It first
 * reads the font and width of four text boxes from their layout files, then collects the text keys
 * of quests, tutorials and hints together with their "Next" links. Tutorial highlights are tested
 * during that collection, at three screen sizes. The link chains are then searched for loops, and
 * last each collected text is laid out in its box for every game language that the text file
 * holds. All faults go through one checker object, whose count is the result.
 */
#include "menus/StoryCheck.h"

#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/DataFile.h"
#include "app/Localization.h"
#include "app/Quillmoor.h"
#include "content/ContentText.h"
#include "content/ContentXml.h"
#include "content/TutorialList.h"
#include "interface/InterfaceLabel.h"
#include "menus/Help.h"
#include "menus/StoryText.h"
#include "menus/Tutorial.h"

using namespace content;

namespace {

const char* const kNPCs = "scenes/NPC.data";
// This file and the help file hold both the layout of their text boxes and the pages shown in
// them; the dialogue has its pages in the NPC file and its layout in a file of its own.
const char* const kTutorials = "scenes/tutorial.data";
const char* const kHelp = "scenes/help.data";
const char* const kDialogLayout = "scenes/dialog.data";
const char* const kText = "scenes/text.data";

// A screen's text label as its layout file gives it.
struct s_TextBox {
  // These defaults are what the texts are measured with when the layout lacks the element:
  // RunStoryCheck reports that once, through Found, and goes on.
  std::string Font = "font_extra_small";
  float Width = 500;
  int Lines = story::kBoxLines;
  std::string File, Name;
  bool Found = false;
};

// Takes the first "text" element of that name under "buttons". The number of lines comes from the
// caller, not from the layout. A file without a root or without "buttons" gives a box with Found
// false.
s_TextBox ReadTextBox(const char* file, const char* name, int lines) {
  s_TextBox box;
  box.File = file;
  box.Name = name;
  box.Lines = lines;
  c_DataFile data(file);
  xml_node* buttons = data.Root() ? data.Root()->first_node("buttons") : nullptr;
  for (xml_node* node = buttons ? buttons->first_node("text") : nullptr; node; node = node->next_sibling("text")) {
    const char* element = Attribute(node, "name");
    if (!element || std::string(element) != name) continue;
    if (const char* font = Attribute(node, "font")) box.Font = font;
    double width = 0;
    Attribute(node, "width", &width);
    box.Width = static_cast<float>(width);
    box.Found = true;
    break;
  }
  return box;
}

class c_StoryChecker {
 public:
  explicit c_StoryChecker(std::ostream& report) : m_Report(report) {}

  // Every fault must be reported through here, since the count becomes the result of the whole
  // check.
  void Fault(const std::string& file, const std::string& element, const std::string& what) {
    ++m_Faults;
    m_Report << file << ": " << element << ": " << what << '\n';
  }
  int Faults() const { return m_Faults; }

  // The lines `text` takes in `box` once laid out for typing.
  // Japanese, Korean, Chinese and Thai count their lines by characters, as the screens do.
  int Lines(const s_TextBox& box, const std::string& text, engine::Language language) {
    // The label is a throwaway used only for measuring: made with new, never added to a parent,
    // and given back by release() below. Any early return added between the two would leak it.
    auto* label = new c_InterfaceLabel("storycheck", false);
    // Font and width come before the text, because they decide where its lines break.
    label->SetFont(box.Font.c_str());
    label->setWidth(box.Width);
    int lines;
    if (UsesPlatformFont(language)) {
      lines = story::LineCount(*label, text, language);
    } else {
      // The text is prepared for display first, so that the lines counted are those of the
      // prepared text and not of the raw entry.
      label->setString(PrepareDisplayText(text, 1));
      lines = label->getStringNumLines();
    }
    label->release();
    return lines;
  }

  void Fits(const s_TextBox& box, const c_Localization& texts, engine::Language lang, const char* key,
            const char* file, const std::string& element) {
    const char* language = c_Localization::LanguageElement(lang);
    // A page without a key has nothing to measure and is no fault.
    if (!key || !*key) return;
    const char* text = texts.GetString(key);
    if (!text || !*text) return;  // a missing text is the text check's to report
    const int lines = Lines(box, text, lang);
    // A text that fills the box exactly passes: in a box of 4 lines, 4 are accepted and 5 are a
    // fault.
    if (lines > box.Lines) {
      Fault(file, element,
            std::string("the ") + language + " text \"" + key + "\" takes " + std::to_string(lines) + " lines in " +
                box.File + " \"" + box.Name + "\" (" + box.Font + ", " + std::to_string(static_cast<int>(box.Width)) +
                " wide); the box holds " + std::to_string(box.Lines));
    }
  }

  // Reports each "Next" chain that comes back to a page, once per loop.
  void Loops(const std::map<int, int>& next, const char* file, const char* what) {
    // Kept across all starting pages, so a loop that several pages lead into is reported once.
    // With 4 to 7, 7 to 5 and 5 to 7, the walk from 4 meets 7 twice and names the loop by page 5;
    // the walks from 5 and 7 find 5 already reported.
    std::set<int> reported;
    for (const auto& [start, ignored] : next) {
      std::set<int> seen;
      int id = start;
      while (true) {
        auto found = next.find(id);
        // A chain ends at -1, or at a page that has no entry in the map.
        if (found == next.end() || found->second == -1) break;
        // Each turn either adds a new page to `seen` or stops here, so the walk ends even on a
        // loop.
        if (!seen.insert(id).second) {
          // `id` is on the loop: name the loop by its smallest page.
          int smallest = id, walk = next.at(id);
          // Every page on the loop has an entry, so at() finds one each time. A page that points
          // to itself skips this walk and names the loop itself.
          while (walk != id) {
            smallest = std::min(smallest, walk);
            walk = next.at(walk);
          }
          if (reported.insert(smallest).second) {
            Fault(file, std::string(what) + " id=\"" + std::to_string(smallest) + "\"",
                  "its \"Next\" chain comes back to it: the screen would stop there");
          }
          break;
        }
        id = found->second;
      }
    }
  }

 private:
  std::ostream& m_Report;
  int m_Faults = 0;
};

// A text to measure later: its key, and the element to name in a fault. Pages are collected once
// and then measured in each language.
struct s_Page {
  std::string Key, Element;
};

}  // namespace

// Returns 0 when nothing was found. A fault does not stop the run, so one pass reports them all.
int RunStoryCheck(std::ostream& report) {
  c_StoryChecker check(report);
  const s_TextBox dialog = ReadTextBox(kDialogLayout, "DialogText", story::kBoxLines);
  const s_TextBox tutorial = ReadTextBox(kTutorials, "TutorialText", story::kBoxLines);
  const s_TextBox hint1 = ReadTextBox(kHelp, "Help1Description", c_Help::kHintLines);
  const s_TextBox hint2 = ReadTextBox(kHelp, "Help2Description", c_Help::kHintLines);
  for (const s_TextBox* box : {&dialog, &tutorial, &hint1, &hint2}) {
    if (!box->Found) check.Fault(box->File, "buttons", "the text \"" + box->Name + "\" is missing");
  }

  std::vector<s_Page> quests, tutorials, hints1, hints2;
  // Keyed by id: when an id occurs twice in the data, the last "Next" read counts.
  std::map<int, int> questNext, tutorialNext;
  {
    c_DataFile data(kNPCs);
    for (xml_node* group = FirstElement(data.Root(), "Quests"); group; group = NextElement(group)) {
      for (xml_node* node = FirstElement(group, "Quest"); node; node = NextElement(node)) {
        const int id = IntAttribute(node, "id");
        const std::string element = "Quest id=\"" + std::to_string(id) + "\"";
        // The key is copied into a string, so it does not depend on the data file object, which
        // ends with this block.
        if (const char* key = Attribute(node, "Text")) quests.push_back({key, element});
        // Entered for quests without a text too, so that chains passing through them are followed.
        // A quest without "Next" gets -1, the end of a chain.
        questNext[id] = IntAttribute(node, "Next", -1);
      }
    }
  }
  {
    c_DataFile data(kTutorials);
    // Both the scaling and the relative positions depend on the screen's size, so a highlight that
    // fits one size can leave another.
    const int screens[][2] = {{800, 480}, {1280, 720}, {2560, 1440}};
    for (xml_node* group = FirstElement(data.Root(), "tutorials"); group; group = NextElement(group)) {
      for (xml_node* node = FirstElement(group, "tutorial"); node; node = NextElement(node)) {
        const int id = IntAttribute(node, "id");
        const std::string element = "tutorial id=\"" + std::to_string(id) + "\"";
        if (xml_node* text = node->first_node("text")) {
          // A tutorial can have up to three texts, and each one present must fit the box by
          // itself.
          for (const char* name : {"value", "keys", "controller"}) {
            if (const char* key = Attribute(text, name)) tutorials.push_back({key, element});
          }
        }
        tutorialNext[id] = IntAttribute(node, "Next", -1);
        // Without this attribute the tutorial has no highlight to test; its text and link are
        // already recorded.
        if (!Attribute(node, "topleftX")) continue;
        for (const auto& screen : screens) {
          const int scaling = ComputeDisplayMetrics(static_cast<float>(screen[0]), static_cast<float>(screen[1])).scaling;
          // Read afresh for each size, because ConvertHighlight changes the values in place.
          int x1 = IntAttribute(node, "topleftX"), x2 = IntAttribute(node, "bottomrightX");
          int y1 = IntAttribute(node, "topleftY"), y2 = IntAttribute(node, "bottomrightY");
          ConvertHighlight(Attribute(node, "posxrelative"), true, scaling, screen[0], &x1, &x2);
          ConvertHighlight(Attribute(node, "posyrelative"), false, scaling, screen[1], &y1, &y2);
          // The clamp works on copies, so that its result can be compared with the converted
          // corners.
          int cx1 = x1, cy1 = y1, cx2 = x2, cy2 = y2;
          const bool shown = c_Tutorial::ClampHighlight(screen[0], screen[1], &cx1, &cy1, &cx2, &cy2);
          // Any change made by the clamp means that part of the highlight lay outside. The corners
          // may come in either order, hence min and max: x from 900 to 700 on the 800 wide screen
          // is taken as 700 to 900, and the right edge cannot stay at 900.
          if (!shown || cx1 != std::min(x1, x2) || cx2 != std::max(x1, x2) || cy1 != std::min(y1, y2) ||
              cy2 != std::max(y1, y2)) {
            check.Fault(kTutorials, element,
                        "the highlight (" + std::to_string(x1) + ", " + std::to_string(y1) + ")-(" +
                            std::to_string(x2) + ", " + std::to_string(y2) + ") leaves the " +
                            std::to_string(screen[0]) + " x " + std::to_string(screen[1]) + " screen");
            // One fault per tutorial is enough: the first size that fails ends the test.
            break;
          }
        }
      }
    }
  }
  {
    c_DataFile data(kHelp);
    for (xml_node* group = FirstElement(data.Root(), "helps"); group; group = NextElement(group)) {
      for (xml_node* node = FirstElement(group, "help"); node; node = NextElement(node)) {
        const std::string element = "help id=\"" + std::to_string(IntAttribute(node, "id")) + "\"";
        // The two hints are kept in separate lists because each is measured in its own box.
        if (xml_node* text = node->first_node("text1")) {
          if (const char* key = Attribute(text, "value")) hints1.push_back({key, element});
        }
        if (xml_node* text = node->first_node("text2")) {
          if (const char* key = Attribute(text, "value")) hints2.push_back({key, element});
        }
      }
    }
  }
  // The links do not depend on the language, so they are checked once, outside the loop below.
  check.Loops(questNext, kNPCs, "Quest");
  check.Loops(tutorialNext, kTutorials, "tutorial");

  c_DataFile text(kText);
  for (engine::Language language : kGameLanguages) {
    const char* name = c_Localization::LanguageElement(language);
    if (!text.Root() || !text.Root()->first_node(name)) continue;  // the text check reports it
    // A fresh object for each language, so no text of the previous one can stand in for an absent
    // entry.
    c_Localization texts;
    texts.Load(text.Root(), language);
    for (const s_Page& page : quests) check.Fits(dialog, texts, language, page.Key.c_str(), kNPCs, page.Element);
    for (const s_Page& page : tutorials) {
      check.Fits(tutorial, texts, language, page.Key.c_str(), kTutorials, page.Element);
    }
    for (const s_Page& page : hints1) check.Fits(hint1, texts, language, page.Key.c_str(), kHelp, page.Element);
    for (const s_Page& page : hints2) check.Fits(hint2, texts, language, page.Key.c_str(), kHelp, page.Element);
  }
  return check.Faults();
}
