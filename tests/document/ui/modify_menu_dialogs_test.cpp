// The Modify menu's items that open dialogs: Operation Name (one undo entry, Undo gives the name
// back), Properties cancelled (nothing recorded), Edit Sequence (rebuilt in the new order, marked).
#include <cstring>
#include <string>

#include "dialog_play.h"
#include "document/modify_menu.h"
#include "document/op_dialogs.h"
#include "ui_fixture.h"

namespace {

class ModifyMenuDialogs : public DocumentUi {
 public:
  void SetUp() override {
    DocumentUi::SetUp();
    a_ = AddPunch(1, 1);
    b_ = AddPunch(2, 2, 2500, MachineDrill);
    ClearUndoHistory();
    RebuildModel(0, 1, 1);
    performed_.clear();
    gDocumentLinks.setDocumentSaved = [](int saved) { marks.push_back(saved); };
    marks.clear();
  }
  void TearDown() override {
    ForgetDialogScripts();
    DocumentUi::TearDown();
  }
  static int History() { return gUndo.history ? static_cast<int>(ListCount(gUndo.history)) : 0; }
  static std::vector<int> marks;
  ListNode *a_, *b_;
};
std::vector<int> ModifyMenuDialogs::marks;

TEST_F(ModifyMenuDialogs, OperationNameIsOneUndoEntryAndCancelledPropertiesRecordNothing) {
  gOps.selected = a_;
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
    TestPressButton(dlg, kSeqDown);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(ModifyMenuCommand(nullptr, kModifyEditSequence), 1);
  EXPECT_EQ(marks, std::vector<int>{0});
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{Op(b_)->operationId, Op(a_)->operationId}));

  marks.clear();
  performed_.clear();
  PlayDialog("Modify_Sequence", [](HWND dlg) { TestPressButton(dlg, IDCANCEL); });
  EXPECT_EQ(ModifyMenuCommand(nullptr, kModifyEditSequence), 0);
  EXPECT_TRUE(marks.empty());
  EXPECT_TRUE(performed_.empty());
}

}  // namespace
