// The Edit menu's launchers: Modify Operation on the selection (a beep without one), a rename alone
// marking the document modified without a rebuild, a move rebuilding; the sequence rebuilding in
// its new order; Find making the found operation the selection.
#include "document/op_dialogs.h"
#include "two_operations_fixture.h"

namespace {

using OpLaunchers = TwoOperationsUi;

TEST_F(OpLaunchers, ModifyOperationNeedsASelectionAndMarksEveryChange) {
  PlayDialog("Modify_Op", [](HWND) { ADD_FAILURE() << "nothing is selected"; });
  const int beeps = BeepCount();  // the rebuild's own at its end
  EXPECT_EQ(DoModifyOperation(frame_), 0);
  EXPECT_EQ(BeepCount(), beeps + 1);
  gOps.selected = kStockNode;
  EXPECT_EQ(DoModifyOperation(frame_), 0);
  EXPECT_EQ(BeepCount(), beeps + 2);

  gOps.selected = a_;
  PlayDialog("Modify_Op", [](HWND dlg) {
    TestTypeText(dlg, kModName, "RENAMED");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(DoModifyOperation(frame_), 1);
  EXPECT_EQ(marks, std::vector<int>{0});  // a rename is a change of the document
  EXPECT_TRUE(performed_.empty());         // but not of the model

  PlayDialog("Modify_Op", [](HWND dlg) {
    TestTypeText(dlg, kModXValue, "4");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(DoModifyOperation(frame_), 1);
  EXPECT_EQ(marks, (std::vector<int>{0, 0}));
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{Op(a_)->operationId, Op(b_)->operationId}));
  EXPECT_FALSE(gStock.flags & StockModelOutOfDate);

  marks.clear();
  performed_.clear();
  PlayDialog("Modify_Op", [](HWND dlg) { TestPressButton(dlg, IDCANCEL); });
  EXPECT_EQ(DoModifyOperation(frame_), 1);
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(performed_.empty());
}

TEST_F(OpLaunchers, TheSequenceRebuildsInItsNewOrderAndFindSelects) {
  gOps.selected = a_;
  PlayDialog("Modify_Sequence", [](HWND dlg) {
    TestPressButton(dlg, kSeqDown);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(DoModifySequence(frame_), 1);
  EXPECT_EQ(marks, std::vector<int>{0});
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{Op(b_)->operationId, Op(a_)->operationId}));

  const std::string name = Op(b_)->placement->name;
  PlayDialog("Find_Op", [&](HWND dlg) {
    TestTypeText(dlg, kFindEdit, name.c_str());
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(DoFindOperation(frame_), 1);
  EXPECT_EQ(gOps.selected, b_);
  PlayDialog("Find_Op", [](HWND dlg) {
    TestTypeText(dlg, kFindEdit, "NONE");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(DoFindOperation(frame_), 0);
  EXPECT_EQ(gOps.selected, b_);
}

}  // namespace
