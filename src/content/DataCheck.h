#pragma once
// The content check: reads every content data file below the resource root and reports,
// one line per fault with its file and element, whatever would break a rule the game
// relies on (ids out of order or beyond the progress record's tables, references to
// things not defined, missing attributes, texts that do not fit or are not translated),
// and every other file the game reads, with the game's own readers.

#include <ostream>

// Writes the report; returns 0 when the content is sound, 1 when anything is wrong.
// The whole check also reads every other file the game reads (game data and its
// sounds, atlases and textures, fonts and pages, layouts); `contentOnly` keeps to the
// content lists and maps, for a content set under test.
int RunDataCheck(std::ostream& report, bool contentOnly = false);
