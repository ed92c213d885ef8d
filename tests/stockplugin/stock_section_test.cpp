// The stock section's readers and walk, on files written by tools/fabwrite: the valid sample
// section, and the broken variants (short, overstated or wrapping counts) ending promptly.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "fixture_support.h"
#include "filehelp/bounded_file.h"
#include "filehelp/stock_section.h"

namespace {

// Three groups, the middle one without entries; framing with no machines puts the section at 524.
const char kSample[] = R"(
fabricator name "TEST FAB"
stock
material "Aluminum" alloy "5052-H32" props 33000 0 0 28000 10200 0 0 970 0 3300 250 2
entry 500 96 48 150 "Flat Sheet"
entry 1250 120 48 0 "Flat Sheet"
material "Steel" alloy "CRS 1008" props 48000 0 0 30000 29000 0 0 2840 0 4400 90 1
material "Steel" alloy "HRPO A1011" props 52000 0 0 36000 29000 0 0 2840 0 4400 80 1
entry 2500 96 48 0 "Plate"
)";

// What a walk found, in file order. Nominals and positions run in parallel, one element for each
// entry over all groups, so an entry's group is not recorded.
struct Walked {
  std::vector<std::string> groups;   // material / alloy, blanks trimmed
  std::vector<std::uint32_t> nominals;
  std::vector<std::uint64_t> positions;
};

// Names come back blank-padded; cutting the blanks lets the expected lists stay short. Only
// trailing blanks go, and an all-blank name becomes empty.
std::string Trim(const char* s) {
  std::string t(s);
  while (!t.empty() && t.back() == ' ') t.pop_back();
  return t;
}

// Walks every group and entry, reading entries of every group.
Walked Walk(const std::string& path, std::uint32_t offset) {
  Walked w;
  BoundedFile* f = OpenFileForReading(path.c_str());
  // A function that returns a value cannot use ASSERT, so the failure is recorded here and the
  // next line leaves before the null file is used.
  EXPECT_NE(f, nullptr);
  if (!f) return w;
  StockWalk walk;
  BeginStockSection(&walk, f, offset);
  MaterialRecord m;
  // One counter serves both loops, so a reader that never reports an end fails the check below
  // instead of hanging the test run.
  int guard = 0;
  while (NextMaterialGroup(&walk, &m) && ++guard < 1000) {
    w.groups.push_back(Trim(m.material) + "/" + Trim(m.alloy));
    StockSizeEntry e;
    while (NextStockSizeEntry(&walk, &e) && ++guard < 1000) {
      w.nominals.push_back(e.nominalThickness);
      // The walk keeps only the latest entry's position, so it must be copied before the next
      // read.
      w.positions.push_back(walk.lastEntryPosition);
    }
  }
  EXPECT_LT(guard, 1000) << "the walk must end";
  CloseBoundedFile(f);
  return w;
}

TEST(StockSection, SampleSectionBytesAndWalk) {
  std::string path = fixtures::Write("fabwrite", kSample, "sample.fab");
  ASSERT_FALSE(path.empty());
  std::vector<unsigned char> b = fixtures::ReadBytes(path);
  // The section is a 4-byte group count, three 116-byte group records and three 48-byte entries: 4
  // + 348 + 144 = 496. A group record is two 32-byte names, twelve 4-byte properties and the entry
  // count M.
  ASSERT_EQ(b.size(), 524u + 496u);
  const unsigned char* s = b.data() + 524;
  EXPECT_EQ(s[0], 3);  // N
  EXPECT_EQ(std::memcmp(s + 4, "Aluminum   ", 11), 0);
  EXPECT_EQ(s[0x23], 0) << "NUL at byte 31 of the name";
  EXPECT_EQ(s[0x44] | s[0x45] << 8, 33000);
  EXPECT_EQ(s[0x70], 2);   // gauge system
  EXPECT_EQ(s[0x74], 2);   // M
  EXPECT_EQ(s[0x78] | s[0x79] << 8, 500);
  // The last entry starts at 4 + 3 x 116 + 2 x 48 = 448 = 0x1c0; its description follows four
  // 4-byte numbers, at 0x1d0.
  EXPECT_EQ(std::memcmp(s + 0x1d0, "Plate", 5), 0);

  Walked w = Walk(path, 524);
  EXPECT_EQ(w.groups, (std::vector<std::string>{"Aluminum/5052-H32", "Steel/CRS 1008", "Steel/HRPO A1011"}));
  // The middle group has M = 0, so its entry loop ends at once and the walk goes on to the third
  // group.
  EXPECT_EQ(w.nominals, (std::vector<std::uint32_t>{500, 1250, 2500}));
  EXPECT_EQ(w.positions, (std::vector<std::uint64_t>{524 + 4 + 116, 524 + 4 + 116 + 48, 524 + 0x1c0}));
}

TEST(StockSection, NamesArePaddedToThirtyOneCharacters) {
  // In a raw literal the backslash and the zero reach the writer as two characters; in an ordinary
  // literal they would end the description right there.
  std::string path = fixtures::Write("fabwrite", R"(
fabricator name "N"
stock
material "Steel\0garbage" alloy "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345" props 0 0 0 0 0 0 0 0 0 0 0 0 raw
entry 500 96 48 0 "0123456789012345678901234567890X"
)", "names.fab");
  ASSERT_FALSE(path.empty());
  BoundedFile* f = OpenFileForReading(path.c_str());
  ASSERT_NE(f, nullptr);
  StockWalk walk;
  BeginStockSection(&walk, f, 524);
  MaterialRecord m;
  ASSERT_TRUE(NextMaterialGroup(&walk, &m));
  // The reader puts blanks in place of whatever follows the NUL: 5 letters and 26 blanks make 31.
  EXPECT_EQ(std::string(m.material), std::string("Steel") + std::string(26, ' '));
  EXPECT_EQ(std::string(m.alloy), "ABCDEFGHIJKLMNOPQRSTUVWXYZ01234") << "a 32nd character is dropped";
  StockSizeEntry e;
  ASSERT_TRUE(NextStockSizeEntry(&walk, &e));
  // The description fills all 32 bytes and has no NUL, so it is compared by length; reading it as
  // a C string would run past the field.
  EXPECT_EQ(std::memcmp(e.description, "0123456789012345678901234567890X", 32), 0);
  char name[33];
  ReadFabricatorName(f, name);
  EXPECT_STREQ(name, "N");
  CloseBoundedFile(f);
}

TEST(StockSection, FullLengthFabricatorNameIsTerminated) {
  std::string path = fixtures::Write("fabwrite", "fabricator name \"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\"\n", "longname.fab");
  ASSERT_FALSE(path.empty());
  BoundedFile* f = OpenFileForReading(path.c_str());
  ASSERT_NE(f, nullptr);
  // 32 characters of name plus the terminator. A 32-byte buffer would have no room for the NUL in
  // this case.
  char name[33];
  ReadFabricatorName(f, name);
  EXPECT_STREQ(name, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345");
  CloseBoundedFile(f);
}

// Each broken variant walks to an end with what the file really holds.
TEST(StockSection, BrokenSectionsEndWithWhatIsPresent) {
  const char* group = R"(
material "Aluminum" alloy "5052-H32" props 0 0 0 0 0 0 0 0 0 0 0 2
entry 500 96 48 0 "a"
entry 800 96 48 0 "b"
material "Steel" alloy "CRS" props 0 0 0 0 0 0 0 0 0 0 0 1
entry 598 96 48 0 "c"
)";
  // Expected results follow from whole records. Cut at 600, the first group's record (528 to 644)
  // is incomplete, so no group is read. Cut at 700, the entry at 644 ends at 692 and counts, while
  // the one at 692 would need 740. Ten bytes off the end of 904 spoil only the entry at 856.
  struct Case {
    const char* name;
    std::string text;
    std::size_t groups;
    std::vector<std::uint32_t> nominals;
  } cases[] = {
      {"empty", "fabricator name \"F\"\nstock groups 0\n", 0, {}},
      {"no section", "fabricator name \"F\"\n", 0, {}},
      {"N beyond the groups", std::string("stock groups 5\n") + group, 2, {500, 800, 598}},
      {"N of 0xFFFFFFFF", std::string("stock groups 0xFFFFFFFF\n") + group, 2, {500, 800, 598}},
      // Group 1 at 528 (M at 640), its entries at 644, group 2 at 740 (M at 852), its entry at 856.
      {"last M beyond the entries", std::string("stock\n") + group + "poke 852 u32 7\n", 2, {500, 800, 598}},
      {"cut inside a group's record", std::string("stock\n") + group + "truncate 600\n", 0, {}},
      {"cut inside the entries", std::string("stock\n") + group + "truncate 700\n", 1, {500}},
      {"entry cut short", std::string("stock\n") + group + "truncate -10\n", 2, {500, 800}},
      {"trailing bytes", std::string("stock\n") + group + "trailing 1 2 3 4 5\n", 2, {500, 800, 598}},
  };
  for (const Case& c : cases) {
    // The case's index in the table goes into the file name, so each variant gets its own file.
    std::string path = fixtures::Write("fabwrite", std::string("fabricator name \"F\"\n") + c.text,
                                       std::string("broken-") + std::to_string(&c - cases) + ".fab");
    ASSERT_FALSE(path.empty()) << c.name;
    Walked w = Walk(path, 524);
    EXPECT_EQ(w.groups.size(), c.groups) << c.name;
    EXPECT_EQ(w.nominals, c.nominals) << c.name;
  }
}

// M x 48 wraps to 32 in 32 bits, which would land inside the file; in 64 bits the group is cut
// to the 48-byte steps the file holds and is the last one read.
TEST(StockSection, WrappingEntryCountStaysInsideTheFile) {
  // The poke overwrites M of the first group at 640 with 89478486; times 48 that is 4294967328, or
  // 2^32 + 32.
  std::string text = R"(
fabricator name "F"
stock
material "Aluminum" alloy "5052-H32" props 0 0 0 0 0 0 0 0 0 0 0 2
entry 500 96 48 0 "a"
entry 800 96 48 0 "b"
material "Steel" alloy "CRS" props 0 0 0 0 0 0 0 0 0 0 0 1
entry 598 96 48 0 "c"
poke 640 u32 89478486
)";
  std::string path = fixtures::Write("fabwrite", text, "wrap.fab");
  ASSERT_FALSE(path.empty());
  Walked w = Walk(path, 524);
  // The second group's start is reckoned from the overstated count, so it lies beyond the file and
  // is not reached.
  ASSERT_EQ(w.groups.size(), 1u);
  // 260 bytes remain after the first group's record, which makes 5 whole steps. Only the first two
  // are real entries; the other three are read from the second group's bytes, so their values are
  // not checked.
  ASSERT_EQ(w.nominals.size(), (904u - 644u) / 48u);
  EXPECT_EQ(w.nominals[0], 500u);
  EXPECT_EQ(w.nominals[1], 800u);
  EXPECT_LE(w.positions.back() + 48, 904u);
}

TEST(StockSection, OffsetBeyondTheFileHasNoGroups) {
  std::string path = fixtures::Write("fabwrite", std::string("fabricator name \"F\"\nstock\n"), "beyond.fab");
  ASSERT_FALSE(path.empty());
  EXPECT_TRUE(Walk(path, 100000).groups.empty());
  // Adding even the 4-byte group count to this offset wraps in 32 bits and would land near the
  // start of the file.
  EXPECT_TRUE(Walk(path, 0xFFFFFFFFu).groups.empty());
}

TEST(StockSection, EntryByRememberedPosition) {
  std::string path = fixtures::Write("fabwrite", kSample, "sample2.fab");
  ASSERT_FALSE(path.empty());
  BoundedFile* f = OpenFileForReading(path.c_str());
  ASSERT_NE(f, nullptr);
  StockSizeEntry e;
  // No walk is begun: a position noted from an earlier walk is enough to read the entry again.
  ASSERT_TRUE(ReadStockSizeEntryAt(f, 524 + 0x1c0, &e));
  EXPECT_EQ(e.nominalThickness, 2500u);
  EXPECT_EQ(e.d1, 96u);
  EXPECT_EQ(e.d2, 48u);
  // 47 bytes are left from here, one short of an entry.
  EXPECT_FALSE(ReadStockSizeEntryAt(f, 524 + 496 - 47, &e)) << "cut short by the end of the file";
  // The low 32 bits of 2^40 are zero, so a position cut to 32 bits would read the start of the
  // file and succeed.
  EXPECT_FALSE(ReadStockSizeEntryAt(f, std::uint64_t{1} << 40, &e));
  CloseBoundedFile(f);
}

}  // namespace
