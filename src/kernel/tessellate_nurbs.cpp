// B-spline steppers in 3-D and 2-D, plain and box-clipped: span by span through Bezier windows,
// polynomial cubics by second differences, other spans by depth-bounded halving until flat.
#include <cassert>
#include <cmath>
#include <cstring>

#include "kernel/nurbs2d.h"
#include "kernel/nurbs3d.h"
#include "kernel/scratch.h"
#include "kernel/span_query.h"
#include "kernel/tessellate.h"

namespace {
// Halving levels per span. Flat pieces end far sooner; the bound makes NaN control points and
// vanishing end weights (whose flatness never becomes defined) finish instead of recursing for ever.
constexpr int kMaxDepth = 30;


// What the span stepper needs per dimension.
struct Dim3 {
  static constexpr int kDim = 4;
  using P = Vec3;
  using Buf = StepBuffer3D;
  static P Cart(const double* q) { return {q[0] / q[3], q[1] / q[3], q[2] / q[3]}; }
  static P Lin(double s, const P& a, double t, const P& b) {
    return {s * a.x + t * b.x, s * a.y + t * b.y, s * a.z + t * b.z};
  }
  static bool Exceeds(const P& d, double tol) {
    return std::fabs(d.x) > tol || std::fabs(d.y) > tol || std::fabs(d.z) > tol;
  }
  static bool StartPoint(const double* b, int n, P* p) { return SpanStartPoint3D(b, n, 0, nullptr, p); }
  static bool EndPoint(const double* b, int n, P* p) { return SpanEndPoint3D(b, n, 0, nullptr, p); }
  static bool PolyFlat(const double* b, int n, double tol) {
    ScratchOf<Vec3, 16> p(n);
    if (!p.ok()) return true;
    for (int i = 0; i < n; ++i) p.get()[i] = Cart(b + 4 * i);
    return PolygonFlatness(p.get(), n) <= tol;
  }
  static bool RationalFlat(const double* b, int n, double tol, double* f) {
    *f = RationalPolygonFlatness(b, n);
    return *f >= 0 && *f <= tol;
  }
  static bool Polynomial(const double* ctrl, int count) {
    for (int i = 0; i < count; ++i)
      if (!(std::fabs(ctrl[4 * i + 3] - 1) <= gTolBase)) return false;
    return true;
  }
};
struct Dim2 {
  static constexpr int kDim = 3;
  using P = Vec2;
  using Buf = StepBuffer2D;
  static P Cart(const double* q) { return {q[0] / q[2], q[1] / q[2]}; }
  static P Lin(double s, const P& a, double t, const P& b) { return {s * a.x + t * b.x, s * a.y + t * b.y}; }
  static bool Exceeds(const P& d, double tol) { return std::fabs(d.x) > tol || std::fabs(d.y) > tol; }
  static bool StartPoint(const double* b, int n, P* p) { return SpanStartPoint2D(b, n, 0, p); }
  static bool EndPoint(const double* b, int n, P* p) { return SpanEndPoint2D(b, n, 0, p); }
  static bool PolyFlat(const double* b, int n, double tol) {
    ScratchOf<Vec2, 16> p(n);
    if (!p.ok()) return true;
    for (int i = 0; i < n; ++i) p.get()[i] = Cart(b + 3 * i);
    double dev = ChordDeviation2D(p.get(), n);
    return dev >= 0 && dev <= tol;  // a polygon that closes on itself is not flat
  }
  // The span measure of the intersection code; its magnitude bounds how far the span strays from
  // its chord (a wavy span gets a negative value), and spans turning 180 degrees or more are halved.
  static bool RationalFlat(const double* b, int n, double tol, double* f) {
    Vec2 s, e;
    if (!StartPoint(b, n, &s) || !EndPoint(b, n, &e)) {
      *f = -1;
      return false;
    }
    int cls = 0;
    double m = ClassifyAndMeasureSpan(b, n, &s, &e, &cls);
    *f = std::fabs(m);
    return std::abs(cls) < 2 && *f <= tol;
  }
  static bool Polynomial(const double* ctrl, int count) { return IsNonRational2D(ctrl, count); }
};

template <typename D>
struct Stepper {
  typename D::Buf* out;
  double tol;
  int span;
  const Vec3* boxCentre;  // box variant only (3-D)
  double boxHalf;
  bool stopped;  // the box variant broke the polyline

  // A written point that fills the buffer ends the run with its parameter as the state.
  bool Write(const typename D::P& p, double t) {
    if (!StepBufferPut(out, p, t, span)) {
      return false;
    }
    *out->state = {t, span};
    return *out->count < out->max;
  }

  bool Cubic(const typename D::P& ps, const typename D::P& pe, const typename D::P& d0,
             const typename D::P& d1, double ta, double tb, int depth) {
    if (depth < kMaxDepth && (D::Exceeds(d0, tol) || D::Exceeds(d1, tol))) {
      typename D::P q0 = D::Lin(0.25, d0, 0, d0), q1 = D::Lin(0.25, d1, 0, d1);
      typename D::P dm = D::Lin(0.5, q0, 0.5, q1);
      typename D::P m = D::Lin(0.5, ps, 0.5, pe);
      m = D::Lin(1, m, -3, dm);
      double mid = (ta + tb) / 2;
      if (!Cubic(ps, m, q0, dm, ta, mid, depth + 1)) return false;
      return Cubic(m, pe, dm, q1, mid, tb, depth + 1);
    }
    return Write(pe, tb);
  }

  bool BeyondBox(const double* b, int n, double f) const {
    if (!boxCentre) return false;
    Vec3 a, e;
    if (!SpanStartPoint3D(b, n, 0, nullptr, &a) || !SpanEndPoint3D(b, n, 0, nullptr, &e)) return false;
    const double av[3] = {a.x, a.y, a.z}, ev[3] = {e.x, e.y, e.z}, c[3] = {boxCentre->x, boxCentre->y, boxCentre->z};
    for (int i = 0; i < 3; ++i) {
      double lo = c[i] - boxHalf - f, hi = c[i] + boxHalf + f;
      if ((av[i] < lo && ev[i] < lo) || (av[i] > hi && ev[i] > hi)) return true;
    }
    return false;
  }

  bool Halve(const double* b, int n, double ta, double tb, bool polynomial, int depth) {
    double f = 0;
    bool flat = polynomial ? D::PolyFlat(b, n, tol) : D::RationalFlat(b, n, tol, &f);
    if (!polynomial && f >= 0 && BeyondBox(b, n, f)) {
      *out->state = {tb, span};
      stopped = true;
      return false;
    }
    if (flat || depth >= kMaxDepth) {
      typename D::P p;
      if (!D::EndPoint(b, n, &p)) return true;  // a vanishing end weight has no point to write
      return Write(p, tb);
    }
    ScratchOf<double, 64> s(long(2 * n - 1) * D::kDim);
    if (!s.ok()) return Write(D::Cart(b + D::kDim * (n - 1)), tb);
    BezierSplitHalf(b, n, D::kDim, s.get());
    double mid = (ta + tb) / 2;
    if (!Halve(s.get(), n, ta, mid, polynomial, depth + 1)) return false;
    return Halve(s.get() + D::kDim * (n - 1), n, mid, tb, polynomial, depth + 1);
  }

  // One span's Bezier points over ta .. tb; writes its start point when asked.
  bool Span(const double* b, int n, double ta, double tb, bool polynomial, bool writeStart) {
    if (polynomial) {
      if (writeStart && !Write(D::Cart(b), ta)) return false;
      if (n == 4) {
        typename D::P P[4];
        for (int i = 0; i < 4; ++i) P[i] = D::Cart(b + D::kDim * i);
        typename D::P d0 = D::Lin(1, D::Lin(1, P[0], -2, P[1]), 1, P[2]);
        typename D::P d1 = D::Lin(1, D::Lin(1, P[1], -2, P[2]), 1, P[3]);
        return Cubic(P[0], P[3], d0, d1, ta, tb, 0);
      }
      return Halve(b, n, ta, tb, true, 0);
    }
    typename D::P s;
    if (writeStart && D::StartPoint(b, n, &s) && !Write(s, ta)) return false;
    return Halve(b, n, ta, tb, false, 0);
  }
};

// The span-by-span run shared by every B-spline stepper. Both positions are located afresh: spans
// carried over from arcs or chains are not knot spans.
template <typename D>
int RunNurbs(const double* ctrl, int count, int order, const double* knots, double offset, const CurvePosition* from,
             const CurvePosition* to, double tol, const Vec3* boxCentre, double boxHalf, typename D::Buf* out) {
  assert(std::fabs(offset) <= gTolBase && "offset curves are not made by this system");
  (void)offset;
  CurvePosition f = *from, g = *to;
  if (!KnotSpanLocate(count, order, knots, &f) || !KnotSpanLocate(count, order, knots, &g)) return 1;
  if (f.t > g.t) return 1;  // forward only
  bool polynomial = !boxCentre && D::Polynomial(ctrl, count);
  Stepper<D> st = {out, tol, 0, boxCentre, boxHalf, false};
  ScratchOf<double, 64> bez(long(order) * D::kDim), part(long(order) * D::kDim);
  if (!bez.ok() || !part.ok()) return 1;
  int s = f.span;
  while (s < g.span && f.t >= knots[s + 1] - gTolBase) ++s;
  int e = g.span;
  for (int k = s; k <= e; ++k) {
    double a = knots[k], b = knots[k + 1];
    double lo = k == s ? f.t : a, hi = k == e ? g.t : b;
    if (k != s && k != e && b - a <= gTolBase) continue;
    if (k == e && k != s && !(g.t - a > gTolBase)) break;
    NurbsSpanBezier(ctrl, order, knots, D::kDim, k, bez.get());
    double* pts = bez.get();
    if (lo > a + gTolBase && b - a > 0) {
      BezierRightPart(pts, order, D::kDim, (lo - a) / (b - a), part.get());
      std::memcpy(pts, part.get(), sizeof(double) * order * D::kDim);
    }
    if (hi < b - gTolBase && b - lo > 0) {
      BezierLeftPart(pts, order, D::kDim, (hi - lo) / (b - lo), part.get());
      std::memcpy(pts, part.get(), sizeof(double) * order * D::kDim);
    }
    st.span = k;
    bool writeStart = k == s || boxCentre != nullptr;
    if (!st.Span(pts, order, lo, hi, polynomial, writeStart)) {
      if (!st.stopped && *out->count >= out->max) return 0;
      if (st.stopped) return 0;
    }
    if (k == e) break;
  }
  *out->state = {g.t, g.span};
  return 1;
}
}  // namespace

int TessellateNurbs(const Nurbs3D* n, const CurvePosition* from, const CurvePosition* to, double tol, int forward,
                    StepBuffer3D* out) {
  if (!forward) return 1;
  return RunNurbs<Dim3>(n->ctrl, n->count, n->order, n->knots, n->offset, from, to, tol, nullptr, 0, out);
}

int TessellateNurbsInBox(const Nurbs3D* n, const CurvePosition* from, const CurvePosition* to, double tol,
                         const Vec3* centre, double h, StepBuffer3D* out) {
  return RunNurbs<Dim3>(n->ctrl, n->count, n->order, n->knots, n->offset, from, to, tol, centre, h, out);
}

int TessellateNurbs2D(const Nurbs2D* n, const CurvePosition* from, const CurvePosition* to, double tol, int forward,
                      StepBuffer2D* out) {
  if (!forward) return 1;
  return RunNurbs<Dim2>(n->ctrl, n->count, n->order, n->knots, n->offset, from, to, tol, nullptr, 0, out);
}
