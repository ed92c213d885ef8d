// Tolerance regimes, the angle rule, normalisation, plane axes, rotations and the 2-D sign
// conventions of the kernel's bottom layer.
#include <cmath>
#include <cstring>
#include <random>

#include "kernel/xform.h"
#include "kernel_fixture.h"

using VecTest = KernelTest;

TEST_F(VecTest, ToleranceRegimes) {
  EXPECT_EQ(gTolDist, 1e-11);
  EXPECT_EQ(gTolBase, 1e-12);
  EXPECT_EQ(gTolFine, 1e-14);
  EXPECT_EQ(ToleranceRatio(), 10.0);
  // The limit itself counts as zero: the comparison includes equality.
  EXPECT_TRUE(IsZeroDist(1e-11));
  EXPECT_FALSE(IsZeroDist(1.1e-11));

  // The argument becomes gTolBase, and the other two keep their ratios to it: gTolDist is ten
  // times as large and gTolFine a hundredth, just as 1e-11 and 1e-14 stand to 1e-12 above.
  SetTolerance(1e-6);
  // The model's distance tolerance lands one ulp below the double 1e-5.
  EXPECT_EQ(gTolDist, 9.999999999999999e-06);
  EXPECT_LT(gTolDist, 1e-5);
  EXPECT_EQ(gTolBase, 1e-6);
  EXPECT_EQ(gTolFine, 1e-8);
  // Equality with the literal fails here, unlike with 1e-11 above, because 1e-5 lies one ulp over
  // the limit.
  EXPECT_FALSE(IsZeroDist(1e-5));
  EXPECT_TRUE(IsZeroDist(0.99999e-5));
  EXPECT_FALSE(IsZeroDist(1.00001e-5));
  EXPECT_TRUE(IsZero(1e-6));
  EXPECT_FALSE(IsZero(1.0000001e-6));
  double d = gTolDist, b = gTolBase, f = gTolFine;
  for (int i = 0; i < 1000; ++i) SetTolerance(1e-6);  // every rebuild repeats it
  // The bytes are compared because a drift of one ulp per call would add up over repeated calls
  // and make the same model give different answers.
  EXPECT_EQ(std::memcmp(&d, &gTolDist, sizeof d), 0);
  EXPECT_EQ(std::memcmp(&b, &gTolBase, sizeof b), 0);
  EXPECT_EQ(std::memcmp(&f, &gTolFine, sizeof f), 0);
  EXPECT_NEAR(ToleranceRatio(), 10.0, 1e-14);
}

TEST_F(VecTest, AngleOfTable) {
  struct Row {
    double y, x, angle;
  };
  const Row rows[] = {{0, 0, 0},           {-1, 0, 3 * kPi / 2}, {0, -1, kPi},  {1, 0, kPi / 2},
                      {-1e-13, 1, 0},      {-1e-5, 1, 2 * kPi - 1e-5},          {1, 1, kPi / 4},
                      {-1, -1, 5 * kPi / 4}};
  // The rows hold under both tolerances because none falls between them: -1e-13 is closer to zero
  // than either 1e-12 or 1e-6 and stays unwrapped, while -1e-5 is beyond both and wraps to just
  // under a full turn.
  for (int regime = 0; regime < 2; ++regime) {
    if (regime) SetTolerance(1e-6);
    for (const Row& r : rows) {
      double a = AngleOf(r.y, r.x);
      EXPECT_NEAR(a, r.angle, 1e-12) << r.y << ", " << r.x << " regime " << regime;
      EXPECT_GE(a, -gTolBase);
      EXPECT_LT(a, 2 * kPi);
    }
  }
  ToleranceReset();
  // A tiny negative angle is not wrapped: the range really starts at -gTolBase.
  EXPECT_NEAR(AngleOf(-2e-11, 100), -2e-13, 1e-20);
  EXPECT_LT(AngleOf(-2e-11, 100), 0);
}

TEST_F(VecTest, NormalizeTwoStep) {
  Vec3 v = {3, 4, 0}, out;
  ASSERT_TRUE(VecNormalize(&v, &out));
  // Dividing by the L1 sum first, then by the length, gives these exact bits (one ulp above 0.6).
  const double a = 3 / 7.0, b = 4 / 7.0, len = std::sqrt(a * a + b * b);
  EXPECT_EQ(out.x, a / len);
  EXPECT_EQ(out.x, std::nextafter(0.6, 1.0));
  EXPECT_EQ(out.y, b / len);
  EXPECT_EQ(out.y, 0.8);
  EXPECT_EQ(out.z, 0.0);
  // Squaring 1e200 overflows to infinity. Dividing by the L1 sum 2e200 first leaves 0.5 and 0.5,
  // whose length is harmless to compute.
  Vec3 big = {1e200, 1e200, 0};
  ASSERT_TRUE(VecNormalize(&big, &out));
  EXPECT_NEAR(out.x, std::sqrt(0.5), 1e-15);
  // A vector too short to have a direction makes the call return false and leaves the output as it
  // was, which the odd values in keep reveal.
  Vec3 tiny = {1e-13, 0, 0}, keep = {7, 8, 9};
  EXPECT_FALSE(VecNormalize(&tiny, &keep));
  EXPECT_TRUE(Near3(keep, {7, 8, 9}, 0));
  Vec2 v2 = {3, 4}, o2;
  ASSERT_TRUE(Vec2Normalize(&v2, &o2));
  EXPECT_NEAR(o2.x, 0.6, 1e-15);
  Vec2 z2 = {5e-13, 0};
  EXPECT_FALSE(Vec2Normalize(&z2, &o2));
  EXPECT_TRUE(Vec2NormalizeL1(&z2, &o2) == 0);  // below gTolDist as well
  // The absolute values 3 and 1 sum to 4, so the result is 0.75 and -0.25: its L1 sum is 1, but
  // its length is not.
  Vec2 l1 = {3, -1};
  ASSERT_TRUE(Vec2NormalizeL1(&l1, &o2));
  EXPECT_TRUE(Near2(o2, {0.75, -0.25}, 1e-15));
}

TEST_F(VecTest, PolarAngleClampedOnAxis) {
  // z / |v| rounds past 1 for some axis-near vectors; the angle must stay finite.
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(-1e-9, 1e-9);
  for (int i = 0; i < 2000; ++i) {
    Vec3 v = {u(rng), u(rng), 1.0 + u(rng)};
    double p = VecPolarAngle(&v);
    ASSERT_TRUE(std::isfinite(p));
    Vec3 w = {u(rng), u(rng), -3.0};
    ASSERT_TRUE(std::isfinite(VecPolarAngle(&w)));
  }
  Vec3 z = {0, 0, 5}, mz = {0, 0, -5};
  EXPECT_EQ(VecPolarAngle(&z), 0.0);
  EXPECT_EQ(VecPolarAngle(&mz), kPi);
  double len, az, pol;
  // The squares sum to 1 + 1 + 2 = 4, so the length is 2. The azimuth is measured from x towards
  // y, and the polar angle from +z has cosine sqrt(2) / 2, so both are 45 degrees.
  Vec3 v = {1, 1, std::sqrt(2.0)}, back;
  VecToSpherical(&v, &len, &az, &pol);
  EXPECT_NEAR(len, 2, 1e-15);
  EXPECT_NEAR(az, kPi / 4, 1e-15);
  EXPECT_NEAR(pol, kPi / 4, 1e-15);
  VecFromSpherical(len, az, pol, &back);
  EXPECT_TRUE(Near3(back, v, 1e-14));
}

TEST_F(VecTest, ParallelAndOrthoTests) {
  Vec3 x = {1, 0, 0}, zero = {0, 0, 0}, x2 = {-3, 0, 0}, y = {0, 1, 0};
  // The zero vector counts as parallel to x, so a true result does not prove that both vectors
  // have a direction.
  EXPECT_TRUE(VecParallel(&x, &zero));
  // Opposite directions are parallel too; VecAngle below tells them apart by giving pi.
  EXPECT_TRUE(VecParallel(&x, &x2));
  EXPECT_FALSE(VecParallel(&x, &y));
  EXPECT_TRUE(OrthoEqualLength(&x, &y));
  Vec3 y2 = {0, 2, 0};
  EXPECT_FALSE(OrthoEqualLength(&x, &y2));
  EXPECT_NEAR(VecAngle(&x, &y), kPi / 2, 1e-15);
  EXPECT_NEAR(VecAngle(&x, &x2), kPi, 1e-15);
}

TEST_F(VecTest, PlaneAxesTable) {
  const Vec3 normals[] = {{0, 0, 1}, {0, 0, -1}, {1, 0, 0}, {0.48, 0.6, 0.64}, {0, -3, 0}, {-1, 2, -0.5}};
  for (Vec3 n : normals) {
    Vec3 u, w, nn;
    // The expected unit normal must be taken first, since PlaneAxes overwrites n. The loop
    // variable is a copy, so the table stays intact.
    VecNormalize(&n, &nn);
    ASSERT_TRUE(PlaneAxes(&n, &u, &w));
    EXPECT_TRUE(Near3(n, nn, 1e-15)) << "n normalised in place";
    EXPECT_NEAR(VecLength(&u), 1, 1e-15);
    EXPECT_NEAR(VecDot(&u, &n), 0, 1e-15);
    Vec3 uw;
    VecCross(&u, &w, &uw);
    EXPECT_TRUE(Near3(uw, n, 1e-14)) << "(u, w, n) right-handed";
  }
  Vec3 n = {0, 0, 2}, o, u, w;
  // The offset belongs to the normal as passed in: (0, 0, 2) with 4 means 2z = 4, so the origin
  // lands at z = 2, not 4.
  ASSERT_TRUE(PlaneFrame(&n, 4, &o, &u, &w));
  EXPECT_TRUE(Near3(o, {0, 0, 2}, 0));
  EXPECT_TRUE(Near3(n, {0, 0, 1}, 0));
  EXPECT_TRUE(Near3(u, {1, 0, 0}, 0));
  EXPECT_TRUE(Near3(w, {0, 1, 0}, 0));
  Vec3 none = {1e-13, 0, 0};
  EXPECT_FALSE(PlaneFrame(&none, 1, &o, &u, &w));
}

TEST_F(VecTest, LinesAndPlanes) {
  Vec3 a = {0, 0, 0}, b = {4, 0, 0}, p = {1, 2, 0}, foot, perp;
  EXPECT_EQ(ProjectOnLine(&a, &b, &p, &foot), 0.25);
  EXPECT_TRUE(Near3(foot, {1, 0, 0}, 0));
  // The result runs from the foot to the point: (1, 2, 0) - (1, 0, 0) = (0, 2, 0).
  EXPECT_EQ(PerpendicularToLine(&a, &b, &p, &perp), 0.25);
  EXPECT_TRUE(Near3(perp, {0, 2, 0}, 0));
  Vec3 n = {0, 0, 1}, q = {1, 1, 5}, dir = {1, 0, -1}, hit, flat = {1, 1, 0};
  // From z = 5 down to z = 2 takes three times dir, which moves x from 1 to 4. A direction lying
  // in the plane, such as flat, has no single hit and returns false.
  ASSERT_TRUE(IntersectLinePlane(&q, &n, 2, &dir, &hit));
  EXPECT_TRUE(Near3(hit, {4, 1, 2}, 1e-15));
  EXPECT_FALSE(IntersectLinePlane(&q, &n, 2, &flat, &hit));
  Vec3 r;
  Reflect(&dir, &n, &r);
  EXPECT_TRUE(Near3(r, {1, 0, 1}, 0));
  ProjectOnPlane(&q, &n, 2, &r);
  EXPECT_TRUE(Near3(r, {1, 1, 2}, 0));
}

TEST_F(VecTest, RotationsMatchMatrices) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> u(-2, 2);
  for (int i = 0; i < 50; ++i) {
    Vec3 p = {u(rng), u(rng), u(rng)}, a = {u(rng), u(rng), u(rng)}, k = {u(rng), u(rng), u(rng)};
    double ang = u(rng) * 2;
    Vec3 r1, r2, v1, v2;
    Xform m;
    // The axis k is random and not of unit length, so both routes must normalise it themselves to
    // agree.
    ASSERT_TRUE(RotatePointAboutAxis(&p, &a, &k, ang, &r1));
    ASSERT_TRUE(XformRotation(&a, &k, std::cos(ang), std::sin(ang), &m));
    XformPoint(&p, &m, &r2);
    EXPECT_TRUE(Near3(r1, r2, 1e-13));
    RotateVectorAboutAxis(&p, &k, ang, &v1);
    XformVector(&p, &m, &v2);
    EXPECT_TRUE(Near3(v1, v2, 1e-13));
    // The point a lies on the axis, so turning about it keeps p's distance from it.
    EXPECT_NEAR(VecDistance(&r1, &a), VecDistance(&p, &a), 1e-13);
  }
  Vec3 x = {1, 0, 0}, z = {0, 0, 1}, o = {0, 0, 0}, out;
  RotatePointAboutAxis(&x, &o, &z, kPi / 2, &out);
  EXPECT_TRUE(Near3(out, {0, 1, 0}, 1e-15)) << "right-hand rule";
  Vec3 zero = {0, 0, 0};
  EXPECT_EQ(RotatePointAboutAxis(&x, &o, &zero, 1, &out), nullptr);
  EXPECT_EQ(RotateVectorAboutAxisCS(&x, &zero, 1, 0, &out), nullptr);
}

TEST_F(VecTest, PlaneSignConventions) {
  Vec2 o = {0, 0}, xdir = {1, 0}, below = {1, -1}, above = {1, 1};
  // This sign is the reverse of the two below: the right of the direction gives 1 and the left -1,
  // while TriangleArea2D and LocalCoords2D are positive for a left turn. Mixing them flips a test
  // silently.
  EXPECT_EQ(PointSide2D(&below, &o, &xdir), 1);
  EXPECT_EQ(PointSide2D(&above, &o, &xdir), -1);
  Vec2 on = {5, 1e-12};
  EXPECT_EQ(PointSide2D(&on, &o, &xdir), 0);
  Vec2 a = {0, 0}, b = {1, 0}, c = {0, 1};
  EXPECT_EQ(TriangleArea2D(&a, &b, &c), 0.5);
  EXPECT_EQ(TriangleArea2D(&a, &c, &b), -0.5);
  double along, across;
  Vec2 end = {2, 0}, p = {1, 1};
  // Both results are fractions of the segment's length and not distances: the foot is 1 along and
  // p is 1 away, each divided by 2.
  LocalCoords2D(&a, &end, &p, &along, &across);
  EXPECT_EQ(along, 0.5);
  EXPECT_EQ(across, 0.5) << "positive on the left";
  EXPECT_NEAR(Vec2Angle(&b, &c), kPi / 2, 1e-15);
  // The angle runs counterclockwise from the first vector to the second, so swapping them gives
  // the rest of the full turn, unlike VecAngle, which stops at pi.
  EXPECT_NEAR(Vec2Angle(&c, &b), 3 * kPi / 2, 1e-15);
  Vec2 r;
  RotatePoint2D(&end, &b, kPi / 2, &r);
  EXPECT_TRUE(Near2(r, {1, 1}, 1e-15));
  Vec2 foot;
  EXPECT_EQ(ProjectOnLine2D(&a, &end, &p, &foot), 0.5);
  EXPECT_TRUE(Near2(foot, {1, 0}, 0));
}
