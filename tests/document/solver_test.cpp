// The reference solver over the fixture part: absolute, stock-edge, centred, own-start and
// operation references, alternates, polar and local frames, bend shifts, circular references.
#include <cmath>

#include "solver_fixture.h"

namespace {

constexpr double kEps = 1e-9;

TEST_F(SolverPart, AbsoluteStandsAndIsMarkedResolved) {
  PlacementRecord* h = Punch(kIdH, 3.3, 4);
  EXPECT_EQ(Solve(), 0);
  EXPECT_DOUBLE_EQ(h->startPos.x, 3.3);
  EXPECT_EQ(h->start.resolved, 7u);
  EXPECT_TRUE(TestOperation(kIdH)->flags & OpResolved);
  // One axis on its own: nothing moves.
  h->start.resolved = 0;
  GetDimensionFrame(h, PointStart, nullptr);
  const Vec3 u = {1, 0, 0};
  EXPECT_EQ(ResolveAxis(h, TestOperation(kIdH), PointStart, &u, 0), 0);
  EXPECT_EQ(h->start.resolved, 1u);
}

TEST_F(SolverPart, StockEdgeReferences) {
  struct Case {
    const char* name;
    std::uint32_t code;
    double value, x0, expected;
  } cases[] = {
      {"origin edge", RefOriginEdge, 1, 5, 1},
      {"far edge", RefFarEdge, -1, 5, 9},
      {"nearer edge, inside", RefNearerEdge, 1.5, 3, 1.5},
      {"nearer edge, inside, negative value: the far edge", RefNearerEdge, -1.5, 3, 8.5},
      {"nearer edge, value 0: onto the nearer edge", RefNearerEdge, 0, 3, 0},
      {"nearer edge, outside: the nearer by magnitude", RefNearerEdge, 1.5, -2, 1.5},
      {"nearer edge, positive value near the far edge: from the origin edge", RefNearerEdge, 1, 8, 1},
  };
  for (const Case& c : cases) {
    PlacementRecord* h = Punch(kIdH, c.x0, 4);
    Refer(&h->start, 0, c.code, 0, c.value);
    EXPECT_EQ(Solve(), 0) << c.name;
    EXPECT_NEAR(h->startPos.x, c.expected, kEps) << c.name;
    EXPECT_NEAR(h->endPos.x, c.expected, kEps) << c.name;  // the end follows its own start
    // Solved again it stays.
    EXPECT_EQ(Solve(), 0) << c.name;
    EXPECT_NEAR(h->startPos.x, c.expected, kEps) << c.name;
    FreeTestOperations();
  }
}

TEST_F(SolverPart, FarEdgeWaitsForTheStockLength) {
  PlacementRecord* h = Punch(kIdH, 5, 4);
  Refer(&h->start, 0, RefFarEdge, 0, -1);
  // The length is measured from an operation that never resolves: the far edge is not known.
  gStock.dims[StockDimLength].alternateRef = 20099;
  gStock.dims[StockDimLength].primaryRef = StockFaceXL;
  ListNode* first = nullptr;
  EXPECT_EQ(Solve(&first), kCircularReference);
  EXPECT_EQ(first, GetOperationNode(kIdH));
  EXPECT_EQ(h->start.resolved, 6u);
  EXPECT_DOUBLE_EQ(h->startPos.x, 5);
}

TEST_F(SolverPart, CentredMovesOnceAndKeepsItsOffset) {
  // A slot of extent 2 whose middle lies at x = 3 on a stock of length 10.
  PlacementRecord* s = AddTestOperation(kIdH, MachinePunch, nullptr, {2, 4, 0}, {4, 4, 0.06});
  s->end.offsets[0] = 2;
  s->end.offsets[2] = 0.06;
  Refer(&s->start, 0, RefCentred, 0, 0);
  EXPECT_EQ(Solve(), 0);
  EXPECT_NEAR(s->startPos.x, 4, kEps);
  EXPECT_NEAR(s->endPos.x, 6, kEps);
  EXPECT_NEAR(s->start.offsets[0], 2, kEps);
  EXPECT_EQ(Solve(), 0);
  EXPECT_NEAR(s->startPos.x, 4, kEps);
  EXPECT_NEAR(s->start.offsets[0], 2, kEps);
}

TEST_F(SolverPart, OwnStartInTheWorldAndInTheLocalFrame) {
  // Not in the local frame: the offsets are world components.
  PlacementRecord* h = Punch(kIdH, 3, 3);
  h->end.refWord = 0x0300C030u;
  h->end.offsets[0] = 2;
  h->end.offsets[1] = 1;
  EXPECT_EQ(Solve(), 0);
  EXPECT_NEAR(h->endPos.x, 5, kEps);
  EXPECT_NEAR(h->endPos.y, 4, kEps);
  FreeTestOperations();
  // In the local frame of a tool turned 90 degrees: the sign of the turn follows the direction.
  struct Case {
    double dz, ex, ey;
  } cases[] = {{-1, 3 - 1, 3 + 2}, {+1, 3 + 1, 3 - 2}};
  for (const Case& c : cases) {
    PlacementRecord* r = Punch(kIdH, 3, 3);
    r->direction = {0, 0, c.dz};
    r->rotation = 90;
    r->end.offsets[0] = 2;
    r->end.offsets[1] = 1;
    EXPECT_EQ(Solve(), 0);
    EXPECT_NEAR(r->endPos.x, c.ex, kEps) << c.dz;
    EXPECT_NEAR(r->endPos.y, c.ey, kEps) << c.dz;
    FreeTestOperations();
  }
}

TEST_F(SolverPart, FromAnotherOperationsStartCentreOrEnd) {
  struct Case {
    std::uint32_t code;
    double expected;
  } cases[] = {{RefOpStart, 3}, {RefOpCentre, 5}, {RefOpEnd, 7}};
  for (bool hFirst : {false, true}) {
    for (const Case& c : cases) {
      PlacementRecord* h = Punch(kIdH, 0.5, 4);
      SlotA(hFirst ? nullptr : ListHead(OperationList));  // A after H (sweep 2), or before it
      h->start.primaryRef = kIdA;
      Refer(&h->start, 0, c.code, kIdA, 1);
      EXPECT_EQ(Solve(), 0) << c.code;
      EXPECT_NEAR(h->startPos.x, c.expected, kEps) << c.code << " H first " << hFirst;
      EXPECT_EQ(TestOperation(kIdH)->refNodes[RefNodeStartPrimary], GetOperationNode(kIdA));
      FreeTestOperations();
    }
  }
}

TEST_F(SolverPart, AReferenceWaitsUntilItsPointIsResolved) {
  PlacementRecord* a = SlotA();
  PlacementRecord* h = Punch(kIdH, 0, 0);
  Refer(&h->start, 0, RefOpCentre, kIdA, 1);
  a->start.resolved = 7;
  a->end.resolved = 0;
  OperationRecord* op = TestOperation(kIdH);
  ResolveReferenceNodes(h, op, PointStart);
  h->start.resolved = 0;
  GetDimensionFrame(h, PointStart, nullptr);
  const Vec3 u = {1, 0, 0};
  EXPECT_EQ(ResolveAxis(h, op, PointStart, &u, 0), -1);  // the centre needs A's end
  EXPECT_EQ(h->start.resolved, 0u);
  SetAxisRefCode(0, &h->start, RefOpStart);
  EXPECT_EQ(ResolveAxis(h, op, PointStart, &u, 0), 1);  // the start is ready
  EXPECT_NEAR(h->startPos.x, 3, kEps);
}

TEST_F(SolverPart, ACentreWhoseEndWaitsOnALaterOperation) {
  // List A, H, C: A's end measures from C's end, H from A's centre.
  PlacementRecord* a = SlotA();
  PlacementRecord* h = Punch(kIdH, 0, 0);
  PlacementRecord* c = Punch(kIdC, 7, 5);
  Refer(&a->end, 0, RefOpEnd, kIdC, 1);
  Refer(&h->start, 0, RefOpCentre, kIdA, 1);
  EXPECT_EQ(Solve(), 0);
  EXPECT_NEAR(c->endPos.x, 7, kEps);
  EXPECT_NEAR(a->endPos.x, 8, kEps);
  EXPECT_NEAR(h->startPos.x, 6, kEps);  // midpoint 5, plus 1
}

TEST_F(SolverPart, PrimaryAndAlternate) {
  SlotA();
  PlacementRecord* c = Punch(kIdC, 7, 5);
  PlacementRecord* h = Punch(kIdH, 0, 0);
  Refer(&h->start, 0, RefOpStart, kIdA, 1);
  Refer(&h->start, 1, RefOpStart | RefAlternate, kIdC, 0.5);
  EXPECT_EQ(Solve(), 0);
  EXPECT_NEAR(h->startPos.x, 3, kEps);
  EXPECT_NEAR(h->startPos.y, 5.5, kEps);
  EXPECT_EQ(h->start.primaryRef, kIdA);
  EXPECT_EQ(h->start.alternateRef, kIdC);
  EXPECT_EQ(TestOperation(kIdH)->refNodes[RefNodeStartAlternate], GetOperationNode(kIdC));
  static_cast<void>(c);
}

TEST_F(SolverPart, PolarPointsKeepRectangularOffsets) {
  SlotA();
  PlacementRecord* h = Punch(kIdH, 0, 0);
  h->start.refWord |= RefPolar;
  Refer(&h->start, 0, RefOpStart, kIdA, 3);
  Refer(&h->start, 1, RefOpStart, kIdA, 4);
  EXPECT_EQ(Solve(), 0);
  EXPECT_NEAR(h->startPos.x, 5, kEps);
  EXPECT_NEAR(h->startPos.y, 6, kEps);
}

TEST_F(SolverPart, LocalFrameOfATurnedReference) {
  for (bool aFirst : {true, false}) {
    PlacementRecord* h = Punch(kIdH, 0, 0);
    PlacementRecord* a = SlotA(aFirst ? ListHead(OperationList) : nullptr);
    a->rotation = 90;
    h->start.refWord |= RefLocalFrame;
    h->start.bendShifts[2] = 30;  // the relative rotation
    Refer(&h->start, 0, RefOpStart, kIdA, 1);
    Refer(&h->start, 1, RefOpStart, kIdA, 0);
    EXPECT_EQ(Solve(), 0) << aFirst;
    // Frame X of A turned 90 degrees about (0, 0, -1) is +y.
    EXPECT_NEAR(h->startPos.x, 2, kEps) << aFirst;
    EXPECT_NEAR(h->startPos.y, 3, kEps) << aFirst;
    EXPECT_NEAR(h->rotation, 90 - 30, kEps) << aFirst;
    FreeTestOperations();
  }
}

TEST_F(SolverPart, QuarterTurnsAreRecognisedWhateverTheStoredRange) {
  // The stored range formula leaves 270 and -270 as they are; they are quarter turns all the same.
  for (double rotation : {90.0, 270.0, -270.0, -90.0}) {
    PlacementRecord* a = SlotA();
    a->rotation = rotation;
    PlacementRecord* h = Punch(kIdH, 2, 3);
    h->start.primaryRef = kIdA;
    SetAxisRefCode(0, &h->start, RefOpStart);
    SetAxisRefCode(1, &h->start, RefOriginEdge);
    SetLocalFrame(h, PointStart);
    EXPECT_EQ(GetAxisRefCode(0, &h->start), RefOriginEdge) << rotation;
    EXPECT_EQ(GetAxisRefCode(1, &h->start), RefOpStart) << rotation;
    FreeTestOperations();
  }
}

TEST_F(SolverPart, BendShifts) {
  // Brake B: inside 0.06 + thickness 0.06 less half the allowance 0.125 gives 0.0575 outside,
  // -0.0025 inside; measured towards +x from a reference on the left the shift is negative.
  struct Case {
    const char* name;
    std::uint32_t code;
    double shift, x;
  } cases[] = {
      {"from B's outside radius, no bend bits of its own", RefOpOutsideBend, -0.0575, 5.9425},
      {"from B's inside radius", RefOpInsideBend, 0.0025, 6.0025},
  };
  for (const Case& c : cases) {
    BrakeB();
    PlacementRecord* h = Punch(kIdH, 0, 4);
    Refer(&h->start, 0, c.code, kIdB, 1.0);
    EXPECT_EQ(Solve(), 0) << c.name;
    EXPECT_NEAR(h->start.bendShifts[0], c.shift, kEps) << c.name;
    EXPECT_NEAR(h->startPos.x, c.x, kEps) << c.name;
    // The shift is part of the value, not added again at every solve.
    EXPECT_EQ(Solve(), 0);
    EXPECT_NEAR(h->startPos.x, c.x, kEps) << c.name;
    FreeTestOperations();
  }
  // A brake's own outside offset from the origin edge; measuring gives the value back.
  PlacementRecord* b = BrakeB();
  Refer(&b->start, 0, RefOriginEdge | RefBendOutside, 0, 5);
  EXPECT_EQ(Solve(), 0);
  EXPECT_NEAR(b->start.bendShifts[0], -0.0575, kEps);
  EXPECT_NEAR(b->startPos.x, 4.9425, kEps);
  GetDimensionFrame(b, PointStart, nullptr);
  Vec3 u;
  AxisDirectionInFrame(0, &u);
  double offset, shift;
  MeasurePointAxis(b, PointStart, 0, &b->startPos, &u, &offset, &shift);
  EXPECT_NEAR(offset, 5, kEps);
}

TEST_F(SolverPart, CircularReferencesWithTheirResolvedWords) {
  struct Case {
    std::uint32_t endWord, startWord, endResolved;
  } cases[] = {
      {0x8300C030u, 6, 0},  // the local end needs its start fully resolved
      {0x0300C030u, 6, 6},  // a world end resolves Y and Z from its start
  };
  for (const Case& c : cases) {
    PlacementRecord* h1 = Punch(kIdH, 1, 1);
    PlacementRecord* h2 = Punch(kIdP, 2, 2);
    h1->end.refWord = h2->end.refWord = c.endWord;
    Refer(&h1->start, 0, RefOpStart, kIdP, 1);
    Refer(&h2->start, 0, RefOpStart, kIdH, 1);
    ListNode* first = nullptr;
    EXPECT_EQ(Solve(&first), kCircularReference);
    EXPECT_EQ(first, GetOperationNode(kIdH));
    for (PlacementRecord* r : {h1, h2}) {
      EXPECT_EQ(r->start.resolved, c.startWord);
      EXPECT_EQ(r->end.resolved, c.endResolved);
      EXPECT_FALSE(OperationOf(GetOperationNode(r->operationId))->flags & OpResolved);
    }
    FreeTestOperations();
  }
}

TEST_F(SolverPart, UnknownKindsAndDisabledOperations) {
  PlacementRecord* d = Punch(kIdP, 1, 1);
  PlacementRecord* h = Punch(kIdH, 1, 1);
  SetAxisRefCode(0, &d->start, 0x20);
  SetAxisRefCode(0, &h->start, 0x20);
  TestOperation(kIdP)->flags |= OpDisabled;
  ListNode* first = nullptr;
  EXPECT_EQ(Solve(&first), kCircularReference);
  EXPECT_EQ(first, GetOperationNode(kIdH));  // a disabled operation is never the one reported
  EXPECT_EQ(h->start.resolved, 6u);
}

TEST_F(SolverPart, AnEmptyListIsSolved) {
  ListNode* first = reinterpret_cast<ListNode*>(1);
  EXPECT_EQ(Solve(&first), 0);
  EXPECT_EQ(first, nullptr);
}

TEST_F(SolverPart, AStaleReferenceIsClearedOnceWithItsMessage) {
  PlacementRecord* h = Punch(kIdH, 2.5, 1);
  h->start.primaryRef = 20099;
  Refer(&h->start, 0, RefOpStart, 20099, 1);
  EXPECT_EQ(Solve(), 0);
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_EQ(MessageBoxLog()[0].text, "References to deleted operation will be cleared.\nUndo will not restore references.");
  EXPECT_EQ(GetAxisRefCode(0, &h->start), RefAbsolute);
  EXPECT_EQ(h->start.offsets[0], 0.0);
  EXPECT_EQ(h->start.primaryRef, 0u);
  EXPECT_DOUBLE_EQ(h->startPos.x, 2.5);
  EXPECT_EQ(Solve(), 0);
  EXPECT_EQ(MessageBoxLog().size(), 1u);
}

TEST_F(SolverPart, RotationFromTheEnds) {
  struct Case {
    std::uint32_t shapeClass;
    double dz, rotation;
  } cases[] = {{2, -1, 135}, {1, -1, 45}, {2, +1, 45}, {1, +1, 135}};
  for (const Case& c : cases) {
    ToolRecord tool = {};
    tool.machineKind = MachinePunch;
    tool.tool.shapeWord = c.shapeClass << 24;
    PlacementRecord* r = AddTestOperation(kIdH, MachinePunch, &tool, {0, 0, 0}, {2, 2, 0});
    r->end.refWord = 0;  // absolute, not in the local frame
    r->direction = {0, 0, c.dz};
    EXPECT_EQ(Solve(), 0);
    EXPECT_NEAR(r->rotation, c.rotation, kEps) << c.shapeClass << " " << c.dz;
    FreeTestOperations();
  }
}

TEST_F(SolverPart, HeightsFromTheDirection) {
  for (double dz : {-1.0, 1.0}) {
    PlacementRecord* r = Punch(kIdH, 1, 1);
    r->direction = {0, 0, dz};
    r->end.refWord = 0;
    r->startPos.z = r->endPos.z = 5;
    EXPECT_EQ(Solve(nullptr, 1), 0);
    EXPECT_DOUBLE_EQ(r->startPos.z, dz < 0 ? 0.06 : 0.0);
    EXPECT_DOUBLE_EQ(r->endPos.z, dz < 0 ? 0.0 : 0.06);
    FreeTestOperations();
  }
}

TEST_F(SolverPart, TheOriginOperationSetsTheUserOrigin) {
  PlacementRecord* h = Punch(kIdH, 2, 1);
  std::strcpy(h->name, "ORIGIN");
  Refer(&h->start, 0, RefOriginEdge, 0, 3);
  EXPECT_EQ(Solve(), 0);
  EXPECT_NEAR(gPlacement.userOrigin.x, 3, kEps);
  EXPECT_NEAR(gPlacement.userOrigin.y, 1, kEps);
}

}  // namespace

namespace {

TEST_F(SolverPart, CentringWaitsForTheStocksSize) {
  PlacementRecord* s = Punch(kIdH, 2, 4);
  Refer(&s->start, 0, RefCentred, 0, 0);
  gStock.dims[StockDimLength].alternateRef = 20099;  // a length that never resolves
  EXPECT_EQ(Solve(), kCircularReference);
  EXPECT_EQ(s->start.resolved, 6u);
  EXPECT_DOUBLE_EQ(s->startPos.x, 2);
}

}  // namespace
