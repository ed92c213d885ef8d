// PunchThrough: the sheet faces under the outline, the walls of the hole, both faces cut, the mass
// face's record lowered by the removed area, split faces separated (scrap dropped), endpoints tied.
#include "model/punch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "model/from_document.h"
#include "records/document_records.h"
#include "kernel/alloc.h"
#include "model/cut_crossings.h"
#include "model/edge_chain.h"
#include "model/endpoints.h"
#include "model/face_boundary.h"
#include "model/loop_internal.h"
#include "model/mass.h"
#include "model/model_view_links.h"
#include "model/plane_curves.h"
#include "kernel/chain.h"

namespace {

void FreeCurveData(void* c) { CurveFree(static_cast<Curve3D*>(c)); }

bool Supported(const Curve3D* c) { return c->type == kCurveLine || c->type == kCurveArc; }

// The outline run the other way: an arc reversed, a chain rebuilt from its last vertex (each
// segment keeps its bulge vector, which does not depend on the direction).
Curve3D* Reversed(const Curve3D* c) {
  if (c->type != kCurveChain) {
    Curve3D* r = CurveCopy(c);
    if (r && !CurveReverse(r)) {
      CurveFree(r);
      return nullptr;
    }
    return r;
  }
  auto* chain = static_cast<const PolylineChain*>(c->record);
  const int n = chain->count;
  if (chain->pieces && ListCount(chain->pieces) > 0) return nullptr;
  Curve3D* r = ChainCurveNew(n, n);
  if (!r) return nullptr;
  auto* out = static_cast<PolylineChain*>(r->record);
  for (int i = 0; i < n; ++i) {
    out->vertices[i].point = chain->vertices[n - 1 - i].point;
    out->vertices[i].bulge = i + 1 < n ? chain->vertices[n - 2 - i].bulge : Vec3{0, 0, 0};
  }
  CurveUpdateBox(r);
  return r;
}

// The outline must run counterclockwise about the normal of the face the punch meets first: its
// walls' normals and the sense of every cut follow from that.
bool Counterclockwise(const Curve3D* c, const Vec3* n, double d) {
  Vec3 nn = *n, origin, u, v, w;
  PlaneFrame(&nn, d, &origin, &u, &v);
  Curve2D* flat = CurveTo2D(c, &origin, &u, &v);
  if (!flat) return true;
  const double a = SignedArea2D(flat);
  Curve2DFree(flat);
  return (a >= 0) == (VecDot(VecCross(&u, &v, &w), n) >= 0);
}

// The outline's segments (a chain's pieces, else the curve itself), as copies.
List* Segments(const Curve3D* outline) {
  List* l = ListNew();
  if (!l) return nullptr;
  if (outline->type == kCurveChain) {
    if (!ExplodeChainCurve(outline, l)) {
      ListFree(l);
      return nullptr;
    }
  } else if (Curve3D* c = CurveCopy(outline)) {
    ListAppend(l, c);
  }
  return l;
}

void MarkOperationRect(OperationRecord* op) {
  Vec3 n;
  if (!gModelViewLinks.viewNormal || !gModelViewLinks.operationScreenRect || !gModelViewLinks.viewNormal(&n)) return;
  if (gModelViewLinks.operationScreenRect(op->operationId, &op->markerRect)) op->flags |= OpMarkerShown;
  else op->flags &= ~OpMarkerShown;
}

}  // namespace

int AppendUnique(List* list, void* pointer) {
  if (!ListFind(list, pointer)) ListAppend(list, pointer);
  return 1;
}

int AppendUniqueId(List* ids, std::uint32_t id) {
  for (ListNode* n = ListHead(ids); n; n = n->next)
    if (*static_cast<std::uint32_t*>(n->data) == id) return 1;
  auto* p = static_cast<std::uint32_t*>(AllocMemory(sizeof(std::uint32_t)));
  if (!p) return 0;
  *p = id;
  if (!ListAppend(ids, p)) {
    FreeMemory(p);
    return 0;
  }
  return 1;
}

void FreeIdList(List* ids) { ListFreeWith(ids, FreeMemory); }

int ExplodeOutline(const Curve3D* outline, List* list, double s, int* count) {
  List* segs = Segments(outline);
  if (!segs) {
    *count = 0;
    return 0;
  }
  const int reversed = s > 0;
  if (reversed) {
    for (ListNode* n = ListHead(segs); n; n = n->next) CurveReverse(static_cast<Curve3D*>(n->data));
    ListReverse(segs);
  }
  *count = ListCount(segs);
  ListConcat(list, segs);
  ListFree(segs);
  return reversed;
}

int ReverseFaceIndices(std::uint32_t id, int n) {
  std::vector<ModelFace*> faces;
  for (int k = 0; k < n; ++k) faces.push_back(FindFace(id, k));
  for (int k = 0; k < n; ++k)
    if (faces[k]) faces[k]->index = n - 1 - k;
  return 1;
}

int AddOutlineWallFaces(const Curve3D* outline, const Vec3* t, const OperationRecord* op, const Xform* xform) {
  List* segs = Segments(outline);
  if (!segs) return 0;
  int ok = 1, k = 0;
  for (ListNode* n = ListHead(segs); n && ok; n = n->next, ++k) {
    auto* c = static_cast<Curve3D*>(n->data);
    ModelFace* f = nullptr;
    if (c->type == kCurveLine) {
      Vec3 s, e, st;
      CurveStartPoint(c, &s);
      CurveEndPoint(c, &e);
      VecAdd(&s, t, &st);
      f = NewFace(&e, &s, &st, kSurfacePlane, 0, op->operationId);
    } else if (c->type == kCurveArc) {
      Vec3 centre, s, d, r, cross;
      double radius = 0;
      if (CurveArcCentre(c, &centre) && CurveArcRadius(c, &radius)) {
        CurveStartPointTangent(c, &s, &d);
        VecSub(&s, &centre, &r);
        if (VecDot(VecCross(&d, &r, &cross), t) < 0) radius = -radius;
        f = NewFace(&centre, t, &radius, kSurfaceCylinder, 0, op->operationId);
      }
    }
    if (!f) {
      ok = 0;
      break;
    }
    f->machineKind = op->machineKind;
    f->index = k;
    if (xform && (f->xform = XformNew())) XformCopy(xform, f->xform);
  }
  ListFreeWith(segs, FreeCurveData);
  return ok;
}

int FindSheetFaces(const Curve3D* outline, const Vec3* direction, int unused, SheetFacePair* pair) {
  (void)unused;
  const ModelFace* found[2] = {nullptr, nullptr};
  int count = 0;
  for (ListNode* n = ListHead(gModel.faces); n && count < 2; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (!f->active || !(f->flags & kFaceSheet) || f->kind != kSurfacePlane || !f->box) continue;
    const double d = VecDot(&f->normal, direction);
    if (std::fabs(std::fabs(d) - 1) > gTolBase) continue;
    const int slot = d >= 0 ? 1 : 0;
    // The second face must lie on the other side, one thickness away.
    if (count == 1) {
      const ModelFace* first = found[0] ? found[0] : found[1];
      if (found[slot] || std::fabs(std::fabs(f->offset + first->offset) - gStock.thickness) > gTolBase) continue;
    }
    Curve3D* proj = CurveOrthoProjectedCopy(outline, &f->normal, f->offset);
    if (!proj) continue;
    bool touches = BoxOverlapTol(&proj->box, f->box, gTolDist) && PrepareFaceBoundary2D(f, 0) && CurveTouchesFace(proj);
    FreeFaceBoundary2D();
    CurveFree(proj);
    if (!touches) continue;
    found[slot] = f;
    ++count;
  }
  if (count < 2) return 0;
  return FillSheetFaceSlot(&pair->slot[0], found[0]) && FillSheetFaceSlot(&pair->slot[1], found[1]);
}

int PunchThrough(const Curve3D* outline, OperationRecord* op, const Vec3* direction, SheetFacePair* pair,
                 int* changed, List* ids) {
  if (changed) *changed = 0;
  if (!outline || !op || !direction || !pair) return kNoWorkText;
  // An allocation that failed anywhere in the cut makes it fail: a lost intersection or edge would
  // otherwise pass for a cut that found nothing there.
  const int outOfMemoryBefore = gOutOfMemory;
  op->flags &= ~(OpMerged | OpPerformed);
  if (changed) *changed = 0;
  Vec3 dir = *direction;
  Curve3D* copy = CurveCopy(outline);
  if (!copy) return kMemoryText;
  if (Xform* x = EndpointFaceTransform(op)) {
    XformVector(&dir, x, &dir);
    CurveTransformGeneral(copy, x);
  }
  int result = 0;
  bool madeAny = false;
  std::vector<ModelFace*> touched;
  // Edges are appended to the model's list: those after this node are the ones this call made.
  ListNode* lastBefore = ListTail(gModel.edges);
  BBox3 swept = {};
  List* segs = Segments(copy);
  bool supported = segs != nullptr && ListCount(segs) > 0;
  for (ListNode* n = ListHead(segs); n; n = n->next) supported &= Supported(static_cast<Curve3D*>(n->data));
  const int pieceCount = ListCount(segs);
  ListFreeWith(segs, FreeCurveData);
  if (!supported || !FindSheetFaces(copy, &dir, 0, pair)) {
    result = kNoWorkText;
  } else {
    SheetFaceSlot* s0 = &pair->slot[0];
    if (!Counterclockwise(copy, &s0->normal, s0->offset)) {
      Curve3D* r = Reversed(copy);
      if (r) {
        CurveFree(copy);
        copy = r;
      }
    }
    Vec3 t;
    VecScale(&dir, std::fabs(s0->offset + pair->slot[1].offset), &t);
    if (!AddOutlineWallFaces(copy, &t, op, s0->face->xform)) result = kMemoryText;
  }
  if (!result) {
    std::vector<ModelFace*> walls;
    for (int k = 0; k < pieceCount; ++k) walls.push_back(FindFace(op->operationId, k));
    Vec3 n = pair->slot[0].normal, origin, u, v;
    PlaneFrame(&n, pair->slot[0].offset, &origin, &u, &v);
    ModelFace* massFace = pair->slot[0].face->mass ? pair->slot[0].face : pair->slot[1].face->mass ? pair->slot[1].face : nullptr;
    if (massFace) BeginEdgeChain(massFace);
    UpdateOperationEndpoints(op, pair->slot[0].face);
    Vec3 t;
    VecScale(&dir, std::fabs(pair->slot[0].offset + pair->slot[1].offset), &t);
    std::vector<FirstFacePoint> firstPoints;
    for (int i = 0; i < 2 && !result; ++i) {
      ModelFace* F = pair->slot[i].face;
      Curve3D* proj = CurveOrthoProjectedCopy(copy, &F->normal, F->offset);
      if (!proj) {
        result = kMemoryText;
        break;
      }
      if (i == 0) swept = proj->box;
      else BoxUnion(&swept, &proj->box);
      Curve2D* region = CurveTo2D(proj, &origin, &u, &v);
      List* list = ListNew();
      int count = 0;
      const int reversed = list ? ExplodeOutline(proj, list, VecDot(&F->normal, &dir), &count) : 0;
      std::vector<Curve3D*> pieces;
      for (ListNode* k = ListHead(list); k; k = k->next) pieces.push_back(static_cast<Curve3D*>(k->data));
      std::vector<ModelFace*> passWalls = walls;
      Vec3 side = n;
      if (reversed) {
        std::reverse(passWalls.begin(), passWalls.end());
        VecNegate(&side, &side);
        ReverseFaceIndices(op->operationId, count);
      }
      if (!region || !list || count != pieceCount) {
        result = kMemoryText;
      } else {
        FaceCut cut = {F, &pieces, &passWalls, region, origin, u, v, side, i == 0 ? &t : nullptr, &firstPoints, t,
                       op->operationId, F == massFace, 0, 0, 0, &touched, ids};
        result = CutSheetFace(&cut);
        // A wall the face adopted stands for its piece on the other face too.
        for (int k = 0; k < count; ++k) walls[reversed ? count - 1 - k : k] = passWalls[k];
        if (cut.changed) op->flags |= OpMerged;
        madeAny |= cut.made != 0 || cut.changed != 0;
      }
      ListFreeWith(list, FreeCurveData);
      if (region) Curve2DFree(region);
      CurveFree(proj);
    }
  }
  if (!result && !outOfMemoryBefore && gOutOfMemory) result = kMemoryText;
  if (!result && madeAny) {
    FlushEdgeChains(0, kLoopTurning);
    if (op->flags & OpMerged) {
      // Sheet faces first: dropping scrap deactivates the faces around it, which their own split
      // then revives where a loop of theirs survived.
      std::stable_partition(touched.begin(), touched.end(), [](const ModelFace* f) { return (f->flags & kFaceSheet) != 0; });
      gLoopTrace.openSheetLoops = 0;
      for (ModelFace* f : touched) SplitFaceIntoLoops(f, pair, op->operationId, &swept, 1, 0, nullptr);
      PurgeEmptyFaces();
      // A sheet face whose boundary no longer closes: the outline grazed the part too finely to cut
      // it soundly. The model has changed; the rebuild disables the operation and starts over.
      if (gLoopTrace.openSheetLoops) result = kOnEdgeText;
    }
    if ((op->flags & OpMerged) && PurgeDeadEdges()) {
      RecomputeFaceBoxes();
    } else {
      for (ListNode* k = lastBefore ? lastBefore->next : ListHead(gModel.edges); k; k = k->next)
        if (auto* e = static_cast<ModelEdge*>(k->data); e->curve) {
          GrowFaceBoxByEdge(e, 1);
          GrowFaceBoxByEdge(e, 0);
        }
    }
    if (result) {
      AttachOperationEndpoints(op, nullptr, 0);
    } else {
      op->flags |= OpReattach | OpPerformed;
      AttachOperationEndpoints(op, nullptr, 1);
      MarkOperationRect(op);
    }
  } else {
    FreeEdgeChain();
    PurgeEmptyFaces();
    if (result) AttachOperationEndpoints(op, nullptr, 0);
  }
  if (!outOfMemoryBefore && gOutOfMemory) result = kMemoryText;
  if (changed) *changed = (op->flags & OpMerged) ? 1 : 0;
  const bool modelChanged = madeAny;
  CurveFree(copy);
  ClearEdgeMarks();
  // Other operations are flagged for re-attaching only when edges they leaned on went, which a cut
  // of existing geometry (or a failed one) does; a plain hole leaves them be, and the walk of the
  // whole operation list per hole would make a sheet of holes cost the square of their number.
  if ((op->flags & OpMerged) || result) ClearEndpointDirtyFlags();
  else op->flags &= ~OpReattach;
  return result && modelChanged ? -result : result;
}
