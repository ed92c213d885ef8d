// The stock library's field parser: lenient unsigned numbers, and text bounded by its buffer.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

#include "stockplugin/parse_field.h"

namespace {

// Feeds lenient text to ParseField and checks the returned count together with the stored value,
// for %f, %i and %s and then for formats that convert nothing. In the two number tables the output
// starts at a value no row expects, so a call that returned 1 without storing would still fail.
TEST(ParseField, Decimals) {
  struct Case {
    const char* text;
    double value;
  } cases[] = {
      {"12.5", 12.5}, {"-3", 0.0},     {" 7", 7.0},     {"1e3", 1.0},   {"", 0.0},
      {".25", 0.25},  {"12.5mm", 12.5}, {"0.0598", 0.0598}, {"abc", 0.0}, {"\t48", 48.0},
  };
  for (const Case& c : cases) {
    double v = -1.0;
    EXPECT_EQ(ParseField(c.text, "%f", &v, sizeof v), 1) << c.text;
    EXPECT_DOUBLE_EQ(v, c.value) << c.text;
  }
}

TEST(ParseField, DigitsBeyondADoubleReadAsZero) {
  // 400 digits pass the largest double, about 1.8e308; the parser then stores 0 rather than
  // infinity.
  std::string huge(400, '9');
  double v = -1.0;
  ParseField(huge.c_str(), "%f", &v, sizeof v);
  EXPECT_EQ(v, 0.0);
}

TEST(ParseField, Integers) {
  struct Case {
    const char* text;
    std::uint32_t value;
  } cases[] = {{"12.5", 12}, {"10.6", 10}, {"0.1", 0}, {"  134000", 134000}, {"-3", 0}, {"4294967295", 4294967295u}};
  for (const Case& c : cases) {
    std::uint32_t v = 7;
    EXPECT_EQ(ParseField(c.text, "%i", &v, sizeof v), 1) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
}

TEST(ParseField, TextIsBoundedByItsBuffer) {
  // Eight bytes hold seven characters and the terminator, so "Flat Sheet" is cut to "Flat Sh".
  char out[8];
  std::memset(out, 'x', sizeof out);
  EXPECT_EQ(ParseField("Flat Sheet", "%s", out, sizeof out), 1);
  EXPECT_STREQ(out, "Flat Sh");
  // The words before %s in the format need not occur in the text.
  EXPECT_EQ(ParseField("ab", "name %s", out, sizeof out), 1);
  EXPECT_STREQ(out, "ab");
}

TEST(ParseField, FormatWithoutConversionStoresNothing) {
  double v = 3.0;
  EXPECT_EQ(ParseField("12", "plain", &v, sizeof v), 0);
  EXPECT_EQ(ParseField("12", "%d", &v, sizeof v), 0);
  EXPECT_EQ(v, 3.0);
}

}  // namespace
