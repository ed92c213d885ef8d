// 3-D lines and bulge arcs: derived geometry against analytic circles, constructors reproducing
// random arcs, the parameter convention, Bezier conversion, boxes and ray picks.
#include <random>

#include "kernel/arc3d.h"
#include "kernel/nurbs3d.h"
#include "kernel_fixture.h"

namespace {
class Arc3DTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    // The straightness decision tested below depends on the model tolerances, so they are set
    // before each test.
    ModelTolerances();
  }
};

// A random arc on a random circle: centre, radius, plane and start/sweep chosen freely.
BulgeArc3D RandomArc(std::mt19937& rng, Vec3* centre, double* radius, Vec3* normal, double sweepMin = 0.2,
                     double sweepMax = 6.0) {
  // The sweep stops at 6.0, short of 2 * pi, so the ends stay apart and the chord never has zero
  // length.
  std::uniform_real_distribution<double> u(-3, 3), sw(sweepMin, sweepMax), rr(0.5, 5), ang(0, 2 * kPi);
  *centre = {u(rng), u(rng), u(rng)};
  *radius = rr(rng);
  Vec3 n = {u(rng), u(rng), u(rng)}, a, w;
  // n is passed by address and copied to *normal only afterwards, so the caller sees the vector as
  // PlaneAxes left it.
  PlaneAxes(&n, &a, &w);
  *normal = n;
  double s0 = ang(rng), sweep = sw(rng);
  auto at = [&](double t) {
    Vec3 p;
    VecAddScaled(centre, &a, *radius * std::cos(t), &p);
    VecAddScaled(&p, &w, *radius * std::sin(t), &p);
    return p;
  };
  // The through point lies at half the sweep, so it falls on the intended side of the chord even
  // when the arc is longer than a half circle.
  Vec3 P0 = at(s0), P1 = at(s0 + sweep), X = at(s0 + sweep / 2);
  BulgeArc3D arc;
  Arc3DThroughPoint(&P0, &X, &P1, &arc);
  return arc;
}
}  // namespace

TEST_F(Arc3DTest, HalfCirclePins) {
  // In 3-D the bulge is a vector. It points from the chord towards the arc, and its length is the
  // tangent of a quarter of the sweep, 1 for a half circle.
  BulgeArc3D a = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 0};
  double w, opw;
  Arc3DWeights(&a, &w, &opw);
  // The end tangents of a half circle are parallel, so their control point lies at infinity and
  // its weight is 0. Code that divides by this weight would break here.
  EXPECT_EQ(w, 0);
  EXPECT_EQ(Arc3DRadius(&a), 1);
  Vec3 c, n, p, d, m;
  ASSERT_TRUE(Arc3DCentre(&a, &c));
  EXPECT_TRUE(Near3(c, {0, 0, 0}, 1e-15));
  ASSERT_TRUE(Arc3DNormal(&a, &n));
  EXPECT_TRUE(Near3(n, {0, 0, 1}, 1e-15));
  Arc3DPointTangent(&a, 0.5, &p, nullptr);
  EXPECT_TRUE(Near3(p, {0, 1, 0}, 1e-15));
  Arc3DPointTangent(&a, 0, nullptr, &d);
  EXPECT_TRUE(Near3(d, {0, 2, 0}, 1e-15));
  EXPECT_TRUE(Near3(*Arc3DMidpoint(&a, &m), {0, 1, 0}, 1e-15));
  // The height above the chord is the bulge times half the chord, 1 * 1.
  EXPECT_EQ(Arc3DSagitta(&a), 1);
}

TEST_F(Arc3DTest, RandomArcsAgreeWithTheirCircles) {
  // A fixed seed keeps the arcs the same on each run with the same library, so a failure can be
  // repeated.
  std::mt19937 rng(17);
  for (int i = 0; i < 200; ++i) {
    Vec3 centre, normal;
    double r;
    BulgeArc3D a = RandomArc(rng, &centre, &r, &normal);
    Vec3 c, n;
    ASSERT_TRUE(Arc3DCentre(&a, &c));
    EXPECT_TRUE(Near3(c, centre, 1e-9));
    EXPECT_NEAR(Arc3DRadius(&a), r, 1e-9);
    ASSERT_TRUE(Arc3DNormal(&a, &n));
    EXPECT_TRUE(Near3(n, normal, 1e-9)) << "turns counterclockwise about its normal";
    for (double t : {0.0, 0.13, 0.5, 0.77, 1.0}) {
      Vec3 p, d, p1, p2, fd;
      Arc3DPointTangent(&a, t, &p, &d);
      EXPECT_NEAR(VecDistance(&p, &centre), r, 1e-9);
      const double h = 1e-6;
      // For t = 0 and t = 1 one sample falls outside the arc. Arc3DPointTangent must extend past
      // the ends here, whereas Arc3DEval holds negative parameters at the start.
      Arc3DPointTangent(&a, t - h, &p1, nullptr);
      Arc3DPointTangent(&a, t + h, &p2, nullptr);
      VecSub(&p2, &p1, &fd);
      VecScale(&fd, 1 / (2 * h), &fd);
      EXPECT_TRUE(Near3(d, fd, 1e-5 * (1 + VecLength(&d))));
      // Rational evaluation of order 2 agrees with the closed forms.
      Vec3 der[3];
      Arc3DDerivatives(&a, t, 2, der);
      EXPECT_TRUE(Near3(der[0], p, 1e-9));
      EXPECT_TRUE(Near3(der[1], d, 1e-8 * (1 + VecLength(&d))));
      Vec3 B;
      Arc3DBulgeThrough(&a.start, &p, &a.end, &B);
      // At t = 0 and t = 1 the through point coincides with an end and no longer determines a
      // circle, so the bulge is compared only in between.
      if (t > 0 && t < 1) {
        EXPECT_TRUE(Near3(B, a.bulge, 1e-8 * (1 + VecLength(&B))));
      }
    }
    Vec3 d0;
    Arc3DPointTangent(&a, 0, nullptr, &d0);
    BulgeArc3D ft;
    // The tangent is passed with its full derivative length, so the constructor must not need a
    // unit vector.
    ASSERT_TRUE(Arc3DFromTangent(&a.start, &d0, &a.end, &ft));
    EXPECT_TRUE(Near3(ft.bulge, a.bulge, 1e-8 * (1 + VecLength(&a.bulge))));
  }
}

TEST_F(Arc3DTest, ParameterConventionAndComplement) {
  BulgeArc3D a = {{1, 0, 0}, {0, 0.5, 0}, {0, 1, 0}, 0};
  Vec3 out[3];
  // Parameters below 0 are held at the start rather than extrapolated.
  Arc3DEval(&a, -0.3, 0, out);
  EXPECT_TRUE(Near3(out[0], a.start, 1e-15));
  Arc3DEval(&a, 2.7, 0, out);
  EXPECT_TRUE(Near3(out[0], a.start, 1e-14)) << "t >= 2 is the complement's end, P0 again";
  Vec3 n = {0, 0, 1}, o = {0, 0, 0};
  BulgeArc3D circle;
  // The circle is stored as one half: it starts at centre + (2, 0, 0), and the bulge points along
  // +y, which makes it counterclockwise about +z. Parameter 1.5 is then the middle of the other
  // half, (0, -2, 0).
  Arc3DCircle(&o, 2, &n, &circle);
  EXPECT_TRUE(Near3(circle.start, {2, 0, 0}, 0));
  EXPECT_TRUE(Near3(circle.end, {-2, 0, 0}, 0));
  EXPECT_TRUE(Near3(circle.bulge, {0, 1, 0}, 0));
  Arc3DEval(&circle, 1.5, 0, out);
  EXPECT_TRUE(Near3(out[0], {0, -2, 0}, 1e-15));

  BulgeArc3D c, cc;
  ASSERT_TRUE(Arc3DComplement(&a, &c));
  // The bulge of the complement has the reciprocal length, 1 / 0.5 = 2, and points to the other
  // side of the chord. Taking the complement twice must therefore give back the first record.
  EXPECT_NEAR(Arc3DBulge(&c), 2, 1e-15);
  EXPECT_LT(VecDot(&c.bulge, &a.bulge), 0);
  ASSERT_TRUE(Arc3DComplement(&c, &cc));
  EXPECT_TRUE(Near3(cc.start, a.start, 0));
  EXPECT_TRUE(Near3(cc.bulge, a.bulge, 1e-15));
  // Straight records have no complement (no division by a zero bulge).
  BulgeArc3D s = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}, 0};
  EXPECT_EQ(Arc3DComplement(&s, &c), nullptr);
  EXPECT_EQ(Arc3DReverseBeyondOne(&s, &c), nullptr);

  // Reversal past one traces the arc and its complement backwards: t -> 2 - t.
  BulgeArc3D rb;
  ASSERT_TRUE(Arc3DReverseBeyondOne(&a, &rb));
  // The values fall on both sides of the join at 1: 0.6 on the arc must match 1.4 on the reversed
  // record, and the other way round.
  for (double t : {0.1, 0.6, 1.0, 1.4, 1.9}) {
    Vec3 p, q;
    Arc3DEval(&a, t, 0, &p);
    Arc3DEval(&rb, 2 - t, 0, &q);
    EXPECT_TRUE(Near3(p, q, 1e-12)) << t;
  }
}

TEST_F(Arc3DTest, ConstructorsFromCentreAndThrough) {
  Vec3 s = {1, 0, 0}, e = {-1, 0, 0}, c = {0, -1, 0};
  BulgeArc3D a;
  ASSERT_TRUE(Arc3DFromCentre(&s, &e, &c, &a));
  // Half the chord is 1 and the radius sqrt(2), so the arc rises sqrt(2) - 1 above the chord, and
  // that over half the chord is the bulge. It points to +y because the centre lies below.
  EXPECT_TRUE(Near3(a.bulge, {0, std::sqrt(2.0) - 1, 0}, 1e-15));
  EXPECT_NEAR(Arc3DRadius(&a), std::sqrt(2.0), 1e-15);
  // Moving the centre by 0.1 along the chord makes the distances to the ends about 1.35 and 1.49,
  // so no circle fits and the result is null.
  Vec3 off = {0.1, -1, 0};
  EXPECT_EQ(Arc3DFromCentre(&s, &e, &off, &a), nullptr);
  // A through point on the chord gives a zero bulge, which is a straight record and not an error.
  Vec3 onChord = {0.3, 0, 0}, B;
  Arc3DBulgeThrough(&s, &onChord, &e, &B);
  EXPECT_TRUE(Near3(B, {0, 0, 0}, 0));
}

TEST_F(Arc3DTest, BezierConversionKeepsParameter) {
  std::mt19937 rng(5);
  for (double bulge : {0.3, 0.9, 1.0, 1.7}) {
    BulgeArc3D a = {{1, 0, 0}, {0, bulge, 0}, {-1, 0.5, 0}, 0};
    // Room for the largest case: nine homogeneous points of four numbers each.
    double pts[36];
    // One quadratic piece has three points, but its middle weight reaches 0 at a half circle. From
    // there on the arc is split into two pieces sharing a point, which makes 5. The full circle
    // uses four pieces, which makes 9.
    int expect = bulge > 1 - gTolBase ? 5 : 3;
    EXPECT_EQ(Arc3DToBezier(&a, 0, pts), expect);
    EXPECT_EQ(Arc3DToBezier(&a, 1, pts), 9);
    for (int full = 0; full < 2; ++full) {
      Nurbs3D* n = Arc3DToNurbs(&a, full);
      ASSERT_NE(n, nullptr);
      // The steps of 0.05 reach 1 for the stored arc and 2 for the full circle, the same parameter
      // ranges the arc itself uses.
      for (int k = 0; k <= (full ? 40 : 20); ++k) {
        double t = k * 0.05;
        CurvePosition pos = {t, 0};
        Vec3 q[2], p[2];
        ASSERT_TRUE(Nurbs3DEval(n, &pos, 1, q));
        Arc3DEval(&a, t, 1, p);
        // Compares positions at equal parameters, so a curve with the right shape but a different
        // speed would fail.
        EXPECT_TRUE(Near3(q[0], p[0], 1e-12)) << "bulge " << bulge << " t " << t;
      }
      Nurbs3DFree(n);
    }
  }
  (void)rng;
}

TEST_F(Arc3DTest, BoxesContainTheArc) {
  BulgeArc3D quarter = {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0};
  Vec3 X = {std::sqrt(0.5), std::sqrt(0.5), 0};
  // The bulge starts as zero and is filled in from the 45 degree point, which gives a true quarter
  // of the unit circle.
  Arc3DBulgeThrough(&quarter.start, &X, &quarter.end, &quarter.bulge);
  BBox3 b;
  Arc3DUpdateBox(&quarter, 0, 0, 1, &b);
  // The quarter circle has its extremes at its ends, so the box is just the unit square; bounding
  // the control polygon or whole circle must not enlarge it beyond that.
  EXPECT_TRUE(Near3(b.min, {0, 0, 0}, 1e-12));
  EXPECT_TRUE(Near3(b.max, {1, 1, 0}, 1e-12));
  BulgeArc3D half = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 0};
  Arc3DUpdateBox(&half, 0, 0, 1, &b);
  // Both ends have y = 0, so this maximum comes from a point inside the arc and is missed if only
  // the ends are boxed.
  EXPECT_NEAR(b.max.y, 1, 1e-12);

  std::mt19937 rng(23);
  for (int i = 0; i < 50; ++i) {
    Vec3 centre, normal;
    double r;
    BulgeArc3D a = RandomArc(rng, &centre, &r, &normal);
    Arc3DUpdateBox(&a, 0, 0, 1, &b);
    BBox3 past;
    // This range passes 1, so the box must also take in the first part of the complement.
    Arc3DUpdateBox(&a, 1, 0, 1.6, &past);
    for (int k = 0; k <= 1000; ++k) {
      Vec3 p, q;
      Arc3DPointTangent(&a, k / 1000.0, &p, nullptr);
      ASSERT_TRUE(p.x >= b.min.x - 1e-9 && p.x <= b.max.x + 1e-9 && p.y >= b.min.y - 1e-9 &&
                  p.y <= b.max.y + 1e-9 && p.z >= b.min.z - 1e-9 && p.z <= b.max.z + 1e-9);
      // Samples the same 0 to 1.6 with Arc3DEval, which moves on to the complement after 1.
      Arc3DEval(&a, 1.6 * k / 1000.0, 0, &q);
      ASSERT_TRUE(q.x >= past.min.x - 1e-9 && q.x <= past.max.x + 1e-9 && q.y >= past.min.y - 1e-9 &&
                  q.y <= past.max.y + 1e-9);
    }
  }
}

TEST_F(Arc3DTest, SmallArcBoxKeepsItsExtremes) {
  // A chord of 0.002 (squared length below the distance tolerance) still gets its extreme point.
  BulgeArc3D a = {{0, 0, 0}, {0, 1, 0}, {0.002, 0, 0}, 0};  // half circle of radius 0.001
  BBox3 b;
  Arc3DUpdateBox(&a, 0, 0, 1, &b);
  EXPECT_NEAR(b.max.y, 0.001, 1e-12);
  double ts[2];
  // Axis 1 is y. Only the top of this half circle has a tangent without a y component, so one
  // parameter is found; a whole circle could give two, hence the array size.
  EXPECT_EQ(Arc3DAxisExtremes(&a, 1, ts), 1);
}

TEST_F(Arc3DTest, LinePicks) {
  Line3D l = {{0, 0, 0}, {10, 0, 0}};
  Vec3 P = {4, 0.002, 5}, D = {0, 0, -1};
  CurvePosition pos = {0, 0};
  double dist = -1;
  ASSERT_TRUE(Line3DPick(&l, 0, 1, &P, &D, 0.01, &pos, &dist));
  EXPECT_NEAR(pos.t, 0.4, 1e-15);
  EXPECT_NEAR(dist, 0.002, 1e-15);
  // A ray parallel to the line: the middle of the limits, and a miss beyond tol.
  Vec3 Pp = {0, 0.005, 0}, Dp = {1, 0, 0};
  // All points of a parallel line are equally far from the ray, so the middle of the limits 0.2
  // and 0.6 is reported.
  ASSERT_TRUE(Line3DPick(&l, 0.2, 0.6, &Pp, &Dp, 0.01, &pos, &dist));
  EXPECT_NEAR(pos.t, 0.4, 1e-15);
  Vec3 far = {0, 0.5, 0};
  // A marker value, so that a write to dist on a miss would be seen.
  dist = 77;
  EXPECT_FALSE(Line3DPick(&l, 0.2, 0.6, &far, &Dp, 0.01, &pos, &dist));
  EXPECT_NEAR(pos.t, 0.4, 1e-15) << "written also on a miss";
  EXPECT_EQ(dist, 77) << "dist only on success";
  // The ray meets the line's extension at x = 12, past the end at 10.
  Vec3 beyond = {12, 0, 3};
  EXPECT_FALSE(Line3DPick(&l, 0, 1, &beyond, &D, 0.01, &pos, &dist));
}

TEST_F(Arc3DTest, ArcPicks) {
  BulgeArc3D half = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 0};
  // An oblique ray through the arc's point at 45 degrees.
  Vec3 target = {std::sqrt(0.5), std::sqrt(0.5), 0}, D = {0.3, -0.2, -1}, P;
  VecNormalize(&D, &D);
  // Steps back 5 units from the target along the ray, so the ray passes exactly through the arc's
  // point and the expected distance is 0.
  VecAddScaled(&target, &D, -5, &P);
  CurvePosition pos = {0, 0};
  double dist = -1;
  ASSERT_TRUE(Arc3DPick(&half, 0, 1, &P, &D, 0.01, &pos, &dist));
  Vec3 q;
  Arc3DEval(&half, pos.t, 0, &q);
  EXPECT_TRUE(Near3(q, target, 1e-9));
  EXPECT_LT(dist, 1e-9);
  // A ray lying in the arc's plane: where the arc crosses the ray's line, distance 0.
  Vec3 Pin = {0.5, -3, 0}, Din = {0, 1, 0};
  // The ray's line x = 0.5 crosses the circle twice. Only the upper crossing lies in the limits 0
  // to 1; the lower one belongs to the complement.
  ASSERT_TRUE(Arc3DPick(&half, 0, 1, &Pin, &Din, 0.01, &pos, &dist));
  Arc3DEval(&half, pos.t, 0, &q);
  EXPECT_NEAR(q.x, 0.5, 1e-12);
  EXPECT_EQ(dist, 0);
  // A hit on the complement of a full circle reports t + 1.
  Vec3 below = {0, -1, 4}, down = {0, 0, -1};
  ASSERT_TRUE(Arc3DPick(&half, 0, 2, &below, &down, 0.01, &pos, &dist));
  EXPECT_NEAR(pos.t, 1.5, 1e-9);
  // The same ray with limits 0 to 1 must miss, since the point lies only on the complement.
  EXPECT_FALSE(Arc3DPick(&half, 0, 1, &below, &down, 0.01, &pos, &dist));
  // A point-flagged arc is picked by the distance from the ray's line to its centre.
  BulgeArc3D pt = half;
  pt.pointFlag = 1;
  Vec3 farAlong = {0.005, 0, 100};
  ASSERT_TRUE(Arc3DPick(&pt, 0, 2, &farAlong, &down, 0.01, &pos, &dist));
  EXPECT_NEAR(dist, 0.005, 1e-12);
}

TEST_F(Arc3DTest, NearlyStraightArcIsPickedAsItsChord) {
  // b = 0.0005 has a normal but no centre under the model tolerances: one straightness rule.
  BulgeArc3D a = {{0, 0, 0}, {0, 0.0005, 0}, {100, 0, 0}, 0};
  EXPECT_TRUE(Arc3DIsStraight(&a));
  Vec3 n;
  // A valid normal does not mean that a centre exists, so the pick must go by the straightness
  // test before using centre or radius.
  EXPECT_NE(Arc3DNormal(&a, &n), nullptr);
  Vec3 P = {30, 0.001, 5}, D = {0, 0, -1};
  CurvePosition pos = {0, 0};
  double dist = -1;
  // The arc rises only 0.0005 * 50 = 0.025 above its chord, less than the pick tolerance of 0.05,
  // so treating it as the chord is good enough.
  ASSERT_TRUE(Arc3DPickRange(&a, 0, 1, &P, &D, 0.05, &pos, &dist));
  EXPECT_TRUE(std::isfinite(dist));
  EXPECT_NEAR(pos.t, 0.3, 1e-9);
}

TEST_F(Arc3DTest, TransformsCommuteWithEvaluation) {
  BulgeArc3D a = {{1, 0, 0}, {0, 0.4, 0.1}, {0, 1, 0.3}, 0};
  Vec3 X;
  Arc3DMidpoint(&a, &X);
  Arc3DBulgeThrough(&a.start, &X, &a.end, &a.bulge);  // make the bulge exactly perpendicular
  Xform m;
  Vec3 pt = {1, 2, 3}, axis = {1, -1, 2};
  XformRotation(&pt, &axis, std::cos(0.8), std::sin(0.8), &m);
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 4; ++j) m.m[4 * i + j] *= (j < 3 ? -2.5 : 1);  // reflection and scale
  // The loop scales the 3 by 3 part by -2.5 and leaves the translation column alone. The factor is
  // the same in all directions, so circles stay circles, and its sign adds the reflection.
  ASSERT_TRUE(XformIsSimilarity(&m));
  BulgeArc3D b = a;
  // The bulge vector must turn with the matrix but keep its length, because that length encodes
  // the sweep, which scaling by 2.5 does not change.
  Arc3DTransform(&b, &m, 1);
  for (double t : {0.0, 0.2, 0.5, 0.9, 1.0}) {
    Vec3 p, q;
    Arc3DPointTangent(&a, t, &p, nullptr);
    XformPoint(&p, &m, &p);
    Arc3DPointTangent(&b, t, &q, nullptr);
    EXPECT_TRUE(Near3(p, q, 1e-11)) << t;
  }
  BulgeArc3D c = a;
  // Kept from before the call, because the start and bulge are still transformed while the end
  // must stay as it was.
  Vec3 keep = c.end;
  Arc3DTransform(&c, &m, 0);
  EXPECT_TRUE(Near3(c.end, keep, 0)) << "writeEnd 0 leaves the end";
  // Rotation and translation of the record.
  BulgeArc3D r = a;
  Vec3 off = {1, 1, 1};
  // Translation and rotation do not commute, so the single point below goes through the same two
  // steps in the same order.
  Arc3DTranslate(&r, &off);
  Arc3DRotate(&r, &pt, &axis, std::cos(0.3), std::sin(0.3));
  Vec3 p, q;
  Arc3DPointTangent(&a, 0.4, &p, nullptr);
  VecAdd(&p, &off, &p);
  // Takes the angle itself, whereas Arc3DRotate takes its cosine and sine; both calls describe a
  // turn of 0.3 radians.
  RotatePointAboutAxis(&p, &pt, &axis, 0.3, &p);
  Arc3DPointTangent(&r, 0.4, &q, nullptr);
  EXPECT_TRUE(Near3(p, q, 1e-12));
}

TEST_F(Arc3DTest, PointFlaggedArcStaysAPoint) {
  // A zero-radius circle carried over from 2-D keeps a stand-in circle of radius 1; every path that
  // turns it into something else must give the point it stands for.
  Vec3 c = {2, 3, 4}, n = {0, 0, 1};
  BulgeArc3D a;
  Arc3DCircle(&c, 1, &n, &a);
  // Setting the flag after building the circle leaves start, end and bulge describing radius 1, so
  // any path that ignores the flag gives a visibly wrong result.
  a.pointFlag = 1;
  Nurbs3D* nb = Arc3DToNurbs(&a, 1);
  ASSERT_NE(nb, nullptr);
  for (double t : {0.0, 0.4, 1.0, 1.7}) {
    CurvePosition p = {t, 2};
    Vec3 q;
    ASSERT_TRUE(Nurbs3DEval(nb, &p, 0, &q));
    // The curve must return the centre at each parameter, on the stored half and on the complement
    // alike.
    EXPECT_TRUE(Near3(q, c, 1e-14)) << t;
  }
  Nurbs3DFree(nb);
  BBox3 b;
  Arc3DUpdateBox(&a, 1, 0, 2, &b);
  // Without the flag the box would reach from 1 to 3 in x and from 2 to 4 in y.
  EXPECT_TRUE(Near3(b.min, c, 1e-14));
  EXPECT_TRUE(Near3(b.max, c, 1e-14));
  Vec3 v[2];
  Arc3DEval(&a, 0.3, 1, v);
  EXPECT_TRUE(Near3(v[0], c, 1e-14));
  // A point does not move with the parameter, so its derivative is exactly zero.
  EXPECT_TRUE(Near3(v[1], {0, 0, 0}, 0));
}
