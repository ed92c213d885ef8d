// The Modify menu's items that open dialogs: Operation Name (one undo entry, Undo gives the name
// back), Properties cancelled (nothing recorded), Edit Sequence (rebuilt in the new order, marked).
#include <cstring>
#include <string>

#include "document/modify_menu.h"
#include "document/op_dialogs.h"
#include "two_operations_fixture.h"

namespace {

// Runs menu commands on the selected operation while scripts answer the dialogs they open. Each
// test plays an accepted dialog and then a cancelled one, and compares the undo history, the
// document marks and the rebuilt order. The logs are cleared in between, so the second half sees
// only its own effects.
class ModifyMenuDialogs : public TwoOperationsUi {
 public:
  // A null history counts as 0 entries.
  static int History() { return gUndo.history ? static_cast<int>(ListCount(gUndo.history)) : 0; }
};

TEST_F(ModifyMenuDialogs, OperationNameIsOneUndoEntryAndCancelledPropertiesRecordNothing) {
  gOps.selected = a_;
  // A std::string keeps its own copy, as the record's buffer is about to be overwritten.
  const std::string before = Op(a_)->placement->name;
  PlayDialog("Op_Name", [](HWND dlg) {
    TestTypeText(dlg, kNameEdit, "HOLE1");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(ModifyMenuCommand(nullptr, kModifyOperationName), 1);
  EXPECT_STREQ(Op(a_)->placement->name, "HOLE1");
  EXPECT_EQ(History(), 1);
  EXPECT_EQ(marks, std::vector<int>{0});
  ASSERT_EQ(Undo(), 1);
  EXPECT_EQ(Op(a_)->placement->name, before);

  ClearUndoHistory();
  marks.clear();
  PlayDialog("Modify_Parms", [](HWND dlg) { TestPressButton(dlg, IDCANCEL); });
  EXPECT_EQ(ModifyMenuCommand(nullptr, kModifyProperties), 0);
  EXPECT_EQ(History(), 0) << "neither the operation's nor the tool's entry stays";
  EXPECT_TRUE(marks.empty());
}

TEST_F(ModifyMenuDialogs, EditSequenceRebuildsInTheNewOrderAndMarksTheDocument) {
  gOps.selected = a_;
  PlayDialog("Modify_Sequence", [](HWND dlg) {
    // Down moves the selected a_ one place, behind b_.
    TestPressButton(dlg, kSeqDown);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(ModifyMenuCommand(nullptr, kModifyEditSequence), 1);
  EXPECT_EQ(marks, std::vector<int>{0});
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{Op(b_)->operationId, Op(a_)->operationId}));

  marks.clear();
  // Drops the first rebuild's ids; any id found later would mean that Cancel rebuilt.
  performed_.clear();
  PlayDialog("Modify_Sequence", [](HWND dlg) { TestPressButton(dlg, IDCANCEL); });
  EXPECT_EQ(ModifyMenuCommand(nullptr, kModifyEditSequence), 0);
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(performed_.empty());
}

}  // namespace
