// B-spline curves: reversal, maps, boxes, interpolating splines, 2-D conversion to B-splines with
// valid spans, trims, picks in both dimensions and tessellation with its protocol and tolerance.
#include <vector>

#include "kernel/curve2d.h"
#include "kernel/curve3d.h"
#include "kernel/nurbs2d.h"
#include "kernel/nurbs3d.h"
#include "kernel/profile.h"
#include "kernel/tessellate.h"
#include "kernel_fixture.h"

namespace {
// The base set-up runs first, so that ModelTolerances has the last word before a test body starts.
class NurbsTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    ModelTolerances();
  }
};

// The result starts as NaN and the return value is not looked at: an evaluation that fails without
// writing a point leaves NaN, which then fails the comparison made by the caller. Span 0 is only a
// placeholder, since a cubic's first usable span is 3, so the evaluator has to find the span from
// t.
Vec3 At3(const Curve3D* c, double t) {
  CurvePosition p = {t, 0};
  Vec3 v = {NAN, NAN, NAN};
  CurvePointAt(c, &p, &v);
  return v;
}
// As At3, with NaN standing for an evaluation that wrote nothing.
Vec2 At2(const Curve2D* c, double t) {
  CurvePosition p = {t, 0};
  Vec2 v = {NAN, NAN};
  Curve2DPointAt(c, &p, &v);
  return v;
}
// A two-span polynomial cubic (weights 1) through an S.
Curve3D* TwoSpanCubic() {
  // Order 4 with 5 control points needs 5 + 4 = 9 knots and leaves two spans, index 3 for [0, 1]
  // and index 4 for [1, 2]. At the inner knot the point is P1/4 + P2/2 + P3/4 = (2, 0, 0.5). The
  // limits are initialised only once the knots are in place, and the caller frees the curve.
  Curve3D* c = CurveNew();
  CurveAttachNurbs(c, 5, 4);
  Nurbs3D* n = static_cast<Nurbs3D*>(c->record);
  const Vec3 p[5] = {{0, 0, 0}, {1, 2, 0}, {2, 0, 1}, {3, -2, 0}, {4, 0, 0}};
  Nurbs3DSetCartesian(p, n);
  const double k[9] = {0, 0, 0, 0, 1, 2, 2, 2, 2};
  for (int i = 0; i < 9; ++i) n->knots[i] = k[i];
  CurveInitNurbsLimits(c);
  return c;
}
// Spans are half-open, so a parameter on an inner knot belongs to the span that begins there: for
// TwoSpanCubic t = 1 is valid with span 4 and not with 3. The last span has no upper test, which
// lets the end parameter 2 keep span 4 instead of pointing past the usable knots.
bool ValidSpan(const double* knots, int order, int count, const CurvePosition& p) {
  return p.span >= order - 1 && p.span <= count - 1 && knots[p.span] <= p.t &&
         (p.t < knots[p.span + 1] || p.span == count - 1);
}
}  // namespace

TEST_F(NurbsTest, ReverseMapsParameters) {
  Curve3D* c = CurveNew();
  CurveAttachNurbs(c, 3, 3);
  Nurbs3D* n = static_cast<Nurbs3D*>(c->record);
  const Vec3 p[3] = {{0, 0, 0}, {1, 1, 0}, {2, 0, 0}};
  Nurbs3DSetCartesian(p, n);
  const double k[6] = {0, 0, 0, 1, 1, 1};
  for (int i = 0; i < 6; ++i) n->knots[i] = k[i];
  CurveInitNurbsLimits(c);
  CurvePosition s = {0, 2}, e = {1, 2};
  // Reversal swaps the two limits and mirrors each in the knot range. Here the knots are symmetric
  // and the limits cover the whole range, so knots and limits come out unchanged, and only the
  // control points show the reversal: the first x is now 2, which was the last.
  Nurbs3DReverse(n, &s, &e);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(n->knots[i], k[i]);
  EXPECT_EQ(n->ctrl[0], 2);
  EXPECT_EQ(s.t, 0);
  EXPECT_EQ(s.span, 2);
  EXPECT_EQ(e.t, 1);
  EXPECT_EQ(e.span, 2);
  CurveFree(c);

  Curve3D* cubic = TwoSpanCubic();
  // A trim lying symmetrically in [0, 2]: the new start is 2 - 1.7 = 0.3 and the new end 2 - 0.3 =
  // 1.7. The values stay but each limit now comes from the other one, so the spans must be right
  // for the mirrored knots.
  cubic->start = {0.3, 3};
  cubic->end = {1.7, 4};
  // CurveReverse works in place, so the comparison needs a copy taken before it.
  Curve3D* orig = CurveCopy(cubic);
  ASSERT_TRUE(CurveReverse(cubic));
  EXPECT_NEAR(cubic->start.t, 0.3, 1e-15);
  EXPECT_NEAR(cubic->end.t, 1.7, 1e-15);
  Nurbs3D* r = static_cast<Nurbs3D*>(cubic->record);
  EXPECT_TRUE(ValidSpan(r->knots, 4, 5, cubic->start));
  EXPECT_TRUE(ValidSpan(r->knots, 4, 5, cubic->end));
  for (int k = 0; k <= 20; ++k) {
    double t = 0.3 + 1.4 * k / 20;
    // The reversed curve at 2 - t must be the old curve at t; for example its point at 1.7 is the
    // old point at 0.3.
    EXPECT_TRUE(Near3(At3(cubic, 2 - t), At3(orig, t), 1e-12)) << t;
  }
  CurveFree(orig);
  CurveFree(cubic);
}

TEST_F(NurbsTest, MapsAndBox) {
  // A rational quarter circle rotated about a skew axis: the points are the rotated points.
  Curve3D* q = CurveNew();
  CurveAttachNurbs(q, 3, 3);
  Nurbs3D* n = static_cast<Nurbs3D*>(q->record);
  double w = std::sqrt(0.5);
  // Control points are homogeneous, four doubles each as (wx, wy, wz, w). The middle one is
  // therefore the point (1, 1, 0) with weight sqrt(0.5), which makes the quadratic an exact
  // quarter of the unit circle.
  const double ctrl[12] = {1, 0, 0, 1, w, w, 0, w, 0, 1, 0, 1};
  for (int i = 0; i < 12; ++i) n->ctrl[i] = ctrl[i];
  const double k[6] = {0, 0, 0, 1, 1, 1};
  for (int i = 0; i < 6; ++i) n->knots[i] = k[i];
  CurveInitNurbsLimits(q);
  Vec3 onArc = At3(q, 0.37);
  EXPECT_NEAR(VecLength(&onArc), 1, 1e-15);
  Curve3D* m = CurveCopy(q);
  Vec3 pt = {1, -2, 0.5}, axis = {1, 0.3, 0.7};
  // The axis is not of unit length; the curve and the reference points are given the same one.
  // Comparing at equal t also demands that the rotation keeps the parameters.
  ASSERT_TRUE(CurveRotate(m, &pt, &axis, 0.9));
  for (double t : {0.0, 0.2, 0.5, 0.8, 1.0}) {
    Vec3 p = At3(q, t), r;
    RotatePointAboutAxis(&p, &pt, &axis, 0.9, &r);
    EXPECT_TRUE(Near3(At3(m, t), r, 1e-12)) << t;
  }
  Vec3 z = {0, 0, 1}, dir = {0.5, 0.5, 1};
  // The plane is z = 2 and the direction has a component along its normal, so every point can
  // reach it.
  ASSERT_TRUE(CurveProject(m, &z, 2, &dir));
  EXPECT_NEAR(At3(m, 0.4).z, 2, 1e-12);
  Vec3 flat = {1, 0, 0};
  Curve3D* keep = CurveCopy(m);
  // A direction lying in the plane never meets it, so the projection has to be refused. The
  // comparison with the copy uses tolerance 0, so even a rounding change would show.
  EXPECT_EQ(CurveProject(m, &z, 0, &flat), nullptr);
  EXPECT_TRUE(Near3(At3(m, 0.4), At3(keep, 0.4), 0)) << "a refused projection moves nothing";
  CurveFree(keep);
  // The box is the control polygon's, grown by the (carried, never evaluated) offset.
  BBox3 b;
  // This is the record of q, which was neither rotated nor projected. Its control points span (0,
  // 0, 0) to (1, 1, 0), and growing by 0.5 gives -0.5 to 1.5 in x and y and -0.5 to 0.5 in z.
  n->offset = 0.5;
  Nurbs3DUpdateBox(n, &b);
  EXPECT_TRUE(Near3(b.min, {-0.5, -0.5, -0.5}, 1e-15));
  EXPECT_TRUE(Near3(b.max, {1.5, 1.5, 0.5}, 1e-15));
  n->offset = 0;
  // The knots end at 1, so 1.5 is outside the curve's range and evaluation reports 0, even though
  // span 2 is a valid index.
  CurvePosition out = {1.5, 2};
  Vec3 v;
  EXPECT_EQ(CurveEval(q, &out, 0, &v), 0);
  CurveFree(m);
  CurveFree(q);
}

TEST_F(NurbsTest, SplineThroughPoints) {
  const Vec3 pts[5] = {{0, 0, 0}, {1, 0.5, 0}, {2.5, 0.6, 0.2}, {3, 2, 0.4}, {2, 3, 0.5}};
  Vec3 ts = {1, 0, 0}, te = {-1, 0.5, 0};
  // Five points and two end tangents are seven conditions, hence seven control points. With order
  // 4 the range runs from knots[3] to knots[7], one knot for each point, which is why point i is
  // looked up at knots[i + 3].
  Curve3D* c = SplineCurveThrough(pts, 5, kSplineChordLength, &ts, 1, &te, 1);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->type, kCurveNurbs);
  Nurbs3D* n = static_cast<Nurbs3D*>(c->record);
  EXPECT_EQ(n->count, 7);
  EXPECT_EQ(c->start.t, n->knots[3]);
  EXPECT_EQ(c->end.t, n->knots[7]);
  EXPECT_EQ(c->start.span, 3);
  EXPECT_EQ(c->end.span, 6);
  for (int i = 0; i < 5; ++i) EXPECT_TRUE(Near3(At3(c, n->knots[i + 3]), pts[i], 1e-12)) << i;
  Vec3 d;
  CurveStartTangent(c, &d);
  EXPECT_TRUE(Near3(d, ts, 1e-12));
  CurveEndTangent(c, &d);
  // The end tangent given is not of unit length, so this checks its magnitude as well as its
  // direction.
  EXPECT_TRUE(Near3(d, te, 1e-12));
  CurveFree(c);
  // Two equal neighbours have a chord of length zero, which leaves no parameter interval between
  // them under chord-length spacing; the spline is refused.
  const Vec3 rep[3] = {{0, 0, 0}, {0, 0, 0}, {1, 0, 0}};
  EXPECT_EQ(SplineCurveThrough(rep, 3, kSplineChordLength, nullptr, 0, nullptr, 0), nullptr);
}

TEST_F(NurbsTest, Curve2DToNurbsTable) {
  Vec2 a = {0, 0}, b = {2, 0};
  Curve2D* line = LineCurve2D(&a, &b);
  line->start = {0.25, 1};
  line->end = {0.75, 1};
  Vec2 o = {1, 1};
  Curve2D* circle = CircleCurve2D(&o, 2);
  Vec2 p0 = {0, 0}, p1 = {3, 0}, p2 = {3, 2}, X = {4, 1}, p3 = {0, 2};
  Curve2D* prof = ProfileCurveStart(&p0);
  ProfileCurveStraight(prof, &p1);
  ProfileCurveArcThrough(prof, &X, &p2);  // a half circle: split
  ProfileCurveStraight(prof, &p3);
  Curve2D* arc = ArcCurve2DNew();
  BulgeArc2D* ar = Arc2DTake();
  *ar = {{1, 0}, 0.7, {0, 1}, 0};
  arc->record = ar;
  ArcCurve2DInit(&arc);
  arc->start = {0.6, 0};
  arc->end = {0.9, 0};
  // The limits were set by hand after the arc's initialisation, so the box is brought up to date
  // after them.
  Curve2DUpdateBox(arc);
  for (Curve2D* c : {line, circle, prof, arc}) {
    Curve2D* n = Curve2DToNurbs(c);
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->type, c->type == kCurve2DArc ? kCurve2DArcNurbs : kCurve2DNurbs);
    EXPECT_EQ(n->start.t, c->start.t);
    EXPECT_EQ(n->end.t, c->end.t);
    Nurbs2D* r = static_cast<Nurbs2D*>(n->record);
    EXPECT_TRUE(ValidSpan(r->knots, r->order, r->count, n->start)) << "type " << c->type;
    EXPECT_TRUE(ValidSpan(r->knots, r->order, r->count, n->end)) << "type " << c->type;
    // Equal points at equal t, not just the same shape: the conversion must keep the
    // parametrisation, so that limits and positions of the source stay valid on the result.
    for (int k = 0; k <= 24; ++k) {
      double t = c->start.t + (c->end.t - c->start.t) * k / 24;
      EXPECT_TRUE(Near2(At2(n, t), At2(c, t), 1e-12)) << "type " << c->type << " t " << t;
    }
    // The stepper and the pick accept what the conversion made.
    std::vector<Vec2> pts(400);
    CurvePosition st;
    Curve2DStepBegin(n, nullptr, &st, 1);
    int count = 0;
    EXPECT_EQ(Curve2DStep(n, nullptr, &st, 0.001, 1, pts.data(), nullptr, 400, &count), 1);
    EXPECT_TRUE(Near2(pts[0], At2(c, c->start.t), 1e-12));
    EXPECT_TRUE(Near2(pts[count - 1], At2(c, c->end.t), 1e-12));
    Vec2 mid = At2(c, (c->start.t + c->end.t) / 2);
    CurvePosition pos;
    double dist = -1;
    ASSERT_TRUE(Curve2DPick(n, &mid, 0.01, &pos, &dist)) << "type " << c->type;
    EXPECT_LT(dist, 1e-9);
    EXPECT_TRUE(Near2(At2(n, pos.t), mid, 1e-9));
    // The B-spline holds the whole line and the trim stays in the limits: the last control point
    // has x = 2, while the trimmed end at t = 0.75 is at x = 1.5. Control points here are (wx, wy,
    // w), so ctrl[3] is the second point's x.
    if (c == line) {
      EXPECT_EQ(r->count, 2);
      EXPECT_EQ(r->knots[0], 0);
      EXPECT_EQ(r->knots[3], 1);
      EXPECT_EQ(r->ctrl[3], 2);
    }
    // Four quadratic quarters with shared ends need 2 * 4 + 1 = 9 control points.
    if (c == circle) {
      EXPECT_EQ(r->count, 9);
    }
    // Three segments with the half circle cut in two make four quadratic pieces, so 2 * 4 + 1 = 9
    // control points. The knots are 0, 0, 0, 1, 1, 1.5, 1.5, 2, 2, 3, 3, 3: the arc keeps its
    // interval [1, 2] and is cut at 1.5.
    if (c == prof) {
      EXPECT_EQ(r->count, 2 * (3 + 1) + 1);
      EXPECT_EQ(r->knots[5], 1.5);
      EXPECT_EQ(r->knots[6], 1.5);
    }
    // A B-spline over its whole range converts to a plain copy; inside its range to a trim.
    Curve2D* again = Curve2DToNurbs(n);
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(again->type, Nurbs2DIsTrimmed(r, &n->start, &n->end) ? int(kCurve2DNurbs) : n->type);
    for (int k = 0; k <= 10; ++k) {
      double t = c->start.t + (c->end.t - c->start.t) * k / 10;
      EXPECT_TRUE(Near2(At2(again, t), At2(c, t), 1e-12));
    }
    Curve2DFree(again);
    Curve2DFree(n);
  }
  for (Curve2D* c : {line, circle, prof, arc}) Curve2DFree(c);
}

TEST_F(NurbsTest, Trim2D) {
  Curve3D* cubic = TwoSpanCubic();
  Vec3 o = {0, 0, 0}, u = {1, 0, 0}, v = {0, 1, 0};
  Curve2D* c = CurveTo2D(cubic, &o, &u, &v);
  Nurbs2D* n = static_cast<Nurbs2D*>(c->record);
  // Span 0 again leaves the search to the callee. The position named bad has a usable span but the
  // same t as s, so it asks for an empty range; a trim needs its start strictly below its end.
  CurvePosition s = {0.4, 0}, e = {1.6, 0}, bad = {0.4, 3};
  EXPECT_EQ(Nurbs2DTrim(n, &e, &s), nullptr);
  EXPECT_EQ(Nurbs2DTrim(n, &s, &bad), nullptr);
  Nurbs2D* t = Nurbs2DTrim(n, &s, &e);
  ASSERT_NE(t, nullptr);
  for (int k = 0; k <= 12; ++k) {
    // Each record gets its own copy of the position, because a span index has meaning only for one
    // knot vector. The trim keeps the parameters of its source, and k = 6 falls on the inner knot
    // at t = 1.
    CurvePosition a = {0.4 + 1.2 * k / 12, 0}, b = a;
    Vec2 pa, pb;
    ASSERT_TRUE(Nurbs2DEval(n, &a, 0, &pa));
    ASSERT_TRUE(Nurbs2DEval(t, &b, 0, &pb));
    EXPECT_TRUE(Near2(pa, pb, 1e-12));
  }
  Nurbs2DFree(t);
  Curve2DFree(c);
  CurveFree(cubic);
}

TEST_F(NurbsTest, PicksFirstHitAndNearest) {
  // The S-shaped cubic crosses the x axis near t = 1 (x = 2); a vertical ray there hits it, and a
  // ray through two passes of a closed B-spline picks by mode.
  Curve3D* cubic = TwoSpanCubic();
  Vec3 at1 = At3(cubic, 1), D = {0, 0, -1};
  Vec3 P = {at1.x, at1.y, 10};
  CurvePosition pos;
  // The large value stands for no hit so far. A hit replaces it, and a miss must leave it as it
  // was.
  double dist = 1e17;
  ASSERT_TRUE(CurvePick(cubic, &P, &D, 0.01, &pos, &dist));
  EXPECT_TRUE(Near3(At3(cubic, pos.t), at1, 0.02));
  EXPECT_LE(dist, 0.01);
  // The control points have y between -2 and 2, so the curve cannot come nearer than 3 to this
  // ray.
  Vec3 miss = {2, 5, 10};
  dist = 1e17;
  EXPECT_FALSE(CurvePick(cubic, &miss, &D, 0.01, &pos, &dist));
  EXPECT_EQ(dist, 1e17);
  CurveFree(cubic);

  // An ellipse as a converted B-spline in z = 0. A vertical ray at (0.6, -0.42) passes 0.02 from the
  // lower crossing (on the complement, t > 1) and about 0.8 from the upper one (t < 1).
  Vec3 s = {1, 0, 0}, e = {-1, 0, 0}, B = {0, 1, 0};
  Curve3D* ellipse = ArcCurveFromBulge(&s, &e, &B);
  // Moving the end to t = 2 adds the complement of the half circle, giving the full circle.
  // Halving y then makes an ellipse that at x = 0.6 has y = 0.4 and y = -0.4, and since this is no
  // similarity the arc must be converted.
  ellipse->end = {2, 1};
  Xform sq;
  XformIdentity(&sq);
  sq.m[5] = 0.5;
  CurveTransformGeneral(ellipse, &sq);
  ASSERT_EQ(ellipse->type, kCurveConverted);
  Vec3 Pe = {0.6, -0.42, 5};
  // Both crossings lie within the radius of 1, so the mode decides. A null distance asks for the
  // first hit in span order, a distance pointer for the nearest one.
  ASSERT_TRUE(CurvePick(ellipse, &Pe, &D, 1.0, &pos, nullptr));
  EXPECT_LT(pos.t, 1) << "first-hit mode: the crossing in the earlier span";
  dist = 1e17;
  ASSERT_TRUE(CurvePick(ellipse, &Pe, &D, 1.0, &pos, &dist));
  EXPECT_GT(pos.t, 1) << "nearest mode: the nearer crossing";
  EXPECT_LT(dist, 0.05);
  Vec3 hit = At3(ellipse, pos.t);
  EXPECT_NEAR(hit.x, 0.6, 0.05);
  CurveFree(ellipse);
}

TEST_F(NurbsTest, TessellationOfBSplines) {
  // A collinear, evenly spaced cubic writes its start and end only.
  Curve3D* c = CurveNew();
  CurveAttachNurbs(c, 4, 4);
  Nurbs3D* n = static_cast<Nurbs3D*>(c->record);
  const Vec3 line[4] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}};
  Nurbs3DSetCartesian(line, n);
  const double k[8] = {0, 0, 0, 0, 1, 1, 1, 1};
  for (int i = 0; i < 8; ++i) n->knots[i] = k[i];
  CurveInitNurbsLimits(c);
  std::vector<Vec3> pts(600);
  std::vector<CurvePosition> params(600);
  int count = 0;
  CurvePosition state = c->start;
  StepBuffer3D buf = {pts.data(), params.data(), 600, &count, &state};
  ASSERT_EQ(TessellateNurbs(n, &c->start, &c->end, 0.01, 1, &buf), 1);
  EXPECT_EQ(count, 2);
  CurveFree(c);

  // An interpolating spline: every chord within tolerance of the curve, in resumable batches.
  const Vec3 pts5[5] = {{0, 0, 0}, {3, 1, 0}, {5, -2, 1}, {8, 0, 2}, {9, 4, 0}};
  Curve3D* s = SplineCurveThrough(pts5, 5, kSplineChordLength, nullptr, 0, nullptr, 0);
  Nurbs3D* sn = static_cast<Nurbs3D*>(s->record);
  std::vector<Vec3> all;
  std::vector<double> ts;
  CurvePosition from = s->start;
  int calls = 0, r = 0;
  // Each call may write 50 points and returns 0 while the curve is unfinished. The next one starts
  // from the state it left and repeats the joint as its first point, which is dropped when
  // collecting. The limit of 100 calls keeps a stepper that makes no progress from hanging the
  // test.
  while (!r && calls < 100) {
    count = 0;
    buf = {pts.data(), params.data(), 50, &count, &state};
    r = TessellateNurbs(sn, &from, &s->end, 0.001, 1, &buf);
    if (!all.empty()) {
      EXPECT_TRUE(Near3(pts[0], all.back(), 1e-12)) << "joint repeated";
    }
    for (int i = all.empty() ? 0 : 1; i < count; ++i) {
      all.push_back(pts[i]);
      ts.push_back(params[i].t);
    }
    from = state;
    ++calls;
  }
  // More than one call shows that the small buffer did fill, so resuming was really exercised.
  EXPECT_GT(calls, 1);
  EXPECT_TRUE(Near3(all.front(), pts5[0], 1e-12));
  EXPECT_TRUE(Near3(all.back(), pts5[4], 1e-12));
  for (size_t i = 0; i + 1 < all.size(); ++i) {
    EXPECT_LE(ts[i], ts[i + 1]);
    for (int q = 1; q < 4; ++q) {
      double t = ts[i] + (ts[i + 1] - ts[i]) * q / 4;
      // The curve is compared with the chord at the same fraction of the interval, not at its
      // closest point, so the measured distance can exceed the true one; hence the factor 1.5 on
      // the tolerance.
      Vec3 on = At3(s, t), chord;
      VecScale(&all[i], 1 - q / 4.0, &chord);
      VecAddScaled(&chord, &all[i + 1], q / 4.0, &chord);
      EXPECT_LE(VecDistance(&on, &chord), 0.001 * 1.5) << i;
    }
  }
  CurveFree(s);

  // The 9-point rational circle stays on the circle; a zero weight or NaN ends, not recurses.
  Vec3 o = {0, 0, 0}, z = {0, 0, 1};
  Curve3D* ring = CircleCurve(&o, 3, &z);
  Xform id;
  XformIdentity(&id);
  id.m[0] = 1.001;  // not a similarity: converted to an ellipse
  CurveTransformGeneral(ring, &id);
  ASSERT_GE(ring->type, kCurveNurbs);
  // The record is read only after the transform, which is what turns the circle into a B-spline.
  Nurbs3D* rn = static_cast<Nurbs3D*>(ring->record);
  count = 0;
  buf = {pts.data(), params.data(), 600, &count, &state};
  ASSERT_EQ(TessellateNurbs(rn, &ring->start, &ring->end, 0.001, 1, &buf), 1);
  EXPECT_GT(count, 20);
  // Scaling x by 1.001 gives half axes 3.003 and 3. The points written must satisfy the ellipse
  // equation almost exactly, because the tolerance of 0.001 applies to the chords between them.
  for (int i = 0; i < count; ++i) EXPECT_NEAR(std::pow(pts[i].x / 3.003, 2) + std::pow(pts[i].y / 3, 2), 1, 1e-12);
  // Entry 4 * 4 + 3 is the weight of the fifth of the nine control points, and the next line
  // spoils its x. The return value is left open: the call only has to come back and stay within
  // the buffer.
  rn->ctrl[4 * 4 + 3] = 0;  // a vanishing weight
  rn->ctrl[4 * 4 + 0] = NAN;
  count = 0;
  buf = {pts.data(), params.data(), 600, &count, &state};
  TessellateNurbs(rn, &ring->start, &ring->end, 0.001, 1, &buf);
  EXPECT_LE(count, 600);
  // The box variant breaks the polyline where the curve leaves the box.
  CurveFree(ring);
  // A new ring is needed because the control points of the last one were spoiled.
  ring = CircleCurve(&o, 3, &z);
  CurveTransformGeneral(ring, &id);
  rn = static_cast<Nurbs3D*>(ring->record);
  Vec3 centre = {3, 0, 0};
  count = 0;
  buf = {pts.data(), params.data(), 600, &count, &state};
  // A result of 0 with the state strictly between the limits means that the stepper stopped on the
  // way, with plenty of room left in the buffer. No point may be 3 or more from the centre,
  // whereas the far side of the ring is about 6 away.
  EXPECT_EQ(TessellateNurbsInBox(rn, &ring->start, &ring->end, 0.001, &centre, 0.5, &buf), 0);
  EXPECT_GT(state.t, ring->start.t);
  EXPECT_LT(state.t, ring->end.t);
  for (int i = 0; i < count; ++i) EXPECT_LT(VecDistance(&pts[i], &centre), 3);
  CurveFree(ring);
}
