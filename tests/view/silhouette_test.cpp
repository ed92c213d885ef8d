// Silhouettes of cylindrical faces: a hole's wall outlined by two lines along its axis where the
// line of sight grazes it, drawn only between the wall's edges; none when seen along the axis.
#include <cmath>

#include "part_fixture.h"

namespace {

using Silhouette = PartTest;

// Whether a pixel of the colour lies within one pixel of p.
bool Near(const TestPixels& px, POINT p, COLORREF c) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if ((px.At(p.x + dx, p.y + dy) & 0xFFFFFF) == c) return true;
  return false;
}

TEST_F(Silhouette, AHoleSeenFromTheFrontShowsItsWallsOutlines) {
  ASSERT_EQ(Hole(&punch1_, 5, 2.5), 0);
  Draw(kViewFront);
  TestPixels px = Pixels();
  const COLORREF blue = Rgb(kColorPunchOperations);
  // The wall grazes the line of sight at x = 5 -+ 0.5: vertical strokes through the thickness,
  // between the rows of the top and the bottom circle (seen edge on).
  for (double x : {4.5, 5.5}) {
    POINT top = ModelPixel({x, 2.5, kT}), bottom = ModelPixel({x, 2.5, 0});
    EXPECT_NEAR(top.x, x < 5 ? 363 : 436, 1);
    EXPECT_PIXEL(top, top.x, 296);
    EXPECT_PIXEL(bottom, top.x, 303);
    for (LONG y = top.y + 1; y < bottom.y; ++y) EXPECT_TRUE(Is(px, top.x, y, blue)) << x << ": row " << y;
  }
  // Nothing between them: the strokes stop at the wall's edges.
  for (LONG y = 297; y <= 302; ++y)
    for (LONG x = 370; x <= 430; ++x) ASSERT_FALSE(Is(px, x, y, blue)) << x << ", " << y;
}

TEST_F(Silhouette, InTheIsometricViewTheTwoEllipsesAreJoinedAtTheirSides) {
  ASSERT_EQ(Hole(&punch1_, 5, 2.5), 0);
  Draw(kViewIsometric);
  TestPixels px = Pixels();
  const COLORREF blue = Rgb(kColorPunchOperations);
  // The grazing lines lie along the screen's x axis from the centre, at the hole's radius.
  Vec3 u = {1 / std::sqrt(2.0), 1 / std::sqrt(2.0), 0};
  for (double s : {-0.5, 0.5}) {
    Vec3 top = {5 + s * u.x, 2.5 + s * u.y, kT}, bottom = {top.x, top.y, 0};
    POINT a = ModelPixel(top), b = ModelPixel(bottom);
    EXPECT_LE(std::labs(a.x - b.x), 1);
    EXPECT_GE(b.y - a.y, 5);
    for (LONG y = a.y; y <= b.y; ++y) EXPECT_TRUE(Near(px, {a.x, y}, blue)) << s << ": row " << y;
  }
}

TEST_F(Silhouette, ABendsCylindersAreOutlinedOnlyWhereTheLineOfSightGrazesTheirArc) {
  gDisplay.tangent = 0;  // the bend's tangent edges hidden: what shows along it is the outline
  ASSERT_EQ(BendAt(5), 0);
  // The bend's quarter turns face down and towards -x (the flange rises at x = 5). Seen from
  // +x below at 45 degrees the line of sight grazes each of them in the middle of its turn; in the
  // isometric view (from +x above) the grazing lines fall outside both turns.
  struct Case {
    const char* what;
    int view;
    double rotation, elevation;
    int shown;
  };
  const Case cases[] = {{"from below", kViewCustom, 0, 3 * kPi / 4, 1}, {"isometric", kViewIsometric, 0, 0, 0}};
  const COLORREF green = Rgb(kColorBrakeOperations);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    gView.customRotation = c.rotation;
    gView.customElevation = c.elevation;
    RECT all = {0, 0, 1024, 768};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Draw(c.view);
    TestPixels px = Pixels();
    Vec3 view;
    ASSERT_TRUE(GetViewNormal(&view));
    int cylinders = 0;
    for (ListNode* f = ListHead(gModel.faces); f; f = f->next) {
      auto* face = static_cast<ModelFace*>(f->data);
      if (!face->active || face->kind != kSurfaceCylinder) continue;
      ++cylinders;
      // The middles of the two grazing lines, across the sheet at y = W / 2.
      Vec3 n, axis;
      VecNormalize(&face->normal, &axis);
      VecCross(&axis, &view, &n);
      ASSERT_TRUE(VecNormalize(&n, &n));
      int shown = 0;
      for (double s : {-1.0, 1.0}) {
        Vec3 p;
        VecAddScaled(&face->axisPoint, &n, s * std::fabs(face->offset), &p);
        VecAddScaled(&p, &axis, (kW / 2 - p.y) / axis.y, &p);
        shown += Near(px, ModelPixel(p), green);
      }
      EXPECT_EQ(shown, c.shown) << "cylinder of radius " << std::fabs(face->offset);
    }
    EXPECT_EQ(cylinders, 2) << "the bend's inside and outside";
  }
}

}  // namespace
