// The camera on its own: the projection invariants, the round trip pixel to plane to pixel, look-at
// failures, sizing, the pixel scale and the saturating conversions, on a 1024 x 768 screen.
#include <cmath>
#include <limits>

#include "view/camera.h"
#include "view/surface.h"
#include "view_fixture.h"

namespace {

class CameraTest : public ViewTest {
 protected:
  // The top view's camera of the 10 x 5 x 0.1 blank as the set-up makes it: 11 x 8.25 about the
  // blank's middle, on the 800 x 600 client.
  ViewCamera* TopCamera() {
    UseSurface();
    return ViewCameraNewTop(5, 2.5, 0.05, 11, 8.25, 0, 0, 800.0 / 1024, 600.0 / 768, 1, 1);
  }
};

TEST_F(CameraTest, TopViewRowsAndPixelScaleAreThoseOfTheBlank) {
  ViewCamera* cam = TopCamera();
  ASSERT_NE(cam, nullptr);
  // The window is 800/1024 x 600/768 of the screen: half sizes hw = hh = 0.390625. The half-axes
  // are 5.5 and 4.125; the aspect ((800 + 1)/(600 + 1)) / ((800/1024)/(600/768)) = 801/601.
  const double hw = 0.390625, hh = 0.390625, aspect = 801.0 / 601;
  EXPECT_NEAR(GetSurfaceAspect(), aspect, 1e-12);
  // sx = 5.5/hw exceeds sy = aspect * 4.125/hh: x binds (sx = 1) and y is scaled by sy/sx.
  const double sy = (aspect * 4.125 / hh) / (5.5 / hw);
  ASSERT_LT(sy, 1.0);
  // The dual axes are u/|u|^2 and v/|v|^2; the blank's middle (5, 2.5) maps to the window's middle.
  EXPECT_NEAR(cam->row[0][0], hw / 5.5, 1e-12);
  EXPECT_NEAR(cam->row[0][1], 0.0, 1e-12);
  EXPECT_NEAR(cam->row[0][3], hw - 5 / 5.5 * hw, 1e-12);
  EXPECT_NEAR(cam->row[1][0], 0.0, 1e-12);
  EXPECT_NEAR(cam->row[1][1], -sy * hh / 4.125, 1e-12);
  EXPECT_NEAR(cam->row[1][3], hh + 2.5 / 4.125 * sy * hh, 1e-12);
  // A quarter pixel or so: 1 / ((1024 + 768) x the rows' absolute linear terms).
  EXPECT_NEAR(cam->pixelScale, 1 / ((1024.0 + 768) * (hw / 5.5 + sy * hh / 4.125)), 1e-12);
  ViewCameraFree(cam);
}

TEST_F(CameraTest, CentreAndHalfAxesLandOnTheWindowAndKeepCirclesRound) {
  ViewCamera* cam = TopCamera();
  ASSERT_NE(cam, nullptr);
  Vec3 c = cam->centre, p;
  EXPECT_PIXEL(Project(cam, c), 400, 300);
  // The window is wider than the blank asks for vertically: height is the binding direction, so
  // c +- v reaches the window's top and bottom, and u was lengthened to keep the shape.
  EXPECT_PIXEL(Project(cam, *VecAdd(&c, &cam->v, &p)), 400, 0);
  EXPECT_PIXEL(Project(cam, *VecSub(&c, &cam->v, &p)), 400, 599);
  EXPECT_PIXEL(Project(cam, *VecAdd(&c, &cam->u, &p)), 799, 300);
  EXPECT_PIXEL(Project(cam, *VecSub(&c, &cam->u, &p)), 0, 300);
  // |u| / |v| = aspect x hw / hh.
  EXPECT_NEAR(VecLength(&cam->u) / VecLength(&cam->v), GetSurfaceAspect(), 1e-12);
  // A circle of radius 2 facing the viewer: the same diameter in pixels across and down.
  POINT l = Project(cam, {3, 2.5, 0}), r = Project(cam, {7, 2.5, 0});
  POINT t = Project(cam, {5, 4.5, 0}), b = Project(cam, {5, 0.5, 0});
  EXPECT_NEAR(r.x - l.x, b.y - t.y, 1);
  ViewCameraFree(cam);
}

TEST_F(CameraTest, PixelToPlaneAndBackWithinAPixel) {
  ViewCamera* cam = TopCamera();
  ASSERT_NE(cam, nullptr);
  Vec3 m;
  POINT px = {700, 300};
  ViewCameraPixelToPlane(&px, cam, &m);
  EXPECT_TRUE(Near3(m, {9.125, 2.5, 0.05}, 1e-9));
  // Right of the device's middle the full size against size - 1 loses one pixel.
  EXPECT_PIXEL(Project(cam, m), 699, 300);
  px = {100, 300};
  ViewCameraPixelToPlane(&px, cam, &m);
  EXPECT_PIXEL(Project(cam, m), 100, 300);
  px = {400, 300};
  ViewCameraPixelToPlane(&px, cam, &m);
  EXPECT_TRUE(Near3(m, cam->centre, 1e-12));
  ViewCameraFree(cam);
}

TEST_F(CameraTest, LockingLeavesEveryPixelWhereItWas) {
  ViewCamera* cam = TopCamera();
  ASSERT_NE(cam, nullptr);
  POINT before = Project(cam, {10, 5, 0});
  ViewCameraLock(cam);
  EXPECT_EQ(cam->lockCount, 1);
  POINT locked = Project(cam, {10, 5, 0});
  EXPECT_EQ(before.x, locked.x);
  EXPECT_EQ(before.y, locked.y);
  EXPECT_TRUE(Near3(cam->lastPoint, {10, 5, 0}, 0));
  ViewCameraUnlock(cam);
  ViewCameraUnlock(cam);
  EXPECT_EQ(cam->lockCount, 0);
  ViewCameraFree(cam);
}

TEST_F(CameraTest, SetSizeOfZeroWidthChangesOnlyTheHeight) {
  ViewCamera* cam = TopCamera();
  ASSERT_NE(cam, nullptr);
  double w0, h0, w, h;
  ViewCameraSize(cam, &w0, &h0);
  ASSERT_NE(ViewCameraSetSize(cam, 0, 2 * h0), nullptr);
  ViewCameraSize(cam, &w, &h);
  EXPECT_NEAR(h, 2 * h0, 1e-9);
  // Width was the slack direction before; doubling the height makes it bind, and u is lengthened
  // to keep the shape, so it can only grow.
  EXPECT_GE(w, w0 - 1e-12);
  EXPECT_NEAR(w / h, GetSurfaceAspect(), 1e-9);
  ViewCameraFree(cam);
}

TEST_F(CameraTest, LookAtFaultsAndSurfaceFaultsGiveNoCamera) {
  UseSurface();
  Vec3 c = {1, 2, 3}, up = {0, 0, 1};
  Vec3 above = {1, 2, 1003}, side = {1, 1002, 3};
  const double ex = 800.0 / 1024, ey = 600.0 / 768;
  EXPECT_EQ(ViewCameraNewLookAt(&c, &c, &up, 10, 10, 0, 0, ex, ey, 1, 1), nullptr) << "points coincide";
  EXPECT_EQ(ViewCameraNewLookAt(&c, &above, &up, 10, 10, 0, 0, ex, ey, 1, 1), nullptr) << "up along the view";
  ViewCamera* ok = ViewCameraNewLookAt(&c, &side, &up, 10, 10, 0, 0, ex, ey, 1, 1);
  ASSERT_NE(ok, nullptr);
  Vec3 n;
  ASSERT_TRUE(ViewCameraNormal(ok, &n));
  EXPECT_TRUE(Near3(n, {0, 1, 0}, 1e-12)) << "the normal points from c towards e";
  ViewCameraFree(ok);

  const double nan = std::numeric_limits<double>::quiet_NaN();
  EXPECT_EQ(ViewCameraNewTop(nan, 0, 0, 11, 8, 0, 0, ex, ey, 1, 1), nullptr) << "a centre that is no number";
  EXPECT_EQ(ViewCameraNewTop(0, 0, 0, 0, 0, 0, 0, ex, ey, 1, 1), nullptr) << "a camera of no size";
  EXPECT_EQ(ViewCameraNewTop(0, 0, 0, 11, 8, 0, 0, 0, ey, 1, 1), nullptr) << "a window of no width";

  SetClientSize(0, 0);  // a minimised part view
  EXPECT_EQ(GetSurfaceAspect(), 0);
  EXPECT_EQ(ViewCameraNewTop(0, 0, 0, 11, 8, 0, 0, ex, ey, 1, 1), nullptr);
  EXPECT_EQ(AllocByteTotal(), allocBaseline_) << "failed cameras leave nothing allocated";
}

TEST_F(CameraTest, ZoomToFitCentresOnTheBoxAndFillsTheBindingDirection) {
  UseSurface();
  // Made in the window's own shape, so that fitting decides which direction binds.
  ViewCamera* cam = ViewCameraNewTop(0, 0, 0, 10, 7.5, 0, 0, 800.0 / 1024, 600.0 / 768, 1, 1);
  ASSERT_NE(cam, nullptr);
  BBox3 box = {{0, 0, 0}, {10, 5, 0.1}};
  ASSERT_NE(ViewCameraZoomToFit(cam, &box, 1.1), nullptr);
  EXPECT_TRUE(Near3(cam->centre, {5, 2.5, 0.05}, 1e-12));
  // The 10-inch side with a 10 percent border spans the window's full width.
  EXPECT_PIXEL(Project(cam, {-0.5, 2.5, 0}), 0, 300);
  EXPECT_PIXEL(Project(cam, {10.5, 2.5, 0}), 799, 300);
  ViewCameraFree(cam);
}

TEST_F(CameraTest, ConversionsToPixelsSaturate) {
  struct Case {
    double in;
    LONG out;
  };
  const double inf = std::numeric_limits<double>::infinity();
  const Case cases[] = {{0.9, 0},       {-0.9, 0},          {-252.9, -252},
                        {1e300, 1 << 30}, {-1e300, -(1 << 30)}, {inf, 1 << 30},
                        {-inf, -(1 << 30)}, {std::nan(""), 0},    {2147483648.0, 1 << 30}};
  for (const Case& c : cases) EXPECT_EQ(SaturatePixel(c.in), c.out) << c.in;

  // A point a million miles off at a high zoom: the pixel stops at the limit instead of
  // overflowing (which the sanitizer build would report).
  ViewCamera* cam = TopCamera();
  ASSERT_NE(cam, nullptr);
  ViewCameraSetSize(cam, 1e-6, 1e-6);
  POINT far = Project(cam, {6.3e10, -6.3e10, 0});
  EXPECT_EQ(far.x, 1 << 30);
  EXPECT_EQ(far.y, 1 << 30);
  ViewCameraFree(cam);
}

TEST_F(CameraTest, PolylineBatchesDrawFromTheirSecondPoint) {
  ViewCamera* cam = TopCamera();
  ASSERT_NE(cam, nullptr);
  // The batch is drawn on the surface in the current pen: one point draws nothing.
  const Vec3 one[1] = {{5, 2.5, 0}};
  ViewCameraDrawPolyline(one, 1, cam);
  EXPECT_EQ(CountPixels(RGB(0, 0, 0)), 0);
  const Vec3 two[2] = {{0, 2.5, 0}, {10, 2.5, 0}};
  ViewCameraDrawPolyline(two, 2, cam);
  EXPECT_EQ(CountPixels(RGB(0, 0, 0)), 763 - 36) << "one row, the end pixel left out";
  EXPECT_TRUE(Near3(cam->lastPoint, two[1], 0));
  ViewCameraFree(cam);
}

}  // namespace
