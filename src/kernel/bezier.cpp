// Bezier polygons of any dimension: de Casteljau with derivatives, splitting and parts, Bernstein
// products, and the flatness measures that the tessellation halves by.
#include <cmath>
#include <cstring>

#include "kernel/bspline.h"
#include "kernel/scratch.h"

// The r-th derivative is (n-1)(n-2)...(n-r) times the r-th forward difference of the r + 1 points
// left after n - 1 - r de Casteljau steps.
void BezierDerivatives(const double* points, int n, int dim, double t, int nder, double* out) {
  Scratch s(long(n) * dim);
  if (!s.ok()) return;
  double* a = s.get();
  std::memcpy(a, points, sizeof(double) * n * dim);
  int top = nder < n - 1 ? nder : n - 1;
  for (int r = top + 1; r <= nder; ++r)
    for (int j = 0; j < dim; ++j) out[r * dim + j] = 0;
  // Run the triangle down, taking the derivative of order r when r + 1 points remain.
  for (int level = n; level >= 1; --level) {
    int r = level - 1;
    if (r <= top) {
      double fall = 1;
      for (int i = 0; i < r; ++i) fall *= n - 1 - i;
      // r-th forward difference of the `level` points.
      Scratch d(long(level) * dim);
      if (!d.ok()) return;
      double* dd = d.get();
      std::memcpy(dd, a, sizeof(double) * level * dim);
      for (int k = 0; k < r; ++k)
        for (int i = 0; i < level - 1 - k; ++i)
          for (int j = 0; j < dim; ++j) dd[i * dim + j] = dd[(i + 1) * dim + j] - dd[i * dim + j];
      for (int j = 0; j < dim; ++j) out[r * dim + j] = fall * dd[j];
    }
    for (int i = 0; i < level - 1; ++i)
      for (int j = 0; j < dim; ++j) a[i * dim + j] = (1 - t) * a[i * dim + j] + t * a[(i + 1) * dim + j];
  }
}

void BezierSplit(const double* points, int n, int dim, double t, double* out) {
  Scratch s(long(n) * dim);
  if (!s.ok()) return;
  double* a = s.get();
  std::memcpy(a, points, sizeof(double) * n * dim);
  // Left half: the first point of every level; right half: the last point of every level.
  for (int level = 0; level < n; ++level) {
    int m = n - level;
    for (int j = 0; j < dim; ++j) {
      out[level * dim + j] = a[j];
      out[(2 * n - 2 - level) * dim + j] = a[(m - 1) * dim + j];
    }
    for (int i = 0; i < m - 1; ++i)
      for (int j = 0; j < dim; ++j) a[i * dim + j] = (1 - t) * a[i * dim + j] + t * a[(i + 1) * dim + j];
  }
}

void BezierSplitHalf(const double* points, int n, int dim, double* out) { BezierSplit(points, n, dim, 0.5, out); }

void BezierLeftPart(const double* points, int n, int dim, double t, double* out) {
  Scratch s(long(2 * n - 1) * dim);
  if (!s.ok()) return;
  BezierSplit(points, n, dim, t, s.get());
  std::memcpy(out, s.get(), sizeof(double) * n * dim);
}

void BezierRightPart(const double* points, int n, int dim, double t, double* out) {
  Scratch s(long(2 * n - 1) * dim);
  if (!s.ok()) return;
  BezierSplit(points, n, dim, t, s.get());
  std::memcpy(out, s.get() + (n - 1) * dim, sizeof(double) * n * dim);
}

namespace {
double Binom(int n, int k) {
  double r = 1;
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}
void DotProduct(const double* a, int n, const double* b, int m, int dim, double* out) {
  int cart = dim - 1;
  for (int k = 0; k < n + m - 1; ++k) out[2 * k] = out[2 * k + 1] = 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < m; ++j) {
      double f = Binom(n - 1, i) * Binom(m - 1, j) / Binom(n + m - 2, i + j);
      double dot = 0;
      for (int c = 0; c < cart; ++c) dot += a[i * dim + c] * b[j * dim + c];
      out[2 * (i + j)] += f * dot;
      out[2 * (i + j) + 1] += f * a[i * dim + cart] * b[j * dim + cart];
    }
  }
}
// Largest distance of the interior points from the chord, the foot clamped to the chord's ends.
double ChordDistanceMax(const Vec3* p, int n) {
  if (n < 3) return 0;
  Vec3 d;
  VecSub(&p[n - 1], &p[0], &d);
  double dd = VecDot(&d, &d);
  double worst = 0;
  for (int i = 1; i < n - 1; ++i) {
    Vec3 q, f;
    VecSub(&p[i], &p[0], &q);
    double u = dd > 0 ? VecDot(&q, &d) / dd : 0;
    if (u < 0) u = 0;
    if (u > 1) u = 1;
    VecAddScaled(&p[0], &d, u, &f);
    double dist = VecDistance(&p[i], &f);
    if (dist > worst) worst = dist;
  }
  return worst;
}
}  // namespace

void BernsteinDotProduct(const double* a, int n, const double* b, int m, double* out) {
  DotProduct(a, n, b, m, 4, out);
}
void BernsteinDotProduct2D(const double* a, int n, const double* b, int m, double* out) {
  DotProduct(a, n, b, m, 3, out);
}

double RationalPolygonFlatness(const double* points, int n) {
  ScratchOf<Vec3, 32> s(n);
  if (!s.ok()) return -1;
  Vec3* p = s.get();
  for (int i = 0; i < n; ++i) {
    double w = points[4 * i + 3];
    if (!(w > gTolBase)) return -1;  // also NaN
    p[i] = {points[4 * i] / w, points[4 * i + 1] / w, points[4 * i + 2] / w};
  }
  return ChordDistanceMax(p, n);
}

double PolygonFlatness(const Vec3* points, int n) { return ChordDistanceMax(points, n); }
