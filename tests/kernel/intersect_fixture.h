// Curve builders and hit checks shared by the intersection tests: lines, arcs and circles with
// limits, profiles through points, and the invariants every hit must satisfy.
#pragma once
#include <algorithm>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/curve2d.h"
#include "kernel/intersect.h"
#include "kernel/nurbs2d.h"
#include "kernel/profile.h"
#include "kernel_fixture.h"

namespace ix {

inline Curve2D* Line(double x0, double y0, double x1, double y1, double t0 = 0, double t1 = 1) {
  Vec2 a = {x0, y0}, b = {x1, y1};
  Curve2D* c = LineCurve2D(&a, &b);
  c->start = {t0, 1};
  c->end = {t1, t1 < 1 - gTolBase ? 1 : 2};
  Curve2DUpdateBox(c);
  return c;
}

inline Curve2D* Arc(Vec2 s, double bulge, Vec2 e, double t0 = 0, double t1 = 1) {
  Curve2D* c = ArcCurve2DNew();
  BulgeArc2D* a = Arc2DTake();
  *a = {s, bulge, e, 0};
  c->record = a;
  c->end.t = t1;
  ArcCurve2DInit(&c);
  c->start = {t0, t0 < 1 ? 0 : 1};
  Curve2DUpdateBox(c);
  return c;
}

// The arc of the circle about (cx, cy) from angle a0 to a1 (degrees, counterclockwise).
inline Curve2D* ArcDeg(double cx, double cy, double r, double a0, double a1) {
  double p0 = a0 * kPi / 180, p1 = a1 * kPi / 180;
  return Arc({cx + r * std::cos(p0), cy + r * std::sin(p0)}, std::tan((p1 - p0) / 4),
             {cx + r * std::cos(p1), cy + r * std::sin(p1)});
}

inline Curve2D* Circle(double cx, double cy, double r, double t0 = 0, double t1 = 2) {
  Vec2 c = {cx, cy};
  Curve2D* k = CircleCurve2D(&c, r);
  k->start.t = t0;
  k->start.span = t0 < 1 ? 0 : 1;
  k->end.t = t1;
  Curve2DUpdateBox(k);
  return k;
}

inline Curve2D* Profile(std::vector<Vec2> pts, std::vector<double> bulges = {}) {
  Curve2D* c = ProfileCurveThroughPoints(pts.data(), static_cast<int>(pts.size()));
  BulgeProfile* p = static_cast<BulgeProfile*>(c->record);
  for (size_t i = 0; i < bulges.size() && i < pts.size(); ++i) p->vertices[i].bulge = bulges[i];
  Curve2DUpdateBox(c);
  return c;
}

// A B-spline (type 4) through points (x, y) with weights w; knots clamped and uniform over 0 .. 1
// unless given.
struct WPoint {
  double x, y, w;
};
inline Curve2D* Nurbs(const std::vector<WPoint>& ctrl, int order, std::vector<double> knots = {}) {
  int n = static_cast<int>(ctrl.size());
  if (knots.empty()) {
    int spans = n - order + 1;
    for (int i = 0; i < order; ++i) knots.push_back(0);
    for (int i = 1; i < spans; ++i) knots.push_back(double(i) / spans);
    for (int i = 0; i < order; ++i) knots.push_back(1);
  }
  Nurbs2D* r = Nurbs2DNew(n, order);
  for (int i = 0; i < n; ++i) {
    r->ctrl[3 * i] = ctrl[i].x * ctrl[i].w;
    r->ctrl[3 * i + 1] = ctrl[i].y * ctrl[i].w;
    r->ctrl[3 * i + 2] = ctrl[i].w;
  }
  for (int i = 0; i < n + order; ++i) r->knots[i] = knots[i];
  Curve2D* c = Curve2DNew();
  c->type = kCurve2DNurbs;
  c->record = r;
  Nurbs2DLimits(r, &c->start, &c->end);
  Curve2DUpdateBox(c);
  return c;
}
// The B-spline equal to a curve (Curve2DToNurbs); the original is freed.
inline Curve2D* AsNurbs(Curve2D* c) {
  Curve2D* n = Curve2DToNurbs(c);
  Curve2DFree(c);
  return n;
}

inline std::vector<CurveHit> Collect(List* hits) {
  std::vector<CurveHit> v;
  for (ListNode* n = ListHead(hits); n; n = NodeNext(n)) v.push_back(*static_cast<CurveHit*>(NodeData(n)));
  return v;
}

inline std::vector<CurveHit> SortedByA(std::vector<CurveHit> v) {
  std::stable_sort(v.begin(), v.end(), [](const CurveHit& x, const CurveHit& y) { return x.posA.t < y.posA.t; });
  return v;
}

// Runs IntersectCurves2D on a fresh list and returns the records (the list is freed).
inline std::vector<CurveHit> Intersect(Curve2D* a, Curve2D* b, int* count = nullptr) {
  List* hits = ListNew();
  int n = IntersectCurves2D(a, b, hits);
  if (count) *count = n;
  std::vector<CurveHit> v = Collect(hits);
  FreeHitList(hits);
  return v;
}

// Every hit lies on both curves at its positions, within their limits, with the span convention. A
// contact of order k >= 2 is snapped within its contact tolerance, which moves along the curve.
inline ::testing::AssertionResult HitIsSound(const Curve2D* a, const Curve2D* b, const CurveHit& h, double tol) {
  if (h.kind >= 2) tol = std::max(tol, 4 * ContactTolerance(h.kind));
  Vec2 pa, pb;
  if (!Curve2DPointAt(a, &h.posA, &pa) || !Curve2DPointAt(b, &h.posB, &pb))
    return ::testing::AssertionFailure() << "position does not evaluate";
  double da = std::fabs(pa.x - h.point.x) + std::fabs(pa.y - h.point.y);
  double db = std::fabs(pb.x - h.point.x) + std::fabs(pb.y - h.point.y);
  if (!(da <= tol && db <= tol))
    return ::testing::AssertionFailure() << "point (" << h.point.x << ", " << h.point.y << ") is " << da
                                         << " from a at " << h.posA.t << " and " << db << " from b at " << h.posB.t;
  if (h.posA.span != HitSpanOf(a, h.posA.t) || h.posB.span != HitSpanOf(b, h.posB.t))
    return ::testing::AssertionFailure() << "spans " << h.posA.span << "/" << h.posB.span << " at t " << h.posA.t << "/"
                                         << h.posB.t;
  auto inside = [](const Curve2D* c, double t) { return t >= c->start.t - gTolBase && t <= c->end.t + gTolBase; };
  if (!inside(a, h.posA.t) || !inside(b, h.posB.t)) return ::testing::AssertionFailure() << "outside the limits";
  return ::testing::AssertionSuccess();
}

// One row of an intersection case table: two curve builders and the hits expected, sorted by ta.
const double kNone = 1e300;  // a parameter the case does not pin

struct Expect {
  int kind;
  double ta, tb;
  int spanA = -9, spanB = -9;  // -9: not pinned
  int nearTangent = -1;        // -1: not pinned
};
struct Case {
  std::string name;
  std::function<Curve2D*()> a, b;
  std::vector<Expect> model;    // under the model's tolerances
  std::vector<Expect> initial;  // under the start-up tolerances, when they differ
  bool inListOrder = false;     // compare in the order appended instead of by ta
  double tTol = 1e-9;           // on the parameters
  bool closedForm = true;       // residuals are 0; else within gTolDist
  Case(std::string n, std::function<Curve2D*()> ma, std::function<Curve2D*()> mb, std::vector<Expect> m,
       std::vector<Expect> i = {}, bool ordered = false)
      : name(std::move(n)),
        a(std::move(ma)),
        b(std::move(mb)),
        model(std::move(m)),
        initial(std::move(i)),
        inListOrder(ordered) {}
  Case& Iterative(double tol) {
    tTol = tol;
    closedForm = false;
    return *this;
  }
};

inline void RunCase(const Case& c, bool model) {
  SCOPED_TRACE(c.name);
  Curve2D* a = c.a();
  Curve2D* b = c.b();
  int count = 0;
  std::vector<CurveHit> got = Intersect(a, b, &count);
  if (!c.inListOrder) got = SortedByA(got);
  const std::vector<Expect>& want = !model && !c.initial.empty() ? c.initial : c.model;
  EXPECT_EQ(count, static_cast<int>(got.size()));
  EXPECT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size() && i < want.size(); ++i) {
    const CurveHit& h = got[i];
    const Expect& e = want[i];
    SCOPED_TRACE(i);
    EXPECT_EQ(h.kind, e.kind);
    if (e.ta != kNone) {
      EXPECT_NEAR(h.posA.t, e.ta, c.tTol);
    }
    if (e.tb != kNone) {
      EXPECT_NEAR(h.posB.t, e.tb, c.tTol);
    }
    if (e.spanA != -9) {
      EXPECT_EQ(h.posA.span, e.spanA);
    }
    if (e.spanB != -9) {
      EXPECT_EQ(h.posB.span, e.spanB);
    }
    if (e.nearTangent != -1) {
      EXPECT_EQ(h.nearTangent, e.nearTangent);
    }
    if (c.closedForm) {
      EXPECT_EQ(h.residual, 0);
    } else {
      EXPECT_LE(h.residual, gTolDist);
    }
    EXPECT_TRUE(HitIsSound(a, b, h, std::max(1e-9, gTolDist)));  // a near miss is a tangency
  }
  Curve2DFree(a);
  Curve2DFree(b);
}

}  // namespace ix
