#pragma once
// Every data file of the game is read the same way: the whole file, copied with a
// terminating NUL, parsed in place; its top element is "root". A missing file, one that
// cannot be read (a folder, a device, beyond the size bound), one nested too deep or not
// well-formed XML reads as empty (no root) after one clear log line.

#include <rapidxml/rapidxml.hpp>

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

using xml_node = rapidxml::xml_node<char>;
using xml_document = rapidxml::xml_document<char>;

class c_DataFile {
 public:
  // Reads the data file at this path below the resource root.
  explicit c_DataFile(const char* path);
  // Parses bytes already in memory; `name` is used in error messages.
  c_DataFile(const char* name, const char* bytes, size_t size);
  c_DataFile(const c_DataFile&) = delete;
  c_DataFile& operator=(const c_DataFile&) = delete;

  // The "root" element, or null when the file is missing, empty or malformed.
  xml_node* Root() const { return m_Root; }
  // True when the bytes were there but did not parse (or nest too deep to parse).
  bool ParseFailed() const { return m_ParseFailed; }
  // True when the path is there but cannot be read as a data file: a folder, a device,
  // a file beyond the size bound, a read error.
  bool ReadFailed() const { return m_ReadFailed; }
  // What is wrong when the file is there but gives no root: the parser's message
  // ("file:line:column: message") or the read error naming the path; else empty.
  const std::string& Error() const { return m_Error; }

 private:
  void Parse(const char* name);

  std::vector<char> m_Buffer;
  std::unique_ptr<xml_document> m_Document;
  xml_node* m_Root = nullptr;
  bool m_ParseFailed = false;
  bool m_ReadFailed = false;
  std::string m_Error;
};

// The game's attribute readers. The text form gives the first attribute of that exact
// name ("" when it has no value) or null when absent; the numeric forms always write:
// atoi / strtod of the value, 0 or 0.0 when absent.
const char* Attribute(const xml_node* node, const char* name);
void Attribute(const xml_node* node, const char* name, int* out);
void Attribute(const xml_node* node, const char* name, double* out);

// Number of element children of a node (used to size lists before reading them).
int CountChildren(const xml_node* node);
