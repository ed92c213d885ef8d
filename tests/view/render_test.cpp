// The overlays of the part view's picture drawn on the off-screen bitmap: grid steps and triad
// vectors, the rectangular grid and its density limit, the triad, the centroid marker, colours.
#include <string>

#include "view_fixture.h"

namespace {

class RenderTest : public ViewTest {
 protected:
  static COLORREF Rgb(COLORREF slot) { return slot & 0xFFFFFF; }
  static int GridWarnings() {
    int n = 0;
    for (const MessageBoxRecord& r : MessageBoxLog()) n += !r.beep && r.text == "Grid too dense to display.";
    return n;
  }
  // Pixels of the colour in the rectangle [x0, x1] x [y0, y1].
  int CountIn(const TestPixels& px, COLORREF colour, int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x) n += (px.At(x, y) & 0xFFFFFF) == colour;
    return n;
  }
};

TEST_F(RenderTest, GridStepsAndTriadVectorsFollowTheView) {
  ASSERT_TRUE(RenderView(kViewTop));
  // One inch along x is (W - 1) / w pixels right, along y (H - 1) / h pixels up.
  EXPECT_NEAR(gRender.gridStep[0].x, 799 / 11.0, 1e-6);
  EXPECT_NEAR(gRender.gridStep[0].y, 0, 1e-9);
  EXPECT_NEAR(gRender.gridStep[1].x, 0, 1e-9);
  EXPECT_NEAR(gRender.gridStep[1].y, -599 / gView.viewHeight, 1e-6);
  EXPECT_PIXEL(gRender.triad[0], 96, 0);
  EXPECT_PIXEL(gRender.triad[1], 0, 96);
  EXPECT_PIXEL(gRender.triad[2], 0, 0);

  ASSERT_TRUE(RenderView(kViewIsometric));
  // x runs right and down the screen, z straight up: trunc((axis . u) x 96), trunc((axis . v) x 96).
  EXPECT_PIXEL(gRender.triad[0], 67, -39);
  EXPECT_PIXEL(gRender.triad[1], 67, 39);
  EXPECT_PIXEL(gRender.triad[2], 0, 78);
}

TEST_F(RenderTest, RectangularGridLinesFallOnWholeInches) {
  ASSERT_TRUE(RenderView(kViewTop));
  ASSERT_EQ(DrawGrid(dc_, &blank_), 1);
  TestPixels px = Pixels();
  const COLORREF grid = Rgb(ColorSlots[kColorGrid]);
  // Columns at x = 0..10 inches and rows at y = 0..5 inches carry the dotted grey; between them
  // there is none.
  for (int k = 0; k <= 10; ++k) {
    int x = static_cast<int>(36 + k * 799 / 11.0);
    EXPECT_GT(CountIn(px, grid, x - 1, 130, x + 1, 470), 340 * 3 / 10) << "column " << k;
  }
  for (int k = 0; k <= 5; ++k) {
    int y = static_cast<int>(481 - k * 599 / gView.viewHeight);
    EXPECT_GT(CountIn(px, grid, 40, y - 1, 760, y + 1), 720 * 3 / 10) << "row " << k;
  }
  // Halfway between two lines, away from every row: nothing.
  int xMid = static_cast<int>(36 + 2.5 * 799 / 11.0);
  int yMid = static_cast<int>(481 - 2.5 * 599 / gView.viewHeight);
  EXPECT_EQ(CountIn(px, grid, xMid - 5, yMid - 5, xMid + 5, yMid + 5), 0);
}

TEST_F(RenderTest, TooDenseAGridIsSkippedAndReportedOnceUntilItFitsAgain) {
  ASSERT_TRUE(RenderView(kViewTop));
  const BBox3 huge = {{0, 0, 0}, {250, 0, 0}};  // 250 spacings of one inch along its diagonal
  EXPECT_EQ(DrawGrid(dc_, &huge), 0);
  EXPECT_EQ(DrawGrid(dc_, &huge), 0);
  EXPECT_EQ(GridWarnings(), 1);
  EXPECT_EQ(CountPixels(Rgb(ColorSlots[kColorGrid])), 0);
  EXPECT_EQ(DrawGrid(dc_, &blank_), 1);
  EXPECT_EQ(DrawGrid(dc_, &huge), 0);
  EXPECT_EQ(GridWarnings(), 2);
}

TEST_F(RenderTest, TriadArmsRunFromTheSnapOriginAnInchLong) {
  ASSERT_TRUE(RenderView(kViewTop));
  DrawTriad(dc_);
  TestPixels px = Pixels();
  const COLORREF grid = Rgb(ColorSlots[kColorGrid]);
  // The origin of the blank is pixel (36, 481); x goes 96 pixels right, y 96 up, 2 pixels wide
  // (away from the labels' cells at the origin and beyond the ends).
  EXPECT_GE(CountIn(px, grid, 50, 480, 125, 482), 2 * 76);
  EXPECT_GE(CountIn(px, grid, 35, 395, 37, 470), 2 * 76);
  EXPECT_EQ(CountIn(px, grid, 50, 470, 125, 478), 0);
  EXPECT_EQ(CountIn(px, grid, 60, 400, 120, 470), 0) << "nothing between the arms";
}

TEST_F(RenderTest, CentroidMarkerFillsTwoOppositeQuarters) {
  ASSERT_TRUE(RenderView(kViewTop));
  Vec3 c = {5, 2.5, 0.05};
  DrawCentroidMarker(dc_, &c);
  TestPixels px = Pixels();
  const COLORREF mark = Rgb(ColorSlots[kColorCentroidMarker]);
  EXPECT_EQ(px.At(404, 296) & 0xFFFFFF, mark) << "upper right";
  EXPECT_EQ(px.At(396, 304) & 0xFFFFFF, mark) << "lower left";
  EXPECT_EQ(px.At(396, 296) & 0xFFFFFF, 0xFFFFFFu) << "upper left";
  EXPECT_EQ(px.At(404, 304) & 0xFFFFFF, 0xFFFFFFu) << "lower right";
  EXPECT_EQ(CountIn(px, mark, 380, 280, 420, 320), CountIn(px, mark, 391, 291, 409, 309)) << "radius 8";
}

TEST_F(RenderTest, BackgroundFillsTheClientOnly) {
  ColorSlots[kColorPartBackground] = 0x02102030;
  UseSurface();
  FillDrawBackground();
  TestPixels px = Pixels();
  EXPECT_EQ(CountIn(px, 0x102030, 0, 0, 1023, 767), 800 * 600);
  EXPECT_EQ(px.At(799, 599) & 0xFFFFFF, 0x102030u);
  EXPECT_EQ(px.At(800, 300) & 0xFFFFFF, 0xFFFFFFu);
}

TEST_F(RenderTest, MachineKindsTakeTheirColours) {
  struct Case {
    unsigned kind;
    int slot;
  };
  const Case cases[] = {{0x2000, kColorBrakeOperations}, {0x3000, kColorPunchOperations},
                        {0x7000, kColorDrillOperations}, {0x3042, kColorPunchOperations},
                        {0, kColorPartEdges},            {0x5000, kColorPartEdges}};
  for (const Case& c : cases) EXPECT_EQ(GetMachineKindColour(c.kind), ColorSlots[c.slot]) << std::hex << c.kind;
}

}  // namespace
