// Small root solvers (linear, quadratic, Bernstein quadratic, stationary points of a ratio of
// quadratics) and the rational and power-form derivative conversions.
#include <cmath>
#include <utility>

#include "kernel/bspline.h"

// Solves a*t + b = 0. Returns -1 when both coefficients vanish and any t fits, 0 when only a does.
// The tolerance is absolute, so coefficients should be scaled beforehand. multiplicity may be
// null.
int SolveLinear(double a, double b, double* root, int* multiplicity) {
  if (std::fabs(a) <= gTolDist) return std::fabs(b) <= gTolDist ? -1 : 0;
  *root = -b / a;
  if (multiplicity) *multiplicity = 1;
  return 1;
}

// Returns -1 when all coefficients vanish, otherwise the number of real roots, with two roots in
// ascending order. Entries beyond that number are not set.
int SolveQuadratic(double a, double b, double c, double roots[2], int mult[2]) {
  double sum = std::fabs(a) + std::fabs(b) + std::fabs(c);
  if (sum <= gTolDist) return -1;
  // Dividing by the sum leaves the roots alone but makes the tolerances below relative to the size
  // of the coefficients.
  a /= sum;
  b /= sum;
  c /= sum;
  if (std::fabs(a) <= gTolBase) return SolveLinear(b, c, &roots[0], &mult[0]);
  if (std::fabs(b) > gTolBase) {
    double h = b / 2, disc = h * h - a * c;
    // This comes before the sign test so that a slightly negative discriminant still counts as a
    // touching double root.
    if (std::fabs(disc) < std::fabs(a) * gTolBase / 2) {
      roots[0] = -h / a;
      mult[0] = 2;
      return 1;
    }
    if (disc < 0) return 0;
    // The stable pair: the larger-magnitude root from q, the other from the product c / a.
    double q = -(h + std::copysign(std::sqrt(disc), h));
    // For 2, -6, 4 the scaled values are 1/6, -1/2, 1/3, so h = -1/4, the root of disc is 1/12 and
    // q = 1/3. That gives 2 and 1, then swapped. Since h is not near zero here, neither is q, and
    // c / q is well defined.
    double r1 = q / a, r2 = c / q;
    if (r1 > r2) std::swap(r1, r2);
    roots[0] = r1;
    roots[1] = r2;
    mult[0] = mult[1] = 1;
    return 2;
  }
  if (std::fabs(c) <= gTolBase) {
    roots[0] = 0;
    mult[0] = 2;
    return 1;
  }
  // Without a linear term, a*t*t = -c has real roots only when a and c differ in sign.
  if ((c > 0) == (a > 0)) return 0;
  double r = std::sqrt(-c / a);
  roots[0] = -r;
  roots[1] = r;
  mult[0] = mult[1] = 1;
  return 2;
}

int SolveBernsteinQuadratic(double b0, double b1, double b2, double roots[2], int mult[2]) {
  double sum = std::fabs(b0) + std::fabs(b1) + std::fabs(b2);
  if (sum <= gTolDist) return -1;
  b0 /= sum;
  b1 /= sum;
  b2 /= sum;
  const double eps = 10 * gTolBase;
  // A vanishing end coefficient means a root exactly at 0 or 1. Recording it as such keeps
  // rounding from pushing it outside the interval.
  bool z0 = std::fabs(b0) <= eps, z1 = std::fabs(b1) <= eps, z2 = std::fabs(b2) <= eps;
  if (z0 && z2) {  // 2*b1*t*(1 - t)
    roots[0] = 0;
    roots[1] = 1;
    mult[0] = mult[1] = 1;
    return 2;
  }
  if (z0 || z2) {
    double exact = z0 ? 0.0 : 1.0;
    if (z1) {
      roots[0] = exact;
      mult[0] = 2;
      return 1;
    }
    // The remaining linear factor: 2*b1 + (b2 - 2*b1)*t after t, or b0 + (2*b1 - b0)*t after (1 - t).
    double den = z0 ? 2 * b1 - b2 : b0 - 2 * b1;
    // For 0, 1/3, -2/3 the numerator is 2/3 and the denominator 4/3, giving a second root at 0.5
    // beside the one at 0.
    double num = z0 ? 2 * b1 : b0;
    int n = 1;
    roots[0] = exact;
    mult[0] = 1;
    // A vanishing denominator leaves a constant factor, which adds no further root.
    if (std::fabs(den) > gTolBase) {
      roots[1] = num / den;
      mult[1] = 1;
      n = 2;
      if (roots[1] < roots[0]) {
        std::swap(roots[0], roots[1]);
      }
    }
    return n;
  }
  return SolveQuadratic(b0 - 2 * b1 + b2, 2 * (b1 - b0), b0, roots, mult);
}

int RatioStationaryPoints(double p2, double p1, double p0, double q2, double q1, double q0, double roots[2],
                          int mult[2]) {
  double sp = std::fabs(p2) + std::fabs(p1) + std::fabs(p0);
  double sq = std::fabs(q2) + std::fabs(q1) + std::fabs(q0);
  // Scaling each polynomial by its own positive sum only multiplies the ratio by a constant, so
  // the stationary points stay put. The guards avoid dividing by zero for an all-zero polynomial.
  if (sp > 0) {
    p2 /= sp;
    p1 /= sp;
    p0 /= sp;
  }
  if (sq > 0) {
    q2 /= sq;
    q1 /= sq;
    q0 /= sq;
  }
  // p'q - pq': the cubic terms cancel.
  return SolveQuadratic(p2 * q1 - p1 * q2, 2 * (p2 * q0 - p0 * q2), p1 * q0 - p0 * q1, roots, mult);
}

// Compares interior stationary points only, so the values at 0 and 1 are left to the caller.
// Returns 0 with *t unset when none qualifies, also for a constant ratio. *t is not clamped and
// may exceed the interval by the tolerance.
int MinQuadraticRatio(double p2, double p1, double p0, double q2, double q1, double q0, double* t) {
  double roots[2];
  int mult[2];
  int n = RatioStationaryPoints(p2, p1, p0, q2, q1, q0, roots, mult);
  int found = 0;
  double best = 0;
  for (int i = 0; i < n; ++i) {
    double r = roots[i];
    if (r < -gTolBase || r > 1 + gTolBase) continue;
    double q = (q2 * r + q1) * r + q0;
    if (q == 0) continue;
    double v = ((p2 * r + p1) * r + p0) / q;
    if (!found || v < best) {
      best = v;
      *t = r;
      found = 1;
    }
  }
  return found;
}

namespace {
double Binom(int n, int k) {
  double r = 1;
  // Multiplying before dividing keeps each step a whole number: Binom(4, 2) runs 1, 3, 6.
  for (int i = 1; i <= k; ++i) r = r * (n - k + i) / i;
  return r;
}
}  // namespace

// A holds order + 1 blocks of four: weighted x, y, z and the weight, each block one derivative
// higher. A weight that is not clearly positive gives 0 and leaves out untouched.
int RationalDerivatives(const double* A, int order, Vec3* out) {
  double w0 = A[3];
  if (w0 <= gTolBase) return 0;
  for (int k = 0; k <= order; ++k) {
    Vec3 v = {A[4 * k], A[4 * k + 1], A[4 * k + 2]};
    // The product rule solved for the newest derivative: for k = 2, A2 - 2*w1*out[1] - w2*out[0],
    // over w0. Ascending k is essential, as the lower results are reused.
    for (int i = 1; i <= k; ++i) VecAddScaled(&v, &out[k - i], -Binom(k, i) * A[4 * i + 3], &v);
    out[k] = {v.x / w0, v.y / w0, v.z / w0};
  }
  return 1;
}

int RationalDerivatives2D(const double* A, int order, Vec2* out) {
  double w0 = A[2];
  // Unlike the 3-D form, this one accepts negative weights and refuses only those near zero.
  if (std::fabs(w0) <= gTolBase) return 0;
  for (int k = 0; k <= order; ++k) {
    Vec2 v = {A[3 * k], A[3 * k + 1]};
    for (int i = 1; i <= k; ++i) Vec2AddScaled(&v, &out[k - i], -Binom(k, i) * A[3 * i + 2], &v);
    out[k] = {v.x / w0, v.y / w0};
  }
  return 1;
}

namespace {
void Quadratic(const double* c, int dim, double t, int order, double* out) {
  for (int k = 0; k <= order; ++k) {
    for (int j = 0; j < dim; ++j) {
      double c0 = c[j], c1 = c[dim + j], c2 = c[2 * dim + j];
      // Stays zero for the third and higher derivatives of a quadratic.
      double v = 0;
      if (k == 0) v = (c2 * t + c1) * t + c0;
      else if (k == 1) v = 2 * c2 * t + c1;
      else if (k == 2) v = 2 * c2;
      out[k * dim + j] = v;
    }
  }
}
}  // namespace

// Values 1, 3, 2 become 1, 4, -3, which sum to 2 at t = 1. out must not overlap Q, because the
// middle entry is written before Q's is read again.
void QuadraticPowerForm(const double* Q, int dim, double* out) {
  for (int j = 0; j < dim; ++j) {
    out[j] = Q[j];
    out[dim + j] = 2 * (Q[dim + j] - Q[j]);
    out[2 * dim + j] = Q[2 * dim + j] - 2 * Q[dim + j] + Q[j];
  }
}

// Four components per block suit RationalDerivatives, and the three of the 2-D form suit
// RationalDerivatives2D.
void QuadraticDerivatives(const double* c, double t, int order, double* out) { Quadratic(c, 4, t, order, out); }
void QuadraticDerivatives2D(const double* c, double t, int order, double* out) { Quadratic(c, 3, t, order, out); }
