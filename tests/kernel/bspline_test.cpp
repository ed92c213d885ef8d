// The B-spline core: knot spans, Bezier extraction against de Boor, rational derivatives, trims,
// interpolation by its properties, flatness, root solvers and the span questions built on them.
#include <random>

#include "kernel/arc3d.h"
#include "kernel/bspline.h"
#include "kernel/span_query.h"
#include "kernel_fixture.h"

using BSplineTest = KernelTest;

// Clamped knots with order 3 and four control points leave two spans: index 2 covers 0 to 1 and
// index 3 covers 1 to 2. A t on the inner knot 1 goes to the span that starts there, while the end
// value 2 stays in the last span. Poor hints such as 9 or -4 must not change the answer.
TEST_F(BSplineTest, KnotSpanLocateTable) {
  const double knots[] = {0, 0, 0, 1, 2, 2, 2};
  struct Row {
    double t;
    int hint, ok, span;
  } rows[] = {{2, 2, 1, 3}, {1, 2, 1, 3}, {0.5, 3, 1, 2}, {0, 9, 1, 2}, {1.5, -4, 1, 3}, {2.1, 2, 0, 0}, {-0.1, 2, 0, 0}};
  for (const Row& r : rows) {
    CurvePosition p = {r.t, r.hint};
    EXPECT_EQ(KnotSpanLocate(4, 3, knots, &p), r.ok) << r.t;
    if (r.ok) {
      EXPECT_EQ(p.span, r.span) << r.t;
    }
  }
  CurvePosition nan = {NAN, 2};
  EXPECT_EQ(KnotSpanLocate(4, 3, knots, &nan), 0);
}

TEST_F(BSplineTest, BezierExtractionMatchesDeBoor) {
  // Clamped cubic, two inner knots, rational.
  const double knots[] = {0, 0, 0, 0, 0.4, 1.3, 2, 2, 2, 2};
  std::mt19937 rng(4);
  std::uniform_real_distribution<double> u(-3, 3), w(0.5, 2);
  // Homogeneous layout x*w, y*w, z*w, w: the coordinates are multiplied by the weight here, and
  // RationalDerivatives divides it out again.
  double ctrl[6 * 4];
  for (int i = 0; i < 6; ++i) {
    double wi = w(rng);
    for (int j = 0; j < 3; ++j) ctrl[4 * i + j] = u(rng) * wi;
    ctrl[4 * i + 3] = wi;
  }
  std::uniform_real_distribution<double> ut(0, 2);
  for (int k = 0; k < 200; ++k) {
    CurvePosition p = {ut(rng), 3};
    ASSERT_TRUE(KnotSpanLocate(6, 4, knots, &p));
    double h[12];
    // A cubic span is shaped by four control points, the last one at index p.span. For t = 0.5 the
    // span is 4, so points 1 to 4 are used, and the knots shift by the same offset.
    int first = p.span - 3;
    DeBoorTable(ctrl + 4 * first, 4, knots + first, 4, p.t, 2, h);
    Vec3 viaDeBoor[3], viaBezier[3];
    ASSERT_TRUE(RationalDerivatives(h, 2, viaDeBoor));
    double bez[16];
    NurbsSpanBezier(ctrl, 4, knots, 4, p.span, bez);
    // The extracted Bezier piece runs from 0 to 1, so t is mapped into its span: t = 0.85 between
    // the knots 0.4 and 1.3 gives s = 0.5.
    double a = knots[p.span], b = knots[p.span + 1], s = (p.t - a) / (b - a);
    ASSERT_TRUE(EvalSpan3D(bez, 4, 0, nullptr, s, 2, viaBezier));
    EXPECT_TRUE(Near3(viaDeBoor[0], viaBezier[0], 1e-12));
    // The span's own parameter runs (b - a) times slower.
    Vec3 d1, d2;
    VecScale(&viaBezier[1], 1 / (b - a), &d1);
    VecScale(&viaBezier[2], 1 / ((b - a) * (b - a)), &d2);
    EXPECT_TRUE(Near3(viaDeBoor[1], d1, 1e-10 * (1 + VecNormL1(&d1))));
    EXPECT_TRUE(Near3(viaDeBoor[2], d2, 1e-9 * (1 + VecNormL1(&d2))));
  }
}

TEST_F(BSplineTest, RationalCircleAndDerivatives) {
  BulgeArc3D half = {{1, 0, 0}, {0, 1, 0}, {-1, 0, 0}, 0};
  double pts[36], knots[12];
  ASSERT_EQ(Arc3DToBezier(&half, 1, pts), 9);
  ArcKnotVector(9, knots);
  for (int k = 0; k <= 100; ++k) {
    CurvePosition p = {2.0 * k / 100, 2};
    ASSERT_TRUE(KnotSpanLocate(9, 3, knots, &p));
    double h[12];
    int first = p.span - 2;
    DeBoorTable(pts + 4 * first, 3, knots + first, 4, p.t, 2, h);
    Vec3 v[3];
    ASSERT_TRUE(RationalDerivatives(h, 2, v));
    EXPECT_NEAR(VecLength(&v[0]), 1, 1e-14);
    // Differentiating v.v = 1 gives v.v' = 0, so a wrong quotient rule for the weights shows up
    // here even if the points themselves are right.
    EXPECT_NEAR(VecDot(&v[0], &v[1]), 0, 1e-12) << "tangent perpendicular to the radius";
  }
  double zero[8] = {1, 2, 3, 0, 0, 0, 0, 0};
  Vec3 out[2];
  EXPECT_EQ(RationalDerivatives(zero, 1, out), 0);
  zero[3] = -0.5;
  EXPECT_EQ(RationalDerivatives(zero, 1, out), 0) << "3-D refuses negative first weights";
  double neg2[6] = {1, 2, -0.5, 0, 0, 0};
  Vec2 o2[2];
  EXPECT_EQ(RationalDerivatives2D(neg2, 1, o2), 1) << "2-D accepts them";
  neg2[2] = 0;
  EXPECT_EQ(RationalDerivatives2D(neg2, 1, o2), 0);
}

TEST_F(BSplineTest, TrimKeepsPoints) {
  const double knots[] = {0, 0, 0, 1, 2, 3, 3, 3};
  double ctrl[5 * 3] = {0, 0, 1, 1, 2, 1, 2.4, -1.2, 1.2, 3, 3, 1, 4, 0, 1};
  // The positions carry their spans as well as t: 0.4 lies in span 2 and 2.5 in span 4. Knots 1
  // and 2 stay inside the trimmed range, so the result has 3 + 2 = 5 points and 5 + 3 = 8 knots.
  CurvePosition s = {0.4, 2}, e = {2.5, 4};
  double outP[5 * 3], outK[8];
  int n = NurbsTrim(ctrl, 3, knots, 3, &s, &e, 5, outP, outK);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(outK[0], 0.4);
  EXPECT_EQ(outK[7], 2.5);
  for (int k = 0; k <= 20; ++k) {
    double t = 0.4 + 2.1 * k / 20;
    CurvePosition a = {t, 2}, b = {t, 2};
    ASSERT_TRUE(KnotSpanLocate(5, 3, knots, &a));
    ASSERT_TRUE(KnotSpanLocate(n, 3, outK, &b));
    double h1[3], h2[3];
    DeBoorTable(ctrl + 3 * (a.span - 2), 3, knots + a.span - 2, 3, t, 0, h1);
    DeBoorTable(outP + 3 * (b.span - 2), 3, outK + b.span - 2, 3, t, 0, h2);
    EXPECT_NEAR(h1[0] / h1[2], h2[0] / h2[2], 1e-12);
    EXPECT_NEAR(h1[1] / h1[2], h2[1] / h2[2], 1e-12);
  }
  CurvePosition same = {1.0, 3};
  EXPECT_EQ(NurbsTrim(ctrl, 3, knots, 3, &same, &same, 5, outP, outK), 0);
}

TEST_F(BSplineTest, InterpolationKnotsAndProperties) {
  Vec3 pts[4] = {{0, 0, 0}, {1, 1, 0}, {3, 1, 0.5}, {4, 0, 0}};
  double knots[10];
  // The 6 counts control points, not data points: the four points plus two more for the end
  // conditions. A cubic with six control points takes 6 + 4 = 10 knots. Method 2 spaces them
  // evenly although the points are not.
  ASSERT_TRUE(InterpolationKnots(pts, 6, 2, knots));
  const double uniform[10] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(knots[i], uniform[i]);
  for (int method : {0, 3}) {
    ASSERT_TRUE(InterpolationKnots(pts, 6, method, knots));
    EXPECT_EQ(knots[6], 3);
    EXPECT_EQ(knots[9], 3);
    EXPECT_EQ(knots[3], 0);
    // Points 1 and 2 have no distance between them, and these methods must refuse that instead of
    // producing an empty knot interval.
    Vec3 rep[4] = {pts[0], pts[1], pts[1], pts[3]};
    EXPECT_FALSE(InterpolationKnots(rep, 6, method, knots)) << "a repeated point";
  }
  EXPECT_FALSE(InterpolationKnots(pts, 6, 7, knots));

  Vec3 ts = {2, 0, 0}, te = {0, -3, 0};
  for (int method : {0, 2, 3}) {
    for (int kind : {0, 1, 2}) {
      Vec3 cp[6];
      ASSERT_TRUE(SplineInterpolate(pts, 4, method, &ts, kind, &te, kind, cp, knots)) << method << kind;
      double ctrl[24];
      for (int i = 0; i < 6; ++i) {
        ctrl[4 * i] = cp[i].x;
        ctrl[4 * i + 1] = cp[i].y;
        ctrl[4 * i + 2] = cp[i].z;
        ctrl[4 * i + 3] = 1;
      }
      // Point i lies at knots[i + 3].
      for (int i = 0; i < 4; ++i) {
        CurvePosition p = {knots[i + 3], 3};
        ASSERT_TRUE(KnotSpanLocate(6, 4, knots, &p));
        double h[12];
        DeBoorTable(ctrl + 4 * (p.span - 3), 4, knots + p.span - 3, 4, p.t, 1, h);
        Vec3 v[2];
        RationalDerivatives(h, 1, v);
        EXPECT_TRUE(Near3(v[0], pts[i], 1e-12)) << "method " << method << " kind " << kind << " point " << i;
        Vec3 want;
        if (i == 0 && InterpolationStartTangent(pts, 6, knots, &ts, kind, &want)) {
          EXPECT_TRUE(Near3(v[1], want, 1e-10));
        }
        if (i == 3 && InterpolationEndTangent(pts, 6, knots, &te, kind, &want)) {
          EXPECT_TRUE(Near3(v[1], want, 1e-10));
        }
        // Kind 1 takes the vector as it stands, so its length counts as well as its direction: the
        // derivative at the start must be (2, 0, 0).
        if (kind == 1 && i == 0) {
          EXPECT_TRUE(Near3(v[1], ts, 1e-10)) << "the given derivative";
        }
      }
    }
  }
  // A singular system: the tridiagonal pivots vanish.
  double diag[2] = {0, 1}, lo[2] = {0, 1}, up[2] = {1, 0}, rhs[2] = {1, 1}, x[2];
  EXPECT_FALSE(SolveTridiagonal(diag, lo, up, rhs, 2, 1, x));
  double d2[3] = {4, 4, 4}, l2[3] = {0, 1, 1}, u2[3] = {1, 1, 0}, r2[3] = {5, 6, 5}, x2[3];
  // With x = (1, 1, 1) the rows add up to 4 + 1 = 5, 1 + 4 + 1 = 6 and 1 + 4 = 5, which is r2. The
  // first entry of l2 and the last of u2 lie outside the matrix.
  ASSERT_TRUE(SolveTridiagonal(d2, l2, u2, r2, 3, 1, x2));
  for (double v : x2) EXPECT_NEAR(v, 1, 1e-15);
}

TEST_F(BSplineTest, RootSolvers) {
  double r[2];
  int m[2];
  // The return value counts distinct roots and m holds their multiplicities, so (x - 1)^2 gives
  // one root with m = 2. A return of -1 means that the equation holds for any x.
  EXPECT_EQ(SolveQuadratic(1, -2, 1, r, m), 1);
  EXPECT_NEAR(r[0], 1, 1e-12);
  EXPECT_EQ(m[0], 2);
  EXPECT_EQ(SolveQuadratic(1, 0, 1, r, m), 0);
  EXPECT_EQ(SolveQuadratic(2, -2, -12, r, m), 2);
  EXPECT_NEAR(r[0], -2, 1e-14);
  EXPECT_NEAR(r[1], 3, 1e-14);
  EXPECT_EQ(SolveQuadratic(0, 0, 0, r, m), -1);
  EXPECT_EQ(SolveQuadratic(1, 0, -4, r, m), 2);
  EXPECT_NEAR(r[1], 2, 1e-15);
  EXPECT_EQ(SolveQuadratic(0, 2, -1, r, m), 1);
  EXPECT_NEAR(r[0], 0.5, 1e-15);
  EXPECT_EQ(SolveLinear(0, 0, r, m), -1);
  EXPECT_EQ(SolveLinear(0, 1, r, m), 0);
  EXPECT_EQ(SolveBernsteinQuadratic(0, 1, 0, r, m), 2);
  EXPECT_EQ(r[0], 0);
  EXPECT_EQ(r[1], 1);
  EXPECT_EQ(SolveBernsteinQuadratic(1, -1, 1, r, m), 1);  // (1 - 2t)^2
  EXPECT_NEAR(r[0], 0.5, 1e-12);
  EXPECT_EQ(m[0], 2);
  ASSERT_EQ(SolveBernsteinQuadratic(2, -2, 0.5, r, m), 2);
  for (int i = 0; i < 2; ++i) {
    // The middle Bernstein coefficient counts twice, 2 * (-2) = -4. The roots, about 0.349 and
    // 0.882, are put back into the polynomial instead of being compared with square roots.
    double t = r[i], v = 2 * (1 - t) * (1 - t) - 4 * t * (1 - t) + 0.5 * t * t;
    EXPECT_NEAR(v, 0, 1e-12);
  }
  EXPECT_EQ(SolveBernsteinQuadratic(0, 0, 3, r, m), 1);
  EXPECT_EQ(m[0], 2);
  // A monotone ratio has no interior stationary point: the interval ends are no candidates.
  double t;
  // The first three numbers are the numerator from the t^2 term down, the last three the
  // denominator. Here the ratio is t / 1, which has no turning point.
  EXPECT_EQ(MinQuadraticRatio(0, 1, 0, 0, 0, 1, &t), 0);
  ASSERT_EQ(MinQuadraticRatio(1, -1, 1, 0, 0, 1, &t), 1);  // t^2 - t + 1, smallest at 0.5
  EXPECT_NEAR(t, 0.5, 1e-12);
}

TEST_F(BSplineTest, SpanEvaluationAndFlatness) {
  double cubic[12] = {0, 0, 1, 1, 2, 1, 3, -1, 1, 4, 0.5, 1};
  Vec2 plain[3], rational[3];
  ASSERT_TRUE(EvalSpan2D(cubic, 4, 0, 0.37, 2, plain));
  double scaled[12];
  for (int i = 0; i < 12; ++i) scaled[i] = cubic[i] * 2;  // same curve, weights 2: the rational path
  ASSERT_TRUE(EvalSpan2D(scaled, 4, 0, 0.37, 2, rational));
  for (int k = 0; k < 3; ++k) EXPECT_TRUE(Near2(plain[k], rational[k], 1e-12)) << k;
  double line[12] = {0, 0, 0, 1, 1, 1, 1, 1, 2, 2, 2, 1};
  EXPECT_EQ(RationalPolygonFlatness(line, 3), 0);
  double bad[12] = {0, 0, 0, 1, 1, 1, 1, 0, 2, 2, 2, 1};
  EXPECT_EQ(RationalPolygonFlatness(bad, 3), -1);
  Vec3 tri[3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  EXPECT_EQ(PolygonFlatness(tri, 3), 1);
  // Splits and parts of a Bezier polygon keep its points.
  double half[7 * 3], left[12], right[12];
  // The halves share their middle point, so two cubics take 4 + 4 - 1 = 7 points and the right one
  // starts at point 3, which is half + 9.
  BezierSplitHalf(cubic, 4, 3, half);
  BezierLeftPart(cubic, 4, 3, 0.3, left);
  BezierRightPart(cubic, 4, 3, 0.3, right);
  Vec2 a, b;
  // Part parameters map back to the whole: 0.5 on the left part is 0.3 * 0.5 = 0.15, and 0.5 on
  // the right part is 0.3 + 0.7 * 0.5 = 0.65.
  SpanPoint2D(cubic, 4, 0, 0.15, &a);
  SpanPoint2D(left, 4, 0, 0.5, &b);
  EXPECT_TRUE(Near2(a, b, 1e-14));
  SpanPoint2D(cubic, 4, 0, 0.65, &a);
  SpanPoint2D(right, 4, 0, 0.5, &b);
  EXPECT_TRUE(Near2(a, b, 1e-14));
  SpanPoint2D(half + 9, 4, 0, 0.5, &b);
  SpanPoint2D(cubic, 4, 0, 0.75, &a);
  EXPECT_TRUE(Near2(a, b, 1e-14));
  Vec2 dir;
  // The first two control points coincide, so their difference has no direction. The third gives
  // (3, 1) - (1, 1) = (2, 0), which is not normalised.
  double flatStart[9] = {1, 1, 1, 1, 1, 1, 3, 1, 1};
  ASSERT_TRUE(SpanStartDirection2D(flatStart, 3, &dir)) << "skips a control point on the start";
  EXPECT_TRUE(Near2(dir, {2, 0}, 0));
}

TEST_F(BSplineTest, SpanQuestions) {
  Vec2 col[3] = {{0, 0}, {1, 0}, {2, 0}}, bump[3] = {{0, 0}, {1, 1}, {2, 0}};
  EXPECT_EQ(ChordDeviation2D(col, 3), 0);
  EXPECT_EQ(ChordDeviation2D(bump, 3), 1);
  Vec2 loop[3] = {{0, 0}, {1, 1}, {0, 0}};
  EXPECT_EQ(ChordDeviation2D(loop, 3), -1);
  // A function whose smallest control value is at index 0 and below the level: t = lo at once.
  double pairs[6] = {-1, 1, 2, 1, 3, 1}, t, v;
  ASSERT_TRUE(FirstPointBelow(pairs, 3, 0, 0.25, 0.75, &t, &v));
  EXPECT_EQ(t, 0.25);
  // (1 - 2t)^2 as pairs (1,1), (-1,1), (1,1): first below 0.01 just before 0.5.
  double sq[6] = {1, 1, -1, 1, 1, 1};
  ASSERT_TRUE(FirstPointBelow(sq, 3, 0.01, 0, 1, &t, &v));
  EXPECT_LE(v, 0.01);
  // The function itself reaches 0.01 at t = 0.45, where 1 - 2t = 0.1. The checks ask for a value
  // at or below the level and a t no later than the minimum at 0.5.
  EXPECT_LT(t, 0.5 + 1e-9);
  double high[6] = {1, 1, 0.5, 1, 1, 1};
  EXPECT_FALSE(FirstPointBelow(high, 3, 0.1, 0, 1, &t, &v));
  // Classes: a one-way arc, a straight polygon, a wavy one.
  double ccw[9] = {1, 0, 1, 1, 1, 1, 0, 1, 1}, straight[9] = {0, 0, 1, 1, 0, 1, 2, 0, 1};
  // The wavy polygon turns right and then left, so it has no single turning sense and gets 0 like
  // the straight one.
  double wavy[12] = {0, 0, 1, 1, 1, 1, 2, -1, 1, 3, 0, 1};
  Vec2 bounds[2];
  int cls = 0;
  ClassifyControlPolygon(ccw, 3, &cls, bounds);
  EXPECT_EQ(cls, 1);
  cls = 0;
  ClassifyControlPolygon(straight, 3, &cls, bounds);
  EXPECT_EQ(cls, 0);
  cls = 0;
  ClassifyControlPolygon(wavy, 4, &cls, bounds);
  EXPECT_EQ(cls, 0);
  // The foot of a point near a straight span, and none far from it.
  double seg[9] = {0, 0, 1, 1, 0, 1, 2, 0, 1};
  Vec2 P = {1.2, 0.001}, far = {1, 5};
  double tt, dist;
  ASSERT_TRUE(NearestOnSpan2D(seg, 3, 0, &P, 0.01, 0, 1, &tt, &dist));
  // Evenly spaced control points make x = 2t, so the foot at x = 1.2 has t = 0.6.
  EXPECT_NEAR(tt, 0.6, 1e-9);
  EXPECT_NEAR(dist, 0.001, 1e-9);
  EXPECT_FALSE(NearestOnSpan2D(seg, 3, 0, &far, 0.01, 0, 1, &tt, &dist));
}
