#pragma once
// The platform font: the face the desktop offers for a language whose letters the
// game's bitmap fonts do not draw (Japanese, Korean, Chinese, Thai). Found through
// fontconfig by the language, since the family a text asks for ("Comic Sans MS" on a
// phone) is seldom installed.

#include <string>

#include "engine/Device.h"

namespace engine {

struct PlatformFontFace {
  std::string path;  // empty: none found
  int index = 0;     // the face inside a collection (.ttc)
};

// fontconfig's language tag for a language: "ja", "ko", "zh-cn", "th"...; empty for
// languages without one of their own.
const char* fontLanguageTag(Language language);

// The face for FAMILY that draws LANGUAGE's letters: FAMILY itself when it is
// installed and covers the language, else the desktop's best face for the language.
// Empty path when none covers it (or fontconfig is not there).
PlatformFontFace findPlatformFont(const std::string& family, Language language);

}  // namespace engine
