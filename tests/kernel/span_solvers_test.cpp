// The span-level pieces under the B-spline intersection: tangent hulls and the tests on them, scalar
// extrema and the nearest foot, the span hit record, and near-straight pairs turned any way.
#include "intersect_fixture.h"
#include "kernel/spans2d.h"

using namespace ix;

namespace {
class SpanSolvers : public KernelTest {
 protected:
  List* hits = nullptr;
  void SetUp() override {
    KernelTest::SetUp();
    hits = ListNew();
  }
  void TearDown() override {
    FreeHitList(hits);
    KernelTest::TearDown();
  }
  CurveHit* At(int i) {
    ListNode* n = ListHead(hits);
    while (i-- > 0) n = NodeNext(n);
    return static_cast<CurveHit*>(NodeData(n));
  }
};

std::vector<double> Homog(std::vector<Vec2> pts) {
  std::vector<double> v;
  for (const Vec2& p : pts) v.insert(v.end(), {p.x, p.y, 1});
  return v;
}
Span2D SpanOf(const std::vector<double>& pts, double lo = 0, double hi = 1) {
  Span2D s = {pts.data(), static_cast<int>(pts.size() / 3), 0, lo, hi, 0, 0, 0, {}, {}, {}};
  EXPECT_TRUE(DescribeSpan(&s, 0));
  return s;
}
}  // namespace

TEST_F(SpanSolvers, PolygonClassesHullsAndMeasures) {
  std::vector<double> straight = Homog({{0, 0}, {1, 0}, {2, 0}}), corner = Homog({{0, 0}, {1, 0}, {1, 1}});
  std::vector<double> uturn = Homog({{0, 0}, {1, 0}, {1, 1}, {0, 1}}), quad = Homog({{0, 0}, {1, -1}, {2, 0}});
  Span2D s = SpanOf(straight);
  EXPECT_EQ(s.cls, 0);
  EXPECT_TRUE(Near2(s.bounds[0], {1, 0}, 1e-15));
  EXPECT_TRUE(Near2(s.bounds[1], {1, 0}, 1e-15));
  s = SpanOf(corner);
  EXPECT_EQ(s.cls, 1);
  EXPECT_TRUE(Near2(s.bounds[0], {1, 0}, 1e-15));
  EXPECT_TRUE(Near2(s.bounds[1], {0, 1}, 1e-15));
  EXPECT_EQ(SpanOf(uturn).cls, 2);
  EXPECT_EQ(SpanOf(uturn).measure, -1);
  s = SpanOf(quad);
  EXPECT_EQ(s.cls, 1);
  const double h = std::sqrt(0.5);
  EXPECT_TRUE(Near2(s.bounds[0], {h, -h}, 1e-15));
  EXPECT_TRUE(Near2(s.bounds[1], {h, h}, 1e-15));
  EXPECT_NEAR(s.measure, 1, 1e-15);
  Vec2 hull[4];
  ASSERT_EQ(TangentHull(&s.start, &s.end, s.cls, s.bounds, hull), 3);
  EXPECT_TRUE(Near2(hull[0], {0, 0}, 1e-15));
  EXPECT_TRUE(Near2(hull[1], {1, -1}, 1e-15));
  EXPECT_TRUE(Near2(hull[2], {2, 0}, 1e-15));
  // A hairpin (turning through more than a right angle) on a short chord is measured by its
  // polygon, so that it is never taken for near-straight.
  std::vector<double> hairpin = Homog({{0, 0}, {1, 0.1}, {0.001, 0.2}});
  EXPECT_GE(SpanOf(hairpin).measure, 0.99);
}

TEST_F(SpanSolvers, SegmentAndPolygonTests) {
  struct Seg {
    Vec2 a0, a1, b0, b1;
    int want;
  } segs[] = {
      {{0, 0}, {2, 0}, {1, 0}, {3, 0}, 1},  // collinear, overlapping
      {{0, 0}, {1, 0}, {2, 0}, {3, 0}, 0},  // collinear, apart
      {{0, 0}, {1, 0}, {1, 0}, {1, 1}, 1},  // meeting at an end
      {{0, 0}, {1, 1}, {0, 1}, {1, 0}, 1},  // crossing
      {{0, 0}, {1, 1}, {2, 0}, {3, 1}, 0},  // apart
      {{0, 0}, {0, 0}, {5, 5}, {6, 5}, 1},  // an edge of no length: may meet
      {{0, 0}, {3, 0}, {1, 0}, {2, 0}, 1},  // b inside a
      {{1, 0}, {2, 0}, {0, 0}, {3, 0}, 1},  // a inside b
  };
  for (const Seg& s : segs) EXPECT_EQ(SegmentsIntersect2D(&s.a0, &s.a1, &s.b0, &s.b1), s.want);
  Vec2 tri[3] = {{0, 0}, {2, 0}, {0, 2}}, on = {1, 0}, in = {0.5, 0.5}, out = {2, 2};
  EXPECT_EQ(PointInConvexPolygon(tri, 3, &on), 1) << "an edge counts as inside";
  EXPECT_EQ(PointInConvexPolygon(tri, 3, &in), 1);
  EXPECT_EQ(PointInConvexPolygon(tri, 3, &out), 0);
  EXPECT_EQ(PointInConvexPolygon(tri, 2, &in), 0);
  Vec2 a0[2] = {{1, 0}, {0.8, 0.6}}, b0[2] = {{0, 1}, {-0.6, 0.8}}, b1[2] = {{0.9, 0.1}, {0.5, 0.5}};
  EXPECT_EQ(DirectionConesMeet(a0, b0), 0) << "every direction of a turns the same way against b";
  EXPECT_EQ(DirectionConesMeet(a0, b1), 1);
}

TEST_F(SpanSolvers, CoincidentSpansAndTheirOverlapEnds) {
  std::vector<double> a = {0, 0, 1, 0.5, 1.5, 0.7, 2, 0, 1};
  std::vector<double> same = {0, 0, 2, 1, 3, 1.4, 4, 0, 2};  // the same points with other weights' scale
  std::vector<double> reversed = {2, 0, 1, 0.5, 1.5, 0.7, 0, 0, 1};
  EXPECT_EQ(SpansCoincide(a.data(), 3, 0, same.data(), 3, 0), 1);
  EXPECT_EQ(SpansCoincide(a.data(), 3, 0, reversed.data(), 3, 0), -1);
  EXPECT_EQ(SpansCoincide(a.data(), 3, 0, a.data(), 2, 0), 0);
  EXPECT_EQ(IntersectSpans2D(a.data(), 3, 0, 0, 1, 2, same.data(), 3, 0, 0, 1, 2, hits), 2);
  // The next spans coincide too: their common end with the first overlap is no end and cancels.
  EXPECT_EQ(IntersectSpans2D(a.data(), 3, 0, 1, 2, 3, same.data(), 3, 0, 1, 2, 3, hits), 0);
  ASSERT_EQ(ListCount(hits), 2);
  EXPECT_EQ(At(0)->kind, -2);
  EXPECT_EQ(At(0)->posA.t, 0);
  EXPECT_EQ(At(1)->kind, -2);
  EXPECT_EQ(At(1)->posA.t, 2);
  EXPECT_EQ(At(1)->posB.t, 2);
}

TEST_F(SpanSolvers, SpanHitRecordRules) {
  Vec2 p = {0, 0};
  SetTolerance(1e-6);
  struct Step {
    double uA, uB, residual;
    int kind, result;
  };
  struct Row {
    const char* what;
    std::vector<Step> steps;
    int count, kind;
    double residual;
  } rows[] = {
      {"two overlaps cancel their common end", {{0.5, 0.5, 0, -2, 1}, {0.5, 0.5, 0, -2, -1}}, 0, 0, 0},
      {"also when the earlier end has the larger residual",
       {{0.5, 0.5, 3e-6, -2, 1}, {0.5, 0.5, 1e-6, -2, -1}},
       0,
       0,
       0},
      {"a crossing on a tangency keeps the better estimate",
       {{0.5, 0.5, 2e-6, 2, 1}, {0.5004, 0.5, 1e-6, 1, 0}},
       1,
       1,
       1e-6},
      {"an overlap end replaces a crossing", {{0.5, 0.5, 0, 1, 1}, {0.5, 0.5, 0, -2, 0}}, 1, -2, 0},
      {"a crossing never replaces an overlap end", {{0.5, 0.5, 2e-6, -2, 1}, {0.5, 0.5, 0, 1, 0}}, 1, -2, 2e-6},
      {"crossings apart stay two", {{0.5, 0.5, 0, 1, 1}, {0.6, 0.5, 0, 1, 1}}, 2, 1, 0},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (const Step& s : r.steps)
      EXPECT_EQ(RecordSpanHit(hits, s.uA, 0, 1, 3, s.uB, 0, 1, 4, &p, s.residual, s.kind), s.result);
    ASSERT_EQ(ListCount(hits), r.count);
    if (r.count > 0) {
      EXPECT_EQ(At(0)->kind, r.kind);
      EXPECT_EQ(At(0)->residual, r.residual);
    }
    FreeHitList(hits);
    hits = ListNew();
  }
  // A window maps the local parameters: u 0.25 in [2, 4] is 2.5.
  EXPECT_EQ(RecordSpanHit(hits, 0.25, 2, 4, 3, 0.5, 1, 3, 4, &p, 0, 1), 1);
  EXPECT_EQ(At(0)->posA.t, 2.5);
  EXPECT_EQ(At(0)->posB.t, 2);
  EXPECT_EQ(At(0)->posA.span, 3);
}

TEST_F(SpanSolvers, ScalarExtremaAndTheNearestFoot) {
  // f(t) = (1 - 2t)^2: minimum 0 at 1/2.
  const double square[] = {1, 1, -1, 1, 1, 1};
  double t = -1, v = -1;
  ASSERT_TRUE(ScalarExtremum(square, 3, 0, &t, &v));
  EXPECT_NEAR(t, 0.5, 1e-12);
  EXPECT_NEAR(v, 0, 1e-15);
  ASSERT_TRUE(ScalarExtremum(square, 3, 1, &t, &v));
  EXPECT_EQ(v, 1);
  // A rational function: (t^2 + (1-t)^2 + ...) with weights; the maximum of 3t(1-t) + 1 is 1.75.
  const double hill[] = {1, 1, 2.5, 1, 1, 1};
  ASSERT_TRUE(ScalarExtremum(hill, 3, 1, &t, &v));
  EXPECT_NEAR(t, 0.5, 1e-12);
  EXPECT_NEAR(v, 1.75, 1e-12);

  List* ext = ListNew();
  const double flat[] = {2, 1, 2, 1, 2, 1};
  ScalarExtrema(flat, 3, 0.5, 1.5, 7, ext);
  ASSERT_EQ(ListCount(ext), 2) << "a constant gives the two ends of a flat stretch";
  for (ListNode* n = ListHead(ext); n; n = NodeNext(n)) {
    CurveExtremum* e = static_cast<CurveExtremum*>(NodeData(n));
    EXPECT_EQ(e->kind, 0);
    EXPECT_EQ(e->id, 7);
    EXPECT_EQ(e->value, 2);
  }
  FreeExtremumList(ext);
  // t^2 (1 - t) in Bernstein form (0, 0, 1/3, 0): stationary at its start, a maximum at 2/3. The
  // search ends although Newton converges at an end of the range.
  ext = ListNew();
  const double cubic[] = {0, 1, 0, 1, 1.0 / 3, 1, 0, 1};
  ScalarExtrema(cubic, 4, 0, 1, 0, ext);
  bool found = false;
  for (ListNode* n = ListHead(ext); n; n = NodeNext(n)) {
    CurveExtremum* e = static_cast<CurveExtremum*>(NodeData(n));
    if (e->kind == 1 && e->t > 0.1) {  // the start is recorded too: stationary, values rising from it
      found = true;
      EXPECT_NEAR(e->t, 2.0 / 3, 1e-9);
      EXPECT_NEAR(e->value, 4.0 / 27, 1e-12);
    }
  }
  EXPECT_TRUE(found);
  double last = -1;
  for (ListNode* n = ListHead(ext); n; n = NodeNext(n)) {
    CurveExtremum* e = static_cast<CurveExtremum*>(NodeData(n));
    EXPECT_GT(e->t, last) << "in ascending t";
    last = e->t;
  }
  FreeExtremumList(ext);

  std::vector<double> line = Homog({{0, 0}, {2, 0}});
  Vec2 P = {1, 1}, X, behind = {-1, 1};
  double d = 0;
  ASSERT_TRUE(NearestOnSpanGlobal(line.data(), 2, 0, &P, &t, &X, &d));
  EXPECT_NEAR(t, 0.5, 1e-12);
  EXPECT_NEAR(d, 1, 1e-12);
  EXPECT_TRUE(Near2(X, {1, 0}, 1e-12));
  EXPECT_FALSE(NearestOnSpanGlobal(line.data(), 2, 0, &behind, &t, nullptr, nullptr))
      << "the start is nearest but no foot";
  // On a rational quarter circle the foot of a point on its diagonal lies at the middle.
  const double w = std::sqrt(0.5);
  const double quarter[] = {1, 0, 1, w, w, w, 0, 1, 1};
  Vec2 Q = {2, 2};
  ASSERT_TRUE(NearestOnSpanGlobal(quarter, 3, 0, &Q, &t, &X, &d));
  EXPECT_NEAR(t, 0.5, 1e-9);
  EXPECT_NEAR(d, 2 * std::sqrt(2.0) - 1, 1e-12);
}

TEST_F(SpanSolvers, NearStraightPairsTurnedAnyWay) {
  for (double deg : {0.0, 30.0, 45.0, 100.0}) {
    SCOPED_TRACE(deg);
    double c = std::cos(deg * kPi / 180), s = std::sin(deg * kPi / 180);
    auto turn = [&](std::vector<Vec2> pts) {
      for (Vec2& p : pts) p = {c * p.x - s * p.y, s * p.x + c * p.y};
      return Homog(pts);
    };
    // A shallow parabola on its tangent line: one contact of kind 2 at the apex.
    std::vector<double> bow = turn({{-1e-3, 1e-9}, {0, -1e-9}, {1e-3, 1e-9}}), chord = turn({{-1e-3, 0}, {1e-3, 0}});
    Span2D A = SpanOf(bow), B = SpanOf(chord);
    EXPECT_EQ(IntersectFlatSpans(&A, &B, hits, 0), 1);
    ASSERT_EQ(ListCount(hits), 1);
    EXPECT_EQ(At(0)->kind, 2);
    EXPECT_NEAR(At(0)->posA.t, 0.5, 1e-6);
    EXPECT_NEAR(At(0)->posB.t, 0.5, 1e-6);
    FreeHitList(hits);
    hits = ListNew();
    // Two spans along each other for part of their length: the ends of the common part.
    std::vector<double> p = turn({{0, 0}, {2e-3, 0}}), q = turn({{1e-3, 0}, {3e-3, 0}});
    A = SpanOf(p);
    B = SpanOf(q);
    EXPECT_EQ(IntersectFlatSpans(&A, &B, hits, 0), 2);
    ASSERT_EQ(ListCount(hits), 2);
    for (int i = 0; i < 2; ++i) EXPECT_EQ(At(i)->kind, -2);
    EXPECT_NEAR(At(0)->posA.t + At(1)->posA.t, 1.5, 1e-9) << "a at 0.5 and 1";
    EXPECT_NEAR(At(0)->posB.t + At(1)->posB.t, 0.5, 1e-9) << "b at 0 and 0.5";
    FreeHitList(hits);
    hits = ListNew();
    // Spans that continue each other: nothing.
    std::vector<double> next = turn({{2e-3, 0}, {4e-3, 0}});
    B = SpanOf(next);
    EXPECT_EQ(IntersectFlatSpans(&A, &B, hits, 0), 0);
    EXPECT_EQ(ListCount(hits), 0);
  }
}
