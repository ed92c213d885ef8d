// 2-D lines and bulge arcs: the circle constructor and its point flag, derivative consistency (the
// sign of the derivative's h-terms), constructors, bulge arithmetic, sweeps, boxes, picks and feet.
#include <random>

#include "kernel/arc2d.h"
#include "kernel_fixture.h"

namespace {
class Arc2DTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    ModelTolerances();
  }
};
}  // namespace

TEST_F(Arc2DTest, CircleRecord) {
  // A full circle is stored as its upper half, from (3, 3) to (1, 3) with bulge 1. Parameters 0 to
  // 1 run over that half and 1 to 2 over the complement, so 0.5 is the top and 1.5 the bottom.
  Vec2 c = {2, 3};
  BulgeArc2D* a = Arc2DCircle(&c, 1);
  ASSERT_NE(a, nullptr);
  EXPECT_TRUE(Near2(a->start, {3, 3}, 0));
  EXPECT_EQ(a->bulge, 1);
  EXPECT_TRUE(Near2(a->end, {1, 3}, 0));
  Vec2 p;
  Arc2DEval(a, 0.5, 0, &p);
  EXPECT_TRUE(Near2(p, {2, 4}, 1e-15));
  Arc2DEval(a, 1.5, 0, &p);
  EXPECT_TRUE(Near2(p, {2, 2}, 1e-15));
  Arc2DGive(a);

  BulgeArc2D* z = Arc2DCircle(&c, 0);
  ASSERT_NE(z, nullptr);
  // A zero radius would make start and end coincide and leave no arc to describe. The record keeps
  // a small nonzero circle instead, and the flag tells every evaluation to answer with the centre.
  EXPECT_EQ(z->pointFlag, 1);
  EXPECT_EQ(Arc2DRadius(z), 0.1 * ToleranceRatio()) << "stand-in circle";
  for (double t : {0.0, 0.3, 1.0, 1.7}) {
    // Order 1 writes the point and the first derivative, so the array needs order + 1 entries.
    Vec2 v[2];
    Arc2DEval(z, t, 1, v);
    EXPECT_TRUE(Near2(v[0], c, 1e-15));
    EXPECT_TRUE(Near2(v[1], {0, 0}, 0));
  }
  BBox2 b;
  Arc2DUpdateBox(z, 0, 2, &b);
  EXPECT_TRUE(Near2(b.min, c, 1e-15));
  EXPECT_TRUE(Near2(b.max, c, 1e-15));
  double buf[27];
  // A return of 0 means no control points were produced, so a caller must check the count before
  // using the buffer.
  EXPECT_EQ(Arc2DToBezier(z, 1, buf), 0);
  Arc2DGive(z);
}

TEST_F(Arc2DTest, DerivativeMatchesDifferencesAndTangents) {
  // The counterclockwise half circle starts upwards: (0, 2), not (0, -2).
  BulgeArc2D half = {{1, 0}, 1, {-1, 0}, 0};
  Vec2 d;
  // Either output pointer may be null when only the point or only the derivative is wanted.
  Arc2DPointAt(&half, 0, nullptr, &d);
  EXPECT_TRUE(Near2(d, {0, 2}, 1e-15));
  // The bulge is the tangent of a quarter of the sweep: 0.414 is a quarter circle, a magnitude
  // above 1 is more than half a circle, and a negative sign turns clockwise. The set covers both
  // signs on both sides of 1.
  const BulgeArc2D arcs[] = {{{1, 0}, 0.4142135623730951, {0, 1}, 0},
                             {{0, 0}, -0.7, {3, 1}, 0},
                             {{-1, 2}, 2.5, {1, -1}, 0},
                             {{0, 0}, -1.3, {-2, -2}, 0}};
  for (const BulgeArc2D& a : arcs) {
    for (double t : {0.0, 0.1, 0.35, 0.5, 0.8, 1.0}) {
      Vec2 p1, p2, der, v[3];
      const double h = 1e-6;
      // At t = 0 and t = 1 the difference steps just outside the stored arc. Arc2DPointAt must
      // carry on there without clamping, or the quotient would come out at about half the
      // derivative.
      Arc2DPointAt(&a, t - h, &p1, nullptr);
      Arc2DPointAt(&a, t + h, &p2, nullptr);
      Arc2DPointAt(&a, t, nullptr, &der);
      Vec2 fd = {(p2.x - p1.x) / (2 * h), (p2.y - p1.y) / (2 * h)};
      EXPECT_TRUE(Near2(der, fd, 1e-6 * (1 + Vec2Length(&der)))) << a.bulge << " at " << t;
      // Compares the general evaluation of order 2 with the derivative already checked against
      // differences, so the two routes cannot drift apart.
      Arc2DEvalOrder(&a, t, 2, v);
      EXPECT_TRUE(Near2(v[1], der, 1e-9 * (1 + Vec2Length(&der))));
    }
    Vec2 st, en, d0, d1;
    Arc2DStartTangent(&a, &st);
    Arc2DEndTangent(&a, &en);
    Arc2DPointAt(&a, 0, nullptr, &d0);
    Arc2DPointAt(&a, 1, nullptr, &d1);
    // The tangents must match the derivative in length as well as direction.
    EXPECT_TRUE(Near2(st, d0, 1e-12));
    EXPECT_TRUE(Near2(en, d1, 1e-12));
  }
}

TEST_F(Arc2DTest, DerivedQuantities) {
  // A sweep of 90 degrees has bulge tan(22.5 degrees), which is tan(pi / 8).
  BulgeArc2D q = {{1, 0}, std::tan(kPi / 8), {0, 1}, 0};
  Vec2 c;
  ASSERT_TRUE(Arc2DCentre(&q, &c));
  EXPECT_TRUE(Near2(c, {0, 0}, 1e-15));
  EXPECT_NEAR(Arc2DRadius(&q), 1, 1e-15);
  EXPECT_EQ(Arc2DSense(&q), 1);
  BulgeArc2D comp;
  // The complement swaps the ends and takes the reciprocal bulge: the remaining 270 degrees give
  // tan(67.5 degrees) = 1 / tan(22.5 degrees).
  ASSERT_TRUE(Arc2DComplement(&q, &comp));
  EXPECT_NEAR(comp.bulge, 1 / std::tan(kPi / 8), 1e-14);
  EXPECT_TRUE(Near2(comp.start, {0, 1}, 0));
  Vec2 mid;
  Arc2DPointAt(&comp, 0.5, &mid, nullptr);
  EXPECT_TRUE(Near2(mid, {-std::sqrt(0.5), -std::sqrt(0.5)}, 1e-14)) << "counterclockwise the long way";
  BulgeArc2D straight = {{0, 0}, 0, {1, 0}, 0};
  // With bulge 0 there is no centre, the radius is reported as -1, and a complement would need the
  // reciprocal of 0. Callers must test for these results.
  EXPECT_EQ(Arc2DCentre(&straight, &c), nullptr);
  EXPECT_EQ(Arc2DRadius(&straight), -1);
  EXPECT_EQ(Arc2DComplement(&straight, &comp), nullptr);
  Vec2 bv;
  Arc2DBulgeVector(&q, &bv);
  // The chord here is sqrt(2) long, so this also shows that the vector's length is the bulge
  // itself and not scaled by the chord.
  EXPECT_NEAR(Vec2Length(&bv), q.bulge, 1e-15);
}

TEST_F(Arc2DTest, Constructors) {
  Vec2 o = {0, 0}, x = {1, 0}, y = {0, 1}, diag = {1, 1};
  BulgeArc2D a;
  // The angle between the tangent and the chord is half the sweep. Here it is 45 degrees, so the
  // sweep is 90 and the bulge tan(pi / 8).
  ASSERT_TRUE(Arc2DTangent(&o, &x, &diag, &a));
  EXPECT_NEAR(a.bulge, std::tan(kPi / 8), 1e-15);
  Vec2 zero = {0, 0};
  // A zero tangent or a zero chord fixes no arc, and the constructor returns null for both.
  EXPECT_EQ(Arc2DTangent(&o, &zero, &diag, &a), nullptr);
  EXPECT_EQ(Arc2DTangent(&o, &x, &o, &a), nullptr);
  ASSERT_TRUE(Arc2DAboutCentre(&x, &y, &o, 1, &a));
  EXPECT_NEAR(a.bulge, std::tan(kPi / 8), 1e-15);
  // The same ends and centre taken clockwise go the long way round: 270 degrees, hence a negative
  // bulge of size tan(3 * pi / 8).
  ASSERT_TRUE(Arc2DAboutCentre(&x, &y, &o, 0, &a));
  EXPECT_NEAR(a.bulge, -std::tan(3 * kPi / 8), 1e-14);
  Vec2 mx = {-1, 0};
  // The centre lies on the chord and both ways round sweep 180 degrees, so only the direction
  // argument can decide the sign.
  ASSERT_TRUE(Arc2DAboutCentre(&x, &mx, &o, 1, &a));
  EXPECT_NEAR(a.bulge, 1, 1e-15) << "counterclockwise half circle";
  Vec2 far = {0, 2};
  // The ends lie at distances 1 and 2 from the centre, so no circle about it passes through both.
  EXPECT_EQ(Arc2DAboutCentre(&x, &far, &o, 1, &a), nullptr);

  std::mt19937 rng(9);
  std::uniform_real_distribution<double> u(-5, 5), bu(-3, 3);
  for (int i = 0; i < 200; ++i) {
    BulgeArc2D r = {{u(rng), u(rng)}, bu(rng), {u(rng), u(rng)}, 0};
    // Nearly straight arcs are left out, because recovering a tiny bulge from a point close to the
    // chord says little.
    if (std::fabs(r.bulge) < 1e-3) continue;
    Vec2 X;
    // Uses 0.3 rather than the midpoint, so the constructor must work for a through point that is
    // not symmetric.
    Arc2DPointAt(&r, 0.3, &X, nullptr);
    Arc2DThrough(&r.start, &X, &r.end, &a);
    EXPECT_NEAR(a.bulge, r.bulge, 1e-9 * (1 + std::fabs(r.bulge))) << i;
  }
  // A chord of no length gives a straight record, not NaN.
  Vec2 X = {1, 1};
  Arc2DThrough(&o, &X, &o, &a);
  EXPECT_EQ(a.bulge, 0);
}

TEST_F(Arc2DTest, BulgeArithmeticPins) {
  // The full range must return the bulge unchanged, with its sign.
  for (double b : {-2.0, -0.3, 0.1, 1.0, 4.0}) EXPECT_NEAR(SubArcBulge(b, 0, 1), b, 1e-15);
  // Half of a half circle is a quarter circle, and tan(pi / 8) = sqrt(2) - 1.
  EXPECT_NEAR(SubArcBulge(1, 0, 0.5), std::sqrt(2.0) - 1, 1e-15);
  EXPECT_NEAR(BulgeStepParam(kPi, 1), 1, 1e-15);
  EXPECT_NEAR(BulgeStepParam(kPi / 2, 1), 0.5, 1e-15);
  // Half the angle of the range 0 to 0.5 on a half circle is 45 degrees. It is reached at about
  // 0.293 and not at 0.25, because angle and parameter are not proportional.
  EXPECT_NEAR(BulgeParamAtFraction(1, 0.5, 0, 0.5), 1 - std::sqrt(2.0) / 2, 1e-15);
  EXPECT_EQ(BulgeSweep(1), kPi);
  // The sub-arc of parameters t0..t1 has the bulge SubArcBulge predicts.
  BulgeArc2D a = {{0, 0}, 0.8, {4, 1}, 0}, sub;
  Arc2DSubArc(&a, 0.2, 0.7, &sub);
  Vec2 m, onArc;
  Arc2DPointAt(&sub, 0.5, &m, nullptr);
  // The middle of the sub-arc is its middle by angle, so the matching parameter on the parent
  // comes from the angular fraction, not from averaging 0.2 and 0.7.
  Arc2DPointAt(&a, BulgeParamAtFraction(0.8, 0.5, 0.2, 0.7), &onArc, nullptr);
  EXPECT_TRUE(Near2(m, onArc, 1e-12));
}

TEST_F(Arc2DTest, SweepTable) {
  BulgeArc2D half = {{1, 0}, 1, {-1, 0}, 0}, neg = {{1, 0}, -1, {-1, 0}, 0};
  EXPECT_NEAR(Arc2DSweep(&half, 0, 2), 2 * kPi, 1e-15);
  // The sweep is a size without sign, so a clockwise arc also gives +pi.
  EXPECT_NEAR(Arc2DSweep(&neg, 0, 1), kPi, 1e-15);
  // The range runs over the join at 1: a quarter circle from the stored arc plus a quarter from
  // the complement.
  EXPECT_NEAR(Arc2DSweep(&half, 0.5, 1.5), kPi, 1e-12);
  EXPECT_NEAR(Arc2DSweep(&half, 0, 0.5), kPi / 2, 1e-12);
  // Parameters are not proportional to angle: measure the expected sweep from the points.
  Vec2 a, b;
  Arc2DPointAtRange(&half, 1.25, &a, nullptr);
  Arc2DPointAtRange(&half, 1.75, &b, nullptr);
  // The circle has radius 1 about the origin, so the dot product of two of its points is the
  // cosine of the angle between them.
  EXPECT_NEAR(Arc2DSweep(&half, 1.25, 1.75), std::acos(Vec2Dot(&a, &b)), 1e-12);
  // Parameters move faster through angle near the middle: this half of the parameter range covers
  // about 106 of the complement's 180 degrees.
  EXPECT_GT(Arc2DSweep(&half, 1.25, 1.75), kPi / 2);
}

TEST_F(Arc2DTest, BoxesContainTheArc) {
  std::mt19937 rng(31);
  std::uniform_real_distribution<double> u(-5, 5), bu(-3, 3);
  for (int i = 0; i < 100; ++i) {
    BulgeArc2D a = {{u(rng), u(rng)}, bu(rng), {u(rng), u(rng)}, 0};
    // The ranges cover the stored arc, a part of it, the full circle, and a stretch that crosses
    // the join at 1.
    for (auto [t0, t1] : {std::pair{0.0, 1.0}, {0.2, 0.7}, {0.0, 2.0}, {0.4, 1.6}}) {
      BBox2 b;
      Arc2DUpdateBox(&a, t0, t1, &b);
      double lo = 1e9, hi = -1e9;
      for (int k = 0; k <= 400; ++k) {
        Vec2 p;
        Arc2DPointAtRange(&a, t0 + (t1 - t0) * k / 400, &p, nullptr);
        ASSERT_TRUE(p.x >= b.min.x - 1e-9 && p.x <= b.max.x + 1e-9 && p.y >= b.min.y - 1e-9 &&
                    p.y <= b.max.y + 1e-9);
        lo = std::fmin(lo, p.x);
        hi = std::fmax(hi, p.x);
      }
      // Within the stored arc the box must also be tight, compared with the sampled width. Past 1
      // only containment is required.
      if (t1 <= 1) {
        EXPECT_NEAR(hi - lo, b.max.x - b.min.x, 1e-3) << "exact within the stored arc";
      }
    }
  }
}

TEST_F(Arc2DTest, NearestParamPicksAndFeet) {
  BulgeArc2D q = {{1, 0}, std::tan(kPi / 8), {0, 1}, 0};
  double t;
  Vec2 p;
  // The point lies on the 45 degree ray from the centre, so its foot is the middle of the quarter
  // circle.
  Vec2 X = {2, 2};
  ASSERT_TRUE(Arc2DNearestParam(&q, &X, &t, &p));
  EXPECT_NEAR(t, 0.5, 1e-12);
  EXPECT_TRUE(Near2(p, {std::sqrt(0.5), std::sqrt(0.5)}, 1e-12));
  // Seen from the centre this is at 135 degrees, outside the quarter's 0 to 90.
  Vec2 beyond = {-1, 1};
  EXPECT_FALSE(Arc2DNearestParam(&q, &beyond, &t, &p));
  Vec2 centre = {0, 0};
  // Every point of the arc is equally near to the centre, so there is no unique answer: the call
  // reports failure but still leaves t at the middle.
  EXPECT_FALSE(Arc2DNearestParam(&q, &centre, &t, &p));
  EXPECT_EQ(t, 0.5);
  BulgeArc2D line = {{0, 0}, 0, {4, 0}, 0};
  Vec2 above = {1, 3};
  ASSERT_TRUE(Arc2DNearestParam(&line, &above, &t, &p));
  EXPECT_NEAR(t, 0.25, 1e-15);

  // A pick on the complement reports t + 1; outside the limits it misses.
  BulgeArc2D half = {{1, 0}, 1, {-1, 0}, 0};
  // Just outside the lower half of the circle, which only the complement covers.
  Vec2 low = {0.001, -1.002};
  double dist = -1;
  ASSERT_TRUE(Arc2DPick(&half, 0, 2, &low, 0.01, &t, &dist));
  EXPECT_GT(t, 1);
  EXPECT_LT(t, 2);
  EXPECT_NEAR(dist, std::hypot(0.001, 1.002) - 1, 1e-9);
  EXPECT_FALSE(Arc2DPick(&half, 0, 1, &low, 0.01, &t, &dist));

  // Foot in a range: on a tie between the stored arc and the complement the stored arc wins.
  Vec2 side = {-2, 0};
  Vec2 foot;
  ASSERT_TRUE(Arc2DFootInRange(&half, 0, 2, &side, &t, &foot));
  EXPECT_NEAR(t, 1, 1e-9);
  EXPECT_TRUE(Near2(foot, {-1, 0}, 1e-9));
  Vec2 origin = {0, 0};
  ASSERT_TRUE(Arc2DFootInRange(&half, 0.2, 0.6, &origin, &t, &foot));
  EXPECT_NEAR(t, 0.4, 1e-15) << "the centre takes the middle of the range";
}

TEST_F(Arc2DTest, LineRecordAndPick) {
  Vec2 a = {0, 0}, b = {10, 0};
  Line2D* l = Line2DNew(&a, &b);
  ASSERT_NE(l, nullptr);
  double t = -1, dist = -1;
  Vec2 P = {5, 0.05};
  ASSERT_TRUE(Line2DPick(l, 0, 1, &P, 0.1, &t, &dist));
  EXPECT_NEAR(t, 0.5, 1e-15);
  EXPECT_NEAR(dist, 0.05, 1e-15);
  Vec2 past = {10.5, 0};
  EXPECT_FALSE(Line2DPick(l, 0, 1, &past, 0.1, &t, &dist));
  Vec2 foot;
  Vec2 X = {3, 4};
  EXPECT_NEAR(Line2DFoot(l, &X, &foot), 0.3, 1e-15);
  Line2D* c = Line2DCopy(l);
  Vec2 cen = {0, 0};
  // The angle is passed as cosine 0 and sine 1, a quarter turn. Source and result are the same
  // record, so the rotation must work in place.
  Line2DRotate(c, &cen, 0, 1, c);
  EXPECT_TRUE(Near2(c->end, {0, 10}, 1e-15));
  Line2DGive(c);
  Line2DGive(l);
}

TEST_F(Arc2DTest, HomogeneousHelpersAndPointCurve) {
  double pts[6] = {2, 4, 2, 3, 0, 1}, rel[6], rot[6];
  Vec2 p = {1, 1};
  Homog2DRelative(pts, 2, &p, rel);
  // Points are stored as x * w, y * w, w, so the shift is scaled by the weight: 2 - 2 * 1 = 0 and
  // 4 - 2 * 1 = 2, while the weight stays 2.
  EXPECT_EQ(rel[0], 0);
  EXPECT_EQ(rel[1], 2);
  EXPECT_EQ(rel[2], 2);
  Homog2DRotate(pts, 2, &p, 0, 1, rot);  // +90 degrees about (1, 1)
  // The first point is (1, 2). Its offset (0, 1) from the centre turns into (-1, 0), giving (0, 1)
  // after dividing by the weight.
  EXPECT_NEAR(rot[0] / rot[2], 0, 1e-15);
  EXPECT_NEAR(rot[1] / rot[2], 1, 1e-15);
  // Holds one point and a tangent for each end. The derivative is therefore defined only at
  // parameters 0 and 1, and a request in between fails.
  PointCurve2D pc = {{1, 2}, {1, 0}, {0, 1}};
  Vec2 out[2];
  EXPECT_TRUE(PointCurve2DEval(&pc, 0, 1, out));
  EXPECT_TRUE(Near2(out[1], {1, 0}, 0));
  EXPECT_TRUE(PointCurve2DEval(&pc, 1, 1, out));
  EXPECT_TRUE(Near2(out[1], {0, 1}, 0));
  EXPECT_FALSE(PointCurve2DEval(&pc, 0.5, 1, out));
}
