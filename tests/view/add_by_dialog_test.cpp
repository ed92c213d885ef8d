// Construct/Add Operation...: the dialog runs on a temporary operation at the scratch placement;
// OK adds the operation where the dialog put it (one undo entry), Cancel leaves the document as it was.
#include <functional>
#include <string>

#include "add_operation_fixture.h"
#include "document/op_dialogs.h"
#include "model/mass.h"
#include "support/document_bytes.h"

namespace {

// What the user does in the dialog, and what the test saw while it was open.
std::function<void(HWND)> gUser;
struct Seen {
  std::string title;
  ListNode* beingAdded = nullptr;
  bool temporaryOnScratch = false;
  int busy = 0;
} gSeen;

void PlayUser(const DialogCall& c, void*) {
  if (c.round != 0) return;
  char title[64] = "";
  GetWindowText(c.dialog, title, sizeof title);
  gSeen.title = title;
  gSeen.beingAdded = OperationBeingAdded();
  const OperationRecord* op = OperationOf(gSeen.beingAdded);
  gSeen.temporaryOnScratch = op && op->placement == &gPlacing.scratch && (op->flags & OpDisabled);
  gSeen.busy = gPlacing.busy;
  if (gUser) gUser(c.dialog);
}

class AddByDialogRun : public AddOperationTest {
 protected:
  void SetUp() override {
    AddOperationTest::SetUp();
    gSeen = {};
    SetDialogHook(PlayUser, nullptr);
    // A corner hole leaves the sheet's edge: the warning is answered OK, the hole kept.
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDOK; }, nullptr);
  }
  void TearDown() override {
    SetDialogHook(nullptr, nullptr);
    gUser = nullptr;
    AddOperationTest::TearDown();
  }
  void ExpectDialogOpenedOnATemporary() {
    EXPECT_EQ(gSeen.title, "Add Operation");
    EXPECT_NE(gSeen.beingAdded, nullptr);
    EXPECT_TRUE(gSeen.temporaryOnScratch) << "disabled, on the scratch placement";
    EXPECT_EQ(gSeen.busy, 1);
    EXPECT_EQ(OperationBeingAdded(), nullptr) << "cleared on the way out";
    EXPECT_EQ(gPlacing.busy, 0);
    for (ListNode* n = ListHead(OperationList); n; n = n->next)
      EXPECT_NE(OperationOf(n)->placement, &gPlacing.scratch) << "the temporary record is gone";
  }
};

TEST_F(AddByDialogRun, OkAddsThePunchWhereTheDialogPutItWithOneUndoEntry) {
  struct Case {
    const char* name;
    const char* x;  // typed into X and Y; null: OK without an edit
    const char* y;
    Vec3 start;
  } cases[] = {
      {"confirmed without changes", nullptr, nullptr, {0, 0, kT}},
      {"moved to (6, 2.5)", "6", "2.5", {6, 2.5, kT}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const int before = ListCount(OperationList);
    const std::uint32_t id = gOps.nextOperationId;
    const double volume = GetPartVolume();
    const std::string bytes = DocumentBytes();
    gSaved = -1;
    gUser = [&c](HWND dlg) {
      if (c.x) TestTypeText(dlg, kModXValue, c.x);
      if (c.y) TestTypeText(dlg, kModYValue, c.y);
      TestPressButton(dlg, IDOK);
    };
    ASSERT_EQ(AddOperationByDialog(view_), 1);
    ExpectDialogOpenedOnATemporary();
    ASSERT_EQ(ListCount(OperationList), before + 1);
    OperationRecord* op = Newest();
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->operationId, id);
    EXPECT_EQ(gOps.nextOperationId, id + 1);
    EXPECT_NEAR(op->placement->startPos.x, c.start.x, 1e-9);
    EXPECT_NEAR(op->placement->startPos.y, c.start.y, 1e-9);
    EXPECT_NEAR(op->placement->startPos.z, c.start.z, 1e-9);
    EXPECT_NEAR(op->placement->endPos.z, 0, 1e-9) << "through the sheet";
    ASSERT_NE(gUndo.undoCursor, nullptr);
    const auto* last = static_cast<const UndoEntry*>(gUndo.undoCursor->data);
    EXPECT_EQ(last->kind, UndoOperationAdded) << "the add is the last step recorded";
    EXPECT_EQ(gSaved, 0);
    EXPECT_EQ(frame_.mode, kPromptPositionOperation);
    // A 1-inch hole wholly on the sheet takes pi/4 x thickness; the corner one a quarter of that.
    const double cut = (c.x ? 1.0 : 0.25) * kPi * 0.25 * kT;
    EXPECT_NEAR(GetPartVolume(), volume - cut, 1e-6);
    // One undo step takes the whole add back (the tool it brought into the list with it).
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(DocumentBytes(), bytes);
    EXPECT_NEAR(GetPartVolume(), volume, 1e-6);
  }
}

TEST_F(AddByDialogRun, CancelLeavesTheDocumentByteForByte) {
  const std::string before = DocumentBytes();
  const int undoBefore = UndoCount();
  const std::uint32_t id = gOps.nextOperationId;
  ListNode* selected = gOps.selected;
  gUser = [](HWND dlg) {
    TestTypeText(dlg, kModXValue, "6");
    TestTypeText(dlg, kModName, "not kept");
    TestPressButton(dlg, IDCANCEL);
  };
  ASSERT_EQ(AddOperationByDialog(view_), 1);
  ExpectDialogOpenedOnATemporary();
  EXPECT_EQ(DocumentBytes(), before);
  EXPECT_EQ(UndoCount(), undoBefore);
  EXPECT_EQ(gSaved, -1) << "not marked modified";
  EXPECT_EQ(gOps.nextOperationId, id);
  EXPECT_EQ(gOps.selected, selected);
}

TEST_F(AddByDialogRun, WithoutAToolNoDialogOpensAndNothingIsAdded) {
  const int before = ListCount(OperationList);
  gUser = [](HWND dlg) { TestPressButton(dlg, IDOK); };
  CurrentTool.toolCode = 0;
  CurrentTool.machineKind = 0;
  EXPECT_EQ(AddOperationByDialog(view_), 0);
  EXPECT_EQ(gSeen.title, "") << "no dialog";
  EXPECT_EQ(ListCount(OperationList), before);
}

}  // namespace
