// The fabricator file reader on files written by tools/fabwrite: the default shop, machine and
// tool tables, sizes on demand, the stock section offset, and the damaged files of every kind.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "document/bitarray.h"
#include "document/fabricator.h"
#include "fab_fixture.h"
#include "platform/msgbox.h"

namespace {

using fabtest::FabricatorTest;

// A name that fills its 32 characters may have no NUL, so the length is bounded instead of relying
// on a terminator.
std::string Name(const char* field) { return std::string(field, strnlen(field, 32)); }

// The machine table ends at the first entry with a null record. The bound includes index
// kMaxFabMachines, the entry after the last machine allowed, so a full table whose end entry was
// overwritten would count one too many.
int MachineCount() {
  int n = 0;
  while (n <= kMaxFabMachines && gFab.machines[n].record) ++n;
  return n;
}

TEST_F(FabricatorTest, DefaultShopReadsWithItsMachinesToolsAndRates) {
  std::string printed;
  std::string path = fabtest::WriteShop(fabtest::DefaultShopText(), "default.fab", &printed);
  ASSERT_FALSE(path.empty());
  UseFabricator(path);
  ASSERT_EQ(LoadFabricator(), 1);
  EXPECT_TRUE(MessageBoxLog().empty());
  EXPECT_EQ(MachineCount(), 3);
  // The expected offset comes from the tool that wrote the file, so the reader's walk over the
  // machines is checked against an independent figure.
  EXPECT_EQ(gFab.stockSectionOffset, fabtest::PrintedValue(printed, "stock-offset"));
  char name[33];
  FabricatorName(name);
  EXPECT_STREQ(name, "Varenlok Sample Sheet Metal");

  FabricatorMachine m;
  ASSERT_EQ(GetFabMachine(0x3000, &m), 1);
  EXPECT_EQ(Name(m.name), "Turret Punch Press");
  EXPECT_EQ(m.kind, 0x3000u);
  // A null output pointer only asks whether a machine of that kind exists.
  EXPECT_EQ(GetFabMachine(0x7000, nullptr), 1);
  EXPECT_EQ(GetFabMachine(0x2000, nullptr), 1);
  EXPECT_EQ(GetFabMachine(0x5000, nullptr), 0);

  std::uint8_t plain[38];
  // ReadFabRates hands back the block already in the plain form that DecodeShopRates expects.
  ReadFabRates(&gFab.header, plain);
  ShopRates rates;
  DecodeShopRates(plain, &rates);
  ASSERT_EQ(rates.count, 4);
  EXPECT_EQ(rates.rate[0], 6500u);
  EXPECT_EQ(rates.rate[3], 4200u);

  ASSERT_EQ(LoadFabTools(0x3000), 1);
  EXPECT_EQ(gFab.toolCount, 14u);
  const FabricatorTool* t = nullptr;
  // The low 16 bits of shapeWord hold the tool code. The loop stops when GetFabTool returns false,
  // which also sets t to null.
  for (std::uint32_t i = 0; GetFabTool(i, &t); ++i) EXPECT_EQ(t->shapeWord & 0xFFFF, 20300 + i) << "sorted by code";
  EXPECT_EQ(t, nullptr) << "out is null at the end";
  ASSERT_TRUE(FindFabTool(20306, &t));
  EXPECT_EQ(Name(t->name), "Hexagon punch");

  ASSERT_EQ(SelectFabTool(20300), 1);
  FabricatorToolSize s;
  // Sizes are read from the open file by index, so asking for 7 and then 0 must work in either
  // direction. Stored values are in ten-thousandths: 0.250 becomes 2500.
  ASSERT_EQ(ReadFabToolSize(7, &s), 1);
  EXPECT_EQ(Name(s.name), "0.250 dia");
  EXPECT_EQ(s.sizes[0], 2500);
  ASSERT_EQ(ReadFabToolSize(0, &s), 1);
  EXPECT_EQ(s.sizes[0], 940);
  // Valid indexes run from 0 to 28. Asking for 29 closes the file, so SelectFabTool has to be
  // called again before another size can be read.
  EXPECT_EQ(ReadFabToolSize(29, &s), 0) << "the size count";
  EXPECT_FALSE(gFab.sizeFileOpen) << "reading past the sizes closes the file";
  EXPECT_EQ(ReadFabToolSize(0, &s), 0) << "no file open";
  EXPECT_EQ(SelectFabTool(20202), 0) << "not a punch press tool";
}

TEST_F(FabricatorTest, FirstMachineOfAKindWinsWhicheverWordHoldsTheKind) {
  std::string printed;
  std::string path = fabtest::WriteShop(R"(
fabricator name "Two punches"
machine "First punch" kind 0x3000 class 0
tool "Round punch" code 20300 dims 1
size "a" 1000
size "b" 2000
tool "Square punch" code 20301 pattern 3 outline 1 dims 2
size "c" 1000 1000
tool "Drill" code 20202 dims 1
machine "Second punch" kind 0 class 3
tool "Round punch" code 20300 dims 1
machine "Brake" kind 0x2000 class 0
tool "Angle brake" code 20400 pattern 2 outline 1 dims 2
size "r" 625 5000
stock
)", "two.fab", &printed);
  ASSERT_FALSE(path.empty());
  UseFabricator(path);
  ASSERT_EQ(LoadFabricator(), 1);
  ASSERT_EQ(MachineCount(), 3);
  // The second punch stores kind 0 and class 3, giving 0 + 4096 * 3 = 0x3000, the same kind as the
  // first. A lookup by kind returns the earlier of the two in file order.
  EXPECT_EQ(gFab.machines[1].record->kind, 0x3000u) << "kind word + 4096 x class word";
  FabricatorMachine m;
  ASSERT_EQ(GetFabMachine(0x3000, &m), 1);
  EXPECT_EQ(Name(m.name), "First punch");
  EXPECT_EQ(gFab.stockSectionOffset, fabtest::PrintedValue(printed, "stock-offset"));
  EXPECT_EQ(gFab.machines[2].toolCountOffset, fabtest::PrintedValue(printed, "machine-offset 2") + 112);

  ASSERT_EQ(LoadFabTools(0x2000), 1);
  ASSERT_EQ(SelectFabTool(20400), 1);
  FabricatorToolSize s;
  ASSERT_EQ(ReadFabToolSize(0, &s), 1);
  EXPECT_EQ(s.sizes[1], 5000);
  // A failed load does not keep the brake's tools loaded above: the count drops to 0.
  EXPECT_EQ(LoadFabTools(0x7000), 0) << "no drill press";
  EXPECT_EQ(gFab.toolCount, 0u);
}

TEST_F(FabricatorTest, TenMachinesKeepNineAndFindTheStockSection) {
  std::string printed;
  std::string path = fabtest::WriteShop(R"(
fabricator name "Ten"
machine "Punch" kind 0x3000 class 0 repeat 10
tool "Round punch" code 20300 dims 1
size "a" 1000
stock
material "Steel" alloy "CRS" props 0 0 0 0 0 0 0 0 0 0 0 1
entry 598 96 48 0 "x"
)", "ten.fab", &printed);
  ASSERT_FALSE(path.empty());
  UseFabricator(path);
  ASSERT_EQ(LoadFabricator(), 1);
  EXPECT_EQ(MachineCount(), 9);
  EXPECT_EQ(gFab.stockSectionOffset, fabtest::PrintedValue(printed, "stock-offset"));
  // After the 524 bytes before the first machine, each one takes 112 bytes of record, 4 of tool
  // count, 44 for its tool and 96 for its size, 256 in all. The tenth machine is not kept, but
  // must still be stepped over to reach the stock section at 3084.
  EXPECT_EQ(gFab.stockSectionOffset, 524u + 10 * (112 + 4 + 44 + 96));
}

TEST_F(FabricatorTest, ThirtyToolTypesKeepTwentyNine) {
  std::string text = "fabricator name \"Many\"\nmachine \"Punch\" kind 0x3000 class 0\n";
  // Codes are written in falling order, from 20330 to 20300, so cutting the list before sorting
  // and cutting it after would keep different tools.
  for (int i = 0; i < 31; ++i)
    text += "tool \"T" + std::to_string(i) + "\" code " + std::to_string(20330 - i) + " dims 1\nsize \"s\" " +
            std::to_string(1000 + i) + "\n";
  text += "stock\n";
  std::string printed;
  std::string path = fabtest::WriteShop(text, "many.fab", &printed);
  ASSERT_FALSE(path.empty());
  UseFabricator(path);
  ASSERT_EQ(LoadFabricator(), 1);
  EXPECT_EQ(gFab.stockSectionOffset, fabtest::PrintedValue(printed, "stock-offset"));
  ASSERT_EQ(LoadFabTools(0x3000), 1);
  EXPECT_EQ(gFab.toolCount, 29u);
  EXPECT_EQ(gFab.tools[29].record, nullptr) << "the end entry stays empty";
  // The first 29 of the list are kept (codes 20330 down to 20302), then sorted.
  EXPECT_FALSE(FindFabTool(20301, nullptr));
  ASSERT_EQ(SelectFabTool(20302), 1);
  FabricatorToolSize s;
  ASSERT_EQ(ReadFabToolSize(0, &s), 1);
  // Code 20302 belongs to i = 28, whose size is 1028, so each tool still finds its own sizes after
  // the sort.
  EXPECT_EQ(s.sizes[0], 1000 + 28);
}

// Files that end early or claim more than they hold: the reader keeps what is whole and finds
// no stock section after damage.
TEST_F(FabricatorTest, DamagedFilesKeepWhatIsWhole) {
  const char* base = R"(
fabricator name "F"
machine "Punch" kind 0x3000 class 0
tool "Round punch" code 20300 dims 1
size "a" 1000
size "b" 2000
machine "Brake" kind 0x2000 class 0
tool "Angle brake" code 20400 pattern 2 outline 1 dims 2
size "r" 625 5000
stock
)";
  // Punch record at 524, its tool count at 636, its tool at 640 (size count at 680, sizes at
  // 684), brake record at 876.
  struct Case {
    const char* name;
    // The pokes aim at the offsets given above. The wrapping case multiplies 44739243 sizes by 96
    // bytes, which is 4294967328, or 32 once cut to 32 bits; a 32-bit check would take that for a
    // table that fits.
    std::string extra;
    // A bad tool or size count keeps the punch itself but loses the way to the brake behind it,
    // hence 1. A machine count that is too high still yields both whole machines.
    int machines;
    bool stockFound;
  } cases[] = {
      {"header cut short", "truncate 300\n", 0, false},
      {"machine count 0", "poke 520 u32 0\n", 0, true},
      {"machine count beyond the file", "poke 520 u32 7\n", 2, false},
      {"machine count 0xFFFFFFFF", "poke 520 u32 0xFFFFFFFF\n", 2, false},
      {"cut inside a machine", "truncate 900\n", 1, false},
      {"tool count beyond the file", "poke 636 u32 1000\n", 1, false},
      {"size count 0xFFFFFFFF", "poke 680 u32 0xFFFFFFFF\n", 1, false},
      {"size count wrapping at 32 bits", "poke 680 u32 44739243\n", 1, false},
  };
  for (const Case& c : cases) {
    // The cases share the global state and one file name, so each starts from a reset.
    ResetFabricatorState();
    std::string path = fabtest::WriteShop(std::string(base) + c.extra, "damaged.fab");
    ASSERT_FALSE(path.empty()) << c.name;
    UseFabricator(path);
    ASSERT_EQ(LoadFabricator(), 1) << c.name;
    EXPECT_EQ(MachineCount(), c.machines) << c.name;
    // The file's size is the mark for "no stock section": after damage the offset equals it, and a
    // real section starts before it.
    std::FILE* f = std::fopen(path.c_str(), "rb");
    std::fseek(f, 0, SEEK_END);
    long size = std::ftell(f);
    std::fclose(f);
    if (c.stockFound)
      EXPECT_LT(gFab.stockSectionOffset, static_cast<std::uint32_t>(size)) << c.name;
    else
      EXPECT_EQ(gFab.stockSectionOffset, static_cast<std::uint32_t>(size)) << c.name << ": no stock section";
  }
  EXPECT_TRUE(MessageBoxLog().empty());
}

TEST_F(FabricatorTest, DamagedToolTableOffersOnlyTheSizesPresent) {
  // The tool claims 50 sizes and 9 dimensions, while the file holds two sizes and a size record
  // has six values.
  std::string path = fabtest::WriteShop(R"(
fabricator name "F"
machine "Punch" kind 0x3000 class 0
tool "Round punch" code 20300 dims 9 sizes 50
size "a" 1000
size "b" 2000
)", "sizes.fab");
  ASSERT_FALSE(path.empty());
  UseFabricator(path);
  ASSERT_EQ(LoadFabricator(), 1);
  ASSERT_EQ(LoadFabTools(0x3000), 1);
  const FabricatorTool* t;
  ASSERT_TRUE(GetFabTool(0, &t));
  EXPECT_EQ(t->sizeCount, 2u) << "cut to the sizes in the file";
  EXPECT_EQ(t->dimensionCount, 6u) << "a size has six values";
  ASSERT_EQ(SelectFabTool(20300), 1);
  FabricatorToolSize s;
  EXPECT_EQ(ReadFabToolSize(1, &s), 1);
  EXPECT_EQ(ReadFabToolSize(2, &s), 0);
}

TEST_F(FabricatorTest, FailedToolLoadLeavesNoFreedTable) {
  std::string path = fabtest::WriteShop(fabtest::DefaultShopText(), "gone.fab");
  UseFabricator(path);
  ASSERT_EQ(LoadFabricator(), 1);
  ASSERT_EQ(LoadFabTools(0x3000), 1);
  FreeFabTools();
  EXPECT_FALSE(GetFabTool(0, nullptr)) << "the count goes with the records";
  // The machine table from LoadFabricator is still in memory, so the load below fails on the
  // missing file and not on an unknown machine.
  std::remove(path.c_str());
  EXPECT_EQ(LoadFabTools(0x3000), 0);
  EXPECT_FALSE(GetFabTool(0, nullptr));
  EXPECT_FALSE(FindFabTool(20300, nullptr));
}

TEST_F(FabricatorTest, MissingFileWarnsWithItsPath) {
  UseFabricator(fixtures::TempPath("no-such.fab"));
  EXPECT_EQ(LoadFabricator(), 0);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  const MessageBoxRecord& box = MessageBoxLog()[0];
  EXPECT_EQ(box.text, "Cannot find the Fabricator: \n" + fixtures::TempPath("no-such.fab") +
                          "\n\nPlease choose a Fabricator under \nOptions Fabricators or change the \nFabricator "
                          "Files directory under \nOptions Directories.");
  EXPECT_EQ(box.caption, "Warning");
  // The type also carries other flags, so only the icon bits are compared.
  EXPECT_EQ(box.type & MB_ICONMASK, MB_ICONEXCLAMATION);
  EXPECT_EQ(MachineCount(), 0);
  EXPECT_EQ(LoadFabTools(0x3000), 0);
}

TEST_F(FabricatorTest, NoFabricatorChosenMeansNoMachinesAndNoMessage) {
  // An empty or one-character setting counts as nothing chosen: the open gives null and
  // LoadFabricator still succeeds, unlike the missing file above, which returns 0.
  for (const char* vendor : {"", "X"}) {
    ResetFabricatorState();
    SetVendor(vendor);
    ReadVendorSetting();
    EXPECT_EQ(OpenFabricatorFile(), nullptr) << vendor;
    EXPECT_EQ(LoadFabricator(), 1) << vendor;
    EXPECT_EQ(MachineCount(), 0);
    EXPECT_EQ(gFab.stockSectionOffset, 0u);
    EXPECT_EQ(GetFabMachine(0x3000, nullptr), 0);
  }
  EXPECT_TRUE(MessageBoxLog().empty());
  // This text is exactly 32 characters, the full width of the name, so nothing is left for a file
  // name. It does count as a choice, so the result is kFabFileInvalid with one message instead of
  // a silent null.
  SetVendor("A fabricator without a file name");  // 32 characters or fewer: no file name
  ReadVendorSetting();
  EXPECT_EQ(OpenFabricatorFile(), kFabFileInvalid);
  EXPECT_EQ(MessageBoxLog().size(), 1u);
}

}  // namespace
