// Curve2D handles and bulge profiles: the full circle, the outline builder with its failure rule,
// profile appends, evaluation and boxes, picks, copies, and the frame conversions to 3-D and back.
#include "kernel/chain.h"
#include "kernel/curve2d.h"
#include "kernel/curve3d.h"
#include "kernel/nurbs2d.h"
#include "kernel/nurbs3d.h"
#include "kernel/profile.h"
#include "kernel_fixture.h"

namespace {
class Curve2DTest : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    ModelTolerances();
  }
};
// The result starts as NaN, so an evaluation that writes nothing cannot pass for a point. The span
// is left at 0 whatever t is, which means the evaluation has to find the segment from t itself.
Vec2 At(const Curve2D* c, double t) {
  CurvePosition p = {t, 0};
  Vec2 v = {NAN, NAN};
  Curve2DPointAt(c, &p, &v);
  return v;
}
Vec3 At3(const Curve3D* c, double t) {
  CurvePosition p = {t, 0};
  Vec3 v = {NAN, NAN, NAN};
  CurvePointAt(c, &p, &v);
  return v;
}
BulgeProfile* Prof(Curve2D* c) { return static_cast<BulgeProfile*>(c->record); }
}  // namespace

TEST_F(Curve2DTest, FullCircle) {
  Vec2 o = {0, 0};
  Curve2D* c = CircleCurve2D(&o, 1);
  ASSERT_NE(c, nullptr);
  Vec2 s, e;
  Curve2DStartPoint(c, &s);
  Curve2DEndPoint(c, &e);
  EXPECT_TRUE(Near2(s, {1, 0}, 0));
  EXPECT_TRUE(Near2(e, s, 1e-15));
  EXPECT_TRUE(Curve2DIsClosed(c));
  double sweep, angle, radius;
  int sense;
  Vec2 centre;
  ASSERT_TRUE(Curve2DArcInfo(c, &centre, &radius, &angle, &sweep, &sense));
  EXPECT_NEAR(sweep, 2 * kPi, 1e-15);
  EXPECT_EQ(sense, 1);
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(radius, 1);
  EXPECT_TRUE(Near2(c->box.min, {-1, -1}, 1e-15));
  EXPECT_TRUE(Near2(c->box.max, {1, 1}, 1e-15));
  // The arc record covers t from 0 to 1 and its complement 1 to 2, so a full circle ends at t = 2
  // in span 1.
  EXPECT_EQ(c->end.t, 2);
  EXPECT_EQ(c->end.span, 1);
  Curve2DFree(c);
  // A handle without a record is given back and the caller's pointer cleared.
  Curve2D* bare = ArcCurve2DNew();
  ArcCurve2DInit(&bare);
  EXPECT_EQ(bare, nullptr);
}

TEST_F(Curve2DTest, OutlineBuilder) {
  Vec2 p0 = {0, 0}, p1 = {1, 0}, p2 = {1, 1}, p3 = {0, 1};
  Curve2D* c = ProfileCurveStart(&p0);
  for (const Vec2* p : {&p1, &p2, &p3}) {
    double t = c->end.t;
    ASSERT_EQ(ProfileCurveStraight(c, p), c);
    EXPECT_EQ(c->end.t, t + 1);
  }
  // Closing adds the fourth side as a segment of its own, from t = 3 to 4, so the end span is 3.
  ASSERT_EQ(ProfileCurveClose(c), c);
  EXPECT_EQ(c->end.t, 4);
  EXPECT_EQ(c->end.span, 3);
  EXPECT_TRUE(Curve2DIsClosed(c));
  EXPECT_TRUE(Near2(c->box.min, {0, 0}, 0));
  EXPECT_TRUE(Near2(c->box.max, {1, 1}, 0));
  Curve2DFree(c);

  // A rounded rectangle from straights and tangent arcs: the box reaches the arcs' extremes.
  Vec2 a = {1, 0}, b = {3, 0}, cc = {4, 1}, d = {4, 2}, e = {3, 3};
  Curve2D* r = ProfileCurveStart(&a);
  ASSERT_TRUE(ProfileCurveStraight(r, &b));
  ASSERT_TRUE(ProfileCurveTangentArc(r, &cc));
  ASSERT_TRUE(ProfileCurveStraight(r, &d));
  ASSERT_TRUE(ProfileCurveTangentArc(r, &e));
  // A bulge is the tangent of a quarter of the turn and is stored at the vertex where the segment
  // starts. The arc from (3, 0) to (4, 1) leaves along +x about the centre (3, 1), turns 90
  // degrees, and so has tan(pi / 8).
  EXPECT_NEAR(Prof(r)->vertices[1].bulge, std::tan(kPi / 8), 1e-15);
  BBox2 incremental = r->box;
  // The box grown append by append must match one worked out afresh; an arc extreme left out on
  // the way would show here.
  Curve2DUpdateBox(r);
  EXPECT_TRUE(Near2(incremental.min, r->box.min, 1e-15));
  EXPECT_TRUE(Near2(incremental.max, r->box.max, 1e-15));
  EXPECT_NEAR(r->box.max.x, 4, 1e-15);
  Curve2DFree(r);
}

TEST_F(Curve2DTest, FailedAppendsLeaveTheCurve) {
  Vec2 a = {0, 0}, b = {1, 0}, X = {2, 2};
  Curve2D* line = LineCurve2D(&a, &b);
  EXPECT_EQ(ProfileCurveStraight(line, &X), nullptr);
  Curve2DFree(line);

  Curve2D* c = ProfileCurveStart(&a);
  // No previous segment to be tangent to.
  EXPECT_EQ(ProfileCurveTangentArc(c, &X), nullptr);
  ASSERT_TRUE(ProfileCurveStraight(c, &b));
  Vec2 back = {-1, 0};  // a tangent arc that would have to turn straight back
  // The limits and box are saved before the calls that fail, because an append must be complete or
  // leave no trace: count, end and box are compared afterwards.
  CurvePosition end = c->end;
  BBox2 box = c->box;
  EXPECT_EQ(ProfileCurveTangentArc(c, &back), nullptr);
  Vec2 centre = {1, 1}, off = {3, 1};  // radii 1 and 2
  EXPECT_EQ(ProfileCurveArcAboutCentre(c, &centre, &off), nullptr);
  EXPECT_EQ(Prof(c)->count, 2);
  EXPECT_EQ(c->end.t, end.t);
  EXPECT_EQ(c->end.span, end.span);
  EXPECT_TRUE(Near2(c->box.max, box.max, 0));
  // Evaluating at the end limit still lands on the last vertex.
  EXPECT_TRUE(Near2(At(c, c->end.t), b, 0));
  // Out of memory while growing: the same.
  for (int i = 0; i < 8; ++i) {
    Vec2 p = {2.0 + i, 0};
    ASSERT_TRUE(ProfileCurveStraight(c, &p));
  }
  end = c->end;
  // The first argument is the number of allocations that still succeed, so with 0 the next one
  // fails.
  AllocFailAfter(0, 1);
  Vec2 more = {20, 0};
  EXPECT_EQ(ProfileCurveStraight(c, &more), nullptr);
  EXPECT_EQ(c->end.t, end.t);
  EXPECT_EQ(gOutOfMemory, 1);
  Curve2DFree(c);
}

TEST_F(Curve2DTest, ProfileAppendExamples) {
  BulgeProfile* p = ProfileNew(10, 1);
  p->vertices[0] = {0, 0, 0};
  Vec2 a = {10, 0}, b = {15, 5};
  ProfileAppendStraight(p, &a);
  ASSERT_TRUE(ProfileAppendTangentArc(p, &b));
  EXPECT_NEAR(p->vertices[1].bulge, std::tan(kPi / 8), 1e-15);
  ProfileFree(p);

  // Both arcs start at (10, 0) and run counterclockwise. About (10, 5) that is 90 degrees, bulge
  // tan(pi / 8). About (10, -5) it goes from the top the long way round to the right side, 270
  // degrees, bulge tan(3 pi / 8), although the clockwise way would be shorter.
  struct Row {
    Vec2 centre, end;
    double bulge;
  } rows[] = {{{10, 5}, {15, 5}, std::tan(kPi / 8)}, {{10, -5}, {15, -5}, std::tan(3 * kPi / 8)}};
  for (const Row& r : rows) {
    BulgeProfile* q = ProfileNew(4, 1);
    q->vertices[0] = {0, 0, 0};
    ProfileAppendStraight(q, &a);
    ASSERT_TRUE(ProfileAppendArcAboutCentre(q, &r.centre, &r.end));
    EXPECT_NEAR(q->vertices[1].bulge, r.bulge, 1e-14);
    ProfileFree(q);
  }
  BulgeProfile* h = ProfileNew(0, 0);
  ProfileInitVertices(h, 3, 1);
  h->vertices[0] = {1, 0, 0};
  Vec2 o = {0, 0}, m = {-1, 0};
  ASSERT_TRUE(ProfileAppendArcAboutCentre(h, &o, &m));
  // Half a turn gives tan(45 degrees) = 1, and its middle at t = 0.5 is the top of the unit
  // circle.
  EXPECT_NEAR(h->vertices[0].bulge, 1, 1e-15);
  Vec2 top;
  ProfileEval(h, 0.5, 0, &top);
  EXPECT_TRUE(Near2(top, {0, 1}, 1e-15));
  // Rotation by 90 degrees keeps the bulges.
  ProfileRotate(h, &o, 0, 1);
  EXPECT_NEAR(h->vertices[0].x, 0, 1e-15);
  EXPECT_NEAR(h->vertices[0].y, 1, 1e-15);
  EXPECT_NEAR(h->vertices[0].bulge, 1, 1e-15);
  ProfileFree(h);

  Vec2 pts[4] = {{0, 0}, {1, 0}, {1, 2}, {3, 2}};
  BulgeProfile* f = ProfileNew(4, 4);
  ProfileFromPoints(pts, 4, f);
  Vec2 v[2];
  EXPECT_EQ(ProfileEval(f, 3, 0, v), 1);
  EXPECT_TRUE(Near2(v[0], {3, 2}, 0));
  // A t before the start returns 0 but still writes the first vertex to v.
  EXPECT_EQ(ProfileEval(f, -1, 0, v), 0);
  EXPECT_TRUE(Near2(v[0], {0, 0}, 0));
  EXPECT_EQ(ProfileVertexTotal(f), 4);
  ProfileFree(f);
}

TEST_F(Curve2DTest, ProfileBoxAndPick) {
  Vec2 a = {0, 0}, b = {4, 0}, X = {6, 2}, e = {4, 4}, l = {0, 4};
  Curve2D* c = ProfileCurveStart(&a);
  ProfileCurveStraight(c, &b);
  // The arc through (6, 2) is a half circle of radius 2 about (4, 2), so the whole curve reaches x
  // = 6. The ranges below cut the profile in different places, and the box has to follow the part
  // that is left.
  ProfileCurveArcThrough(c, &X, &e);
  ProfileCurveStraight(c, &l);
  for (auto [t0, t1] : {std::pair{0.0, 3.0}, {0.5, 1.5}, {1.2, 1.7}, {1.5, 2.5}}) {
    c->start = {t0, int(t0)};
    c->end = {t1, int(t1)};
    Curve2DUpdateBox(c);
    for (int k = 0; k <= 300; ++k) {
      Vec2 p = At(c, t0 + (t1 - t0) * k / 300);
      ASSERT_TRUE(p.x >= c->box.min.x - 1e-12 && p.x <= c->box.max.x + 1e-12 && p.y >= c->box.min.y - 1e-12 &&
                  p.y <= c->box.max.y + 1e-12);
    }
  }
  c->start = {0, 0};
  c->end = {3, 2};
  Curve2DUpdateBox(c);
  EXPECT_NEAR(c->box.max.x, 6, 1e-12);
  CurvePosition pos;
  double dist = -1;
  Vec2 near = {6.001, 2};
  ASSERT_TRUE(Curve2DPick(c, &near, 0.01, &pos, &dist));
  EXPECT_NEAR(pos.t, 1.5, 1e-9);
  EXPECT_EQ(pos.span, 1);
  EXPECT_NEAR(dist, 0.001, 1e-9);
  Vec2 miss = {2, 2};
  // A marker value: a miss must not write to dist. The point (2, 2) is 2 away from the nearest
  // part of the curve.
  dist = 42;
  EXPECT_FALSE(Curve2DPick(c, &miss, 0.01, &pos, &dist));
  EXPECT_EQ(dist, 42);
  Curve2DFree(c);

  Vec2 p0 = {0, 0}, p1 = {10, 0}, on = {3, 0.001};
  Curve2D* line = LineCurve2D(&p0, &p1);
  ASSERT_TRUE(Curve2DPick(line, &on, 0.01, &pos, &dist));
  // A line counts its span from 1, and t = 3 / 10 since the line is 10 long.
  EXPECT_EQ(pos.span, 1);
  EXPECT_NEAR(pos.t, 0.3, 1e-15);
  Curve2DFree(line);
}

TEST_F(Curve2DTest, CopiesAndMaps) {
  Vec2 a = {0, 0}, b = {4, 0}, X = {6, 2}, e = {4, 4};
  Curve2D* c = ProfileCurveStart(&a);
  ProfileCurveStraight(c, &b);
  ProfileCurveArcThrough(c, &X, &e);
  Curve2D* d = Curve2DCopy(c);
  ASSERT_NE(d, nullptr);
  // The copy has its own record; with a shared one, moving d would move c as well and the
  // comparison below would mean nothing.
  EXPECT_NE(d->record, c->record);
  Vec2 v = {1, -2}, centre = {1, 1};
  Curve2DTranslate(d, &v);
  Curve2DRotate(d, &centre, 0.7);
  for (double t : {0.0, 0.5, 1.3, 2.0}) {
    Vec2 p = At(c, t), q;
    Vec2Add(&p, &v, &p);
    RotatePoint2D(&p, &centre, 0.7, &p);
    q = At(d, t);
    EXPECT_TRUE(Near2(p, q, 1e-12)) << t;
  }
  Curve2DFree(d);
  // A copy that cannot get its record leaves nothing behind.
  std::uint32_t before = AllocByteTotal();
  AllocFailAfter(1, 1);  // the handle, then the profile head fails
  EXPECT_EQ(Curve2DCopy(c), nullptr);
  EXPECT_EQ(AllocByteTotal(), before);
  Curve2DFree(c);
}

TEST_F(Curve2DTest, FrameConversionsRoundTrip) {
  // The normal has length 1 and no zero component, so the plane is tilted against x, y and z, and
  // swapped or dropped coordinates show up.
  Vec3 n = {0.48, 0.6, 0.64}, o, u, w;
  PlaneFrame(&n, 3, &o, &u, &w);
  Vec3 shift = {1, 2, 3};
  VecAdd(&o, &shift, &o);
  Vec2 a = {0, 0}, b = {4, 0}, X = {6, 2}, e = {4, 4}, Y = {2, 3.5}, f = {0, 4};
  Curve2D* prof = ProfileCurveStart(&a);
  ProfileCurveStraight(prof, &b);
  ProfileCurveArcThrough(prof, &X, &e);
  ProfileCurveArcThrough(prof, &Y, &f);  // clockwise seen from +z
  Vec2 cc = {1, 1};
  Curve2D* circle = CircleCurve2D(&cc, 2);
  Vec2 s = {-1, 2}, t = {3, 5};
  Curve2D* line = LineCurve2D(&s, &t);
  // The middle entry of the record is the signed bulge, and -0.6 makes the arc run clockwise,
  // against the sense of the circle above.
  BulgeArc2D* cw = Arc2DTake();
  *cw = {{0, 0}, -0.6, {3, 1}, 0};
  Curve2D* arc = ArcCurve2DNew();
  arc->record = cw;
  ArcCurve2DInit(&arc);
  for (Curve2D* c : {prof, circle, line, arc}) {
    Curve3D* c3 = CurveFrom2D(c, &o, &u, &w);
    ASSERT_NE(c3, nullptr);
    EXPECT_EQ(c3->type, CurveType2DTo3D(c->type));
    Curve2D* back = CurveTo2D(c3, &o, &u, &w);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->type, c->type);
    for (int k = 0; k <= 20; ++k) {
      // The same t is used in 2-D, in 3-D and on the way back, so the conversions must keep the
      // parameter and not just the shape.
      double tt = c->start.t + (c->end.t - c->start.t) * k / 20;
      Vec2 p = At(c, tt);
      Vec3 mapped, q3 = At3(c3, tt);
      PointFromPlane2D(&p, &o, &u, &w, &mapped);
      EXPECT_TRUE(Near3(q3, mapped, 1e-12)) << "type " << c->type << " t " << tt;
      EXPECT_TRUE(Near2(At(back, tt), p, 1e-12));
    }
    EXPECT_TRUE(Near2(back->box.min, c->box.min, 1e-12));
    CurveFree(c3);
    Curve2DFree(back);
  }
  // A counterclockwise 2-D arc turns counterclockwise about u x v; with v flipped the sign flips.
  Curve3D* ccw = CurveFrom2D(circle, &o, &u, &w);
  Vec3 nrm, uv;
  ASSERT_TRUE(CurveArcNormal(ccw, &nrm));
  VecCross(&u, &w, &uv);
  EXPECT_TRUE(Near3(nrm, uv, 1e-14));
  Vec3 mv;
  VecNegate(&w, &mv);
  Curve2D* flipped = CurveTo2D(ccw, &o, &u, &mv);
  EXPECT_LT(static_cast<BulgeArc2D*>(flipped->record)->bulge, 0);
  Curve2DFree(flipped);
  CurveFree(ccw);
  // Axes that are not orthogonal and equal give nothing, and leave nothing.
  std::uint32_t before = AllocByteTotal();
  // The sum u + w is sqrt(2) long and at 45 degrees to u, so it breaks both conditions at once.
  Vec3 skew = {u.x + w.x, u.y + w.y, u.z + w.z};
  EXPECT_EQ(CurveFrom2D(prof, &o, &u, &skew), nullptr);
  EXPECT_EQ(AllocByteTotal(), before);
  // A one-vertex chain survives the round trip.
  Vec2 in2 = {5, -1};
  Vec3 only;
  PointFromPlane2D(&in2, &o, &u, &w, &only);
  Curve3D* single = ChainCurveStart(&only);
  Curve2D* s2 = CurveTo2D(single, &o, &u, &w);
  Curve3D* s3 = CurveFrom2D(s2, &o, &u, &w);
  EXPECT_TRUE(Near3(static_cast<PolylineChain*>(s3->record)->vertices[0].point, only, 1e-14));
  CurveFree(s3);
  Curve2DFree(s2);
  CurveFree(single);
  for (Curve2D* c : {prof, circle, line, arc}) Curve2DFree(c);
}
