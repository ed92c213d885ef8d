// Dropping a dragged dimension end on an operation: the nearest point rule, the selected point's
// new reference and offset, the stock's length measured from an operation, on a flat and a folded face.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "document/document_links.h"
#include "document/operation_drop.h"
#include "document/rebuild.h"
#include "document/undo.h"
#include "kernel/xform.h"
#include "model/endpoints.h"
#include "model/part_model.h"
#include "solver_fixture.h"

namespace {

int gMarked = 0;

// The start endpoints of the operations lie on one sheet face: the plane z = 0, flat or turned a
// quarter about Z by the fold (flat (x, y) lands at (-y, x)).
class DropOnOperation : public SolverPart {
 protected:
  void SetUp() override {
    SolverPart::SetUp();
    SetAutoRebuild(0);
    gMarked = 0;
    gDocumentLinks.setDocumentSaved = [](int saved) { gMarked += saved == 0; };
    face.normal = {0, 0, 1};
    face.offset = 0.0;
    edge.faceA = &face;
    endpoint.edge = &edge;
  }
  void TearDown() override {
    for (ListNode* n = ListHead(OperationList); n; n = n->next) OperationOf(n)->startPoint = nullptr;
    ClearUndoHistory();
    SolverPart::TearDown();
  }
  void OnTheFace(std::uint32_t id) {
    endpoint = {};
    endpoint.edge = &edge;
    TestOperation(id)->startPoint = &endpoint;
  }
  void Fold() {
    const Vec3 origin = {0, 0, 0}, z = {0, 0, 1};
    XformRotation(&origin, &z, 0.0, 1.0, &fold);
    face.xform = &fold;
  }
  int History() { return gUndo.history ? static_cast<int>(ListCount(gUndo.history)) : 0; }

  ModelFace face = {};
  ModelEdge edge = {};
  OperationEndpoint endpoint = {};
  Xform fold = {};
};

DropRay Down(double x, double y, int folded = 0) { return DropRay{{x, y, 10}, {0, 0, -1}, folded}; }

TEST_F(DropOnOperation, TheNearestPointOfTheTargetWinsByTheRule) {
  PlacementRecord* a = SlotA();  // (2, 2) to (6, 2), centre (4, 2)
  PlacementRecord* h = Punch(kIdH, 3, 5);
  struct Case {
    const char* name;
    bool withRecord;
    bool polar;
    Vec3 Q;
    int axis;
    std::uint32_t code;
    double offset;  // P = (3, 5) minus the winner's coordinate
  } cases[] = {
      {"rectangular, the end nearer along X", true, false, {5.8, 9, 0}, 0, RefOpEnd, 3 - 6.0},
      {"rectangular, the centre strictly nearer", true, false, {4.2, 2, 0}, 0, RefOpCentre, 3 - 4.0},
      {"rectangular tie along Y, the start not strictly nearer: the end", true, false, {4, 7, 0}, 1, RefOpEnd, 5 - 2.0},
      {"rectangular tie along Y, the start strictly nearer", true, false, {2.5, 7, 0}, 1, RefOpStart, 5 - 2.0},
      {"polar: the centre when not farther than the nearer end", true, true, {3, 2, 0}, 0, RefOpCentre, 3 - 4.0},
      {"polar: the start strictly nearer in space", true, true, {1.5, 2, 0}, 0, RefOpStart, 3 - 2.0},
      {"without a record: the start on a tie along Y", false, false, {6.5, 7, 0}, 1, RefOpStart, 5 - 2.0},
  };
  for (const Case& c : cases) {
    h->start.refWord = c.polar ? RefPolar : 0;
    GetDimensionFrame(h, PointStart, nullptr);  // the world frame: the start is in the universal frame
    std::uint32_t code = 0;
    double offset = 0;
    const Vec3 P = h->startPos;
    PickReferencePoint(c.withRecord ? h : nullptr, a, PointStart, c.axis, &P, &c.Q, &code, &offset);
    EXPECT_EQ(code, c.code) << c.name;
    EXPECT_DOUBLE_EQ(offset, c.offset) << c.name;
  }
}

TEST_F(DropOnOperation, APointDroppedOnAnOperationIsMeasuredFromItsNearestPoint) {
  for (int folded : {0, 1}) {
    FreeTestOperations();
    ClearUndoHistory();
    face.xform = nullptr;
    SlotA();
    PlacementRecord* h = Punch(kIdH, 3, 5);
    OnTheFace(kIdH);
    gOps.selected = GetOperationNode(kIdH);
    // Near A's end (6, 2) on the flat sheet; on the folded face that spot is seen at (-2, 5.8).
    DropRay ray = Down(5.8, 2.0);
    if (folded) {
      Fold();
      ray = Down(-2.0, 5.8, 0);
    }
    gMarked = 0;
    ASSERT_EQ(ReferenceByDrop(nullptr, GetOperationNode(kIdA), PointStart, 0, 0, &ray, 0), 1) << folded;
    EXPECT_EQ(GetAxisRefCode(0, &h->start), RefOpEnd) << folded;
    EXPECT_EQ(h->start.primaryRef, kIdA) << folded;
    EXPECT_DOUBLE_EQ(h->start.offsets[0], -3.0) << folded;
    EXPECT_EQ(History(), 1);
    EXPECT_EQ(gMarked, 1);
    // The solver keeps the hole 3 left of A's end, wherever A's end goes.
    ASSERT_EQ(Solve(), 0);
    EXPECT_NEAR(h->startPos.x, TestOperation(kIdA)->placement->endPos.x - 3.0, 1e-9) << folded;
    ASSERT_EQ(Undo(), 1);
    const PlacementRecord* back = TestOperation(kIdH)->placement;  // the entry swaps the records
    EXPECT_EQ(GetAxisRefCode(0, &back->start), RefAbsolute);
    EXPECT_EQ(back->start.primaryRef, 0u);
  }
}

TEST_F(DropOnOperation, AStartOnItsOwnOperationDoesNothingAnEndTakesItsOwnStart) {
  PlacementRecord* a = SlotA();
  OnTheFace(kIdA);
  gOps.selected = GetOperationNode(kIdA);
  DropRay ray = Down(2.1, 2.0);
  const PlacementRecord before = *a;
  EXPECT_EQ(ReferenceByDrop(nullptr, gOps.selected, PointStart, 0, 0, &ray, 0), 0);
  EXPECT_EQ(std::memcmp(&before, a, sizeof before), 0);
  EXPECT_EQ(History(), 0);
  ASSERT_EQ(ReferenceByDrop(nullptr, gOps.selected, PointEnd, 0, 0, &ray, 0), 1);
  EXPECT_EQ(GetAxisRefCode(0, &a->end), RefOwnStart);
  EXPECT_DOUBLE_EQ(a->end.offsets[0], 4.0);  // the end is 4 along X from its own start
  ASSERT_EQ(Solve(), 0);
  EXPECT_NEAR(a->endPos.x - a->startPos.x, 4.0, 1e-9);
}

// Ctrl: the hole keeps its reference, and on OK to the stock question the length's dimension runs
// from A to the hole; Cancel changes nothing and records nothing.
TEST_F(DropOnOperation, ACtrlDropCarriesTheNewRelationToTheStock) {
  for (int answer : {IDOK, IDCANCEL}) {
    FreeTestOperations();
    ClearUndoHistory();
    ResetStockReferences(&gStock, -1);
    ResetMessageBoxesForTest();
    static int asked;
    asked = 0;
    SetMessageBoxHook([](const MessageBoxCall&, void* a) { ++asked; return *static_cast<int*>(a); }, &answer);
    SlotA();
    PlacementRecord* h = Punch(kIdH, 3, 5);
    OnTheFace(kIdH);
    gOps.selected = GetOperationNode(kIdH);
    const PlacementPoint before = h->start;
    const PlacementPoint length = gStock.dims[0];
    DropRay ray = Down(5.8, 2.0);
    EXPECT_EQ(ReferenceByDrop(nullptr, GetOperationNode(kIdA), PointStart, 0, MK_CONTROL, &ray, 0), answer == IDOK)
        << answer;
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(std::memcmp(&before, &h->start, sizeof before), 0) << "the hole keeps its reference";
    if (answer == IDOK) {
      EXPECT_EQ(gStock.dims[0].primaryRef, kIdA);
      EXPECT_EQ(gStock.dims[0].alternateRef, kIdH);
      EXPECT_EQ(History(), 1);
      ASSERT_EQ(Undo(), 1);
    } else {
      EXPECT_EQ(History(), 0);
    }
    EXPECT_EQ(std::memcmp(&length, &gStock.dims[0], sizeof length), 0) << answer;
  }
}

// The stock's length measured from an operation: a folded drop is carried back by the face's
// transform, so the same spot picks the same point of the target folded and unfolded.
TEST_F(DropOnOperation, TheStockLengthDroppedOnAnOperationKeepsItsValue) {
  for (int folded : {0, 1}) {
    FreeTestOperations();
    ClearUndoHistory();
    ResetStockReferences(&gStock, -1);
    face.xform = nullptr;
    SlotA();
    OnTheFace(kIdA);
    gOps.selected = kStockNode;
    DropRay ray = Down(5.8, 2.0);
    if (folded) {
      Fold();
      ray = Down(-2.0, 5.8, 0);
    }
    ASSERT_EQ(ReferenceStockDimension(nullptr, GetOperationNode(kIdA), 0, &ray, 0), 1) << folded;
    const PlacementPoint& b = gStock.dims[0];
    EXPECT_EQ(GetAxisRefCode(0, &b), RefOpEnd) << folded;
    EXPECT_EQ(b.alternateRef, kIdA);
    EXPECT_DOUBLE_EQ(b.offsets[0], 10.0 - 6.0) << folded;  // the far edge at 10, A's end at 6
    ASSERT_EQ(Solve(), 0);
    EXPECT_NEAR(gStock.length, TestOperation(kIdA)->placement->endPos.x + 4.0, 1e-9) << folded;
    EXPECT_EQ(History(), 1);
  }
}

}  // namespace
