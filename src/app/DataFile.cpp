#include "app/DataFile.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/XmlDepth.h"

c_DataFile::c_DataFile(const char* path) {
  std::vector<char> bytes;
  std::string error;
  engine::FileUtils* files = engine::FileUtils::getInstance();
  if (!files->readFile(path ? path : "", bytes, error)) {
    std::error_code ec;
    if (std::filesystem::exists(files->fullPathForFilename(path ? path : ""), ec)) {
      // There, but a folder, a device, far too large or unreadable.
      m_ReadFailed = true;
      m_Error = error;
      engine::logError("data file %s cannot be read: %s", path ? path : "(null)", error.c_str());
    } else {
      engine::logDebug("data file %s is missing", path ? path : "(null)");
    }
    return;
  }
  if (bytes.empty()) {
    engine::logDebug("data file %s is empty", path ? path : "(null)");
    return;
  }
  // One copy with room for the terminator: growing the buffer by one would copy it again.
  m_Buffer.reserve(bytes.size() + 1);
  m_Buffer.assign(bytes.begin(), bytes.end());
  m_Buffer.push_back('\0');
  Parse(path);
}

c_DataFile::c_DataFile(const char* name, const char* bytes, size_t size) {
  if (!bytes || size == 0) return;
  m_Buffer.reserve(size + 1);
  m_Buffer.assign(bytes, bytes + size);
  m_Buffer.push_back('\0');
  Parse(name ? name : "(memory)");
}

void c_DataFile::Parse(const char* name) {
  // RapidXml stops at the first NUL; the buffer may hold NULs of its own, which end
  // the document early, exactly as a truncated file would.
  int deepLine = 0;
  if (!engine::xmlDepthWithin(m_Buffer.data(), m_Buffer.size(), engine::kMaxXmlDepth, deepLine)) {
    m_Error = engine::xmlDepthError(name, deepLine);
    engine::logError("data file %s is refused: %s", name, m_Error.c_str());
    m_ParseFailed = true;
    return;
  }
  m_Document = std::make_unique<xml_document>();
  try {
    m_Document->parse<0>(m_Buffer.data());
  } catch (const rapidxml::parse_error& error) {
    const char* where = error.where<char>();
    int line = 1, column = 1;
    if (where >= m_Buffer.data() && where < m_Buffer.data() + m_Buffer.size()) {
      for (const char* p = m_Buffer.data(); p < where; ++p) {
        if (*p == '\n') {
          ++line;
          column = 1;
        } else {
          ++column;
        }
      }
    }
    m_Error = std::string(name) + ":" + std::to_string(line) + ":" + std::to_string(column) + ": " + error.what();
    engine::logError("data file %s is not well-formed XML (line %d, column %d): %s", name, line, column, error.what());
    m_Document.reset();
    m_ParseFailed = true;
    return;
  }
  m_Root = m_Document->first_node("root");
}

const char* Attribute(const xml_node* node, const char* name) {
  if (!node || !name) return nullptr;
  for (const rapidxml::xml_attribute<char>* a = node->first_attribute(); a; a = a->next_attribute()) {
    if (a->name_size() == std::strlen(name) && std::memcmp(a->name(), name, a->name_size()) == 0) return a->value();
  }
  return nullptr;
}

void Attribute(const xml_node* node, const char* name, int* out) {
  const char* value = Attribute(node, name);
  // atoi's reading (blanks, sign, digits, stop at anything else), but a value beyond
  // the int range saturates instead of overflowing.
  long number = value ? std::strtol(value, nullptr, 10) : 0;
  if (number > 2147483647L) number = 2147483647L;
  if (number < -2147483647L - 1) number = -2147483647L - 1;
  *out = static_cast<int>(number);
}

void Attribute(const xml_node* node, const char* name, double* out) {
  const char* value = Attribute(node, name);
  *out = value ? std::strtod(value, nullptr) : 0.0;
}

int CountChildren(const xml_node* node) {
  int count = 0;
  if (!node) return 0;
  for (const xml_node* child = node->first_node(); child; child = child->next_sibling()) {
    if (child->type() == rapidxml::node_element) ++count;
  }
  return count;
}
