#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "app/DataFile.h"
#include "engine/Log.h"

namespace {

struct Parsed {
  explicit Parsed(const std::string& text) : file("test.data", text.data(), text.size()) {}
  c_DataFile file;
};

TEST(DataFile, AttributeReadersFollowAtoiAndStrtod) {
  Parsed p(R"(<root><e a="12abc" b="letters" c="" d="first" d="second" r="2.5x" big="99999999999"/></root>)");
  xml_node* e = p.file.Root()->first_node("e");
  ASSERT_NE(e, nullptr);
  int i = -1;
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
  ASSERT_NE(Attribute(e, "c"), nullptr);
  EXPECT_STREQ(Attribute(e, "c"), "");
  EXPECT_STREQ(Attribute(e, "d"), "first");
  EXPECT_EQ(Attribute(e, "A"), nullptr) << "names are compared exactly";
  Attribute(e, "big", &i);
  EXPECT_EQ(i, 2147483647) << "a value beyond int saturates";
}

TEST(DataFile, MalformedFileReadsAsEmptyWithOneClearError) {
  std::vector<std::string> lines;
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
  c_DataFile missing("scenes/no-such-file.data");
  EXPECT_EQ(missing.Root(), nullptr);
  EXPECT_FALSE(missing.ParseFailed());
  Parsed other("<notroot><a/></notroot>");
  EXPECT_EQ(other.file.Root(), nullptr);
  EXPECT_FALSE(other.file.ParseFailed());
}

}  // namespace
