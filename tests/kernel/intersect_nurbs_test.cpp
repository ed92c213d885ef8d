// B-spline intersection under both tolerance regimes: span pairs, near-straight pairs, B-splines
// against lines and circles, self-crossings, and the closed forms cross-checked through B-splines.
#include "intersect_fixture.h"
#include "kernel/spans2d.h"

using namespace ix;

namespace {
// Checks the solvers that handle B-splines against hits that can be worked out by hand, comparing
// kinds, parameters and spans. The bool parameter picks the tolerances: false keeps those the
// reset leaves, and true sets the model's after the base SetUp, whose reset would undo an earlier
// change. Cases pairs curve factories with expected hits for RunCase, while the other tests build
// their curves directly. Those tests must free what they build, because the base TearDown fails on
// anything left allocated.
class NurbsIntersect : public KernelTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    if (GetParam()) ModelTolerances();
  }
};

// Turns about the origin, so two curves turned by the same angle keep their hits at the same
// parameters.
Curve2D* Turned(Curve2D* c, double degrees) {
  Vec2 o = {0, 0};
  return Curve2DRotate(c, &o, degrees * kPi / 180);
}
Curve2D* NLine(double x0, double y0, double x1, double y1) { return Nurbs({{x0, y0, 1}, {x1, y1, 1}}, 2); }
Curve2D* Parabola() { return Nurbs({{-1, 1, 1}, {0, -1, 1}, {1, 1, 1}}, 3); }  // y = x^2, x = 2t - 1
Curve2D* Cubic() { return Nurbs({{0, 0, 1}, {1, 2, 0.7}, {2, -1, 1.6}, {3, 1, 1}}, 4); }
// Order 2 with unit knot steps makes the parameter equal to x over three collinear spans. Against
// a line from x = -1 to x = 4, the ends 0 and 3 sit at (0 + 1) / 5 = 0.2 and (3 + 1) / 5 = 0.8,
// and the inner joints must not show up as hits.
Curve2D* Straight3() { return Nurbs({{0, 0, 1}, {1, 0, 1}, {2, 0, 1}, {3, 0, 1}}, 2, {0, 0, 1, 2, 3, 3}); }

std::vector<Case> Cases() {
  // The parabola reaches y = 1/2 at x = -r and x = r, which t = (x + 1) / 2 turns into 0.146 and
  // 0.854. The lines it is cut with also run from x = -1 to 1, so both sides share the parameter.
  const double r = std::sqrt(0.5);
  std::vector<Case> c = {
      {"N1 two B-spline lines",
       [] { return NLine(0, 0, 1, 1); },
       [] { return NLine(0, 1, 1, 0); },
       {{1, 0.5, 0.5, 1, 1}}},
      {"N1 B-spline and line",
       [] { return NLine(0, 0, 1, 1); },
       [] { return Line(0, 1, 1, 0); },
       {{1, 0.5, 0.5, 1, 1}}},
      {"N1 line and B-spline",
       [] { return Line(0, 1, 1, 0); },
       [] { return NLine(0, 0, 1, 1); },
       {{1, 0.5, 0.5, 1, 1}}},
      {"N2 parabola on its tangent", Parabola, [] { return NLine(-1, 0, 1, 0); }, {{2, 0.5, 0.5, 2, 1}}},
      {"N2 parabola on a tangent line", Parabola, [] { return Line(-1, 0, 1, 0); }, {{2, 0.5, 0.5, 2, 1}}},
      {"N2 parabola crossing a line",
       Parabola,
       [] { return Line(-1, 0.5, 1, 0.5); },
       {{1, (1 - r) / 2, (1 - r) / 2}, {1, (1 + r) / 2, (1 + r) / 2}}},
      {"N2 parabola crossing a B-spline",
       Parabola,
       [] { return NLine(-1, 0.5, 1, 0.5); },
       {{1, (1 - r) / 2, (1 - r) / 2}, {1, (1 + r) / 2, (1 + r) / 2}}},
      {"N3 identical spans", Cubic, Cubic, {{-2, 0, 0}, {-2, 1, 1}}},
      {"N3 identical spans reversed",
       Cubic,
       [] {
         return Nurbs({{3, 1, 1}, {2, -1, 1.6}, {1, 2, 0.7}, {0, 0, 1}}, 4);
       },
       {{-2, 0, 1}, {-2, 1, 0}}},
      {"N3 identical runs of spans", Straight3, Straight3, {{-2, 0, 0}, {-2, 3, 3}}},
      {"N4 collinear run along a line", Straight3, [] { return Line(-1, 0, 4, 0); }, {{-2, 0, 0.2}, {-2, 3, 0.8}}},
      {"N4 turned by 30 degrees",
       [] { return Turned(Straight3(), 30); },
       [] { return Turned(Line(-1, 0, 4, 0), 30); },
       {{-2, 0, 0.2}, {-2, 3, 0.8}}},
      {"N4 along a shorter line", Straight3, [] { return Line(0.5, 0, 2.5, 0); }, {{-2, 0.5, 0}, {-2, 2.5, 1}}},
      {"N4 along a B-spline line", Straight3, [] { return NLine(-1, 0, 4, 0); }, {{-2, 0, 0.2}, {-2, 3, 0.8}}},
      {"N5 through the circle's start",
       [] { return NLine(0, -1, 2, 1); },
       [] { return Circle(0, 0, 1); },
       {{1, 0, 1.5, 1, 1}, {1, 0.5, 0, 1, 0}}},
      {"N5 through the seam of limits 0.5..2",
       [] { return NLine(0, -1, 2, 1); },
       [] { return Circle(0, 0, 1, 0.5, 2); },
       {{1, 0, 1.5, 1, 1}, {1, 0.5, 2, 1, 2}}},
      {"N5 at a quarter joint", [] { return NLine(0, 0, 0, 2); }, [] { return Circle(0, 0, 1); }, {{1, 0.5, 0.5}}},
      {"N5 circle and B-spline",
       [] { return Circle(0, 0, 1); },
       [] { return NLine(0, -1, 2, 1); },
       {{1, 0, 0.5, 0, 1}, {1, 1.5, 0, 1, 1}}},
      {"N8 half circle of a profile",
       [] {
         // The bulge 1 makes the first segment a half circle about (1, 0) that dips to (1, -1).
         // The arc is there at its middle, 0.5, and the line at (-1 + 2) / 4 = 0.25.
         return Profile({{0, 0}, {2, 0}, {2, -2}}, {1});
       },
       [] { return NLine(1, -2, 1, 2); },
       {{1, 0.5, 0.25, 0, 1}}},
      {"N8 B-spline and profile",
       [] { return NLine(1, -2, 1, 2); },
       [] {
         return Profile({{0, 0}, {2, 0}, {2, -2}}, {1});
       },
       {{1, 0.25, 0.5, 1, 0}}},
  };
  // Near a tangency the gap grows only with the square of the parameter offset, so the parameter
  // is known to fewer digits and gets the wider 1e-6. The size test keeps an empty list from being
  // indexed.
  for (Case& k : c) k.Iterative(k.model.size() && k.model[0].kind == 2 ? 1e-6 : 1e-9);
  return c;
}
}  // namespace

TEST_P(NurbsIntersect, CaseTable) {
  for (const Case& c : Cases()) RunCase(c, GetParam());
}

TEST_P(NurbsIntersect, SelfCrossings) {
  // Here x(t) = 6t - 15t^2 + 10t^3. Setting it to 1/2 and dividing out the root t = 1/2 leaves
  // 10t^2 - 10t + 1 = 0, so the loop closes at t = 0.113 and 0.887.
  const double loop = std::sqrt(15.0) / 10;
  struct Row {
    const char* what;
    Curve2D* c;
    std::vector<Expect> want;
  } rows[] = {
      // x(1 - t) = 1 - x(t) and y(1 - t) = y(t): the loop closes where x = 1/2, at (1/2, 3/10).
      {"cubic loop", Nurbs({{0, 0, 1}, {2, 1, 1}, {-1, 1, 1}, {1, 0, 1}}, 4), {{1, 0.5 - loop, 0.5 + loop, 3, 3}}},
      {"open curve", Cubic(), {}},
      {"closed circle: its seam is no crossing", AsNurbs(Circle(0, 0, 1)), {}},
      {"bow-tie", AsNurbs(Profile({{0, 0}, {1, 1}, {1, 0}, {0, 1}})), {{1, 0.5, 2.5, 2, 6}}},
  };
  for (Row& r : rows) {
    SCOPED_TRACE(r.what);
    r.c->type = kCurve2DNurbs;  // self-crossings are asked of general B-splines
    // Passing one curve as both sides asks for its self-crossings, and the smaller parameter is
    // expected on side A.
    std::vector<CurveHit> got = Intersect(r.c, r.c);
    ASSERT_EQ(got.size(), r.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, r.want[i].kind);
      EXPECT_NEAR(got[i].posA.t, r.want[i].ta, 1e-9);
      EXPECT_NEAR(got[i].posB.t, r.want[i].tb, 1e-9);
      EXPECT_EQ(got[i].posA.span, r.want[i].spanA);
      EXPECT_EQ(got[i].posB.span, r.want[i].spanB);
      EXPECT_TRUE(HitIsSound(r.c, r.c, got[i], 1e-9));
    }
    Curve2DFree(r.c);
  }
}

// The closed forms and the span solvers agree on the same geometry.
TEST_P(NurbsIntersect, ClosedFormsCrossCheckedThroughBSplines) {
  struct Pair {
    std::function<Curve2D*()> a, b;
  } pairs[] = {
      {[] { return Line(0, 0, 1, 1); }, [] { return Line(0, 1, 1, 0); }},
      {[] { return Line(-1, 1, 1, 1); }, [] { return Circle(0, 0, 1); }},
      {[] { return Line(-2, 0.5, 2, 0.5); }, [] { return Circle(0, 0, 1); }},
      {[] { return Circle(0, 0, 1); }, [] { return Circle(0, 2, 1); }},
      {[] { return Circle(0, 0, 1); }, [] { return Circle(1.9, 0, 1); }},
      {[] { return ArcDeg(0, 0, 1, 10, 170); }, [] { return Line(-2, 0.5, 2, 0.5); }},
      {[] {
         // The circle cuts each side of the unit square twice, sqrt(0.36 - 0.25) = 0.332 either
         // side of its middle, which makes eight hits. The corners, 0.707 from the centre, stay
         // outside it.
         return Profile({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
       },
       [] { return Circle(0.5, 0.5, 0.6); }},
  };
  for (size_t p = 0; p < std::size(pairs); ++p) {
    Curve2D* a = pairs[p].a();
    Curve2D* b = pairs[p].b();
    std::vector<CurveHit> want = SortedByA(Intersect(a, b));
    ASSERT_FALSE(want.empty());
    // Each side as a B-spline in turn, then both.
    for (int mode = 1; mode <= 3; ++mode) {
      SCOPED_TRACE("pair " + std::to_string(p) + " mode " + std::to_string(mode));
      // The value 1 in mode converts a and the value 2 converts b, so modes 1, 2 and 3 give a
      // alone, b alone and both.
      Curve2D* na = mode & 1 ? Curve2DToNurbs(a) : a;
      Curve2D* nb = mode & 2 ? Curve2DToNurbs(b) : b;
      std::vector<CurveHit> got = SortedByA(Intersect(na, nb));
      ASSERT_EQ(got.size(), want.size());
      for (size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].kind, want[i].kind);
        // Under the model tolerances this allows 1e-5 for a crossing but 1e-2 for a tangency,
        // whose parameter is far less sharply defined.
        double tol = 10 * ContactTolerance(want[i].kind);
        EXPECT_NEAR(got[i].posA.t, want[i].posA.t, tol);
        EXPECT_NEAR(got[i].posB.t, want[i].posB.t, tol);
        EXPECT_TRUE(HitIsSound(na, nb, got[i], std::max(1e-9, gTolDist)));
        EXPECT_TRUE(
            Near2(got[i].point, want[i].point, want[i].kind == 2 ? 4 * ContactTolerance(2) : std::max(1e-9, gTolDist)));
      }
      // Only converted copies are freed here, since a and b serve the next mode.
      if (na != a) Curve2DFree(na);
      if (nb != b) Curve2DFree(nb);
    }
    Curve2DFree(a);
    Curve2DFree(b);
  }
}

TEST_P(NurbsIntersect, LineIntersectionLeavesTheControlPointsAsTheyWere) {
  Curve2D* c = Turned(Cubic(), 17);
  Nurbs2D* n = static_cast<Nurbs2D*>(c->record);
  std::vector<double> before(n->ctrl, n->ctrl + 3 * n->count);
  Curve2D* l = Line(0.3, -2, 2.9, 3.1);
  EXPECT_GE(Intersect(c, l).size(), 1u);
  // Exact equality is intended: a solver that moved the points into the line's frame and back
  // would leave rounding errors that a tolerance would hide.
  EXPECT_EQ(std::vector<double>(n->ctrl, n->ctrl + 3 * n->count), before) << "bit for bit";
  Curve2DFree(c);
  Curve2DFree(l);
}

TEST_P(NurbsIntersect, StartAtTheEndOfItsSpan) {
  // Three spans on 0 .. 3; the start lies on the knot 1 with the first span as its hint.
  Curve2D* c = Nurbs({{0, 0, 1}, {1, 1, 1}, {2, -1, 1}, {3, 1, 1}, {4, 0, 1}}, 3, {0, 0, 0, 1, 2, 3, 3, 3});
  // Span 2 covers 0 .. 1 and so ends where the curve starts; the part in use begins in span 3. The
  // start is the point (1.5, 0), midway between the second and third control points, so x = 0.3
  // lies before it and x = 3 after it.
  c->start = {1, 2};
  Curve2D* early = Line(0.3, -2, 0.3, 2);  // crosses the curve before its start
  Curve2D* late = Line(3, -2, 3, 2);
  EXPECT_EQ(Intersect(c, early).size(), 0u);
  std::vector<CurveHit> got = Intersect(c, late);
  ASSERT_EQ(got.size(), 1u);
  EXPECT_GT(got[0].posA.t, 1);
  EXPECT_TRUE(HitIsSound(c, late, got[0], 1e-9));
  Curve2DFree(c);
  Curve2DFree(early);
  Curve2DFree(late);
}

// Each test above runs twice, with StartUp or Model as the last part of its name.
INSTANTIATE_TEST_SUITE_P(Regimes, NurbsIntersect, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Model" : "StartUp"; });
