// The INI store: missing and empty values, integers read from text, names without case, blanks
// and quotes trimmed, cutting to the buffer, and writes that keep the rest of the file.
#include <gtest/gtest.h>

#include <string>

#include "platform/profile.h"
#include "store_test_dir.h"

namespace {

// Checks the INI functions against a real file in the fixture's directory. Reading tests lay the
// text down with WriteText and query it; writing tests call WritePrivateProfileString and often
// compare the whole file through ReadText, so a lost comment or blank line shows. Some tests rely
// on the directory starting without the file.
const char* kIni = "VARENLOK.INI";

class ProfileTest : public SettingsDirTest {
 protected:
  // Fills the buffer with '#' so that finding a zero at the returned count proves the terminator
  // was written there. The 8 spare bytes keep that index in range even if the count came back as
  // large as size.
  std::string Get(const char* section, const char* key, const char* fallback, DWORD size, DWORD* count) {
    std::string buffer(size + 8, '#');
    *count = GetPrivateProfileString(section, key, fallback, buffer.data(), size, kIni);
    EXPECT_EQ(buffer[*count], '\0');
    return buffer.substr(0, *count);
  }
};

TEST_F(ProfileTest, MissingEmptyAndStoredValues) {
  WriteText(kIni,
            "[display]\n"
            "Grid On=1\n"
            "Line Thickness=-1\n"
            "Empty=\n"
            "Spacing=0.25\n"
            "Word=abc\n"
            "Signed= -7x \n");
  // The default is -1, which separates a value that is absent or empty (-1) from one that is
  // present but has no leading number (0). Parsing skips blanks, takes a sign and digits and stops
  // at the first other character: 0.25 gives 0 and -7x gives -7.
  struct IntCase {
    const char* key;
    int expected;
  } ints[] = {{"Grid On", 1},   {"Line Thickness", -1}, {"Empty", -1}, {"Missing", -1},
              {"Spacing", 0},   {"Word", 0},            {"Signed", -7}};
  for (const IntCase& c : ints) EXPECT_EQ(GetPrivateProfileInt("display", c.key, -1, kIni), c.expected) << c.key;
  EXPECT_EQ(GetPrivateProfileInt("nosection", "Grid On", 12, kIni), 12);

  DWORD n = 99;
  EXPECT_EQ(Get("display", "Spacing", "", 128, &n), "0.25");
  EXPECT_EQ(n, 4u);
  EXPECT_EQ(Get("display", "Empty", "", 128, &n), "");  // empty reads as nothing: 0
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Get("display", "Missing", "", 128, &n), "");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(Get("display", "Missing", "fallback  ", 128, &n), "fallback");  // trailing blanks go
  EXPECT_EQ(Get("display", "Missing", nullptr, 128, &n), "");
  // A null key yields nothing, not even the fallback "x", and no list of key names.
  EXPECT_EQ(Get("display", nullptr, "x", 128, &n), "");
  EXPECT_EQ(n, 0u);
}

TEST_F(ProfileTest, NoFileReadsAsMissing) {
  // Starts nonzero so that the 0 below must have been written by the call.
  DWORD n = 5;
  EXPECT_EQ(Get("display", "Grid On", "", 16, &n), "");
  EXPECT_EQ(n, 0u);
  EXPECT_EQ(GetPrivateProfileInt("display", "Grid On", 3, kIni), 3);
}

TEST_F(ProfileTest, NamesMatchWithoutCaseAndTheFirstMatchWins) {
  WriteText(kIni,
            "[Display]\n"
            "GRID ON=1\n"
            "grid on=2\n"
            "[DISPLAY]\n"
            "Other=3\n");
  // Both key lines match without case; the earlier one supplies the 1.
  EXPECT_EQ(GetPrivateProfileInt("display", "Grid On", -1, kIni), 1);
  EXPECT_EQ(GetPrivateProfileInt("display", "Other", -1, kIni), -1);  // only the first section counts
  EXPECT_EQ(GetPrivateProfileInt("  display ", " grid on  ", -1, kIni), 1);
}

TEST_F(ProfileTest, BlanksAndOnePairOfQuotesAreTrimmed) {
  WriteText(kIni,
            "[notes]\n"
            "  1  =   first note   \r\n"
            "Quoted=\"  inside  \"\n"
            "Single='x'\n"
            "Unmatched=\"x\n"
            "Twice=\"\"a\"\"\n");
  DWORD n = 0;
  EXPECT_EQ(Get("notes", " 1", "", 64, &n), "first note");
  EXPECT_EQ(Get("notes", "1", "", 64, &n), "first note");
  // Outer blanks go before the quotes do, so the blanks inside the quotes survive.
  EXPECT_EQ(Get("notes", "Quoted", "", 64, &n), "  inside  ");
  EXPECT_EQ(Get("notes", "Single", "", 64, &n), "x");
  EXPECT_EQ(Get("notes", "Unmatched", "", 64, &n), "\"x");
  // Just the outer pair is removed: ""a"" becomes "a" with its inner quotes.
  EXPECT_EQ(Get("notes", "Twice", "", 64, &n), "\"a\"");
}

TEST_F(ProfileTest, TooLongAValueIsCutToTheBuffer) {
  std::string longText(300, 'y');
  ASSERT_TRUE(WritePrivateProfileString("sessions", "File1", longText.c_str(), kIni));
  DWORD n = 0;
  // The size counts the terminator, so 128 leaves 127 characters and a size of 1 leaves none.
  EXPECT_EQ(Get("sessions", "File1", "", 128, &n), std::string(127, 'y'));
  EXPECT_EQ(n, 127u);
  EXPECT_EQ(Get("sessions", "File1", "", 1, &n), "");
  EXPECT_EQ(n, 0u);
}

TEST_F(ProfileTest, WritesCreateReplaceAndDeleteAndKeepTheOtherLines) {
  WriteText(kIni, "; kept comment\n[colors]\nGrid=1\n\n[display]\nView=2\n");
  ASSERT_TRUE(WritePrivateProfileString("COLORS", "grid", "33554431", kIni));  // replace, keep spelling
  ASSERT_TRUE(WritePrivateProfileString("colors", "Grid Lines", "0", kIni));   // append to the section
  ASSERT_TRUE(WritePrivateProfileString("environment", "Units", "1", kIni));   // a new section
  // The new key goes right after the last line of its section, before the blank line, and a new
  // section goes to the end behind a blank line of its own.
  EXPECT_EQ(ReadText(kIni),
            "; kept comment\n[colors]\nGrid=33554431\nGrid Lines=0\n\n[display]\nView=2\n\n"
            "[environment]\nUnits=1\n");
  // A null value deletes one key. Names must match whole, so Grid Lines stays.
  ASSERT_TRUE(WritePrivateProfileString("colors", "Grid", nullptr, kIni));
  EXPECT_EQ(GetPrivateProfileInt("colors", "Grid", -1, kIni), -1);
  EXPECT_EQ(GetPrivateProfileInt("colors", "Grid Lines", -1, kIni), 0);
  // A null key deletes the section with its header, while the section after it stays.
  ASSERT_TRUE(WritePrivateProfileString("display", nullptr, nullptr, kIni));
  EXPECT_EQ(GetPrivateProfileInt("display", "View", -1, kIni), -1);
  EXPECT_EQ(GetPrivateProfileInt("environment", "Units", -1, kIni), 1);
  EXPECT_EQ(ReadText(kIni).find("[display]"), std::string::npos);
}

TEST_F(ProfileTest, WhatCannotBeOneLineIsRefused) {
  // A newline would split the entry, '=' would end the key early, ']' would end the section name
  // early, and a null section gives the key no home.
  EXPECT_FALSE(WritePrivateProfileString("notes", "1", "two\nlines", kIni));
  EXPECT_FALSE(WritePrivateProfileString("notes", "a=b", "x", kIni));
  EXPECT_FALSE(WritePrivateProfileString("no]tes", "a", "x", kIni));
  EXPECT_FALSE(WritePrivateProfileString(nullptr, "a", "x", kIni));
  EXPECT_EQ(ReadText(kIni), "");
}

TEST_F(ProfileTest, FileNamesResolveInTheConfigDirectory) {
  ASSERT_TRUE(WritePrivateProfileString("display", "View", "4", kIni));
  EXPECT_EQ(ReadText(kIni), "[display]\nView=4\n");
  // A path with backslashes, as a Windows-directory join makes it, reads as the same file.
  std::string joined = dir_ + "\\" + kIni;
  EXPECT_EQ(GetPrivateProfileInt("display", "View", -1, joined.c_str()), 4);
}

}  // namespace
