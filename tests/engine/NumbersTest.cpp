// The float reader of the browser's build (whose standard library has no floating-point
// std::from_chars) reads every text as std::from_chars does: the same value, the same
// end, the same error.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/Numbers.h"

namespace {

class FloatReading : public ::testing::TestWithParam<const char*> {};

TEST_P(FloatReading, AgreesWithTheStandardReader) {
  const std::string text = GetParam();
  const char* first = text.data();
  const char* last = first + text.size();
  float expected = -12345.0f, got = -12345.0f;
  const std::from_chars_result want = std::from_chars(first, last, expected);
  const std::from_chars_result have = engine::fromCharsChecked(first, last, got);
  EXPECT_EQ(static_cast<int>(have.ec), static_cast<int>(want.ec)) << '"' << text << '"';
  EXPECT_EQ(have.ptr - first, want.ptr - first) << '"' << text << '"';
  if (std::isnan(expected)) {
    EXPECT_TRUE(std::isnan(got)) << '"' << text << '"';
  } else {
    EXPECT_EQ(got, expected) << '"' << text << '"';
  }
}

INSTANTIATE_TEST_SUITE_P(Texts, FloatReading,
                         ::testing::Values("0", "1", "-2.5", "0.0167", ".5", "5.", "1e3", "1E-5", "2.5e+2", "1e", "1e+",
                                           "7x", "1.2.3", "+1", " 1", "", "-", ".", "-.", "abc", "0x10", "inf", "-inf",
                                           "INF", "infinity", "nan", "-nan", "1e39", "-1e39", "3.4e38",
                                           "340282346638528859811704183484516925440", "0.1234567890123456789"));

}  // namespace
