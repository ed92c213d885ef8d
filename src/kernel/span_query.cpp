// Span questions: control-polygon class and tangent-triangle measure, scalar Bernstein minima by
// Newton and subdivision, and the foot of a point on a 2-D span. Every subdivision is depth-bounded.
#include "kernel/span_query.h"

#include <cmath>

#include "kernel/scratch.h"

namespace {
constexpr int kMaxDepth = 40;
double Cross(const Vec2& a, const Vec2& b) { return a.x * b.y - a.y * b.x; }
// Comes out multiplied by both weights, which saves a division and, with positive weights, keeps
// the direction but not the length.
Vec2 Edge(const double* P, int i) {
  const double* a = P + 3 * (i - 1);
  const double* b = P + 3 * i;
  return {a[2] * b[0] - b[2] * a[0], a[2] * b[1] - b[2] * a[1]};
}
}  // namespace

int IsNonRational2D(const double* pts, int n) {
  for (int i = 0; i < n; ++i)
    if (!(std::fabs(pts[3 * i + 2] - 1) <= gTolBase)) return 0;
  return 1;
}

double ChordDeviation2D(const Vec2* p, int n) {
  if (n < 3) return 0;
  Vec2 d = {p[n - 1].x - p[0].x, p[n - 1].y - p[0].y}, u;
  if (!Vec2Normalize(&d, &u)) return -1;
  double worst = 0;
  for (int i = 1; i < n - 1; ++i) {
    double dist = std::fabs((p[i].x - p[0].x) * u.y - (p[i].y - p[0].y) * u.x);
    if (dist > worst) worst = dist;
  }
  return worst;
}

// cls enters as a hint and leaves as 1 for counter-clockwise turning, -1 for clockwise, 0 for
// straight or mixed, 2 or -2 for edges spread over about half a turn or more. The path (0,0),
// (1,0), (1,1), (0,1) gives 2: its last edge is opposite to the first.
void ClassifyControlPolygon(const double* P, int n, int* cls, Vec2 bounds[2]) {
  if (n < 2) {
    bounds[0] = bounds[1] = {0, 0};
    return;
  }
  if (n == 2) {
    bounds[0] = bounds[1] = Edge(P, 1);
  } else if (*cls == 1) {
    // A hint of 1 or -1 vouches for one-way turning, so the end edges alone give the cone.
    bounds[0] = Edge(P, 1);
    bounds[1] = Edge(P, n - 1);
    if (Cross(bounds[0], bounds[1]) < 0) *cls = 2;
  } else if (*cls == -1) {
    bounds[0] = Edge(P, n - 1);
    bounds[1] = Edge(P, 1);
    if (Cross(bounds[0], bounds[1]) < 0) *cls = -2;
  } else {
    *cls = 0;
    Vec2 e0 = {0, 0}, lastNorm = {0, 0};
    int f = -1, L = -1;
    for (int i = 1; i < n && f < 0; ++i) {
      Vec2 e = Edge(P, i);
      if (Vec2NormalizeL1(&e, &e0)) f = i;
    }
    if (f < 0) {
      bounds[0] = bounds[1] = {0, 0};
      return;
    }
    lastNorm = e0;
    for (int i = f + 1; i < n && *cls == 0; ++i) {
      Vec2 e = Edge(P, i), u;
      if (!Vec2NormalizeL1(&e, &u)) continue;
      lastNorm = u;
      double c = Cross(e0, u);
      if (c > gTolBase) {
        *cls = 1;
        bounds[0] = e0;
        bounds[1] = u;
        L = i;
      } else if (c < -gTolBase) {
        *cls = -1;
        bounds[0] = u;
        bounds[1] = e0;
        L = i;
      }
    }
    if (L < 0) {
      // No edge turned. If the last one runs back, the bounds are opposed, which SpanMeasure tells
      // from straight by the dot product.
      bounds[0] = lastNorm;
      bounds[1] = e0;
    } else {
      // Later edges widen the cone on the side where they leave it; one outside both bounds, or
      // nearly opposite to one, makes the class full.
      for (int i = L + 1; i < n && std::abs(*cls) <= 1; ++i) {
        Vec2 e = Edge(P, i), prev = Edge(P, i - 1);
        double c1 = Cross(bounds[0], e), c2 = Cross(e, bounds[1]);
        int full = *cls > 0 ? 2 : -2;
        if (c1 > 0 && c2 > 0) {
        } else if (c1 > 0) {
          bounds[1] = e;
          if (c1 <= gTolBase) *cls = full;
        } else if (c2 > 0) {
          bounds[0] = e;
          if (c2 <= gTolBase) *cls = full;
        } else {
          *cls = full;
        }
        if (std::abs(*cls) == 1) {
          double c = Cross(prev, e);
          // A turn against the sense, or none, ends the class but not the loop: the bounds must
          // still take in the remaining edges.
          if (*cls == 1 && c < gTolBase) *cls = 0;
          else if (*cls == -1 && c > -gTolBase) *cls = 0;
        }
      }
    }
  }
  if (std::abs(*cls) <= 1) {
    for (int i = 0; i < 2; ++i) {
      Vec2 u;
      if (Vec2Normalize(&bounds[i], &u)) bounds[i] = u;
    }
  }
}

// Height of the tangent triangle over the chord; -1 asks for halving. Chord (2,0) with unit bounds
// along (1,-1) and (1,1) gives sqrt(2) * sqrt(2) / (2 * 1) = 1, the depth of the corner (1,-1).
double SpanMeasure(const Vec2* start, const Vec2* end, const int* cls, const Vec2 bounds[2]) {
  if (std::abs(*cls) >= 2) return -1;
  Vec2 c = {end->x - start->x, end->y - start->y};
  double L = Vec2Length(&c), x = Cross(bounds[0], bounds[1]);
  // For a small turn the height tends to L * x / 4; opposed or zero bounds limit nothing, so the
  // chord length stands in.
  if (x <= gTolDist) return Vec2Dot(&bounds[0], &bounds[1]) > 0 ? L * x / 4 : L;
  return Cross(c, bounds[1]) * Cross(bounds[0], c) / (L * x);
}

double ClassifyAndMeasureSpan(const double* pts, int n, const Vec2* start, const Vec2* end, int* cls) {
  Vec2 bounds[2];
  ClassifyControlPolygon(pts, n, cls, bounds);
  return SpanMeasure(start, end, cls, bounds);
}

namespace {
int ControlExtreme(const double* pairs, int n, bool wantMax, double* value, int* index) {
  int best = -1;
  double bv = 0;
  for (int i = 0; i < n; ++i) {
    double w = pairs[2 * i + 1];
    if (!(w >= gTolBase)) return 0;
    double f = pairs[2 * i] / w;
    bool better = best < 0 || (wantMax ? f > bv : f < bv);
    if (!better && i == n - 1 && f == bv) better = true;  // the last index wins a tie with the end
    if (better) {
      best = i;
      bv = f;
    }
  }
  *value = bv;
  *index = best;
  return best >= 0;
}
}  // namespace

int MinControlValue(const double* pairs, int n, double* value, int* index) {
  return ControlExtreme(pairs, n, false, value, index);
}
int MaxControlValue(const double* pairs, int n, double* value, int* index) {
  return ControlExtreme(pairs, n, true, value, index);
}

// Runs Newton on w * v1 - w1 * v, the numerator of the derivative of v / w, so it finds minima and
// maxima alike. t is written on every return, value only on success.
int NewtonExtremum(const double* pairs, int n, double t0, double* t, double* value) {
  double u = t0, d[6];
  for (int it = 0; it < 10; ++it) {
    BezierDerivatives(pairs, n, 2, u, 2, d);
    double v = d[0], w = d[1], v1 = d[2], w1 = d[3], v2 = d[4], w2 = d[5];
    double den = w * v2 - w2 * v;
    if (den == 0 || !std::isfinite(den)) {
      *t = u;
      return 0;
    }
    double dt = -(w * v1 - w1 * v) / den;
    u += dt;
    if (u > 1) {
      *t = 1;
      return 0;
    }
    if (u < 0) {
      *t = 0;
      return 0;
    }
    if (std::fabs(dt) <= gTolFine) {
      *t = u;
      if (value) {
        BezierDerivatives(pairs, n, 2, u, 0, d);
        *value = d[1] != 0 ? d[0] / d[1] : 0;
      }
      return 1;
    }
  }
  *t = u;
  return 0;
}

namespace {
// Finds some point at or below level, not necessarily the one of smallest t: a Newton minimum is
// taken as it comes.
int Below(const double* pairs, int n, double level, double lo, double hi, double* t, double* value, int depth) {
  double mv;
  int mi;
  if (!MinControlValue(pairs, n, &mv, &mi) || mv > level) return 0;
  // The function attains its end control values, so a least value there is a real point; an inner
  // one is merely a lower bound.
  if (mi == 0 || mi == n - 1) {
    *t = mi == 0 ? lo : hi;
    *value = mi == 0 ? pairs[0] / pairs[1] : pairs[2 * (n - 1)] / pairs[2 * (n - 1) + 1];
    return 1;
  }
  double u, v = 0;
  if (NewtonExtremum(pairs, n, double(mi) / (n - 1), &u, &v) && v <= level) {
    *t = lo + u * (hi - lo);
    *value = v;
    return 1;
  }
  if (depth >= kMaxDepth) return 0;
  // A split at an end would hand the same function down again: halve instead.
  if (!(u > 1e-3 && u < 1 - 1e-3)) u = 0.5;
  // The halves share their middle pair: n = 4 needs 7 pairs, and the right half starts at pair 3.
  Scratch s(2L * (2 * n - 1));
  if (!s.ok()) return 0;
  BezierSplit(pairs, n, 2, u, s.get());
  double mid = lo + u * (hi - lo);
  if (Below(s.get(), n, level, lo, mid, t, value, depth + 1)) return 1;
  return Below(s.get() + 2 * (n - 1), n, level, mid, hi, t, value, depth + 1);
}
}  // namespace

int FirstPointBelow(const double* pairs, int n, double level, double lo, double hi, double* t, double* value) {
  return Below(pairs, n, level, lo, hi, t, value, 0);
}

int InDirectionWedge(const Vec2 bounds[2], const Vec2* v, double tol) {
  return !(Cross(bounds[0], *v) < -tol || Cross(*v, bounds[1]) < -tol);
}

// The tangents stay in the cone, so a point of the span lies in the parallelogram with start and
// end as opposite corners. Start (0,0), end (2,1) and bounds (1,0), (0,1) give the box 0..2 by
// 0..1.
int InTangentWindow(const Vec2* start, const Vec2* end, const Vec2 bounds[2], const Vec2* P, double tol) {
  Vec2 a = {P->x - start->x, P->y - start->y}, b = {end->x - P->x, end->y - P->y};
  return InDirectionWedge(bounds, &a, tol) && InDirectionWedge(bounds, &b, tol);
}

int FootStartGuess(const double* span, int order, const Vec2* P, double* u) {
  Vec2 s, e;
  if (!SpanStartPoint2D(span, order, 0, &s) || !SpanEndPoint2D(span, order, 0, &e)) return 0;
  if (Vec2Distance(&s, &e) <= gTolDist) {
    *u = 0.5;
    return 1;
  }
  double c = ProjectOnLine2D(&s, &e, P, nullptr);
  double w0 = span[2], w1 = span[3 * (order - 1) + 2];
  double den = (1 - c) * w0 + w1 * c;
  *u = den != 0 ? w1 * c / den : c;
  return 1;
}

// Seeks the u where the line from P meets the tangent at a right angle. After a 0, u still
// matters: well outside [0,1] the foot lies off the span, while a run held at an end leaves 0 or
// 1, which NearestRec still tests.
int FootNewton(const double* span, int order, const Vec2* P, double* u) {
  double x = 0;
  if (!FootStartGuess(span, order, P, &x)) x = 0;
  for (int it = 0; it < 10; ++it) {
    Vec2 v[3];
    if (!EvalSpan2D(span, order, 0, x, 2, v)) {
      *u = x;
      return 0;
    }
    Vec2 D = {v[0].x - P->x, v[0].y - P->y};
    double f = Vec2Dot(&v[1], &D), fp = Vec2Dot(&v[1], &v[1]) + Vec2Dot(&v[2], &D);
    if (std::fabs(fp) <= gTolDist) fp = Vec2Dot(&v[1], &v[1]);
    if (!(std::fabs(fp) > gTolDist)) {
      *u = x;
      return 0;
    }
    double du = -f / fp;
    x += du;
    // Tested before the clamp, which would hide it; the first step may overshoot because the guess
    // is rough.
    if (it > 0 && (x > 1.2 || x < -0.2)) {
      *u = x;
      return 0;
    }
    if (x < 0) x = 0;
    if (x > 1) x = 1;
    if (std::fabs(du) <= gTolBase) {
      *u = x;
      return 1;
    }
  }
  *u = x;
  return 0;
}

namespace {
// Stops at the first foot within tol, left piece first, so it need not be the nearest of several.
// S and E are the ends of this piece.
int NearestRec(const double* span, int order, const Vec2* P, double tol, double lo, double hi, int hint,
               const Vec2& S, const Vec2& E, int depth, double* t, double* dist) {
  if (depth > kMaxDepth) return 0;
  int cls = hint;
  Vec2 bounds[2];
  ClassifyControlPolygon(span, order, &cls, bounds);
  double u = 0.5;
  if (std::abs(cls) <= 1) {
    if (!InTangentWindow(&S, &E, bounds, P, tol)) return 0;
    int ok = FootNewton(span, order, P, &u);
    if (!ok && !(u >= -gTolBase && u <= 1 + gTolBase)) {
      // A one-way piece gets a few more splits to give Newton a better start; deeper down a miss
      // is final.
      if (depth > 3) return 0;
      u = 0.5;
    } else {
      Vec2 X;
      if (!SpanPoint2D(span, order, 0, u, &X)) return 0;
      if (std::fabs(P->x - X.x) + std::fabs(P->y - X.y) <= tol) {
        if (t) *t = lo + u * (hi - lo);
        if (dist) *dist = Vec2Distance(P, &X);
        return 1;
      }
      if (depth > 3) return 0;
      // Leaves both pieces at least a tenth of the window, so that each split makes progress.
      if (u < 0.1) u = 0.1;
      if (u > 0.9) u = 0.9;
    }
  }
  Scratch s(3L * (2 * order - 1));
  if (!s.ok()) return 0;
  BezierSplit(span, order, 3, u, s.get());
  Vec2 M;
  if (!SpanEndPoint2D(s.get(), order, 0, &M)) return 0;
  double mid = lo + u * (hi - lo);
  // Pieces of a one-way polygon turn the same way, so the class passes down and spares the full
  // scan.
  int h = std::abs(cls) == 1 ? cls : 0;
  if (NearestRec(s.get(), order, P, tol, lo, mid, h, S, M, depth + 1, t, dist)) return 1;
  return NearestRec(s.get() + 3 * (order - 1), order, P, tol, mid, hi, h, M, E, depth + 1, t, dist);
}
}  // namespace

// Returns 0 when no foot within tol is found; t and dist may be null and are written on success
// alone.
int NearestOnSpan2D(const double* span, int order, double d, const Vec2* P, double tol, double lo, double hi,
                    double* t, double* dist) {
  Vec2 S, E;
  if (!SpanStartPoint2D(span, order, d, &S) || !SpanEndPoint2D(span, order, d, &E)) return 0;
  return NearestRec(span, order, P, tol, lo, hi, 0, S, E, 0, t, dist);
}
