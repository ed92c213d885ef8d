// Tessellation protocol and accuracy: line pins, arc step counts, the point at 1 written twice,
// resumable batches that repeat their joint, chains dropping joints, box variants, Curve2DStep.
#include <vector>

#include "kernel/chain.h"
#include "kernel/curve2d.h"
#include "kernel/profile.h"
#include "kernel/tessellate.h"
#include "kernel_fixture.h"

namespace {
class TessellateTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    ModelTolerances();
  }
};

// The storage and the StepBuffer3D that points into it travel together: buf holds the addresses of
// this object's own vectors, count and state. Copying a Run3 would leave the copy's buf writing
// into the original, and resizing pts or params would leave it dangling, so each tessellation gets
// a fresh Run3 instead.
struct Run3 {
  std::vector<Vec3> pts;
  std::vector<CurvePosition> params;
  int count = 0;
  CurvePosition state = {0, 0};
  StepBuffer3D buf;
  explicit Run3(int max) : pts(max), params(max) { buf = {pts.data(), params.data(), max, &count, &state}; }
};
struct Run2 {
  std::vector<Vec2> pts;
  std::vector<CurvePosition> params;
  int count = 0;
  CurvePosition state = {0, 0};
  StepBuffer2D buf;
  explicit Run2(int max) : pts(max), params(max) { buf = {pts.data(), params.data(), max, &count, &state}; }
};

// Largest distance from a chord's sample points to the circle, for chords of a circle about c.
double ChordError(const Vec3& a, const Vec3& b, const Vec3& c, double r) {
  double worst = 0;
  // Nine samples at k / 8 include both ends and, at k = 4, the chord's middle. When both ends lie
  // on the circle the middle is the farthest point from it, so the result is then the sagitta
  // itself.
  for (int k = 0; k <= 8; ++k) {
    Vec3 p;
    VecScale(&a, 1 - k / 8.0, &p);
    VecAddScaled(&p, &b, k / 8.0, &p);
    worst = std::fmax(worst, std::fabs(VecDistance(&p, &c) - r));
  }
  return worst;
}
}  // namespace

TEST_F(TessellateTest, LineProtocol) {
  Line3D l = {{0, 0, 0}, {10, 0, 0}};
  Run3 run(50);
  EXPECT_EQ(TessellateLine(&l, 0, 1, &run.buf), 1);
  EXPECT_EQ(run.count, 2);
  EXPECT_TRUE(Near3(run.pts[1], l.end, 0));
  // A line needs two slots, so with one the call stops after the start point and returns 0,
  // meaning unfinished.
  Run3 one(1);
  EXPECT_EQ(TessellateLine(&l, 0, 1, &one.buf), 0);
  EXPECT_EQ(one.count, 1);
  EXPECT_TRUE(Near3(one.pts[0], l.start, 0));
  EXPECT_EQ(one.state.t, 0) << "the next call starts again from the start point";
}

TEST_F(TessellateTest, HalfCircleStepCount) {
  // The bulge's length is the tangent of a quarter of the sweep: 1 = tan(45 degrees) gives 180
  // degrees, here a half circle of radius 10 about the origin.
  BulgeArc3D half = {{10, 0, 0}, {0, 1, 0}, {-10, 0, 0}, 0};
  Run3 run(200);
  ASSERT_EQ(TessellateArc(&half, 0, 1, 0.01, 1, &run.buf), 1);
  // The count agrees with a step angle of acos(1 - tol / r): acos(1 - 0.01 / 10) is about 0.0447,
  // pi over that is 70.2, and rounding up gives 71 steps and 72 points.
  EXPECT_EQ(run.count, 72) << "71 steps";
  // Both ends are compared with tolerance 0, so they must be the arc's stored points and not
  // values recomputed from the circle, which the interior points may miss by rounding.
  EXPECT_TRUE(Near3(run.pts[0], half.start, 0));
  EXPECT_TRUE(Near3(run.pts[71], half.end, 0));
  Vec3 o = {0, 0, 0};
  for (int i = 0; i + 1 < run.count; ++i) {
    EXPECT_NEAR(VecLength(&run.pts[i]), 10, 1e-9);
    EXPECT_LE(ChordError(run.pts[i], run.pts[i + 1], o, 10), 0.01);
    EXPECT_LT(run.params[i].t, run.params[i + 1].t);
    Vec3 at;
    Arc3DEval(&half, run.params[i].t, 0, &at);
    EXPECT_TRUE(Near3(at, run.pts[i], 1e-9)) << "recorded parameters are where the points are";
  }
  // A quarter circle whose chord is within tolerance: one step.
  BulgeArc3D quarter = {{1, 0, 0}, {0, 0, 0}, {0, 1, 0}, 0};
  Vec3 X = {std::sqrt(0.5), std::sqrt(0.5), 0};
  Arc3DBulgeThrough(&quarter.start, &X, &quarter.end, &quarter.bulge);
  Run3 q(10);
  // The chord's sagitta is 1 - sqrt(0.5), about 0.29, far below the tolerance of 2.0, so only the
  // two ends are written.
  ASSERT_EQ(TessellateArc(&quarter, 0, 1, 2.0, 1, &q.buf), 1);
  EXPECT_EQ(q.count, 2);
}

TEST_F(TessellateTest, NearlyStraightLongArcStaysWithinTolerance) {
  // b = 0.0009 over 100: no centre under the model tolerances, yet a sagitta of 0.045.
  BulgeArc3D a = {{0, 0, 0}, {0, 0.0009, 0}, {100, 0, 0}, 0};
  // This is the precondition of the test: if the arc were not classed as straight, the checks
  // below would only repeat the ordinary circular case.
  ASSERT_TRUE(Arc3DIsStraight(&a));
  Run3 run(100);
  ASSERT_EQ(TessellateArc(&a, 0, 1, 0.01, 1, &run.buf), 1);
  // Two points would mean a single chord, which misses the arc by 0.045 where 0.01 is allowed.
  EXPECT_GT(run.count, 2);
  for (int i = 0; i < run.count; ++i) {
    ASSERT_TRUE(std::isfinite(run.pts[i].x) && std::isfinite(run.pts[i].y));
    Vec3 at;
    Arc3DEval(&a, run.params[i].t, 0, &at);
    EXPECT_TRUE(Near3(at, run.pts[i], 1e-9));
  }
  // The midpoint of each chord lies within tol of the arc.
  for (int i = 0; i + 1 < run.count; ++i) {
    Vec3 m, on;
    VecMidpoint(&run.pts[i], &run.pts[i + 1], &m);
    Arc3DEval(&a, (run.params[i].t + run.params[i + 1].t) / 2, 0, &on);
    EXPECT_LE(VecDistance(&m, &on), 0.01);
  }
}

TEST_F(TessellateTest, FullCircleWritesOneTwice) {
  Vec2 c = {0, 0};
  Curve2D* circle = CircleCurve2D(&c, 5);
  Run2 run(500);
  CurvePosition state;
  // state is uninitialised until this call sets it, so it has to come before the first
  // Curve2DStep.
  Curve2DStepBegin(circle, nullptr, &state, 1);
  int count = 0;
  ASSERT_EQ(Curve2DStep(circle, nullptr, &state, 0.01, 1, run.pts.data(), run.params.data(), 500, &count), 1);
  // -1 stands for not found. The loop keeps the last matching pair, and the assertion after it
  // must pass before at1 is used as an index.
  int at1 = -1;
  for (int i = 0; i + 1 < count; ++i)
    if (run.params[i].t == 1 && run.params[i + 1].t == 1) at1 = i;
  ASSERT_GE(at1, 0) << "the point at parameter 1 appears twice in a row";
  EXPECT_TRUE(Near2(run.pts[at1], run.pts[at1 + 1], 0));
  EXPECT_TRUE(Near2(run.pts[count - 1], run.pts[0], 1e-12));
  // The repeated point is not redundant: its second copy already carries span 1, so each span's
  // points can be read without borrowing from its neighbour.
  EXPECT_EQ(run.params[at1 + 1].span, 1);
  Curve2DFree(circle);
}

TEST_F(TessellateTest, ResumedBatchesRepeatTheirJoint) {
  BulgeArc3D arc = {{28, 0, 0}, {0, 1, 0}, {-28, 0, 0}, 0};  // half circle of radius 28: 119 points
  Run3 whole(1000);
  TessellateArc(&arc, 0, 1, 0.01, 1, &whole.buf);
  // Two batches of 50 that share a joint hold at most 50 + 49 = 99 different points, so more than
  // 100 forces a third call.
  ASSERT_GT(whole.count, 100);
  ASSERT_LE(whole.count, 150);
  std::vector<Vec3> joined;
  double ta = 0;
  int calls = 0, r = 0;
  // Each pass resumes from the parameter where the last batch stopped, until the call returns 1.
  // With 118 steps in all, the batches cover 49, 49 and 20 of them, which makes three calls.
  while (!r) {
    Run3 batch(50);
    r = TessellateArc(&arc, ta, 1, 0.01, 1, &batch.buf);
    ++calls;
    if (!joined.empty()) {
      EXPECT_TRUE(Near3(batch.pts[0], joined.back(), 1e-12)) << "joint repeated";
    }
    // Later batches begin with the previous batch's last point, so index 0 is skipped to keep
    // zero-length chords out of joined.
    for (int i = joined.empty() ? 0 : 1; i < batch.count; ++i) joined.push_back(batch.pts[i]);
    ta = batch.state.t;
    // Stops the test instead of looping forever if a batch makes no progress.
    ASSERT_LT(calls, 10);
  }
  EXPECT_EQ(calls, 3);
  Vec3 o = {0, 0, 0};
  for (size_t i = 0; i + 1 < joined.size(); ++i) EXPECT_LE(ChordError(joined[i], joined[i + 1], o, 28), 0.01);
  EXPECT_TRUE(Near3(joined.back(), arc.end, 0));
}

TEST_F(TessellateTest, ChainsDropTheJoint) {
  Vec3 p0 = {0, 0, 0}, p1 = {1, 0, 0}, p2 = {1, 1, 0};
  PolylineChain* c = ChainNew(3, 3);
  c->vertices[0] = {p0, {0, 0, 0}};
  c->vertices[1] = {p1, {0, 0, 0}};
  c->vertices[2] = {p2, {0, 0, 0}};
  Run3 run(10);
  ASSERT_EQ(TessellateChain(c, 0, 2, 0.01, 1, &run.buf), 1);
  // Two lines tessellated separately would give 2 + 2 points; writing the shared vertex once
  // leaves 3.
  EXPECT_EQ(run.count, 3);
  // An arc between two lines: the arc's points all lie on its circle.
  c->vertices[1].bulge = {0.5, -0.5, 0};
  VecScale(&c->vertices[1].bulge, std::tan(kPi / 8) / VecLength(&c->vertices[1].bulge), &c->vertices[1].bulge);
  Run3 arc(100);
  ASSERT_EQ(TessellateChain(c, 0, 2, 0.001, 1, &arc.buf), 1);
  EXPECT_GT(arc.count, 3);
  for (int i = 1; i < arc.count; ++i) EXPECT_GT(arc.params[i].t, arc.params[i - 1].t) << "no joint twice";
  // Partial ranges across a vertex.
  Run3 part(100);
  // A chain parameter is the index of the starting vertex plus the fraction along its segment, so
  // 0.5 is the middle of the first line, (0.5, 0, 0), and 1.5 lies halfway along the arc.
  ASSERT_EQ(TessellateChain(c, 0.5, 1.5, 0.001, 1, &part.buf), 1);
  EXPECT_TRUE(Near3(part.pts[0], {0.5, 0, 0}, 1e-12));
  Vec3 mid;
  ChainEval(c, 1.5, 0, &mid);
  EXPECT_TRUE(Near3(part.pts[part.count - 1], mid, 1e-12));
  ChainFree(c);
}

TEST_F(TessellateTest, ProfileStepAndExactFill) {
  Vec2 a = {0, 0}, b = {4, 0}, X = {6, 2}, e = {4, 4};
  Curve2D* c = ProfileCurveStart(&a);
  ProfileCurveStraight(c, &b);
  ProfileCurveArcThrough(c, &X, &e);
  Run2 whole(1000);
  CurvePosition st;
  Curve2DStepBegin(c, nullptr, &st, 1);
  int n = 0;
  ASSERT_EQ(Curve2DStep(c, nullptr, &st, 0.001, 1, whole.pts.data(), nullptr, 1000, &n), 1);
  // A buffer that fills exactly at the last point reports completion.
  Run2 exact(n);
  // The previous run left st at the end of the curve, so it must be set back before the curve is
  // stepped again.
  Curve2DStepBegin(c, nullptr, &st, 1);
  int m = 0;
  // All n slots are used when the last point is written. The call must see there that the curve is
  // done, rather than return 0 and make the caller ask for an empty batch.
  EXPECT_EQ(Curve2DStep(c, nullptr, &st, 0.001, 1, exact.pts.data(), nullptr, n, &m), 1);
  EXPECT_EQ(m, n);
  // An explicit stop.
  CurvePosition stop = {1.5, 1};
  Curve2DStepBegin(c, nullptr, &st, 1);
  ASSERT_EQ(Curve2DStep(c, &stop, &st, 0.001, 1, whole.pts.data(), nullptr, 1000, &m), 1);
  // The stop is t = 1.5 in span 1, the middle of the half circle about (4, 2) with radius 2, which
  // is the point the arc was built through.
  EXPECT_TRUE(Near2(whole.pts[m - 1], {6, 2}, 1e-9));
  Curve2DFree(c);
  // A point-flagged arc yields its centre twice.
  Vec2 cc = {3, 4};
  Curve2D* dot = CircleCurve2D(&cc, 0);
  Curve2DStepBegin(dot, nullptr, &st, 1);
  ASSERT_EQ(Curve2DStep(dot, nullptr, &st, 0.01, 1, whole.pts.data(), nullptr, 10, &m), 1);
  EXPECT_EQ(m, 2);
  EXPECT_TRUE(Near2(whole.pts[0], cc, 1e-15));
  EXPECT_TRUE(Near2(whole.pts[1], cc, 1e-15));
  Curve2DFree(dot);
}

TEST_F(TessellateTest, DegenerateArcsEnd) {
  BulgeArc2D nan = {{NAN, 0}, 0.5, {1, 0}, 0};
  Run2 run(50);
  // The return value is left unchecked on purpose: with a NaN coordinate what matters is that the
  // call returns at all and stays within its 50 slots.
  TessellateArc2D(&nan, 0, 1, 0.01, 1, &run.buf);
  EXPECT_LE(run.count, 50);
  BulgeArc2D zero = {{1, 1}, 0.5, {1, 1}, 0};
  Run2 z(50);
  EXPECT_EQ(TessellateArc2D(&zero, 0, 1, 0.01, 1, &z.buf), 1);
  // Start and end coincide, yet the arc still counts as finished and gives both of its ends.
  EXPECT_EQ(z.count, 2);
}

TEST_F(TessellateTest, BoxVariants) {
  // A long line through a small box is refined only near it.
  Line3D l = {{-1000, 0, 0}, {1000, 0, 0}};
  Vec3 centre = {0, 0, 0};
  Run3 run(200);
  ASSERT_EQ(TessellateLineInBox(&l, 0, 1, &centre, 1, &run.buf), 1);
  ASSERT_GT(run.count, 1);
  int nearBox = 0;
  for (int i = 0; i < run.count; ++i)
    if (std::fabs(run.pts[i].x) < 5) ++nearBox;
  EXPECT_GE(nearBox, 3);
  // Together with the check above this shows that refinement is local: 59 evenly spaced points
  // over a length of 2000 would lie about 34 apart, leaving at most one within 5 of the centre.
  EXPECT_LT(run.count, 60);
  for (int i = 1; i < run.count; ++i) EXPECT_GT(run.params[i].t, run.params[i - 1].t) << "joints once";
  // A line wholly beside the box writes nothing.
  Line3D aside = {{-10, 50, 0}, {10, 50, 0}};
  Run3 none(10);
  // Finishing with nothing written is success, so a caller must look at count before it reads the
  // first point.
  EXPECT_EQ(TessellateLineInBox(&aside, 0, 1, &centre, 1, &none.buf), 1);
  EXPECT_EQ(none.count, 0);
  // A big arc crossing the box: chords near the box are within tolerance.
  BulgeArc3D big = {{-100, 0, 0}, {0, 1, 0}, {100, 0, 0}, 0};
  Vec3 c2 = {0, 100, 0};  // the box sits on the arc's middle
  Run3 arc(500);
  ASSERT_EQ(TessellateArcInBox(&big, 0, 1, 0.01, &c2, 2, &arc.buf), 1);
  ASSERT_GT(arc.count, 2);
  EXPECT_LT(arc.pts[0].x, -2) << "the refined run starts before the box";
  EXPECT_GT(arc.pts[arc.count - 1].x, 2);
  Vec3 o = {0, 0, 0};
  for (int i = 0; i + 1 < arc.count; ++i) {
    EXPECT_NEAR(VecLength(&arc.pts[i]), 100, 1e-9);
    // Only chords with both ends near the box owe the tolerance; those leading up to it may be
    // coarser.
    if (std::fabs(arc.pts[i].x) < 2 && std::fabs(arc.pts[i + 1].x) < 2) {
      EXPECT_LE(ChordError(arc.pts[i], arc.pts[i + 1], o, 100), 0.01);
    }
  }
  // A chain of one arc segment through the same routine.
  PolylineChain* ch = ChainNew(2, 2);
  ch->vertices[0] = {big.start, big.bulge};
  // The bulge belongs to the vertex where its segment starts, so the last vertex needs none.
  ch->vertices[1] = {big.end, {0, 0, 0}};
  Run3 cr(500);
  ASSERT_EQ(TessellateChainInBox(ch, 0, 1, 0.01, &c2, 2, &cr.buf), 1);
  EXPECT_EQ(cr.count, arc.count);
  ChainFree(ch);
}
