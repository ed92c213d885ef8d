// Cubic B-spline interpolation through points with end derivatives: knot methods, end tangents,
// the tridiagonal system of the inner control points and its solver.
#include <cmath>

#include "kernel/bspline.h"
#include "kernel/scratch.h"

// n control points (n - 2 data points); knots has n + 4 entries, data point i sits at knots[i + 3].
int InterpolationKnots(const Vec3* pts, int n, int method, double* knots) {
  int m = n - 2;  // data points
  if (m < 2) return 0;
  if (method == 1) {
    for (int i = 0; i < n + 4; ++i) knots[i] = i - 3;
    return 1;
  }
  if (method == 2) {
    for (int i = 0; i < n + 4; ++i) knots[i] = i < 3 ? 0 : (i <= n ? i - 3 : n - 3);
    return 1;
  }
  if (method != 0 && method != 3) return 0;
  knots[0] = knots[1] = knots[2] = knots[3] = 0;
  double sum = 0;
  for (int i = 1; i < m; ++i) {
    double chord = VecDistance(&pts[i - 1], &pts[i]);
    if (!(chord > gTolBase)) return 0;  // a repeated point has no parameter of its own
    sum += method == 0 ? std::sqrt(chord) : chord;
    knots[i + 3] = sum;
  }
  double scale = (n - 3) / sum;
  for (int i = 4; i <= n; ++i) knots[i] *= scale;
  knots[n] = n - 3;
  for (int i = n + 1; i < n + 4; ++i) knots[i] = knots[n];
  return 1;
}

int ThreePointDerivative(const Vec3* p0, const Vec3* p1, const Vec3* p2, double t0, double t1, double t2,
                         Vec3* out) {
  double h1 = t1 - t0, h2 = t2 - t1, h = t2 - t0;
  if (std::fabs(h1) <= gTolBase || std::fabs(h2) <= gTolBase) return 0;
  Vec3 a, b;
  VecSub(p1, p0, &a);
  VecSub(p2, p0, &b);
  VecScale(&a, h / (h1 * h2), &a);
  VecAddScaled(&a, &b, -h1 / (h * h2), out);
  return 1;
}

Vec3* ProjectOntoDirection(const Vec3* a, const Vec3* b, const Vec3* d, Vec3* out) {
  Vec3 c;
  VecSub(b, a, &c);
  return VecScale(d, VecDot(&c, d) / VecDot(d, d), out);
}

namespace {
int EndTangent(const Vec3* pts, int n, const double* knots, const Vec3* cond, int kind, bool atStart, Vec3* out) {
  int m = n - 2, last = m - 1;
  int i0 = atStart ? 0 : last, i1 = atStart ? 1 : last - 1, i2 = atStart ? 2 : last - 2;
  switch (kind) {
    case 0:
      if (m >= 3) return ThreePointDerivative(&pts[i0], &pts[i1], &pts[i2], knots[i0 + 3], knots[i1 + 3], knots[i2 + 3], out);
      {
        double du = knots[4] - knots[3];
        if (std::fabs(du) <= gTolBase) return 0;
        VecSub(&pts[1], &pts[0], out);
        VecScale(out, 1 / du, out);
        return 1;
      }
    case 1:
      if (!cond) return 0;
      *out = *cond;
      return 1;
    case 2:
      if (!cond || VecDot(cond, cond) <= 0) return 0;
      if (atStart) ProjectOntoDirection(&pts[0], &pts[1], cond, out);
      else ProjectOntoDirection(&pts[last - 1], &pts[last], cond, out);
      return 1;
    default: return 0;
  }
}

// The cubic basis functions nonzero on span s at u (standard triangular recurrence).
void Basis(const double* knots, int s, double u, double N[4]) {
  double left[4], right[4];
  N[0] = 1;
  for (int j = 1; j <= 3; ++j) {
    left[j] = u - knots[s + 1 - j];
    right[j] = knots[s + j] - u;
    double saved = 0;
    for (int r = 0; r < j; ++r) {
      double den = right[r + 1] + left[j - r];
      double tmp = den != 0 ? N[r] / den : 0;
      N[r] = saved + right[r + 1] * tmp;
      saved = left[j - r] * tmp;
    }
    N[j] = saved;
  }
}
}  // namespace

int InterpolationStartTangent(const Vec3* pts, int n, const double* knots, const Vec3* cond, int kind, Vec3* out) {
  return EndTangent(pts, n, knots, cond, kind, true, out);
}
int InterpolationEndTangent(const Vec3* pts, int n, const double* knots, const Vec3* cond, int kind, Vec3* out) {
  return EndTangent(pts, n, knots, cond, kind, false, out);
}

int SolveTridiagonal(const double* diag, const double* lower, const double* upper, const double* rhs, int n,
                     int columns, double* out) {
  Scratch cp(n > 0 ? n : 1);
  if (!cp.ok()) return 0;
  double* c = cp.get();
  // Forward sweep; lower[i] multiplies x[i - 1] in row i, upper[i] multiplies x[i + 1].
  double piv = diag[0];
  if (std::fabs(piv) <= gTolBase) return 0;
  for (int k = 0; k < columns; ++k) out[k] = rhs[k] / piv;
  for (int i = 1; i < n; ++i) {
    c[i - 1] = upper[i - 1] / piv;
    piv = diag[i] - lower[i] * c[i - 1];
    if (std::fabs(piv) <= gTolBase) return 0;
    for (int k = 0; k < columns; ++k) out[i * columns + k] = (rhs[i * columns + k] - lower[i] * out[(i - 1) * columns + k]) / piv;
  }
  for (int i = n - 2; i >= 0; --i)
    for (int k = 0; k < columns; ++k) out[i * columns + k] -= c[i] * out[(i + 1) * columns + k];
  return 1;
}

// Clamped cubic: control points 0 and 1 follow from the first point and tangent, n - 1 and n - 2 from
// the last; each inner data point gives one row over three consecutive control points.
int CubicInterpolationSolve(const Vec3* pts, int n, const double* knots, const Vec3* ts, const Vec3* te, Vec3* out) {
  int m = n - 2;
  if (m < 2) return 0;
  for (int i = 1; i < 4; ++i)
    if (knots[i] != knots[0] || knots[n + i] != knots[n]) return 0;  // only clamped ends
  out[0] = pts[0];
  VecAddScaled(&pts[0], ts, (knots[4] - knots[3]) / 3, &out[1]);
  out[n - 1] = pts[m - 1];
  VecAddScaled(&pts[m - 1], te, -(knots[n] - knots[n - 1]) / 3, &out[n - 2]);
  int rows = m - 2;  // inner data points 1 .. m - 2, unknowns 2 .. n - 3
  if (rows == 0) return 1;
  Scratch work(5L * rows + 3L * rows * 2);
  if (!work.ok()) return 0;
  double *lo = work.get(), *di = lo + rows, *up = di + rows, *rhs = up + rows, *x = rhs + 3 * rows;
  for (int r = 0; r < rows; ++r) {
    int i = r + 1, s = i + 3;
    while (s < n - 1 && knots[s + 1] <= knots[i + 3]) ++s;  // the span starting at the data point
    double N[4];
    Basis(knots, s, knots[i + 3], N);
    // Control points s - 3 .. s; at a simple knot N[3] vanishes and the row is i, i + 1, i + 2.
    double c0 = N[0], c1 = N[1], c2 = N[2];
    Vec3 b = pts[i];
    if (r == 0) VecAddScaled(&b, &out[1], -c0, &b);
    if (r == rows - 1) VecAddScaled(&b, &out[n - 2], -c2, &b);
    lo[r] = r == 0 ? 0 : c0;
    di[r] = c1;
    up[r] = r == rows - 1 ? 0 : c2;
    rhs[3 * r] = b.x;
    rhs[3 * r + 1] = b.y;
    rhs[3 * r + 2] = b.z;
  }
  if (!SolveTridiagonal(di, lo, up, rhs, rows, 3, x)) return 0;
  for (int r = 0; r < rows; ++r) out[r + 2] = {x[3 * r], x[3 * r + 1], x[3 * r + 2]};
  return 1;
}

int SplineInterpolate(const Vec3* pts, int m, int method, const Vec3* sc, int sk, const Vec3* ec, int ek,
                      Vec3* outPoints, double* outKnots) {
  int n = m + 2;
  Vec3 ts, te;
  if (!InterpolationKnots(pts, n, method, outKnots)) return 0;
  if (!InterpolationStartTangent(pts, n, outKnots, sc, sk, &ts)) return 0;
  if (!InterpolationEndTangent(pts, n, outKnots, ec, ek, &te)) return 0;
  return CubicInterpolationSolve(pts, n, outKnots, &ts, &te, outPoints);
}
