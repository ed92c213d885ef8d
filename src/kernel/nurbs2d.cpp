// The 2-D rational B-spline record: allocation, copies with their extra records, limits,
// evaluation by span windows, the control-polygon box and the maps.
#include <cassert>
#include <cmath>
#include <cstring>

#include "kernel/alloc.h"
#include "kernel/nurbs2d.h"
#include "kernel/scratch.h"

// Builds and works on records whose points are stored weighted, three doubles each, so that the
// curve is a plain spline until the final division by w. A new record has its sizes set but its
// control points and knots unfilled; copying and trimming allocate through it and then fill them.
// Evaluation first locates the knot span, then blends only the control points that act on it. The
// record owns its arrays, and they are released together.
Nurbs2D* Nurbs2DNew(int count, int order) {
  Nurbs2D* n = static_cast<Nurbs2D*>(AllocMemory(sizeof(Nurbs2D)));
  if (!n) return nullptr;
  n->ctrl = static_cast<double*>(AllocMemory(sizeof(double) * 3 * count));
  n->knots = n->ctrl ? static_cast<double*>(AllocMemory(sizeof(double) * (count + order))) : nullptr;
  // Knots are null if either allocation failed, so one test covers both; ctrl may itself be null
  // here.
  if (!n->knots) {
    FreeMemory(n->ctrl);
    FreeMemory(n);
    return nullptr;
  }
  n->extra = nullptr;
  n->offset = 0;
  n->count = count;
  n->order = order;
  n->extraCount = -1;
  return n;
}

Nurbs2D* Nurbs2DCopy(const Nurbs2D* src) {
  Nurbs2D* n = Nurbs2DNew(src->count, src->order);
  if (!n) return nullptr;
  std::memcpy(n->ctrl, src->ctrl, sizeof(double) * 3 * src->count);
  std::memcpy(n->knots, src->knots, sizeof(double) * (src->count + src->order));
  n->offset = src->offset;
  if (src->extraCount >= 0 && src->extra) {
    std::uint32_t bytes = kNurbs2DExtraSize * src->extraCount;
    // At least one byte is requested, so a present but empty extra block keeps a non-null pointer
    // and null can only mean failure.
    n->extra = AllocMemory(bytes > 0 ? bytes : 1);
    if (!n->extra) {
      Nurbs2DFree(n);
      return nullptr;
    }
    if (bytes) std::memcpy(n->extra, src->extra, bytes);
    n->extraCount = src->extraCount;
  }
  return n;
}

void Nurbs2DFree(Nurbs2D* n) {
  if (!n) return;
  FreeMemory(n->ctrl);
  FreeMemory(n->knots);
  FreeMemory(n->extra);
  FreeMemory(n);
}

int Nurbs2DCount(const Nurbs2D* n) { return n->count; }
int Nurbs2DOrder(const Nurbs2D* n) { return n->order; }
double Nurbs2DOffset(const Nurbs2D* n) { return n->offset; }
void Nurbs2DSetOffset(Nurbs2D* n, double d) { n->offset = d; }

void Nurbs2DLimits(const Nurbs2D* n, CurvePosition* start, CurvePosition* end) {
  KnotLimits(n->count, n->order, n->knots, start, end);
}

int Nurbs2DIsTrimmed(const Nurbs2D* n, const CurvePosition* start, const CurvePosition* end) {
  return start->t > n->knots[n->order - 1] + gTolBase && end->t < n->knots[n->count] - gTolBase;
}

int Nurbs2DEval(const Nurbs2D* n, CurvePosition* pos, int order, Vec2* out) {
  if (!KnotSpanLocate(n->count, n->order, n->knots, pos)) return 0;
  assert(std::fabs(n->offset) <= gTolBase && "offset curves are not made by this system");
  // A negative order only places pos in its span and leaves out untouched.
  if (order < 0) return 1;
  Scratch h(3L * (order + 1));
  if (!h.ok()) return 0;
  // With order 4 and span 5, first is 2: control points 2 to 5 act on the span, and the knots are
  // shifted by the same amount to match.
  int first = pos->span - n->order + 1;
  DeBoorTable(n->ctrl + 3 * first, n->order, n->knots + first, 3, pos->t, order, h.get());
  return RationalDerivatives2D(h.get(), order, out);
}

void Nurbs2DUpdateBox(const Nurbs2D* n, BBox2* box) {
  if (Box2OfRational(n->ctrl, n->count, box)) Box2Inflate(box, std::fabs(n->offset));
}

void Nurbs2DTranslate(Nurbs2D* n, const Vec2* v) {
  for (int i = 0; i < n->count; ++i) {
    double* q = n->ctrl + 3 * i;
    // The stored value is w*x, so the shift must be weighted too: x = 3 with w = 2 is stored as 6,
    // and moving by 5 gives 16, which is x = 8.
    q[0] += q[2] * v->x;
    q[1] += q[2] * v->y;
  }
}

void Nurbs2DRotate(Nurbs2D* n, const Vec2* centre, double c, double s) {
  Homog2DRotate(n->ctrl, n->count, centre, c, s, n->ctrl);
}

// The window between the two positions, clamped at both by knot insertion; spans are located
// afresh, so stale hints from converted arcs or profiles cannot pick a wrong window.
Nurbs2D* Nurbs2DTrim(const Nurbs2D* n, const CurvePosition* start, const CurvePosition* end) {
  CurvePosition s, e;
  Nurbs2DLimits(n, &s, &e);
  if (start) s = *start;
  if (end) e = *end;
  if (s.t + gTolBase >= e.t) return nullptr;
  if (!KnotSpanLocate(n->count, n->order, n->knots, &s) || !KnotSpanLocate(n->count, n->order, n->knots, &e))
    return nullptr;
  int last = e.span;
  // An end lying on a knot belongs to the span before it, or that knot would count as an interior
  // one. For order 4 and knots 0,0,0,0,1,2,3,3,3,3, trimming 0.5 to 2 gives spans 3 and 5; last
  // drops to 4 and the result needs 4 - 3 + 4 = 5 points.
  if (last > s.span && std::fabs(n->knots[last] - e.t) <= gTolBase) --last;
  Nurbs2D* r = Nurbs2DNew(last - s.span + n->order, n->order);
  if (!r) return nullptr;
  // The arrays were sized from the spans above, so a different count from NurbsTrim means the
  // record cannot be used.
  if (NurbsTrim(n->ctrl, n->order, n->knots, 3, &s, &e, n->count, r->ctrl, r->knots) != r->count) {
    Nurbs2DFree(r);
    return nullptr;
  }
  r->offset = n->offset;
  return r;
}
