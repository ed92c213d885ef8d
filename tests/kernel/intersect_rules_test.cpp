// Hit list rules: merges under the contact tolerance of each kind, the profile duplicate rule, the
// limit filter, snaps and drops, overlap ends kept to their own pair, out of memory and bad input.
#include <limits>

#include "intersect_fixture.h"
#include "kernel/solvers2d.h"
#include "kernel/spans2d.h"

using namespace ix;

namespace {
// Tests the rules by which hits are merged, replaced, snapped, filtered and dropped, mostly by
// feeding made-up estimates into one list under the model tolerances. Later tests go through whole
// intersections: with allocations failing at successive points, with degenerate or non-finite
// curves, and with the span and carrier solvers called directly. The fixture owns the list,
// created after the reset and freed before the base TearDown counts the bytes left. A test that
// replaces the list must free the old one first.
class HitRules : public KernelTest {
 protected:
  List* hits = nullptr;
  void SetUp() override {
    KernelTest::SetUp();
    ModelTolerances();
    hits = ListNew();
  }
  void TearDown() override {
    FreeHitList(hits);
    KernelTest::TearDown();
  }
  // Uses the two parameters as the point too, so estimates with close parameters also have close
  // points. Returns 1 when a record was appended and 0 when the estimate was merged or dropped.
  int Add(double ta, double tb, int kind, double residual = 0, int nearTangent = 0) {
    CurvePosition a = {ta, 0}, b = {tb, 0};
    Vec2 p = {ta, tb};
    return AddCurveHit(hits, &a, &b, &p, residual, kind, nearTangent);
  }
  // Walks the list from its head without a bounds check, so i must be below ListCount.
  CurveHit* At(int i) {
    ListNode* n = ListHead(hits);
    while (i-- > 0) n = NodeNext(n);
    return static_cast<CurveHit*>(NodeData(n));
  }
};
}  // namespace

TEST_F(HitRules, EstimatesMergeUnderTheContactToleranceOfTheirKind) {
  EXPECT_DOUBLE_EQ(ContactTolerance(-2), 1e-6);
  EXPECT_DOUBLE_EQ(ContactTolerance(1), 1e-6);
  // Curves in contact of order k part like the k-th power of the offset, so the tolerance is the
  // k-th root of the base: 1e-6 gives 1e-3 for order 2 and 1e-2 for order 3.
  EXPECT_NEAR(ContactTolerance(2), 1e-3, 1e-15);
  EXPECT_NEAR(ContactTolerance(3), 1e-2, 1e-15);

  struct Step {
    double ta, tb;
    int kind;
    double residual;
    int appended;
  };
  // The last three fields describe the list after all steps. Among ordinary contacts the smaller
  // residual wins, but an overlap end beats both crossings and touching ends whatever the
  // residuals. The wider tolerance of two kinds decides a merge: a crossing 4e-4 from a tangency
  // is within 1e-3 and merges, though two crossings that far apart would not.
  struct Row {
    const char* what;
    std::vector<Step> steps;
    int count, kind;
    double residual;
  } rows[] = {
      {"smaller residual wins", {{0.5, 0.5, 1, 0.3, 1}, {0.5, 0.5, 1, 0.1, 0}}, 1, 1, 0.1},
      {"larger residual is dropped", {{0.5, 0.5, 1, 0.1, 1}, {0.5, 0.5, 1, 0.3, 0}}, 1, 1, 0.1},
      {"crossings 2 base tolerances apart stay two", {{0.5, 0.5, 1, 0, 1}, {0.5 + 2e-6, 0.5, 1, 0, 1}}, 2, 1, 0},
      {"tangencies 1e-4 apart are one", {{0.5, 0.5, 2, 0.2, 1}, {0.5 + 1e-4, 0.5 - 1e-4, 2, 0.1, 0}}, 1, 2, 0.1},
      {"contact of order 3 within 5e-3", {{0.5, 0.5, 3, 0.2, 1}, {0.505, 0.5, 3, 0.1, 0}}, 1, 3, 0.1},
      {"crossing on a tangency within its tolerance", {{0.5, 0.5, 2, 0.2, 1}, {0.5004, 0.5, 1, 0.1, 0}}, 1, 1, 0.1},
      {"overlap end replaces a crossing", {{0.5, 0.5, 1, 0, 1}, {0.5, 0.5, -2, 0, 0}}, 1, -2, 0},
      {"overlap end replaces a touching end", {{0.5, 0.5, -1, 0, 1}, {0.5, 0.5, -2, 0, 0}}, 1, -2, 0},
      {"touching end never replaces an overlap end", {{0.5, 0.5, -2, 0, 1}, {0.5, 0.5, -1, 0, 0}}, 1, -2, 0},
      {"better crossing never replaces an overlap end", {{0.5, 0.5, -2, 0.2, 1}, {0.5, 0.5, 1, 0.1, 0}}, 1, -2, 0.2},
  };
  for (const Row& r : rows) {
    SCOPED_TRACE(r.what);
    for (const Step& s : r.steps) EXPECT_EQ(Add(s.ta, s.tb, s.kind, s.residual), s.appended);
    ASSERT_EQ(ListCount(hits), r.count);
    EXPECT_EQ(At(0)->kind, r.kind);
    // Exact comparison works because the winning residual is stored as given, not computed.
    EXPECT_EQ(At(0)->residual, r.residual);
    FreeHitList(hits);
    hits = ListNew();
  }
  // Under the start-up tolerances a tangency's tolerance is 1e-6: 1e-4 apart are two.
  ToleranceReset();
  EXPECT_EQ(Add(0.5, 0.5, 2), 1);
  EXPECT_EQ(Add(0.5 + 1e-4, 0.5, 2), 1);
}

TEST_F(HitRules, MergesKeepTheNearTangentFlagOfTheFirstEstimate) {
  EXPECT_EQ(Add(0.5, 0.5, 1, 0.2, 1), 1);
  // The overlap end takes over the kind, but the flag 1 set by the first estimate must outlive the
  // 0 that comes with the second.
  EXPECT_EQ(Add(0.5, 0.5, -2, 0, 0), 0);
  EXPECT_EQ(At(0)->kind, -2);
  EXPECT_EQ(At(0)->nearTangent, 1);
}

TEST_F(HitRules, ProfileHitsMergeOnEitherParameterOnlyAtOnePoint) {
  Vec2 p = {1, 0}, q = {1, 0.5};
  EXPECT_EQ(RecordProfileHit(1, 0, 0, 0, &p, 1, 0, hits), 1);
  // The second parameters 0 and 4 are far apart, but the first parameter and the point agree, and
  // that is enough to merge.
  EXPECT_EQ(RecordProfileHit(1, 1, 4, 3, &p, 1, 1, hits), 0) << "a closed piece's seam reached twice";
  EXPECT_EQ(RecordProfileHit(1, 1, 7, 0, &p, -1, 1, hits), 0);
  EXPECT_EQ(At(0)->kind, -1) << "the touching end outranks the crossing";
  EXPECT_EQ(RecordProfileHit(1, 1, 7, 0, &p, 1, 1, hits), 0);
  EXPECT_EQ(At(0)->kind, -1);
  // One parameter within gTolDist but another point: two crossings of a long line stay two.
  EXPECT_EQ(RecordProfileHit(2.5, 2, 4e-6, 1, &q, 1, 1, hits), 1);
  // Only the last n records are looked at.
  EXPECT_EQ(RecordProfileHit(1, 0, 0, 0, &p, 1, 0, hits), 1);
  EXPECT_EQ(ListCount(hits), 3);
}

TEST_F(HitRules, LimitFilterAllowsTheBaseTolerance) {
  for (double beyond : {0.5, 2.0}) {
    // Line a ends at x = 1. At half the base tolerance beyond it, x = 1 + 5e-7, the crossing is
    // kept; at twice the tolerance, x = 1 + 2e-6, it is gone.
    double x = 1 + beyond * gTolBase;
    Curve2D* a = Line(0, 0, 1, 0);
    Curve2D* b = Line(x, -1, x, 1);
    std::vector<CurveHit> got = Intersect(a, b);
    EXPECT_EQ(got.size(), beyond < 1 ? 1u : 0u) << beyond;
    Curve2DFree(a);
    Curve2DFree(b);
  }
}

TEST_F(HitRules, SnapsToExactParameters) {
  Curve2D* line = Line(0, 0, 1, 0);
  Curve2D* arc = Circle(0, 0, 1);
  struct Row {
    Curve2D* c;
    // Within 1e-6 a line's parameter snaps to 0 or 1, and the arc's to 0 or to the quarter joints
    // 0.5 and 1.5. An arc value just under 2 stays as it is, neither rounded up nor wrapped to 0,
    // and 2e-6 is already too far to snap.
    double t, want;
  } rows[] = {{line, 1e-7, 0},           {line, 1 - 1e-7, 1},    {line, 0.3, 0.3},
              {line, 2e-6, 2e-6},        {arc, 0.5 + 1e-7, 0.5}, {arc, 1.5 - 1e-7, 1.5},
              {arc, 2 - 1e-7, 2 - 1e-7}, {arc, 1e-7, 0},         {arc, 0.25, 0.25}};
  for (const Row& r : rows) {
    double t = r.t;
    SnapCurveParameter(r.c, gTolBase, &t, 0);
    EXPECT_EQ(t, r.want) << r.t;
  }
  Curve2DFree(line);
  Curve2DFree(arc);
}

TEST_F(HitRules, DropsOnlyCrossingsAtAPosition) {
  Add(4, 0.2, 1);
  Add(4, 0.7, -2);
  Add(2, 0.3, 1);
  // The span 3 differs from the span 0 that Add stores, so the drop below shows that the parameter
  // alone decides the match.
  CurvePosition end = {4, 3};
  EXPECT_EQ(DropHitsAtPosition(&end, 3, hits, 3), 0) << "no such side";
  // The last two records are an overlap end at 4, which is spared, and a crossing at 2, which is
  // elsewhere. The crossing at 4 goes only once all three records are in reach.
  EXPECT_EQ(DropHitsAtPosition(&end, 1, hits, 2), 0) << "only the last two are looked at";
  EXPECT_EQ(DropHitsAtPosition(&end, 1, hits, 3), 1);
  ASSERT_EQ(ListCount(hits), 2);
  EXPECT_EQ(At(0)->kind, -2);
  SwapHitSides(hits, 1);
  EXPECT_EQ(At(1)->posA.t, 0.3);
  EXPECT_EQ(At(1)->posB.t, 2);
}

TEST_F(HitRules, OverlapEndsMergeOnlyWithTheirOwnPair) {
  // A crossing of some other pair, recorded at the parameters the overlap end will have.
  Add(0.5, 0, 1);
  // The lines share x = 1 .. 2, so the first overlap end has the parameters 0.5 on a and 0 on b,
  // exactly those of the record already present. Its true point is (1, 0), while Add stored (0.5,
  // 0).
  Curve2D* a = Line(0, 0, 2, 0);
  Curve2D* b = Line(1, 0, 3, 0);
  // Only records added by this call are counted, so it returns 2 although the list then holds 3.
  EXPECT_EQ(IntersectCurves2D(a, b, hits), 2);
  ASSERT_EQ(ListCount(hits), 3);
  EXPECT_EQ(At(0)->kind, 1);
  EXPECT_EQ(At(0)->point.x, 0.5) << "the other pair's record is untouched";
  Curve2DFree(a);
  Curve2DFree(b);
}

TEST_F(HitRules, OutOfMemoryNeverReadsAsCoincidence) {
  struct Pair {
    Curve2D *a, *b;
  } pairs[] = {
      {Profile({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), Profile({{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}})},
      {Circle(0, 0, 1), Circle(0, 0, 1)},
      {Line(0, 0, 2, 0), Line(1, 0, 3, 0)},
      {Profile({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), Circle(0.5, 0.5, 0.6)},
      {Nurbs({{0, 0, 1}, {1, 2, 0.7}, {2, -1, 1.6}, {3, 1, 1}}, 4), Nurbs({{0, 1, 1}, {3, 0, 1}}, 2)},
      {Nurbs({{0, 0, 1}, {1, 2, 0.7}, {2, -1, 1.6}, {3, 1, 1}}, 4), Line(0, 0.3, 3, 0.3)},
      {Nurbs({{0, 0, 1}, {1, 2, 0.7}, {2, -1, 1.6}, {3, 1, 1}}, 4), Circle(1.5, 0.3, 1)},
      {Profile({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}), Nurbs({{-1, 0.5, 1}, {0.5, 0.2, 2}, {2, 0.5, 1}}, 3)}};
  for (const Pair& p : pairs) {
    // The count with memory to spare is the yardstick below, and it must be positive or the first
    // round would end the loop with nothing tested.
    int full = static_cast<int>(Intersect(p.a, p.b).size());
    ASSERT_GT(full, 0);
    // Each round lets failures begin one allocation later, until the full count comes back. The
    // list is created before the failures are armed, so only the intersection itself meets them.
    for (long k = 0;; ++k) {
      List* list = ListNew();
      AllocFailAfter(k);
      int n = IntersectCurves2D(p.a, p.b, list);
      AllocFailAfter(-1, 0);
      // Cleared so that a failure in one round is not carried into the next.
      gOutOfMemory = 0;
      EXPECT_GE(n, 0) << k;
      // Whatever was found before memory ran out must be both in the list and in the count, and
      // never a negative code such as the carrier solvers' -1.
      EXPECT_EQ(n, ListCount(list)) << k;
      EXPECT_LE(n, full);
      FreeHitList(list);
      if (n == full) break;
      ASSERT_LT(k, 1000);
    }
    Curve2DFree(p.a);
    Curve2DFree(p.b);
  }
}

TEST_F(HitRules, BadInputEndsWithAResult) {
  const double nan = std::numeric_limits<double>::quiet_NaN(), inf = std::numeric_limits<double>::infinity();
  // No particular number of hits is demanded of these pairs, as many have no single right answer.
  // Each call must return, give a count that is not negative and agrees with the list, and report
  // finite points only.
  std::vector<std::pair<Curve2D*, Curve2D*>> pairs = {
      {Line(nan, 0, 1, 1), Line(0, 1, 1, 0)},
      {Line(0, 0, inf, 1), Circle(0, 0, 1)},
      {Circle(nan, 0, 1), Circle(0, 0, 1)},
      {Profile({{0, 0}, {nan, 1}, {1, 1}}), Line(0, 0.5, 1, 0.5)},
      {Line(0.5, 0.5, 0.5, 0.5), Circle(0, 0, 1)},
      {Line(1, 0, 1, 0), Circle(0, 0, 1)},
      {Line(0.5, 0, 0.5, 0), Line(0.5, 0, 0.5, 0)},
      {Line(0.5, 0, 0.5, 0), Profile({{0, 0}, {1, 0}, {1, 1}})},
      {Profile({{0, 0}, {0, 0}, {1, 0}, {1, 0}, {1, 1}}), Line(-1, 0, 2, 0)},
      {Profile({{0, 0}, {0, 0}, {0, 0}}), Profile({{0, 0}, {0, 0}})},
      {Profile({{0.5, 0.5}}), Line(0, 0, 1, 1)},
      {Circle(0, 0, 1), Circle(0, 0, 1 + 0.5e-5)},
      {Circle(0, 0, 1), Circle(1e-7, 0, 1)},
      {Line(0, 0, 1, 0), Line(0, 1e-9, 1, 1e-9)},
      {Circle(0, 0, 0), Circle(0, 0, 0)},
      {Circle(0.5, 0, 0), Profile({{0, 0}, {1, 0}, {1, 1}})},
      {Arc({0, 0}, 1e-9, {1, 0}), Line(0, 0, 2, 0)},
      {Arc({0, 0}, 0, {1, 0}), Circle(0.5, 0, 0.5)},
      {Nurbs({{0, 0, 1}, {nan, 1, 1}, {1, 0, 1}}, 3), Line(0, 0.2, 1, 0.2)},
      {Nurbs({{0, 0, 1}, {0.5, 1, 0}, {1, 0, 1}}, 3), Line(0, 0.2, 1, 0.2)},
      {Nurbs({{0.5, 0.5, 1}, {0.5, 0.5, 1}, {0.5, 0.5, 1}}, 3), Nurbs({{0.5, 0.5, 1}, {0.5, 0.5, 1}}, 2)},
      {Nurbs({{0, 0, 1}, {1, 1, 1}, {2, 0, 1}}, 3), Nurbs({{0, 0, 1}, {1, 1, 1}, {2, 0, 1}}, 3)},
      {Nurbs({{0, 0, 1}, {1, 1, 1}, {2, 0, 1}}, 3), Nurbs({{0, 1e-9, 1}, {1, 1 + 1e-9, 1}, {2, 1e-9, 1}}, 3)},
      {Nurbs({{0, 0, 1}, {1, 1, 1}, {2, 0, 1}, {3, 1, 1}}, 3, {0, 0, 0, 0.5, 0.5, 0.5, 1}), Line(0, 0.3, 3, 0.3)},
      {Nurbs({{0, 0, 1}, {1, 1, 1}, {2, 0, 1}, {3, 1, 1}}, 3), Circle(0, 0, 0)},
      {Nurbs({{-1, 0, 1}, {0, 0, 1}, {1, 0, 1}}, 3), Nurbs({{1, 0, 1}, {0, 0, 1}, {-1, 0, 1}}, 3)},
      {Nurbs({{0, 0, 1}, {1, 0, 1}}, 2), Nurbs({{1, 0, 1}, {2, 0, 1}}, 2)},
  };
  for (size_t i = 0; i < pairs.size(); ++i) {
    for (int order = 0; order < 3; ++order) {
      // Order 0 takes the pair as written, order 1 swaps the sides, and order 2 passes the first
      // curve as both sides, which reaches the same-curve handling.
      Curve2D* a = order == 1 ? pairs[i].second : pairs[i].first;
      Curve2D* b = order == 0 ? pairs[i].second : order == 1 ? pairs[i].first : pairs[i].first;
      int n = 0;
      std::vector<CurveHit> got = Intersect(a, b, &n);
      EXPECT_GE(n, 0) << i << " order " << order;
      EXPECT_EQ(n, static_cast<int>(got.size()));
      for (const CurveHit& h : got) EXPECT_TRUE(std::isfinite(h.point.x) && std::isfinite(h.point.y)) << i;
    }
    Curve2DFree(pairs[i].first);
    Curve2DFree(pairs[i].second);
  }
}

// The span solvers called directly, past the entry's finiteness check: every recursion runs on a
// budget, so even a NaN that defeats all pruning ends at once.
TEST_F(HitRules, SpanSolversOnNaNEndWithinTheirBudget) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  Curve2D* c = Nurbs({{0, 0, 1}, {0.3, 1, 1}, {0.6, -1, 1}, {1, 0, 1}}, 4);
  Nurbs2D* n = static_cast<Nurbs2D*>(c->record);
  // A control point takes three doubles, x, y and weight, so index 3 is the x of the second point.
  n->ctrl[3] = nan;
  Line2D line = {{0, 0}, {1, 0}};
  BulgeArc2D circle = {{1, 0}, 1, {-1, 0}, 0};
  EXPECT_GE(IntersectNurbsLine2D(n, nullptr, nullptr, &line, 0, 1, hits), 0);
  EXPECT_GE(IntersectNurbsArc2D(n, nullptr, nullptr, &circle, hits), 0);
  EXPECT_GE(IntersectNurbsNurbs2D(n, nullptr, nullptr, n, nullptr, nullptr, hits), 0);
  EXPECT_GE(SelfIntersectNurbs2D(n, nullptr, nullptr, hits), 0);
  // Shows that the calls really drew on the budget instead of returning before any work.
  EXPECT_LT(gSpanWork.left, kSpanWorkBudget);
  const double pairs[] = {1, 1, nan, 1, 1, 1};
  double t, v;
  EXPECT_EQ(ScalarExtremum(pairs, 3, 0, &t, &v), 0);
  Curve2DFree(c);
}

TEST_F(HitRules, CarrierSolverDetails) {
  HitArrays h;
  // A touching end at (0, 2) is the one at (0, 0): the full circle's period.
  h.ta[0] = 0;
  h.tb[0] = 0;
  h.ta[1] = 0;
  h.tb[1] = 2;
  // The circle's parameter has period 2, so 0 and 2 name the same point. The last argument is the
  // index of the entry tested against those before it.
  EXPECT_EQ(IsNewTouchingEnd(&h, kHitTouchingEnd, 1), 0);
  EXPECT_EQ(IsNewTouchingEnd(&h, kHitOverlapEnd, 1), 1) << "only touching ends are tested";
  // Two half circles of one circle meet at both ends and share no stretch.
  BulgeArc2D upper = {{1, 0}, 1, {-1, 0}, 0}, lower = {{-1, 0}, 1, {1, 0}, 0};
  // The result -1 says that the carriers coincide and no separate points exist;
  // OverlapBulgeSegments then works out what the two pieces share.
  EXPECT_EQ(IntersectBulgeSegments(&upper, &lower, &h), -1);
  ASSERT_EQ(OverlapBulgeSegments(&upper, 0, 1, &lower, 0, 1, &h), 2);
  EXPECT_EQ(h.kinds[0], kHitTouchingEnd);
  EXPECT_EQ(h.kinds[1], kHitTouchingEnd);
  // The same half twice, and reversed: one shared stretch, two overlap ends either way.
  BulgeArc2D back = {{-1, 0}, -1, {1, 0}, 0};
  // The reversed half starts at (-1, 0) with bulge -1 and so runs clockwise over the same upper
  // arc.
  for (const BulgeArc2D* other : {&upper, &back}) {
    ASSERT_EQ(OverlapBulgeSegments(&upper, 0, 1, other, 0, 1, &h), 2);
    EXPECT_EQ(h.kinds[0], kHitOverlapEnd);
    EXPECT_EQ(h.kinds[1], kHitOverlapEnd);
  }
  // A segment crossing a line exactly at its end: the root 1 is kept.
  BulgeArc2D seg = {{0, -1}, 0.3, {0, 0}, 0};
  Line2D axis = {{-1, 0}, {1, 0}};
  // The segment ends at the origin, the middle of an axis that runs from x = -1 to 1, hence 0.5 on
  // that side.
  ASSERT_EQ(IntersectSegmentLine(&seg, 0, 1, &axis, 0, 1, &h), 1);
  EXPECT_EQ(h.ta[0], 1);
  EXPECT_NEAR(h.tb[0], 0.5, 1e-15);
  // A line of no length: collinear with every line as the first, on the carrier or not as the second.
  Line2D dot = {{0.5, 0}, {0.5, 0}}, far = {{0.5, 3}, {0.5, 3}};
  EXPECT_EQ(IntersectLines2D(&dot, &axis, &h), -1);
  EXPECT_EQ(IntersectLines2D(&axis, &dot, &h), -1);
  EXPECT_EQ(IntersectLines2D(&axis, &far, &h), 0);
}

TEST_F(HitRules, ZeroWidthSpanWindowsFindNothing) {
  // Two spans on 0 .. 1 and 1 .. 2, the curve limited to its second span: the first span meets the
  // limits only at its end knot and gives no window.
  Curve2D* c = Nurbs({{0, 0, 1}, {1, 1, 1}, {2, 0, 1}, {3, 1, 1}}, 3, {0, 0, 0, 1, 2, 2, 2});
  // The parameter 1 is the point (1.5, 0.5), midway between the two middle control points. The
  // curve in use therefore runs from x = 1.5 to 3, past x = 0.5 but across x = 2.5.
  c->start = {1, 3};
  Curve2D* early = Line(0.5, -1, 0.5, 2);
  Curve2D* late = Line(2.5, -1, 2.5, 2);
  EXPECT_EQ(Intersect(c, early).size(), 0u);
  EXPECT_EQ(Intersect(c, late).size(), 1u);
  // The same geometry as early, but as a B-spline, so the solver for pairs of spans must respect
  // the limits too.
  Curve2D* d = Nurbs({{0.5, -1, 1}, {0.5, 2, 1}}, 2);
  EXPECT_EQ(Intersect(c, d).size(), 0u);
  const double span[] = {0, 0, 1, 1, 1, 1, 2, 0, 1};
  // The first side's window runs from 1 to 1, so even a span set against itself has to give
  // nothing.
  EXPECT_EQ(IntersectSpans2D(span, 3, 0, 1, 1, 2, span, 3, 0, 0, 1, 2, hits), 0) << "a window of no width";
  Curve2DFree(c);
  Curve2DFree(early);
  Curve2DFree(late);
  Curve2DFree(d);
}
