// A plane face's boundary in its own 2-D frame: which edges a question needs is found by their
// boxes first, so a face with thousands of holes answers from the few edges near the point.
#include "model/face_boundary.h"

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
