// Windows-1252 at the boundaries: every byte survives the way to Qt or to a UTF-8 name and back.
#include <gtest/gtest.h>

#include "platform/cp1252.h"

namespace {

TEST(Cp1252, EveryByteRoundTripsThroughQtAndUtf8) {
  std::string all;
  for (int b = 1; b < 256; ++b) all.push_back(static_cast<char>(b));
  EXPECT_EQ(ToCp1252(FromCp1252(all.c_str())), all);
  EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);
  EXPECT_EQ(Cp1252ToUtf8(all), FromCp1252(all.c_str()).toUtf8().toStdString());
}

TEST(Cp1252, TheUpperHalfMapsAsTheCodePageSays) {
  struct Case {
    const char* cp1252;
    const char* utf8;
  };
  for (const Case& c : {Case{"\x80", "\xE2\x82\xAC"}, Case{"\xB0", "\xC2\xB0"}, Case{"\xB2\xB3", "\xC2\xB2\xC2\xB3"},
                        Case{"\x96", "\xE2\x80\x93"}, Case{"\x9F", "\xC5\xB8"}, Case{"\xFF", "\xC3\xBF"}}) {
    EXPECT_EQ(Cp1252ToUtf8(c.cp1252), c.utf8);
    EXPECT_EQ(Utf8ToCp1252(c.utf8), c.cp1252);
  }
  EXPECT_EQ(Utf8ToCp1252("\xE6\x97\xA5 \xF0\x9F\x94\xA9"), "? ?");  // outside the code page
  EXPECT_EQ(Utf8ToCp1252("a\xFF" "b"), "a\xFF" "b");  // not UTF-8: byte by byte
}

}  // namespace
