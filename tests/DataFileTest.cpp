/*
 * Checks how XML data files are loaded: how attributes convert to numbers, what a malformed,
 * absent or unreadable file leaves behind, and the nesting limit applied before the parser runs.
 * Most cases feed literal text through Parsed and then look at the root, the failure flags and the
 * error text. The depth scan is also called directly, and the last test uses real paths.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "app/DataFile.h"
#include "engine/Log.h"
#include "engine/XmlDepth.h"

namespace {

// Loads text from memory under the name "test.data", which the expected messages quote. The string
// is often a temporary that is gone after the declaration, so the document must not point into it.
struct Parsed {
  explicit Parsed(const std::string& text) : file("test.data", text.data(), text.size()) {}
  c_DataFile file;
};

TEST(DataFile, AttributeReadersFollowAtoiAndStrtod) {
  Parsed p(R"(<root><e a="12abc" b="letters" c="" d="first" d="second" r="2.5x" big="99999999999"/></root>)");
  xml_node* e = p.file.Root()->first_node("e");
  ASSERT_NE(e, nullptr);
  int i = -1;
  // Starting away from 0 shows that reading an absent attribute writes 0 instead of leaving the
  // variable alone.
  double d = -1;
  Attribute(e, "a", &i);
  EXPECT_EQ(i, 12);
  Attribute(e, "b", &i);
  EXPECT_EQ(i, 0);
  Attribute(e, "absent", &i);
  EXPECT_EQ(i, 0);
  Attribute(e, "absent", &d);
  EXPECT_EQ(d, 0.0);
  Attribute(e, "r", &d);
  EXPECT_DOUBLE_EQ(d, 2.5);
  EXPECT_EQ(Attribute(e, "absent"), nullptr);
  // An attribute that is present but empty gives "", while an absent one gives null, so a caller
  // can tell them apart.
  ASSERT_NE(Attribute(e, "c"), nullptr);
  EXPECT_STREQ(Attribute(e, "c"), "");
  EXPECT_STREQ(Attribute(e, "d"), "first");
  EXPECT_EQ(Attribute(e, "A"), nullptr) << "names are compared exactly";
  Attribute(e, "big", &i);
  EXPECT_EQ(i, 2147483647) << "a value beyond int saturates";
}

TEST(DataFile, MalformedFileReadsAsEmptyWithOneClearError) {
  std::vector<std::string> lines;
  // The sink writes to a local vector, so the previous one is put back as soon as the parse is
  // over.
  auto previous = engine::setLogSink([&](engine::LogLevel level, const std::string& line) {
    if (level == engine::LogLevel::Error) lines.push_back(line);
  });
  Parsed p("<root>\n  <a x=\"1\">\n</root>");
  engine::setLogSink(previous);
  EXPECT_EQ(p.file.Root(), nullptr);
  EXPECT_TRUE(p.file.ParseFailed());
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_NE(lines[0].find("test.data"), std::string::npos);
  EXPECT_NE(p.file.Error().find("test.data:3:"), std::string::npos) << p.file.Error();
}

TEST(DataFile, MissingFileOrMissingRootIsEmpty) {
  // Neither an absent file nor a different root element counts as a parse failure; both just give
  // a null root.
  c_DataFile missing("scenes/no-such-file.data");
  EXPECT_EQ(missing.Root(), nullptr);
  EXPECT_FALSE(missing.ParseFailed());
  Parsed other("<notroot><a/></notroot>");
  EXPECT_EQ(other.file.Root(), nullptr);
  EXPECT_FALSE(other.file.ParseFailed());
}

TEST(DataFile, NestingBeyondTheBoundIsRefusedWithItsLineBeforeParsing) {
  auto nested = [](int levels) {
    std::string text = "<root>\n";
    for (int i = 1; i < levels; ++i) text += "<a>";
    for (int i = 1; i < levels; ++i) text += "</a>";
    return text + "</root>";
  };
  Parsed within(nested(engine::kMaxXmlDepth));
  EXPECT_NE(within.file.Root(), nullptr);
  Parsed deeper(nested(engine::kMaxXmlDepth + 1));
  EXPECT_EQ(deeper.file.Root(), nullptr);
  EXPECT_TRUE(deeper.file.ParseFailed());
  EXPECT_NE(deeper.file.Error().find("test.data:2: elements nested deeper than 64 levels"), std::string::npos)
      << deeper.file.Error();
  // Deep enough to overflow the parser's stack, were it parsed.
  Parsed far(nested(200000));
  EXPECT_EQ(far.file.Root(), nullptr);
  EXPECT_TRUE(far.file.ParseFailed());
}

TEST(DataFile, TheDepthIsMeasuredAsTheParserReadsTheText) {
  struct Case {
    const char* name;
    std::string text;
    bool within;
  } cases[] = {
      {"self-closing elements", "<r>" + std::string(200, ' ') + [] {
         // These are 500 siblings that close themselves, so the depth never passes 2.
         std::string s;
         for (int i = 0; i < 500; ++i) s += "<a x=\"1\"/>";
         return s;
       }() + "</r>", true},
      {"'>' and '/' inside quoted values", "<r><a x=\"/>\" y='>'>" + std::string("</a></r>"), true},
      {"tags inside a comment", "<r><!-- " + std::string(2000, '<') + "a> --></r>", true},
      {"tags inside CDATA", "<r><![CDATA[" + [] {
         std::string s;
         for (int i = 0; i < 100; ++i) s += "<a>";
         return s;
       }() + "]]></r>", true},
      {"a quote in a name opens no value", "<r\"x>" + [] {
         // The quote belongs to the element's name, so the tag ends at its '>' and the 100
         // elements after it count: 101 levels, over the limit.
         std::string s;
         for (int i = 0; i < 100; ++i) s += "<a>";
         return s;
       }(), false},
      {"a value after '=' and spaces", "<r><a x = \"/>\">" + std::string("</a></r>"), true},
      {"a doctype with declarations", "<!DOCTYPE r [<!ELEMENT r ANY>]><?xml-stylesheet x?><r/>", true},
      {"unclosed tags", [] {
         // Depth alone decides here: 100 open elements are refused whether or not they are ever
         // closed.
         std::string s;
         for (int i = 0; i < 100; ++i) s += "<a>";
         return s;
       }(), false},
      {"a NUL ends the text as it ends the parse", std::string("<r>\0", 4) + [] {
         // The explicit length 4 keeps the NUL in the string. The 100 tags behind it lie within
         // the size passed on, yet must not count.
         std::string s;
         for (int i = 0; i < 100; ++i) s += "<a>";
         return s;
       }(), true},
  };
  for (const Case& c : cases) {
    int line = -1;
    EXPECT_EQ(engine::xmlDepthWithin(c.text.data(), c.text.size(), engine::kMaxXmlDepth, line), c.within) << c.name;
  }
}

TEST(DataFile, AFolderOrAnUnreadablePathIsReportedAsSuch) {
  const std::string folder = std::string(QM_TEST_BINARY_DIR) + "/datafile-folder.data";
  std::filesystem::create_directories(folder);
  c_DataFile file(folder.c_str());
  EXPECT_EQ(file.Root(), nullptr);
  EXPECT_TRUE(file.ReadFailed());
  EXPECT_FALSE(file.ParseFailed());
  EXPECT_NE(file.Error().find("is a folder"), std::string::npos) << file.Error();
  // This device supplies zero bytes without end, so a loader that read until end of file would
  // never return.
  c_DataFile device("/dev/zero");
  EXPECT_TRUE(device.ReadFailed());
  EXPECT_NE(device.Error().find("/dev/zero"), std::string::npos) << device.Error();
  std::filesystem::remove_all(folder);
}

}  // namespace
