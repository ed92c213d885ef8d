// Finding the sheet under a brake's outline: every bendable face it covers, each with the face one
// thickness below it, all at one level; faces that cannot be bent are told apart from those passed over.
#include <cmath>

#include "kernel/alloc.h"
#include "kernel/curve2d.h"
#include "kernel/intersect.h"
#include "model/brake.h"
#include "model/face_boundary.h"
#include "model/part_model.h"

namespace {

bool IsParallel(const ModelFace* f, const Vec3* d) { return IsZeroDist(std::fabs(VecDot(&f->normal, d)) - 1); }

// A plane face covered by the outline seen along d: the outline put onto the face's plane along d
// meets the face's outer boundary or starts inside it.
bool PlaneUnderOutline(const ModelFace* f, const Curve3D* outline, const Vec3* d) {
  if (!f->box) return false;
  Curve3D* onFace = CurveProjectedCopy(outline, &f->normal, f->offset, d);
  if (!onFace) return false;
  bool touched = false;
  if (BoxOverlapTol(&onFace->box, f->box, gTolDist) && PrepareFaceBoundary2D(f, 1)) {
    touched = CurveTouchesFace(onFace) != 0;
    FreeFaceBoundary2D();
  }
  CurveFree(onFace);
  return touched;
}

// A curved face is covered when one of its edges, seen along d on the outline's plane, meets the
// outline or lies inside it, or when the outline lies within the face's extent.
bool CurvedFaceUnderOutline(const ModelFace* f, const Curve3D* outline, const Vec3* d) {
  Vec3 s, n, origin, u, v;
  CurveStartPoint(outline, &s);
  if (!VecNormalize(d, &n)) return false;
  const double offset = VecDot(&n, &s);
  if (!PlaneFrame(&n, offset, &origin, &u, &v)) return false;
  Curve2D* region = CurveTo2D(outline, &origin, &u, &v);
  if (!region) return false;
  bool touched = false;
  BBox2 extent = {};
  bool haveExtent = false;
  List* hits = ListNew();
  for (ListNode* k = ListHead(f->outer); k && hits && !touched; k = k->next) {
    auto* e = static_cast<ModelEdge*>(k->data);
    if (!e->curve) continue;
    Curve3D* flat = CurveProjectedCopy(e->curve, &n, offset, &n);
    if (!flat) continue;  // an edge along d shows as a point: its neighbours stand for it
    if (Curve2D* c2 = CurveTo2D(flat, &origin, &u, &v)) {
      Vec2 p;
      Curve2DStartPoint(c2, &p);
      if (haveExtent) Box2Extend(&extent, &p);
      else Box2Init(&extent, &p);
      haveExtent = true;
      Box2Extend(&extent, &c2->box.min);
      Box2Extend(&extent, &c2->box.max);
      touched = PointInRegion2D(region, &p) || IntersectCurves2D(c2, region, hits) > 0;
      Curve2DFree(c2);
    }
    CurveFree(flat);
  }
  if (!touched && haveExtent) {
    Vec2 p;
    Curve2DStartPoint(region, &p);
    touched = p.x >= extent.min.x && p.x <= extent.max.x && p.y >= extent.min.y && p.y <= extent.max.y;
  }
  FreeHitList(hits);
  Curve2DFree(region);
  return touched;
}

bool MatchesBelow(const ModelFace* f, const ModelFace* g, double thickness) {
  if (g == f || !g->active || !g->bendMark || g->kind != kSurfacePlane || !g->box || !f->box) return false;
  if (!IsZeroDist(VecDot(&f->normal, &g->normal) + 1)) return false;
  if (!IsZeroDist(f->offset + g->offset - thickness)) return false;
  // The same outline one thickness away: the corners of the boxes match across the sheet.
  Vec3 shift, a, b;
  VecScale(&f->normal, -thickness, &shift);
  VecAdd(&f->box->min, &shift, &a);
  VecAdd(&f->box->max, &shift, &b);
  return VecEqual(&a, &g->box->min) && VecEqual(&b, &g->box->max);
}

ModelFace* PartnerOf(const ModelFace* f, double thickness) {
  ListNode* self = ListFind(gModel.faces, f);
  // The next face after it first (the blank's bottom follows its top), then any.
  for (ListNode* n = self ? self->next : nullptr; n; n = n->next)
    if (MatchesBelow(f, static_cast<ModelFace*>(n->data), thickness)) return static_cast<ModelFace*>(n->data);
  for (ListNode* n = ListHead(gModel.faces); n && n != self; n = n->next)
    if (MatchesBelow(f, static_cast<ModelFace*>(n->data), thickness)) return static_cast<ModelFace*>(n->data);
  return nullptr;
}

}  // namespace

void FreeBrakeSurfacePairs(List* pairs) { ListFreeWith(pairs, FreeMemory); }

int FindBrakeSurface(const Curve3D* outline, const Vec3* d, double thickness, List* pairs) {
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) static_cast<ModelFace*>(n->data)->bendMark = 1;
  double level = 0;
  // A tilted or curved face under the outline fails the bend, but a second sheet level or a face that
  // cannot be bent at all says more: those end the search at once.
  int tilted = 0;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (!f->active || !f->bendMark) continue;
    const bool sheet = f->flags & kFaceSheet, bendable = f->flags & kFaceBendable;
    bool touched = false;
    if (f->kind == kSurfacePlane && IsParallel(f, d)) {
      touched = PlaneUnderOutline(f, outline, d);
    } else if (sheet || bendable) {
      // A sheet face that does not face the bend direction: tilted or curved by an earlier bend.
      if (f->kind == kSurfacePlane) touched = !IsZero(VecDot(&f->normal, d)) && PlaneUnderOutline(f, outline, d);
      else touched = CurvedFaceUnderOutline(f, outline, d);
    }
    if (!touched) continue;
    if (!bendable) {
      if (sheet) continue;
      return kBrakeNotBendableText;
    }
    ModelFace* g = f->kind == kSurfacePlane && IsParallel(f, d) ? PartnerOf(f, thickness) : nullptr;
    if (!g) {
      tilted = kBrakeTiltedText;
      continue;
    }
    auto* pair = static_cast<BrakeSurfacePair*>(AllocMemory(sizeof(BrakeSurfacePair)));
    if (!pair) return kMemoryText;
    const bool along = VecDot(&f->normal, d) > 0;
    pair->first = along ? f : g;
    pair->second = along ? g : f;
    f->bendMark = g->bendMark = 0;
    if (ListCount(pairs) > 0 && !IsZeroDist(pair->first->offset - level)) {
      FreeMemory(pair);
      return kBrakeUnevenText;
    }
    level = pair->first->offset;
    if (!ListAppend(pairs, pair)) {
      FreeMemory(pair);
      return kMemoryText;
    }
  }
  // A face whose outline copy could not be made was not tested: memory, not the part, failed.
  if (gOutOfMemory) return kMemoryText;
  if (tilted) return tilted;
  return ListCount(pairs) > 0 ? 0 : kBrakeNoSurfaceText;
}
