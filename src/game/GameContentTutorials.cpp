// Reading "scenes/tutorial.data" and "scenes/help.data".

#include <cstring>

#include "app/DataFile.h"
#include "app/Quillmoor.h"
#include "content/ContentText.h"
#include "content/ContentXml.h"
#include "game/Game.h"
#include "game/GameContentLoad.h"

using namespace content;

namespace {

// Reads the tutorial pages and the hints into two lists packed in file order, so an entry's index
// need not be its id. Both loaders walk groups and entries alike, drop an entry whose id is out of
// range, and look texts up while reading, so the localized texts must be available by then.
// Tutorial highlights are also converted for the visible size at that moment. The lists are
// appended to, so each loader expects to run once.
const char* const kTutorialFile = "scenes/tutorial.data";
const char* const kHelpFile = "scenes/help.data";

// Null means the entry has no such child, which a caller can tell apart from a child whose text is
// empty. The string is a copy owned by the hint.
std::unique_ptr<std::string> OptionalKeyText(xml_node* node, const char* child) {
  xml_node* text = node->first_node(child);
  if (!text) return nullptr;
  return std::make_unique<std::string>(LocalizedText(Attribute(text, "value")));
}

}  // namespace

void c_Game::LoadTutorials() {
  c_DataFile file(kTutorialFile);
  xml_node* root = file.Root();
  if (!root) return;
  const int S = g_GlobalScaling, W = GetVisibleWidth(), H = GetVisibleHeight();
  int position = 0;
  for (xml_node* group = FirstElement(root, "tutorials"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "tutorial"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("tutorial", position, id);
      // Only the range is tested: two tutorials with the same id would both be kept, in file
      // order. The `continue` still advances position, so later messages count the skipped entry.
      if (!InRange(id, kMaxTutorials)) {
        engine::logError("%s: %s: the tutorial id is outside 0 to 99; it is left out", kTutorialFile, element.c_str());
        continue;
      }
      auto tutorial = std::make_unique<c_TutorialList>();
      tutorial->Id = id;
      tutorial->Next = IntAttribute(node, "Next");
      tutorial->PosY = IntAttribute(node, "posY");
      tutorial->NoFlash = BoolAttribute(node, "noflash");
      tutorial->SlowOutput = BoolAttribute(node, "SlowOutput");
      if (xml_node* text = node->first_node("text")) {
        tutorial->Text = LocalizedText(Attribute(text, "value"));
        // Pages that name the controls have other words for the keys and a controller.
        if (const char* keys = Attribute(text, "keys")) tutorial->KeysText = LocalizedText(keys);
        if (const char* pad = Attribute(text, "controller")) tutorial->ControllerText = LocalizedText(pad);
      }
      // Without a trigger element the four trigger fields keep the defaults of c_TutorialList.
      if (xml_node* trigger = node->first_node("trigger")) {
        tutorial->TriggerValue = IntAttribute(trigger, "value");
        tutorial->TriggerValue2 = IntAttribute(trigger, "value2");
        tutorial->TriggerType = TutorialTriggerCode(Attribute(trigger, "name"));
        CopyText(tutorial->TriggerText, Attribute(trigger, "valuetext"), kTutorialFile, element.c_str(), "valuetext");
      }
      // The presence of topleftX alone decides that there is a highlight; the other three corners
      // are then read without a test of their own.
      if (HasAttribute(node, "topleftX")) {
        tutorial->HasHighlight = true;
        tutorial->HighlightX1 = IntAttribute(node, "topleftX");
        tutorial->HighlightY1 = IntAttribute(node, "topleftY");
        tutorial->HighlightX2 = IntAttribute(node, "bottomrightX");
        tutorial->HighlightY2 = IntAttribute(node, "bottomrightY");
        // This only reports: the highlight is kept, and the conversions below receive null for the
        // missing attribute.
        if (!HasAttribute(node, "posxrelative") || !HasAttribute(node, "posyrelative")) {
          engine::logError("%s: %s: a highlight needs \"posxrelative\" and \"posyrelative\"; centred is used",
                           kTutorialFile, element.c_str());
        }
        // Each call rewrites its pair of edges in place, so the raw corners must all be read
        // before and converted just once. The x pair goes with the visible width, the y pair with
        // the height.
        ConvertHighlight(Attribute(node, "posxrelative"), true, S, W, &tutorial->HighlightX1,
                         &tutorial->HighlightX2);
        ConvertHighlight(Attribute(node, "posyrelative"), false, S, H, &tutorial->HighlightY1,
                         &tutorial->HighlightY2);
      }
      Tutorials.push_back(std::move(tutorial));
    }
  }
}

void c_Game::LoadHelp() {
  c_DataFile file(kHelpFile);
  xml_node* root = file.Root();
  if (!root) return;
  int position = 0;
  for (xml_node* group = FirstElement(root, "helps"); group; group = NextElement(group)) {
    for (xml_node* node = FirstElement(group, "help"); node; node = NextElement(node), ++position) {
      const int id = IntAttribute(node, "id");
      const std::string element = ElementName("help", position, id);
      if (!InRange(id, kMaxHints)) {
        engine::logError("%s: %s: the hint id is outside 0 to 199; it is left out", kHelpFile, element.c_str());
        continue;
      }
      auto help = std::make_unique<c_HelpList>();
      help->Id = id;
      help->Text1 = OptionalKeyText(node, "text1");
      help->Text2 = OptionalKeyText(node, "text2");
      // A hint with no trigger element is kept with its default trigger, while one whose trigger
      // type is not recognised is dropped, texts included, when `help` goes out of scope.
      if (xml_node* trigger = node->first_node("trigger")) {
        if (!help->SetTrigger(Attribute(trigger, "type"), IntAttribute(trigger, "value"))) {
          // A missing type is printed as an empty string, because "%s" must not be given a null
          // pointer.
          engine::logError("%s: %s: trigger type \"%s\" is not Object, Quest, Monster, Condition or Zone; the hint is "
                           "left out", kHelpFile, element.c_str(), Attribute(trigger, "type") ? Attribute(trigger, "type") : "");
          continue;
        }
      }
      Helps.push_back(std::move(help));
    }
  }
}
