// Pairs of near-straight spans: turned onto their common direction, one followed along x while a
// Newton iteration estimates the order of contact; else overlap ends on the chords, else halving.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/intersect.h"
#include "kernel/scratch.h"
#include "kernel/solvers2d.h"
#include "kernel/spans2d.h"

namespace {
constexpr int kMaxDepth = 64;
double L1(const Vec2& a, const Vec2& b) { return std::fabs(a.x - b.x) + std::fabs(a.y - b.y); }
double LocalTol(const Span2D* s) { return gTolBase / (s->hi - s->lo); }
Vec2 Turn(const Vec2& p, double c, double s) { return {c * p.x + s * p.y, -s * p.x + c * p.y}; }

// Newton on the crossing of two spans from an estimate, without keeping the parameters inside the
// windows: 1 when it converged (the parameters may lie outside), 0 when it did not.
int PolishCrossing(const Span2D* a, double tolA, const Span2D* b, double tolB, double* uA, double* uB) {
  double ua = *uA, ub = *uB;
  for (int it = 0; it < 20; ++it) {
    Vec2 A[2], B[2];
    if (!EvalSpan2D(a->pts, a->order, a->d, ua, 1, A) || !EvalSpan2D(b->pts, b->order, b->d, ub, 1, B)) return 0;
    double x = A[1].x * B[1].y - A[1].y * B[1].x;
    double la = std::fabs(A[1].x) + std::fabs(A[1].y), lb = std::fabs(B[1].x) + std::fabs(B[1].y);
    if (!(std::fabs(x) > la * lb * gTolBase)) return 0;
    Vec2 D = {B[0].x - A[0].x, B[0].y - A[0].y};
    double da = (D.x * B[1].y - D.y * B[1].x) / x, db = (D.x * A[1].y - D.y * A[1].x) / x;
    ua += da;
    ub += db;
    if (!(std::fabs(ua - 0.5) < 1.5 && std::fabs(ub - 0.5) < 1.5)) return 0;
    if (std::fabs(da) < tolA && std::fabs(db) < tolB) {
      *uA = ua;
      *uB = ub;
      return 1;
    }
  }
  return 0;
}

// Under the model's coarse split threshold two near-straight spans can still cross twice at a
// shallow angle. Around a crossing found, both spans are cut there (or halved when it lies near an
// end) and the four pairs of parts searched again; the crossing itself merges where it recurs.
int BesideCrossing(const Span2D* a, double uA, const Span2D* b, double uB, List* hits, int depth) {
  auto cut = [](double u) { return u > 0.1 && u < 0.9 ? u : 0.5; };
  Span2D a1, a2, b1, b2;
  double *ba, *bb;
  if (!SplitSpanAt(a, cut(uA), &a1, &a2, &ba)) return 0;
  if (!SplitSpanAt(b, cut(uB), &b1, &b2, &bb)) {
    FreeMemory(ba);
    return 0;
  }
  int n = IntersectSpansRec(&a1, &b1, hits, depth + 1) + IntersectSpansRec(&a1, &b2, hits, depth + 1) +
          IntersectSpansRec(&a2, &b1, hits, depth + 1) + IntersectSpansRec(&a2, &b2, hits, depth + 1);
  FreeMemory(ba);
  FreeMemory(bb);
  return n;
}
}  // namespace

void MeanDirection(const Vec2 bounds[2], Vec2* out) {
  Vec2 sum = {bounds[0].x + bounds[1].x, bounds[0].y + bounds[1].y};
  if (!Vec2Normalize(&sum, out)) *out = {0, 0};
}

int FlatCrossingNewton(const Span2D* p, double up0, double tolP, const Span2D* q, double uq0, double tolQ, double* up,
                       double* uq) {
  double u = up0, v = uq0;
  int kind = 0, maxOrder = (p->order > q->order ? p->order : q->order) + 1;
  auto done = [&](int result) {
    *up = u;
    *uq = v;
    return result;
  };
  for (int it = 0; it < 10; ++it) {
    Vec2 Q[3], P[3];
    if (!EvalSpan2D(q->pts, q->order, q->d, v, 2, Q)) return done(0);
    // Follow p along x to q's point.
    for (int step = 0; step < 10; ++step) {
      if (!EvalSpan2D(p->pts, p->order, p->d, u, 1, P)) return done(0);
      if (!(std::fabs(P[1].x) > gTolDist)) break;
      double nu = u - (P[0].x - Q[0].x) / P[1].x;
      if (nu < 0 || nu > 1) {
        if (step >= 2) break;
        nu = nu < 0 ? 0 : 1;
      }
      bool small = std::fabs(nu - u) < tolP;
      u = nu;
      if (small) break;
    }
    if (!EvalSpan2D(p->pts, p->order, p->d, u, 2, P) || !(std::fabs(P[1].x) > gTolDist)) return done(0);
    double r = Q[1].x / P[1].x;
    double e = P[0].y - Q[0].y, f1 = P[1].y * r - Q[1].y;
    double f2 = ((Q[2].x - P[2].x * r * r) / P[1].x) * P[1].y + P[2].y * r * r - Q[2].y;
    bool apart = std::fabs(e) > gTolDist;
    if (!(std::fabs(f1) > gTolDist)) {
      if (apart) return done(-1);
      bool joint =
          r > 0 ? (std::fabs(u) < tolP && std::fabs(v - 1) < tolQ) || (std::fabs(u - 1) < tolP && std::fabs(v) < tolQ)
                : (std::fabs(u) < tolP && std::fabs(v) < tolQ) || (std::fabs(u - 1) < tolP && std::fabs(v - 1) < tolQ);
      // Touching with a vanishing slope: a contact of order two at least, even where the seed
      // landed on it at once and no estimate was made yet.
      return done(joint ? -1 : kind > 0 ? kind : std::fabs(f2) > gTolDist ? 2 : 0);
    }
    // A vanishing second derivative is a simple root (straight spans crossing, as the model's coarse
    // split threshold lets through): the estimate is then one, not a failure.
    double A = e / f1, B = std::fabs(f2) > gTolDist ? f1 / f2 : 0;
    if (!(std::fabs(A) > gTolDist)) return done(apart ? -1 : (kind > 0 ? kind : 1));
    if (B != 0 && !(std::fabs(B) > gTolDist)) return done(apart ? -1 : (kind > 0 ? kind : 2));
    double qq = B != 0 ? 1 - A / B : 1;
    // The multiplicity estimate 1/q holds near a root only: while it says less than one (far from
    // the root, or no root nearby) the step is a plain Newton step and the kind is not fixed yet.
    int m = qq > 0 && 1 / qq + 0.5 >= 1 ? static_cast<int>(1 / qq + 0.5 < 1e6 ? 1 / qq + 0.5 : 1e6) : 0;
    if (m < 1) {
      qq = 1;
    } else if (kind == 0) {
      if (m > maxOrder) return done(-1);
      kind = m;
    } else if (m != kind) {
      return done(apart ? -1 : kind);
    }
    double nv = v - A / qq;
    if (nv < 0 || nv > 1) {
      if (it >= 2) return done(0);
      nv = nv < 0 ? 0 : 1;
    }
    bool small = std::fabs(nv - v) < tolQ;
    v = nv;
    if (small) return done(kind);
  }
  return done(0);
}

int SeedFlatCrossing(const Span2D* a, double tolA, const Span2D* b, double tolB, double* uA, double* uB) {
  double minA = std::fmin(a->start.x, a->end.x), maxA = std::fmax(a->start.x, a->end.x);
  double minB = std::fmin(b->start.x, b->end.x), maxB = std::fmax(b->start.x, b->end.x);
  if (!(minB < maxA && maxB > minA)) return -1;
  double xm = (std::fmin(maxA, maxB) + std::fmax(minA, minB)) / 2;
  auto guess = [xm](const Span2D* s) {
    double dx = s->end.x - s->start.x, u = dx != 0 ? (xm - s->start.x) / dx : 0.5;
    return u < 0.01 ? 0.01 : u > 0.99 ? 0.99 : u;
  };
  *uA = guess(a);
  *uB = guess(b);
  if (maxA - minA > maxB - minB) return FlatCrossingNewton(a, *uA, tolA, b, *uB, tolB, uA, uB);
  return FlatCrossingNewton(b, *uB, tolB, a, *uA, tolA, uB, uA);
}

int OverlapFlatSpans(const Span2D* a, const Span2D* b, double ua[2], double ub[2], int kinds[2]) {
  Vec2 ca = {a->end.x - a->start.x, a->end.y - a->start.y}, cb = {b->end.x - b->start.x, b->end.y - b->start.y};
  Vec2 da, db, w = {b->start.x - a->start.x, b->start.y - a->start.y};
  if (!Vec2Normalize(&ca, &da) || !Vec2Normalize(&cb, &db)) return 0;
  double x = da.x * db.y - da.y * db.x, off = w.x * da.y - w.y * da.x;
  if (x * x > gTolBase || off * off > gTolDist) return 0;
  Line2D chordA = {a->start, a->end}, chordB = {b->start, b->end};
  HitArrays h;
  int n = IntersectLinesOverlap2D(&chordA, 0, 1, &chordB, 0, 1, &h);
  for (int k = 0; k < n; ++k) {
    // The span parameters of the points nearest to each end; the chord's where no foot exists.
    if (!NearestOnSpanGlobal(a->pts, a->order, a->d, &h.points[k], &ua[k], nullptr, nullptr)) ua[k] = h.ta[k];
    if (!NearestOnSpanGlobal(b->pts, b->order, b->d, &h.points[k], &ub[k], nullptr, nullptr)) ub[k] = h.tb[k];
    kinds[k] = h.kinds[k];
  }
  return n;
}

int IntersectFlatSpans(const Span2D* a, const Span2D* b, List* hits, int depth) {
  int found = 0;
  return IntersectFlatSpansFound(a, b, hits, depth, &found);
}

int IntersectFlatSpansFound(const Span2D* a, const Span2D* b, List* hits, int depth, int* found) {
  if (depth > kMaxDepth || !SpanWorkStep() || !(a->hi > a->lo) || !(b->hi > b->lo)) return 0;
  Vec2 ma, mb, u;
  MeanDirection(a->bounds, &ma);
  MeanDirection(b->bounds, &mb);
  u = Vec2Dot(&ma, &mb) > 0 ? Vec2{ma.x + mb.x, ma.y + mb.y} : Vec2{ma.x - mb.x, ma.y - mb.y};
  if (!Vec2Normalize(&u, &u)) u = {1, 0};
  // Turned copies: the common direction becomes the x axis. Out of memory gives no hits.
  Scratch pa(3L * a->order), pb(3L * b->order);
  if (!pa.ok() || !pb.ok()) return 0;
  Vec2 origin = {0, 0};
  Homog2DRotate(a->pts, a->order, &origin, u.x, -u.y, pa.get());
  Homog2DRotate(b->pts, b->order, &origin, u.x, -u.y, pb.get());
  Span2D A = *a, B = *b;
  A.pts = pa.get();
  B.pts = pb.get();
  A.start = Turn(a->start, u.x, u.y);
  A.end = Turn(a->end, u.x, u.y);
  B.start = Turn(b->start, u.x, u.y);
  B.end = Turn(b->end, u.x, u.y);
  double uA = 0, uB = 0, tolA = LocalTol(a), tolB = LocalTol(b);
  int r = SeedFlatCrossing(&A, tolA, &B, tolB, &uA, &uB);
  auto record = [&](double sa, double sb, int kind) {
    Vec2 PA, PB;
    if (!SpanPoint2D(a->pts, a->order, a->d, sa, &PA) || !SpanPoint2D(b->pts, b->order, b->d, sb, &PB)) return 0;
    double residual = L1(PA, PB);
    if (!(residual <= gTolDist)) return 0;
    *found = 1;
    Vec2 m = {(PA.x + PB.x) / 2, (PA.y + PB.y) / 2};
    return RecordSpanHit(hits, sa, a->lo, a->hi, a->index, sb, b->lo, b->hi, b->index, &m, residual, kind);
  };
  // A simple crossing is taken to full precision; one that then lies beyond these windows belongs
  // to the neighbouring spans, which find it too (an estimate near an end would be a second copy).
  if (r == 1 && PolishCrossing(a, tolA, b, tolB, &uA, &uB)) {
    if (!(uA >= -tolA && uA <= 1 + tolA && uB >= -tolB && uB <= 1 + tolB)) return 0;
    uA = uA < 0 ? 0 : uA > 1 ? 1 : uA;
    uB = uB < 0 ? 0 : uB > 1 ? 1 : uB;
  }
  if (r >= 1) {
    int added = record(uA, uB, r) == 1 ? 1 : 0;
    if (r == 1 && depth < kMaxDepth) added += BesideCrossing(a, uA, b, uB, hits, depth);
    return added;
  }
  if (r == -1) return 0;
  double ua[2], ub[2];
  int kinds[2];
  int n = OverlapFlatSpans(&A, &B, ua, ub, kinds);
  if (n > 0) {
    int sum = 0;
    // A single touching point of two chords on one line is a joint, not an end of a shared stretch.
    for (int k = 0; k < n; ++k)
      if (kinds[k] == kHitOverlapEnd) sum += record(ua[k], ub[k], kHitOverlapEnd);
    return sum;
  }
  if (std::fabs(a->measure) <= gTolDist && std::fabs(b->measure) <= gTolDist) return 0;
  const Span2D* split = a->measure <= b->measure ? b : a;
  Span2D left, right;
  double* buffer;
  if (!SplitSpanHalves(split, &left, &right, &buffer)) return 0;
  auto checked = [&](const Span2D* x, const Span2D* y) {
    return SpansMayIntersect(x, y) ? IntersectFlatSpansFound(x, y, hits, depth + 1, found) : 0;
  };
  int sum = split == a ? checked(&left, b) + checked(&right, b) : checked(a, &left) + checked(a, &right);
  FreeMemory(buffer);
  return sum;
}

int IntersectFlatSpansChecked(const Span2D* a, const Span2D* b, List* hits, int depth) {
  return SpansMayIntersect(a, b) ? IntersectFlatSpans(a, b, hits, depth) : 0;
}
