#pragma once
// The quest groups the story repairs and the arrival events rewrite together.

#include "save/UserData.h"

namespace story {

inline void MarkQuests(c_UserData& record, int first, int last) {
  for (int id = first; id <= last; ++id) record.SetCompletedQuest(id);
}

inline void ClearQuests(c_UserData& record, int first, int last) {
  for (int id = first; id <= last; ++id) record.ResetQuestCompleted(id);
}

// The second act is open: its first quests are done.
inline void OpenSecondAct(c_UserData& record, bool quest246) {
  MarkQuests(record, 225, 240);
  record.SetCompletedQuest(290);
  MarkQuests(record, 241, 244);
  record.SetCompletedQuest(245);
  if (quest246) {
    record.SetCompletedQuest(246);
  } else {
    record.ResetQuestCompleted(246);
  }
  record.SetCompletedQuest(265);
}

// The middle of the story is not played yet.
inline void ClearMiddle(c_UserData& record) {
  ClearQuests(record, 234, 246);
  record.ResetQuestCompleted(265);
  record.ResetQuestCompleted(290);
  ClearQuests(record, 247, 250);
}

// The chapter's own quests start again (the scene itself is played by the caller).
inline void RestartChapter(c_UserData& record) {
  ClearQuests(record, 251, 253);
  ClearQuests(record, 256, 264);
  ClearQuests(record, 266, 275);
  ClearQuests(record, 277, 283);
  record.ResetQuestCompleted(291);
}

}  // namespace story
