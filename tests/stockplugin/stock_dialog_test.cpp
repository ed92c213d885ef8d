// Select Stock driven by script over the shipped default shop, in the built libraries: the
// lists as the inventory gives them, bad fields refused with the focus back, OK filling the
// caller's record, Save as Default and the default read back, and no fabricator at all.
#include <cstring>
#include <string>
#include <vector>

#include "stock_library_fixture.h"

namespace {

using namespace stocktest;

// Opens Select Stock through specifyStock of the sheet and plate libraries and plays the user on
// these control ids. The lists come from the fabricator file, the starting stock from the saved
// default when the record is not marked as specified, and OK writes the working record back to the
// caller. specifyStock answers 1 for OK, 2 for Cancel and -1 when the fabricator file cannot be
// opened. The play is called again for as long as the dialog stays open, so tests count rounds to
// script several steps. The later tests follow the default through the settings with
// readStockDefault.
constexpr int kType = 1007, kMaterial = 101, kAlloy = 109, kInventory = 102, kWidth = 103, kLength = 104,
              kThickness = 1009, kFabricator = 1006, kSaveDefault = 108;

// Reads a list line by line for comparison with an expected vector. The combo flag has to match
// the control: true for type, material and alloy, false for the inventory, which is a list box.
std::vector<std::string> Lines(HWND dialog, int id, bool combo) {
  std::vector<std::string> lines;
  for (int i = 0; i < ListCount(dialog, id, combo); ++i) lines.push_back(ListText(dialog, id, i, combo));
  return lines;
}

// A setting that does not exist reads as an empty string, the default passed here.
std::string Setting(std::uint32_t section, std::uint32_t key) {
  char text[256] = "";
  GetStrSetting(section, key, "", text, sizeof text, 0);
  return text;
}

class SelectStockTest : public SheetLibraryTest {};

TEST_F(SelectStockTest, ListsFromTheShopAndTheClosestMaterialToTheBuiltInDefault) {
  bool shown = false;
  DialogPlay play = [&](const DialogCall& call) {
    HWND d = call.dialog;
    shown = true;
    EXPECT_EQ(ItemText(d, kFabricator), "Varenlok Sample Sheet Metal");
    EXPECT_EQ(Lines(d, kType, true), (std::vector<std::string>{"Plate", "Sheet"}));
    // The sheet library opens on Sheet although the shop also offers Plate.
    EXPECT_EQ(ListText(d, kType, ListSelection(d, kType, true), true), "Sheet");
    EXPECT_EQ(Lines(d, kMaterial, true),
              (std::vector<std::string>{Padded("Aluminum"), Padded("Cold Rolled Steel"), Padded("Stainless Steel")}));
    EXPECT_EQ(ListSelection(d, kMaterial, true), 0);
    // The built-in Aluminum 2024-T3 is not stocked: the alloy closest by its properties is.
    EXPECT_EQ(Lines(d, kAlloy, true),
              (std::vector<std::string>{Padded("5052-H32"), Padded("6061-T6"), Padded("3003-H14")}));
    // Index 2 is 3003-H14, chosen by properties and not by list order.
    EXPECT_EQ(ListSelection(d, kAlloy, true), 2);
    std::vector<std::string> inventory = Lines(d, kInventory, false);
    ASSERT_EQ(inventory.size(), 20u);
    EXPECT_EQ(inventory[0], "0.0200\"   24 Ga.\t48\" x 96\"");
    EXPECT_EQ(inventory[1], "0.0200\"   24 Ga.\t48\" x 120\"");
    EXPECT_EQ(inventory[5], "0.0320\"   20 Ga.\t48\" x 120\"");
    EXPECT_EQ(inventory[8], "0.0500\"   16 Ga.\t48\" x 96\"");
    EXPECT_EQ(inventory[19], "0.1250\"    8 Ga.\t48\" x 120\"");
    // The built-in size is 0.0500: its first line is chosen, and the thickness is its nominal.
    EXPECT_EQ(ListSelection(d, kInventory, false), 8);
    EXPECT_EQ(ItemText(d, kThickness), "  0.0500");
    EXPECT_EQ(ItemText(d, kWidth), "  2.0000");
    EXPECT_EQ(ItemText(d, kLength), "  2.0000");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDOK)));
    // Help opens the help file the caller gave (there is none on this system).
    TestPressButton(d, IDHELP);
    // The first box is the warning about the closest match, which came up before the play ran; the
    // second is the help message.
    ASSERT_EQ(Boxes(), 2);
    EXPECT_EQ(MessageBoxLog().back().text, "The help file SHOP.HLP is not available on this system.");
    TestPressButton(d, IDCANCEL);
  };
  PlayDialogs(&play);
  // The flags are 0, so the record is not marked as specified and the dialog starts from the
  // default stock.
  StockRecord record{};
  EXPECT_EQ(sheet_.specifyStock(nullptr, 20001, &record, Offset(), "/help/SHOP.HLP", 0), 2);
  EXPECT_TRUE(shown);
  ASSERT_EQ(Boxes(), 2);
  EXPECT_EQ(MessageBoxLog()[0].text,
            "This vendor has no match for the default stock.\nThe closest material/alloy match will be selected.");
  EXPECT_EQ(MessageBoxLog()[0].caption, "Warning");
  EXPECT_EQ(MessageBoxLog()[0].type & MB_ICONMASK, MB_ICONWARNING);
  // Cancel leaves the record as it was, but for the blank value of the starting stock:
  // 160 per square foot x 2 x 2 inches / 144.
  EXPECT_EQ(record.flags, 0u);
  EXPECT_EQ(record.stockLibraryId, 0);
  // 160 x 2 x 2 / 144 is 4.44, truncated to 4. Cancel does not undo this field.
  EXPECT_EQ(record.blankValue, 4);
}

TEST_F(SelectStockTest, BadFieldsAreRefusedAndOkFillsTheRecord) {
  int round = 0;
  int beepsBefore = 0;
  DialogPlay play = [&](const DialogCall& call) {
    HWND d = call.dialog;
    // A refused OK leaves the dialog open and the next call goes one case further. What an earlier
    // case typed stays in the fields, so the width of 40 from case 0 still stands in case 1.
    switch (round++) {
      case 0:
        // 0.87 of the nominal 0.0500 is too thin.
        TestTypeText(d, kThickness, "0.0435");
        TestTypeText(d, kWidth, "40");
        TestTypeText(d, kLength, "89");
        beepsBefore = Beeps();
        TestPressButton(d, IDOK);
        EXPECT_GT(Beeps(), beepsBefore);
        EXPECT_EQ(GetFocus(), GetDlgItem(d, kThickness));
        break;
      case 1:
        // 0.94 passes; a length of 100 is longer than the 96-inch stock.
        TestTypeText(d, kThickness, "0.047");
        // 40 fits the 48-inch side, so only the length is at fault and takes the focus.
        TestTypeText(d, kLength, "100");
        beepsBefore = Beeps();
        TestPressButton(d, IDOK);
        EXPECT_GT(Beeps(), beepsBefore);
        EXPECT_EQ(GetFocus(), GetDlgItem(d, kLength));
        break;
      case 2:
        // Leaving a field checks it without holding the focus; a good value is shown again.
        TestTypeText(d, kWidth, "500");
        beepsBefore = Beeps();
        // Moving the focus to the length makes the width field check itself. It beeps once for 500
        // but leaves the focus where the user put it, whereas a refused OK moves it back.
        TestSetFocus(d, kLength);
        EXPECT_EQ(Beeps(), beepsBefore + 1);
        EXPECT_EQ(GetFocus(), GetDlgItem(d, kLength));
        TestTypeText(d, kWidth, "40");
        TestSetFocus(d, kLength);
        // A good value is rewritten in the dialog's own format, so "40" turns into eight columns
        // with four decimals.
        EXPECT_EQ(ItemText(d, kWidth), " 40.0000");
        // Replaces the 100 that case 1 left behind, which would be refused again.
        TestTypeText(d, kLength, "89");
        TestPressButton(d, IDOK);
        break;
      default:
        ADD_FAILURE() << "the dialog should have ended";
        // Ends the dialog after the failure is recorded, so the run does not go round in it again
        // and again.
        TestPressButton(d, IDCANCEL);
    }
  };
  PlayDialogs(&play);
  StockRecord record{};
  // A mass of 3.5 goes in without the specified flag, and 0 comes out: the caller's starting
  // values are not carried over.
  record.mass = 3.5;
  ASSERT_EQ(sheet_.specifyStock(nullptr, 20001, &record, Offset(), "", 0), 1);
  // Two refusals and one accepted OK.
  EXPECT_EQ(round, 3);
  EXPECT_EQ(record.flags & StockSpecified, StockSpecified);
  EXPECT_EQ(record.stockLibraryId, 20001);
  EXPECT_DOUBLE_EQ(record.thickness, 0.047);
  EXPECT_DOUBLE_EQ(record.width, 40.0);
  EXPECT_DOUBLE_EQ(record.length, 89.0);
  EXPECT_EQ(record.mass, 0.0) << "the working record started from the default";
  EXPECT_EQ(std::string(record.material.material), Padded("Aluminum"));
  EXPECT_EQ(std::string(record.material.alloy), Padded("3003-H14"));
  // These are the shop's numbers for 3003-H14, not those of the built-in 2024-T3 that led to it.
  const std::uint32_t properties[12] = {22000, 14000, 8, 21000, 10000, 40, 0, 987, 0, 4000, 76900000, 2};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(record.material.properties[i], properties[i]) << i;
  EXPECT_EQ(record.material.sizeCount, 20u);
  EXPECT_EQ(record.size.nominalThickness, 500u);
  EXPECT_EQ(record.size.d1, 96u);
  EXPECT_EQ(record.size.d2, 48u);
  EXPECT_EQ(record.size.valuePerSqFt, 160u);
  EXPECT_STREQ(record.size.description, ".050 in 3003");
  // 160 x 40 x 89 / 144 = 3955.6, truncated.
  EXPECT_EQ(record.blankValue, 3955);
}

TEST_F(SelectStockTest, MaterialChangeRefillsAndSaveAsDefaultIsReadBack) {
  int round = 0;
  DialogPlay play = [&](const DialogCall& call) {
    HWND d = call.dialog;
    // If Cancel did not end the dialog in the first round, this presses it again.
    if (round++ != 0) {
      TestPressButton(d, IDCANCEL);
      return;
    }
    // Index 2 is Stainless Steel in the list that the first test reads.
    TestChooseItem(d, kMaterial, 2);
    EXPECT_EQ(Lines(d, kAlloy, true), (std::vector<std::string>{Padded("304 2B"), Padded("316 2B")}));
    EXPECT_EQ(ListSelection(d, kAlloy, true), 0) << "3003-H14 is not a stainless alloy";
    std::vector<std::string> inventory = Lines(d, kInventory, false);
    ASSERT_EQ(inventory.size(), 24u);
    EXPECT_EQ(inventory[0], "0.0179\"   26 Ga.\t48\" x 96\"");
    EXPECT_EQ(inventory[22], "0.2500\"\t\t48\" x 96\"") << "0.2500 is no steel gauge";
    // Nearest to the starting 0.0500: 0.0478, 18 gauge.
    EXPECT_EQ(ListSelection(d, kInventory, false), 8);
    EXPECT_EQ(ListText(d, kInventory, 8, false), "0.0478\"   18 Ga.\t48\" x 96\"");
    EXPECT_EQ(ItemText(d, kThickness), "  0.0478");
    TestTypeText(d, kWidth, "30");
    TestTypeText(d, kLength, "60");
    TestPressButton(d, kSaveDefault);
    EXPECT_TRUE(IsWindow(d)) << "Save as Default keeps the dialog open";
    // Cancel follows the save on purpose: the saved default must survive it, although the caller's
    // record gets no stock.
    TestPressButton(d, IDCANCEL);
  };
  PlayDialogs(&play);
  StockRecord record{};
  EXPECT_EQ(sheet_.specifyStock(nullptr, 20001, &record, Offset(), "", 0), 2);
  // Each name keeps its padding and is followed by one space, so the alloy starts at a fixed
  // column when it is read back.
  EXPECT_EQ(Setting(18, 19), Padded("Stainless Steel") + " " + Padded("304 2B") + " ");
  EXPECT_EQ(Setting(18, 20), "84000 60000 55 42000 28000 170 0 2890 0 4500 299500000 1");
  // Nominal thickness, the two sides, the value per square foot, then the description. The
  // description has blanks of its own, and reading stops at the first of them, which is why "18
  // Ga. 304 " comes back as "18".
  EXPECT_EQ(Setting(18, 21), "478 96 48 597 18 Ga. 304 ");
  EXPECT_EQ(Setting(17, 22), "0.0478 30.0000 60.0000");
  StockRecord back{};
  // The flag and the mass are set so that the zeros checked at the end prove the read cleared the
  // record.
  back.flags = StockSpecified;
  back.mass = 2.0;
  EXPECT_EQ(sheet_.readStockDefault(nullptr, &back, Offset()), 1) << "stocked exactly";
  EXPECT_EQ(std::string(back.material.material), Padded("Stainless Steel"));
  EXPECT_EQ(std::string(back.material.alloy), Padded("304 2B"));
  EXPECT_EQ(back.material.properties[10], 299500000u);
  // The count is not among the saved values, so 24 can only come from the shop's group for 304 2B.
  EXPECT_EQ(back.material.sizeCount, 24u) << "the fabricator's group replaced the material part";
  EXPECT_EQ(back.size.nominalThickness, 478u);
  EXPECT_EQ(back.size.d1, 96u);
  EXPECT_EQ(back.size.d2, 48u);
  EXPECT_EQ(back.size.valuePerSqFt, 597u);
  EXPECT_STREQ(back.size.description, "18") << "only the description's first word";
  EXPECT_DOUBLE_EQ(back.thickness, 0.0478);
  EXPECT_DOUBLE_EQ(back.width, 30.0);
  EXPECT_DOUBLE_EQ(back.length, 60.0);
  EXPECT_EQ(back.flags, 0u);
  EXPECT_EQ(back.mass, 0.0);
}

TEST_F(SelectStockTest, MillimetresInTheFieldsAndTheLines) {
  DialogPlay play = [&](const DialogCall& call) {
    HWND d = call.dialog;
    // The lines are converted for display: 0.0500 x 25.4 is 1.27, and 48 x 96 inches are 1219.2 x
    // 2438.4 mm, shown without decimals.
    EXPECT_EQ(ListText(d, kInventory, 8, false), "1.27mm   16 Ga.\t1219mm x 2438mm");
    EXPECT_EQ(ItemText(d, kThickness), "    1.27");
    EXPECT_EQ(ItemText(d, kWidth), "   50.80");
    TestTypeText(d, kWidth, "1016");
    TestTypeText(d, kLength, "2260.6");
    // 1.2 of the nominal 1.27 mm is about 0.945, within the tolerance that accepted 0.94 in the
    // inch test.
    TestTypeText(d, kThickness, "1.2");
    TestPressButton(d, IDOK);
  };
  PlayDialogs(&play);
  StockRecord record{};
  // The last argument of 1 selects millimetres for fields and lines. The record stays in inches:
  // 1016 / 25.4 is 40 and 2260.6 / 25.4 is 89.
  ASSERT_EQ(sheet_.specifyStock(nullptr, 20001, &record, Offset(), "", 1), 1);
  EXPECT_NEAR(record.width, 40.0, 1e-9);
  EXPECT_NEAR(record.length, 89.0, 1e-9);
  EXPECT_NEAR(record.thickness, 1.2 / 25.4, 1e-12);
}

TEST_F(SelectStockTest, PlateListsOnlyPlateAndAnEmptyInventoryDisablesOk) {
  StockLibrary plate = Load(VL_PLATE_LIBRARY);
  ASSERT_NE(plate.specifyStock, nullptr);
  DialogPlay play = [&](const DialogCall& call) {
    HWND d = call.dialog;
    EXPECT_EQ(ListText(d, kType, ListSelection(d, kType, true), true), "Plate");
    // The closest aluminium (3003-H14) has no plate.
    EXPECT_EQ(Lines(d, kInventory, false), (std::vector<std::string>{"<no plate available>"}));
    EXPECT_EQ(ListSelection(d, kInventory, false), -1);
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, IDOK)));
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kInventory)));
    TestChooseItem(d, kMaterial, 2);
    // The sheet library lists 24 lines for this same alloy; plate keeps those from 0.1875 up.
    EXPECT_EQ(Lines(d, kInventory, false),
              (std::vector<std::string>{"0.1875\"\t\t48\" x 96\"", "0.1875\"\t\t48\" x 120\"", "0.2500\"\t\t48\" x 96\"",
                                        "0.2500\"\t\t48\" x 120\""}));
    EXPECT_EQ(ListSelection(d, kInventory, false), 2) << "nearest to the built-in 0.2500";
    // Choosing a material that has plate must enable OK again.
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, IDOK)));
    TestPressButton(d, IDOK);
  };
  PlayDialogs(&play);
  StockRecord record{};
  ASSERT_EQ(plate.specifyStock(nullptr, 20002, &record, Offset(), "", 0), 1);
  EXPECT_EQ(record.stockLibraryId, 20002);
  EXPECT_EQ(record.size.nominalThickness, 2500u);
  // Nothing was typed: 18 is the width of the plate default, and it fits the chosen line.
  EXPECT_DOUBLE_EQ(record.width, 18.0);
  EXPECT_DOUBLE_EQ(record.thickness, 0.25);
}

TEST_F(SelectStockTest, WithoutTheFabricatorFileTheDialogAnswersMinusOne) {
  // The name still fills its 32 columns, but the file after it does not exist in the shop's
  // directory.
  PutStrSetting(25, 26, "Varenlok Sample Sheet Metal     missing.fab");
  StockRecord record{};
  EXPECT_EQ(sheet_.specifyStock(nullptr, 20001, &record, Offset(), "", 0), -1);
  ASSERT_EQ(Boxes(), 1);
  // Searching backwards from position 0 makes this a test of the beginning of the message; the
  // advice that follows the path is not compared here.
  EXPECT_EQ(MessageBoxLog()[0].text.rfind("Cannot find the Fabricator: \n" + TheShop().directory + "/missing.fab", 0), 0u);
  EXPECT_EQ(record.flags, 0u);
}

TEST_F(SelectStockTest, DefaultStockWrittenWhereMissingAndReadWithinItsFields) {
  // Without a fabricator nothing replaces the material part: the settings' own values show.
  PutStrSetting(25, 26, "Varenlok Sample Sheet Metal     missing.fab");
  StockLibrary plate = Load(VL_PLATE_LIBRARY);
  struct Case {
    StockLibrary* library;
    std::uint32_t section, dimensionKey;
    std::uint32_t nominal, d1, d2;
    double thickness, width, length;
  } cases[] = {
      {&sheet_, 18, 22, 500, 96, 36, 0.05, 2, 2},
      {&plate, 28, 27, 2500, 96, 48, 0.25, 18, 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.section);
    StockRecord r{};
    // Fills the record with a pattern, so a field the read failed to write would show 0x5A bytes
    // instead of the expected value.
    std::memset(static_cast<void*>(&r), 0x5A, sizeof r);
    // 0 says that the default was not found in a shop's stock, yet the record is filled all the
    // same.
    EXPECT_EQ(c.library->readStockDefault(nullptr, &r, Offset()), 0);
    EXPECT_EQ(std::string(r.material.material), Padded("Aluminum"));
    EXPECT_EQ(std::string(r.material.alloy), Padded("2024-T3"));
    // "10.6", "0.1" and "0.4" read as whole numbers.
    const std::uint32_t properties[12] = {70, 50, 18, 0, 120, 41, 10, 50, 0, 0, 134000, 2};
    for (int i = 0; i < 12; ++i) EXPECT_EQ(r.material.properties[i], properties[i]) << i;
    // With no fabricator group to count sizes from, the field holds all ones, not 0.
    EXPECT_EQ(r.material.sizeCount, 0xFFFFFFFFu);
    EXPECT_EQ(r.size.nominalThickness, c.nominal);
    EXPECT_EQ(r.size.d1, c.d1);
    EXPECT_EQ(r.size.d2, c.d2);
    EXPECT_EQ(r.size.valuePerSqFt, 0u);
    // The default text is "Flat Sheet" or "Flat Plate", and the first word is what is read.
    EXPECT_STREQ(r.size.description, "Flat");
    EXPECT_DOUBLE_EQ(r.thickness, c.thickness);
    EXPECT_DOUBLE_EQ(r.width, c.width);
    EXPECT_DOUBLE_EQ(r.length, c.length);
    EXPECT_EQ(r.flags, 0u);
    EXPECT_EQ(r.stockLibraryId, 0) << "the record was zeroed first";
    EXPECT_EQ(r.mass, 0.0);
    // The settings did not exist before the call; the read itself wrote the built-in default into
    // them.
    EXPECT_EQ(Setting(c.section, 19), "Aluminum                        2024-T3");
    EXPECT_EQ(Setting(c.section, 20), "70 50 18 0 120 41 10.6 50 0.1 0.4 134000 2");
    EXPECT_EQ(Setting(c.section, 21), c.section == 18 ? "500 96 36 0 Flat Sheet" : "2500 96 48 0 Flat Plate");
    EXPECT_EQ(Setting(17, c.dimensionKey), c.section == 18 ? "0.0500 2.0000 2.0000" : "0.250 18.0000 18.0000");
  }
  // A value cut short gives blanks where it has no characters; a long word fits its field.
  PutStrSetting(18, 19, "Steel");
  // 100 letters are cut to 31, which leaves room for the terminator.
  PutStrSetting(18, 21, ("600 1 2 3 " + std::string(100, 'W')).c_str());
  // One number where three are expected: it goes to the thickness, and the width is left without
  // text.
  PutStrSetting(17, 22, "0.1");
  StockRecord r{};
  sheet_.readStockDefault(nullptr, &r, Offset());
  EXPECT_EQ(std::string(r.material.material), Padded("Steel"));
  EXPECT_EQ(std::string(r.material.alloy), Padded(""));
  EXPECT_EQ(r.size.nominalThickness, 600u);
  EXPECT_EQ(std::string(r.size.description), std::string(31, 'W'));
  EXPECT_DOUBLE_EQ(r.thickness, 0.1);
  EXPECT_EQ(r.width, 0.0) << "a missing number is 0";
}

// Six entries give three lines in either library. Sheet drops 2501 as above 0.2500 and plate drops
// 1874 as below 0.1875, while 2500 and 1875 appear in both. The entry without a thickness is left
// out, and the repeated 2500 is listed once, because its different value does not show in the
// line.
TEST_F(SelectStockTest, EachKindListsItsOwnThicknessesAndEqualLinesOnce) {
  ASSERT_TRUE(UseShop("Edge shop", "edge-shop.fab",
                      "fabricator name \"Edge shop\"\nstock\n"
                      "material \"Steel\" alloy \"A36\" props 0 0 0 0 0 0 0 0 0 0 0 0\n"
                      "entry 2500 96 48 0 \"a\"\nentry 2501 96 48 0 \"b\"\n"
                      "entry 2500 96 48 5 \"the same line\"\nentry 0 96 48 0 \"no thickness\"\n"
                      "entry 1875 96 48 0 \"c\"\nentry 1874 96 48 0 \"d\"\n"));
  StockLibrary plate = Load(VL_PLATE_LIBRARY);
  struct Case {
    StockLibrary* library;
    std::vector<std::string> lines;
    int selected;  // nearest the built-in default's thickness (0.0500 sheet, 0.2500 plate)
  } cases[] = {
      {&sheet_, {"0.2500\"\t\t48\" x 96\"", "0.1875\"\t\t48\" x 96\"", "0.1874\"\t\t48\" x 96\""}, 2},
      {&plate, {"0.2500\"\t\t48\" x 96\"", "0.2501\"\t\t48\" x 96\"", "0.1875\"\t\t48\" x 96\""}, 0},
  };
  for (Case& c : cases) {
    DialogPlay play = [&](const DialogCall& call) {
      EXPECT_EQ(Lines(call.dialog, kInventory, false), c.lines);
      EXPECT_EQ(ListSelection(call.dialog, kInventory, false), c.selected);
      // The list knows the width of its lines, so it can scroll sideways to long ones.
      EXPECT_GT(SendDlgItemMessage(call.dialog, kInventory, LB_GETHORIZONTALEXTENT, 0, 0), 0);
      TestPressButton(call.dialog, IDCANCEL);
    };
    PlayDialogs(&play);
    StockRecord record{};
    EXPECT_EQ(c.library->specifyStock(nullptr, 20001, &record, 524, "", 0), 2);
  }
}

}  // namespace
