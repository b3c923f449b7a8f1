/*
 * Maps a language to a tag and asks fontconfig for an installed face that covers it.
 * findPlatformFont tries the requested family first and then the language alone, handing each
 * pattern to match, which fills in the defaults, takes the closest face and refuses it unless it
 * covers the language. Without fontconfig the result is an empty face.
 */
#include "engine/PlatformFont.h"

#if QM_HAVE_FONTCONFIG
#include <fontconfig/fontconfig.h>
#endif

namespace engine {

const char* fontLanguageTag(Language language) {
  switch (language) {
    case Language::Japanese: return "ja";
    case Language::Korean: return "ko";
    case Language::Chinese: return "zh-cn";
    case Language::Thai: return "th";
    case Language::Russian: return "ru";
    case Language::English: return "en";
    case Language::French: return "fr";
    case Language::Spanish: return "es";
    case Language::Portuguese: return "pt";
    case Language::German: return "de";
    case Language::Turkish: return "tr";
    case Language::Italian: return "it";
    case Language::Polish: return "pl";
    case Language::Indonesian: return "id";
    default: return "";
  }
}

#if QM_HAVE_FONTCONFIG
namespace {

// The best installed face for the pattern, if it covers the language.
PlatformFontFace match(FcPattern* pattern, const FcChar8* lang) {
  PlatformFontFace face;
  FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
  FcDefaultSubstitute(pattern);
  FcResult result = FcResultNoMatch;
  FcPattern* found = FcFontMatch(nullptr, pattern, &result);
  if (!found) return face;
  FcLangSet* langs = nullptr;
  FcChar8* file = nullptr;
  int index = 0;
  // FcFontMatch returns the closest face even when it lacks the language, so coverage is checked
  // here. Only FcLangEqual passes: for zh-cn, a face that lists zh-tw but not zh-cn is refused.
  bool covers = FcPatternGetLangSet(found, FC_LANG, 0, &langs) == FcResultMatch && langs &&
                FcLangSetHasLang(langs, lang) == FcLangEqual;
  if (covers && FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch && file) {
    // The string belongs to the found pattern, so it is copied into the path before the pattern is
    // destroyed.
    face.path = reinterpret_cast<const char*>(file);
    if (FcPatternGetInteger(found, FC_INDEX, 0, &index) == FcResultMatch) face.index = index;
  }
  FcPatternDestroy(found);
  return face;
}

}  // namespace

PlatformFontFace findPlatformFont(const std::string& family, Language language) {
  const char* tag = fontLanguageTag(language);
  if (!*tag || !FcInit()) return {};
  const FcChar8* lang = reinterpret_cast<const FcChar8*>(tag);
  PlatformFontFace face;
  if (!family.empty()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_FAMILY, reinterpret_cast<const FcChar8*>(family.c_str()));
    FcPatternAddString(pattern, FC_LANG, lang);
    face = match(pattern, lang);
    FcPatternDestroy(pattern);
  }
  // Also reached when the family is installed but does not cover the language.
  if (face.path.empty()) {
    FcPattern* pattern = FcPatternCreate();
    FcPatternAddString(pattern, FC_LANG, lang);
    face = match(pattern, lang);
    FcPatternDestroy(pattern);
  }
  return face;
}
#else
PlatformFontFace findPlatformFont(const std::string&, Language) { return {}; }
#endif

}  // namespace engine
