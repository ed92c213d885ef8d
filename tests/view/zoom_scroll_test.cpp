// Zoom steps, zoom to a rectangle and to fit, the previous view, and scrolling by line, page and
// thumb, on the top view of the 10 x 5 x 0.1 blank (ZoomMax 800: range 8000, page 1000 at zoom 1).
#include <cmath>
#include <random>

#include "platform/message.h"
#include "view/view_setup.h"
#include "view_fixture.h"

namespace {

class ZoomScrollTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    InitViewScrollBars(window_);
    ASSERT_TRUE(RenderView(kViewTop));
    SetViewRefresh(&ZoomScrollTest::Refresh);
    refreshes_ = 0;
  }
  // The part view's re-render: the set-up runs again, as every render does.
  static int Refresh(int, int) {
    ++refreshes_;
    return SetupViewCamera(gDrawSurface.dc);
  }
  static int Beeps() {
    int n = 0;
    for (const MessageBoxRecord& r : MessageBoxLog()) n += r.beep;
    return n;
  }
  static void ExpectBarsInRange() {
    for (const ViewScrollBar& bar : gView.bars) {
      EXPECT_GE(bar.pos, 0);
      EXPECT_LE(bar.pos, bar.range - bar.page);
    }
  }
  static inline int refreshes_ = 0;
};

TEST_F(ZoomScrollTest, ScrollBarsStartCentredOnTheWholeRange) {
  for (const ViewScrollBar& bar : gView.bars) {
    EXPECT_EQ(bar.range, 8000);
    EXPECT_EQ(bar.page, 1000);
    EXPECT_EQ(bar.pos, 3500);
  }
}

TEST_F(ZoomScrollTest, MinorStepsZoomInUntilTheLimitAndOutUntilZoomMax) {
  ASSERT_EQ(ZoomStep(window_, 1, 0), 1);
  EXPECT_NEAR(gView.zoom, 1.1, 1e-12);
  EXPECT_PIXEL(ModelPixel({0, 0, 0}), 0, 499);
  EXPECT_PIXEL(ModelPixel({10, 5, 0}), 799, 100);
  double w;
  GetViewSize(&w, nullptr);
  EXPECT_NEAR(w, 10.0, 1e-9);
  EXPECT_EQ(gView.bars[kBarHorz].page, 909);
  EXPECT_EQ(gView.bars[kBarHorz].pos, 3545);
  EXPECT_EQ(refreshes_, 1);

  int steps = 1;
  while (ZoomStep(window_, 1, 0) == 1) ASSERT_LT(++steps, 100);
  EXPECT_EQ(gView.zoom, 1000) << "the step that reaches the limit returns 0";
  EXPECT_EQ(ZoomStep(window_, 1, 0), 0);
  EXPECT_EQ(gView.zoom, 1000);

  while (ZoomStep(window_, 2, 0) == 1) ASSERT_LT(++steps, 400);
  EXPECT_EQ(gView.zoom, 0.125) << "100 / ZoomMax";
  EXPECT_EQ(ZoomStep(window_, 2, 1), 0);
}

TEST_F(ZoomScrollTest, MajorStepMagnifiesAboutTheCentre) {
  ASSERT_EQ(ZoomStep(window_, 1, 1), 1);
  EXPECT_NEAR(gView.zoom, 1.8, 1e-12);
  EXPECT_PIXEL_NEAR(ModelPixel({0, 0, 0}), (POINT{-253, 626}));
  EXPECT_PIXEL_NEAR(ModelPixel({10, 5, 0}), (POINT{1054, -26}));
  EXPECT_PIXEL(ModelPixel({5, 2.5, 0.05}), 400, 300);
}

TEST_F(ZoomScrollTest, ZoomToARectangleCentresTheViewAndTheThumbs) {
  RECT flat = {200, 150, 200, 450};
  EXPECT_EQ(ZoomToWindow(window_, &flat), 0);
  EXPECT_EQ(gView.zoom, 1);
  EXPECT_FALSE(gView.previous.valid);
  EXPECT_EQ(refreshes_, 0);

  RECT r = {200, 150, 600, 450};
  ASSERT_EQ(ZoomToWindow(window_, &r), 1);
  EXPECT_NEAR(gView.zoom, 2.0, 1e-9);
  EXPECT_TRUE(Near3(gView.viewCentre, {5, 2.5, 0.05}, 1e-9));
  EXPECT_PIXEL_NEAR(ModelPixel({0, 0, 0}), (POINT{-326, 663}));
  EXPECT_PIXEL_NEAR(ModelPixel({10, 5, 0}), (POINT{1126, -62}));
  for (const ViewScrollBar& bar : gView.bars) {
    EXPECT_EQ(bar.page, 500);
    // The thumb sits where a zoom step about the same centre would put it.
    EXPECT_EQ(bar.pos, 3750);
  }
  EXPECT_TRUE(gView.previous.valid);
}

TEST_F(ZoomScrollTest, ARectangleOffCentreMovesTheThumbWithTheView) {
  // The left half of the window, shaped to the view: its centre is a quarter page left.
  RECT r = {0, 150, 400, 450};
  ASSERT_EQ(ZoomToWindow(window_, &r), 1);
  EXPECT_EQ(gView.bars[kBarHorz].pos, 3500 + 500 - 250 - 250);
  EXPECT_EQ(gView.bars[kBarVert].pos, 3750);
  ExpectBarsInRange();
}

TEST_F(ZoomScrollTest, ARectangleBeyondTheZoomLimitBeepsButTheViewCanBeRestored) {
  RECT r = {200, 150, 600, 450};
  ASSERT_EQ(ZoomToWindow(window_, &r), 1);
  RECT tiny = {500, 200, 501, 201};  // zoom 2 x 800 = 1600
  EXPECT_EQ(ZoomToWindow(window_, &tiny), 0);
  EXPECT_EQ(Beeps(), 1);
  EXPECT_NEAR(gView.zoom, 2.0, 1e-9);
  EXPECT_TRUE(gView.previous.valid);
  EXPECT_GT(gView.viewCentre.x, 5.0) << "the centre has already moved towards the rectangle";
}

TEST_F(ZoomScrollTest, PreviousTwiceReturnsToTheStart) {
  ViewScrollBar bars0[2] = {gView.bars[0], gView.bars[1]};
  POINT o0 = ModelPixel({0, 0, 0});
  RECT r = {100, 100, 300, 250};
  ASSERT_EQ(ZoomToWindow(window_, &r), 1);
  double zoom1 = gView.zoom;
  Vec3 centre1 = gView.viewCentre;
  ASSERT_EQ(ZoomPrevious(window_), 1);
  EXPECT_EQ(gView.zoom, 1);
  EXPECT_EQ(gView.bars[0].pos, bars0[0].pos);
  EXPECT_EQ(gView.bars[1].page, bars0[1].page);
  EXPECT_PIXEL(ModelPixel({0, 0, 0}), o0.x, o0.y);
  ASSERT_EQ(ZoomPrevious(window_), 1);
  EXPECT_EQ(gView.zoom, zoom1);
  EXPECT_TRUE(Near3(gView.viewCentre, centre1, 1e-12));
}

TEST_F(ZoomScrollTest, PreviousReturnsToAScrolledViewAfterZoomToFit) {
  ScrollView(window_, WM_HSCROLL, kScrollPageDown);
  POINT scrolled = ModelPixel({0, 0, 0});
  ASSERT_EQ(ZoomToWindow(window_, nullptr), 1);
  EXPECT_PIXEL(ModelPixel({0, 0, 0}), 36, 481);
  ASSERT_EQ(ZoomPrevious(window_), 1);
  EXPECT_PIXEL(ModelPixel({0, 0, 0}), scrolled.x, scrolled.y);
}

TEST_F(ZoomScrollTest, LineScrollMovesTheViewAndTheThumb) {
  ASSERT_EQ(ScrollView(window_, WM_HSCROLL, kScrollLineDown), 1);
  EXPECT_EQ(gView.bars[kBarHorz].pos, 3550);
  EXPECT_PIXEL_NEAR(ModelPixel({0, 0, 0}), (POINT{-3, 481}));
  EXPECT_PIXEL_NEAR(ModelPixel({10, 0, 0}), (POINT{723, 481}));
  EXPECT_TRUE(gView.centreMoved);
  // Down the vertical bar moves the view down the part: the blank rises on the screen.
  ASSERT_EQ(ScrollView(window_, WM_VSCROLL, kScrollLineDown), 1);
  EXPECT_LT(ModelPixel({0, 0, 0}).y, 481);
}

TEST_F(ZoomScrollTest, ScrollingStopsAtTheEndsOfTheBar) {
  // Page up until the thumb reaches 0: the last step is cut short and further ones do nothing.
  for (int i = 0; i < 20; ++i) ScrollView(window_, WM_HSCROLL, kScrollPageUp);
  EXPECT_EQ(gView.bars[kBarHorz].pos, 0);
  Vec3 c = gView.viewCentre;
  ScrollView(window_, WM_HSCROLL, kScrollLineUp);
  EXPECT_EQ(gView.bars[kBarHorz].pos, 0);
  EXPECT_TRUE(Near3(gView.viewCentre, c, 1e-12)) << "a limited step moves nothing";
  // The thumb at 0 is 3.5 pages left of where it started.
  Vec3 start = {5, 2.5, 0.05};
  EXPECT_NEAR(start.x - c.x, 3.5 * gView.viewWidth, 1e-9);
  for (int i = 0; i < 40; ++i) ScrollView(window_, WM_HSCROLL, kScrollLineDown + 2 * (i % 2));
  for (int i = 0; i < 40; ++i) ScrollView(window_, WM_HSCROLL, kScrollPageDown);
  EXPECT_EQ(gView.bars[kBarHorz].pos, 8000 - 1000);
}

TEST_F(ZoomScrollTest, ThumbDragFollowsTheTrackAndEndsWhereReleased) {
  Vec3 c0 = gView.viewCentre;
  ScrollView(window_, WM_HSCROLL, MAKEWPARAM(kScrollThumbTrack, 4000));
  EXPECT_EQ(gView.bars[kBarHorz].pos, 3500) << "the layer moves the thumb while tracking";
  EXPECT_NEAR(gView.viewCentre.x - c0.x, 0.5 * gView.viewWidth, 1e-9);
  ScrollView(window_, WM_HSCROLL, MAKEWPARAM(kScrollThumbTrack, 4500));
  EXPECT_NEAR(gView.viewCentre.x - c0.x, 1.0 * gView.viewWidth, 1e-9) << "measured from the drag's start";
  ScrollView(window_, WM_HSCROLL, MAKEWPARAM(kScrollThumbPosition, 4500));
  EXPECT_EQ(gView.bars[kBarHorz].pos, 4500);
  EXPECT_EQ(refreshes_, 3) << "tracking re-renders too";
  // A release without a drag before it takes the current centre.
  Vec3 c1 = gView.viewCentre;
  ScrollView(window_, WM_HSCROLL, MAKEWPARAM(kScrollThumbPosition, 5000));
  EXPECT_NEAR(gView.viewCentre.x - c1.x, 0.5 * gView.viewWidth, 1e-9);
  // End scroll does nothing; a track beyond the range stops at its end.
  ScrollView(window_, WM_HSCROLL, kScrollEnd);
  ScrollView(window_, WM_HSCROLL, MAKEWPARAM(kScrollThumbPosition, 40000));
  EXPECT_EQ(gView.bars[kBarHorz].pos, 7000);
}

TEST_F(ZoomScrollTest, AnyMixOfZoomsAndScrollsKeepsTheThumbInRange) {
  std::mt19937 rng(12);
  const int codes[] = {kScrollLineUp, kScrollLineDown, kScrollPageUp, kScrollPageDown, kScrollTop, kScrollBottom};
  for (int i = 0; i < 400; ++i) {
    int pick = static_cast<int>(rng() % 9);
    if (pick < 6) {
      ScrollView(window_, rng() % 2 ? WM_HSCROLL : WM_VSCROLL, codes[pick]);
      ExpectBarsInRange();
    } else if (pick < 8) {
      ZoomStep(window_, pick == 6 ? 1 : 2, static_cast<int>(rng() % 2));
    } else {
      ZoomToWindow(window_, nullptr);
      ExpectBarsInRange();
    }
    ASSERT_NE(gView.camera, nullptr);
  }
}

}  // namespace
