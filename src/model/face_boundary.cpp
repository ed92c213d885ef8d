// A plane face's boundary in its own 2-D frame: which edges a question needs is found by their
// boxes first, so a face with thousands of holes answers from the few edges near the point.
#include "model/face_boundary.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kernel/intersect.h"
#include "model/edge_index.h"
#include "model/part_model.h"
#include "model/plane_curves.h"

FaceBoundaryState gFaceBoundary = {};

namespace {

// Whether the ray from p along the unit direction d passes within tol of the box.
bool RayMeetsBox(const Vec3* p, const Vec3* d, const BBox3* b, double tol) {
  double t0 = 0, t1 = 1e300;
  const double P[3] = {p->x, p->y, p->z}, D[3] = {d->x, d->y, d->z};
  const double lo[3] = {b->min.x - tol, b->min.y - tol, b->min.z - tol};
  const double hi[3] = {b->max.x + tol, b->max.y + tol, b->max.z + tol};
  for (int i = 0; i < 3; ++i) {
    if (std::fabs(D[i]) < 1e-300) {
      if (P[i] < lo[i] || P[i] > hi[i]) return false;
      continue;
    }
    double a = (lo[i] - P[i]) / D[i], c = (hi[i] - P[i]) / D[i];
    if (a > c) std::swap(a, c);
    t0 = std::max(t0, a);
    t1 = std::min(t1, c);
    if (t0 > t1) return false;
  }
  return true;
}

bool PointNearBox(const Vec3* p, const BBox3* b, double tol) {
  return p->x >= b->min.x - tol && p->x <= b->max.x + tol && p->y >= b->min.y - tol && p->y <= b->max.y + tol &&
         p->z >= b->min.z - tol && p->z <= b->max.z + tol;
}

Curve2D* InFrame(const Curve3D* c) {
  return CurveTo2D(c, &gFaceBoundary.origin, &gFaceBoundary.u, &gFaceBoundary.v);
}

// The nearest place where the ray from q meets the boundary: how far, which way the face's loop
// runs there across the ray, and whether that could be misread (a vertex, a tangent, an edge along
// the ray, or a second crossing just beyond).
struct RayHit {
  double t = 1e300;
  double across = 0;  // the loop's direction there, its component across the ray (to its left)
  bool unsure = false;
  double next = 1e300;  // the next hit's distance
};

void Note(RayHit* h, double t, double across, bool unsure) {
  if (t < h->t) {
    h->next = h->t;
    *h = {t, across, unsure, h->next};
  } else if (t < h->next) {
    h->next = t;
  }
}

struct PieceHit {
  double t, across;
  bool unsure;
};

// The hits of one edge, the pieces it was cut into for the question joined again: a ray through
// the point where two pieces of one curve meet crosses the curve once.
void NoteEdgeHits(std::vector<PieceHit>* hits, RayHit* h) {
  std::sort(hits->begin(), hits->end(), [](const PieceHit& a, const PieceHit& b) { return a.t < b.t; });
  for (std::size_t i = 0; i < hits->size(); ++i) {
    PieceHit k = (*hits)[i];
    if (i + 1 < hits->size()) {
      const PieceHit& n = (*hits)[i + 1];
      if (k.unsure && n.unsure && n.t - k.t <= 4 * gTolDist && k.across * n.across > 0) {
        k.unsure = false;
        ++i;
      }
    }
    Note(h, k.t, k.across, k.unsure);
  }
  hits->clear();
}

// The piece's hits with the ray from q towards +x (0), +y (1), -x (2) or -y (3), the piece taken in
// the face's loop order when reversed is false.
void RayHits(const PlanePiece& piece, const Vec2& q, int direction, bool reversed, std::vector<PieceHit>* out) {
  auto turn = [direction](Vec2 v) {
    for (int i = 0; i < direction; ++i) v = {v.y, -v.x};
    return v;
  };
  const double tol = gTolDist;
  const Vec2 r = turn(q), a = turn(piece.a), b = turn(piece.b);
  const double sense = reversed ? -1 : 1;
  if (!piece.arc) {
    const double dy = b.y - a.y, length = std::hypot(b.x - a.x, dy);
    if (!(length > 0)) return;
    if (std::fabs(dy) <= tol * 1e-3 * length || (std::fabs(a.y - r.y) <= tol && std::fabs(b.y - r.y) <= tol)) {
      if (std::fabs(a.y - r.y) <= tol && std::max(a.x, b.x) >= r.x - tol) out->push_back({std::max(0.0, std::min(a.x, b.x) - r.x), 0, true});
      return;
    }
    const double s = (r.y - a.y) / dy;
    if (s * length < -tol || (s - 1) * length > tol) return;
    const double t = a.x + s * (b.x - a.x) - r.x;
    if (t < -tol) return;
    const bool atEnd = std::fabs(s) * length <= 2 * tol || std::fabs(1 - s) * length <= 2 * tol;
    out->push_back({t, sense * dy / length, atEnd});
    return;
  }
  const Vec2 c = turn(piece.centre);
  const double start = piece.start - direction * kPi / 2, sweep = piece.sweep, R = piece.radius;
  const double k = r.y - c.y;
  if (std::fabs(k) > R + tol) return;
  // Where the arc lies along its sweep from its start, and how far that is from its nearer end.
  auto along = [&](double angle, double* fromEnd) {
    double d = (sweep >= 0 ? angle - start : start - angle);
    d = std::fmod(d, 2 * kPi);
    if (d < 0) d += 2 * kPi;
    const double span = std::fabs(sweep);
    if (span >= 2 * kPi - 1e-9) {  // a whole circle has no ends
      *fromEnd = 1e300;
      return true;
    }
    if (d > span) {
      *fromEnd = std::min(d - span, 2 * kPi - d) * R;
      return *fromEnd <= 2 * tol;
    }
    *fromEnd = std::min(d, span - d) * R;
    return true;
  };
  if (R - std::fabs(k) <= 2 * tol) {
    double fromEnd = 0;
    const double angle = k >= 0 ? kPi / 2 : -kPi / 2;
    if (along(angle, &fromEnd) && c.x >= r.x - tol) out->push_back({std::max(0.0, c.x - r.x), 0, true});
    return;
  }
  const double w = std::sqrt(R * R - k * k);
  for (double x : {c.x + w, c.x - w}) {
    const double t = x - r.x;
    if (t < -tol) continue;
    const double angle = std::atan2(k, x - c.x);
    double fromEnd = 0;
    if (!along(angle, &fromEnd)) continue;
    // The tangent of a counterclockwise arc at the angle is (-sin, cos); its part across the ray.
    const double across = sense * (sweep >= 0 ? 1 : -1) * std::cos(angle);
    out->push_back({t, across, fromEnd <= 2 * tol});
  }
}

constexpr int kUnsure = 2;

// The side of p told by the nearest boundary the ray from it meets: material lies on the right of
// every loop as the face sees it, so a ray leaving across a loop running to its left starts inside.
// The ray is searched in stretches that grow from p, so a question costs what lies near the point
// and not the holes far off along the ray. kUnsure when that nearest meeting could be misread.
int SideByNearestCrossing(const ModelFace* f, const Vec3* p, const Vec2& q, int best, const Vec3& dir, double length) {
  const double tol = gTolDist;
  RayHit hit;
  std::vector<PieceHit> pieceHits;
  std::vector<const ModelEdge*> seen;
  double reached = 0;  // the ray up to here was looked at
  for (double window = std::max(length / 128, 256 * tol);; window *= 4) {
    window = std::min(window, length);
    Vec3 from, far;
    VecAddScaled(p, &dir, std::max(0.0, reached - 8 * tol), &from);
    VecAddScaled(p, &dir, window, &far);
    BBox3 stretch;
    BoxInit(&stretch, &from);
    BoxExtend(&stretch, &far);
    std::vector<ModelEdge*> edges;
    EdgesOfFaceNear(f, gFaceBoundary.outerOnly, &stretch, &edges);
    reached = window;
    for (const ModelEdge* e : edges) {
      if (std::find(seen.begin(), seen.end(), e) != seen.end()) continue;
      const bool near = PointNearBox(p, &e->curve->box, tol);
      if (!near && !RayMeetsBox(p, &dir, &e->curve->box, tol)) continue;
      seen.push_back(e);
      Curve2D* c = InFrame(e->curve);
      if (!c) return kUnsure;
      const bool reversed = (f == e->faceB) == (e->flags == 1);
      bool onBoundary = false;
      ForEachPlanePiece(c, [&](const PlanePiece& piece) {
        if (near && PieceDistance(piece, &q) <= tol) onBoundary = true;
        RayHits(piece, q, best, reversed, &pieceHits);
      });
      NoteEdgeHits(&pieceHits, &hit);
      Curve2DFree(c);
      if (onBoundary) return 0;
    }
    if (hit.t <= window - 4 * tol) {
      if (hit.unsure || hit.next - hit.t <= 4 * tol || std::fabs(hit.across) < 1e-9) return kUnsure;
      return gFaceBoundary.handed * hit.across < 0 ? 1 : -1;
    }
    if (window >= length) return hit.t < 1e300 ? kUnsure : -1;
  }
}

}  // namespace

int PrepareFaceBoundary2D(const ModelFace* face, int outerOnly) {
  gFaceBoundary.face = nullptr;
  if (!face || face->kind != kSurfacePlane || !face->box) return 0;
  Vec3 n = face->normal;
  PlaneFrame(&n, face->offset, &gFaceBoundary.origin, &gFaceBoundary.u, &gFaceBoundary.v);
  const Vec3 shift = {0.456, 0.819, 0.174};
  Vec3 out;
  VecSub(&face->box->min, &shift, &out);
  PointToPlane2D(&out, &gFaceBoundary.origin, &gFaceBoundary.u, &gFaceBoundary.v, &gFaceBoundary.outside);
  Vec3 w;
  gFaceBoundary.handed = VecDot(VecCross(&gFaceBoundary.u, &gFaceBoundary.v, &w), &face->normal) >= 0 ? 1 : -1;
  gFaceBoundary.face = face;
  gFaceBoundary.outerOnly = outerOnly;
  return 1;
}

int FreeFaceBoundary2D() {
  gFaceBoundary.face = nullptr;
  return 1;
}

int PointInPreparedFace(const Vec3* p) { return PointSideOfPreparedFace(p) >= 0; }

int PointSideOfPreparedFace(const Vec3* p) {
  const ModelFace* f = gFaceBoundary.face;
  if (!f || !f->box) return -1;
  Vec2 q;
  PointToPlane2D(p, &gFaceBoundary.origin, &gFaceBoundary.u, &gFaceBoundary.v, &q);
  // The ray leaves the face's box the shortest way, so that few edges lie along it.
  Vec3 dirs[4];
  dirs[0] = gFaceBoundary.u;
  dirs[1] = gFaceBoundary.v;
  VecNegate(&gFaceBoundary.u, &dirs[2]);
  VecNegate(&gFaceBoundary.v, &dirs[3]);
  int best = 0;
  double bestLength = 1e300;
  for (int i = 0; i < 4; ++i) {
    const double P[3] = {p->x, p->y, p->z}, D[3] = {dirs[i].x, dirs[i].y, dirs[i].z};
    const double lo[3] = {f->box->min.x, f->box->min.y, f->box->min.z};
    const double hi[3] = {f->box->max.x, f->box->max.y, f->box->max.z};
    double exit = 1e300;
    for (int k = 0; k < 3; ++k) {
      if (std::fabs(D[k]) < 1e-12) continue;
      exit = std::min(exit, ((D[k] > 0 ? hi[k] : lo[k]) - P[k]) / D[k]);
    }
    if (exit < bestLength) {
      bestLength = exit;
      best = i;
    }
  }
  if (!(bestLength < 1e300)) bestLength = 0;
  const int side = SideByNearestCrossing(f, p, q, best, dirs[best], std::max(bestLength, 0.0) + 1);
  if (side != kUnsure) return side;
  // Unsure there: every crossing of the whole ray counted.
  Vec3 far;
  VecAddScaled(p, &dirs[best], std::max(bestLength, 0.0) + 1, &far);
  BBox3 along;
  BoxInit(&along, p);
  BoxExtend(&along, &far);
  std::vector<ModelEdge*> edges;
  EdgesOfFaceNear(f, gFaceBoundary.outerOnly, &along, &edges);
  int crossings = 0;
  bool onBoundary = false;
  for (const ModelEdge* e : edges) {
    const bool near = PointNearBox(p, &e->curve->box, gTolDist);
    if (!near && !RayMeetsBox(p, &dirs[best], &e->curve->box, gTolDist)) continue;
    Curve2D* c = InFrame(e->curve);
    if (!c) continue;
    ForEachPlanePiece(c, [&](const PlanePiece& piece) {
      if (near && PieceDistance(piece, &q) <= gTolDist) onBoundary = true;
      crossings += RayCrossingsToward(piece, &q, best);
    });
    Curve2DFree(c);
    if (onBoundary) return 0;
  }
  return (crossings & 1) ? 1 : -1;
}

int PointInRegion2D(const Curve2D* region, const Vec2* p) { return PointSideOfRegion2D(region, p) >= 0; }

int PointSideOfRegion2D(const Curve2D* region, const Vec2* p) {
  if (!region) return -1;
  const BBox2& b = region->box;
  if (p->x < b.min.x - gTolDist || p->x > b.max.x + gTolDist || p->y < b.min.y - gTolDist ||
      p->y > b.max.y + gTolDist)
    return -1;
  int crossings = 0;
  bool onBoundary = false;
  ForEachPlanePiece(region, [&](const PlanePiece& piece) {
    if (PieceDistance(piece, p) <= gTolDist) onBoundary = true;
    crossings += RayCrossings(piece, p);
  });
  if (onBoundary) return 0;
  return (crossings & 1) ? 1 : -1;
}

int BoxInsideBox(const BBox3* outer, const BBox3* inner) {
  const double t = gTolBase;
  return inner->min.x + t > outer->min.x && inner->max.x - t < outer->max.x && inner->min.y + t > outer->min.y &&
         inner->max.y - t < outer->max.y && inner->min.z + t > outer->min.z && inner->max.z - t < outer->max.z;
}

int CurveTouchesFace(const Curve3D* curve) {
  if (!gFaceBoundary.face || !curve) return 0;
  Vec3 s;
  CurveStartPoint(curve, &s);
  if (PointInPreparedFace(&s)) return 1;
  Curve2D* c = InFrame(curve);
  if (!c) return 0;
  int meets = 0;
  List* hits = ListNew();
  std::vector<ModelEdge*> edges;
  EdgesOfFaceNear(gFaceBoundary.face, gFaceBoundary.outerOnly, &curve->box, &edges);
  for (const ModelEdge* e : edges) {
    Curve2D* b = InFrame(e->curve);
    if (!b) continue;
    if (hits && IntersectCurves2D(c, b, hits) != 0) meets = 1;
    Curve2DFree(b);
    if (meets) break;
  }
  FreeHitList(hits);
  Curve2DFree(c);
  return meets;
}
