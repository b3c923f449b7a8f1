/*
 * Drives one automated run through the game and decides when it is over. The frame hook first
 * compares the live game state with what was last seen, logging changes and refreshing the
 * progress marks, then gives the frame to one actor: an overlay window, a pending wait, the screen
 * on top or the planner. Failure and success both end in Stop, where the first result stands. The
 * quit flag and a requested screenshot leave through the frame's drive at the end.
 */
#include "Playthrough.h"

#include <cstdarg>
#include <cstring>
#include <filesystem>

#include "app/SceneManager.h"
#include "engine/Application.h"
#include "engine/Events.h"
#include "game/Game.h"
#include "menus/Menu.h"
#include "player/Player.h"
#include "save/UserData.h"
#include "services/DesktopServices.h"

namespace playthrough {

c_Playthrough::c_Playthrough(const s_Options& options)
    : m_Options(options), m_Walker(m_Pilot) {
  std::error_code ignored;
  std::filesystem::create_directories(m_Options.OutDir, ignored);
  // A fresh run leaves no pictures of an older one behind.
  for (const auto& entry : std::filesystem::directory_iterator(m_Options.OutDir, ignored)) {
    if (entry.path().extension() == ".png") std::filesystem::remove(entry.path(), ignored);
  }
  const std::string log = m_Options.OutDir + "/playthrough.log";
  // May be null when the file cannot be opened; Log and the destructor check for that, and the run
  // goes on with standard output alone.
  m_LogFile = std::fopen(log.c_str(), "w");
}

c_Playthrough::~c_Playthrough() {
  if (m_LogFile) std::fclose(m_LogFile);
}

// A message longer than 1023 characters is cut; the larger line buffer leaves room for the prefix.
// Game time shows as hours and minutes, so 5430 seconds print as 1:30. Both outputs are flushed at
// once so that the log is complete up to a crash.
void c_Playthrough::Log(const char* format, ...) {
  char text[1024];
  va_list args;
  va_start(args, format);
  std::vsnprintf(text, sizeof text, format, args);
  va_end(args);
  const int hours = static_cast<int>(m_GameSeconds / 3600);
  const int minutes = static_cast<int>(m_GameSeconds / 60) % 60;
  char line[1200];
  std::snprintf(line, sizeof line, "[frame %7ld  game %3d:%02d] %s\n", m_Frame, hours, minutes, text);
  std::fputs(line, stdout);
  std::fflush(stdout);
  if (m_LogFile) {
    std::fputs(line, m_LogFile);
    std::fflush(m_LogFile);
  }
}

// Just notes the path; Frame hands it over at its end. A second request in the same frame replaces
// the first.
void c_Playthrough::Screenshot(const std::string& name) { m_Shot = m_Options.OutDir + "/" + name; }

void c_Playthrough::Stop(int result) {
  // A result of 0 or more means the run has ended, so a later failure cannot overwrite a success,
  // nor the reverse.
  if (m_Result >= 0) return;
  m_Result = result;
  m_Pilot.StopWalking();
  m_Quit = true;
}

void c_Playthrough::Fail(const std::string& why) {
  if (m_Result >= 0) return;
  Log("FAILED: %s", why.c_str());
  Log("the save as it stands is in %s/save (replay it with quillmoor --save-dir)", m_Options.OutDir.c_str());
  Screenshot("failed.png");
  Stop(1);
}

void c_Playthrough::Finished() {
  if (m_Result >= 0) return;
  Log("the final slide show has played: the story is played through");
  Stop(0);
}

bool c_Playthrough::NewcomerNow() const {
  return m_Options.Newcomer && g_UserData && g_UserData->FirstLaunch <= 1;
}

void c_Playthrough::TellFirstCave() {
  if (m_FirstCaveTold) return;
  m_FirstCaveTold = true;
  Log("first cave: fainted %d time%s, %d blows taken, health down to %d at the least%s", m_FirstCaveFaints,
      m_FirstCaveFaints == 1 ? "" : "s", m_FirstCaveHits, m_FirstCaveLowest, m_Options.Newcomer ? " (as a newcomer)" : "");
  // The Fail below sets the result, so a caller must check m_Result before it carries on.
  if (m_Options.Newcomer && m_FirstCaveFaints > 1) {
    Fail("a newcomer fainted " + std::to_string(m_FirstCaveFaints) + " times in the first cave");
  }
}

void c_Playthrough::Frame(engine::EventDispatcher& dispatcher, engine::FrameDrive& drive) {
  m_Pilot.BeginFrame(dispatcher);
  ++m_Frame;
  // Must come before the choice below: it can end the run or set a wait, and both have to hold for
  // this same frame.
  Observe();
  if (m_Result < 0) {
    c_Scene* top = g_SceneManager ? g_SceneManager->GetTopScene() : nullptr;
    const std::vector<s_OverlayButton> overlay = OpenOverlayButtons();
    if (!overlay.empty()) {
      // The desktop's own windows: a video break ends by itself (its close button would
      // give up the reward); the rating prompt is answered "later".
      m_Walker.Stop();
      if (overlay.size() >= 2 && ++m_OverlayFrames % 30 == 0) {
        Log("a window asks for a rating: later");
        m_Pilot.Tap(overlay[1].X, overlay[1].Y);
      }
    } else if (m_Wait > 0) {
      // Counts down only while no overlay is open. Screens and planner both stand still meanwhile.
      --m_Wait;
    } else if (!g_Game || top != g_Game) {
      m_Walker.Stop();
      HandleScreen(top);
    } else if (g_SceneManager->IsFading() || g_Game->m_TransitionRunning || g_Game->m_NextMap) {
      m_Walker.Stop();
    } else {
      m_Planner.Frame(*this);
    }
  }
  if (m_Options.Verbose && m_Frame % 300 == 0) {
    c_Scene* top = g_SceneManager ? g_SceneManager->GetTopScene() : nullptr;
    Log("status: top %s, fading %d, transition %d, next map %d, player %d,%d, %s", top ? top->getName().c_str() : "-",
        g_SceneManager ? g_SceneManager->IsFading() : -1, g_Game ? g_Game->m_TransitionRunning : -1,
        g_Game && g_Game->m_NextMap ? 1 : 0, g_UserData ? g_UserData->PlayerX : -1, g_UserData ? g_UserData->PlayerY : -1,
        m_Planner.Describe().c_str());
  }
  drive.draw = m_Options.DrawAll;
  // Runs after the result is set too, so the picture taken by Fail goes out in the same frame as
  // the quit flag.
  if (!m_Shot.empty()) {
    drive.screenshots.push_back(m_Shot);
    m_Shot.clear();
  }
  drive.quit = m_Quit;
}

void c_Playthrough::Observe() {
  if (g_Game) {
    const float clock = g_Game->Clock;
    if (m_LastClock >= 0) {
      float d = clock - m_LastClock;
      // The clock wraps at midnight: from 86390 to 20 gives -86370, and adding a day makes 30
      // seconds. A small step backwards becomes nearly a whole day the same way, which the
      // half-day limit below throws out.
      if (d < 0) d += 86400;
      if (d < 86400 / 2) m_GameSeconds += d;
    }
    m_LastClock = clock;
  }
  if (!g_UserData) return;
  const c_UserData& r = *g_UserData;
  if (r.FirstLaunch != m_Stage) {
    Log("story stage %d", r.FirstLaunch);
    m_Stage = r.FirstLaunch;
  }
  if (m_MapName != r.Map) {
    // A new map: every key is let go and the player looks round first (a key still held
    // would walk an arrival next to a door straight back through it).
    m_Pilot.StopWalking();
    m_Walker.Stop();
    Wait(6);
    m_MapName = r.Map;
    Log("map %s (%d, %d)", r.Map, r.PlayerX, r.PlayerY);
  }
  const bool firstCave = r.FirstLaunch <= 1 && std::strcmp(r.Map, "dinocave1") == 0;
  // A fall in health between two frames counts as one blow, whatever its size.
  if (firstCave && r.Hp < m_LastHp && r.Hp >= 0) ++m_FirstCaveHits;
  if (firstCave && (m_FirstCaveLowest < 0 || r.Hp < m_FirstCaveLowest)) m_FirstCaveLowest = r.Hp;
  // Counts the crossing from above zero, so lying at zero for many frames is still one faint. This
  // relies on m_LastHp being updated after this block.
  if (r.Hp <= 0 && m_LastHp > 0) {
    if (firstCave) ++m_FirstCaveFaints;
    int weapon = -1, armour = -1, food = 0;
    // The last match wins: holding 11 and 14 reports 14, and holding none leaves -1.
    for (int w = 10; w <= 18; ++w) weapon = menus::Held(w) > 0 ? w : weapon;
    for (int a = 19; a <= 25; ++a) armour = menus::Held(a) > 0 ? a : armour;
    if (g_Game) {
      for (const auto& kind : g_Game->ObjectKinds) {
        if (kind && (kind->Type == 2 || kind->Type == 7)) food += menus::Held(kind->Id) * kind->Heal;
      }
    }
    Log("down%s: on %s (%d, %d) with %d health at most, weapon %d, armour %d, food worth %d, %d candles",
        g_Player && g_Player->DarkDeath ? " in the dark" : "", r.Map, r.PlayerX, r.PlayerY, r.MaxHp, weapon, armour,
        food, menus::Held(43));
  }
  m_LastHp = r.Hp;
  // Story progress: each condition set and quest page done is logged once.
  bool moved = false, gained = false;
  // The first look takes the save as the baseline, so what was already set is not logged as news.
  if (m_Conditions.empty()) {
    m_Conditions.assign(r.Condition, r.Condition + c_UserData::kConditions);
    m_Quests.assign(r.CompletedQuest, r.CompletedQuest + c_UserData::kQuests);
  }
  std::string set, done;
  for (int i = 0; i < c_UserData::kConditions; ++i) {
    // Only zero against non-zero matters; a change from 1 to 2 is no change. In the log a leading
    // minus marks one that was cleared.
    if ((r.Condition[i] != 0) != (m_Conditions[static_cast<size_t>(i)] != 0)) {
      set += (set.empty() ? "" : " ") + std::string(r.Condition[i] ? "" : "-") + std::to_string(i);
      m_Conditions[static_cast<size_t>(i)] = r.Condition[i];
      moved = true;
    }
  }
  for (int i = 0; i < c_UserData::kQuests; ++i) {
    if ((r.CompletedQuest[i] != 0) != (m_Quests[static_cast<size_t>(i)] != 0)) {
      done += (done.empty() ? "" : " ") + std::string(r.CompletedQuest[i] ? "" : "-") + std::to_string(i);
      m_Quests[static_cast<size_t>(i)] = r.CompletedQuest[i];
      moved = true;
    }
  }
  if (!set.empty()) Log("conditions: %s", set.c_str());
  if (!done.empty()) Log("pages read: %s", done.c_str());
  // Anything gained counts as moving on too (gathering for a long errand).
  if (m_Inventory.empty()) m_Inventory.assign(r.Inventory, r.Inventory + c_UserData::kObjectKinds);
  for (int i = 0; i < c_UserData::kObjectKinds; ++i) {
    // The never-owned marker is read as a count of 0, so going from it to an empty slot, or back,
    // is not taken for a gain.
    const int was = m_Inventory[static_cast<size_t>(i)] == c_UserData::kNeverOwned ? 0 : m_Inventory[static_cast<size_t>(i)];
    const int now = r.Inventory[i] == c_UserData::kNeverOwned ? 0 : r.Inventory[i];
    if (now > was) gained = true;
    m_Inventory[static_cast<size_t>(i)] = r.Inventory[i];
  }
  // m_Hint starts at -2, so even a first answer of -1 is logged and counts as a story step.
  const int hint = g_Game ? g_Game->getCurrentHelp() : -1;
  if (hint != m_Hint) {
    m_Hint = hint;
    moved = true;
    Log("hint %d is the story's next step", hint);
  }
  // Two marks are kept: story steps refresh both, while gained objects refresh only the general
  // one. Endless gathering therefore still runs into the story limit.
  if (moved) m_LastStorySeconds = m_GameSeconds;
  if (moved || gained) {
    m_LastProgressSeconds = m_GameSeconds;
    m_LastProgressFrame = m_Frame;
  }
  // Gathering for a long errand is progress, but not for ever.
  if (m_Result < 0 && m_GameSeconds - m_LastStorySeconds > 8 * m_Options.StallGameHours * 3600) {
    // With the default stall of 36 hours this limit is 8 * 36 = 288 hours of game time.
    Fail("the story has not moved on for " + std::to_string(static_cast<int>(8 * m_Options.StallGameHours)) +
         " hours of game time (" + m_Planner.Describe() + ")");
  }
  // Screens stop the clock: a run caught in them is caught by the frame count.
  if (m_Result < 0 && m_Frame - m_LastProgressFrame > 200000) Fail("no progress for 200000 frames (" + m_Planner.Describe() + ")");
  // The checks run in order and the first to trip gives the reason logged; the m_Result test keeps
  // the later ones quiet.
  if (m_Result < 0 && m_GameSeconds - m_LastProgressSeconds > m_Options.StallGameHours * 3600) {
    Fail("no progress for " + std::to_string(static_cast<int>(m_Options.StallGameHours)) + " hours of game time (" +
         m_Planner.Describe() + ")");
  }
  if (m_Result < 0 && m_GameSeconds > m_Options.MaxGameHours * 3600) Fail("out of game time");
}

}  // namespace playthrough
