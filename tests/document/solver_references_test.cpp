// The solver's stock dimensions (near or far side an operation, one or two passes), references
// kept consistent (stale ids, folded alternates, deleted operations) and dimension edits.
#include "document/rebuild.h"
#include "document/selection.h"
#include "document/undo.h"
#include "solver_fixture.h"

namespace {

constexpr double kEps = 1e-9;

class SolverReferences : public SolverPart {
 protected:
  void SetUp() override {
    SolverPart::SetUp();
    SetAutoRebuild(0);  // the edits' rebuild is not what these cases look at
  }
  void TearDown() override {
    ClearUndoHistory();
    SelectionStateReset();
    RebuildStateReset();
    SolverPart::TearDown();
  }
  // The length measured from H's start (near side) to the stock's far edge, 3 long.
  static void LengthFromH() {
    PlacementPoint* b = &gStock.dims[StockDimLength];
    SetAxisRefCode(0, b, RefOpStart);
    b->alternateRef = kIdH;
    b->primaryRef = StockFaceXL;
    b->offsets[0] = 3;
  }
};

TEST_F(SolverReferences, StockLengthFromAnOperationsPoint) {
  for (bool outOfDate : {true, false}) {
    if (!outOfDate) gStock.flags &= ~StockModelOutOfDate;
    PlacementRecord* p = Punch(kIdP, 5, 4);  // before H in the list: it must wait for the length
    Refer(&p->start, 0, RefFarEdge, 0, -1);
    Punch(kIdH, 4, 4);
    LengthFromH();
    EXPECT_EQ(Solve(), 0) << outOfDate;
    EXPECT_NEAR(gStock.length, outOfDate ? 7 : 10, kEps);
    EXPECT_NEAR(p->startPos.x, outOfDate ? 6 : 9, kEps);
    EXPECT_EQ(gStock.dims[StockDimLength].resolved, 7u);
    EXPECT_FALSE(gStock.flags & StockModelOutOfDate);  // the far side is the stock: no second pass
    FreeTestOperations();
    gStock.length = 10;
    ResetStockReferences(&gStock, -1);
    gStock.flags |= StockModelOutOfDate;
  }
}

TEST_F(SolverReferences, StockLengthToAnOperationTakesASecondPass) {
  PlacementPoint* b = &gStock.dims[StockDimLength];
  SetAxisRefCode(0, b, RefOpStart);
  b->primaryRef = kIdH;
  b->alternateRef = StockFaceX0;
  b->offsets[0] = 9;
  PlacementRecord* h = Punch(kIdH, 1, 4);
  Refer(&h->start, 0, RefFarEdge, 0, -2);
  EXPECT_EQ(Solve(), 0);
  // First pass: H at 8, the length becomes 11 and asks for a pass with it; there H is at 9.
  EXPECT_NEAR(gStock.length, 11, kEps);
  EXPECT_NEAR(h->startPos.x, 9, kEps);
}

TEST_F(SolverReferences, AStockSizeThatWouldNotStayPositiveIsKept) {
  Punch(kIdH, -5, 4);  // 3 from H, left of the stock, to the far edge would need a length of -2
  LengthFromH();
  EXPECT_EQ(Solve(), 0);
  EXPECT_DOUBLE_EQ(gStock.length, 10);
}

TEST_F(SolverReferences, DeletingAReferencedOperation) {
  PlacementRecord* p = Punch(kIdP, 5, 4);
  Refer(&p->start, 0, RefFarEdge, 0, -1);
  Punch(kIdH, 4, 4);
  PlacementRecord* q = Punch(kIdC, 0, 0);
  Refer(&q->start, 0, RefOpStart, kIdH, 2.5);
  LengthFromH();
  ASSERT_EQ(Solve(), 0);
  ASSERT_NEAR(gStock.length, 7, kEps);
  ListNode* h = GetOperationNode(kIdH);
  EXPECT_TRUE(ClearReferencesTo(OperationList, h, 0));
  // An operation that goes along with H (selected) does not count.
  SelectOperation(GetOperationNode(kIdC));
  EXPECT_TRUE(ClearReferencesTo(OperationList, h, 0));  // the stock length still does
  ClearSelection();
  EXPECT_TRUE(ClearReferencesTo(OperationList, h, 1));
  const PlacementPoint& b = gStock.dims[StockDimLength];
  EXPECT_EQ(b.refWord, 0x41u);
  EXPECT_EQ(b.primaryRef, StockFaceXL);
  EXPECT_EQ(b.alternateRef, StockFaceX0);
  EXPECT_NEAR(b.offsets[0], 7, kEps);
  EXPECT_EQ(GetAxisRefCode(0, &q->start), RefAbsolute);
  EXPECT_EQ(q->start.primaryRef, 0u);
  EXPECT_NEAR(q->startPos.x, 6.5, kEps);  // where it was
  EXPECT_EQ(TestOperation(kIdC)->refNodes[RefNodeStartPrimary], nullptr);
  EXPECT_EQ(GetAxisRefCode(0, &p->start), RefFarEdge);
  EXPECT_FALSE(ClearReferencesTo(OperationList, h, 0));
}

TEST_F(SolverReferences, ReferencesFromAFileBeforeAnySolveAreFoundByTheirIds) {
  SlotA();
  PlacementRecord* h = Punch(kIdH, 3, 3);
  Refer(&h->end, 0, RefOpEnd, kIdA, 1);  // node pointers not set yet
  ASSERT_EQ(TestOperation(kIdH)->refNodes[RefNodeEndPrimary], nullptr);
  EXPECT_TRUE(ClearReferencesTo(OperationList, GetOperationNode(kIdA), 1));
  EXPECT_EQ(GetAxisRefCode(0, &h->end), RefAbsolute);
  EXPECT_EQ(h->end.primaryRef, 0u);
}

TEST_F(SolverReferences, AnAlternateStandingAloneBecomesThePrimary) {
  // A brake offset to its own outside radius, measured from A through the alternate: folding the
  // reference into the primary keeps the offset bits, so the brake stays where it was.
  struct Case {
    std::uint32_t code;
    bool alsoPrimary;
  } cases[] = {{RefOpStart | RefAlternate | RefBendOutside, false}, {RefOpStart | RefAlternate | RefBendOutside, true},
               {RefOpStart | RefBendOutside, false}};
  for (const Case& c : cases) {
    SlotA();
    PlacementRecord* b = BrakeB();
    Refer(&b->start, 0, c.code, kIdA, 1);
    if (c.alsoPrimary) b->start.primaryRef = kIdA;
    EXPECT_EQ(Solve(), 0);
    EXPECT_EQ(GetAxisRefCode(0, &b->start), RefOpStart | RefBendOutside) << c.code;
    EXPECT_EQ(b->start.primaryRef, kIdA);
    EXPECT_EQ(b->start.alternateRef, 0u);
    EXPECT_NEAR(b->startPos.x, 2 + 1 - 0.0575, kEps) << c.code;
    FreeTestOperations();
  }
}

TEST_F(SolverReferences, AStaleEndReferenceIsDroppedSilently) {
  PlacementRecord* h = Punch(kIdH, 3, 3);
  h->end.refWord = 0x0300C030u;
  Refer(&h->end, 0, RefOpEnd, 20099, 1);
  EXPECT_EQ(Solve(), 0);
  EXPECT_TRUE(MessageBoxLog().empty());
  EXPECT_EQ(GetAxisRefCode(0, &h->end), RefAbsolute);
  EXPECT_EQ(h->end.primaryRef, 0u);
}

TEST_F(SolverReferences, MovingAStockDimension) {
  struct Case {
    std::uint32_t code;
    double offset, delta, length, newOffset;
  } cases[] = {
      {RefOriginEdge, 10, -2, 12, 12},  // shown 10, entered 12
      {RefAbsolute, 4, 1, 9, 0},
      {RefOpStart, -3, 1, 11, -4},  // the size follows the new offset's sign
      {RefOpStart, 3, 1, 9, 2},
  };
  for (const Case& c : cases) {
    gStock.length = 10;
    PlacementPoint block = {};
    SetAxisRefCode(0, &block, c.code);
    block.offsets[0] = c.offset;
    EXPECT_EQ(MoveStockDimension(&block, 0, c.delta), 1) << c.code;
    EXPECT_NEAR(gStock.length, c.length, kEps) << c.code;
    EXPECT_NEAR(block.offsets[0], c.newOffset, kEps) << c.code;
  }
  gStock.length = 10;
  PlacementPoint block = {};
  SetAxisRefCode(0, &block, RefOriginEdge);
  block.offsets[0] = 10;
  EXPECT_EQ(MoveStockDimension(&block, 0, 10), 0);  // a length of 0 cannot be built
  EXPECT_DOUBLE_EQ(gStock.length, 10);
  EXPECT_DOUBLE_EQ(block.offsets[0], 10);
}

TEST_F(SolverReferences, EditingADimensionMovesTheSelectedOperation) {
  PlacementRecord* h = Punch(kIdH, 1, 4);
  Refer(&h->start, 0, RefOriginEdge, 0, 1);
  ASSERT_EQ(Solve(), 0);
  gOps.selected = GetOperationNode(kIdH);
  gStock.flags &= ~StockModelOutOfDate;
  EXPECT_EQ(MoveOperationByDimension(PointStart, 0, 1.0, 1.0, 0), 0);  // the value it shows
  EXPECT_EQ(gUndo.history, nullptr);
  EXPECT_FALSE(gStock.flags & StockModelOutOfDate);
  EXPECT_EQ(MoveOperationByDimension(PointStart, 0, 1.0, 2.0, 0), 1);
  EXPECT_NEAR(h->startPos.x, 2, kEps);
  EXPECT_NEAR(h->start.offsets[0], 2, kEps);
  EXPECT_TRUE(gStock.flags & StockModelOutOfDate);
  ASSERT_EQ(ListCount(gUndo.history), 1);
  EXPECT_EQ(static_cast<UndoEntry*>(ListHead(gUndo.history)->data)->kind, UndoOperationModified);
  // The stock selected: its length block moves, recorded as a stock change.
  gOps.selected = kStockNode;
  EXPECT_EQ(MoveOperationByDimension(PointStart, 0, 10.0, 12.0, 0), 1);
  EXPECT_NEAR(gStock.length, 12, kEps);
  EXPECT_EQ(static_cast<UndoEntry*>(ListTail(gUndo.history)->data)->kind, UndoStockChanged);
  // Reversed dimensions move the other way.
  gOps.selected = GetOperationNode(kIdH);
  EXPECT_EQ(MoveOperationByDimension(PointStart, 0, 2.0, 3.0, 1), 1);
  EXPECT_NEAR(h->startPos.x, 1, kEps);
}

TEST_F(SolverReferences, MeasuringADimension) {
  BrakeB();
  PlacementRecord* b = TestOperation(kIdB)->placement;
  Refer(&b->start, 0, RefOriginEdge | RefBendOutside, 0, 5);
  ASSERT_EQ(Solve(), 0);
  int mode = 1;
  double value = 0;
  EXPECT_EQ(MeasureDimension(0, PointStart, &b->startPos, b, &mode, &value), 1);
  EXPECT_NEAR(value, 5, kEps);  // the distance less the (negative) bend shift
  mode = 0;
  const Vec3 nearFar = {8.5, 0, 0};
  EXPECT_EQ(MeasureDimension(0, PointStart, &nearFar, b, &mode, &value), 1);
  EXPECT_EQ(mode, 2);
  b->start.refWord |= RefPolar;
  EXPECT_EQ(MeasureDimension(1, PointStart, &b->startPos, b, &mode, &value), 1);
  EXPECT_NEAR(value, 90, kEps);
}

}  // namespace
