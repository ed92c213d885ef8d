// Curve3D handles: limits set by the constructors, chains and their segments, projection and
// transforms (with the fall-back to B-splines), sweeps, reversal, limit copies and ray picks.
#include "kernel/chain.h"
#include "kernel/curve3d.h"
#include "kernel/nurbs3d.h"
#include "kernel_fixture.h"

namespace {
class Curve3DTest : public KernelTest {
 protected:
  // GoogleTest runs just the most derived SetUp, so the base one is called by hand before the
  // tolerances are set.
  void SetUp() override {
    KernelTest::SetUp();
    ModelTolerances();
  }
};

// Callers pass t and leave the span at 0, so the evaluation has to find the segment itself; NaN
// shows a call that wrote nothing.
Vec3 PointAt(const Curve3D* c, double t, int span = 0) {
  CurvePosition p = {t, span};
  Vec3 v = {NAN, NAN, NAN};
  CurvePointAt(c, &p, &v);
  return v;
}

// A chain: straight (0,0,0)-(2,0,0), a half circle to (2,2,0), straight to (0,2,0).
Curve3D* SampleChain() {
  Vec3 p0 = {0, 0, 0}, p1 = {2, 0, 0}, p2 = {2, 2, 0}, p3 = {0, 2, 0};
  Curve3D* c = ChainCurveStart(&p0);
  ChainCurveAddPoint(c, &p1);
  ChainCurveAddPoint(c, &p2);
  ChainCurveAddPoint(c, &p3);
  // The bulge vector runs from the middle of the chord to the middle of the arc: (2, 1, 0) + (1,
  // 0, 0) = (3, 1, 0). Its length equals half the chord, which makes the arc a half circle.
  static_cast<PolylineChain*>(c->record)->vertices[1].bulge = {1, 0, 0};  // bulges towards +x
  // The bulge was written straight into the record, so the box still covers the straight chord, up
  // to x = 2, until it is worked out again.
  CurveUpdateBox(c);
  return c;
}

bool Contains(const BBox3& b, const Vec3& p, double tol) {
  return p.x >= b.min.x - tol && p.x <= b.max.x + tol && p.y >= b.min.y - tol && p.y <= b.max.y + tol &&
         p.z >= b.min.z - tol && p.z <= b.max.z + tol;
}
}  // namespace

TEST_F(Curve3DTest, ConstructorLimits) {
  Vec3 a = {0, 0, 0}, b = {1, 2, 3}, B = {0, 0, 0.5}, n = {0, 0, 1};
  Curve3D* line = LineCurve(&a, &b);
  Vec3 lb = {2, 0, 0};
  Curve3D* arc = ArcCurveFromBulge(&lb, &a, &B);
  Curve3D* circle = CircleCurve(&a, 2, &n);
  Curve3D* chain = SampleChain();
  ASSERT_TRUE(line && arc && circle && chain);
  // Limits differ by type. A line starts in span 1 and has span 2 at its end, an arc stays in span
  // 0, a full circle ends at t = 2 in span 1, and a chain of three segments ends at t = 3 in span
  // 2, its last segment.
  struct Row {
    Curve3D* c;
    CurvePosition s, e;
  } rows[] = {{line, {0, 1}, {1, 2}}, {arc, {0, 0}, {1, 0}}, {circle, {0, 0}, {2, 1}}, {chain, {0, 0}, {3, 2}}};
  for (const Row& r : rows) {
    EXPECT_EQ(r.c->start.t, r.s.t);
    EXPECT_EQ(r.c->start.span, r.s.span);
    EXPECT_EQ(r.c->end.t, r.e.t);
    EXPECT_EQ(r.c->end.span, r.e.span);
  }
  EXPECT_TRUE(CurveIsClosed(circle));
  double sweep;
  ASSERT_TRUE(CurveArcSweep(circle, &sweep));
  EXPECT_NEAR(sweep, 2 * kPi, 1e-15);
  Vec3 s, e;
  CurveStartPoint(circle, &s);
  CurveEndPoint(circle, &e);
  EXPECT_TRUE(Near3(s, e, 1e-14));
  BBox3 cb;
  Vec3 nn = n;
  BoxOfCircle(&cb, &a, 2, &nn);
  EXPECT_TRUE(Near3(circle->box.min, cb.min, 0));
  EXPECT_TRUE(Near3(circle->box.max, cb.max, 0));
  EXPECT_FALSE(CurveIsClosed(line));
  for (Curve3D* c : {line, arc, circle, chain}) CurveFree(c);
  // The point off is sqrt(3.25) from (2, 0, 0) but sqrt(1.25) from the origin, so no circle about
  // it passes through both points.
  Vec3 off = {0.5, -1, 0};
  EXPECT_EQ(ArcCurveFromCentre(&lb, &a, &off), nullptr);
}

TEST_F(Curve3DTest, ChainBuildCloseExplode) {
  Vec3 p[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
  Curve3D* c = ChainCurveStart(&p[0]);
  for (int i = 1; i < 4; ++i) ASSERT_EQ(ChainCurveAddPoint(c, &p[i]), c);
  ASSERT_EQ(ChainCurveClose(c), c);
  EXPECT_EQ(c->end.t, 4);
  EXPECT_EQ(c->end.span, 3);
  EXPECT_TRUE(CurveIsClosed(c));
  EXPECT_TRUE(Near3(c->box.min, {0, 0, 0}, 0));
  EXPECT_TRUE(Near3(c->box.max, {1, 1, 0}, 0));
  List* parts = ExplodeChainCurve(c, nullptr);
  ASSERT_NE(parts, nullptr);
  EXPECT_EQ(ListCount(parts), 4);
  for (ListNode* n = ListHead(parts); n; n = NodeNext(n)) EXPECT_EQ(static_cast<Curve3D*>(NodeData(n))->type, kCurveLine);
  ListFreeWith(parts, [](void* d) { CurveFree(static_cast<Curve3D*>(d)); });

  // A bulged segment explodes to an arc; a chain trimmed at 0.5 starts its first piece there.
  Curve3D* s = SampleChain();
  s->start = {0.5, 0};
  s->end = {2.0, 2};  // on a vertex: the segment that ends there is the last piece
  CurveUpdateBox(s);
  parts = ExplodeChainCurve(s, nullptr);
  ASSERT_EQ(ListCount(parts), 2) << "no zero-length piece beyond the vertex end";
  Curve3D* first = static_cast<Curve3D*>(ListFirstData(parts));
  Curve3D* second = static_cast<Curve3D*>(ListLastData(parts));
  // The first piece keeps 0.5 because segment 0 of the chain and a line of its own share the range
  // 0 to 1; it runs from x = 1 to x = 2. The second piece restarts at its own 0 and ends at 1, not
  // at the chain's 2.
  EXPECT_EQ(first->start.t, 0.5);
  EXPECT_EQ(second->type, kCurveArc);
  EXPECT_EQ(second->end.t, 1);
  Vec3 q = PointAt(second, 0.5);
  EXPECT_TRUE(Near3(q, {3, 1, 0}, 1e-12));
  EXPECT_TRUE(Near3(first->box.min, {1, 0, 0}, 1e-15)) << "segment boxes follow their limits";
  ListFreeWith(parts, [](void* d) { CurveFree(static_cast<Curve3D*>(d)); });
  CurveFree(s);
  CurveFree(c);
}

TEST_F(Curve3DTest, ChainEvaluationAndGrowth) {
  Vec3 p0 = {0, 0, 0};
  Curve3D* c = ChainCurveFromPoint(&p0, 10);
  // ch is still read after the vertex array has grown, so growth may move the vertices but not the
  // chain record.
  PolylineChain* ch = static_cast<PolylineChain*>(c->record);
  for (int i = 1; i <= 3; ++i) {
    Vec3 p = {double(i), 0, 0};
    ChainCurveAddPoint(c, &p);
  }
  EXPECT_EQ(ch->count, 4);
  EXPECT_EQ(ch->capacity, 10);
  for (int i = 4; i < 10; ++i) {
    Vec3 p = {double(i), 0, 0};
    ChainCurveAddPoint(c, &p);
  }
  std::uint32_t before = AllocByteTotal();
  Vec3 p = {10, 0, 0};
  ChainCurveAddPoint(c, &p);
  // A full array of 10 becomes 2 * 10 + 1 = 21, which adds room for 11 vertices to the byte total.
  EXPECT_EQ(ch->capacity, 21);
  EXPECT_EQ(AllocByteTotal() - before, 11 * sizeof(ChainVertex)) << "the total follows the reallocation";
  // A failed growth leaves the chain and its limits as they were.
  for (int i = 11; i < 21; ++i) {
    Vec3 q = {double(i), 0, 0};
    ChainCurveAddPoint(c, &q);
  }
  CurvePosition end = c->end;
  AllocFailAfter(0, 1);
  Vec3 q = {99, 0, 0};
  EXPECT_EQ(ChainCurveAddPoint(c, &q), nullptr);
  EXPECT_EQ(ch->count, 21);
  EXPECT_EQ(c->end.t, end.t);
  CurveFree(c);

  Curve3D* s = SampleChain();
  Vec3 v[3];
  ChainEval(static_cast<PolylineChain*>(s->record), 1, 0, v);
  EXPECT_TRUE(Near3(v[0], {2, 0, 0}, 1e-15)) << "t = 1 is the end of segment 0";
  ChainEval(static_cast<PolylineChain*>(s->record), 2, 0, v);
  EXPECT_TRUE(Near3(v[0], {2, 2, 0}, 1e-15));
  EXPECT_EQ(ChainEval(static_cast<PolylineChain*>(s->record), -1, 0, v), 0);
  EXPECT_TRUE(Near3(v[0], {0, 0, 0}, 0));
  CurveFree(s);
}

TEST_F(Curve3DTest, ChainBoxesOverRanges) {
  Curve3D* c = SampleChain();
  const double ranges[][2] = {{0, 3}, {0.5, 1.5}, {1.2, 1.8}, {1.5, 2.5}, {0.2, 0.4}};
  for (auto& r : ranges) {
    c->start = {r[0], int(r[0])};
    c->end = {r[1], int(r[1])};
    CurveUpdateBox(c);
    // Testing 501 points shows a box that is too small; a box that is too large would pass, which
    // is why an exact extreme is checked after the loop.
    for (int k = 0; k <= 500; ++k) EXPECT_TRUE(Contains(c->box, PointAt(c, r[0] + (r[1] - r[0]) * k / 500), 1e-12));
  }
  c->start = {1, 1};
  c->end = {2, 2};
  CurveUpdateBox(c);
  EXPECT_NEAR(c->box.max.x, 3, 1e-12) << "the arc's extreme";
  CurveFree(c);
}

TEST_F(Curve3DTest, ChainToNurbsKeepsParameter) {
  Vec3 p0 = {0, 0, 0}, p1 = {1, 0, 0}, p2 = {2, 0, 0};
  Curve3D* c = ChainCurveStart(&p0);
  ChainCurveAddPoint(c, &p1);
  ChainCurveAddPoint(c, &p2);
  static_cast<PolylineChain*>(c->record)->vertices[1].bulge = {0, 1, 0};
  Nurbs3D* n = ChainToNurbs3D(static_cast<PolylineChain*>(c->record));
  ASSERT_NE(n, nullptr);
  // One straight and one arc. The arc's chord is 1 long and its bulge 1 high, so it turns 4 *
  // atan(2), about 254 degrees, too much for a single quadratic piece, and is split at 1.5. Three
  // pieces of order 3 that share end points make 3 * 2 + 1 = 7 control points and 7 + 3 = 10
  // knots.
  EXPECT_EQ(n->count, 7);
  const double knots[] = {0, 0, 0, 1, 1, 1.5, 1.5, 2, 2, 2};
  for (int i = 0; i < 10; ++i) EXPECT_EQ(n->knots[i], knots[i]);
  for (double t = 0; t <= 2; t += 0.1) {
    CurvePosition pos = {t, 2};
    Vec3 q;
    ASSERT_TRUE(Nurbs3DEval(n, &pos, 0, &q));
    EXPECT_TRUE(Near3(q, PointAt(c, t), 1e-12)) << t;
  }
  Nurbs3DFree(n);
  CurveFree(c);
}

TEST_F(Curve3DTest, OrthoProjectKeepsOrConvertsArcs) {
  Vec3 s = {1, 0, 0}, e = {-1, 0, 0}, B = {0, 0.6, 0};
  Curve3D* arc = ArcCurveFromBulge(&s, &e, &B);
  Vec3 z = {0, 0, 1};
  ASSERT_TRUE(CurveOrthoProject(arc, &z, 1));
  EXPECT_EQ(arc->type, kCurveArc) << "planes parallel: stays an arc";
  EXPECT_TRUE(Near3(PointAt(arc, 0.5), {0, 0.6, 1}, 1e-12));
  CurveFree(arc);

  // A whole arc, a trimmed one, and one that runs on to t = 2, which is the full circle. The last
  // needs a B-spline that covers the complement as well.
  const CurvePosition limits[][2] = {{{0, 0}, {1, 0}}, {{0.2, 0}, {0.7, 0}}, {{0, 0}, {2, 1}}};
  for (auto& lim : limits) {
    Curve3D* a = ArcCurveFromBulge(&s, &e, &B);
    a->start = lim[0];
    a->end = lim[1];
    CurveUpdateBox(a);
    Curve3D* orig = CurveCopy(a);
    // Projecting along x looks at the arc edge on: x becomes 0 and what remains is a stretch of
    // the y axis, which no arc can represent.
    Vec3 x = {1, 0, 0};
    ASSERT_TRUE(CurveOrthoProject(a, &x, 0));
    EXPECT_EQ(a->type, kCurveConverted);
    EXPECT_EQ(a->start.t, lim[0].t);
    EXPECT_EQ(a->end.t, lim[1].t);
    Nurbs3D* n = static_cast<Nurbs3D*>(a->record);
    // After the change of type the old span numbers no longer apply; start and end need knot spans
    // between order - 1 and count - 1 whose first knot is not past t.
    for (const CurvePosition* p : {&a->start, &a->end}) {
      EXPECT_GE(p->span, n->order - 1);
      EXPECT_LE(p->span, n->count - 1);
      EXPECT_LE(n->knots[p->span], p->t) << "valid knot span";
    }
    for (int k = 0; k <= 20; ++k) {
      double t = lim[0].t + (lim[1].t - lim[0].t) * k / 20;
      Vec3 p = PointAt(orig, t), q = PointAt(a, t);
      EXPECT_TRUE(Near3(q, {0, p.y, p.z}, 1e-12)) << t;
    }
    CurveFree(orig);
    CurveFree(a);
  }
}

TEST_F(Curve3DTest, ChainProjectionChecksEveryArcPlane) {
  // A chain tilted out of z = 0 with an arc segment: its orthogonal projection onto z = 0 cannot keep
  // the arc, so it becomes a B-spline whose points are the projected points.
  Vec3 p0 = {0, 0, 0}, p1 = {2, 0, 1}, p2 = {4, 0, 2};
  Curve3D* c = ChainCurveStart(&p0);
  ChainCurveAddPoint(c, &p1);
  ChainCurveAddPoint(c, &p2);
  static_cast<PolylineChain*>(c->record)->vertices[0].bulge = {0, 0.5, 0};
  Curve3D* orig = CurveCopy(c);
  Vec3 z = {0, 0, 1};
  ASSERT_TRUE(CurveOrthoProject(c, &z, 0));
  EXPECT_EQ(c->type, kCurveConverted);
  for (double t = 0; t <= 2; t += 0.1) {
    Vec3 p = PointAt(orig, t), q = PointAt(c, t);
    EXPECT_TRUE(Near3(q, {p.x, p.y, 0}, 1e-12)) << t;
  }
  CurveFree(c);
  // The same chain moved obliquely onto a plane parallel to its arcs stays a chain.
  Curve3D* flat = SampleChain();
  Curve3D* before = CurveCopy(flat);
  Vec3 dir = {0.3, 0.2, 1};
  // Getting from z = 0 to z = 5 takes 5 times dir, so the points move by (1.5, 1, 5).
  ASSERT_TRUE(CurveProject(flat, &z, 5, &dir));
  EXPECT_EQ(flat->type, kCurveChain);
  for (double t = 0; t <= 3; t += 0.25) {
    Vec3 p = PointAt(before, t), q = PointAt(flat, t);
    EXPECT_TRUE(Near3(q, {p.x + 1.5, p.y + 1, 5}, 1e-12)) << t;
  }
  CurveFree(before);
  CurveFree(flat);
  CurveFree(orig);
}

TEST_F(Curve3DTest, TransformGeneralKeepsOrConverts) {
  Xform scale;
  XformIdentity(&scale);
  scale.m[0] = 2;
  // x becomes 2x + 1 while y and z stay. That stretches a circle into an ellipse, which the arc
  // form with its single radius cannot hold.
  scale.m[3] = 1;
  Vec3 as = {1, 0, 0}, ae = {-1, 0, 0}, ab = {0, 1, 0};
  for (int which = 0; which < 2; ++which) {
    Curve3D* c = which ? SampleChain() : ArcCurveFromBulge(&as, &ae, &ab);
    Curve3D* orig = CurveCopy(c);
    ASSERT_TRUE(CurveTransformGeneral(c, &scale));
    EXPECT_EQ(c->type, kCurveConverted);
    for (int k = 0; k <= 20; ++k) {
      double t = c->start.t + (c->end.t - c->start.t) * k / 20;
      Vec3 p = PointAt(orig, t), q = PointAt(c, t), m;
      XformPoint(&p, &scale, &m);
      EXPECT_TRUE(Near3(q, m, 1e-12)) << t;
    }
    CurveFree(orig);
    CurveFree(c);
  }
  // A similarity keeps the arc and a non-uniform scale keeps an all-straight chain.
  Xform rot;
  Vec3 o = {0, 0, 0}, ax = {1, 1, 1};
  XformRotation(&o, &ax, 0.5, std::sqrt(0.75), &rot);
  Curve3D* chain = SampleChain();
  ASSERT_TRUE(CurveTransformGeneral(chain, &rot));
  EXPECT_EQ(chain->type, kCurveChain);
  CurveFree(chain);
  Vec3 a = {0, 0, 0}, b = {1, 0, 0}, cc = {1, 1, 0};
  Curve3D* straight = ChainCurveStart(&a);
  ChainCurveAddPoint(straight, &b);
  ChainCurveAddPoint(straight, &cc);
  ASSERT_TRUE(CurveTransformGeneral(straight, &scale));
  EXPECT_EQ(straight->type, kCurveChain);
  EXPECT_TRUE(Near3(PointAt(straight, 2), {3, 1, 0}, 0));
  CurveFree(straight);
}

TEST_F(Curve3DTest, FailedProjectionLeavesNothing) {
  Curve3D* c = SampleChain();
  std::uint32_t before = AllocByteTotal();
  // The vector along lies in the plane z = 0, so a projection in that direction cannot bring a
  // point onto the plane. Whatever the copy took before the refusal has to be given back, which
  // the byte total shows.
  Vec3 z = {0, 0, 1}, along = {1, 0, 0};
  EXPECT_EQ(CurveProjectedCopy(c, &z, 0, &along), nullptr);
  EXPECT_EQ(AllocByteTotal(), before);
  Vec3 l0 = {0, 0, 1}, l1 = {1, 0, 1};
  Curve3D* l = LineCurve(&l0, &l1);
  Line3D keep = *static_cast<Line3D*>(l->record);
  EXPECT_EQ(CurveProject(l, &z, 0, &along), nullptr);
  EXPECT_TRUE(Near3(static_cast<Line3D*>(l->record)->end, keep.end, 0));
  CurveFree(l);
  CurveFree(c);
}

TEST_F(Curve3DTest, ArcSweepTable) {
  Vec3 s = {1, 0, 0}, e = {-1, 0, 0}, B = {0, 1, 0};
  Curve3D* half = ArcCurveFromBulge(&s, &e, &B);
  struct Row {
    double t0, t1, sweep;
  } rows[] = {{0, 1, kPi}, {0, 2, 2 * kPi}, {0.25, 0.75, 0}, {1.2, 1.8, 0}, {0.5, 1.5, kPi}};
  for (const Row& r : rows) {
    // Span 0 is the arc and span 1 its complement. A start at t = 1 counts to the complement, an
    // end at t = 1 to the arc, so a range up to 1 stays in span 0.
    half->start = {r.t0, r.t0 >= 1 ? 1 : 0};
    half->end = {r.t1, r.t1 > 1 ? 1 : 0};
    double sweep;
    ASSERT_TRUE(CurveArcSweep(half, &sweep));
    double expect = r.sweep;
    if (r.sweep == 0) {  // measured from the points themselves (parameters are not angles)
      Vec3 a = PointAt(half, r.t0), b = PointAt(half, r.t1);
      // The radius is 1 and the centre the origin, so the dot product of two points is the cosine
      // of the angle between them. acos goes no higher than pi, which is enough for the two rows
      // that use it.
      expect = std::acos(VecDot(&a, &b));
    }
    EXPECT_NEAR(sweep, expect, 1e-12) << r.t0 << ".." << r.t1;
  }
  Vec3 centre, normal;
  double radius, sw;
  half->start = {0, 0};
  half->end = {1, 0};
  ASSERT_TRUE(CurveArcInfo(half, &centre, &radius, &normal, &sw));
  EXPECT_TRUE(Near3(centre, {0, 0, 0}, 1e-15));
  EXPECT_TRUE(Near3(normal, {0, 0, 1}, 1e-15));
  CurveFree(half);
}

TEST_F(Curve3DTest, ReverseKeepsGeometry) {
  Vec3 s = {1, 0, 0}, e = {-1, 0, 0}, B = {0, 0.7, 0}, n = {0, 0, 1}, o = {0, 0, 0};
  struct Row {
    Curve3D* c;
    double t0, t1;
  } rows[] = {{LineCurve(&s, &e), 0.25, 1},
              {ArcCurveFromBulge(&s, &e, &B), 0.2, 1},
              {CircleCurve(&o, 1, &n), 0, 2},
              {ArcCurveFromBulge(&s, &e, &B), 0.5, 1.5},
              {ArcCurveFromBulge(&s, &e, &B), 1.2, 1.8}};
  for (Row& r : rows) {
    Curve3D* c = r.c;
    // Lines number their spans from 1, and reaching t = 1 makes the end span 2; arcs number them
    // from 0.
    c->start = {r.t0, c->type == kCurveLine ? 1 : (r.t0 >= 1 ? 1 : 0)};
    c->end = {r.t1, c->type == kCurveLine ? (r.t1 >= 1 ? 2 : 1) : (r.t1 > 1 ? 1 : 0)};
    CurveUpdateBox(c);
    Curve3D* orig = CurveCopy(c);
    ASSERT_EQ(CurveReverse(c), c);
    // Reversal maps t to sigma - t. A line, or an arc that ends by t = 1, is mirrored about 0.5:
    // the line from 0.25 to 1 becomes 0 to 0.75. An arc range past 1 is mirrored about 1, so 1.2
    // to 1.8 becomes 0.2 to 0.8.
    double sigma = c->type == kCurveLine || r.t1 < 1 + 1e-6 ? 1 : 2;
    EXPECT_NEAR(c->start.t, sigma - r.t1, 1e-15);
    EXPECT_NEAR(c->end.t, sigma - r.t0, 1e-15);
    for (int k = 0; k <= 20; ++k) {
      double t = r.t0 + (r.t1 - r.t0) * k / 20;
      EXPECT_TRUE(Near3(PointAt(c, sigma - t), PointAt(orig, t), 1e-12)) << t;
    }
    if (r.t0 != 1.2) {  // that one's box was the whole circle's; reversed it lies on the arc
      EXPECT_TRUE(Near3(c->box.min, orig->box.min, 1e-12));
      EXPECT_TRUE(Near3(c->box.max, orig->box.max, 1e-12));
    }
    // Spans follow the new parameters: the arc that lies on its complement now lies on the arc.
    if (c->type == kCurveArc && r.t0 == 1.2) {
      EXPECT_EQ(c->start.span, 0);
      EXPECT_EQ(c->end.span, 0);
    }
    if (c->type == kCurveLine) {
      EXPECT_EQ(c->end.span, 1);
    }
    CurveFree(orig);
    CurveFree(c);
  }
  Curve3D* circle = CircleCurve(&o, 1, &n);
  Vec3 before15 = PointAt(circle, 1.5), start = PointAt(circle, 0);
  CurveReverse(circle);
  // With sigma = 2, t = 1.5 lands on 0.5; the start stays put because 2 - 0 = 2 is the same point
  // as 0 on a closed circle.
  EXPECT_TRUE(Near3(PointAt(circle, 0.5), before15, 1e-12));
  EXPECT_TRUE(Near3(PointAt(circle, 0), start, 1e-12));
  CurveFree(circle);
  Curve3D* chain = SampleChain();
  EXPECT_EQ(CurveReverse(chain), nullptr) << "chains are exploded before reversal";
  CurveFree(chain);
}

TEST_F(Curve3DTest, CopyLimits) {
  Vec3 s = {0, 0, 0}, e = {4, 0, 0};
  Curve3D* l = LineCurve(&s, &e);
  std::uint32_t before = AllocByteTotal();
  // The positions are 1e-12 apart, too close to make a curve, so the copy is refused and the byte
  // total must not change.
  CurvePosition a = {0.3, 1}, b = {0.3 + 1e-12, 1};
  EXPECT_EQ(CurveCopyLimits(l, &a, &b), nullptr);
  EXPECT_EQ(AllocByteTotal(), before);
  CurvePosition c = {0.75, 1};
  Curve3D* r = CurveCopyLimits(l, nullptr, &c);
  ASSERT_NE(r, nullptr);
  EXPECT_EQ(r->start.t, 0);
  EXPECT_EQ(r->end.t, 0.75);
  EXPECT_NEAR(r->box.max.x, 3, 1e-15);
  Curve3D* f = CurveCopyFromPosition(l, &a);
  EXPECT_NEAR(f->box.min.x, 1.2, 1e-15);
  CurveFree(f);
  CurveFree(r);
  CurveFree(l);
}

TEST_F(Curve3DTest, ChainPicks) {
  Curve3D* c = SampleChain();
  Vec3 P = {3, 1, 10}, D = {0, 0, -1};  // through the middle of segment 1 (the half circle)
  CurvePosition pos = {0, 0};
  double dist = 1e17;
  ASSERT_TRUE(CurvePick(c, &P, &D, 0.01, &pos, &dist));
  EXPECT_NEAR(pos.t, 1.5, 1e-9);
  EXPECT_EQ(pos.span, 1);
  EXPECT_LT(dist, 1e-9);
  ASSERT_TRUE(CurvePick(c, &P, &D, 0.01, &pos, nullptr));
  EXPECT_NEAR(pos.t, 1.5, 1e-9);
  // Nearest mode: a ray near two segments picks the nearer.
  Vec3 corner = {0.004, 1.999, 10};
  ASSERT_TRUE(CurvePick(c, &corner, &D, 0.01, &pos, &dist));
  EXPECT_GT(pos.t, 2.9);
  Vec3 miss = {1, 1, 10};
  dist = 1e17;
  EXPECT_FALSE(CurvePick(c, &miss, &D, 0.01, &pos, &dist));
  EXPECT_EQ(dist, 1e17) << "no candidate leaves the distance";
  CurveFree(c);
}
