// Choosing the stock through the built libraries: a new part from a library's button, a part's
// library found by the id it reports whatever slot lists it, a library that no longer loads
// refused, the description cut within its buffer, and Edit/Stock with its undo.
#include <cmath>
#include <cstdio>

#include "document/document_links.h"
#include "document/part_links.h"
#include "frame/stock_library_binding.h"
#include "tool_bar_fixture.h"

namespace {

using namespace tbtest;

int gSavedCalls = 0, gLastSaved = -1;

class StockChoice : public ToolBarTest {
 protected:
  void SetUp() override {
    ToolBarTest::SetUp();
    gSavedCalls = 0;
    gLastSaved = -1;
    gDocumentLinks.setDocumentSaved = [](int saved) {
      ++gSavedCalls;
      gLastSaved = saved;
    };
  }
  // What the library at path says of a stock, asked directly.
  static std::string LibraryDescription(const char* path, const StockRecord& stock) {
    HMODULE m = LoadLibrary(path);
    if (!m) return "<no library>";
    auto describe = reinterpret_cast<GetStockDescrProc>(GetProcAddress(m, MAKEINTRESOURCE(4)));
    char text[64] = "";
    describe(&stock, text, sizeof text);
    FreeLibrary(m);
    return text;
  }
  static int UndoEntries() { return gUndo.history ? ListCount(gUndo.history) : 0; }
};

TEST_F(StockChoice, TheSheetButtonStartsAPartWithTheChosenStock) {
  ASSERT_TRUE(UseShop());
  ListLibraries({VL_SHEET_LIBRARY, VL_PLATE_LIBRARY});
  ASSERT_TRUE(MakeBars());
  AnswerSelectStockWithOk();
  Click(20001);
  ASSERT_TRUE(gStock.flags & StockSpecified);
  EXPECT_EQ(gStock.stockLibraryId, 20001);
  EXPECT_EQ(CurrentStockLibraryId(), 20001u);
  EXPECT_EQ(CurrentTool.machineKind, 0x3000u) << "a new part starts on the punch";
  EXPECT_EQ(StatusPaneText(1), LibraryDescription(VL_SHEET_LIBRARY, gStock));
  char thickness[16];
  std::snprintf(thickness, sizeof thickness, "%6.4f\"", gStock.thickness);
  EXPECT_EQ(std::string(StatusPaneText(1)).substr(0, 7), thickness);
  // Every stock reference starts from the blank's own edges.
  EXPECT_DOUBLE_EQ(gStock.dims[StockDimLength].offsets[0], gStock.length);
  EXPECT_DOUBLE_EQ(gStock.dims[StockDimWidth].offsets[1], gStock.width);
  EXPECT_EQ(gStandIn.menus, std::vector<int>{1});
  EXPECT_EQ(gStandIn.promptMode, 52);
  EXPECT_EQ(gSavedCalls, 1);
  EXPECT_EQ(gLastSaved, 0);
  EXPECT_NE(OperationList, nullptr);
}

TEST_F(StockChoice, CancelOrAMissingShopLeavesTheStockAsItWas) {
  ListLibraries({VL_SHEET_LIBRARY});
  ASSERT_TRUE(MakeBars());
  gStock.thickness = 0.25;  // a marker the refusal must keep
  const StockRecord before = gStock;
  // No fabricator chosen: the library cannot open the shop and answers -1 (after its warning).
  EXPECT_EQ(SelectStock(gFrame.toolBarWindow, 20001), 0);
  EXPECT_EQ(std::memcmp(&gStock, &before, sizeof gStock), 0);
  ASSERT_TRUE(UseShop());
  SetDialogHook(
      [](const DialogCall& call, void*) {
        if (std::strcmp(call.name, "STOCKDIM") == 0) TestPressButton(call.dialog, IDCANCEL);
      },
      nullptr);
  EXPECT_EQ(SelectStock(gFrame.toolBarWindow, 20001), 0);
  EXPECT_EQ(std::memcmp(&gStock, &before, sizeof gStock), 0);
  EXPECT_TRUE(gStandIn.menus.empty());
  EXPECT_EQ(gSavedCalls, 0);
}

TEST_F(StockChoice, APartsLibraryIsFoundByItsIdWhateverSlotListsIt) {
  ASSERT_TRUE(UseShop());
  ListLibraries({VL_PLATE_LIBRARY, VL_SHEET_LIBRARY});
  ASSERT_TRUE(MakeBars());
  EXPECT_EQ(gToolBar.stockButtons[0].libraryId, 20002u);
  EXPECT_EQ(gToolBar.stockButtons[1].libraryId, 20001u);
  AnswerSelectStockWithOk();
  Click(20001);  // the first button: plate, listed first
  ASSERT_TRUE(gStock.flags & StockSpecified);
  EXPECT_EQ(gStock.stockLibraryId, 20002) << "the plate library's own id";
  EXPECT_EQ(StatusPaneText(1), LibraryDescription(VL_PLATE_LIBRARY, gStock));
  // Opening a part loads its library by that id: sheet lives in slot 2, plate in slot 1.
  for (std::uint16_t id : {std::uint16_t{20001}, std::uint16_t{20002}}) {
    SCOPED_TRACE(id);
    gPartLinks.freeStockLibrary();
    ASSERT_EQ(gPartLinks.loadStockLibrary(id), 1);
    std::uint32_t reported = 0;
    ASSERT_TRUE(AskStockId(StockLibraryModule(), &reported, nullptr));
    EXPECT_EQ(reported, id);
  }
}

TEST_F(StockChoice, ALibraryThatNoLongerLoadsIsRefusedAndNeverCalled) {
  ASSERT_TRUE(UseShop());
  ListLibraries({VL_SHEET_LIBRARY});
  ASSERT_TRUE(MakeBars());
  const StockRecord before = gStock;
  ListLibraries({"/nowhere/moved/libsheet.so"});
  AnswerSelectStockWithOk();
  Click(20001);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Error reading stock libraries.\n/nowhere/moved/libsheet.so\n may have been moved or deleted.");
  EXPECT_EQ(std::memcmp(&gStock, &before, sizeof gStock), 0);
  EXPECT_EQ(StockLibraryModule(), nullptr);
  EXPECT_TRUE(DialogLog().empty()) << "Select Stock never ran";
  // The part's checks: the library of an unlisted id does not load, and the ordinals answer 0.
  EXPECT_EQ(gPartLinks.loadStockLibrary(20002), 0);
  EXPECT_EQ(Boxes().back(), "Error reading stock libraries.\nStock2\n may have been moved or deleted.");
  char text[64] = "unchanged";
  EXPECT_EQ(gPartLinks.describeStock(&gStock, text, sizeof text), 0);
  EXPECT_STREQ(text, "");
  StockRecord copy = gStock;
  EXPECT_EQ(gPartLinks.checkStock(&copy, gFab.stockSectionOffset), 0);
}

TEST_F(StockChoice, TheLibrarysDescriptionEndsWithinTheBufferItIsGiven) {
  ListLibraries({VL_SHEET_LIBRARY});
  ASSERT_EQ(gPartLinks.loadStockLibrary(20001), 1);
  gStock.thickness = 0.0598;
  std::memcpy(gStock.material.material, "Cold Rolled Steel", 18);
  char text[16];
  std::memset(text, 'Z', sizeof text);
  ASSERT_EQ(gPartLinks.describeStock(&gStock, text, 10), 1);
  EXPECT_STREQ(text, "0.0598\"  ");
  for (std::size_t i = 10; i < sizeof text; ++i) EXPECT_EQ(text[i], 'Z') << "written past the buffer at " << i;
}

// Select Stock answered with new field texts: the blank's length X (104), actual thickness (1009)
// and width Y (103).
struct StockEdit {
  std::string length, thickness, width;
};
StockEdit gEdit;

TEST_F(StockChoice, EditStockChangesTheBlankRedescribesItAndUndoBringsItBack) {
  ASSERT_TRUE(UseShop());
  ListLibraries({VL_SHEET_LIBRARY});
  ASSERT_TRUE(MakeBars());
  AnswerSelectStockWithOk();
  Click(20001);
  ASSERT_TRUE(gStock.flags & StockSpecified);
  UpdateWindow(gFrame.toolBarWindow);
  const StockRecord first = gStock;
  const std::string firstDescription = StatusPaneText(1);
  SetDialogHook(
      [](const DialogCall& call, void*) {
        if (std::strcmp(call.name, "STOCKDIM") != 0) return;
        if (!gEdit.length.empty()) TestTypeText(call.dialog, 104, gEdit.length.c_str());
        if (!gEdit.thickness.empty()) TestTypeText(call.dialog, 1009, gEdit.thickness.c_str());
        if (!gEdit.width.empty()) TestTypeText(call.dialog, 103, gEdit.width.c_str());
        TestPressButton(call.dialog, IDOK);
      },
      nullptr);

  // A wider blank of the same length: only the width's references follow the new edge.
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", first.width + 0.5);
  gEdit = {"", "", text};
  const int undoBefore = UndoEntries();
  ASSERT_EQ(ReselectStock(), 1);
  EXPECT_NEAR(gStock.width, first.width + 0.5, 1e-9);
  EXPECT_DOUBLE_EQ(gStock.length, first.length);
  EXPECT_DOUBLE_EQ(gStock.dims[StockDimLength].offsets[0], first.length);
  EXPECT_DOUBLE_EQ(gStock.dims[StockDimWidth].offsets[1], gStock.width);
  EXPECT_EQ(UndoEntries(), undoBefore + 1);

  // An inch longer and 5 % thicker: the length's references follow the new edge, the width's stay,
  // and the stock pane describes the new thickness.
  const double width = gStock.width;
  std::snprintf(text, sizeof text, "%.4f", first.length + 1);
  char thick[32];
  std::snprintf(thick, sizeof thick, "%.4f", first.thickness * 1.05);
  gEdit = {text, thick, ""};
  ASSERT_EQ(ReselectStock(), 1);
  EXPECT_NEAR(gStock.length, first.length + 1, 1e-9);
  EXPECT_NEAR(gStock.thickness, std::strtod(thick, nullptr), 1e-9);
  EXPECT_DOUBLE_EQ(gStock.dims[StockDimLength].offsets[0], gStock.length);
  EXPECT_DOUBLE_EQ(gStock.dims[StockDimWidth].offsets[1], width);
  EXPECT_EQ(UndoEntries(), undoBefore + 2);
  EXPECT_NE(StatusPaneText(1), firstDescription);
  EXPECT_EQ(StatusPaneText(1), LibraryDescription(VL_SHEET_LIBRARY, gStock));
  EXPECT_EQ(gStandIn.menus, std::vector<int>{1}) << "no new part";

  // Undo gives back the stock as it was before the change.
  ASSERT_EQ(Undo(), 1);
  EXPECT_DOUBLE_EQ(gStock.length, first.length);
  EXPECT_DOUBLE_EQ(gStock.thickness, first.thickness);
  EXPECT_DOUBLE_EQ(gStock.width, width);
  ASSERT_EQ(Undo(), 1);
  EXPECT_DOUBLE_EQ(gStock.width, first.width);
}

}  // namespace
