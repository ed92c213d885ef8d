// Screen rectangles for picking after a render: each face's from its drawn edges, each
// operation's and the stock's from their faces' boxes, clipped to the client, only while stale;
// and the shop-pattern marks, shown only where and as the settings say.
#include "document/operation_marks.h"
#include "document/rebuild.h"
#include "part_fixture.h"
#include "settings/store.h"

namespace {

using Rects = PartTest;

::testing::AssertionResult RectNear(const RECT& r, RECT want, long within) {
  if (std::labs(r.left - want.left) <= within && std::labs(r.top - want.top) <= within &&
      std::labs(r.right - want.right) <= within && std::labs(r.bottom - want.bottom) <= within)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << r.left << ", " << r.top << ")-(" << r.right << ", " << r.bottom
                                       << "), expected (" << want.left << ", " << want.top << ")-(" << want.right
                                       << ", " << want.bottom << ")";
}

TEST_F(Rects, FacesTakeTheRectangleOfTheirDrawnEdgesGrownByTwo) {
  Draw(kViewTop);
  ModelFace* top = FindFace(1, -1);
  ASSERT_NE(top, nullptr);
  EXPECT_TRUE(RectNear(top->screenRect, {34, 116, 765, 483}, 0));
  // The side at y = 0 is seen edge on: its rectangle is the line of the blank's lower edge.
  ModelFace* side = FindFace(5, -1);
  ASSERT_NE(side, nullptr);
  EXPECT_TRUE(RectNear(side->screenRect, {34, 479, 765, 483}, 0));
}

TEST_F(Rects, AnOperationsRectangleIsItsFacesBoxOnTheScreen) {
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
  Draw(kViewTop);
  RECT r = {};
  ASSERT_EQ(GetOperationScreenRect(hole->operationId, &r), 1);
  EXPECT_TRUE(RectNear(r, {145 - 2, 263 - 2, 218 + 2, 336 + 2}, 1));
  ASSERT_EQ(GetOperationScreenRect(2, &r), 1) << "an id below 100: the whole part";
  EXPECT_TRUE(RectNear(r, {34, 116, 765, 483}, 0));
  EXPECT_EQ(GetOperationScreenRect(29999, &r), 0) << "no face of that id";
  ViewStateReset();
  EXPECT_EQ(GetOperationScreenRect(2, &r), 0) << "no camera";
}

TEST_F(Rects, RectanglesAreClippedToTheClient) {
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
  // Zoomed in twice about the middle: the blank reaches past every side of the client, the hole
  // past its left.
  gView.zoom = 2;
  gView.viewCentre = {5, 2.5, 0.05};
  Draw(kViewTop);
  RECT r = {};
  ASSERT_EQ(GetOperationScreenRect(2, &r), 1);
  EXPECT_TRUE(RectNear(r, {0, 0, 800, 600}, 0));
  ASSERT_EQ(GetOperationScreenRect(hole->operationId, &r), 1);
  EXPECT_EQ(r.left, 0);
  EXPECT_NEAR(r.right, 400 - 2.5 * 2 * 799 / 11.0 + 2, 1.5);
  EXPECT_NEAR(r.top, 300 - 0.5 * 2 * 799 / 11.0 - 2, 1.5);
}

TEST_F(Rects, OperationAndStockRectanglesAreRecomputedOnlyWhileStale) {
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
  OperationRecord* never = AddOperation(&punch1_, {6, 2, kT}, {6, 2, kT}, punch1_.direction);  // not performed
  never->flags |= OpMarkerShown;
  Draw(kViewTop);
  gView.rectsStale = 1;
  RecomputeOperationRects();
  EXPECT_EQ(gView.rectsStale, 0);
  EXPECT_TRUE(hole->flags & OpMarkerShown);
  EXPECT_TRUE(RectNear(hole->markerRect, {143, 261, 220, 338}, 1));
  EXPECT_FALSE(never->flags & OpMarkerShown) << "no faces, no marker";
  EXPECT_TRUE(RectNear(gMarkers.stockRect, {34, 116, 765, 483}, 0));

  // Not stale: the rectangles stay as they are, even after the view moved.
  hole->markerRect = {1, 2, 3, 4};
  Draw(kViewBottom);
  gView.rectsStale = 0;
  RecomputeOperationRects();
  EXPECT_TRUE(RectNear(hole->markerRect, {1, 2, 3, 4}, 0));
  // The rebuild's link marks them stale.
  RegisterViewLinks();
  gRebuildLinks.setMarkersStale(1);
  RecomputeOperationRects();
  EXPECT_FALSE(RectNear(hole->markerRect, {1, 2, 3, 4}, 0));
}

TEST_F(Rects, ThePunchKeepsItsMarkerThroughTheViewsLinks) {
  Draw(kViewTop);
  RegisterViewLinks();
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
  EXPECT_TRUE(hole->flags & OpMarkerShown);
  EXPECT_TRUE(RectNear(hole->markerRect, {143, 261, 220, 338}, 1));
}

class Marks : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole_), 0);
    ClearOperationFilters();
  }
  void TearDown() override {
    ClearOperationFilters();
    PartTest::TearDown();
  }
  // Whether the target's cross is drawn at the hole's centre.
  bool TargetShown() {
    TestPixels px = Pixels();
    const COLORREF c = Rgb(kColorOperationTargets);
    return Is(px, 182 - 5, 300, c) && Is(px, 182, 300 - 5, c);
  }
  OperationRecord* hole_ = nullptr;
};

TEST_F(Marks, TargetsOnlyInTheUnfoldedTopViewInShopPatternMode) {
  struct Case {
    int view, unfolded, shop;
    bool shown;
  };
  const Case cases[] = {{kViewTop, 1, 1, true},  {kViewTop, 0, 1, false}, {kViewTop, 1, 0, false},
                        {kViewBottom, 1, 1, false}, {kViewIsometric, 1, 1, false}};
  for (const Case& c : cases) {
    SetViewFoldState(c.unfolded, c.shop);
    Draw(c.view);
    EXPECT_EQ(TargetShown(), c.shown) << "view " << c.view << ", unfolded " << c.unfolded << ", shop " << c.shop;
  }
}

TEST_F(Marks, SwitchesAndFiltersHideTargetsAndAMissingSwitchIsWrittenOn) {
  SetViewFoldState(1, 1);
  Draw(kViewTop);
  EXPECT_TRUE(TargetShown());
  char text[8] = "";
  EXPECT_GT(GetStrSettingByName(kSectionDisplay, "Show Punch Targets", "", text, sizeof text, 0), 0u);
  EXPECT_STREQ(text, "1");

  PutStrSettingByName(kSectionDisplay, "Show Punch Targets", "0");
  Draw(kViewTop);
  EXPECT_FALSE(TargetShown()) << "switched off";
  PutStrSettingByName(kSectionDisplay, "Show Punch Targets", "1");

  gRebuild.filters = kFilterMaskPunch;
  Draw(kViewTop);
  EXPECT_FALSE(TargetShown()) << "punches filtered out";
  ClearOperationFilters();

  hole_->flags &= ~OpResolved;
  Draw(kViewTop);
  EXPECT_FALSE(TargetShown()) << "not resolved";
}

}  // namespace
