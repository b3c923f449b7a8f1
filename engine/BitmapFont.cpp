/*
 * Parses the text of a BMFont file into glyph, kerning and page tables and keeps the resulting
 * fonts in a cache keyed by path. Each line goes through splitLine and readInt into a Description,
 * which createFromText completes with page textures and moves into a font. checkFontFile runs the
 * same reader and the same bounds check, but takes the page sizes from plain images. Both paths
 * gather problems as messages in a vector, so that one can log them and the other can hand them to
 * its caller.
 */
#include "engine/BitmapFont.h"

#include <cerrno>
#include <cstdlib>
#include <map>
#include <sstream>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Texture.h"

namespace engine {

namespace {

// Fonts by path; a null entry remembers a file that failed, so it is reported once.
std::unordered_map<std::string, BitmapFont*>& fontCache() {
  static std::unordered_map<std::string, BitmapFont*> cache;
  return cache;
}

// One line of a font file taken apart; when a key is repeated, its last value stands.
struct Fields {
  std::string tag;
  std::map<std::string, std::string> values;
};

// "char id=65 x=3 ..." or "page id=0 file="a b.png"": the tag, then key=value pairs.
Fields splitLine(const std::string& line) {
  Fields f;
  size_t i = 0, n = line.size();
  auto skipSpaces = [&] {
    while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
  };
  skipSpaces();
  while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') f.tag += line[i++];
  while (true) {
    skipSpaces();
    if (i >= n) break;
    // Each round consumes at least one character, a key's or the '=', so the loop ends on
    // malformed lines too. A key without '=' is stored with an empty value, which readInt rejects
    // just like a missing key.
    std::string key;
    while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') key += line[i++];
    std::string value;
    if (i < n && line[i] == '=') {
      ++i;
      // Quotes let a value contain spaces; an unclosed quote takes the rest of the line.
      if (i < n && line[i] == '"') {
        ++i;
        while (i < n && line[i] != '"') value += line[i++];
        if (i < n) ++i;
      } else {
        while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') value += line[i++];
      }
    }
    if (!key.empty()) f.values[key] = value;
  }
  return f;
}

// A whole decimal integer, or false.
bool readInt(const Fields& f, const char* key, long& out) {
  auto it = f.values.find(key);
  if (it == f.values.end() || it->second.empty()) return false;
  // strtol reports overflow through errno but does not reset it on success, so an old error would
  // otherwise reject a good number.
  errno = 0;
  char* end = nullptr;
  long v = std::strtol(it->second.c_str(), &end, 10);
  // The check on end refuses trailing text such as "12px" or "1.5". The upper limit also keeps
  // every accepted value within 32 bits, which the kerning key relies on. A failure leaves out
  // untouched, so a caller's default survives.
  if (errno != 0 || *end != '\0' || v < -1000000 || v > 100000000) return false;
  out = v;
  return true;
}

}  // namespace

BitmapFont* BitmapFont::getOrLoad(const std::string& fntPath) {
  auto& cache = fontCache();
  if (auto it = cache.find(fntPath); it != cache.end()) return it->second;
  std::string text = FileUtils::getInstance()->getStringFromFile(fntPath);
  BitmapFont* font = nullptr;
  if (text.empty()) {
    logError("font '%s': file missing or empty", fntPath.c_str());
  } else {
    // The slash stays on the folder so that a page name can simply be appended: "fonts/a.fnt"
    // gives "fonts/", and "a.fnt" gives an empty folder.
    size_t slash = fntPath.find_last_of('/');
    std::string folder = slash == std::string::npos ? std::string() : fntPath.substr(0, slash + 1);
    font = createFromText(text, folder, fntPath);
  }
  cache[fntPath] = font;  // the cache keeps the creation's reference
  return font;
}

// Bad lines are skipped one by one, so a broken glyph costs only itself; only the lack of a valid
// 'common' line makes the whole font unusable. Whatever out held before is discarded.
bool BitmapFont::readFont(const std::string& text, const std::string& folder, const std::string& name,
                          Description& out, std::vector<std::string>& problems) {
  out = Description();
  bool haveCommon = false;
  int badLines = 0;
  std::string firstBad;
  std::istringstream in(text);
  std::string line;
  int lineNumber = 0;
  auto bad = [&](const std::string& what) {
    // Only the first bad line is described and the rest are counted, so a thoroughly broken file
    // still yields a single message.
    if (badLines++ == 0) firstBad = "line " + std::to_string(lineNumber) + ": " + what;
  };
  while (std::getline(in, line)) {
    ++lineNumber;
    Fields f = splitLine(line);
    if (f.tag == "common") {
      long lineHeight = 0, base = 0;
      if (!readInt(f, "lineHeight", lineHeight) || lineHeight <= 0) {
        bad("'common' without a valid lineHeight");
        continue;
      }
      if (!readInt(f, "base", base)) base = lineHeight;
      out.lineHeight = static_cast<float>(lineHeight);
      out.base = static_cast<float>(base);
      haveCommon = true;
    } else if (f.tag == "page") {
      long id = 0;
      auto file = f.values.find("file");
      // The limit on id also bounds the resize below, which grows the list to the highest id seen.
      if (!readInt(f, "id", id) || id < 0 || id > 255 || file == f.values.end() || file->second.empty()) {
        bad("'page' without a valid id and file");
        continue;
      }
      // Page names are plain file names beside the font.
      if (file->second.find("..") != std::string::npos || file->second[0] == '/') {
        bad("page file '" + file->second + "' is outside the font's folder");
        continue;
      }
      // Pages may come in any order: if id 2 comes first, the list grows to three entries, with 0
      // and 1 left empty until their own lines fill them.
      if (out.pages.size() <= static_cast<size_t>(id)) out.pages.resize(static_cast<size_t>(id) + 1);
      out.pages[static_cast<size_t>(id)] = folder + file->second;
    } else if (f.tag == "char") {
      long id, x, y, w, h, xo, yo, xa, page = 0;
      // Offsets and the advance may be negative, but position and size may not. 0x10FFFF is the
      // last Unicode code point.
      if (!readInt(f, "id", id) || !readInt(f, "x", x) || !readInt(f, "y", y) || !readInt(f, "width", w) ||
          !readInt(f, "height", h) || !readInt(f, "xoffset", xo) || !readInt(f, "yoffset", yo) ||
          !readInt(f, "xadvance", xa) || id < 0 || id > 0x10FFFF || w < 0 || h < 0 || x < 0 || y < 0) {
        bad("'char' with a missing or bad number");
        continue;
      }
      // An absent page means page 0, while one that is present but malformed rejects the glyph.
      // Whether the page is declared is not checked here, since its line may still follow.
      if (f.values.count("page") && (!readInt(f, "page", page) || page < 0 || page > 255)) {
        bad("'char' with a bad page");
        continue;
      }
      Glyph g;
      g.x = static_cast<float>(x);
      g.y = static_cast<float>(y);
      g.width = static_cast<float>(w);
      g.height = static_cast<float>(h);
      g.xOffset = static_cast<float>(xo);
      g.yOffset = static_cast<float>(yo);
      g.xAdvance = static_cast<float>(xa);
      g.page = static_cast<int>(page);
      out.glyphs[static_cast<uint32_t>(id)] = g;
    } else if (f.tag == "kerning") {
      long first, second, amount;
      if (!readInt(f, "first", first) || !readInt(f, "second", second) || !readInt(f, "amount", amount) ||
          first < 0 || second < 0) {
        bad("'kerning' with a missing or bad number");
        continue;
      }
      // The first character takes the high 32 bits and the second the low ones, so the pair 65, 86
      // is stored under 65 * 2^32 + 86. getKerning must build its key the same way.
      out.kerning[(static_cast<uint64_t>(first) << 32) | static_cast<uint64_t>(second)] = static_cast<float>(amount);
    }
    // "info", "chars", "kernings" and blank lines carry nothing the layout needs.
  }
  // Tested after the loop because the 'common' line may stand anywhere in the text.
  if (!haveCommon) {
    problems.push_back("font '" + name + "': no valid 'common' line with the line height; the font is not used" +
                       (badLines ? " (first bad " + firstBad + ")" : std::string()));
    return false;
  }
  if (badLines > 0) {
    problems.push_back("font '" + name + "': " + std::to_string(badLines) + " line(s) skipped, first at " + firstBad);
  }
  return true;
}

void BitmapFont::dropGlyphsOutside(const std::string& name, const std::vector<std::pair<int, int>>& pageSizes,
                                   Description& font, std::vector<std::string>& problems) {
  // Glyphs that fall outside their page would sample beyond it: drop them.
  for (auto it = font.glyphs.begin(); it != font.glyphs.end();) {
    const Glyph& g = it->second;
    const size_t page = static_cast<size_t>(g.page);
    const bool known = page < pageSizes.size() && pageSizes[page].first > 0;
    // A glyph may touch the edge: on a page 256 wide, x 250 with width 6 stays and width 7 is
    // dropped. Glyphs on a page of unknown size are kept, as there is nothing to measure them
    // against.
    if (known && (g.x + g.width > static_cast<float>(pageSizes[page].first) ||
                  g.y + g.height > static_cast<float>(pageSizes[page].second))) {
      problems.push_back("font '" + name + "': glyph " + std::to_string(it->first) + " lies outside its page; skipped");
      it = font.glyphs.erase(it);
    } else {
      ++it;
    }
  }
}

BitmapFont* BitmapFont::createFromText(const std::string& text, const std::string& folder, const std::string& name) {
  Description description;
  std::vector<std::string> problems;
  const bool read = readFont(text, folder, name, description, problems);
  if (!read) {
    for (const std::string& problem : problems) logError("%s", problem.c_str());
    return nullptr;
  }
  auto* font = new BitmapFont();
  font->m_lineHeight = description.lineHeight;
  font->m_base = description.base;
  // One slot per page id, filled or not, so that a glyph's page number indexes this list directly
  // even when some images failed to load.
  font->m_pages.resize(description.pages.size(), nullptr);
  std::vector<std::pair<int, int>> sizes(description.pages.size(), {0, 0});
  for (size_t i = 0; i < description.pages.size(); ++i) {
    if (description.pages[i].empty()) continue;
    Texture2D* page = TextureCache::getInstance()->addImage(description.pages[i]);
    if (!page) {
      problems.push_back("font '" + name + "': page image '" + description.pages[i] + "' cannot be loaded");
      continue;
    }
    safeAssign(font->m_pages[i], page);
    sizes[i] = {page->getPixelsWide(), page->getPixelsHigh()};
  }
  // This needs the sizes of all pages and must come before the glyphs are moved into the font.
  dropGlyphsOutside(name, sizes, description, problems);
  for (const std::string& problem : problems) logError("%s", problem.c_str());
  font->m_glyphs = std::move(description.glyphs);
  font->m_kerning = std::move(description.kerning);
  return font;
}

// The result compares message counts, so problems may already hold messages about other files
// without affecting it.
bool BitmapFont::checkFontFile(const std::string& fntPath, std::vector<std::string>& problems) {
  const size_t before = problems.size();
  std::vector<char> bytes;
  std::string error;
  if (!FileUtils::getInstance()->readFile(fntPath, bytes, error)) {
    problems.push_back("font '" + fntPath + "': " + error);
    return false;
  }
  size_t slash = fntPath.find_last_of('/');
  const std::string folder = slash == std::string::npos ? std::string() : fntPath.substr(0, slash + 1);
  Description description;
  if (!readFont(std::string(bytes.begin(), bytes.end()), folder, fntPath, description, problems)) return false;
  if (description.pages.empty()) problems.push_back("font '" + fntPath + "': no 'page' line: its glyphs show nothing");
  std::vector<std::pair<int, int>> sizes(description.pages.size(), {0, 0});
  for (size_t i = 0; i < description.pages.size(); ++i) {
    if (description.pages[i].empty()) continue;
    Image* image = Image::createWithFile(description.pages[i]);
    if (!image) {
      problems.push_back("font '" + fntPath + "': page image '" + description.pages[i] + "' cannot be loaded");
      continue;
    }
    sizes[i] = {image->getWidth(), image->getHeight()};
  }
  for (const auto& [id, glyph] : description.glyphs) {
    const size_t page = static_cast<size_t>(glyph.page);
    // dropGlyphsOutside lets such glyphs pass because their page size is unknown, so they are
    // reported here.
    if (page >= description.pages.size() || description.pages[page].empty()) {
      problems.push_back("font '" + fntPath + "': glyph " + std::to_string(id) + " is on page " +
                         std::to_string(glyph.page) + ", which the font does not list");
    }
  }
  dropGlyphsOutside(fntPath, sizes, description, problems);
  // Coming after the drop, this also catches a font whose glyphs all lay outside their pages.
  if (description.glyphs.empty()) problems.push_back("font '" + fntPath + "': holds no glyph");
  return problems.size() == before;
}

// The map is swapped out first, so the shared cache is already empty while fonts are released.
// Failed paths are forgotten too, and the next getOrLoad tries them again.
void BitmapFont::purgeCache() {
  std::unordered_map<std::string, BitmapFont*> cache;
  cache.swap(fontCache());
  for (auto& entry : cache) {
    if (entry.second) entry.second->release();
  }
}

BitmapFont::~BitmapFont() {
  for (Texture2D* page : m_pages) {
    if (page) page->release();
  }
}

// The pointer leads into the font's own table and must not outlive the font.
const BitmapFont::Glyph* BitmapFont::getGlyph(uint32_t codepoint) const {
  auto it = m_glyphs.find(codepoint);
  return it == m_glyphs.end() ? nullptr : &it->second;
}

// Order matters: 65 before 86 and 86 before 65 are separate entries. A pair without an entry needs
// no adjustment and gives 0.
float BitmapFont::getKerning(uint32_t first, uint32_t second) const {
  if (m_kerning.empty()) return 0;
  auto it = m_kerning.find((static_cast<uint64_t>(first) << 32) | second);
  return it == m_kerning.end() ? 0 : it->second;
}

Texture2D* BitmapFont::getPage(int page) const {
  if (page < 0 || static_cast<size_t>(page) >= m_pages.size()) return nullptr;
  return m_pages[static_cast<size_t>(page)];
}

void BitmapFont::setAliased(bool aliased) {
  for (Texture2D* page : m_pages) {
    if (!page) continue;
    if (aliased) {
      page->setAliasTexParameters();
    } else {
      page->setAntiAliasTexParameters();
    }
  }
}

}  // namespace engine
