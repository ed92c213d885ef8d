// The model lists and their records: faces, edges and face groups made, copied, released and purged,
// boxes kept, surfaces compared. The blank and the removal of an operation's faces are in stock_blank.cpp.
#include "model/part_model.h"

#include <cmath>
#include <algorithm>
#include <cstring>
#include <vector>

#include "model/from_document.h"
#include "kernel/alloc.h"
#include "model/edge_index.h"
#include "model/endpoints.h"

// Holds the part's boundary model in gModel and manages the life of its records. The face and edge
// lists own their records, while loops, groups and endpoints only point at them, so deletion goes
// in two stages: a face is marked inactive or an edge loses its curve, and a purge later frees the
// record. Faces must exist before NewEdge can join two of them. PurgeEmptyFaces kills the edges of
// the faces it removes, and PurgeDeadEdges then frees edges without a curve. Failed face and edge
// allocations set gOutOfMemory, which FreeModel clears.
ModelState gModel = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, kFirstCountedFaceId};

namespace {

// Pointers are cleared as they are freed because a released face comes through here again when it
// is purged. A mass record is freed only by the face that owns it, as split pieces may share one.
void FreeFaceHoldings(ModelFace* f) {
  ListFree(f->outer);
  ListFree(f->inner);
  f->outer = f->inner = nullptr;
  BoxFree(f->box);
  f->box = nullptr;
  XformFree(f->xform);
  f->xform = nullptr;
  if (f->massOwned) FreeMemory(f->mass);
  f->mass = nullptr;
  f->massOwned = 0;
}

void FreeFaceRecord(void* data) {
  auto* f = static_cast<ModelFace*>(data);
  FreeFaceHoldings(f);
  FreeMemory(f);
}

// The whole model goes: no endpoint may keep pointing at one of its edges.
void ForgetEdgeEndpoints(ModelEdge* e) {
  for (ListNode* n = ListHead(e->endpoints); n; n = n->next) {
    auto* p = static_cast<OperationEndpoint*>(n->data);
    // An endpoint that has moved on to another edge keeps it. The others get a distance so large
    // that any real one is smaller, and their operation is flagged OpReattach.
    if (p->edge == e) {
      p->edge = nullptr;
      p->bestDistance = 1e16;
      if (p->operation) p->operation->flags |= OpReattach;
    }
  }
  ListFree(e->endpoints);
  e->endpoints = nullptr;
}

void FreeEdgeRecord(void* data) {
  auto* e = static_cast<ModelEdge*>(data);
  ForgetEdgeEndpoints(e);
  CurveFree(e->curve);
  FreeMemory(e);
}

void FreeGroupRecord(void* data) {
  auto* g = static_cast<FaceGroup*>(data);
  // Only the list of pieces goes: the pieces are faces in gModel.faces and are freed from there.
  ListFree(g->pieces);
  FreeMemory(g);
}

}  // namespace

// Having lists is not enough: after CreateModelLists the box is still null, and UpdateModelBox
// makes it once an edge has a curve.
int HasModel() { return gModel.box != nullptr; }

// Lists that already exist are kept with their contents, so NewFace and NewEdge can call this on
// demand.
int CreateModelLists() {
  SetTolerance(1e-6);
  if (!gModel.faces && !(gModel.faces = ListNew())) return 0;
  if (!gModel.edges && !(gModel.edges = ListNew())) {
    ListFree(gModel.faces);
    gModel.faces = nullptr;
    return 0;
  }
  return 1;
}

// The cursor is cleared with the groups because its node lies in one of their lists. The face id
// counter is left alone; NewFace restarts it when the face list is empty.
int FreeModel() {
  InvalidateEdgeIndex();
  ListFreeWith(gModel.faces, FreeFaceRecord);
  ListFreeWith(gModel.edges, FreeEdgeRecord);
  ListFreeWith(gModel.faceGroups, FreeGroupRecord);
  BoxFree(gModel.box);
  gModel.faces = gModel.edges = gModel.faceGroups = nullptr;
  gModel.box = nullptr;
  gModel.cursorFace = nullptr;
  gModel.cursorNode = nullptr;
  gOutOfMemory = 0;
  return 1;
}

int ReleaseCurve(Curve3D* curve) {
  if (!curve) return 0;
  CurveFree(curve);
  return 1;
}

Curve3D* CloneCurveTranslated(const Curve3D* curve, const Vec3* offset) {
  return curve ? CurveTranslatedCopy(curve, offset) : nullptr;
}

Curve3D* CloneCurve(const Curve3D* curve) { return curve ? CurveCopy(curve) : nullptr; }

// p2 is read by kind: a double for a cylinder, a Vec3 for any other. For a plane, p0 (1,0,2), p1
// (0,0,2) and p2 (0,1,2) give the normal (0,0,1) and offset 2. The three points must not lie on
// one line, or the cross product has no direction.
int SetFaceSurface(ModelFace* f, const Vec3* p0, const Vec3* p1, const void* p2, std::uint16_t kind,
                   std::uint16_t flags) {
  f->kind = kind;
  f->flags = flags;
  if (kind == kSurfaceCylinder) {
    f->axisPoint = *p0;
    f->normal = *p1;
    f->offset = *static_cast<const double*>(p2);
  } else {
    Vec3 a, b, n;
    VecSub(p0, p1, &a);
    VecSub(static_cast<const Vec3*>(p2), p1, &b);
    VecCross(&a, &b, &n);
    VecNormalize(&n, &f->normal);
    f->offset = VecDot(p1, &f->normal);
    VecZero(&f->axisPoint);
  }
  return 1;
}

ModelFace* NewFace(const Vec3* p0, const Vec3* p1, const void* p2, std::uint16_t kind, std::uint16_t flags,
                   std::uint32_t faceId) {
  if (!gModel.faces && !CreateModelLists()) return nullptr;
  if (ListCount(gModel.faces) == 0) gModel.faceIdCounter = kFirstCountedFaceId;
  auto* f = static_cast<ModelFace*>(AllocMemory(sizeof(ModelFace)));
  if (!f) {
    gOutOfMemory = 1;
    return nullptr;
  }
  std::memset(f, 0, sizeof *f);
  f->active = 1;
  f->index = -1;
  f->outer = ListNew();
  f->inner = ListNew();
  // The append comes last in the test, so on failure the record is not in the model's list and can
  // be freed directly.
  if (!f->outer || !f->inner || !ListAppend(gModel.faces, f)) {
    FreeFaceRecord(f);
    gOutOfMemory = 1;
    return nullptr;
  }
  SetFaceSurface(f, p0, p1, p2, kind, flags);
  // Id 0 asks for a counted id: the first such face in an empty model gets 100, the next 101.
  f->faceId = faceId ? faceId : gModel.faceIdCounter++;
  return f;
}

// Null loop lists give the copy empty loops, not those of the source. The edges in a copied list
// are not changed here and go on naming their old faces.
ModelFace* CopyFace(const ModelFace* face, const OperationRecord* op, const List* outer, const List* inner) {
  auto* f = static_cast<ModelFace*>(AllocMemory(sizeof(ModelFace)));
  if (!f) {
    gOutOfMemory = 1;
    return nullptr;
  }
  *f = *face;
  std::memset(&f->screenRect, 0, sizeof f->screenRect);
  // The struct copy brought over the source's owned pointers. They must be replaced before any
  // failure path runs, or FreeFaceRecord would free what the source still uses.
  f->box = nullptr;
  f->bendId = 0;
  f->mass = nullptr;
  f->massOwned = 0;
  f->xform = nullptr;
  f->outer = outer ? ListCopy(outer) : ListNew();
  f->inner = inner ? ListCopy(inner) : ListNew();
  bool ok = f->outer && f->inner;
  if (ok && face->xform) ok = (f->xform = XformNew()) != nullptr && XformCopy(face->xform, f->xform);
  if (!ok || !ListAppend(gModel.faces, f)) {
    FreeFaceRecord(f);
    gOutOfMemory = 1;
    return nullptr;
  }
  if (op) {
    f->faceId = op->operationId;
    f->machineKind = op->machineKind;
  }
  return f;
}

// The record stays in the list until PurgeEmptyFaces. Its loop lists are gone by then, so that
// purge finds the remaining edges through their faceA and faceB.
int ReleaseFace(ModelFace* face) {
  face->active = 0;
  FreeFaceHoldings(face);
  return 1;
}

int PurgeEmptyFaces() {
  std::vector<ModelFace*> gone;
  for (ListNode* n = ListHead(gModel.faces); n;) {
    ListNode* next = n->next;
    auto* f = static_cast<ModelFace*>(n->data);
    // Faces that stay lose their index too, so FindFace cannot find them by their old index until
    // it is set again.
    f->index = -1;
    if (!f->active || ListCount(f->outer) == 0) {
      // Hole edges go with their face: left behind, they would point at a freed face.
      KillEdgeList(f->outer);
      KillEdgeList(f->inner);
      ListRemoveNode(gModel.faces, n);
      gone.push_back(f);
    }
    n = next;
  }
  if (gone.empty()) return 1;
  // An edge that names a face without being in its lists (left by a failed allocation) goes too.
  std::sort(gone.begin(), gone.end());
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    const bool a = std::binary_search(gone.begin(), gone.end(), e->faceA);
    const bool b = std::binary_search(gone.begin(), gone.end(), e->faceB);
    if (!a && !b) continue;
    // The edge is killed while both face pointers still lead to existing records; the faces
    // themselves are freed only after this sweep.
    if (e->curve) KillEdge(e);
    if (a) e->faceA = nullptr;
    if (b) e->faceB = nullptr;
  }
  for (ModelFace* f : gone) FreeFaceRecord(f);
  return 1;
}

ModelFace* FindFace(std::uint32_t faceId, std::int32_t index) {
  // The last match is wanted, and an operation's newest faces sit at the tail.
  for (ListNode* n = ListTail(gModel.faces); n; n = n->prev) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (f->faceId == faceId && f->index == index) return f;
  }
  return nullptr;
}

// Free-form faces never match. Cylinders may have opposite axis directions but need the same axis
// point, not just the same axis, and the same signed radius.
int SameSurface(const ModelFace* a, const ModelFace* b) {
  if (a->kind != b->kind || a->kind == kSurfaceFreeForm) return 0;
  if (!VecParallel(&a->normal, &b->normal)) return 0;
  if (std::fabs(a->offset - b->offset) > gTolBase) return 0;
  // Parallel also accepts opposite normals. At z = 2 the offsets 2 and -2 already tell the two
  // sides apart, but at z = 0 both are 0 and only this test does.
  if (a->kind == kSurfacePlane && VecDot(&a->normal, &b->normal) < 0) return 0;
  if (a->kind == kSurfaceCylinder && !VecEqual(&a->axisPoint, &b->axisPoint)) return 0;
  return 1;
}

// The given face takes over the id, index and edges of the face found under faceId and index,
// provided both lie on the same surface. The other face gives up its id, so a later FindFace
// returns the adopter.
int AdoptMatchingFace(std::uint32_t faceId, std::int32_t index, ModelFace* face) {
  ModelFace* other = FindFace(faceId, index);
  if (!other || other == face || !SameSurface(face, other)) return 0;
  // This must run before the face's own id is overwritten, as it names the operation being merged.
  FlagOperationMerged(face->faceId);
  face->faceId = other->faceId;
  face->index = other->index;
  other->faceId = 0;
  other->index = -1;
  for (int outer = 1; outer >= 0; --outer) {
    List* from = outer ? other->outer : other->inner;
    for (ListNode* n = ListHead(from); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      // Edges are repointed before the lists are joined, while the loop still holds only the other
      // face's edges.
      if (e->faceA == other) e->faceA = face;
      if (e->faceB == other) e->faceB = face;
    }
    ListConcat(outer ? face->outer : face->inner, from);
  }
  return 1;
}

// A brake works between these two and moves edge curves in place: the edge grid starts anew.
int CreateFaceGroups() {
  InvalidateEdgeIndex();
  if (!gModel.faceGroups) gModel.faceGroups = ListNew();
  return 1;
}

// The pieces remain as ordinary faces of the model. The cursor must go, as its node was in a freed
// list.
int FreeFaceGroups() {
  InvalidateEdgeIndex();
  ListFreeWith(gModel.faceGroups, FreeGroupRecord);
  gModel.faceGroups = nullptr;
  gModel.cursorFace = nullptr;
  gModel.cursorNode = nullptr;
  return 1;
}

ListNode* FindFaceGroup(const ModelFace* face) {
  for (ListNode* n = ListHead(gModel.faceGroups); n; n = n->next)
    if (static_cast<FaceGroup*>(n->data)->splitFace == face) return n;
  return nullptr;
}

// Without reuse, a new empty piece is always made. With reuse, an existing piece is handed out,
// and a new one is made only if the group has none.
ModelFace* GetFaceGroupPiece(ModelFace* face, int track, int reuse) {
  if (!gModel.faceGroups) CreateFaceGroups();
  ListNode* gn = FindFaceGroup(face);
  FaceGroup* g;
  if (gn) {
    g = static_cast<FaceGroup*>(gn->data);
  } else {
    g = static_cast<FaceGroup*>(AllocMemory(sizeof(FaceGroup)));
    if (!g) return nullptr;
    g->splitFace = face;
    g->pieces = ListNew();
    if (!g->pieces || !ListAppend(gModel.faceGroups, g)) {
      FreeGroupRecord(g);
      return nullptr;
    }
  }
  ModelFace* piece = nullptr;
  ListNode* node = nullptr;
  if (reuse && ListCount(g->pieces) > 0) {
    // Tracked calls for one face walk back from the tail: with pieces P1, P2 and P3 they give P3,
    // P2, P1 and then P1 again.
    if (track && face == gModel.cursorFace && gModel.cursorNode) node = gModel.cursorNode->prev;
    else node = ListTail(g->pieces);
    if (!node) node = gModel.cursorNode;
    if (node) piece = static_cast<ModelFace*>(node->data);
  }
  if (!piece) {
    piece = CopyFace(face, nullptr, nullptr, nullptr);
    if (!piece) return nullptr;
    // The copy carries over the split face's active mark, which may already be 0; the piece must
    // survive the next purge on its own account.
    piece->active = 1;
    piece->bendMark = 1;
    node = ListAppend(g->pieces, piece);
    if (!node) return nullptr;
  }
  if (track) {
    gModel.cursorFace = face;
    gModel.cursorNode = node;
  }
  // Forgetting the face makes the next tracked reuse start at the tail again.
  if (!reuse) gModel.cursorFace = nullptr;
  return piece;
}

int DropPieceGroup(const ModelFace* piece) {
  for (ListNode* n = ListHead(gModel.faceGroups); n; n = n->next) {
    auto* g = static_cast<FaceGroup*>(n->data);
    if (ListFind(g->pieces, piece)) {
      // The cursor's node is read here because freeing the group's list would leave it dangling.
      if (gModel.cursorNode && ListFind(g->pieces, gModel.cursorNode->data)) {
        gModel.cursorNode = nullptr;
        gModel.cursorFace = nullptr;
      }
      ListRemoveNode(gModel.faceGroups, n);
      FreeGroupRecord(g);
      return 1;
    }
  }
  return 0;
}

// On success the edge owns the curve; on a null return it is still the caller's. Null or equal
// faces and a null curve are refused without setting gOutOfMemory. Both surfaces must be set
// beforehand, since the tangent flag is worked out from them.
ModelEdge* NewEdge(std::uint32_t loopKind, std::uint32_t flags, Curve3D* curve, ModelFace* faceA, ModelFace* faceB) {
  if (faceA == faceB || !curve || !faceA || !faceB) return nullptr;
  if (!gModel.edges && !CreateModelLists()) return nullptr;
  auto* e = static_cast<ModelEdge*>(AllocMemory(sizeof(ModelEdge)));
  if (!e) {
    gOutOfMemory = 1;
    return nullptr;
  }
  std::memset(e, 0, sizeof *e);
  e->newMark = 1;
  e->loopKind = loopKind;
  e->flags = flags;
  e->tangent = FacesAreTangent(faceA, faceB);
  e->dirty = 1;
  e->curve = curve;
  e->faceA = faceA;
  e->faceB = faceB;
  ListNode* node = ListAppend(gModel.edges, e);
  if (!node || !LinkEdgeToFaces(e, loopKind)) {
    // Out of memory: no half-linked edge stays behind; the curve is still the caller's.
    if (node) {
      UnlinkEdge(e);
      ListRemoveNode(gModel.edges, node);
    }
    FreeMemory(e);
    gOutOfMemory = 1;
    return nullptr;
  }
  return e;
}

// Loops are not searched here, so a dead edge must already be out of its faces' lists. Endpoints
// still on it are detached and their operations flagged. The edge index is dropped if anything was
// freed, as it could still refer to those edges.
int PurgeDeadEdges() {
  int removed = 0;
  for (ListNode* n = ListHead(gModel.edges); n;) {
    ListNode* next = n->next;
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve || ListCount(e->endpoints) == 0) ForgetEdgeEndpoints(e);
    if (!e->curve) {
      ListRemoveNode(gModel.edges, n);
      FreeEdgeRecord(e);
      removed = 1;
    }
    n = next;
  }
  if (removed) InvalidateEdgeIndex();
  return removed;
}

int ClearEdgeMarks() {
  // Only NewEdge sets the mark and it appends, so the marked edges are a run at the tail.
  for (ListNode* n = ListTail(gModel.edges); n; n = n->prev) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->newMark) break;
    e->newMark = 0;
  }
  return 1;
}

// Old boxes are dropped first because growing can only enlarge them. A face that no edge names
// ends with a null box.
int RecomputeFaceBoxes() {
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    BoxFree(f->box);
    f->box = nullptr;
  }
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    GrowFaceBoxByEdge(e, 1);
    GrowFaceBoxByEdge(e, 0);
  }
  return 1;
}

int UpdateModelBox() {
  bool first = true;
  BBox3 box = {};
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve) continue;
    // The first box is copied, not united with the zeroed one, which would pull in the origin: an
    // edge from x 5 to 8 would give 0 to 8.
    if (first) box = e->curve->box;
    else BoxUnion(&box, &e->curve->box);
    first = false;
  }
  // With no live edge the previous box stays as it was, and this still counts as success.
  if (first) return 1;
  if (!gModel.box && !(gModel.box = BoxNew(&box.min, &box.max))) return 0;
  *gModel.box = box;
  return 1;
}

// The first face offered to an unused slot claims it, and later calls only compare. The result is
// 1 when the slot holds this very face, so a second face on the same plane gets 0. The transform
// is copied by value, with the identity for a face that never moved.
int FillSheetFaceSlot(SheetFaceSlot* slot, const ModelFace* face) {
  if (!slot->used) {
    slot->used = 1;
    slot->normal = face->normal;
    slot->offset = face->offset;
    slot->bendId = face->bendId;
    slot->face = const_cast<ModelFace*>(face);
    slot->hasXform = face->xform ? 1 : 0;
    if (face->xform) XformCopy(face->xform, &slot->xform);
    else XformIdentity(&slot->xform);
  }
  return slot->face == face;
}
