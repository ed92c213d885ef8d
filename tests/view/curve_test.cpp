// Single curves drawn into the off-screen bitmap through the camera: lines, circles as one device
// arc (top, isometric) or tessellated (edge-on, tilted), huge lines, dots, the crosshair and the
// polar grid. Pixels are checked against the projection of the analytic curve.
#include <cmath>
#include <deque>
#include <vector>

#include "kernel/curve3d.h"
#include "view_fixture.h"

namespace {

class CurveDrawTest : public ViewTest {
 protected:
  void TearDown() override {
    CurveFree(curve_);
    ViewTest::TearDown();
  }
  void Draw(Curve3D* curve, RECT* rect = nullptr) {
    CurveFree(curve_);
    curve_ = curve;
    ASSERT_NE(curve, nullptr);
    ASSERT_EQ(DrawPartViewCurve(dc_, curve, nullptr, nullptr, rect), 1);
  }
  Curve3D* Circle(Vec3 centre, double r, Vec3 normal) { return CircleCurve(&centre, r, &normal); }

  struct Box {
    int x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1, count = 0;
  };
  static Box BlackBox(const TestPixels& px) {
    Box b;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if ((px.At(x, y) & 0xFFFFFF) == 0) {
          b.x0 = std::min(b.x0, x), b.y0 = std::min(b.y0, y), b.x1 = std::max(b.x1, x), b.y1 = std::max(b.y1, y);
          ++b.count;
        }
    return b;
  }
  // A flood fill from the seed over non-black pixels: whether it reaches the client's border.
  static bool Escapes(const TestPixels& px, int sx, int sy) {
    std::vector<char> seen(800 * 600, 0);
    std::deque<std::pair<int, int>> todo = {{sx, sy}};
    seen[sy * 800 + sx] = 1;
    while (!todo.empty()) {
      auto [x, y] = todo.front();
      todo.pop_front();
      if (x == 0 || y == 0 || x == 799 || y == 599) return true;
      const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (auto& s : d) {
        int nx = x + s[0], ny = y + s[1];
        if (seen[ny * 800 + nx] || (px.At(nx, ny) & 0xFFFFFF) == 0) continue;
        seen[ny * 800 + nx] = 1;
        todo.push_back({nx, ny});
      }
    }
    return false;
  }
  // Pixels of the circle c + r (cos t a + sin t b), finely sampled.
  std::vector<POINT> Expected(Vec3 c, double r, Vec3 a, Vec3 b) {
    std::vector<POINT> out;
    for (int i = 0; i < 3600; ++i) {
      double t = i * 2 * kPi / 3600;
      Vec3 p;
      VecAddScaled(VecAddScaled(&c, &a, r * std::cos(t), &p), &b, r * std::sin(t), &p);
      out.push_back(ModelPixel(p));
    }
    return out;
  }
  // Every drawn pixel lies near the analytic curve and every sample of it near a drawn pixel.
  static void ExpectTraces(const TestPixels& px, const std::vector<POINT>& expected, double within) {
    std::vector<POINT> drawn;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if ((px.At(x, y) & 0xFFFFFF) == 0) drawn.push_back({x, y});
    ASSERT_FALSE(drawn.empty());
    auto nearest = [](POINT p, const std::vector<POINT>& set) {
      double best = 1e18;
      for (POINT q : set) best = std::fmin(best, std::hypot(p.x - q.x, p.y - q.y));
      return best;
    };
    for (POINT p : drawn) ASSERT_LE(nearest(p, expected), within) << p.x << ", " << p.y;
    for (size_t i = 0; i < expected.size(); i += 20) ASSERT_LE(nearest(expected[i], drawn), within);
  }

  Curve3D* curve_ = nullptr;
};

TEST_F(CurveDrawTest, ALineIsOneStrokeAndItsRectangleSpansItsEnds) {
  ASSERT_TRUE(RenderView(kViewTop));
  Vec3 a = {0, 2.5, 0}, b = {10, 2.5, 0};
  RECT r;
  Draw(LineCurve(&a, &b), &r);
  Box box = BlackBox(Pixels());
  EXPECT_EQ(box.y0, 300);
  EXPECT_EQ(box.y1, 300);
  EXPECT_EQ(box.x0, 36);
  EXPECT_EQ(box.x1, 762) << "the end pixel is left out";
  EXPECT_EQ(r.left, 36);
  EXPECT_EQ(r.right, 763);
  EXPECT_EQ(r.top, 300);
  EXPECT_EQ(r.bottom, 300);
}

TEST_F(CurveDrawTest, ACircleInTheTopViewIsAClosedRingAtItsCentreAndRadius) {
  ASSERT_TRUE(RenderView(kViewTop));
  Draw(Circle({2, 2.5, 0}, 0.5, {0, 0, 1}));
  TestPixels px = Pixels();
  Box box = BlackBox(px);
  EXPECT_NEAR(box.x0, 145, 1);
  EXPECT_NEAR(box.x1, 218, 1);
  EXPECT_NEAR(box.y0, 263, 1);
  EXPECT_NEAR(box.y1, 336, 1);
  EXPECT_FALSE(Escapes(px, 182, 300)) << "the ring is closed";
  double radius = 0.5 * 799 / 11.0;
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x)
      if ((px.At(x, y) & 0xFFFFFF) == 0) {
        ASSERT_NEAR(std::hypot(x - 182, y - 300), radius, 1.5) << x << ", " << y;
      }
}

TEST_F(CurveDrawTest, ACircleInTheIsometricViewIsFlattenedAsTheProjectionSays) {
  ASSERT_TRUE(RenderView(kViewIsometric));
  Draw(Circle({5, 2.5, 0}, 0.5, {0, 0, 1}));
  TestPixels px = Pixels();
  Box box = BlackBox(px);
  EXPECT_NEAR(box.x0, 365, 1);
  EXPECT_NEAR(box.x1, 434, 1);
  EXPECT_NEAR(box.y0, 283, 1);
  EXPECT_NEAR(box.y1, 322, 1);
  // Seen at the isometric angle the circle's height is 1 / sqrt(3) of its width.
  EXPECT_NEAR(double(box.y1 - box.y0) / (box.x1 - box.x0), 1 / std::sqrt(3.0), 0.03);
  EXPECT_FALSE(Escapes(px, 400, 303));
  ExpectTraces(px, Expected({5, 2.5, 0}, 0.5, {1, 0, 0}, {0, 1, 0}), 1.5);
}

TEST_F(CurveDrawTest, TiltedAndEdgeOnCirclesAreTessellatedOntoTheirProjection) {
  // A circle whose normal is the x axis, in the isometric view: an ellipse with tilted axes.
  ASSERT_TRUE(RenderView(kViewIsometric));
  Draw(Circle({5, 2.5, 0.05}, 2, {1, 0, 0}));
  ExpectTraces(Pixels(), Expected({5, 2.5, 0.05}, 2, {0, 1, 0}, {0, 0, 1}), 1.5);

  // The sheet's circle in the front view is seen edge-on: a short horizontal stroke.
  RECT all = {0, 0, 1024, 768};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  ASSERT_TRUE(RenderView(kViewFront));
  Draw(Circle({5, 2.5, 0}, 0.5, {0, 0, 1}));
  Box box = BlackBox(Pixels());
  EXPECT_NEAR(box.x0, 363, 1);
  EXPECT_NEAR(box.x1, 436, 1);
  EXPECT_NEAR(box.y0, 303, 1);
  EXPECT_NEAR(box.y1, 303, 1);
}

TEST_F(CurveDrawTest, ABSplineIsTessellatedOntoItsShape) {
  ASSERT_TRUE(RenderView(kViewTop));
  // A circle stretched to twice its width is no circle: the kernel makes it a B-spline.
  Curve3D* ellipse = Circle({0, 0, 0}, 1, {0, 0, 1});
  ASSERT_NE(ellipse, nullptr);
  const Xform stretch = {{2, 0, 0, 5, 0, 1, 0, 2.5, 0, 0, 1, 0}};
  ASSERT_NE(CurveTransformGeneral(ellipse, &stretch), nullptr);
  ASSERT_EQ(ellipse->type, kCurveConverted);
  Draw(ellipse);
  TestPixels px = Pixels();
  ExpectTraces(px, Expected({5, 2.5, 0}, 1, {2, 0, 0}, {0, 1, 0}), 1.5);
  EXPECT_FALSE(Escapes(px, 400, 300)) << "closed";
}

TEST_F(CurveDrawTest, AHugeLineSeenCloseUpIsDrawnWhereItPassesTheView) {
  ASSERT_TRUE(RenderView(kViewTop));
  RECT r = {380, 285, 420, 315};  // zoom 20 about the centre
  ASSERT_TRUE(ZoomToWindow(window_, &r));
  SetupViewCamera(dc_);
  Vec3 a = {-1e5, 2.5, 0}, b = {1e5, 2.5, 0};
  Draw(LineCurve(&a, &b));
  Box box = BlackBox(Pixels());
  EXPECT_EQ(box.x0, 0);
  EXPECT_EQ(box.x1, 799);
  EXPECT_NEAR(box.y0, 300, 1);
  EXPECT_EQ(box.y1, box.y0);
  // The same through the camera's own stepping, which keeps to the view's neighbourhood.
  RECT all = {0, 0, 1024, 768};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  UseSurface();
  ViewCameraDrawCurve(curve_, nullptr, nullptr, gView.camera);
  Box again = BlackBox(Pixels());
  EXPECT_EQ(again.x0, 0);
  EXPECT_EQ(again.x1, 799);
  EXPECT_EQ(again.y0, box.y0);
}

TEST_F(CurveDrawTest, AnOpenArcWithBothEndsOnOnePixelIsADot) {
  ASSERT_TRUE(RenderView(kViewTop));
  // Half a degree of a circle of radius 1: a chord of a third of a pixel.
  double h = std::sin(0.25 * kPi / 180);
  const double y = 2.5 - 0.5 / 72.6;  // half a pixel off the pixel boundary at 2.5
  Vec3 s = {5 + std::cos(0.25 * kPi / 180), y - h, 0}, e = {s.x, y + h, 0}, c = {5, y, 0};
  POINT ps = ModelPixel(s), pe = ModelPixel(e);
  ASSERT_TRUE(ps.x == pe.x && ps.y == pe.y) << "the fixture's ends share a pixel";
  Draw(ArcCurveFromCentre(&s, &e, &c));
  Box box = BlackBox(Pixels());
  EXPECT_EQ(box.count, 1) << "not the whole ellipse a device arc makes of equal ends";
  EXPECT_EQ(box.x0, ps.x);
  EXPECT_EQ(box.y0, ps.y);
}

TEST_F(CurveDrawTest, TheCrosshairSpansTheWholeClientWhenSwitchedOn) {
  ASSERT_TRUE(RenderView(kViewTop));
  UseSurface();
  Vec3 p = {5, 2.5, 0}, n = {0, 0, 1};
  DrawCursorMark(nullptr, &p, &n);
  EXPECT_EQ(BlackBox(Pixels()).count, 0) << "off by default";
  gDisplay.fullScreenCrosshair = 1;
  DrawCursorMark(nullptr, &p, &n);
  TestPixels px = Pixels();
  int row = 0, column = 0;
  for (int x = 0; x < 800; ++x) row += (px.At(x, 300) & 0xFFFFFF) == 0;
  for (int y = 0; y < 600; ++y) column += (px.At(400, y) & 0xFFFFFF) == 0;
  EXPECT_EQ(row, 800);
  EXPECT_EQ(column, 600);
  // Without a point the mark stays where it was last put.
  RECT all = {0, 0, 1024, 768};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawCursorMark(nullptr, nullptr, &n);
  EXPECT_EQ((Pixels().At(400, 10) & 0xFFFFFF), 0u);
  gDisplay.fullScreenCrosshair = 0;
}

TEST_F(CurveDrawTest, PolarGridDrawsRingsOfWholeSpacingsAboutTheSnapOrigin) {
  ASSERT_TRUE(RenderView(kViewTop));
  SetSnapMode(2);
  ASSERT_EQ(DrawGrid(dc_, &blank_), 1);
  TestPixels px = Pixels();
  const COLORREF grid = ColorSlots[kColorGrid] & 0xFFFFFF;
  double perInch = 799 / 11.0;
  // Grey pixels lie on rings of whole inches about (36, 481) or on its radial lines.
  int onRing[4] = {0, 0, 0, 0};
  for (int y = 0; y < 600; ++y)
    for (int x = 0; x < 800; ++x) {
      if ((px.At(x, y) & 0xFFFFFF) != grid) continue;
      double r = std::hypot(x - 36, y - 481) / perInch;
      int k = static_cast<int>(std::lround(r));
      if (std::fabs(r - k) * perInch <= 1.5 && k >= 1 && k <= 4) ++onRing[k - 1];
    }
  for (int k = 1; k <= 4; ++k) EXPECT_GT(onRing[k - 1], 0.2 * (kPi / 2) * k * perInch) << "ring " << k;
  SetSnapMode(1);
}

}  // namespace
