// Evaluation of one rational Bezier span in 3-D and 2-D: points and derivatives, and the start and
// end points, tangents and directions taken from the control polygon.
#include <cassert>
#include <cmath>

#include "kernel/bspline.h"
#include "kernel/scratch.h"

namespace {
// The cast keeps d used when NDEBUG removes the assert; d has no other effect here.
void AssertNoOffset(double d) { assert(std::fabs(d) <= gTolDist && "offset curves are not made by this system"); (void)d; }
}  // namespace

// pts holds n control points of four doubles each, the coordinates already multiplied by the
// weight and the weight last. out needs room for order + 1 vectors: the point, then its
// derivatives. A negative order returns 1 and leaves out untouched.
int EvalSpan3D(const double* pts, int n, double d, const Vec3* normal, double t, int order, Vec3* out) {
  AssertNoOffset(d);
  (void)normal;
  if (order < 0) return 1;
  Scratch h(4L * (order + 1));
  if (!h.ok()) return 0;
  BezierDerivatives(pts, n, 4, t, order, h.get());
  return RationalDerivatives(h.get(), order, out);
}

// The same contract with three doubles per control point. The plain cubic needs no scratch memory,
// so it cannot fail for lack of it.
int EvalSpan2D(const double* pts, int n, double d, double t, int order, Vec2* out) {
  AssertNoOffset(d);
  if (order < 0) return 1;
  bool plain = n == 4;
  // Weights this close to 1 are then left out of the sums altogether, not divided out.
  for (int i = 0; plain && i < 4; ++i) plain = std::fabs(pts[3 * i + 2] - 1) <= gTolDist;
  if (plain) {
    // The plain cubic: de Casteljau for the point, differences for the derivatives.
    Vec2 P[4];
    for (int i = 0; i < 4; ++i) P[i] = {pts[3 * i], pts[3 * i + 1]};
    // For x values 0, 1, 2, 3 at t = 0.5 the first level gives 0.5, 1.5, 2.5 and the second 1 and
    // 2, so the point is 1.5 and the first derivative 3 * (2 - 1) = 3.
    double s = 1 - t;
    Vec2 a[3], b[2];
    for (int i = 0; i < 3; ++i) a[i] = {s * P[i].x + t * P[i + 1].x, s * P[i].y + t * P[i + 1].y};
    for (int i = 0; i < 2; ++i) b[i] = {s * a[i].x + t * a[i + 1].x, s * a[i].y + t * a[i + 1].y};
    out[0] = {s * b[0].x + t * b[1].x, s * b[0].y + t * b[1].y};
    if (order >= 1) out[1] = {3 * (b[1].x - b[0].x), 3 * (b[1].y - b[0].y)};
    if (order >= 2) out[2] = {6 * (a[2].x - 2 * a[1].x + a[0].x), 6 * (a[2].y - 2 * a[1].y + a[0].y)};
    if (order >= 3)
      out[3] = {6 * (P[3].x - 3 * P[2].x + 3 * P[1].x - P[0].x), 6 * (P[3].y - 3 * P[2].y + 3 * P[1].y - P[0].y)};
    // A cubic has no derivative beyond the third, but out still gets its order + 1 entries.
    for (int k = 4; k <= order; ++k) out[k] = {0, 0};
    return 1;
  }
  Scratch h(3L * (order + 1));
  if (!h.ok()) return 0;
  BezierDerivatives(pts, n, 3, t, order, h.get());
  return RationalDerivatives2D(h.get(), order, out);
}

int SpanPoint3D(const double* pts, int n, double d, const Vec3* normal, double t, Vec3* out) {
  return EvalSpan3D(pts, n, d, normal, t, 0, out);
}
int SpanPoint2D(const double* pts, int n, double d, double t, Vec2* out) { return EvalSpan2D(pts, n, d, t, 0, out); }

namespace {
// Computes no point: it tells whether the weight allows the division that follows. A negative
// weight fails here, while the 2-D versions below take either sign.
int EndPoint3D(const double* q, double d) {
  AssertNoOffset(d);
  return q[3] > gTolBase;
}
}  // namespace

int SpanStartPoint3D(const double* pts, int n, double d, const Vec3* normal, Vec3* out) {
  (void)n;
  (void)normal;
  if (!EndPoint3D(pts, d)) return 0;
  *out = {pts[0] / pts[3], pts[1] / pts[3], pts[2] / pts[3]};
  return 1;
}
int SpanEndPoint3D(const double* pts, int n, double d, const Vec3* normal, Vec3* out) {
  (void)normal;
  const double* q = pts + 4 * (n - 1);
  if (!EndPoint3D(q, d)) return 0;
  *out = {q[0] / q[3], q[1] / q[3], q[2] / q[3]};
  return 1;
}
int SpanStartPoint2D(const double* pts, int n, double d, Vec2* out) {
  (void)n;
  AssertNoOffset(d);
  if (!(std::fabs(pts[2]) > gTolBase)) return 0;
  *out = {pts[0] / pts[2], pts[1] / pts[2]};
  return 1;
}
int SpanEndPoint2D(const double* pts, int n, double d, Vec2* out) {
  AssertNoOffset(d);
  const double* q = pts + 3 * (n - 1);
  if (!(std::fabs(q[2]) > gTolBase)) return 0;
  *out = {q[0] / q[2], q[1] / q[2]};
  return 1;
}

namespace {
// The direction to the first control point that differs from the end point: w_end*P_i - w_i*P_end.
template <int Dim>
int HomogeneousDirection(const double* pts, int n, bool fromStart, double* out) {
  const int stride = Dim + 1;
  const double* e = fromStart ? pts : pts + stride * (n - 1);
  for (int k = 1; k < n; ++k) {
    const double* q = fromStart ? pts + stride * k : pts + stride * (n - 1 - k);
    bool any = false;
    for (int c = 0; c < Dim; ++c) {
      // The result is the step between the two points scaled by both weights, so it is neither of
      // unit length nor the derivative. Swapping the terms at the far end keeps it pointing along
      // increasing t: with weights 1, an end at x = 4 and the point before it at x = 3 give 4 - 3
      // = 1.
      double v = fromStart ? e[Dim] * q[c] - q[Dim] * e[c] : q[Dim] * e[c] - e[Dim] * q[c];
      out[c] = v;
      if (std::fabs(v) > gTolDist) any = true;
    }
    if (any) return 1;
  }
  // All control points fall on the end point within tolerance, so there is no direction; the
  // wrappers below then leave their output alone.
  return 0;
}
}  // namespace

int SpanStartTangent3D(const double* pts, int n, double d, const Vec3* normal, Vec3* out) {
  AssertNoOffset(d);
  (void)normal;
  double v[3];
  if (!HomogeneousDirection<3>(pts, n, true, v)) return 0;
  *out = {v[0], v[1], v[2]};
  return 1;
}
int SpanEndTangent3D(const double* pts, int n, double d, const Vec3* normal, Vec3* out) {
  AssertNoOffset(d);
  (void)normal;
  double v[3];
  if (!HomogeneousDirection<3>(pts, n, false, v)) return 0;
  *out = {v[0], v[1], v[2]};
  return 1;
}
int SpanStartDirection2D(const double* pts, int n, Vec2* out) {
  double v[2];
  if (!HomogeneousDirection<2>(pts, n, true, v)) return 0;
  *out = {v[0], v[1]};
  return 1;
}
int SpanEndDirection2D(const double* pts, int n, Vec2* out) {
  double v[2];
  if (!HomogeneousDirection<2>(pts, n, false, v)) return 0;
  *out = {v[0], v[1]};
  return 1;
}
int SpanStartPointTangent3D(const double* pts, int n, double d, const Vec3* normal, Vec3* p, Vec3* t) {
  // The point is written first, so it can be set even when the tangent fails and the result is 0.
  return SpanStartPoint3D(pts, n, d, normal, p) && SpanStartTangent3D(pts, n, d, normal, t);
}
int SpanEndPointTangent3D(const double* pts, int n, double d, const Vec3* normal, Vec3* p, Vec3* t) {
  return SpanEndPoint3D(pts, n, d, normal, p) && SpanEndTangent3D(pts, n, d, normal, t);
}
int SpanStartPointDirection2D(const double* pts, int n, double d, Vec2* p, Vec2* t) {
  return SpanStartPoint2D(pts, n, d, p) && SpanStartDirection2D(pts, n, t);
}
int SpanEndPointDirection2D(const double* pts, int n, double d, Vec2* p, Vec2* t) {
  return SpanEndPoint2D(pts, n, d, p) && SpanEndDirection2D(pts, n, t);
}

namespace {
// Uses the derivative at t, not the control polygon, and crosses it with the given normal, so the
// result is at right angles to both. EvalSpan3D ignores the normal; only the cross product needs
// it.
int SpanNormalAt(const double* pts, int n, double d, const Vec3* normal, double t, Vec3* out) {
  Vec3 v[2], c;
  if (!EvalSpan3D(pts, n, d, normal, t, 1, v)) return 0;
  VecCross(&v[1], normal, &c);
  return VecNormalize(&c, out);
}
}  // namespace

int SpanStartNormal3D(const double* pts, int n, double d, const Vec3* normal, Vec3* out) {
  return SpanNormalAt(pts, n, d, normal, 0, out);
}
int SpanEndNormal3D(const double* pts, int n, double d, const Vec3* normal, Vec3* out) {
  return SpanNormalAt(pts, n, d, normal, 1, out);
}
