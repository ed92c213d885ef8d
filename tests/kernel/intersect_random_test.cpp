// Seeded random checks: bulge segment pairs against their carriers' implicit equations, and random
// bulge profile pairs and B-spline pairs against densely sampled polyline references.
#include <algorithm>
#include <random>
#include <string>

#include "intersect_fixture.h"
#include "kernel/solvers2d.h"
#include "polyline_reference.h"

using namespace ix;

namespace {
// Draws curves from fixed seeds and checks the solvers against independent answers. Segment pairs
// are tested both ways: reported hits must lie on both carriers, and crossings found by walking
// along one segment must have been reported. Profiles and B-splines go through
// AgreesWithReference, which matches hits one to one with the crossings of sampled polylines and
// turns down cases a polyline cannot settle. Each test also demands a minimum number of crossings
// or settled cases, so it cannot pass by skipping nearly everything.
class RandomIntersect : public KernelTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    if (GetParam()) ModelTolerances();
  }
};

// The carrier's implicit function: |P - c|^2 - r^2 for a circle, the signed side for a line.
double Carrier(const BulgeArc2D& s, const Vec2& P) {
  Vec2 c;
  if (Arc2DCentre(&s, &c)) {
    double r = Arc2DRadius(&s);
    return (P.x - c.x) * (P.x - c.x) + (P.y - c.y) * (P.y - c.y) - r * r;
  }
  // Positive to the left of the direction from start to end. The value is scaled by the segment's
  // length, which CarrierDistance divides out, so start and end must differ there.
  return (s.end.x - s.start.x) * (P.y - s.start.y) - (s.end.y - s.start.y) * (P.x - s.start.x);
}
double CarrierDistance(const BulgeArc2D& s, const Vec2& P) {
  Vec2 c;
  if (Arc2DCentre(&s, &c)) return std::fabs(Vec2Distance(&P, &c) - Arc2DRadius(&s));
  return std::fabs(Carrier(s, P)) / Vec2Distance(&s.start, &s.end);
}

BulgeArc2D RandomSegment(std::mt19937& g) {
  std::uniform_real_distribution<double> u(-1, 1), b(-2, 2);
  // About one segment in five is straight, since u is below -0.6 over 0.4 of its range of 2.
  // Bulges beyond 1 in size give arcs longer than a half circle.
  return {{u(g), u(g)}, u(g) < -0.6 ? 0 : b(g), {u(g), u(g)}, 0};
}
}  // namespace

TEST_P(RandomIntersect, BulgeSegmentPairsMeetOnBothCarriersAndMissNoCrossing) {
  std::mt19937 g(20240611);
  int crossings = 0;
  for (int round = 0; round < 600; ++round) {
    BulgeArc2D a = RandomSegment(g), b = RandomSegment(g);
    HitArrays h;
    int n = IntersectBulgeSegments(&a, &b, &h);
    // A result of -1 stands for a shared carrier, which random pairs are not expected to have, and
    // the loops below need n as a count.
    ASSERT_GE(n, 0) << round;
    for (int i = 0; i < n; ++i) {
      EXPECT_LE(CarrierDistance(a, h.points[i]), 1e-9) << round;
      EXPECT_LE(CarrierDistance(b, h.points[i]), 1e-9) << round;
      Vec2 pa, pb;
      Arc2DPointAt(&a, h.ta[i], &pa, nullptr);
      Arc2DPointAt(&b, h.tb[i], &pb, nullptr);
      EXPECT_TRUE(Near2(pa, h.points[i], 1e-9));
      EXPECT_TRUE(Near2(pb, h.points[i], 1e-9));
    }
    // Every sign change of b's carrier along a, at a point of b, is a reported crossing.
    const int K = 400;
    Vec2 prev;
    Arc2DPointAt(&a, 0, &prev, nullptr);
    for (int k = 1; k <= K; ++k) {
      double t0 = double(k - 1) / K, t1 = double(k) / K;
      Vec2 cur;
      Arc2DPointAt(&a, t1, &cur, nullptr);
      double f0 = Carrier(b, prev), f1 = Carrier(b, cur);
      prev = cur;
      // Only a strict change of sign counts. A step that ends exactly on the carrier, or that
      // holds two crossings, is passed over, so the walk may overlook a crossing but does not
      // invent one.
      if (!(f0 * f1 < 0)) continue;
      // Sixty halvings of a step of 1/400 go below the spacing of doubles near t. The end t0 keeps
      // the sign of f0 throughout, so f0 need not be evaluated again.
      for (int it = 0; it < 60; ++it) {  // bisect the crossing on a
        double tm = (t0 + t1) / 2;
        Vec2 m;
        Arc2DPointAt(&a, tm, &m, nullptr);
        double fm = Carrier(b, m);
        ((fm < 0) == (f0 < 0) ? t0 : t1) = tm;
      }
      Vec2 X;
      double tau;
      Arc2DPointAt(&a, t0, &X, nullptr);
      // The walk follows b's whole carrier, so the point found may lie off b itself. Points within
      // 1e-6 of an end are skipped as well, because rounding decides whether they belong to the
      // segment.
      if (!Arc2DNearestParam(&b, &X, &tau, nullptr) || tau < 1e-6 || tau > 1 - 1e-6) continue;
      if (t0 < 1e-6 || t0 > 1 - 1e-6) continue;
      ++crossings;
      bool found = false;
      // Both parameters must match in the same record; a match of one parameter each in two
      // records does not count.
      for (int i = 0; i < n; ++i) found |= std::fabs(h.ta[i] - t0) < 1e-6 && std::fabs(h.tb[i] - tau) < 1e-6;
      EXPECT_TRUE(found) << "round " << round << " missed the crossing at " << t0 << ", " << tau;
    }
  }
  EXPECT_GT(crossings, 150) << "the random pairs should cross often";
}

namespace {
Curve2D* RandomProfile(std::mt19937& g, std::vector<Vec2>* vertices) {
  std::uniform_real_distribution<double> u(0, 1), b(-1.2, 1.2);
  int n = 3 + static_cast<int>(g() % 4);
  std::vector<Vec2> pts;
  std::vector<double> bulges;
  for (int i = 0; i < n; ++i) {
    pts.push_back({u(g), u(g)});
    bulges.push_back(u(g) < 0.25 ? 0 : b(g));
  }
  // Repeating the first vertex closes the profile, and the last bulge then shapes the closing
  // segment. An open profile has one segment fewer and leaves that bulge spare.
  if (u(g) < 0.3) pts.push_back(pts[0]);
  vertices->insert(vertices->end(), pts.begin(), pts.end());
  return Profile(pts, bulges);
}

// Compares the hits of a and b with the polyline reference; false when the case is too close to a
// tangency, a vertex or a second crossing for polylines to decide.
bool AgreesWithReference(Curve2D* a, Curve2D* b, const std::vector<Vec2>& special, int perUnit, double tol) {
  std::vector<CurveHit> hits = Intersect(a, b);
  std::vector<RefCrossing> ref = ReferenceCrossings(SampleCurve(a, perUnit), SampleCurve(b, perUnit));
  auto nearSpecial = [&](const Vec2& p) {
    for (const Vec2& s : special)
      if (Vec2Distance(&p, &s) < 2 * tol) return true;
    return false;
  };
  for (const CurveHit& h : hits)
    if (h.kind != 1 || nearSpecial(h.point)) return false;
  for (size_t i = 0; i < ref.size(); ++i) {
    // A sine of 0.06 is an angle of about 3.4 degrees. The flatter the crossing, the further a
    // small sampling error shifts it along the curves, roughly by the error divided by the sine.
    if (ref[i].sine < 0.06 || nearSpecial(ref[i].point)) return false;
    // With references at least 3 * tol apart, a hit within tol of one is at least 2 * tol from the
    // next, so it cannot match both.
    for (size_t j = 0; j < i; ++j)
      if (Vec2Distance(&ref[i].point, &ref[j].point) < 3 * tol) return false;
  }
  // This direction catches lost and doubled hits, and the loop after it catches hits with no
  // reference. A mismatch fails the test, yet the case still counts as decided.
  for (const RefCrossing& r : ref) {
    int matches = 0;
    for (const CurveHit& h : hits) matches += Vec2Distance(&h.point, &r.point) < tol;
    EXPECT_EQ(matches, 1) << "reference crossing at (" << r.point.x << ", " << r.point.y << ")";
  }
  for (const CurveHit& h : hits) {
    int matches = 0;
    for (const RefCrossing& r : ref) matches += Vec2Distance(&h.point, &r.point) < tol;
    EXPECT_EQ(matches, 1) << "hit at (" << h.point.x << ", " << h.point.y << ")";
    EXPECT_TRUE(HitIsSound(a, b, h, std::max(1e-9, gTolDist)));  // the regime's distance tolerance
  }
  return true;
}
}  // namespace

TEST_P(RandomIntersect, BulgeProfilePairsAgreeWithDensePolylines) {
  std::mt19937 g(777);
  int accepted = 0, total = 0;
  for (int round = 0; round < 200; ++round) {
    std::vector<Vec2> special;
    Curve2D* a = RandomProfile(g, &special);
    Curve2D* b = RandomProfile(g, &special);
    SCOPED_TRACE("round " + std::to_string(round));
    ++total;
    accepted += AgreesWithReference(a, b, special, 256, 2e-3);
    Curve2DFree(a);
    Curve2DFree(b);
  }
  EXPECT_GT(accepted, total * 7 / 10) << "too many cases were left undecided";
}

namespace {
Curve2D* RandomNurbs(std::mt19937& g, std::vector<Vec2>* ends) {
  std::uniform_real_distribution<double> u(0, 1), w(0.5, 2);
  int order = 3 + static_cast<int>(g() % 2), count = order + static_cast<int>(g() % 4);
  std::vector<WPoint> pts;
  for (int i = 0; i < count; ++i) pts.push_back({u(g), u(g), w(g)});
  // Clamped knots on 0 .. 1 with interior knots at least 0.05 apart.
  std::vector<double> inner;
  // Draws too close to an earlier knot are thrown away. At most three knots are needed, and two
  // accepted ones block no more than 0.2 of the 0.9 wide range, so room is always left.
  while (static_cast<int>(inner.size()) < count - order) {
    double k = 0.05 + 0.9 * u(g);
    bool apart = true;
    for (double x : inner) apart = apart && std::fabs(x - k) >= 0.05;
    if (apart) inner.push_back(k);
  }
  std::sort(inner.begin(), inner.end());
  // Adds up to count + order knots: for order 3 and 5 points, three zeros, two inner knots and
  // three ones make 8.
  std::vector<double> knots(order, 0.0);
  knots.insert(knots.end(), inner.begin(), inner.end());
  knots.insert(knots.end(), order, 1.0);
  Curve2D* c = Nurbs(pts, order, knots);
  Vec2 a, b;
  Curve2DStartPoint(c, &a);
  Curve2DEndPoint(c, &b);
  ends->push_back(a);
  ends->push_back(b);
  return c;
}
}  // namespace

TEST_P(RandomIntersect, BSplinePairsAgreeWithDensePolylines) {
  std::mt19937 g(4242);
  int accepted = 0, total = 0;
  for (int round = 0; round < 120; ++round) {
    std::vector<Vec2> special;
    Curve2D* a = RandomNurbs(g, &special);
    Curve2D* b = RandomNurbs(g, &special);
    SCOPED_TRACE("round " + std::to_string(round));
    ++total;
    accepted += AgreesWithReference(a, b, special, 3000, 2e-3);
    Curve2DFree(a);
    Curve2DFree(b);
  }
  // For 120 rounds the bound is 84, so at least 85 pairs must be decided.
  EXPECT_GT(accepted, total * 7 / 10) << "too many cases were left undecided";
}

INSTANTIATE_TEST_SUITE_P(Regimes, RandomIntersect, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Model" : "StartUp"; });
