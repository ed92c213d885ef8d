// One table over every curve type in both dimensions: points and first and second derivatives
// against finite differences, and translation and rotation commuting with evaluation.
#include <functional>
#include <string>

#include "kernel/chain.h"
#include "kernel/curve2d.h"
#include "kernel/curve3d.h"
#include "kernel/nurbs2d.h"
#include "kernel/nurbs3d.h"
#include "kernel/profile.h"
#include "kernel_fixture.h"

namespace {
// Builds curves of several types in 3-D and then 2-D, and puts each through the same two checks.
// First the analytic first and second derivatives are compared with central differences taken at
// five fractions of the curve's own limits. Then a copy is translated and rotated, and its points
// are compared with the original's points moved the same way, at unchanged parameters. The model's
// tolerances are set before any curve is built. The rows own their curves until the end of the
// test, where they are freed.
class EvalTable : public KernelTest {
 protected:
  void SetUp() override {
    KernelTest::SetUp();
    ModelTolerances();
  }
};

// A rational cubic of three spans: 6 points of varied weights, knots 0 0 0 0 1 2 3 3 3 3.
Curve3D* RationalCubic() {
  Curve3D* c = CurveNew();
  if (!CurveAttachNurbs(c, 6, 4)) return nullptr;
  Nurbs3D* n = static_cast<Nurbs3D*>(c->record);
  const double pts[6][3] = {{0, 0, 0}, {1, 2, 0.5}, {2, -1, 1}, {3, 3, 0}, {4, 0, -1}, {5, 1, 0}};
  const double w[6] = {1, 0.7, 1.3, 0.9, 1.6, 1};
  // The control array holds four numbers a point, the coordinates already multiplied by the weight
  // and then the weight itself: point 1 (1, 2, 0.5) of weight 0.7 is stored as 0.7, 1.4, 0.35,
  // 0.7.
  for (int i = 0; i < 6; ++i)
    for (int j = 0; j < 4; ++j) n->ctrl[4 * i + j] = j < 3 ? pts[i][j] * w[i] : w[i];
  const double k[10] = {0, 0, 0, 0, 1, 2, 3, 3, 3, 3};
  for (int i = 0; i < 10; ++i) n->knots[i] = k[i];
  CurveInitNurbsLimits(c);
  return c;
}

Curve3D* SampleChain() {
  Vec3 p0 = {0, 0, 0}, p1 = {2, 0, 0}, p2 = {2, 2, 1}, p3 = {0, 2, 1};
  Curve3D* c = ChainCurveStart(&p0);
  ChainCurveAddPoint(c, &p1);
  ChainCurveAddPoint(c, &p2);
  ChainCurveAddPoint(c, &p3);
  BulgeArc3D seg;
  Vec3 X = {2.5, 1, 0.5};
  Arc3DThroughPoint(&p1, &X, &p2, &seg);
  // A vertex holds the bulge of the segment that leaves it, so index 1 curves p1 to p2 and the
  // other two segments stay straight.
  static_cast<PolylineChain*>(c->record)->vertices[1].bulge = seg.bulge;
  // The bulge was written directly into the record, so the box has to be recomputed here.
  CurveUpdateBox(c);
  return c;
}

// The name is more than a label: the type check in the test reads it, so a B-spline row must
// contain "B-spline" or be called "rational cubic".
struct Case3 {
  std::string name;
  Curve3D* c;
};
struct Case2 {
  std::string name;
  Curve2D* c;
};

// Parameters inside the limits and away from joints between segments or knot spans.
const double kFractions[] = {0.07, 0.29, 0.41, 0.63, 0.86};
}  // namespace

TEST_F(EvalTable, EveryTypeAgreesWithDifferences) {
  Vec3 a = {1, -1, 2}, b = {4, 3, -1}, B = {0, 0, 0.8}, o = {0.5, 0.5, 0.5}, n = {1, 2, 2};
  Vec3 as = {1, 0, 0}, ae = {-1, 1, 0};
  Curve3D* arc = ArcCurveFromBulge(&as, &ae, &B);
  Vec3 c = {0, 0, 0};
  // Replaces the bulge B given at construction. The origin is a point for the arc to pass through,
  // not its centre: it is 1 from as but sqrt(2) from ae.
  Arc3DBulgeThrough(&as, &c, &ae, &static_cast<BulgeArc3D*>(arc->record)->bulge);
  CurveUpdateBox(arc);
  Curve3D* arcPast = CurveCopy(arc);
  // Limits 0.3 to 1.7 run past the arc's end at t = 1. The fractions give t = 0.398, 0.706, 0.874,
  // 1.182 and 1.504, so both sides of 1 are sampled.
  arcPast->start = {0.3, 0};
  arcPast->end = {1.7, 1};
  Curve3D* converted = CurveCopy(arcPast);
  Vec3 x = {1, 0, 0};
  CurveOrthoProject(converted, &x, 0);
  Curve3D* convertedChain = SampleChain();
  Xform shear;
  XformIdentity(&shear);
  // One off-diagonal term makes the map a shear, which does not keep circles circular, so the
  // chain with its arc has to become a B-spline.
  shear.m[1] = 0.4;
  CurveTransformGeneral(convertedChain, &shear);
  std::vector<Case3> cases3 = {{"line", LineCurve(&a, &b)},         {"arc", arc},
                               {"arc past one", arcPast},          {"circle", CircleCurve(&o, 2, &n)},
                               {"chain", SampleChain()},           {"arc as B-spline", converted},
                               {"chain as B-spline", convertedChain}, {"rational cubic", RationalCubic()}};
  for (Case3& k : cases3) {
    ASSERT_NE(k.c, nullptr) << k.name;
    // Checked in both directions: the converted rows must have become B-splines, and the plain
    // ones must not have.
    EXPECT_EQ(k.c->type >= kCurveNurbs, k.name.find("B-spline") != std::string::npos || k.name == "rational cubic");
    double t0 = k.c->start.t, t1 = k.c->end.t;
    for (double f : kFractions) {
      double t = t0 + (t1 - t0) * f, h = 1e-5;
      CurvePosition p = {t, 0}, pm = {t - h, 0}, pp = {t + h, 0};
      Vec3 v[3], vm[3], vp[3], p0;
      ASSERT_TRUE(CurveEval(k.c, &p, 2, v)) << k.name;
      ASSERT_TRUE(CurveEval(k.c, &pm, 2, vm));
      ASSERT_TRUE(CurveEval(k.c, &pp, 2, vp));
      CurvePointAt(k.c, &p, &p0);
      EXPECT_TRUE(Near3(p0, v[0], 1e-12)) << k.name;
      Vec3 d1 = {(vp[0].x - vm[0].x) / (2 * h), (vp[0].y - vm[0].y) / (2 * h), (vp[0].z - vm[0].z) / (2 * h)};
      // Differences the analytic first derivatives instead of the points twice; dividing point
      // rounding by h squared (1e-10) would leave an error of about 1e-6.
      Vec3 d2 = {(vp[1].x - vm[1].x) / (2 * h), (vp[1].y - vm[1].y) / (2 * h), (vp[1].z - vm[1].z) / (2 * h)};
      EXPECT_TRUE(Near3(v[1], d1, 1e-6 * (1 + VecNormL1(&v[1])))) << k.name << " first derivative at " << t;
      EXPECT_TRUE(Near3(v[2], d2, 1e-5 * (1 + VecNormL1(&v[2])))) << k.name << " second derivative at " << t;
    }
    // Translation and rotation commute with evaluation.
    Curve3D* m = CurveCopy(k.c);
    Vec3 off = {0.3, -2, 1}, pt = {1, 1, 0}, axis = {0.2, 1, -0.5};
    CurveTranslate(m, &off);
    // Rotation follows translation about a point that does not move with the curve, so the
    // expected point below must be built in the same order.
    ASSERT_TRUE(CurveRotate(m, &pt, &axis, 1.1));
    for (double f : kFractions) {
      double t = t0 + (t1 - t0) * f;
      CurvePosition p = {t, 0};
      Vec3 q, r;
      CurvePointAt(k.c, &p, &q);
      VecAdd(&q, &off, &q);
      RotatePointAboutAxis(&q, &pt, &axis, 1.1, &q);
      CurvePointAt(m, &p, &r);
      EXPECT_TRUE(Near3(q, r, 1e-12)) << k.name;
    }
    CurveFree(m);
  }

  // 2-D: line, arc (both senses), circle, profile with arcs, and B-splines.
  Vec2 p0 = {0, 0}, p1 = {3, 1}, X = {5, 2}, e = {3, 4}, Y = {1.5, 4.5}, f2 = {0, 4};
  Curve2D* prof = ProfileCurveStart(&p0);
  ProfileCurveStraight(prof, &p1);
  ProfileCurveArcThrough(prof, &X, &e);
  ProfileCurveArcThrough(prof, &Y, &f2);
  Curve2D* cw = ArcCurve2DNew();
  BulgeArc2D* cwa = Arc2DTake();
  *cwa = {{0, 0}, -0.8, {2, 1}, 0};
  cw->record = cwa;
  // The negative bulge makes the arc clockwise, and the end at 1.6 takes the last two samples,
  // 1.008 and 1.376, past t = 1.
  cw->end.t = 1.6;
  ArcCurve2DInit(&cw);
  Vec2 cc = {1, 2};
  Curve3D* cubic = RationalCubic();
  Vec3 oo = {0, 0, 0}, u = {1, 0, 0}, v = {0, 1, 0};
  // Takes the cubic into the XY plane as a separate curve; the 3-D source is in neither table and
  // is freed on its own at the end.
  Curve2D* nurbs2 = CurveTo2D(cubic, &oo, &u, &v);
  std::vector<Case2> cases2 = {{"line", LineCurve2D(&p0, &p1)}, {"clockwise arc past one", cw},
                               {"circle", CircleCurve2D(&cc, 1.5)}, {"profile", prof},
                               {"B-spline", nurbs2}};
  for (Case2& k : cases2) {
    ASSERT_NE(k.c, nullptr) << k.name;
    double t0 = k.c->start.t, t1 = k.c->end.t;
    for (double f : kFractions) {
      double t = t0 + (t1 - t0) * f, h = 1e-5;
      CurvePosition p = {t, 0}, pm = {t - h, 0}, pp = {t + h, 0};
      Vec2 w[3], wm[3], wp[3];
      ASSERT_TRUE(Curve2DEval(k.c, &p, 2, w)) << k.name;
      ASSERT_TRUE(Curve2DEval(k.c, &pm, 2, wm));
      ASSERT_TRUE(Curve2DEval(k.c, &pp, 2, wp));
      Vec2 d1 = {(wp[0].x - wm[0].x) / (2 * h), (wp[0].y - wm[0].y) / (2 * h)};
      Vec2 d2 = {(wp[1].x - wm[1].x) / (2 * h), (wp[1].y - wm[1].y) / (2 * h)};
      EXPECT_TRUE(Near2(w[1], d1, 1e-6 * (1 + std::fabs(w[1].x) + std::fabs(w[1].y)))) << k.name << " at " << t;
      EXPECT_TRUE(Near2(w[2], d2, 1e-5 * (1 + std::fabs(w[2].x) + std::fabs(w[2].y)))) << k.name << " at " << t;
    }
    Curve2D* m = Curve2DCopy(k.c);
    Vec2 off = {2, -1}, centre = {0.5, 0.5};
    Curve2DTranslate(m, &off);
    Curve2DRotate(m, &centre, -0.9);
    for (double f : kFractions) {
      CurvePosition p = {t0 + (t1 - t0) * f, 0};
      Vec2 q, r;
      Curve2DPointAt(k.c, &p, &q);
      Vec2Add(&q, &off, &q);
      RotatePoint2D(&q, &centre, -0.9, &q);
      Curve2DPointAt(m, &p, &r);
      EXPECT_TRUE(Near2(q, r, 1e-12)) << k.name;
    }
    Curve2DFree(m);
  }
  for (Case3& k : cases3) CurveFree(k.c);
  for (Case2& k : cases2) Curve2DFree(k.c);
  CurveFree(cubic);
}
