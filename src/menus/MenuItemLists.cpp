/*
 * Turns what the player has owned, and the quests NPCs are giving, into the rows of a scrolling
 * list. BuildEntries collects object kinds or quest ids, the base list decides which of them fall
 * on which row, and FillRow draws one entry there. A click comes back as a row number, which is
 * translated through m_RowIds before a detail screen is pushed. The item lists share one path and
 * differ in the types they accept and in how a row looks; quests follow the same pattern with ids
 * in place of kinds.
 */
#include "menus/MenuItemLists.h"

#include <cstdio>

#include "app/Quillmoor.h"
#include "app/SceneManager.h"
#include "content/ObjectList.h"
#include "game/Game.h"
#include "save/UserData.h"

namespace {

constexpr int kKinds = c_UserData::kObjectKinds;

// An unknown kind gives -1, which matches none of the types the lists ask for, so it drops out of
// every list here.
int TypeOf(int kind) {
  const c_ObjectList* object = menus::Kind(kind);
  return object ? object->Type : -1;
}

bool TypeIn(int kind, std::initializer_list<int> types) {
  const int type = TypeOf(kind);
  for (int t : types) {
    if (type == t) return true;
  }
  return false;
}

// Names of kinds that are listed and not held any more are drawn greyer.
constexpr int kGreen[3] = {62, 122, 82};
constexpr int kGrey[3] = {70, 65, 55};
constexpr int kBrown[3] = {51, 27, 0};

}  // namespace

// ---- Items: Types 0, 8 and 12 ----

c_MenuItem::c_MenuItem(const char* name) : c_MenuList(name) { m_ClearedTypes = {0, 8, 12}; }

// The types sit in a field because a virtual call made here would reach only this class's version:
// the derived part is already gone. The game may be gone too, and then there is nothing to clear.
c_MenuItem::~c_MenuItem() {
  if (!g_Game) return;
  for (int type : m_ClearedTypes) g_Game->CleanNewItem(type);
}

c_MenuItem* c_MenuItem::create(const char* name, int value, bool activate) {
  return Make<c_MenuItem>(name, value, activate);
}

bool c_MenuItem::Lists(int kind) const { return TypeIn(kind, {0, 8, 12}); }

// A kind that was owned once stays listed when none is left, with a count of 0. Entries come out
// in order of kind number.
void c_MenuItem::BuildEntries() {
  m_Entries.clear();
  for (int kind = 0; kind < kKinds; ++kind) {
    if (menus::EverOwned(kind) && Lists(kind)) m_Entries.push_back(kind);
  }
}

const char* c_MenuItem::RowName(int kind, char*, size_t) const { return menus::KindName(kind); }

bool c_MenuItem::ShowsQuantity(int) const { return true; }

void c_MenuItem::ColourName(c_InterfaceLabel*, int) const {}

// Rows are reused as the list scrolls, so each element is set for both outcomes; an element left
// alone would still show the previous entry's state.
void c_MenuItem::FillRow(int row, int kind) {
  menus::ShowIcon(RowButton("menuiconitem%d", row), menus::KindIcon(kind), 2);
  menus::Show(RowButton("menutextitem%d", row), true);
  char buffer[160];
  c_InterfaceLabel* name = RowLabel("menu_item%d", row);
  menus::SetText(name, RowName(kind, buffer, sizeof buffer));
  ColourName(name, kind);
  menus::Show(name, true);
  c_InterfaceLabel* count = RowLabel("menu_item_count_%d", row);
  menus::SetNumber(count, menus::Held(kind));
  menus::Show(count, ShowsQuantity(kind));
  menus::Show(RowButton("menuinfoitem%d", row), menus::HasDescription(kind));
  // The range is tested before the array is read, and only a mark of exactly 1 shows the
  // exclamation.
  const bool isNew = g_Game && kind >= 0 && kind < content::kMaxObjectKinds && g_Game->NewItem[kind] == 1;
  menus::Show(RowButton("menuexclamation%d", row), isNew);
}

// The base list stores -1 for the spacer, so callers need a single test for "no entry here".
int c_MenuItem::RowEntry(int row) const {
  if (row < 0 || row >= static_cast<int>(m_RowIds.size())) return -1;
  return m_RowIds[static_cast<size_t>(row)];
}

void c_MenuItem::OpenDetail(int row, bool always) {
  // A press that turned into a drag scrolls the list and must not open a detail as well.
  if (menus::Dragging()) return;
  const int kind = RowEntry(row);
  if (kind < 0 || (!always && !menus::HasDescription(kind))) return;
  // The call names c_Menu on purpose: the virtual MenuItemClick leads back into OpenDetail and
  // would recurse without end.
  c_Menu::MenuItemClick(row);
  if (g_SceneManager) g_SceneManager->PushMenu("detailitem", kind, true);
}

void c_MenuItem::MenuItemClick(int row) { OpenDetail(row, false); }

void c_MenuItem::MenuItemInfo(int row) { OpenDetail(row, false); }

// ---- Tools: Type 1, and Types 4 and 9 (the ones held first) ----

c_MenuTools::c_MenuTools(const char* name) : c_MenuItem(name) {
  m_ClearedTypes = {1, 4, 9};
  m_Scheme.Arrows = e_Arrows::Tools;
}

c_MenuTools* c_MenuTools::create(const char* name, int value, bool activate) {
  return Make<c_MenuTools>(name, value, activate);
}

// Two passes put used-up tools last. If kind 30 is Type 4 with none held, 40 is Type 1 and 50 is
// Type 9 with two held, the order is 40, 50, 30. Type 1 is listed whatever the held count. Lists
// is not consulted here, so a change of types belongs in these conditions.
void c_MenuTools::BuildEntries() {
  m_Entries.clear();
  for (int kind = 0; kind < kKinds; ++kind) {
    if (!menus::EverOwned(kind)) continue;
    if (TypeOf(kind) == 1 || (TypeIn(kind, {4, 9}) && menus::Held(kind) > 0)) m_Entries.push_back(kind);
  }
  for (int kind = 0; kind < kKinds; ++kind) {
    if (menus::EverOwned(kind) && TypeIn(kind, {4, 9}) && menus::Held(kind) == 0) m_Entries.push_back(kind);
  }
}

bool c_MenuTools::ShowsQuantity(int kind) const {
  // Lasting tools are one of a kind; the candle, the buckets and the ropes are counted.
  if (TypeIn(kind, {4, 9})) return kind != 102;
  return kind == 43 || kind == 78 || kind == 79 || kind == 131;
}

// Both colours are set explicitly, since a label greyed for one entry may show a held tool after
// the next scroll.
void c_MenuTools::ColourName(c_InterfaceLabel* name, int kind) const {
  const bool usedUp = TypeIn(kind, {4, 9}) && menus::Held(kind) == 0;
  const int* colour = usedUp ? kGrey : kGreen;
  menus::SetColour(name, colour[0], colour[1], colour[2]);
}

// ---- Food: Types 2, 7 and 11 ----

c_MenuFood::c_MenuFood(const char* name) : c_MenuItem(name) { m_ClearedTypes = {2, 7, 11}; }

c_MenuFood* c_MenuFood::create(const char* name, int value, bool activate) {
  return Make<c_MenuFood>(name, value, activate);
}

bool c_MenuFood::init(int value, bool flag) {
  c_MenuItem::init(value, flag);
  menus::Show(FindButton("action_spot_0"), false);
  return true;
}

bool c_MenuFood::Lists(int kind) const { return TypeIn(kind, {2, 7, 11}); }

// Unlike the other item lists, a row click selects instead of opening the detail; the information
// button still opens it through the inherited MenuItemInfo. Type 11 is listed but cannot be
// selected, nor can a kind without a description.
void c_MenuFood::MenuItemClick(int row) {
  if (menus::Dragging()) return;
  const int kind = RowEntry(row);
  if (kind < 0 || TypeOf(kind) == 11 || !menus::HasDescription(kind)) return;
  c_Menu::MenuItemClick(row);
  // The chosen food waits, its highlight pulsing, for "PlaceItemInterface".
  m_SelectedEntry = kind;
  SetAnimation(true, false, true);
}

// ---- Equipment: Type 3 ----

c_MenuEquipment::c_MenuEquipment(const char* name) : c_MenuItem(name) { m_ClearedTypes = {3}; }

c_MenuEquipment* c_MenuEquipment::create(const char* name, int value, bool activate) {
  return Make<c_MenuEquipment>(name, value, activate);
}

bool c_MenuEquipment::Lists(int kind) const { return TypeOf(kind) == 3; }

// The result may point into the caller's buffer, so it is valid only as long as that buffer;
// FillRow copies it to the label while its own is alive. A name too long for the buffer is cut.
const char* c_MenuEquipment::RowName(int kind, char* buffer, size_t size) const {
  if (kind < 10 || kind > 20) return menus::KindName(kind);
  std::snprintf(buffer, size, "%s (%s)", menus::KindName(kind), MenuText("Enchanted"));
  return buffer;
}

bool c_MenuEquipment::ShowsQuantity(int) const { return false; }

// ---- Treasure maps: Type 5 ----

c_MenuMap::c_MenuMap(const char* name) : c_MenuItem(name) {
  // Closing this list leaves the marks of maps alone; a map's mark goes out when its detail opens.
  m_ClearedTypes.clear();
  // These are the elements that scroll and hide with a row, so they must cover what FillRow shows.
  m_Scheme.RowElements = {"menuiconitem%d", "menutextitem%d", "menu_item%d", "menuinfoitem%d"};
  m_Scheme.UsesEmptyLabel = false;
  m_Scheme.Arrows = e_Arrows::Tools;
}

c_MenuMap* c_MenuMap::create(const char* name, int value, bool activate) {
  return Make<c_MenuMap>(name, value, activate);
}

bool c_MenuMap::Lists(int kind) const { return TypeOf(kind) == 5; }

void c_MenuMap::FillRow(int row, int kind) {
  menus::ShowIcon(RowButton("menuiconitem%d", row), menus::KindIcon(kind), 2);
  menus::Show(RowButton("menutextitem%d", row), true);
  c_InterfaceLabel* name = RowLabel("menu_item%d", row);
  menus::SetText(name, menus::KindName(kind));
  menus::Show(name, true);
  menus::Show(RowButton("menuinfoitem%d", row), true);
}

// Passing true skips the description test, because a map's detail shows its picture and needs no
// text.
void c_MenuMap::MenuItemClick(int row) { OpenDetail(row, true); }

void c_MenuMap::MenuItemInfo(int row) { OpenDetail(row, true); }

// ---- Quests: the current quest of each NPC ----

c_MenuQuest::c_MenuQuest(const char* name) : c_MenuList(name) {
  m_Scheme.RowElements = {"menuiconitem%d", "menutextitem%d", "menu_item%d", "menuinfoitem%d"};
  m_Scheme.UsesEmptyLabel = false;
  m_Scheme.Arrows = e_Arrows::Tools;
}

c_MenuQuest* c_MenuQuest::create(const char* name, int value, bool activate) {
  return Make<c_MenuQuest>(name, value, activate);
}

// Entries are quest ids here. An NPC adds its current quest only if that quest exists, is not
// repeatable and has a name; the order is that of the NPCs.
void c_MenuQuest::BuildEntries() {
  m_Entries.clear();
  if (!g_Game) return;
  for (const auto& npc : g_Game->NPCs) {
    if (!npc) continue;
    const int id = npc->GetCurrentQuest();
    const c_Quest* quest = g_Game->GetQuest(id);
    if (quest && !quest->Repeatable && quest->Name && !quest->Name->empty()) m_Entries.push_back(id);
  }
}

void c_MenuQuest::FillRow(int row, int id) {
  const c_Quest* quest = g_Game ? g_Game->GetQuest(id) : nullptr;
  // The giver is looked up from the quest itself, since a row keeps only the id. Without one the
  // face is hidden and the name stays brown.
  const c_NPC* giver = quest && g_Game ? g_Game->GetNPC(quest->Giver) : nullptr;
  if (giver) {
    char face[80];
    std::snprintf(face, sizeof face, "%s_face", giver->Resource);
    menus::ShowImage(RowButton("menuiconitem%d", row), face);
  } else {
    menus::Show(RowButton("menuiconitem%d", row), false);
  }
  menus::Show(RowButton("menutextitem%d", row), true);
  c_InterfaceLabel* name = RowLabel("menu_item%d", row);
  menus::SetText(name, quest && quest->Name ? MenuText(quest->Name->c_str()) : "");
  // A quest that can be handed in now reads green.
  const bool ready = giver && giver->GetQuest() == id;
  const int* colour = ready ? kGreen : kBrown;
  menus::SetColour(name, colour[0], colour[1], colour[2]);
  menus::Show(name, true);
  menus::Show(RowButton("menuinfoitem%d", row), true);
}

void c_MenuQuest::MenuItemClick(int row) { MenuItemInfo(row); }

void c_MenuQuest::MenuItemInfo(int row) {
  if (menus::Dragging()) return;
  if (row < 0 || row >= static_cast<int>(m_RowIds.size())) return;
  const int id = m_RowIds[static_cast<size_t>(row)];
  if (id < 0) return;
  // Naming c_Menu avoids a loop, as this class's MenuItemClick calls MenuItemInfo.
  c_Menu::MenuItemClick(row);
  if (g_SceneManager) g_SceneManager->PushMenu("detailquest", id, true);
}
