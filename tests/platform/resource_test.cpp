// String tables per module: the program's table from vl_resources, a module's own table,
// truncation to the caller's buffer, and raw bitmap resources without their file header.
#include <gtest/gtest.h>

#include <cstring>
#include <set>
#include <string>

#include "platform/resource.h"

namespace {

// Registers small tables for the program module and checks what the lookups hand back: copies cut
// to a buffer, pointers into the table, or blocks of raw resource data. Registration is shared by
// the whole process, so tests clear it when they finish. One test clears it at the start instead,
// to show that the program's own strings need no registration. The entries below cover a line
// break, a format, a lone quote, bytes above 0x7F and an empty text.
const ResourceString kTable[] = {
    {1, "Internal error:\nClass registration failed"},
    {20, "File read error 0x%08X occurred on ReadFile()."},
    {1012, "\""},
    {1400, "Degrees \xB0 and \x80uro"},
    {25003, ""},
};

// Gives every test the table under the null instance and takes it away afterwards, so that no test
// depends on what another registered.
class StringTable : public ::testing::Test {
 protected:
  void SetUp() override { RegisterModuleStrings(nullptr, kTable, std::size(kTable)); }
  void TearDown() override { ResetResourcesForTest(); }
};

TEST_F(StringTable, ReturnsTheBytesAndTheirLength) {
  char buf[128];
  struct Case {
    UINT id;
    const char* text;
  };
  for (const Case& c : {Case{1, kTable[0].text}, Case{20, kTable[1].text}, Case{1012, "\""},
                        Case{1400, "Degrees \xB0 and \x80uro"}}) {
    // Filling the buffer first makes a missing NUL visible: the comparison would run on into the x
    // characters.
    std::memset(buf, 'x', sizeof buf);
    int n = LoadString(nullptr, c.id, buf, sizeof buf);
    // The count leaves out the NUL, and it counts bytes, so 0xB0 and 0x80 are one each.
    EXPECT_EQ(n, static_cast<int>(std::strlen(c.text))) << c.id;
    EXPECT_STREQ(buf, c.text) << c.id;
  }
}

TEST_F(StringTable, CutsToTheBufferWithItsNul) {
  char buf[8];
  std::memset(buf, 'x', sizeof buf);
  // A buffer of 8 takes 7 characters and the NUL: "Internal" becomes "Interna", and the result is
  // the 7 actually copied, not the full length.
  EXPECT_EQ(LoadString(nullptr, 1, buf, 8), 7);
  EXPECT_STREQ(buf, "Interna");
  char one[1] = {'x'};
  // Room for one byte is room for the NUL alone, so nothing is copied and the count is 0.
  EXPECT_EQ(LoadString(nullptr, 1, one, 1), 0);
  EXPECT_EQ(one[0], '\0');
  // Size 0 and a null buffer write nothing.
  char untouched = 'x';
  EXPECT_EQ(LoadString(nullptr, 1, &untouched, 0), 0);
  EXPECT_EQ(untouched, 'x');
  EXPECT_EQ(LoadString(nullptr, 1, nullptr, 10), 0);
}

TEST_F(StringTable, MissingAndEmptyStringsGiveZero) {
  char buf[16] = "stale";
  // The buffer is emptied even when the id is unknown, so a caller that ignores the result does
  // not show stale text.
  EXPECT_EQ(LoadString(nullptr, 999, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  std::strcpy(buf, "stale");
  EXPECT_EQ(LoadString(nullptr, 25003, buf, sizeof buf), 0);
  EXPECT_STREQ(buf, "");
  // LoadString gives 0 for an absent string and for an empty one. FindString tells them apart:
  // null for the first, a pointer to "" for the second.
  EXPECT_EQ(FindString(nullptr, 999), nullptr);
  EXPECT_STREQ(FindString(nullptr, 25003), "");
}

TEST_F(StringTable, TheNullInstanceIsTheProgramModule) {
  char a[64], b[64];
  LoadString(nullptr, 20, a, sizeof a);
  LoadString(GetModuleHandle(nullptr), 20, b, sizeof b);
  EXPECT_STREQ(a, b);
}

TEST(ProgramStrings, AreServedWithoutRegistrationAndHaveUniqueIds) {
  ResetResourcesForTest();
  std::size_t n = 0;
  const ResourceString* table = ProgramStrings(&n);
  std::set<unsigned> seen;
  for (std::size_t i = 0; i < n; ++i) {
    // insert reports false in second for an id already in the set, which is how a duplicate is
    // found.
    EXPECT_TRUE(seen.insert(table[i].id).second) << "string id " << table[i].id << " is listed twice";
    EXPECT_STREQ(FindString(nullptr, table[i].id), table[i].text);
  }
}

// A 2 x 1 24-bit bitmap file: 14-byte file header, 40-byte info header, one padded row.
const unsigned char kBmp[] = {
    'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,                          // file header
    40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0, 8, 0, 0, 0,  // info header
    0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,                          //
    0, 0, 255, 0, 255, 0, 0, 0};                                            // red, green, pad
// The same bytes are listed under a name and under an id, so lookups differ in the entry they find
// and not in its content.
const ResourceBlob kBlobs[] = {
    {kResourceBitmap, 0, "STOCK", kBmp, sizeof kBmp},
    {kResourceBitmap, 3, nullptr, kBmp, sizeof kBmp},
};

TEST(RawResources, FoundByNameWithoutCaseOrByIdAndWithoutFileHeader) {
  RegisterModuleBlobs(nullptr, kBlobs, std::size(kBlobs));
  HRSRC named = FindResource(nullptr, "stock", RT_BITMAP);
  HRSRC byId = FindResource(nullptr, MAKEINTRESOURCE(3), RT_BITMAP);
  ASSERT_NE(named, nullptr);
  ASSERT_NE(byId, nullptr);
  EXPECT_NE(named, byId);
  // A name of the form "#3" means the number 3 and finds the same entry as the id.
  EXPECT_EQ(FindResource(nullptr, "#3", RT_BITMAP), byId);
  EXPECT_EQ(FindResource(nullptr, "BLANK", RT_BITMAP), nullptr);
  EXPECT_EQ(FindResource(nullptr, MAKEINTRESOURCE(4), RT_BITMAP), nullptr);
  // The type is part of the lookup: the name exists, but as a bitmap.
  EXPECT_EQ(FindResource(nullptr, "STOCK", RT_ICON), nullptr);
  // The file is 62 bytes, and without its 14-byte file header 48 remain.
  EXPECT_EQ(SizeofResource(nullptr, named), sizeof kBmp - 14);
  HGLOBAL h = LoadResource(nullptr, named);
  auto* dib = static_cast<const unsigned char*>(LockResource(h));
  ASSERT_NE(dib, nullptr);
  EXPECT_EQ(dib[0], 40);  // the info header's size comes first
  EXPECT_EQ(LoadResource(nullptr, named), h);  // one block per resource, owned by the module
  ResetResourcesForTest();
}

}  // namespace
