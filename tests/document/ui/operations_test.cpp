// The list and tool functions that lean on undo, the selection and the rebuild: creating and
// freeing operations, adding and removing tools with their entries, stepping and rubber-band
// selection, the highlight's tool-bar choice, datum and origin changes, a brake's bend allowance.
#include <cmath>

#include "document/operation_marks.h"
#include "model/endpoints.h"
#include "ui_fixture.h"

namespace {

using Operations = DocumentUi;

const UndoEntry* Newest() { return gUndo.history ? static_cast<UndoEntry*>(ListTail(gUndo.history)->data) : nullptr; }

TEST_F(Operations, CreatingAndFreeingAnOperation) {
  auto* p = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
  std::memset(p, 0, sizeof *p);
  p->operationId = 20005;
  p->startPos = {1, 2, 0.06};
  p->endPos = {3, 2, 0.06};
  p->direction = {0, 0, -4};
  ListNode* first = AddPunch(5, 5);
  OperationRecord* op = CreateOperation(p, MachinePunch, nullptr, first, 0);
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(ListHead(OperationList)->data, op);  // before the given node
  EXPECT_EQ(op->operationId, 20005u);
  EXPECT_DOUBLE_EQ(op->direction.z, -1);  // normalised
  ASSERT_NE(op->startPoint, nullptr);
  EXPECT_DOUBLE_EQ(op->startPoint->point.x, 1);
  EXPECT_DOUBLE_EQ(op->endPoint->point.x, 3);
  OperationRecord* bare = CreateOperation(nullptr, MachineDrill, nullptr, nullptr, kBrakeExtraSize);
  EXPECT_EQ(bare->operationId, kOperationIdWithoutPlacement);
  EXPECT_EQ(ListTail(OperationList)->data, bare);
  EXPECT_EQ(OperationExtra(bare)[2], 0.0);
  // Freed with the list in TearDown: the sanitizer sees nothing left behind.
}

TEST_F(Operations, AddingAndRemovingTools) {
  AddPunch(1, 1);
  ClearUndoHistory();
  ToolRecord* listed = OperationOf(ListHead(OperationList))->tool;
  struct Case {
    const char* name;
    std::uint32_t code;
    const char* size;
    int useCount, force;
    bool added, appended, entry;
  } cases[] = {
      {"an equal tool with another rotation merges", 20300, "2500", 2, 0, true, false, false},
      {"a new tool is appended with its entry", 20300, "9999", 1, 0, true, true, true},
      {"forced: appended without an entry", 20300, "2500", 1, 1, true, true, false},
      {"no tool code", 0, "1", 1, 0, false, false, false},
      {"no use", 20300, "2", 0, 0, false, false, false},
  };
  for (const Case& c : cases) {
    ToolRecord t = {};
    t.toolCode = c.code;
    t.machineKind = MachinePunch;
    t.direction = {0, 0, -1};
    t.rotation = 30;
    t.useCount = c.useCount;
    std::strcpy(t.size.name, c.size);
    StampToolRecord(&t, 0);
    t.useCount = c.useCount;
    const int count = ListCount(ToolList);
    const int entries = ListCount(gUndo.history);
    ToolRecord* r = AddToolRecord(&t, c.force);
    EXPECT_EQ(r != nullptr, c.added) << c.name;
    EXPECT_EQ(ListCount(ToolList), count + (c.appended ? 1 : 0)) << c.name;
    EXPECT_EQ(ListCount(gUndo.history), entries + (c.entry ? 1 : 0)) << c.name;
    if (c.entry) {
      EXPECT_EQ(Newest()->kind, UndoToolAdded);
      EXPECT_TRUE(Newest()->flags & UndoMoreFollow);  // the operation that uses it follows
    }
    if (c.added && !c.appended) {
      EXPECT_EQ(r, listed);
      EXPECT_EQ(r->useCount, 3);
      EXPECT_EQ(r->rotation, 30);
    }
  }
  ToolRecord* last = static_cast<ToolRecord*>(ListLastData(ToolList));
  RemoveToolRecord(last, 0, 1);
  EXPECT_EQ(Newest()->kind, UndoToolRemoved);
  EXPECT_TRUE(Newest()->flags & UndoMoreFollow);
  EXPECT_EQ(ListFind(ToolList, last), nullptr);  // unlinked, owned by its entry
}

TEST_F(Operations, SteppingThroughTheOperationsAndTheStock) {
  spy.toolBarChoices = 0;
  SelectNextOperation(1);  // an empty list: a beep and nothing else
  EXPECT_EQ(gOps.selected, nullptr);
  ASSERT_FALSE(MessageBoxLog().empty());
  EXPECT_TRUE(MessageBoxLog().back().beep);
  ListNode* a = AddPunch(1, 1);
  ListNode* b = AddPunch(2, 2);
  SelectNextOperation(1);
  EXPECT_EQ(gOps.selected, a);
  EXPECT_TRUE(IsNodeSelected(a));
  EXPECT_EQ(spy.toolBarChoices, 1);  // the highlight chose the operation's tool
  SelectNextOperation(1);
  EXPECT_EQ(gOps.selected, b);
  EXPECT_FALSE(IsNodeSelected(a));  // without Ctrl the selection is replaced
  SelectNextOperation(1);
  EXPECT_EQ(gOps.selected, kStockNode);  // past the end: the stock
  EXPECT_EQ(CountSelectedOperations(), 0);
  SelectNextOperation(1);
  EXPECT_EQ(gOps.selected, a);  // from the stock forwards: the first
  SelectNextOperation(0);
  EXPECT_EQ(gOps.selected, kStockNode);  // backwards from the first: the stock
  SelectNextOperation(0);
  EXPECT_EQ(gOps.selected, b);  // from the stock backwards: the last
}

TEST_F(Operations, SelectingInARubberBand) {
  ListNode* a = AddPunch(1, 1);
  ListNode* b = AddPunch(2, 2);
  ListNode* c = AddPunch(3, 3);
  struct Marker {
    ListNode* node;
    RECT rect;
  } markers[] = {{a, {10, 10, 21, 21}}, {b, {30, 30, 41, 41}}, {c, {50, 50, 61, 61}}};
  for (Marker& m : markers) {
    OperationOf(m.node)->markerRect = m.rect;
    OperationOf(m.node)->flags |= OpMarkerShown;
  }
  const RECT band = {5, 5, 41, 60};  // b's corner lies on the right edge: outside
  EXPECT_TRUE(SelectOperationsInRect(&band));
  EXPECT_TRUE(IsNodeSelected(a));
  EXPECT_FALSE(IsNodeSelected(b));
  EXPECT_FALSE(IsNodeSelected(c));
  EXPECT_EQ(gOps.selected, a);
  const RECT wide = {0, 0, 100, 100};
  OperationOf(b)->flags &= ~OpMarkerShown;  // not on screen: never picked
  EXPECT_TRUE(SelectOperationsInRect(&wide));
  EXPECT_EQ(CountSelectedOperations(), 2);
  EXPECT_EQ(gOps.selected, c);
  const RECT none = {200, 200, 300, 300};
  EXPECT_FALSE(SelectOperationsInRect(&none));
  EXPECT_EQ(CountSelectedOperations(), 0);
}

TEST_F(Operations, ChangingTheDatum) {
  ListNode* n = AddPunch(2, 2);
  OperationRecord* op = OperationOf(n);
  op->tool->size.datumA[0] = 5000;
  PlacementRecord* r = op->placement;
  EXPECT_EQ(SetPlacementDatum(op, 0), 0);  // the datum it has
  EXPECT_EQ(SetPlacementDatum(op, 1), 1);
  EXPECT_DOUBLE_EQ(r->startPos.x, 2.5);
  EXPECT_DOUBLE_EQ(r->endPos.x, 1.5);
  EXPECT_DOUBLE_EQ(r->end.offsets[0], -1.0);  // once for the end, once for the start it hangs on
  EXPECT_EQ(r->flags, PlacementDatumA);
  EXPECT_EQ(SetPlacementDatum(op, 1), 0);
  ListNode* brake = AddBrake(5);
  EXPECT_EQ(SetPlacementDatum(OperationOf(brake), 1), 0);  // brakes have no datum
}

TEST_F(Operations, TheOriginOperation) {
  ListNode* a = AddPunch(1, 1);
  ListNode* b = AddPunch(2, 3);
  ClearUndoHistory();
  PlacementRecord* ra = OperationOf(a)->placement;
  PlacementRecord* rb = OperationOf(b)->placement;
  EXPECT_EQ(SetOriginOperation(OperationOf(a), ra, a), 1);
  EXPECT_STREQ(ra->name, "ORIGIN");
  EXPECT_DOUBLE_EQ(gPlacement.userOrigin.x, 1);
  EXPECT_EQ(SetOriginOperation(OperationOf(a), ra, a), 0);
  // Another one while a is the origin: the question; Cancel gives b back its own name only.
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDCANCEL; }, nullptr);
  std::strcpy(rb->name, "ORIGIN");
  EXPECT_EQ(SetOriginOperation(OperationOf(b), rb, b), 0);
  EXPECT_STREQ(rb->name, "QX20001");
  EXPECT_EQ(gOps.origin, a);
  EXPECT_EQ(gUndo.history, nullptr);
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDOK; }, nullptr);
  EXPECT_EQ(SetOriginOperation(OperationOf(b), rb, b), 1);
  EXPECT_EQ(gOps.origin, b);
  EXPECT_STREQ(ra->name, "QX20000");
  EXPECT_DOUBLE_EQ(gPlacement.userOrigin.y, 3);
  ASSERT_EQ(ListCount(gUndo.history), 1);
  EXPECT_EQ(Newest()->kind, UndoOperationModified);
  EXPECT_TRUE(Newest()->flags & UndoMoreFollow);  // the caller's own entry continues the group
  EXPECT_EQ(SetOriginOperation(OperationOf(b), rb, nullptr), 1);  // taken away
  EXPECT_STREQ(rb->name, "QX20001");
  EXPECT_TRUE(VecIsZero(&gPlacement.userOrigin));
}

TEST_F(Operations, ABrakesRadiusAndAllowanceFromTheStock) {
  ListNode* n = AddBrake(5);
  OperationRecord* op = OperationOf(n);
  EXPECT_EQ(UpdateBendAllowanceIfBrake(op->placement, op, &gStock, op->tool), 1);
  const double* tail = OperationExtra(op);
  const double r = 1250 * 0.0001 / 2, k = 0.4, t = 0.06, angle = 3.141592653589793 / 2;
  EXPECT_NEAR(tail[0], r, 1e-12);
  EXPECT_NEAR(tail[1], (k * t + r) * angle, 1e-12);  // A = (K T + r) theta
  EXPECT_DOUBLE_EQ(tail[2], t);
}

TEST_F(Operations, TheCurrentToolsOutlineForTheView) {
  EXPECT_EQ(RebuildCurrentToolOutline(), 0);  // no tool chosen
  CurrentTool.toolCode = 20300;
  CurrentTool.machineKind = MachinePunch;
  CurrentTool.tool.shapeWord = 20300;
  CurrentTool.size.sizes[0] = 5000;
  CurrentTool.direction = {1, 0, 0};
  EXPECT_EQ(RebuildCurrentToolOutline(), 1);
  EXPECT_DOUBLE_EQ(CurrentTool.direction.z, -1);  // the isometric view places downwards
  ASSERT_NE(CurrentTool.outline, nullptr);
  Curve3D* first = CurrentTool.outline;
  EXPECT_EQ(RebuildCurrentToolOutline(), 1);
  EXPECT_NE(CurrentTool.outline, nullptr);
  static_cast<void>(first);  // replaced and freed: the sanitizer would see a leak or a double free
}

}  // namespace
