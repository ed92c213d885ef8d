// The intersection case table of lines, arcs, circles and bulge profiles, run under the start-up
// tolerances and under the model's: counts, kinds, parameters on both curves, spans and flags.
#include "intersect_fixture.h"

using namespace ix;

namespace {
// The full-circle parameter of the point at angle phi on a circle that starts at angle 0.
double CircleParam(double phi) {
  // Each half circle is parametrized by the tangent of half the angle from its middle, so t is not
  // proportional to angle. At 30 degrees, tan(15 - 45) = -0.577 gives t = 0.211, where a linear
  // rule would give 0.167. Both branches give 1 at 180 degrees.
  if (phi <= kPi) return (1 + std::tan(phi / 2 - kPi / 4)) / 2;
  return 1 + (1 + std::tan((phi - kPi) / 2 - kPi / 4)) / 2;
}
// The parameter of the point at angle phi on the quarter arc from 0 to 90 degrees.
double QuarterParam(double phi) { return (1 + std::tan(phi / 2 - kPi / 8) / std::tan(kPi / 8)) / 2; }
double Deg(double d) { return d * kPi / 180; }

// A row holds a name, two builders, the hits expected under the model's tolerances and, where they
// differ, those under the start-up ones. A hit lists kind, t on the first curve, t on the second,
// the two spans and the near-tangent flag; trailing values left out are not checked. In these rows
// 1 is a crossing, 2 a tangency, -1 an isolated touch at a curve's end or by a point curve, and -2
// comes in pairs that bound an overlap.
std::vector<Case> Cases() {
  // s75 is the half chord of the unit circle at height 0.5. Unit circles with centres 1.9 apart
  // meet at x = 0.95, y = +-0.312, and p19 is the angle of the upper point, about 18.2 degrees.
  const double s75 = std::sqrt(0.75), y19 = std::sqrt(1 - 0.95 * 0.95), p19 = std::atan2(y19, 0.95);
  auto sq = [] { return Profile({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}); };
  // Parameters follow from the geometry. In L7 the overlap runs from x = 0.5 to 1, and the second
  // line from 0.5 to 2 reaches x = 1 at 0.5 / 1.5 = 1/3. In LA6 the seam point is t = 0 on the
  // full circle but t = 2 when the limits start at 0.5, because 0 is then outside them. LA3 and
  // AA4 cut so shallowly that only the flag depends on the tolerances, and their parameters are
  // left unpinned.
  return {
      {"L1 cross", [] { return Line(0, 0, 1, 1); }, [] { return Line(0, 1, 1, 0); }, {{1, 0.5, 0.5, 1, 1, 0}}},
      {"L2 outside limits", [] { return Line(0, 0, 1, 1); }, [] { return Line(1, 0, 0.6, 0.4); }, {}},
      {"L3 parallel", [] { return Line(0, 0, 1, 1); }, [] { return Line(0, 0.5, 1, 1.5); }, {}},
      {"L4 end to end", [] { return Line(0, 0, 1, 0); }, [] { return Line(1, 0, 2, 0); }, {{-1, 1, 0, 1, 1}}},
      {"L5 overlap", [] { return Line(0, 0, 2, 0); }, [] { return Line(1, 0, 3, 0); }, {{-2, 0.5, 0}, {-2, 1, 0.5}}},
      {"L6 identical opposite",
       [] { return Line(0, 0, 1, 0); },
       [] { return Line(1, 0, 0, 0); },
       {{-2, 0, 1}, {-2, 1, 0}}},
      {"L7 trimmed",
       [] { return Line(0, 0, 1, 0, 0.3, 1); },
       [] { return Line(0.5, 0, 2, 0); },
       {{-2, 0.5, 0}, {-2, 1, 1.0 / 3}}},
      {"L8 point on line", [] { return Line(0.5, 0, 0.5, 0); }, [] { return Line(0, 0, 1, 0); }, {{-1, 0, 0.5}}},
      {"LA1 tangent", [] { return Line(-1, 1, 1, 1); }, [] { return Circle(0, 0, 1); }, {{2, 0.5, 0.5, 1, 0, 0}}},
      {"LA2 near miss",
       [] { return Line(-1, 1 + 0.5 * gTolDist, 1, 1 + 0.5 * gTolDist); },
       [] { return Circle(0, 0, 1); },
       {{2, 0.5, 0.5}}},
      {"LA3 shallow cut",
       [] { return Line(-1, 1 - 1e-8, 1, 1 - 1e-8); },
       [] { return Circle(0, 0, 1); },
       {{1, kNone, kNone, 1, 0, 1}, {1, kNone, kNone, 1, 0, 1}},
       {{1, kNone, kNone, 1, 0, 0}, {1, kNone, kNone, 1, 0, 0}}},
      {"LA4 two crossings",
       [] { return Line(-2, 0.5, 2, 0.5); },
       [] { return Circle(0, 0, 1); },
       {{1, (2 - s75) / 4, CircleParam(Deg(150)), 1, 0, 0}, {1, (2 + s75) / 4, CircleParam(Deg(30)), 1, 0, 0}}},
      {"LA4 arc first ascends",
       [] { return Circle(0, 0, 1); },
       [] { return Line(-2, 0.5, 2, 0.5); },
       {{1, CircleParam(Deg(30)), (2 + s75) / 4}, {1, CircleParam(Deg(150)), (2 - s75) / 4}},
       {},
       true},
      {"LA5 partial arc",
       [] { return Line(-2, 0.5, 2, 0.5); },
       [] { return ArcDeg(0, 0, 1, 0, 90); },
       {{1, (2 + s75) / 4, QuarterParam(Deg(30)), 1, 0}}},
      {"LA6 seam of a full circle",
       [] { return Line(0, -1, 2, 1); },
       [] { return Circle(0, 0, 1); },
       {{1, 0, 1.5, 1, 1}, {1, 0.5, 0, 1, 0}}},
      {"LA6 seam of limits 0.5..2",
       [] { return Line(0, -1, 2, 1); },
       [] { return Circle(0, 0, 1, 0.5, 2); },
       {{1, 0, 1.5, 1, 1}, {1, 0.5, 2, 1, 2}}},
      {"LA7 point arc on the line", [] { return Line(0, 0, 1, 0); }, [] { return Circle(0.5, 0, 0); }, {{-1, 0.5, 0}}},
      {"LA8 point arc off the line", [] { return Line(0, -1, 1, 1); }, [] { return Circle(0.5, 0.5, 0); }, {}},
      {"AA1 external tangency",
       [] { return Circle(0, 0, 1); },
       [] { return Circle(0, 2, 1); },
       {{2, 0.5, 1.5, 0, 1, 0}}},
      {"AA2 two crossings",
       [] { return Circle(0, 0, 1); },
       [] { return Circle(1.9, 0, 1); },
       {{1, CircleParam(p19), CircleParam(kPi - p19), 0, 0, 0},
        {1, CircleParam(2 * kPi - p19), CircleParam(kPi + p19), 1, 1, 0}}},
      {"AA3 internal tangency", [] { return Circle(0, 0, 1); }, [] { return Circle(0, 0.5, 0.5); }, {{2, 0.5, 0.5}}},
      {"AA4 near tangency",
       [] { return Circle(0, 0, 1); },
       [] { return Circle(0, 2 - 1e-8, 1); },
       {{1, kNone, kNone, -9, -9, 1}, {1, kNone, kNone, -9, -9, 1}},
       {{1, kNone, kNone, -9, -9, 0}, {1, kNone, kNone, -9, -9, 0}}},
      {"AA5 equal full circles",
       [] { return Circle(0, 0, 1); },
       [] { return Circle(0, 0, 1); },
       {{-2, 0, 0, 0, 0}, {-2, 2, 0, 2, 0}}},
      {"AA6 concentric", [] { return Circle(0, 0, 1); }, [] { return Circle(0, 0, 2); }, {}},
      {"AA7 same arc",
       [] { return ArcDeg(0, 0, 1, 0, 90); },
       [] { return ArcDeg(0, 0, 1, 0, 90); },
       {{-2, 0, 0, 0, 0}, {-2, 1, 1, 1, 1}}},
      {"AA7 same arc reversed",
       [] { return ArcDeg(0, 0, 1, 0, 90); },
       [] { return ArcDeg(0, 0, 1, 90, 0); },
       {{-2, 0, 1}, {-2, 1, 0}}},
      {"AA8 partial overlap",
       [] { return ArcDeg(0, 0, 1, 0, 90); },
       [] { return ArcDeg(0, 0, 1, 45, 135); },
       {{-2, 0.5, 0}, {-2, 1, 0.5}}},
      {"AA9 end to end", [] { return ArcDeg(0, 0, 1, 0, 90); }, [] { return ArcDeg(0, 0, 1, 90, 180); }, {{-1, 1, 0}}},
      {"AA10 full circle with an arc from its seam",
       [] { return Circle(0, 0, 1); },
       [] { return ArcDeg(0, 0, 1, 0, 90); },
       {{-2, 0, 0}, {-2, 0.5, 1}}},
      {"AA11 arc ending at the seam",
       [] { return ArcDeg(0, 0, 1, 270, 360); },
       [] { return Circle(0, 0, 1); },
       {{-2, 0, 1.5}, {-2, 1, 2}}},
      {"AA12 halves touching at both ends",
       [] { return ArcDeg(0, 0, 1, 0, 180); },
       [] { return ArcDeg(0, 0, 1, 180, 360); },
       {{-1, 0, 1}, {-1, 1, 0}}},
      {"AA13 point arc on a circle", [] { return Circle(0, 1, 0); }, [] { return Circle(0, 0, 1); }, {{-1, 0, 0.5}}},
      {"P1 profile and line",
       sq,
       [] { return Line(-1, 0.5, 2, 0.5); },
       {{1, 1.5, 2.0 / 3, 1, 1}, {1, 3.5, 1.0 / 3, 3, 1}}},
      {"P1 line and profile",
       [] { return Line(-1, 0.5, 2, 0.5); },
       sq,
       {{1, 1.0 / 3, 3.5, 1, 3}, {1, 2.0 / 3, 1.5, 1, 1}}},
      {"P2 through vertices", sq, [] { return Line(-1, -1, 2, 2); }, {{1, 0, 1.0 / 3, 0, 1}, {1, 2, 2.0 / 3, 2, 1}}},
      {"P3 shared edge",
       sq,
       [] {
         // The common side x = 1 runs upwards as side 1 of the first square and downwards as side
         // 3 of this one. Its lower end is this profile's closing vertex, which is expected as t =
         // 0 and not 4, hence the pairs 1/0 and 2/3.
         return Profile({{1, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 0}});
       },
       {{-2, 1, 0, 1, 0}, {-2, 2, 3, 2, 3}}},
      {"P5 segment on the circle",
       [] {
         // The single bulge, tan(90 / 4 degrees), turns the first side into a quarter of the unit
         // circle; the other sides stay straight. They meet the circle only at the ends of that
         // quarter, which must add no hits to the overlap's two.
         return Profile({{1, 0}, {0, 1}, {0, 0}, {1, 0}}, {std::tan(kPi / 8)});
       },
       [] { return Circle(0, 0, 1); },
       {{-2, 0, 0, 0, 0}, {-2, 1, 0.5, 1, 0}}},
      {"P7 point arc on a side", sq, [] { return Circle(0.5, 0, 0); }, {{-1, 0.5, 0, 0, 0}}},
      {"P6 side along a trimmed line",
       sq,
       [] { return Line(0, 0, 2, 0, 0.25, 0.5); },
       {{-2, 0.5, 0.25, 0, 1}, {-2, 1, 0.5, 1, 1}}},
  };
}

// The parameter selects the tolerances: false keeps those left by the base set-up, true switches
// to the model's. Each test body below therefore runs twice.
class IntersectCaseTable : public KernelTest, public ::testing::WithParamInterface<bool> {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    if (GetParam()) ModelTolerances();
  }
};
}  // namespace

TEST_P(IntersectCaseTable, EveryCase) {
  // The same flag goes to RunCase, which uses a row's start-up hits only when it is false and the
  // row has some. The builders run inside that call, so the gTolDist offset of LA2 follows the
  // tolerances in force.
  for (const Case& c : Cases()) RunCase(c, GetParam());
}

TEST_P(IntersectCaseTable, ProfileAgainstCircleCrossesEachSideTwice) {
  Curve2D* a = Profile({{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}});
  Curve2D* b = Circle(0.5, 0.5, 0.6);
  std::vector<CurveHit> got = Intersect(a, b);
  // The sides lie 0.5 from the centre and the corners 0.707, so a radius of 0.6 cuts all four
  // sides twice and encloses no corner.
  ASSERT_EQ(got.size(), 8u);
  int onComplement = 0;
  for (const CurveHit& h : got) {
    EXPECT_EQ(h.kind, 1);
    EXPECT_TRUE(HitIsSound(a, b, h, 1e-9));
    // Parameters above 1 are on the lower half of the circle, which crosses the bottom side twice
    // and the left and right sides once each, making 4.
    onComplement += h.posB.t > 1;
    // Each side is crossed where it is sqrt(0.6^2 - 0.5^2) from its middle.
    double along = h.posA.t - std::floor(h.posA.t);
    // The whole part of t is the side and the fraction the place along it, so the crossings fall
    // at about 0.168 and 0.832 of each side.
    EXPECT_NEAR(std::fabs(along - 0.5), std::sqrt(0.11), 1e-12);
  }
  EXPECT_EQ(onComplement, 4);
  Curve2DFree(a);
  Curve2DFree(b);
}

// A curve intersected with itself must report a crossing once, the earlier parameter first, and
// must not report the vertices that neighbouring sides share. In the bow-tie, sides 0 and 2 meet
// at (0.5, 0.5), giving t = 0.5 and 2.5; in the hook, side 3 comes down through the middle of side
// 0, giving 0.5 and 3.5.
TEST_P(IntersectCaseTable, SelfIntersections) {
  struct Self {
    std::vector<Vec2> pts;
    std::vector<Expect> want;
  } cases[] = {
      {{{0, 0}, {1, 1}, {1, 0}, {0, 1}}, {{1, 0.5, 2.5, 0, 2}}},           // open bow-tie
      {{{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, 0}}, {}},                      // the closing vertex is no crossing
      {{{0, 0}, {1, 1}, {1, 0}, {0, 1}, {0, 0}}, {{1, 0.5, 2.5, 0, 2}}},   // closed bow-tie
      {{{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, -1}}, {{1, 0.5, 3.5, 0, 3}}},  // a hook through its first side
  };
  for (const Self& s : cases) {
    Curve2D* c = Profile(s.pts);
    // The same pointer is passed twice. The hits are compared unsorted, which is enough here
    // because no row expects more than one.
    std::vector<CurveHit> got = Intersect(c, c);
    ASSERT_EQ(got.size(), s.want.size());
    for (size_t i = 0; i < got.size(); ++i) {
      EXPECT_EQ(got[i].kind, s.want[i].kind);
      EXPECT_NEAR(got[i].posA.t, s.want[i].ta, 1e-12);
      EXPECT_NEAR(got[i].posB.t, s.want[i].tb, 1e-12);
      EXPECT_EQ(got[i].posA.span, s.want[i].spanA);
      EXPECT_EQ(got[i].posB.span, s.want[i].spanB);
      EXPECT_TRUE(HitIsSound(c, c, got[i], 1e-12));
    }
    Curve2DFree(c);
  }
}

// The generator replaces the numeric suffix of each test name with StartUp or Model, so a failure
// shows which tolerances were in force.
INSTANTIATE_TEST_SUITE_P(Regimes, IntersectCaseTable, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "Model" : "StartUp"; });
