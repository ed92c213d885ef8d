// B-splines against a line (moved into the line's frame, each span followed through the monotone
// pieces of its height with safeguarded Newton steps) and against the four quarters of a circle.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/intersect.h"
#include "kernel/nurbs2d.h"
#include "kernel/scratch.h"
#include "kernel/spans2d.h"

namespace {
constexpr int kMaxDepth = 64;
double Y(const double* p, int i) { return p[3 * i + 1] / p[3 * i + 2]; }

// Every knot span between the limits as trimmed Bezier points with its window: fn(points, lo, hi, span).
template <typename Fn>
int WalkSpans(const Nurbs2D* c, const double* ctrl, const CurvePosition* start, const CurvePosition* end, Fn fn) {
  CurvePosition s, e;
  Nurbs2DLimits(c, &s, &e);
  if (start) s = *start;
  if (end) e = *end;
  // Both positions are located on local copies, so the caller's are left alone; a failed lookup
  // gives no hits for the whole curve.
  if (!KnotSpanLocate(c->count, c->order, c->knots, &s) || !KnotSpanLocate(c->count, c->order, c->knots, &e)) return 0;
  const double* K = c->knots;
  int k = c->order, n = 0;
  // One buffer serves each span in turn, so fn must not keep the pointer after it returns.
  Scratch buf(3L * k);
  if (!buf.ok()) return 0;
  double* b = buf.get();
  auto emit = [&](int i, double lo, double hi) {
    if (hi - lo > gTolBase) n += fn(b, lo, hi, i);
  };
  // First span, trimmed at the start and, when it is also the last, at the end.
  NurbsSpanBezier(ctrl, k, K, 3, s.span, b);
  double lo = K[s.span], hi = K[s.span + 1];
  // A start inside the span keeps only the right part: with knots 2 .. 4 and s.t = 2.5 the cut is
  // at 0.25 and lo becomes 2.5.
  if (K[s.span] + gTolBase < s.t) {
    BezierRightPart(b, k, 3, (s.t - K[s.span]) / (hi - K[s.span]), b);
    lo = s.t;
  }
  if (e.span == s.span) {
    if (hi - gTolBase > e.t) {
      // The points may already be trimmed at the start, so the fraction is measured from lo, not
      // from the knot: window 2.5 .. 4 with e.t = 3.5 cuts at 2/3.
      BezierLeftPart(b, k, 3, (e.t - lo) / (hi - lo), b);
      hi = e.t;
    }
    emit(s.span, lo, hi);
    return n;
  }
  if (s.t + gTolBase < hi) emit(s.span, lo, hi);
  for (int i = s.span + 1; i < e.span; ++i) {
    // Repeated knots leave spans of no width, which hold no piece of the curve.
    if (!(K[i + 1] - K[i] > gTolBase)) continue;
    NurbsSpanBezier(ctrl, k, K, 3, i, b);
    emit(i, K[i], K[i + 1]);
  }
  // An end lying on the first knot of its span adds nothing here; the spans before it already
  // reach that point.
  if (e.t - K[e.span] > gTolBase) {
    NurbsSpanBezier(ctrl, k, K, 3, e.span, b);
    hi = K[e.span + 1];
    if (hi - gTolBase > e.t) {
      BezierLeftPart(b, k, 3, (e.t - K[e.span]) / (hi - K[e.span]), b);
      hi = e.t;
    }
    emit(e.span, K[e.span], hi);
  }
  return n;
}

// The span parameter where the span's x reaches x (x of the ends brackets it).
double ParamAtX(const double* span, int order, double x) {
  double a = 0, b = 1;
  Vec2 pa;
  SpanPoint2D(span, order, 0, 0, &pa);
  // Remembering the side of the u = 0 end lets one bisection serve spans whose x rises as well as
  // those whose x falls.
  bool aBelow = pa.x < x;
  for (int i = 0; i < 60; ++i) {
    double m = (a + b) / 2;
    Vec2 p;
    SpanPoint2D(span, order, 0, m, &p);
    ((p.x < x) == aBelow ? a : b) = m;
  }
  return (a + b) / 2;
}

// A span lying on the axis: its ends are overlap ends (neighbours on the axis cancel their joint),
// kept within the line's limits x0 .. x1, where the span is cut off when it runs beyond.
int SpanOnAxis(const double* span, int order, double lo, double hi, int index, const Vec2& S, const Vec2& E, double x0,
               double x1, List* hits) {
  double xa = std::fmin(S.x, E.x), xb = std::fmax(S.x, E.x);
  if (xb < x0 - gTolDist || xa > x1 + gTolDist) return 0;
  int n = 0;
  auto end = [&](double u, const Vec2& P) {
    // With limits 0 .. 10, an end at x = 12 is pulled back to 10 and its parameter searched for
    // again; an end at 5 keeps its own u of 0 or 1.
    double lim = P.x < x0 - gTolDist ? x0 : P.x > x1 + gTolDist ? x1 : P.x;
    Vec2 Q = P;
    if (lim != P.x) {
      u = ParamAtX(span, order, lim);
      SpanPoint2D(span, order, 0, u, &Q);
    }
    n += RecordSpanHit(hits, u, lo, hi, index, Q.x, 0, 1, 1, &Q, std::fabs(Q.y), kHitOverlapEnd);
  };
  end(0, S);
  end(1, E);
  return n;
}

// Finds where one Bezier piece meets y = 0: pieces out of reach are dropped, monotone ones solved
// directly, nearly flat ones tested for a touch, and the rest split and tried again. lo .. hi is
// the piece's knot window and must be divided along with it.
int AxisRec(const double* span, int order, double d, double lo, double hi, int index, double x0, double x1, List* hits,
            int depth) {
  if (depth > kMaxDepth || !SpanWorkStep()) return 0;
  double ymin = 0, ymax = 0, u = 0.5;
  int m = AxisMonotonicity(span, order, &ymin, &ymax, &u);
  double band = std::fabs(d) + gTolDist;
  // With positive weights the curve stays within the heights of its control points, and its offset
  // within |d| of that, so a range outside the band cannot reach the axis. For -2 the range is not
  // usable and the test is skipped.
  if (m != -2 && (ymin > band || ymax < -band)) return 0;
  Vec2 S, E;
  bool ends = SpanStartPoint2D(span, order, d, &S) && SpanEndPoint2D(span, order, d, &E);
  if (!ends) m = -2;
  if (m == 1 || m == -1) {
    // Counts the control points, from one end inwards, that share that end's height. Heights 0, 0,
    // 1 from the start give 2, because the piece then leaves the axis like u squared.
    auto run = [&](bool fromStart) {
      int k = 1;
      double y0 = Y(span, fromStart ? 0 : order - 1);
      while (k < order && std::fabs(Y(span, fromStart ? k : order - 1 - k) - y0) <= gTolDist) ++k;
      return k;
    };
    // Ends are tested before the signs and before Newton, so a monotone piece that starts or stops
    // on the axis gives one hit exactly at u = 0 or 1.
    if (std::fabs(S.y) <= gTolDist)
      return RecordSpanHit(hits, 0, lo, hi, index, S.x, 0, 1, 1, &S, std::fabs(S.y), run(true));
    if (std::fabs(E.y) <= gTolDist)
      return RecordSpanHit(hits, 1, lo, hi, index, E.x, 0, 1, 1, &E, std::fabs(E.y), run(false));
    if (m == 1 && (S.y > gTolDist || E.y < -gTolDist)) return 0;
    if (m == -1 && (S.y < -gTolDist || E.y > gTolDist)) return 0;
    // When Newton fails, u holds its starting guess, and the piece goes on to the flat test and
    // the split below.
    if (AxisCrossingNewton(span, order, &u)) {
      Vec2 P;
      SpanPoint2D(span, order, d, u, &P);
      return RecordSpanHit(hits, u, lo, hi, index, P.x, 0, 1, 1, &P, std::fabs(P.y), 1);
    }
  }
  if (m != -2 && ymax - ymin <= std::sqrt(gTolDist)) {
    // On the axis only when the whole control polygon is; an end on the axis of a span that leaves
    // it is found in the monotone pieces below.
    if (ymax <= gTolDist && ymin >= -gTolDist) return SpanOnAxis(span, order, lo, hi, index, S, E, x0, x1, hits);
    if (!(std::fabs(S.y) <= gTolDist) && !(std::fabs(E.y) <= gTolDist)) {
      int kind = AxisContactNewton(span, order, &u);
      if (kind <= 0) return 0;
      Vec2 P;
      SpanPoint2D(span, order, d, u, &P);
      return RecordSpanHit(hits, u, lo, hi, index, P.x, 0, 1, 1, &P, std::fabs(P.y), kind);
    }
  }
  // A split too near an end would leave one part almost as large as the whole, so such a u is
  // replaced by the middle.
  if (m == -2 || !(u > 0.01 && u < 0.99)) u = 0.5;
  // The two halves share the split point, hence 2 * order - 1 points, with the second half
  // starting at point order - 1.
  Scratch s(3L * (2 * order - 1));
  if (!s.ok()) return 0;
  BezierSplit(span, order, 3, u, s.get());
  double mid = lo + u * (hi - lo);
  return AxisRec(s.get(), order, d, lo, mid, index, x0, x1, hits, depth + 1) +
         AxisRec(s.get() + 3 * (order - 1), order, d, mid, hi, index, x0, x1, hits, depth + 1);
}
}  // namespace

int CoordinateMonotonic(const double* p, int n) {
  int sense = 0;
  for (int i = 1; i < n; ++i) {
    // This is the height difference multiplied by both weights, so for positive weights it has the
    // right sign without a division. Steps within the tolerance count as level; 0 is returned for
    // level and for mixed heights alike.
    double diff = p[3 * (i - 1) + 2] * p[3 * i + 1] - p[3 * (i - 1) + 1] * p[3 * i + 2];
    if (sense == 0)
      sense = diff > gTolDist ? 1 : diff < -gTolDist ? -1 : 0;
    else if ((sense > 0 && diff < -gTolDist) || (sense < 0 && diff > gTolDist))
      return 0;
  }
  return sense;
}

int CoordinateMinMax(const double* p, int n, int sense, double* min, int* imin, double* max, int* imax) {
  if (!(p[2] > gTolBase) || !(p[3 * (n - 1) + 2] > gTolBase)) return 0;
  // A monotone polygon has its extremes at its ends, so inner weights are not looked at here;
  // AxisMonotonicity has checked them beforehand.
  if (sense == 1 || sense == -1) {
    *imin = sense > 0 ? 0 : n - 1;
    *imax = sense > 0 ? n - 1 : 0;
    *min = Y(p, *imin);
    *max = Y(p, *imax);
    return 1;
  }
  *min = *max = Y(p, 0);
  *imin = *imax = 0;
  for (int i = 1; i < n; ++i) {
    if (!(p[3 * i + 2] > gTolBase)) return 0;
    double y = Y(p, i);
    if (y < *min) {
      *min = y;
      *imin = i;
    } else if (y > *max) {
      *max = y;
      *imax = i;
    }
  }
  return 1;
}

int AxisMonotonicity(const double* span, int order, double* ymin, double* ymax, double* u) {
  for (int i = 0; i < order; ++i)
    if (!(span[3 * i + 2] > gTolBase)) return -2;
  int m = CoordinateMonotonic(span, order);
  int imin, imax;
  if (!CoordinateMinMax(span, order, m, ymin, &imin, ymax, &imax)) return -2;
  if (m == 0) {
    // Takes the extreme nearer the middle of the polygon as split point, for more even halves.
    // With order 4, imin = 0 and imax = 2, the distances are 3 and 1, so u = 2/3.
    int i = std::abs(order - 1 - 2 * imin) < std::abs(order - 1 - 2 * imax) ? imin : imax;
    double v = double(i) / (order - 1);
    *u = v < 0.1 ? 0.1 : v > 0.9 ? 0.9 : v;
  }
  return m;
}

int AxisStartGuess(const double* span, int order, double* u) {
  Vec2 S, E;
  if (!SpanStartPoint2D(span, order, 0, &S) || !SpanEndPoint2D(span, order, 0, &E)) return 0;
  // The chord's zero is the guess: heights -1 and 3 give 0.25. The negated comparison also turns a
  // NaN into 0.1.
  double dy = E.y - S.y, v = dy != 0 ? -S.y / dy : 0.5;
  *u = !(v >= 0.1) ? 0.1 : v > 0.9 ? 0.9 : v;
  return 1;
}

int AxisCrossingNewton(const double* span, int order, double* u) {
  double guess = 0.5;
  if (!AxisStartGuess(span, order, &guess)) {
    *u = 0.5;
    return 0;
  }
  double x = guess;
  for (int it = 0; it < 10; ++it) {
    Vec2 P[2];
    if (!EvalSpan2D(span, order, 0, x, 1, P) || !(std::fabs(P[1].y) > gTolBase)) break;
    double du = -P[0].y / P[1].y;
    x += du;
    // An overshoot is first pulled back to the end; after the first round, landing beyond 1.2 or
    // below -0.2 counts as divergence.
    if (x > 1) {
      if (it > 0 && x > 1.2) break;
      x = 1;
    } else if (x < 0) {
      if (it > 0 && x < -0.2) break;
      x = 0;
    }
    // The test uses the step before clamping, so a root outside the span, which keeps x pinned to
    // an end with a large step, is not taken as converged.
    if (std::fabs(du) <= gTolBase) {
      *u = x;
      return 1;
    }
  }
  *u = guess;
  return 0;
}

// Newton's method for a root of unknown multiplicity m, estimated from the height and its first
// two derivatives. For y = (u - 0.25)^2 at u = 0.5, a = 0.125 and r = 0.25 give m = 2, and the
// step -m * a lands on 0.25 at once.
int AxisContactNewton(const double* span, int order, double* u) {
  double x = 0.5, prevStep = 1, prevM = 0, bestU = 0.5, bestY = 0;
  int kind = 0;
  for (int it = 0; it < 10; ++it) {
    Vec2 P[3];
    if (!EvalSpan2D(span, order, 0, x, 2, P)) return 0;
    if (it == 0 || std::fabs(P[0].y) <= bestY) {
      bestU = x;
      bestY = std::fabs(P[0].y);
    }
    auto settle = [&](int missing) {
      if (bestY > gTolDist) return missing;
      *u = bestU;
      return kind;
    };
    if (!(std::fabs(P[1].y) > gTolDist) || !(std::fabs(P[2].y) > gTolDist)) return settle(-1);
    double a = P[0].y / P[1].y, r = P[1].y / P[2].y;
    if (!(std::fabs(r - a) > 0)) return settle(0);
    double m = r / (r - a);
    // Once steps are this small, a jump in m is rounding noise, so the best point so far decides.
    if (it > 0 && prevStep <= 1e-8 && std::fabs(m - prevM) >= 0.2) return settle(0);
    // The multiplicity is fixed in the first round, while the quotients are still well
    // conditioned; the upper bound keeps the cast within int.
    if (it == 0) kind = m + 0.5 >= 1 && m < 1e6 ? static_cast<int>(m + 0.5) : 0;
    prevM = m;
    double du = -m * a;
    x += du;
    x = x < 0 ? 0 : x > 1 ? 1 : x;
    prevStep = std::fabs(du);
    if (std::fabs(du) <= gTolBase) {
      *u = x;
      return kind;
    }
  }
  return 0;
}

// l0 and l1 are fractions of the line's length, as is posB.t in the hits handed back.
int IntersectNurbsLine2D(const Nurbs2D* c, const CurvePosition* start, const CurvePosition* end, const Line2D* line,
                         double l0, double l1, List* hits) {
  if (!c || c->count < c->order || c->order < 2) return 0;
  SpanWorkBegin();
  Vec2 D = {line->end.x - line->start.x, line->end.y - line->start.y};
  double L = Vec2Length(&D);
  if (!(L > gTolDist)) return 0;
  double cs = D.x / L, sn = D.y / L;
  // The line's frame on a copy: the record's own points are never moved.
  Scratch moved(3L * c->count);
  // New hits are gathered apart, so that only they are mapped back and the caller's earlier hits
  // stay untouched.
  List* T = ListNew();
  if (!moved.ok() || !T) {
    ListFree(T);
    return 0;
  }
  Vec2 origin = {0, 0};
  Homog2DRelative(c->ctrl, c->count, &line->start, moved.get());
  // Turning by the negative angle lays the line along +x: x becomes distance from its start and y
  // the signed distance from it.
  Homog2DRotate(moved.get(), c->count, &origin, cs, -sn, moved.get());
  // The fractions become distances: l0 = 0.5 on a line of length 4 gives x0 = 2. AxisRec uses
  // these limits only for spans lying on the axis.
  double d = c->offset, x0 = l0 * L, x1 = l1 * L;
  int order = c->order;
  WalkSpans(c, moved.get(), start, end, [&](const double* b, double lo, double hi, int i) {
    return AxisRec(b, order, d, lo, hi, i, x0, x1, T, 0);
  });
  // Undoes the rotation and the shift, and turns the distance in posB.t into a fraction: 3 on
  // length 4 becomes 0.75.
  for (ListNode* n = ListHead(T); n; n = NodeNext(n)) {
    CurveHit* h = static_cast<CurveHit*>(NodeData(n));
    Vec2 p = h->point;
    h->point = {line->start.x + cs * p.x - sn * p.y, line->start.y + sn * p.x + cs * p.y};
    h->posB.t /= L;
  }
  int count = ListCount(T);
  ListConcat(hits, T);
  ListFree(T);
  return count;
}

int IntersectNurbsArc2D(const Nurbs2D* c, const CurvePosition* start, const CurvePosition* end, const BulgeArc2D* arc,
                        List* hits) {
  if (!c || c->count < c->order || c->order < 2 || arc->pointFlag) return 0;
  SpanWorkBegin();
  Vec2 centre;
  if (!Arc2DCentre(arc, &centre)) {  // a straight arc is its chord, with the same parameter
    Line2D chord = {arc->start, arc->end};
    return IntersectNurbsLine2D(c, start, end, &chord, 0, 1, hits);
  }
  double circle[27];
  // Nine points make four quadratic pieces with shared ends. Quarter q starts at point 2q, which
  // is double 6q, and covers parameters q/2 .. (q + 1)/2.
  if (Arc2DToBezier(arc, 1, circle) != 9) return 0;
  BBox2 box;
  Arc2DUpdateBox(arc, 0, 2, &box);
  double d = c->offset;
  int order = c->order;
  return WalkSpans(c, c->ctrl, start, end, [&](const double* b, double lo, double hi, int i) {
    BBox2 sb;
    // The span is skipped only when its box could be formed; the margin |d| allows for the offset
    // curve lying beside its control polygon.
    if (Box2OfRational(b, order, &sb) && !Box2OverlapTol(&sb, &box, std::fabs(d))) return 0;
    int n = 0;
    for (int q = 0; q < 4; ++q)
      n += IntersectSpans2D(b, order, d, lo, hi, i, circle + 6 * q, 3, 0, q / 2.0, (q + 1) / 2.0, q, hits);
    return n;
  });
}
