// The bend's geometry on the kernel alone: radius and allowance, the strip planes, the fold map of
// flat points onto the bend's cylinders and the flange, its derivative and its inverse.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "model/bend_geometry.h"

namespace {

class BendGeometryTest : public ::testing::Test {
 protected:
  void SetUp() override { SetTolerance(1e-6); }
  void TearDown() override { ToleranceReset(); }

  // The sheet of the box checks: top at z = T, bend line along +y through x = 2, bending up.
  void MakeSheetBend(double r, double t, double k, double angle) {
    thickness = t;
    radius = r;
    allowance = BendAllowanceFor(k, t, r, angle);
    Vec3 mid = {2, -0.5, t}, along = {0, 3, 0}, up = {0, 0, 1};
    ASSERT_TRUE(MakeBendStrip(&mid, &along, &up, allowance, &strip));
    MakeBendFrame(&strip, r, t, angle, &frame);
  }
  Vec3 Map(Vec3 p) {
    Vec3 q;
    MapPointIntoBend(&p, &strip.first, &strip.second, &frame, &q);
    return q;
  }
  double DistanceToAxis(const Vec3& q) {
    Vec3 arm;
    VecSub(&q, &frame.axisPoint, &arm);
    VecAddScaled(&arm, &frame.axis, -VecDot(&arm, &frame.axis), &arm);
    return VecLength(&arm);
  }

  double thickness = 0, radius = 0, allowance = 0;
  BendStrip strip{};
  BendFrame frame{};
};

TEST_F(BendGeometryTest, RadiusAndAllowanceOfTheToolAndTheHem) {
  // Size 1 of 1000 is a 0.1 inch punch nose: r = 0.05; K 0.4, T 0.06, 90 degrees.
  double r = BendRadiusFor(20400, 1000, 7000, 0.06, kPi / 2);
  EXPECT_DOUBLE_EQ(r, 0.05);
  EXPECT_NEAR(BendAllowanceFor(0.4, 0.06, r, kPi / 2), 0.1162389, 1e-7);
  // The offset brake takes its radius from size 3; a hem always a tenth of the thickness.
  EXPECT_DOUBLE_EQ(BendRadiusFor(20404, 1000, 3000, 0.06, kPi / 2), 0.15);
  EXPECT_DOUBLE_EQ(BendRadiusFor(20400, 1000, 0, 0.06, kPi), 0.006);
  EXPECT_DOUBLE_EQ(BendRadiusFor(20400, 1000, 0, 0.06, -kPi), 0.006);
  EXPECT_NEAR(BendAllowanceFor(0.4, 0.06, 0.006, kPi), 0.0942478, 1e-7);
  EXPECT_FALSE(IsHemAngle(kPi - 1e-3));
}

TEST_F(BendGeometryTest, StripPlanesFaceIntoTheStripAndMeasureItsFraction) {
  MakeSheetBend(0.05, 0.06, 0.4, kPi / 2);
  EXPECT_NEAR(strip.first.offset + strip.second.offset, -allowance, 1e-15);
  EXPECT_DOUBLE_EQ(strip.across.x, 1);  // the side x > 2 stays
  Vec3 onFirst = {2 + allowance / 2, 1, 0.06}, onSecond = {2 - allowance / 2, 7, 0};
  EXPECT_NEAR(StripFraction(&strip.first, &strip.second, &onFirst), 0, 1e-12);
  EXPECT_NEAR(StripFraction(&strip.first, &strip.second, &onSecond), 1, 1e-12);
  Vec3 stays = {3, 0, 0}, folds = {1, 0, 0};
  EXPECT_EQ(BendRegionOf(StripFraction(&strip.first, &strip.second, &stays), allowance, 1e-5), kBendBefore);
  EXPECT_EQ(BendRegionOf(StripFraction(&strip.first, &strip.second, &folds), allowance, 1e-5), kBendBeyond);
  EXPECT_EQ(BendRegionOf(0.5, allowance, 1e-5), kBendStrip);
  EXPECT_EQ(BendRegionOf(1e-5, allowance, 1e-5), -1);
  // The strip lines run on the face's plane along the bend for the outline's length.
  EXPECT_NEAR(strip.firstLine[0].x, 2.0581195, 1e-7);
  EXPECT_NEAR(strip.secondLine[1].y, 2.5, 1e-12);
  EXPECT_NEAR(frame.axisPoint.z, 0.11, 1e-12);
  EXPECT_DOUBLE_EQ(frame.secondRadius, 0.11);
}

TEST_F(BendGeometryTest, TheStripGoesOntoTheTwoCylindersAndTheFlangeTurnsUp) {
  MakeSheetBend(0.05, 0.06, 0.4, kPi / 2);
  for (double f : {0.0, 0.25, 0.5, 0.9, 1.0}) {
    double x = 2 + allowance / 2 - f * allowance;
    EXPECT_NEAR(DistanceToAxis(Map({x, 0.3, 0.06})), 0.05, 1e-12) << f;
    EXPECT_NEAR(DistanceToAxis(Map({x, 0.3, 0})), 0.11, 1e-12) << f;
  }
  // The flange's far corner goes to the top of the folded box; the side that stays does not move.
  Vec3 corner = Map({0, 2, 0.06});
  EXPECT_NEAR(corner.x, 2.0081195, 1e-7);
  EXPECT_NEAR(corner.z, 2.0518805, 1e-7);
  EXPECT_DOUBLE_EQ(corner.y, 2);
  Vec3 bottomCorner = Map({0, 0, 0});
  EXPECT_NEAR(bottomCorner.x, 1.9481195, 1e-7);
  Vec3 still = Map({3, 1, 0.06});
  EXPECT_EQ(still.x, 3);
  EXPECT_EQ(still.z, 0.06);
  // Beyond the strip the map is the flange's transform: translation then rotation.
  Xform t, rot, fold;
  XformMultiply(BendTranslationXform(&frame, &t), BendRotationXform(&frame, &rot), &fold);
  Vec3 p = {0.7, 1.3, 0.02}, byXform;
  XformPoint(&p, &fold, &byXform);
  Vec3 byMap = Map(p);
  EXPECT_NEAR(VecDistance(&byXform, &byMap), 0, 1e-14);
}

// Bend allowance over K, radius, thickness and angle: the neutral fibre (K T below the inside
// face) keeps its flat length, measured on the mapped points as radius times swept angle.
TEST_F(BendGeometryTest, TheNeutralFibreKeepsTheAllowanceAsItsLength) {
  const double ks[] = {0, 0.33, 0.4, 0.5, 1.0};
  const double degrees[] = {30, 45, 90, 120, 150, 180};
  const double radii[] = {0.02, 0.125, 0.5};
  const double thicknesses[] = {0.03, 0.06, 0.25};
  for (double k : ks)
    for (double deg : degrees)
      for (double r0 : radii)
        for (double t : thicknesses) {
          double angle = deg * kPi / 180;
          double r = IsHemAngle(angle) ? t * 0.1 : r0;
          MakeSheetBend(r, t, k, angle);
          double depth = t - k * t;  // z of the neutral fibre
          Vec3 a = Map({2 + allowance / 2, 0.5, depth}), b = Map({2 - allowance / 2, 0.5, depth});
          Vec3 ra, rb;
          VecSub(&a, &frame.axisPoint, &ra);
          VecSub(&b, &frame.axisPoint, &rb);
          VecAddScaled(&ra, &frame.axis, -VecDot(&ra, &frame.axis), &ra);
          VecAddScaled(&rb, &frame.axis, -VecDot(&rb, &frame.axis), &rb);
          double rho = DistanceToAxis(a);
          EXPECT_NEAR(rho, r + k * t, 1e-12);
          EXPECT_NEAR(DistanceToAxis(b), rho, 1e-12);
          double swept = std::acos(std::fmax(-1.0, std::fmin(1.0, VecDot(&ra, &rb) / (rho * rho))));
          EXPECT_NEAR(rho * swept, allowance, 1e-6) << "K " << k << " angle " << deg << " r " << r << " T " << t;
          EXPECT_NEAR(allowance, (k * t + r) * angle, 1e-15);
        }
}

TEST_F(BendGeometryTest, FoldingAndUnfoldingAPointGivesItBack) {
  std::mt19937 random(17);
  std::uniform_real_distribution<double> xs(0, 4), ys(0, 2), zs(0, 0.06);
  for (double deg : {30.0, 90.0, 150.0, 180.0}) {
    MakeSheetBend(deg == 180 ? 0.006 : 0.05, 0.06, 0.4, deg * kPi / 180);
    for (int i = 0; i < 300; ++i) {
      Vec3 p = {xs(random), ys(random), zs(random)};
      if (i % 3 == 0) p.x = 2 + allowance * (0.5 - (i % 7) / 6.0);  // in the strip
      int region = BendRegionOf(StripFraction(&strip.first, &strip.second, &p), allowance, 0);
      if (region < 0) region = kBendStrip;
      Vec3 q = Map(p), back;
      UnmapPointFromBend(&q, region, &strip, &frame, &back);
      EXPECT_NEAR(VecDistance(&back, &p), 0, 1e-12) << deg << " region " << region;
    }
  }
}

TEST_F(BendGeometryTest, TheMappedTangentIsTheMapsDerivative) {
  MakeSheetBend(0.05, 0.06, 0.33, 2.0);
  const Vec3 points[] = {{2.01, 0.4, 0.06}, {2.05, 1.0, 0.0}, {1.96, 1.5, 0.03}, {1.0, 1.0, 0.06}};
  const Vec3 directions[] = {{1, 0, 0}, {0.6, 0.8, 0}, {-0.3, 0.2, 0.9}};
  for (const Vec3& p : points)
    for (const Vec3& v : directions) {
      const double h = 1e-7;
      Vec3 pa, pb, qa, qb, numeric, exact;
      VecAddScaled(&p, &v, h, &pa);
      VecAddScaled(&p, &v, -h, &pb);
      qa = Map(pa);
      qb = Map(pb);
      VecSub(&qa, &qb, &numeric);
      VecScale(&numeric, 0.5 / h, &numeric);
      MapVectorIntoBend(&p, &v, &strip.first, &strip.second, &frame, &exact);
      EXPECT_NEAR(VecDistance(&numeric, &exact), 0, 1e-6) << p.x << " " << v.x;
    }
}

TEST_F(BendGeometryTest, ADegenerateBendLineMakesNoStrip) {
  Vec3 mid = {0, 0, 0}, up = {0, 0, 1}, none = {0, 0, 0}, vertical = {0, 0, 2};
  BendStrip s;
  EXPECT_FALSE(MakeBendStrip(&mid, &none, &up, 0.1, &s));
  EXPECT_FALSE(MakeBendStrip(&mid, &vertical, &up, 0.1, &s));
}

}  // namespace
