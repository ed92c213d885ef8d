// Trimming names for messages: blanks at the end go, and a field without a NUL stays bounded.
#include <gtest/gtest.h>

#include <cstring>

#include "filehelp/trim_and_centre.h"

namespace {

TEST(DialogHelpers, TrimTrailingBlanks) {
  struct Case {
    const char* in;
    const char* out;
  } cases[] = {{"Round punch    ", "Round punch"}, {"   ", ""}, {"", ""}, {" lead", " lead"}, {"a b ", "a b"}};
  for (const Case& c : cases) {
    char buf[32];
    std::strcpy(buf, c.in);
    EXPECT_STREQ(TrimTrailingBlanks(buf), c.out) << '"' << c.in << '"';
  }
  EXPECT_EQ(TrimTrailingBlanks(nullptr), nullptr);
}

TEST(DialogHelpers, FieldTextIsBoundedByItsField) {
  char field[8];
  std::memcpy(field, "ABCDEFGH", 8);  // no NUL
  char out[9];
  EXPECT_STREQ(FieldText(out, field, sizeof field), "ABCDEFGH");
  std::memcpy(field, "Drill\0xx", 8);
  EXPECT_STREQ(FieldText(out, field, sizeof field), "Drill");
  std::memcpy(field, "Tap     ", 8);
  EXPECT_STREQ(FieldText(out, field, sizeof field), "Tap");
}

}  // namespace
