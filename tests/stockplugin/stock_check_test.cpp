// CheckStock in the built sheet library against the shipped default shop: a table of parts
// with the status each gets (the message's text and the proposed stock), then the answers to
// the substitution question: Substitute (with the proposal edited), Use Anyway, the close box.
#include <cstring>
#include <string>

#include "platform/window.h"
#include "stock_library_fixture.h"

namespace {

using namespace stocktest;

// Drives checkStock of the sheet library with a scripted DialogPlay that stands for the user. A
// part whose material and size the shop stocks passes without a question; otherwise SUB_QUERY
// opens, and its OK button opens Select Stock nested inside it. Confirming both returns 1 and
// rewrites the caller's record, while Use Anyway or the close box returns 0 and leaves it as it
// was. PlayDialogs takes the play's address, so the play has to outlive the check that follows.
constexpr char kShop[] = "Varenlok Sample Sheet Metal";

struct PartStock {
  const char* material;
  const char* alloy;
  std::uint32_t properties[12];
  std::uint32_t nominal, d1, d2;
  double widthY, lengthX;
};

// Builds the part's record from a zeroed one, so fields not named here are 0. Nominal thickness
// counts ten-thousandths of an inch: 500 x 0.0001 gives 0.0500. The value 11 and the text "part's
// own" mark the size as the part's, so a test can tell it from a line taken out of the shop.
StockRecord Record(const PartStock& p) {
  StockRecord r{};
  r.flags = StockSpecified;
  r.stockLibraryId = 20001;
  std::memcpy(r.material.material, Padded(p.material).c_str(), 32);
  std::memcpy(r.material.alloy, Padded(p.alloy).c_str(), 32);
  std::memcpy(r.material.properties, p.properties, sizeof p.properties);
  r.material.sizeCount = 7;
  r.size = StockSizeEntry{p.nominal, p.d1, p.d2, 11, "part's own"};
  r.thickness = p.nominal * 0.0001;
  r.width = p.widthY;
  r.length = p.lengthX;
  r.mass = 1.25;
  return r;
}

// What the substitution question showed, and the proposal it carried.
struct Asked {
  int count = 0;
  std::string caption, message;
  StockRecord proposal{};
};

class CheckStockTest : public SheetLibraryTest {};

TEST_F(CheckStockTest, AStockedPartIsNotAskedAndUseAnywayKeepsTheStock) {
  struct Case {
    PartStock part;
    const char* message;  // null: no question
  } cases[] = {
      {{"Aluminum", "5052-H32", {}, 500, 96, 48, 40, 80}, nullptr},
      {{"Aluminum", "5052-H32", {}, 480, 96, 48, 40, 80}, "does not stock Aluminum 5052-H32 in 0.0480\"."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.part.nominal);
    // The log is checked for exactly one dialog per row, so entries from the row before must go
    // first.
    ResetDialogsForTest();
    Asked asked;
    DialogPlay play = [&](const DialogCall& call) {
      ++asked.count;
      asked.message = ItemText(call.dialog, 1004);
      EXPECT_NE(SendDlgItemMessage(call.dialog, 1003, STM_GETICON, 0, 0), 0) << "icon 106";
      TestPressButton(call.dialog, IDCANCEL);  // Use Anyway
    };
    PlayDialogs(&play);
    StockRecord record = Record(c.part);
    StockRecord before = record;
    EXPECT_EQ(sheet_.checkStock(nullptr, 20001, &record, Offset(), "", 0), 0);
    // Compares the whole record, so a change to a field nobody thought to list would also show.
    EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
    if (!c.message) {
      EXPECT_EQ(asked.count, 0);
      continue;
    }
    ASSERT_EQ(asked.count, 1);
    // The table leaves out the shop's name, which the message takes from the fabricator.
    EXPECT_EQ(asked.message, std::string(kShop) + " " + c.message);
    ASSERT_EQ(DialogLog().size(), 1u);
    EXPECT_EQ(DialogLog()[0].name, "SUB_QUERY");
    EXPECT_EQ(DialogLog()[0].caption, "Varenlok");
    // 2 is IDCANCEL, the button behind Use Anyway.
    EXPECT_EQ(DialogLog()[0].result, 2);
  }
}

// The proposals, seen through Substitute with Select Stock confirming what it shows.
TEST_F(CheckStockTest, ProposalsCarryTheClosestMaterialAndSize) {
  // 2024-T3 is not in this shop, so the choice rests on these numbers, which lead to 6061-T6.
  // Index 10 is 1 here and 94300000 in the shop, which lets the check below tell whose properties
  // came back.
  const std::uint32_t like6061[12] = {45000, 30000, 12, 40000, 10000, 95, 0, 975, 1, 1, 1, 2};
  StockRecord record = Record({"Aluminum", "2024-T3", {}, 500, 96, 48, 40, 80});
  std::memcpy(record.material.properties, like6061, sizeof like6061);
  // One play serves both dialogs and tells them apart by name, because Select Stock opens while
  // the question is still up.
  DialogPlay play = [&](const DialogCall& call) {
    if (std::strcmp(call.name, "SUB_QUERY") == 0) {
      TestPressButton(call.dialog, IDOK);
      return;
    }
    // Select Stock opens on the proposal: 6061-T6 with the part's own size and blank.
    EXPECT_EQ(ListText(call.dialog, 109, ListSelection(call.dialog, 109, true), true), Padded("6061-T6"));
    EXPECT_EQ(ItemText(call.dialog, 103), " 40.0000");
    EXPECT_EQ(ItemText(call.dialog, 104), " 80.0000");
    TestPressButton(call.dialog, IDOK);
  };
  PlayDialogs(&play);
  ASSERT_EQ(sheet_.checkStock(nullptr, 20001, &record, Offset(), "", 0), 1);
  EXPECT_EQ(std::string(record.material.alloy), Padded("6061-T6"));
  EXPECT_EQ(record.material.properties[0], 45000u);
  EXPECT_EQ(record.material.properties[10], 94300000u) << "the shop's record, not the part's";
  EXPECT_EQ(record.size.nominalThickness, 500u);
  EXPECT_EQ(record.size.valuePerSqFt, 193u) << "the first 0.0500 line of 6061-T6";
  EXPECT_DOUBLE_EQ(record.width, 40.0);
  EXPECT_DOUBLE_EQ(record.length, 80.0);
  // Substituting overwrites the material, size and blank but keeps fields such as mass, unlike a
  // fresh specifyStock, which starts from the default record.
  EXPECT_EQ(record.mass, 1.25) << "the rest of the part's record stays";
}

TEST_F(CheckStockTest, SubstituteEditedInSelectStockReplacesTheStock) {
  // A 100 x 200 blank is larger than the 96 x 48 size in both directions, so the proposal cannot
  // be confirmed unedited.
  StockRecord record = Record({"Aluminum", "5052-H32", {}, 500, 96, 48, 100, 200});
  record.material.properties[MatGaugeSystem] = 2;
  int stockRounds = 0;
  DialogPlay play = [&](const DialogCall& call) {
    HWND d = call.dialog;
    if (std::strcmp(call.name, "SUB_QUERY") == 0) {
      TestPressButton(d, IDOK);
      return;
    }
    ++stockRounds;
    // The proposed blank does not fit a 96 x 48 line: the user takes the 120 x 48 and a blank that fits.
    int line = static_cast<int>(SendDlgItemMessage(d, 102, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                                   reinterpret_cast<LPARAM>("0.0500\"   16 Ga.\t48\" x 120\"")));
    ASSERT_GE(line, 0);
    TestChooseItem(d, 102, line);
    // The blank equals the stock's sides exactly, which is still accepted.
    TestTypeText(d, 103, "48");
    TestTypeText(d, 104, "120");
    TestPressButton(d, IDOK);
  };
  PlayDialogs(&play);
  ASSERT_EQ(sheet_.checkStock(nullptr, 20001, &record, Offset(), "", 0), 1);
  // One round means the first OK was accepted; a refusal would have left Select Stock open and
  // called the play again.
  EXPECT_EQ(stockRounds, 1);
  EXPECT_EQ(record.size.nominalThickness, 500u);
  EXPECT_EQ(record.size.d1, 120u);
  EXPECT_EQ(record.size.d2, 48u);
  EXPECT_DOUBLE_EQ(record.width, 48.0);
  EXPECT_DOUBLE_EQ(record.length, 120.0);
  EXPECT_EQ(record.stockLibraryId, 20001);
  // 174 per square foot x 48 x 120 / 144.
  EXPECT_EQ(record.blankValue, 6960);
}

TEST_F(CheckStockTest, CancelInSelectStockLeavesTheQuestionOpenAndTheCloseBoxUsesAnyway) {
  StockRecord record = Record({"Aluminum", "5052-H32", {}, 480, 96, 48, 40, 80});
  StockRecord before = record;
  int queryRounds = 0, stockShown = 0;
  // The press of OK returns after the nested Select Stock has been cancelled, so the IsWindow
  // check sees the question as that Cancel left it. The close box then ends it with the same
  // answer as Use Anyway.
  DialogPlay play = [&](const DialogCall& call) {
    if (std::strcmp(call.name, "STOCKDIM") == 0) {
      ++stockShown;
      TestPressButton(call.dialog, IDCANCEL);
      return;
    }
    if (queryRounds++ == 0) {
      TestPressButton(call.dialog, IDOK);
      EXPECT_TRUE(IsWindow(call.dialog)) << "Cancel substitutes nothing";
    }
    TestCloseWindow(call.dialog);
  };
  PlayDialogs(&play);
  EXPECT_EQ(sheet_.checkStock(nullptr, 20001, &record, Offset(), "", 0), 0);
  EXPECT_EQ(stockShown, 1);
  EXPECT_EQ(std::memcmp(&record, &before, sizeof record), 0);
}

TEST_F(CheckStockTest, WarningsAreOwnedByTheCallersWindowAfterANestedSelectStock) {
  // A window class name can be registered once per process, so the static keeps a repeated run of
  // the test from failing here.
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "VarenlokStockOwner";
    return RegisterClass(&wc) != 0;
  }();
  ASSERT_TRUE(registered);
  HWND frame = CreateWindow("VarenlokStockOwner", "Varenlok", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 400, 300, nullptr,
                            nullptr, nullptr, nullptr);
  StockRecord record = Record({"Aluminum", "5052-H32", {}, 480, 96, 48, 40, 80});
  DialogPlay play = [&](const DialogCall& call) {
    // IDOK means Substitute in the question and OK in Select Stock, so one press serves both.
    TestPressButton(call.dialog, IDOK);  // Substitute, then OK in Select Stock
  };
  PlayDialogs(&play);
  ASSERT_EQ(sheet_.checkStock(frame, 20001, &record, Offset(), "", 0), 1);
  // The fabricator goes away; the next check's warning is the frame's.
  PutStrSetting(25, 26, "Varenlok Sample Sheet Metal     gone.fab");
  // Starts at a value that is neither null nor the frame, so a hook that never ran cannot pass. It
  // is static because the hook is a plain function pointer and its lambda cannot capture a local.
  static HWND owner = reinterpret_cast<HWND>(1);
  SetMessageBoxHook([](const MessageBoxCall& call, void*) {
    owner = call.owner;
    return 0;
  }, nullptr);
  // Without the fabricator file the check warns once, returns 0 and asks nothing.
  EXPECT_EQ(sheet_.checkStock(frame, 20001, &record, Offset(), "", 0), 0);
  EXPECT_EQ(owner, frame);
  ASSERT_EQ(Boxes(), 1);
  DestroyWindow(frame);
}

TEST_F(CheckStockTest, AShopWithoutStockedGroupsProposesThePartsOwnStock) {
  // The material has no entry lines, so its alloy is known but no size is stocked.
  ASSERT_TRUE(UseShop("Empty shop", "empty-shop.fab",
                      "fabricator name \"Empty shop\"\nstock\n"
                      "material \"Aluminum\" alloy \"5052-H32\" props 1 2 3 4 5 6 7 8 9 10 11 2\n"));
  StockRecord record = Record({"Aluminum", "5052-H32", {}, 500, 96, 48, 40, 80});
  std::string message;
  DialogPlay play = [&](const DialogCall& call) {
    if (std::strcmp(call.name, "SUB_QUERY") != 0) {
      TestPressButton(call.dialog, IDCANCEL);
      return;
    }
    message = ItemText(call.dialog, 1004);
    TestPressButton(call.dialog, IDCANCEL);
  };
  PlayDialogs(&play);
  // The section starts after the header: the shop has no machines.
  EXPECT_EQ(sheet_.checkStock(nullptr, 20001, &record, 524, "", 0), 0);
  // With no sizes listed for the alloy the message names no thickness, unlike the 0.0480 case
  // above.
  EXPECT_EQ(message, "Empty shop does not stock Aluminum 5052-H32.");
}

}  // namespace
