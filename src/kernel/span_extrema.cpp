// Extrema of scalar rational Bernstein functions (the global one by branch and bound, every local
// one as records) and the nearest foot of a point on a 2-D span through its squared distance.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/arc2d.h"
#include "kernel/scratch.h"
#include "kernel/spans2d.h"

namespace {
constexpr int kMaxDepth = 60;
double F(const double* pairs, int i) { return pairs[2 * i] / pairs[2 * i + 1]; }
void FreeExtremumFn(void* e) { FreeMemory(e); }

// A split strictly inside, so that every level hands a smaller function down.
double Inside(double u) { return u > 1e-3 && u < 1 - 1e-3 ? u : 0.5; }

// Branch and bound: sub is the part of whole over lo .. hi, and the whole recursion shares best
// and tBest. A result of 1 only means that this part is finished; 0 means that scratch memory ran
// out.
int ExtremumRec(const double* sub, int n, const double* whole, int wantMax, double lo, double hi, double* tBest,
                double* best, int depth) {
  double v;
  int i;
  if (!(wantMax ? MaxControlValue(sub, n, &v, &i) : MinControlValue(sub, n, &v, &i))) return 1;
  // With positive weights the function stays within the range of its control values, so v limits
  // what this part can reach. Once the best maximum is 5, a part whose largest control value is 5
  // is dropped.
  if (wantMax ? *best + gTolDist >= v : *best - gTolDist <= v) return 1;
  if (depth >= kMaxDepth) return 1;
  // Newton's stationary point is split at whenever it lies inside: the value there updates the best
  // exactly. (Keeping it only a control step away from the ends would discard it for every quadratic.)
  double step = (hi - lo) / (n - 1), guess = lo + i * step, t;
  if (!NewtonExtremum(whole, n, guess, &t, nullptr) || !(lo < t && t < hi)) t = guess;
  double u = Inside((t - lo) / (hi - lo));
  // Inside may have moved u to the middle, so t is computed again to match the place really split.
  t = lo + u * (hi - lo);
  Scratch s(2L * (2 * n - 1));
  if (!s.ok()) return 0;
  BezierSplit(sub, n, 2, u, s.get());
  // Both halves share pair n - 1, which holds the function at t. For n = 3 the split fills 5 pairs
  // and the right half starts at pair 2.
  double at = F(s.get(), n - 1);
  if (wantMax ? at > *best : !(at > *best)) {
    *best = at;
    *tBest = t;
  }
  if (!ExtremumRec(s.get(), n, whole, wantMax, lo, t, tBest, best, depth + 1)) return 0;
  return ExtremumRec(s.get() + 2 * (n - 1), n, whole, wantMax, t, hi, tBest, best, depth + 1);
}

// Works on local parameters 0 .. 1 and maps them to t0 .. t1 for the records. Left part, split
// point and right part must keep this order, because AddCurveExtremum adds nothing that is not
// beyond the last record.
void InteriorRec(const double* pairs, int n, double t0, double t1, int id, List* out, int depth) {
  double max, min;
  int imax, imin;
  if (!ControlValueRange(pairs, n, &max, &imax, &min, &imin)) return;
  // A part too short, too level or too deep counts as constant: both ends are recorded with kind 0
  // and the start value.
  if (!(t1 - t0 > gTolDist && max - min > gTolDist) || depth >= kMaxDepth) {
    AddCurveExtremum(out, t0, id, F(pairs, 0), 0);
    AddCurveExtremum(out, t1, id, F(pairs, 0), 0);
    return;
  }
  // Newton starts from the extreme control value nearer the middle: for n = 5, imin = 1 scores 2
  // and imax = 4 scores 4, so the minimum is tried.
  int i = std::abs(n - 2 * imin - 1) < std::abs(n - 2 * imax - 1) ? imin : imax;
  double u = 0, value = 0;
  int converged = NewtonExtremum(pairs, n, double(i) / (n - 1), &u, &value);
  // An extremum found at an end is no interior one, and a split there would hand the same function
  // down again: both that and a failure halve. A recorded one lies at an end of both parts below.
  bool recorded = converged && u > gTolBase && u < 1 - gTolBase;
  if (!recorded) u = 0.5;
  Scratch s(2L * (2 * n - 1));
  if (!s.ok()) return;
  BezierSplit(pairs, n, 2, u, s.get());
  double t = t0 + u * (t1 - t0);
  InteriorRec(s.get(), n, t0, t, id, out, depth + 1);
  if (recorded) AddCurveExtremum(out, t, id, value, i == imin ? -1 : 1);
  InteriorRec(s.get() + 2 * (n - 1), n, t, t1, id, out, depth + 1);
}

int Sign(double v) { return v > gTolBase ? 1 : v < -gTolBase ? -1 : 0; }
}  // namespace

// Returns 1 when the control values turn back and their extremes are not at opposite ends. With
// weights 1, the values 0, 2, 1 rise and then fall, imax is 1 and imin 0, so the result is 1.
// Unsuitable weights return 0 before any output is set.
int ControlValueRange(const double* p, int n, double* max, int* imax, double* min, int* imin) {
  if (n < 2 || !(p[1] > gTolBase) || !(p[3] > gTolBase)) return 0;
  for (int i = 2; i < n; ++i)
    if (!(p[2 * i + 1] >= gTolBase)) return 0;
  *max = *min = F(p, 0);
  *imax = *imin = 0;
  int dir = 0;  // +1 rising, -1 falling
  bool reversal = false;
  double f1 = F(p, 1);
  if (n > 2) {
    if (f1 > *max + gTolDist) {
      *max = f1;
      *imax = 1;
      dir = 1;
    } else if (f1 < *min - gTolDist) {
      *min = f1;
      *imin = 1;
      dir = -1;
    }
  }
  for (int i = 2; i < n - 1; ++i) {
    double f = F(p, i), prev = F(p, i - 1);
    if ((dir < 0 && f > prev + gTolDist) || (dir > 0 && f < prev - gTolDist)) reversal = true;
    if (f > *max) {
      *max = f;
      *imax = i;
      dir = 1;
    } else if (f < *min) {
      *min = f;
      *imin = i;
      dir = -1;
    }
  }
  double last = F(p, n - 1), prev = F(p, n - 2);
  if ((dir < 0 && last > prev + gTolDist) || (dir > 0 && last < prev - gTolDist)) reversal = true;
  if (last >= *max - gTolDist) {
    *max = last;
    *imax = n - 1;
  } else if (last <= *min + gTolDist) {
    *min = last;
    *imin = n - 1;
  }
  if ((*imax == 0 && *imin == n - 1) || (*imin == 0 && *imax == n - 1)) return 0;
  return reversal ? 1 : 0;
}

static bool FinitePairs(const double* p, int n) {
  for (int i = 0; i < 2 * n; ++i)
    if (!std::isfinite(p[i])) return false;
  return true;
}

int ScalarExtremum(const double* pairs, int n, int wantMax, double* t, double* value) {
  if (n < 1 || !FinitePairs(pairs, n) || !(pairs[1] > gTolBase) || !(pairs[2 * n - 1] > gTolBase)) return 0;
  double f0 = F(pairs, 0), f1 = F(pairs, n - 1);
  // The better end is the first value to beat. When both ends are equal, a maximum starts at t = 1
  // and a minimum at t = 0.
  bool endWins = wantMax ? !(f1 < f0) : f1 < f0;
  double best = endWins ? f1 : f0, tBest = endWins ? 1 : 0;
  if (n > 1 && !ExtremumRec(pairs, n, pairs, wantMax, 0, 1, &tBest, &best, 0)) return 0;
  *t = tBest;
  *value = best;
  return 1;
}

// Records must arrive with ascending t, whatever their id. One that is not beyond the last adds
// nothing, though kind 0 replaces the last one's kind: constant stretches 0.2 .. 0.3 and 0.3 ..
// 0.4 leave three records, not four. Without memory the record is dropped silently.
void AddCurveExtremum(List* list, double t, int id, double value, int kind) {
  CurveExtremum* last = static_cast<CurveExtremum*>(ListLastData(list));
  if (last && last->t >= t - gTolBase) {
    if (kind == 0) last->kind = 0;
    return;
  }
  CurveExtremum* e = static_cast<CurveExtremum*>(AllocMemory(sizeof(CurveExtremum)));
  if (!e) return;
  *e = {t, id, value, kind};
  if (!ListAppend(list, e)) FreeMemory(e);
}

void FreeExtremumList(List* list) { ListFreeWith(list, FreeExtremumFn); }

void ScalarInteriorExtrema(const double* pairs, int n, double t0, double t1, int id, List* out) {
  InteriorRec(pairs, n, t0, t1, id, out, 0);
}

void ScalarExtrema(const double* p, int n, double t0, double t1, int id, List* out) {
  if (n < 2 || !FinitePairs(p, n)) return;
  double w0 = p[1], wl = p[2 * n - 1];
  int s = 0;
  // Cross-multiplying compares control value i with the first one without dividing by w0, which
  // may be zero.
  for (int i = 1; i < n && s == 0; ++i) s = Sign(w0 * p[2 * i] - p[2 * i + 1] * p[0]);
  double startValue = w0 > gTolBase ? F(p, 0) : 0;
  // A doubled sign marks an end whose weight is too small to divide by; the 0 stored with it is
  // not the function's value.
  if (!(w0 > gTolBase)) s *= 2;
  if (s == 0) {
    AddCurveExtremum(out, t0, id, startValue, 0);
    AddCurveExtremum(out, t1, id, startValue, 0);
    return;
  }
  // The start is recorded here only where the function is level, that is, where the first two
  // control values agree: 1, 1, 3 qualifies, 1, 2, 3 does not.
  if (std::fabs(p[2] * w0 - p[3] * p[0]) <= p[3] * w0 * gTolBase) AddCurveExtremum(out, t0, id, startValue, s);
  ScalarInteriorExtrema(p, n, t0, t1, id, out);
  int e = 0;
  for (int i = n - 2; i >= 0 && e == 0; --i) e = Sign(p[2 * (n - 1)] * p[2 * i + 1] - p[2 * i] * wl);
  double endValue = wl > gTolBase ? F(p, n - 1) : 0;
  if (!(wl > gTolBase)) e *= 2;
  double vp = p[2 * (n - 2)], wp = p[2 * (n - 2) + 1];
  if (std::fabs(vp * wl - p[2 * (n - 1)] * wp) <= wp * wl * gTolBase) AddCurveExtremum(out, t1, id, endValue, e);
}

int NearestOnSpanGlobal(const double* span, int order, double d, const Vec2* P, double* t, Vec2* X, double* dist) {
  // order counts control points, so the squared distance has 2 * order - 1 coefficients, 7 for a
  // cubic.
  int m = 2 * order - 1;
  Scratch rel(3L * order), q(2L * m);
  if (!rel.ok() || !q.ok()) return 0;
  Homog2DRelative(span, order, P, rel.get());
  BernsteinDotProduct2D(rel.get(), order, rel.get(), order, q.get());
  double best = 0, tt = 0;
  if (!(std::fabs(d) > gTolBase)) {
    if (!ScalarExtremum(q.get(), m, 0, &tt, &best)) return 0;
    // A nearest end counts only where it is a true foot of the perpendicular.
    auto trueFoot = [&](bool atStart) {
      Vec2 S, T;
      if (!(atStart ? SpanStartPointDirection2D(span, order, d, &S, &T)
                    : SpanEndPointDirection2D(span, order, d, &S, &T)))
        return false;
      Vec2 D = {S.x - P->x, S.y - P->y};
      // T is not of unit length, so the tolerance grows with it. For an end at (1, 0) heading
      // along x, P = (1, 5) gives 0 and passes, while P = (2, 0) gives -1 and fails.
      return std::fabs(Vec2Dot(&D, &T)) <= (std::fabs(T.x) + std::fabs(T.y)) * gTolBase;
    };
    if (tt <= gTolBase && !trueFoot(true)) return 0;
    if (tt >= 1 - gTolBase && !trueFoot(false)) return 0;
  } else {
    List* ext = ListNew();
    if (!ext) return 0;
    ScalarExtrema(q.get(), m, 0, 1, 0, ext);
    bool found = false;
    for (ListNode* n = ListHead(ext); n; n = NodeNext(n)) {
      double u = static_cast<CurveExtremum*>(NodeData(n))->t;
      Vec2 v[3];
      if (!EvalSpan2D(span, order, d, u, 2, v)) continue;
      Vec2 D = {v[0].x - P->x, v[0].y - P->y};
      double dd = Vec2Dot(&D, &D);
      // The sum is half the second derivative of the squared distance; requiring it to be positive
      // keeps minima and discards the maxima that ScalarExtrema also lists.
      if (!(Vec2Dot(&v[1], &v[1]) + Vec2Dot(&v[2], &D) > 0) || (found && !(dd < best))) continue;
      found = true;
      best = dd;
      tt = u;
    }
    FreeExtremumList(ext);
    if (!found) return 0;
  }
  *t = tt;
  // best is a squared distance, and rounding can push it just below zero, where sqrt would give
  // NaN.
  if (dist) *dist = best > 0 ? std::sqrt(best) : 0;
  if (X && !SpanPoint2D(span, order, d, tt, X)) return 0;
  return 1;
}
