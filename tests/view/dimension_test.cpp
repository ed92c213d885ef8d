// The dimensions of the selected operation's references and of the stock, built on the punched
// blank in the top view: their values and colours by kind, drawing and hiding, the hit tests.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "document/dimension.h"
#include "document/placement.h"
#include "document/reference_dimensions.h"
#include "document/reference_solver.h"
#include "model/endpoints.h"
#include "part_view_fixture.h"
#include "settings/colors.h"
#include "view/dimension_view.h"

namespace {

constexpr int kInverse = -1;  // the inverse background rather than a colour slot

class DimensionTest : public PartViewTest {
 protected:
  void SetUp() override {
    PartViewTest::SetUp();
    DimensionStateReset();
    RegisterViewLinks();
    ASSERT_EQ(Hole(&punch1_, 3, 1, &hole_), 0);
    ASSERT_EQ(Hole(&punch1_, 7, 3, &ref_), 0);
    for (OperationRecord* op : {hole_, ref_}) {
      UpdateOperationEndpoints(op, nullptr);
      AttachOperationEndpoints(op, nullptr, 0);
    }
    ASSERT_EQ(RefreshPartImage(1, 1), 1);
    ASSERT_TRUE(hole_->startPoint && hole_->startPoint->edge) << "the hole's start is on a model edge";
  }
  void TearDown() override {
    DimensionStateReset();
    for (ListNode* n = ListHead(OperationList); n; n = n->next) DetachOperationEndpoints(OperationOf(n));
    PartViewTest::TearDown();
  }

  static std::vector<DimensionRecord*> Records() {
    std::vector<DimensionRecord*> out;
    for (ListNode* n = ListHead(gDims.list); n; n = n->next) out.push_back(static_cast<DimensionRecord*>(n->data));
    return out;
  }
  static std::uint32_t ColourOf(int slot) { return slot == kInverse ? ColorSlots[kColorPartBackground] ^ 0x02FFFFFFu : ColorSlots[slot]; }

  OperationRecord* hole_ = nullptr;  // at (3, 1)
  OperationRecord* ref_ = nullptr;   // at (7, 3), the reference operation
};

struct Expected {
  std::uint32_t pointIndex, axis;
  double value;
  int colour;
  std::uint32_t flipped;
};
struct PlacementCase {
  const char* name;
  std::uint32_t refWord;  // X and Y codes, the polar bit
  double offsets[2];
  int reference;          // 0 none, 1 the reference operation as primary, 2 as alternate, 3 a lost id
  std::vector<Expected> expected;
};

std::uint32_t Codes(std::uint32_t x, std::uint32_t y) { return x | (y << 10); }

TEST_F(DimensionTest, EachKindOfReferenceGivesItsDimensionsWithTheirValuesAndColours) {
  const double kDistance = std::sqrt(20.0);                              // (3, 1) from (7, 3)
  const double kAngle = std::acos(-2.0 / std::sqrt(5.0)) * 180.0 / kPi;  // (-4, -2) from the X axis
  const std::vector<PlacementCase> cases = {
      {"absolute", Codes(RefAbsolute, RefAbsolute), {3, 1}, 0, {{0, 0, 3, kInverse, 0}, {0, 1, 1, kInverse, 0}}},
      {"origin edges", Codes(RefOriginEdge, RefOriginEdge), {3, 1}, 0,
       {{0, 0, 3, kColorEdgeReference, 0}, {0, 1, 1, kColorEdgeReference, 0}}},
      {"far edges", Codes(RefFarEdge, RefFarEdge), {-7, -4}, 0,
       {{0, 0, 7, kColorEdgeReference, 1}, {0, 1, 4, kColorEdgeReference, 1}}},
      {"nearer edge", Codes(RefNearerEdge, RefAbsolute), {3, 1}, 0,
       {{0, 0, 3, kColorEdgeReference, 0}, {0, 1, 1, kInverse, 0}}},
      {"centred", Codes(RefCentred, RefAbsolute), {0, 1}, 0, {{0, 0, 0, kColorEdgeReference, 0}, {0, 1, 1, kInverse, 0}}},
      {"operation start", Codes(RefOpStart, RefOpStart), {-4, -2}, 1,
       {{0, 0, 4, kColorPrimaryReference, 1}, {0, 1, 2, kColorPrimaryReference, 1}}},
      {"operation centre", Codes(RefOpCentre, RefAbsolute), {-4, 1}, 1,
       {{0, 0, 4, kColorPrimaryReference, 1}, {0, 1, 1, kInverse, 0}}},
      {"operation end", Codes(RefOpEnd, RefAbsolute), {-4, 1}, 1,
       {{0, 0, 4, kColorPrimaryReference, 1}, {0, 1, 1, kInverse, 0}}},
      {"alternate", Codes(RefAbsolute, RefOpStart | RefAlternate), {3, -2}, 2,
       {{0, 0, 3, kInverse, 0}, {0, 1, 2, kColorAlternateReference, 1}}},
      {"a reference that is gone", Codes(RefOpStart, RefAbsolute), {-4, 1}, 3, {{0, 1, 1, kInverse, 0}}},
      {"polar", Codes(RefOpStart, RefOpStart) | RefPolar, {-4, -2}, 1,
       {{0, 0, kDistance, kColorPrimaryReference, 0}, {0, 1, kAngle, kColorPrimaryReference, 1}}},
  };
  for (const PlacementCase& c : cases) {
    SCOPED_TRACE(c.name);
    DimensionStateReset();
    PlacementPoint& start = hole_->placement->start;
    start.refWord = c.refWord;
    start.offsets[0] = c.offsets[0];
    start.offsets[1] = c.offsets[1];
    start.primaryRef = c.reference == 1 ? ref_->operationId : c.reference == 3 ? 20099 : 0;
    start.alternateRef = c.reference == 2 ? ref_->operationId : 0;
    double values[2] = {-1, -1};
    ASSERT_EQ(BuildReferenceDimensions(hole_, PointStart, values), 1);
    EXPECT_EQ(BuildReferenceDimensions(hole_, PointEnd, values), 0) << "a single-point operation shows its start only";
    const std::vector<DimensionRecord*> got = Records();
    ASSERT_EQ(got.size(), c.expected.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
      const Expected& e = c.expected[k];
      EXPECT_EQ(got[k]->pointIndex, e.pointIndex);
      EXPECT_EQ(got[k]->axis, e.axis);
      EXPECT_NEAR(got[k]->value, e.value, 1e-6) << "record " << k;
      EXPECT_EQ(got[k]->colour, ColourOf(e.colour)) << "record " << k;
      EXPECT_EQ(got[k]->flipped, e.flipped) << "record " << k;
      EXPECT_EQ(got[k]->kind, GetAxisRefCode(e.axis == 1 && (c.refWord & RefPolar) ? 0 : e.axis, &start) & RefKindMask);
    }
    EXPECT_EQ(gDims.list && Records()[0]->centred, std::string(c.name) == "centred");
    if (c.expected[0].axis == 0) EXPECT_NEAR(values[0], (c.refWord & RefPolar) ? kDistance : c.offsets[0], 1e-9);
  }
}

TEST_F(DimensionTest, AnEndPointMeasuredFromItsOwnStartShowsInThePrimaryColour) {
  PlacementRecord* r = hole_->placement;
  r->patternKind = 3;  // a pattern: the end point is shown too
  r->end.refWord = Codes(RefOwnStart, RefOwnStart) | RefLocalFrame;
  r->end.offsets[0] = r->end.offsets[1] = 0.0;
  double values[2];
  ASSERT_EQ(BuildReferenceDimensions(hole_, PointStart, values), 1);
  ASSERT_EQ(BuildReferenceDimensions(hole_, PointEnd, values), 1);
  int ends = 0;
  for (const DimensionRecord* d : Records()) {
    if (d->pointIndex != 1) continue;
    ++ends;
    EXPECT_EQ(d->kind, RefOwnStart);
    EXPECT_EQ(d->colour, ColorSlots[kColorPrimaryReference]);
    EXPECT_NEAR(d->value, 0.0, 1e-9) << "the hole's end is its start";
  }
  EXPECT_EQ(ends, 2);
}

TEST_F(DimensionTest, TheStockShowsItsLengthAndWidthNeverItsThickness) {
  ResetStockReferences(&gStock, -1);
  ASSERT_EQ(BuildStockDimensions(&gStock), 1);
  const std::vector<DimensionRecord*> got = Records();
  ASSERT_EQ(got.size(), 2u);
  EXPECT_EQ(got[0]->axis, 0u);
  EXPECT_NEAR(got[0]->value, kL, 1e-9);
  EXPECT_EQ(got[1]->axis, 1u);
  EXPECT_NEAR(got[1]->value, kW, 1e-9);
  for (const DimensionRecord* d : got) {
    EXPECT_EQ(d->colour, ColorSlots[kColorPartBackground] ^ 0x02FFFFFFu);
    EXPECT_EQ(d->pointIndex, d->axis);
  }
}

// A width held from the hole's start point (0x50, the start named by the code) and measured to the
// far stock edge: shown, in the primary colour, even though the hole's end is not on an edge.
TEST_F(DimensionTest, AStockWidthFromAnOperationTakesThePointItsCodeNames) {
  ResetStockReferences(&gStock, -1);
  PlacementPoint& width = gStock.dims[StockDimWidth];
  SetAxisRefCode(1, &width, RefOpStart);
  width.alternateRef = hole_->operationId;
  width.offsets[1] = kW - 1;
  ModelEdge* endEdge = hole_->endPoint->edge;
  hole_->endPoint->edge = nullptr;  // the end lets go of its edge: the width must not depend on it
  ASSERT_EQ(BuildStockDimensions(&gStock), 1);
  hole_->endPoint->edge = endEdge;
  DimensionRecord* d = FindDimension(1, 1);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->colour, ColorSlots[kColorPrimaryReference]);
  EXPECT_NEAR(d->value, kW - 1, 1e-9) << "from the hole at y 1 to the far edge at y 5";
}

// The other way round (near side the stock, far side an operation) is possible only in a file:
// nothing is shown for that block.
TEST_F(DimensionTest, AStockBlockFromTheStockToAnOperationShowsNothing) {
  ResetStockReferences(&gStock, -1);
  PlacementPoint& length = gStock.dims[StockDimLength];
  length.primaryRef = hole_->operationId;  // far side: the hole
  SetAxisRefCode(0, &length, RefOpStart);
  ASSERT_EQ(BuildStockDimensions(&gStock), 1);
  EXPECT_EQ(FindDimension(0, 0), nullptr);
  EXPECT_NE(FindDimension(1, 1), nullptr) << "the width still shows";
}

TEST_F(DimensionTest, AHiddenDimensionDrawnAndTakenAwayLeavesTheSurfaceAsItWas) {
  hole_->placement->start.refWord = Codes(RefOriginEdge, RefFarEdge);
  hole_->placement->start.offsets[0] = 3;
  hole_->placement->start.offsets[1] = -4;
  double values[2];
  ASSERT_EQ(BuildReferenceDimensions(hole_, PointStart, values), 1);
  for (DimensionRecord* d : Records()) d->shown = 0;
  HDC dc = gPartView.windowDc;
  const TestPixels before = Surface();
  ASSERT_EQ(DrawDimensions(dc, 1), 1);
  const TestPixels drawn = Surface();
  EXPECT_NE(drawn.pixels, before.pixels) << "the dimensions were drawn";
  for (DimensionRecord* d : Records()) ASSERT_EQ(DrawDimension(dc, d, 0), 1);
  EXPECT_EQ(Surface().pixels, before.pixels) << "bit for bit";
  EXPECT_FALSE(gDims.slots[0].shown) << "the handle's slot is empty again";
}

// The hole at (3, 1) measured from the origin edge: by the drawing rules the dimension line runs
// 0.05 of the view's size below y 0 (the hole's side is y 1 above it, the edge's end y 0), from
// x 3 to the stock edge x 0; the second arrow's tip is at the edge, the value midway.
TEST_F(DimensionTest, TheValueTheSecondArrowAndTheHandleAreHitWhereTheyAreDrawn) {
  hole_->placement->start.refWord = Codes(RefOriginEdge, RefAbsolute);
  hole_->placement->start.offsets[0] = 3;
  double values[2];
  ASSERT_EQ(BuildReferenceDimensions(hole_, PointStart, values), 1);
  ASSERT_EQ(DrawDimensions(gPartView.windowDc, 1), 1);
  double w = 0, h = 0;
  ASSERT_TRUE(GetViewSize(&w, &h));
  const double line = -0.05 * std::max(w, h);
  const Vec3 hole = hole_->startPoint->point;
  const POINT tip = ModelPixel({0, line, hole.z});
  const POINT first = ModelPixel({3, line, hole.z});
  const POINT mid = {(tip.x + first.x) / 2, (tip.y + first.y) / 2};
  ListNode* x = nullptr;
  for (ListNode* n = ListHead(gDims.list); n; n = n->next)
    if (static_cast<DimensionRecord*>(n->data)->axis == 0) x = n;
  ASSERT_NE(x, nullptr);
  EXPECT_EQ(HitTestDimensionArrow(view_, {tip.x + 5, tip.y}), x) << "inside the arrowhead, beside its tip";
  EXPECT_EQ(HitTestDimensionArrow(view_, {tip.x + 40, tip.y}), nullptr);
  EXPECT_EQ(HitTestDimensionText(view_, mid), x);
  EXPECT_EQ(HitTestDimensionText(view_, {mid.x, mid.y + 40}), nullptr);
  const POINT handle = ModelPixel(hole);
  int slot = -1;
  EXPECT_EQ(HitTestDimensionHandle(handle, &slot), 1);
  EXPECT_EQ(slot, 0);
  EXPECT_EQ(HitTestDimensionHandle({handle.x + 9, handle.y}, &slot), 0);
  EXPECT_EQ(slot, 3);
  // Drawn in the primary colour (the start point's): the handle's centre and the line's pixels.
  const TestPixels px = Surface();
  EXPECT_TRUE(Is(px, handle.x, handle.y, Rgb(kColorPrimaryReference)));
  EXPECT_TRUE(Is(px, (tip.x + mid.x) / 2, tip.y, Rgb(kColorPrimaryReference)));
}

}  // namespace

namespace {

// The values' rectangles are excluded on the part view's own (class) DC: any later painting of the
// view through it leaves them, until the list is freed.
TEST_F(DimensionTest, ExcludedValueRectanglesStayWithTheViewsDc) {
  hole_->placement->start.refWord = Codes(RefOriginEdge, RefAbsolute);
  hole_->placement->start.offsets[0] = 3;
  double values[2];
  ASSERT_EQ(BuildReferenceDimensions(hole_, PointStart, values), 1);
  ASSERT_EQ(DrawDimensions(gPartView.windowDc, 1), 1);
  const RECT text = FindDimension(0, 0)->textRect;
  const POINT inside = {(text.left + text.right) / 2, (text.top + text.bottom) / 2};
  const TestPixels drawn = Surface();
  HDC later = GetDC(view_);
  RECT all = {0, 0, kClientW, kClientH};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(later, &all, red);
  TestPixels px = Surface();
  EXPECT_EQ(px.At(inside.x, inside.y), drawn.At(inside.x, inside.y)) << "the value is kept";
  EXPECT_TRUE(Is(px, text.right + 2, inside.y, RGB(255, 0, 0)));
  FreeDimensions(gPartView.windowDc, 0);
  FillRect(later, &all, red);
  EXPECT_TRUE(Is(Surface(), inside.x, inside.y, RGB(255, 0, 0))) << "freed: the clip is gone";
  DeleteObject(red);
  ReleaseDC(view_, later);
}

// A 90-degree bend along y at x 5, folded: its dimensions lie on the tangent faces; the X one,
// across the bend axis, can be dragged, the Y one along it cannot. Seen from the side of the
// isometric view, so that the lifted flange's directions do not lie along the view.
TEST_F(DimensionTest, AFoldedBrakeShowsItsDimensionsOnTheTangentFaces) {
  OperationRecord* brake = nullptr;
  ASSERT_EQ(BendAt(5, &brake), 0);
  frame_.viewIndex = kViewIsometric;
  ASSERT_EQ(RefreshPartImage(1, 1), 1);
  ASSERT_TRUE(brake->flags & OpPerformed);
  ASSERT_EQ(gModelViewLinks.unfolded(), 0);
  brake->placement->start.refWord = Codes(RefOriginEdge, RefAbsolute);
  brake->placement->start.offsets[0] = 5;
  double values[2];
  ASSERT_TRUE(brake->startPoint && brake->startPoint->edge);
  ASSERT_EQ(BuildReferenceDimensions(brake, PointStart, values), 1);
  const DimensionRecord* x = FindDimension(0, 0);
  const DimensionRecord* y = FindDimension(0, 1);
  ASSERT_NE(x, nullptr);
  ASSERT_NE(y, nullptr);
  EXPECT_EQ(x->draggable, 1u);
  EXPECT_EQ(y->draggable, 0u);
  EXPECT_DOUBLE_EQ(values[0], 5.0);
}

}  // namespace

namespace {

// While placing, the selected hole's start values go to the coordinate panes ("%8.4f" in
// inches), its name to pane 3; nothing selected empties them.
TEST_F(DimensionTest, TheSelectedPositionGoesToTheCoordinatePanes) {
  hole_->placement->start.refWord = Codes(RefOriginEdge, RefOriginEdge);
  hole_->placement->start.offsets[0] = 3;
  hole_->placement->start.offsets[1] = 1;
  std::strcpy(hole_->placement->name, "QX20007");
  ASSERT_EQ(ShowSelectedPosition(FindOperation(hole_->operationId)), 1);
  EXPECT_EQ(gHeadless.panes[4], "  3.0000");
  EXPECT_EQ(gHeadless.panes[5], "  1.0000");
  EXPECT_EQ(gHeadless.panes[3], "QX20007");
  ASSERT_EQ(ShowSelectedPosition(nullptr), 1);
  EXPECT_EQ(gHeadless.panes[4], "");
  EXPECT_EQ(gHeadless.panes[5], "");
}

}  // namespace
