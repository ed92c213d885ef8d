// Whole-curve operations on Curve3D limits: setting and copying them, reversal in place (spans
// recomputed from the new parameters), and picking by a ray, chains segment by segment.
#include <cmath>

#include "kernel/chain.h"
#include "kernel/curve3d.h"
#include "kernel/nurbs3d.h"

namespace {
// Spans by the Curve3D conventions: a line's end point has span 2, every other position 1; an arc
// position lies on the complement (span 1) once it is past 1 as an end, or from 1 on as a start.
int LineSpan(double t) { return t >= 1 - gTolBase ? 2 : 1; }
int ArcStartSpan(double t) { return t >= 1 - gTolBase ? 1 : 0; }
int ArcEndSpan(double t) { return t > 1 + gTolBase ? 1 : 0; }
}  // namespace

Curve3D* CurveSetStart(Curve3D* c, const CurvePosition* pos) {
  c->start = *pos;
  CurveLocateNurbsSpans(c);
  CurveUpdateBox(c);
  return c;
}
Curve3D* CurveSetEnd(Curve3D* c, const CurvePosition* pos) {
  c->end = *pos;
  CurveLocateNurbsSpans(c);
  CurveUpdateBox(c);
  return c;
}

Curve3D* CurveCopyFromPosition(const Curve3D* c, const CurvePosition* pos) {
  Curve3D* r = CurveCopy(c);
  return r ? CurveSetStart(r, pos) : nullptr;
}

Curve3D* CurveCopyLimits(const Curve3D* c, const CurvePosition* start, const CurvePosition* end) {
  double s = start ? start->t : c->start.t, e = end ? end->t : c->end.t;
  if (std::fabs(e - s) <= gTolDist) return nullptr;
  Curve3D* r = CurveCopy(c);
  if (!r) return nullptr;
  if (start) r->start = *start;
  if (end) r->end = *end;
  CurveLocateNurbsSpans(r);
  CurveUpdateBox(r);
  return r;
}

Curve3D* CurveReverse(Curve3D* c) {
  CurvePosition s = c->start, e = c->end;
  switch (c->type) {
    case kCurveLine: {
      Line3D* l = static_cast<Line3D*>(c->record);
      Line3DReverse(l, l);
      c->start = {1 - e.t, 1};
      c->end = {1 - s.t, LineSpan(1 - s.t)};
      break;
    }
    case kCurveArc: {
      BulgeArc3D* a = static_cast<BulgeArc3D*>(c->record);
      double flip = 1;
      if (e.t < 1 + gTolBase) {
        Arc3DReverse(a, a);
      } else {
        if (!Arc3DReverseBeyondOne(a, a)) return nullptr;
        flip = 2;
      }
      c->start = {flip - e.t, ArcStartSpan(flip - e.t)};
      c->end = {flip - s.t, ArcEndSpan(flip - s.t)};
      break;
    }
    case kCurveChain: return nullptr;  // the model explodes chains before it reverses edges
    default: Nurbs3DReverse(static_cast<Nurbs3D*>(c->record), &c->start, &c->end); break;
  }
  CurveUpdateBox(c);
  return c;
}

int ChainPiecePick(const ChainPiece* piece, double t0, double t1, int offset, const Vec3* P, const Vec3* D,
                   double tol, CurvePosition* pos, double* dist) {
  bool have = false;
  double bestT = 0, bestD = 0;
  for (int k = 0; k + 1 < piece->count; ++k) {
    BulgeArc3D seg;
    ChainSegmentArc(&piece->vertices[k], &seg);
    CurvePosition lp = {0, 0};
    double ld = 0;
    if (!Arc3DPickRange(&seg, 0, 1, P, D, tol, &lp, &ld)) continue;
    double u = offset + k + lp.t;
    if (u < t0 - gTolBase || u > t1 + gTolBase) continue;
    if (!dist) {
      pos->t = u;
      return 1;
    }
    if (!have || ld < bestD) {
      have = true;
      bestT = u;
      bestD = ld;
    }
  }
  if (!have) return 0;
  pos->t = bestT;
  *dist = bestD;
  // A straight segment's test bounds an L1 offset, so the best hit may lie beyond tol.
  return bestD <= tol;
}

int ChainPick(const PolylineChain* chain, double t0, double t1, const Vec3* P, const Vec3* D, double tol,
              CurvePosition* pos, double* dist) {
  int r = 0;
  ChainForEachPiece(chain, [&](const ChainPiece* p, int offset) {
    r = ChainPiecePick(p, t0, t1, offset, P, D, tol, pos, dist);
    return r == 0;
  });
  return r;
}

int CurvePick(const Curve3D* c, const Vec3* P, const Vec3* D, double tol, CurvePosition* pos, double* dist) {
  CurvePosition local = {0, 0};
  if (!pos) pos = &local;
  double t0 = c->start.t, t1 = c->end.t;
  switch (c->type) {
    case kCurveLine:
      pos->span = 1;
      return Line3DPick(static_cast<Line3D*>(c->record), t0, t1, P, D, tol, pos, dist);
    case kCurveArc:
      if (!Arc3DPick(static_cast<BulgeArc3D*>(c->record), t0, t1, P, D, tol, pos, dist)) return 0;
      pos->span = static_cast<int>(pos->t);
      return 1;
    case kCurveChain: {
      const PolylineChain* ch = static_cast<const PolylineChain*>(c->record);
      if (!ChainPick(ch, t0, t1, P, D, tol, pos, dist)) return 0;
      int span = static_cast<int>(pos->t);
      int last = ChainVertexTotal(ch) - 2;  // the last vertex belongs to the last segment
      pos->span = span > last && last >= 0 ? last : span;
      return 1;
    }
    default: return Nurbs3DPick(static_cast<Nurbs3D*>(c->record), &c->start, &c->end, P, D, tol, pos, dist);
  }
}
