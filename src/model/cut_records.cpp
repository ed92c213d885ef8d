// Reading the crossings of a punch outline with a sheet face's edges: the sense of each crossing on
// both curves, touching contacts, contacts at curve ends, and coincident crossings on one edge.
#include "model/cut_records.h"

#include <algorithm>
#include <cmath>

CutCrossingState gCutCrossing = {};

bool CutHitLessByParam(const CutRecord& a, const CutRecord& b) { return a.pos.t < b.pos.t; }

bool CutHitLessByEdgeParam(const CutRecord& a, const CutRecord& b) {
  if (a.curveIndex != b.curveIndex) return a.curveIndex < b.curveIndex;
  return a.pos.t < b.pos.t;
}

bool CutHitLessByEdgePos(const CurveHit* a, const CurveHit* b) { return a->posB.t < b->posB.t; }

int ClampParam(CurvePosition* pos, const Curve3D* curve) {
  if (pos->t < curve->start.t) pos->t = curve->start.t;
  if (pos->t > curve->end.t) pos->t = curve->end.t;
  return 1;
}

namespace {

bool AtStart(const Curve3D* c, double t) { return std::fabs(t - c->start.t) <= gTolBase; }
bool AtEnd(const Curve3D* c, double t) { return std::fabs(t - c->end.t) <= gTolBase; }

Vec3 Derivative(const Curve3D* c, CurvePosition pos, int order) {
  Vec3 v[3] = {};
  CurveEval(c, &pos, order, v);
  return v[order];
}

double Radius(const Curve3D* c) {
  double r = 0;
  CurveArcRadius(c, &r);
  return std::fabs(r);
}

// n x t, of unit length (zero when t is).
Vec3 SideNormal(const Vec3* n, const Vec3* t) {
  Vec3 s;
  VecCross(n, t, &s);
  if (!VecNormalize(&s, &s)) s = {0, 0, 0};
  return s;
}

}  // namespace

int MarkCutHitsAtEnds(std::vector<CurveHit*>& hits, const Curve3D* piece, const Curve3D* edge) {
  if (hits.size() == 3) {
    for (CurveHit* h : hits)
      if ((AtStart(piece, h->posA.t) || AtEnd(piece, h->posA.t)) && (AtStart(edge, h->posB.t) || AtEnd(edge, h->posB.t)))
        h->kind = kHitTangent;
    return 1;
  }
  // A closed piece lying along the edge (a punch repeated over its own hole) meets it only at the
  // ends of shared stretches. A proper crossing among four hits is a real cut and is kept.
  if (hits.size() == 4 && CurveIsClosed(piece)) {
    for (const CurveHit* h : hits)
      if (h->kind & 1) return 1;
    return 0;
  }
  return 1;
}

int ClassifyCutCrossing(const CurveHit* hit, const CurveHit* next, const Curve3D* P, const Curve3D* Q,
                        const ModelEdge* E, const ModelFace* beyond, const Vec3* n, CutCrossing* out) {
  const Curve3D* K = E->curve;
  CurvePosition pp = hit->posA, pe = hit->posB;
  ClampParam(&pp, P);
  ClampParam(&pe, K);
  const bool atPStart = AtStart(P, pp.t), atPEnd = AtEnd(P, pp.t);
  const bool atEStart = AtStart(K, pe.t), atEEnd = AtEnd(K, pe.t);
  Vec3 point, Tp, Te, No = {0, 0, 0};
  CurvePointTangentAt(P, &pp, &point, &Tp);
  CurveTangentAt(K, &pe, &Te);
  FaceNormalAtPoint(beyond, &point, &No);
  const Vec3 S = SideNormal(n, &Tp);
  int result = (atEStart || atEEnd) ? 1 : 0;
  int ok = 0, ek = 0;
  out->error = 0;
  int kind = hit->kind;
  // A crossing whose side normal is the neighbouring face's normal runs along the edge there.
  if ((kind & 1) && VecEqual(&S, &No)) kind = kHitOverlapEnd;
  out->kind = kind;
  if (!(kind & 1)) {
    ok = 1;
    if (VecDot(&S, &No) < -gTolBase) {
      // The outline runs along the edge with the material on its inside.
      out->error = 10003;
      out->outlineKeeps = ok;
      out->edgeKeeps = 0;
      return 0;
    }
    if (kind == kHitOverlapEnd) {
      if (gCutCrossing.pending) {
        gCutCrossing.pending = 0;
        ok = 0;
        ek = 1;
      } else if (next && next->kind == kHitOverlapEnd) {
        gCutCrossing.pending = 1;
        double d = 1;
        if (atPStart && Q) {
          const Vec3 qt = Derivative(Q, Q->end, 1);
          d = VecDot(&No, &qt);
          if (d == 0) {
            const Vec3 q2 = Derivative(Q, Q->end, 2);
            d = -VecDot(&No, &q2);
          }
        }
        ek = 0;
        ok = d >= 0;
      } else {
        ok = static_cast<int>(E->cornerStart);
        ek = atEStart ? 0 : 1;
      }
    } else if (P->type == kCurveArc && K->type == kCurveLine) {
      const Vec3 D = Derivative(P, pp, 2);
      const double s = VecDot(&No, &D);
      ok = atPStart ? 1 : atEStart ? (atPEnd ? 0 : 1) : 0;
      if (s < 0) ok = !ok;
      ek = !ok;
      result = 0;
    } else if (P->type == kCurveArc && K->type == kCurveArc) {
      const double rp = Radius(P), re = Radius(K);
      ok = atPStart ? 1 : atEStart ? 1 : 0;
      result = re < rp;
      if (ok && re < rp) {
        ok = 0;
        result = 1;
      } else if (!ok) {
        ok = result;
      }
      ek = !ok;
    } else if (P->type == kCurveLine && K->type == kCurveArc) {
      const Vec3 D = Derivative(K, pe, 2);
      const double s = VecDot(&S, &D);
      ek = atEStart ? 1 : atPStart ? (atEEnd ? 0 : 1) : 0;
      if (s < 0) ek = !ek;
      ok = !ek;
      result = 1;
    } else {
      ok = atPStart ? 1 : static_cast<int>(E->cornerStart);
      ek = atEStart ? 1 : 0;
    }
  } else {
    // A proper crossing: the outline leaving the face keeps what it ran through inside it, and the
    // edge keeps what lies before it when it runs into the outline.
    ok = VecDot(&Tp, &No) > 0;
    ek = VecDot(&Te, &S) > 0;
    if (atEEnd && atPStart && Q) {
      const Vec3 qt = Derivative(Q, Q->end, 1);
      const Vec3 S2 = SideNormal(n, &qt);
      result = 0;
      ek |= VecDot(&Te, &S2) > 0;
      ok = !ek;
    }
  }
  out->outlineKeeps = ok;
  out->edgeKeeps = ek;
  return result;
}

int CutHitsCoincide(std::vector<CutRecord>& records, const Curve3D* edge) {
  if (records.size() < 2) return 0;
  std::sort(records.begin(), records.end(), CutHitLessByParam);
  if (edge->type == kCurveArc && CurveIsClosed(edge)) return 0;
  // Each record against the first of its run at one parameter: a corner on the edge is found
  // wherever along the edge it lies, not only at the first crossing.
  std::size_t first = 0;
  for (std::size_t i = 1; i < records.size(); ++i) {
    const CutRecord& r = records[i];
    if (std::fabs(r.pos.t - records[first].pos.t) > gTolBase) {
      first = i;
      continue;
    }
    const CutRecord& f = records[first];
    const bool atStart = AtStart(edge, f.pos.t), atEnd = AtEnd(edge, f.pos.t);
    // Two pieces meet the edge at one point inside it: a corner of the outline sits on the edge.
    if (r.curveIndex != f.curveIndex && !(r.flags & kCutTouching) && !(f.flags & kCutTouching) && !atStart && !atEnd)
      return 1;
    if (r.curveIndex == f.curveIndex && (r.flags & kCutClassified) && (f.flags & kCutClassified) &&
        ((atStart && f.curveIndex == 0) || (atEnd && f.curveIndex != 0)))
      return 1;
  }
  return 0;
}
