// Undo and redo: every kind of entry undone and redone leaves the document as it was, groups go
// in one step, the history's limit, refused steps, and deleting with use counts and tools.
#include "records/byte_image.h"
#include "ui_fixture.h"

namespace {

// Fixture for the undo tests. Base() builds a small part and empties the history, a test then
// edits the part, and Undo() and Redo() are judged by comparing DocumentBytes() images or by
// checking lists, use counts and gUndo directly. Clear() takes the part down again, so that one
// test can build it several times. The saved-state hook reports into the static savedCalls,
// because a lambda stored in gDocumentLinks cannot reach the fixture object.
class UndoTest : public DocumentUi {
 public:
  void SetUp() override {
    DocumentUi::SetUp();
    gDocumentLinks.setDocumentSaved = [](int saved) { savedCalls.push_back(saved); };
    // The vector is static and outlives a test, so calls left by the previous one must go.
    savedCalls.clear();
  }
  // The base part: two punches with one tool, one with another, a brake; no history.
  void Base() {
    // The operations get the ids 20000 to 20003 in this order. 20000 and 20001 share a tool, 20002
    // has the 4000 tool to itself and 20003 is the brake, which makes three tools in all.
    AddPunch(1, 1);
    AddPunch(2, 2);
    AddPunch(3, 3, 4000);
    AddBrake(5);
    // With the history empty here, an undoCursor that is null after one Undo() proves that the
    // whole action was a single step.
    ClearUndoHistory();
    RebuildModel(0, 1, 1);
  }
  void Clear() {
    ClearUndoHistory();
    ListFreeWith(OperationList, FreeOperation);
    OperationList = nullptr;
    FreeToolList();
    // The cases look up 20000 to 20002 by number, so the next Base() has to hand out the same ids
    // again.
    OperationListStateReset();
    // The redone stock case ends at length 12, so the starting length is put back by hand.
    gStock.length = 10;
    ResetStockReferences(&gStock, -1);
  }
  static std::string Document() { return DocumentBytes(); }
  // The id must name an operation in the list, since the node found is used without a check.
  static ToolRecord* ToolOf(std::uint32_t id) { return OperationOf(GetOperationNode(id))->tool; }
  static std::vector<int> savedCalls;
};
std::vector<int> UndoTest::savedCalls;

// Each case is edited, undone and redone, and the byte image has to match the state before and
// then the state after the edit. That catches a field an entry forgets to restore, even one no
// test names.
TEST_F(UndoTest, UndoThenRedoOfEveryKindLeavesTheDocumentAsItWas) {
  struct Case {
    const char* name;
    std::function<void(UndoTest*)> edit;
  } cases[] = {
      {"operation added with a new tool",
       [](UndoTest* t) { RecordUndo(t->AddPunch(4, 4, 5000), UndoOperationAdded, 0); }},
      {"operation deleted, its tool still in use",
       [](UndoTest*) { DeleteOperation(OperationList, GetOperationNode(20001), 0, 0); }},
      {"last user deleted: its tool removed", [](UndoTest*) { DeleteOperation(OperationList, GetOperationNode(20002), 0, 0); }},
      {"operation modified",
       [](UndoTest*) {
         ListNode* n = GetOperationNode(20000);
         // Recording has to come before the changes: an entry made after them would hold the new
         // values, and Undo() would restore nothing.
         RecordUndo(n, UndoOperationModified, 0);
         PlacementRecord* r = OperationOf(n)->placement;
         SetAxisRefCode(0, &r->start, RefOriginEdge);
         r->start.offsets[0] = 2.5;
         std::strcpy(r->name, "MOVED");
         gStock.flags |= StockModelOutOfDate;
       }},
      {"tool modified",
       [](UndoTest*) {
         RecordUndo(ListFind(ToolList, ToolOf(20002)), UndoToolModified, 0);
         ToolOf(20002)->rotation = 30;
         std::strcpy(ToolOf(20002)->size.name, "OTHER");
       }},
      {"stock changed",
       [](UndoTest*) {
         RecordUndo(nullptr, UndoStockChanged, 0);
         gStock.length = 12;
         // The length is held both as a plain value and as an offset of its dimension. Both are
         // changed, so the image matches only if undo restores the two together.
         gStock.dims[StockDimLength].offsets[0] = 12;
       }},
  };
  for (const Case& c : cases) {
    Base();
    const std::string before = Document();
    c.edit(this);
    const std::string after = Document();
    // Without this check an edit that did nothing would pass all the comparisons that follow.
    ASSERT_NE(before, after) << c.name;
    EXPECT_EQ(Undo(), 1) << c.name;
    EXPECT_EQ(gUndo.undoCursor, nullptr) << c.name << ": one step undoes the whole action";
    EXPECT_EQ(Document(), before) << c.name;
    EXPECT_EQ(Redo(), 1) << c.name;
    EXPECT_EQ(gUndo.redoCursor, nullptr) << c.name;
    EXPECT_EQ(Document(), after) << c.name;
    // After the redo the action can be undone again and nothing is left to redo, and the two
    // commands must show that.
    EXPECT_EQ(spy.enabled[kCmdUndo], 1);
    EXPECT_EQ(spy.enabled[kCmdRedo], 0);
    // SetUp() runs once for the whole test, so the loop has to clear the part itself before the
    // next Base().
    Clear();
  }
}

TEST_F(UndoTest, DeletingTheSelectionComesBackInOneStep) {
  Base();
  const std::vector<std::uint32_t> order = ListIds();
  ToolRecord* shared = ToolOf(20000);
  // The selection is made out of list order, so the check against the saved order fails if undo
  // merely puts operations back as they were picked.
  for (std::uint32_t id : {20003u, 20000u, 20002u}) SelectOperation(GetOperationNode(id));
  DeleteSelectedOperations();
  EXPECT_EQ(ListIds(), (std::vector<std::uint32_t>{20001}));
  EXPECT_EQ(shared->useCount, 1);  // the other user of the shared tool remains
  EXPECT_EQ(ListCount(ToolList), 1);  // the brake's and the 4000's tools went with their last users
  const auto* newest = static_cast<UndoEntry*>(ListTail(gUndo.history)->data);
  // UndoMoreFollow ties an entry to the one recorded after it. If the newest entry kept the flag,
  // the next action would join this group.
  EXPECT_FALSE(newest->flags & UndoMoreFollow);
  EXPECT_EQ(Undo(), 1);
  EXPECT_EQ(ListIds(), order);
  // 20001 kept the shared tool alive, so the pointer taken before the deletion still holds, and
  // the count goes from 1 back to 2.
  EXPECT_EQ(shared->useCount, 2);
  EXPECT_EQ(ListCount(ToolList), 3);
  EXPECT_EQ(gUndo.undoCursor, nullptr);
}

// Two operations are selected, but one deletion is refused. 20000 goes and 20002 stays, and the
// group must still be closed after the entry for 20000.
TEST_F(UndoTest, ARefusedDeletionStillEndsTheGroup) {
  Base();
  // 20001 measures from 20002: deleting 20002 asks, and the answer is Cancel.
  PlacementRecord* r = OperationOf(GetOperationNode(20001))->placement;
  SetAxisRefCode(0, &r->start, RefOpStart);
  r->start.primaryRef = 20002;
  SelectOperation(GetOperationNode(20000));
  SelectOperation(GetOperationNode(20002));
  // Cancel is the answer to the message that begins with "References"; other boxes get OK, so the
  // deletion is stopped by that question alone.
  SetMessageBoxHook([](const MessageBoxCall& call, void*) { return std::string(call.text).find("References") == 0 ? IDCANCEL : IDOK; },
                    nullptr);
  DeleteSelectedOperations();
  EXPECT_EQ(ListIds(), (std::vector<std::uint32_t>{20001, 20002, 20003}));
  EXPECT_FALSE(static_cast<UndoEntry*>(ListTail(gUndo.history)->data)->flags & UndoMoreFollow);
  // The next action is a group of its own: one Undo takes back only it.
  RecordUndo(nullptr, UndoStockChanged, 0);
  gStock.length = 11;
  EXPECT_EQ(Undo(), 1);
  EXPECT_DOUBLE_EQ(gStock.length, 10);
  EXPECT_EQ(ListIds(), (std::vector<std::uint32_t>{20001, 20002, 20003}));
  // The second step reaches the half-done deletion and brings back 20000, the one operation it
  // removed.
  EXPECT_EQ(Undo(), 1);
  EXPECT_EQ(ListIds(), (std::vector<std::uint32_t>{20000, 20001, 20002, 20003}));
}

// The five punches share one tool, whose count falls from 5 to 3, then to 1. Deleting the last
// user removes the tool from the list.
TEST_F(UndoTest, UseCountsAfterDelete) {
  for (int i = 0; i < 5; ++i) AddPunch(1 + i, 1);
  ClearUndoHistory();
  ToolRecord* tool = ToolOf(20000);
  ASSERT_EQ(tool->useCount, 5);
  DeleteOperation(OperationList, GetOperationNode(20001), 0, 0);
  DeleteOperation(OperationList, GetOperationNode(20003), 0, 0);
  EXPECT_EQ(tool->useCount, 3);
  EXPECT_EQ(ListCount(ToolList), 1);
  for (std::uint32_t id : {20000u, 20002u}) DeleteOperation(OperationList, GetOperationNode(id), 0, 0);
  EXPECT_EQ(tool->useCount, 1);
  DeleteOperation(OperationList, GetOperationNode(20004), 0, 0);
  EXPECT_EQ(ListCount(ToolList), 0);  // the last user took its tool along
  EXPECT_EQ(Undo(), 1);               // operation and tool together
  EXPECT_EQ(ListIds(), (std::vector<std::uint32_t>{20004}));
  ASSERT_EQ(ListCount(ToolList), 1);
  // The very same record returns, not a copy, so the pointer taken at the start can be used again
  // for the count.
  EXPECT_EQ(static_cast<ToolRecord*>(ListHead(ToolList)->data), tool);
  EXPECT_EQ(tool->useCount, 1);
}

// Two stock changes take the length from 10 to 11 to 12, and two undos bring it back to 10.
// Recording the added punch then discards both undone entries, so the history holds one entry and
// Redo() has nothing to do.
TEST_F(UndoTest, RecordingAfterUndoDropsTheRedoPart) {
  Base();
  RecordUndo(nullptr, UndoStockChanged, 0);
  gStock.length = 11;
  RecordUndo(nullptr, UndoStockChanged, 0);
  gStock.length = 12;
  Undo();
  Undo();
  EXPECT_DOUBLE_EQ(gStock.length, 10);
  RecordUndo(AddPunch(4, 4), UndoOperationAdded, 0);
  EXPECT_EQ(spy.enabled[kCmdRedo], 0);
  EXPECT_EQ(Redo(), 0);
  EXPECT_EQ(ListCount(gUndo.history), 1);
  EXPECT_EQ(Undo(), 1);
  EXPECT_EQ(ListCount(OperationList), 4);
  EXPECT_DOUBLE_EQ(gStock.length, 10);
  EXPECT_EQ(spy.enabled[kCmdUndo], 0);
}

TEST_F(UndoTest, TheHistoryKeepsTwoHundredEntries) {
  gStock.length = 1;
  // Entry 0 keeps length 1, entry 1 keeps length 2, and the loop ends at 202. The 201st entry
  // pushes out entry 0, so 200 undos stop at the length kept in entry 1.
  for (int i = 0; i < 201; ++i) {
    RecordUndo(nullptr, UndoStockChanged, 0);
    gStock.length += 1;
  }
  EXPECT_EQ(ListCount(gUndo.history), kUndoHistoryLimit);
  int steps = 0;
  while (Undo()) ++steps;
  EXPECT_EQ(steps, 200);
  EXPECT_DOUBLE_EQ(gStock.length, 2);  // the first change is out of reach
}

TEST_F(UndoTest, UndoingAnAddThatOthersReferToAsksFirst) {
  Base();
  ListNode* added = AddPunch(4, 4);
  RecordUndo(added, UndoOperationAdded, 0);
  PlacementRecord* r = OperationOf(GetOperationNode(20000))->placement;
  SetAxisRefCode(0, &r->start, RefOpEnd);
  r->start.primaryRef = OperationOf(added)->operationId;
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDCANCEL; }, nullptr);
  // Emptied here, so that the check below sees calls made by the refused Undo() and none from the
  // set-up.
  savedCalls.clear();
  EXPECT_EQ(Undo(), 0);
  EXPECT_EQ(ListCount(OperationList), 5);
  // A refused undo leaves the cursor on its entry, so the same step can be tried again, as happens
  // below with OK.
  EXPECT_EQ(gUndo.undoCursor, ListTail(gUndo.history));
  EXPECT_TRUE(savedCalls.empty());  // nothing was applied: not marked modified
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDOK; }, nullptr);
  EXPECT_EQ(Undo(), 1);
  EXPECT_EQ(ListCount(OperationList), 4);
  EXPECT_EQ(GetAxisRefCode(0, &r->start), RefAbsolute);  // as the question said
}

// The entry is recorded before the operation becomes the origin. Undo must therefore restore its
// name, clear gOps.origin and zero the user origin, and redo must set them again; x is 2 because
// Base() placed 20001 at 2, 2.
TEST_F(UndoTest, ModifyingTheOriginSwapsTheUserOriginBack) {
  Base();
  ListNode* n = GetOperationNode(20001);
  RecordUndo(n, UndoOperationModified, 0);
  std::strcpy(OperationOf(n)->placement->name, "ORIGIN");
  gOps.origin = n;
  SetUserOrigin(&OperationOf(n)->placement->startPos);
  Undo();
  EXPECT_EQ(gOps.origin, nullptr);
  EXPECT_TRUE(VecIsZero(&gPlacement.userOrigin));
  EXPECT_STREQ(OperationOf(n)->placement->name, "QX20001");
  Redo();
  EXPECT_EQ(gOps.origin, n);
  EXPECT_DOUBLE_EQ(gPlacement.userOrigin.x, 2);
}

TEST_F(UndoTest, DiscardingTheEntryOfAnAbandonedEdit) {
  RecordUndo(nullptr, UndoStockChanged, 0);
  EXPECT_EQ(DiscardLastUndo(), 1);
  EXPECT_EQ(ListCount(gUndo.history), 0);
  EXPECT_EQ(spy.enabled[kCmdUndo], 0);
  EXPECT_EQ(DiscardLastUndo(), 0);
  // Recording is refused with 0 for the kind 9, and also for a modified operation when no node is
  // given.
  EXPECT_EQ(RecordUndo(nullptr, 9, 0), 0);
  EXPECT_EQ(RecordUndo(nullptr, UndoOperationModified, 0), 0);
  // The first call returns 1 although the history has no entries left, and the second returns 0,
  // so the result is not a count of entries.
  EXPECT_EQ(ClearUndoHistory(), 1);
  EXPECT_EQ(ClearUndoHistory(), 0);
}

}  // namespace
