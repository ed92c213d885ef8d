// Knot spans and span windows: locating a parameter, Boehm insertion, Bezier extraction, de Boor
// evaluation with derivatives and trimming, all through the blossom of one polynomial piece.
#include <cmath>
#include <cstring>

#include "kernel/bspline.h"
#include "kernel/scratch.h"

int KnotSpanLocate(int count, int order, const double* knots, CurvePosition* pos) {
  double t = pos->t;
  if (!(t >= knots[order - 1] && t <= knots[count])) return 0;  // NaN is outside too
  int s = pos->span;
  if (s < order - 1) s = order - 1;
  if (s > count - 1) s = count - 1;
  while (s < count - 1 && t >= knots[s + 1]) ++s;
  while (s >= order && t < knots[s]) --s;
  pos->span = s;
  return 1;
}

void KnotLimits(int count, int order, const double* knots, CurvePosition* start, CurvePosition* end) {
  if (start) *start = {knots[order - 1], order - 1};
  if (end) *end = {knots[count], count - 1};
}

void InsertKnotInWindow(const double* points, int k, const double* knots, int dim, double t, double* out) {
  Scratch s(long(k + 1) * dim);
  if (!s.ok()) return;
  double* o = s.get();
  for (int j = 0; j < dim; ++j) {
    o[j] = points[j];
    o[k * dim + j] = points[(k - 1) * dim + j];
  }
  for (int i = 1; i <= k - 1; ++i) {
    double den = knots[i + k - 1] - knots[i];
    double a = std::fabs(den) <= gTolBase ? 0.5 : (t - knots[i]) / den;
    for (int j = 0; j < dim; ++j) o[i * dim + j] = (1 - a) * points[(i - 1) * dim + j] + a * points[i * dim + j];
  }
  std::memcpy(out, o, sizeof(double) * (k + 1) * dim);
}

namespace {
// The blossom of the piece on the window's span [knots[k-1], knots[k]] at the k - 1 arguments args:
// de Boor's triangle with argument args[r - 1] on level r. With all arguments equal to t it is the
// point at t; with a..a b..b it is a Bezier point of the span. Knot gaps within gTolBase blend
// half and half, as a zero-length span has no better answer.
void Blossom(const double* points, int k, const double* knots, int dim, const double* args, double* out) {
  Scratch s(long(k) * dim);
  if (!s.ok()) return;
  double* d = s.get();
  std::memcpy(d, points, sizeof(double) * k * dim);
  int p = k - 1;
  for (int r = 1; r <= p; ++r) {
    double x = args[r - 1];
    for (int j = p; j >= r; --j) {
      double den = knots[j + p + 1 - r] - knots[j];
      double a = std::fabs(den) <= gTolBase ? 0.5 : (x - knots[j]) / den;
      for (int c = 0; c < dim; ++c) d[j * dim + c] = (1 - a) * d[(j - 1) * dim + c] + a * d[j * dim + c];
    }
  }
  std::memcpy(out, d + p * dim, sizeof(double) * dim);
}
}  // namespace

void SpanToBezier(const double* points, int k, const double* knots, int dim, double* out) {
  Scratch args(k > 1 ? k - 1 : 1);
  if (!args.ok()) return;
  double a = knots[k - 1], b = knots[k];
  for (int j = 0; j < k; ++j) {
    for (int i = 0; i < k - 1; ++i) args.get()[i] = i < k - 1 - j ? a : b;
    Blossom(points, k, knots, dim, args.get(), out + j * dim);
  }
}

// The r-th derivative: p - r blending levels, then r difference levels, times p!/(p - r)!.
void DeBoorTable(const double* points, int k, const double* knots, int dim, double t, int nder, double* out) {
  int p = k - 1;
  Scratch s(long(k) * dim);
  if (!s.ok()) return;
  double* d = s.get();
  for (int r = 0; r <= nder; ++r) {
    if (r > p) {
      for (int c = 0; c < dim; ++c) out[r * dim + c] = 0;
      continue;
    }
    std::memcpy(d, points, sizeof(double) * k * dim);
    for (int level = 1; level <= p; ++level) {
      bool blend = level <= p - r;
      for (int j = p; j >= level; --j) {
        double den = knots[j + p + 1 - level] - knots[j];
        bool tiny = std::fabs(den) <= gTolBase;
        for (int c = 0; c < dim; ++c) {
          double lo = d[(j - 1) * dim + c], hi = d[j * dim + c];
          if (blend) {
            double a = tiny ? 0.5 : (t - knots[j]) / den;
            d[j * dim + c] = (1 - a) * lo + a * hi;
          } else {
            d[j * dim + c] = tiny ? hi - lo : (hi - lo) / den;
          }
        }
      }
    }
    double f = 1;
    for (int i = 0; i < r; ++i) f *= p - i;
    for (int c = 0; c < dim; ++c) out[r * dim + c] = f * d[p * dim + c];
  }
}

void SpanDerivatives(const double* points, int k, const double* knots, int dim, double t, int nder, double* out) {
  DeBoorTable(points, k, knots, dim, t, nder, out);
}

void NurbsSpanBezier(const double* ctrl, int order, const double* knots, int dim, int span, double* out) {
  int first = span - order + 1;
  SpanToBezier(ctrl + first * dim, order, knots + first, dim, out);
}

// The clamped B-spline over [start.t, end.t]: knots a (order times), the inner knots, b (order times);
// each control point is the blossom of its k - 1 consecutive knots, evaluated on a piece the point's
// basis function covers.
int NurbsTrim(const double* points, int k, const double* knots, int dim, const CurvePosition* start,
              const CurvePosition* end, int count, double* outPoints, double* outKnots) {
  CurvePosition s0 = start ? *start : CurvePosition{knots[k - 1], k - 1};
  CurvePosition e0 = end ? *end : CurvePosition{knots[count], count - 1};
  if (!KnotSpanLocate(count, k, knots, &s0) || !KnotSpanLocate(count, k, knots, &e0)) return 0;
  int s = s0.span, e = e0.span;
  if (e > s && std::fabs(knots[e] - e0.t) <= gTolBase) --e;  // an end on a knot belongs to the span before
  if (!(s0.t + gTolBase < e0.t)) return 0;
  int p = k - 1, n = e - s + k, nk = n + k;
  for (int i = 0; i < k; ++i) {
    outKnots[i] = s0.t;
    outKnots[nk - 1 - i] = e0.t;
  }
  for (int m = 1; m <= e - s; ++m) outKnots[p + m] = knots[s + m];
  Scratch args(k > 1 ? p : 1);
  if (!args.ok()) return 0;
  for (int i = 0; i < n; ++i) {
    for (int j = 0; j < p; ++j) args.get()[j] = outKnots[i + 1 + j];
    // A refined span among i .. i + p with length, mapped to the original span it lies in.
    int lo = i > p ? i : p, hi = i + p < p + e - s ? i + p : p + e - s;
    int pick = lo;
    for (int jr = lo; jr <= hi; ++jr) {
      if (outKnots[jr + 1] - outKnots[jr] > gTolBase) {
        pick = jr;
        break;
      }
    }
    int J = s + (pick - p);
    Blossom(points + (J - p) * dim, k, knots + (J - p), dim, args.get(), outPoints + i * dim);
  }
  return n;
}

void ArcKnotVector(int count, double* knots) {
  static const double k3[] = {0, 0, 0, 1, 1, 1};
  static const double k5[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1};
  static const double k9[] = {0, 0, 0, 0.5, 0.5, 1, 1, 1.5, 1.5, 2, 2, 2};
  const double* src = count == 9 ? k9 : count == 5 ? k5 : k3;
  int n = count == 9 ? 12 : count == 5 ? 8 : 6;
  std::memcpy(knots, src, sizeof(double) * n);
}
