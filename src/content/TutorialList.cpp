/*
 * Decides when a tutorial page may appear and prepares what it shows. Trigger names from the data
 * become numeric codes, and IsReady matches an event's code and value against the page, then tests
 * the live game or the progress record where the event alone is not enough. ConvertHighlight
 * places the highlighted box on the screen, and GetText picks the wording for the current input
 * device.
 */
#include "content/TutorialList.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "app/Quillmoor.h"
#include "content/ContentLimits.h"
#include "content/ContentText.h"
#include "engine/Device.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

// The position plus one is the trigger code, so the order must match the enum in c_TutorialList:
// "gamestart" gives 1 and "readytoleave" gives 19.
const char* const kTriggerNames[] = {
    "gamestart", "firstpickup", "enoughmaterial", "aftercreate", "afterplace", "enterzone", "firsttime",
    "firstdeath", "talk", "thirddeath", "firstmissingingredient", "questcompleted", "hplow", "outofitem",
    "lowlight", "firstseed", "firsttimehouse", "afterintro", "readytoleave"};

// Returns -1 for a kind out of range and passes the kNeverOwned marker through, so callers must
// handle both. g_UserData must exist; IsReady checks that first.
int Inventory(int kind) {
  if (!content::InRange(kind, content::kMaxObjectKinds)) return -1;
  return g_UserData->Inventory[kind];
}

// Both special values count as zero; otherwise the marker would be compared as if it were an
// amount.
bool Held(int kind, int atLeast) {
  int count = Inventory(kind);
  if (count == -1 || count == c_UserData::kNeverOwned) count = 0;
  return count >= atLeast;
}

}  // namespace

int TutorialTriggerCode(const char* name) {
  if (!name) return 0;
  for (int i = 0; i < static_cast<int>(sizeof(kTriggerNames) / sizeof(kTriggerNames[0])); ++i) {
    if (std::strcmp(name, kTriggerNames[i]) == 0) return i + 1;
  }
  return 0;
}

void ConvertHighlight(const char* relative, bool horizontal, int scaling, int screen, int* a1, int* a2) {
  const char* nearEdge = horizontal ? "left" : "top";
  const char* farEdge = horizontal ? "right" : "bottom";
  // 64-bit arithmetic, clamped back: a wild value in the file cannot overflow.
  const int64_t S = scaling, W = screen, x1 = *a1, x2 = *a2;
  int64_t first, second;
  if (relative && std::strcmp(relative, nearEdge) == 0) {
    first = S * x1;
    second = S * x2;
  } else if (relative && std::strcmp(relative, farEdge) == 0) {
    // The values are distances from the far edge, so the larger one gives the smaller pixel: 50
    // and 10 at scaling 2 on a width of 800 become 700 and 780.
    first = W - S * x1;
    second = W - S * x2;
  } else {
    // Shifts the pair left by half its width, so x1 becomes the offset of the box's middle from
    // the screen's middle. With 10 and 50, scaling 2 and a width of 800, half is 20 and the result
    // is 380 to 460, centred on 420.
    const int64_t half = (x2 - x1) / 2;
    first = S * (x1 - half) + W / 2;
    second = S * (x2 - half) + W / 2;
  }
  *a1 = static_cast<int>(std::clamp<int64_t>(first, INT32_MIN, INT32_MAX));
  *a2 = static_cast<int>(std::clamp<int64_t>(second, INT32_MIN, INT32_MAX));
}

bool c_TutorialList::IsReady(int type, int value, int, const char* name) const {
  if (!g_UserData || !g_Game) return false;
  // A page already read is never ready again, and the range check guards the array index.
  if (!content::InRange(Id, content::kMaxTutorials) || g_UserData->TutorialRead[Id]) return false;
  // Code 1 (GameStart) is refused here, so such a page is never ready through this method.
  if (type != TriggerType || type < 2 || type > 19) return false;
  switch (type) {
    case FirstPickup:
    case AfterCreate:
    case AfterPlace:
    case Talk:
      return value == TriggerValue;
    case EnoughMaterial:
      return value == TriggerValue && Held(TriggerValue, TriggerValue2);
    case EnterZone: {
      const char* map = name ? name : g_Game->LiveMapName();
      return std::strcmp(map, TriggerText) == 0;
    }
    case FirstTime:
      return value >= TriggerValue;
    case FirstDeath:
    case FirstMissingIngredient:
    case FirstSeed:
      return true;
    case ThirdDeath:
      return g_Game->WoundDeaths > 2;
    case QuestCompletedTrigger:
      return content::InRange(TriggerValue, content::kMaxQuests) && g_UserData->CompletedQuest[TriggerValue];
    case HpLow:
      return g_UserData->Hp < 8;
    case OutOfItemTrigger: {
      int count = Inventory(TriggerValue);
      // An out-of-range kind gives -1, which matches neither test, so a bad trigger value does not
      // bring the page up.
      return count == 0 || count == c_UserData::kNeverOwned;
    }
    case LowLight:
      return Inventory(43) == 1 && g_UserData->Candle <= 45;
    case FirstTimeHouse: {
      if (std::strcmp(g_Game->LiveMapName(), "futuretownresidence") != 0) return false;
      int x = 0, y = 0;
      g_Game->PlayerTile(&x, &y);
      return x >= 14 && x <= 26 && y >= 0 && y <= 15 && g_UserData->FirstLaunch == 2;
    }
    case AfterIntro:
      return std::strcmp(g_Game->LiveMapName(), "dinocave1") == 0;
    case ReadyToLeave:
      return g_UserData->Condition[0] && g_UserData->Condition[1];
    default:
      return false;
  }
}

const char* c_TutorialList::GetText() {
  const engine::InputKind input = engine::Device::getInputKind();
  // The text is rebuilt only when the input kind differs from the one it was made for. The
  // returned pointer belongs to DisplayText and dies with the next rebuild, so callers should not
  // keep it.
  if (!DisplayText || DisplayInput != static_cast<int>(input)) {
    const std::string* words = &Text;
    if (input == engine::InputKind::Keyboard && !KeysText.empty()) words = &KeysText;
    if (input == engine::InputKind::Controller && !ControllerText.empty()) words = &ControllerText;
    const float scale = static_cast<float>(g_GlobalScaling);
    DisplayText = std::make_unique<std::string>(PrepareDisplayText(*words, scale));
    DisplayInput = static_cast<int>(input);
  }
  return DisplayText->c_str();
}
