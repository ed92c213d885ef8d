// Dropping a dragged dimension on a stock side face: the selected hole's axis measured from that
// edge, or with Ctrl held the edge relation carried to the stock's length or width, flat and folded.
#include <gtest/gtest.h>

#include <cstring>

#include "document/document_links.h"
#include "document/reference_drop.h"
#include "document/rebuild.h"
#include "document/undo.h"
#include "kernel/xform.h"
#include "model/part_model.h"
#include "solver_fixture.h"

namespace {

int gMarked = 0;
int gAsked = 0;
int gAnswer = IDOK;

// The hole H at (3, 5) on the 10 x 8 stock, measured from the origin edges on both axes, selected.
class DropOnStockEdge : public SolverPart {
 protected:
  void SetUp() override {
    SolverPart::SetUp();
    SetAutoRebuild(0);
    node.data = &face;
  }
  void TearDown() override {
    ClearUndoHistory();
    SolverPart::TearDown();
  }
  PlacementRecord* Start(int answer) {
    FreeTestOperations();
    ClearUndoHistory();
    gStock.length = 10;
    gStock.width = 8;
    ResetStockReferences(&gStock, -1);
    gMarked = gAsked = 0;
    gAnswer = answer;
    gDocumentLinks.setDocumentSaved = [](int saved) { gMarked += saved == 0; };
    SetMessageBoxHook([](const MessageBoxCall&, void*) { ++gAsked; return gAnswer; }, nullptr);
    PlacementRecord* h = Punch(kIdH, 3, 5);
    Refer(&h->start, 0, RefOriginEdge, 0, 3.0);
    Refer(&h->start, 1, RefOriginEdge, 0, 5.0);
    gOps.selected = GetOperationNode(kIdH);
    return h;
  }
  // The side face by its id; folded, it carries a quarter turn about Z as a bent flange would.
  ListNode* Side(std::uint32_t id, bool folded) {
    face = {};
    face.faceId = id;
    if (folded) {
      const Vec3 origin = {0, 0, 0}, z = {0, 0, 1};
      XformRotation(&origin, &z, 0.0, 1.0, &fold);
      face.xform = &fold;
    }
    return &node;
  }
  static int History() { return gUndo.history ? static_cast<int>(ListCount(gUndo.history)) : 0; }

  ModelFace face = {};
  ListNode node = {};
  Xform fold = {};
};

struct EdgeCase {
  const char* name;
  std::uint32_t faceId;
  int axis;
  double held;  // the far edge's distance from the hole along the axis: 10 - 3, 8 - 5
};
const EdgeCase kFarEdges[] = {
    {"the far end of the length", StockFaceXL, 0, 7.0},
    {"the far side of the width", StockFaceYW, 1, 3.0},
};

// Without Ctrl the hole's axis is measured from the far edge (3 - 10, 5 - 8) in one entry of its
// own; the solver leaves it where it is. The face's fold does not enter: the value is the flat one.
TEST_F(DropOnStockEdge, APlainDropMeasuresTheAxisFromTheEdge) {
  for (bool folded : {false, true}) {
    for (const EdgeCase& c : kFarEdges) {
      PlacementRecord* h = Start(IDOK);
      const PlacementRecord before = *h;
      ASSERT_EQ(ReferenceStockEdgeByDrop(nullptr, Side(c.faceId, folded), PointStart, c.axis, 0), 1) << c.name;
      EXPECT_EQ(GetAxisRefCode(c.axis, &h->start), RefFarEdge) << c.name;
      EXPECT_DOUBLE_EQ(h->start.offsets[c.axis], -c.held) << c.name << " " << folded;
      EXPECT_EQ(GetAxisRefCode(1 - c.axis, &h->start), RefOriginEdge) << "the other axis is left alone";
      EXPECT_EQ(gAsked, 0);
      EXPECT_EQ(History(), 1);
      EXPECT_EQ(gMarked, 1);
      ASSERT_EQ(Solve(), 0);
      EXPECT_NEAR(VecComponent(&h->startPos, c.axis), c.axis == 0 ? 3.0 : 5.0, 1e-9) << c.name;
      ASSERT_EQ(Undo(), 1);
      EXPECT_EQ(std::memcmp(&before.start, &TestOperation(kIdH)->placement->start, sizeof before.start), 0) << c.name;
    }
  }
}

// With Ctrl and OK to the stock question the hole keeps its reference and the stock's dimension
// holds the far edge at the hole's distance: moving the hole by 1 then resizes the stock by 1. One
// entry, the stock's; Undo gives the stock back.
TEST_F(DropOnStockEdge, ACtrlDropCarriesTheEdgeRelationToTheStock) {
  for (bool folded : {false, true}) {
    for (const EdgeCase& c : kFarEdges) {
      PlacementRecord* h = Start(IDOK);
      const PlacementPoint start = h->start;
      const StockRecord stock = gStock;
      ASSERT_EQ(ReferenceStockEdgeByDrop(nullptr, Side(c.faceId, folded), PointStart, c.axis, MK_CONTROL), 1) << c.name;
      EXPECT_EQ(gAsked, 1);
      EXPECT_EQ(std::memcmp(&start, &h->start, sizeof start), 0) << "the hole keeps its reference";
      const PlacementPoint& b = gStock.dims[c.axis];
      EXPECT_EQ(GetAxisRefCode(c.axis, &b), RefOpStart) << c.name;
      EXPECT_EQ(b.alternateRef, kIdH) << c.name;
      EXPECT_EQ(b.primaryRef, c.faceId) << c.name;
      EXPECT_DOUBLE_EQ(b.offsets[c.axis], c.held) << c.name << " " << folded;
      EXPECT_EQ(History(), 1) << "one entry, the stock's";
      EXPECT_EQ(gMarked, 1);
      const double size = c.axis == 0 ? gStock.length : gStock.width;
      h->start.offsets[c.axis] += 1.0;
      gStock.flags |= StockModelOutOfDate;
      ASSERT_EQ(Solve(), 0);
      EXPECT_NEAR(c.axis == 0 ? gStock.length : gStock.width, size + 1.0, 1e-9) << c.name;
      ASSERT_EQ(Undo(), 1);
      EXPECT_EQ(std::memcmp(&stock.dims, &gStock.dims, sizeof stock.dims), 0) << c.name;
      EXPECT_DOUBLE_EQ(gStock.length, 10.0);
      EXPECT_DOUBLE_EQ(gStock.width, 8.0);
    }
  }
}

// A Ctrl drop changes nothing and records nothing when the user cancels the stock change; nor,
// asking nothing, on an origin edge, which the stock cannot hold, nor on the far edge the axis is
// measured from already, which the stock would then hold from the hole held from it.
TEST_F(DropOnStockEdge, ACtrlDropThatTheStockCannotTakeChangesNothing) {
  struct Case {
    const char* name;
    std::uint32_t faceId;
    int axis;
    int answer;
    int asked;
    bool fromFarEdge;
  } cases[] = {
      {"cancelled on the far end of the length", StockFaceXL, 0, IDCANCEL, 1, false},
      {"on the origin end of the length", StockFaceX0, 0, IDOK, 0, false},
      {"on the origin side of the width", StockFaceY0, 1, IDOK, 0, false},
      {"on the far side of the width it is measured from", StockFaceYW, 1, IDOK, 0, true},
  };
  for (const Case& c : cases) {
    PlacementRecord* h = Start(c.answer);
    if (c.fromFarEdge) Refer(&h->start, c.axis, RefFarEdge, 0, -3.0);
    const PlacementPoint start = h->start;
    const StockRecord stock = gStock;
    EXPECT_EQ(ReferenceStockEdgeByDrop(nullptr, Side(c.faceId, false), PointStart, c.axis, MK_CONTROL), 0) << c.name;
    EXPECT_EQ(gAsked, c.asked) << c.name;
    EXPECT_EQ(std::memcmp(&start, &h->start, sizeof start), 0) << c.name;
    EXPECT_EQ(std::memcmp(&stock.dims, &gStock.dims, sizeof stock.dims), 0) << c.name;
    EXPECT_EQ(History(), 0) << c.name;
    EXPECT_EQ(gMarked, 0) << c.name;
    ASSERT_EQ(Solve(), 0);
    EXPECT_DOUBLE_EQ(gStock.length, 10.0) << c.name;
    EXPECT_DOUBLE_EQ(gStock.width, 8.0) << c.name;
  }
}

}  // namespace
