// Edges in their faces' loops: the direction a face sees an edge in, linking, unlinking and moving
// edges, face boxes, and the small surface questions (normal at an edge, tangency, point on surface).
#include <cmath>
#include <initializer_list>

#include "kernel/alloc.h"
#include "model/endpoints.h"
#include "model/loop_internal.h"
#include "model/part_model.h"

// Keeps shared edges in the loop lists of the faces on their two sides. One curve serves both
// sides, so direction is worked out per face: with flags 1 face A sees it start to end and face B
// end to start, and with other flags the two swap. Linking code takes those directed ends, looks
// in the list for an edge that meets them and inserts beside it, or at the tail when none does.
// Moving an edge to another face changes its side pointer first and its list afterwards. The
// geometric questions read the surface data alone, not the loops.
int EdgeEndsForFace(const ModelEdge* edge, const ModelFace* face, Vec3* s, Vec3* e) {
  if (!edge->curve) return 0;
  Vec3 a, b;
  CurveStartPoint(edge->curve, &a);
  CurveEndPoint(edge->curve, &b);
  // For face B with flags 1 both tests are true, and for face A with flags 0 both are false;
  // either way the ends swap. A face on neither side is read as face A.
  const bool reversed = (face == edge->faceB) == (edge->flags == 1);
  if (s) *s = reversed ? b : a;
  if (e) *e = reversed ? a : b;
  return 1;
}

int SwapVec3(Vec3* a, Vec3* b) {
  Vec3 t = *a;
  *a = *b;
  *b = t;
  return 1;
}

namespace {

// Whether p can be an end of the curve: outside its box (widened by the distance tolerance) it
// cannot, which spares the evaluation in long hole lists.
bool NearBox(const Curve3D* c, const Vec3* p) {
  const double t = gTolDist;
  return p->x >= c->box.min.x - t && p->x <= c->box.max.x + t && p->y >= c->box.min.y - t &&
         p->y <= c->box.max.y + t && p->z >= c->box.min.z - t && p->z <= c->box.max.z + t;
}

// The list's address decides the side: a list that is neither loop of face A, a loose one
// included, gives face B.
const ModelFace* ListOwner(const List* list, const ModelEdge* e) {
  if (e->faceA && (list == e->faceA->outer || list == e->faceA->inner)) return e->faceA;
  return e->faceB;
}

}  // namespace

// Returns the node whose edge meets the ends as the face sees them. Flag 1 means that edge
// finishes at s, flag 0 that it begins at e. A null s or e is not searched for, a null face is
// settled per edge by ListOwner, and flag is left as it was when nothing meets.
ListNode* FindLoopNeighbourOf(const List* list, const ModelFace* face, const Vec3* s, const Vec3* e, int* flag) {
  // From the tail: a new edge's neighbours were usually linked just before it.
  for (ListNode* n = ListTail(list); n; n = n->prev) {
    auto* edge = static_cast<const ModelEdge*>(n->data);
    if (!edge->curve) continue;
    const bool nearS = s && NearBox(edge->curve, s);
    const bool nearE = e && NearBox(edge->curve, e);
    if (!nearS && !nearE) continue;
    Vec3 ls, le;
    EdgeEndsForFace(edge, face ? face : ListOwner(list, edge), &ls, &le);
    // Tested first, so an edge that meets both ends reports flag 1.
    if (nearS && VecEqual(s, &le)) {
      *flag = 1;
      return n;
    }
    if (nearE && VecEqual(e, &ls)) {
      *flag = 0;
      return n;
    }
  }
  return nullptr;
}

ListNode* FindLoopNeighbour(const List* list, const Vec3* s, const Vec3* e, int* flag) {
  return FindLoopNeighbourOf(list, nullptr, s, e, flag);
}

namespace {

// With precedeOnFlag0 the new edge goes before a neighbour that begins at its end and after one
// that finishes at its start. With P to Q and R to S in the list, a new S to T lands after R to S.
bool InsertByNeighbour(List* list, ModelEdge* edge, const ModelFace* face, bool precedeOnFlag0) {
  Vec3 s, e;
  EdgeEndsForFace(edge, face, &s, &e);
  int flag = 0;
  ListNode* nb = nullptr;
  // A closed edge is a loop of its own: no neighbour to look for.
  if (!CurveIsClosed(edge->curve)) nb = FindLoopNeighbourOf(list, face, &s, &e, &flag);
  if (nb && precedeOnFlag0 && flag == 0) return ListInsertBefore(list, nb, edge) != nullptr;
  if (nb) return ListInsertAfter(list, nb, edge) != nullptr;
  return ListAppend(list, edge) != nullptr;
}

}  // namespace

// loopKind chooses between the outer (0) and inner loop of face A; on face B the edge goes to the
// outer loop whatever the kind.
int LinkEdgeToFaces(ModelEdge* edge, std::uint32_t loopKind) {
  if (!edge->curve || !edge->faceA || !edge->faceB) return 0;
  if (!InsertByNeighbour(loopKind == 0 ? edge->faceA->outer : edge->faceA->inner, edge, edge->faceA, true)) return 0;
  return InsertByNeighbour(edge->faceB->outer, edge, edge->faceB, true) ? 1 : 0;
}

int InsertEdgeInLoop(List* list, ModelEdge* edge, int useFaceB) {
  // A closed edge is a loop of its own: the search for a neighbour would walk the whole list.
  if (edge->curve && CurveIsClosed(edge->curve)) {
    ListAppend(list, edge);
    return 1;
  }
  const ModelFace* face = useFaceB ? edge->faceB : edge->faceA;
  Vec3 s, e;
  EdgeEndsForFace(edge, face, &s, &e);
  int flag = 0;
  ListNode* nb = FindLoopNeighbourOf(list, face, &s, &e, &flag);
  if (nb && flag == useFaceB) ListInsertBefore(list, nb, edge);
  else if (nb) ListInsertAfter(list, nb, edge);
  else ListAppend(list, edge);
  return 1;
}

// Each side's inner loop is tried only when its outer loop did not hold the edge.
int UnlinkEdge(ModelEdge* edge) {
  for (ModelFace* f : {edge->faceA, edge->faceB}) {
    if (!f) continue;
    if (!ListRemove(f->outer, edge)) ListRemove(f->inner, edge);
  }
  DetachEdgeEndpoints(edge);
  return 1;
}

// The curve is freed and its pointer cleared first, so whatever UnlinkEdge calls sees an edge
// without a curve, and functions that test the pointer pass over it.
int KillEdge(ModelEdge* edge) {
  CurveFree(edge->curve);
  edge->curve = nullptr;
  UnlinkEdge(edge);
  return 1;
}

int KillEdgeList(List* list) {
  // KillEdge can take the head out of this very list, so each pass starts again from the head
  // instead of a saved next node.
  while (ListHead(list)) {
    auto* e = static_cast<ModelEdge*>(ListFirstData(list));
    KillEdge(e);
    // The list may be no face's own (a traced remainder): the edge leaves it here then.
    if (ListFirstData(list) == e) ListRemoveHead(list);
  }
  return 1;
}

int MoveEdgeToFace(ModelEdge* edge, ModelFace* oldFace, ModelFace* newFace) {
  // Noted before the pointer is overwritten, because the insertion below needs the side again. An
  // edge that does not have oldFace as face A is taken to have it as face B.
  const bool wasA = edge->faceA == oldFace;
  if (wasA) edge->faceA = newFace;
  else edge->faceB = newFace;
  bool outer = true;
  if (!ListRemove(oldFace->outer, edge)) {
    if (!ListRemove(oldFace->inner, edge)) return 0;
    outer = false;
  }
  // InsertEdgeInLoop reads the face back from the edge, so the side pointer must already name
  // newFace. An edge from an inner loop goes to an inner loop again.
  InsertEdgeInLoop(outer ? newFace->outer : newFace->inner, edge, wasA ? 0 : 1);
  return 1;
}

int MoveFaceEdges(ModelFace* target, ModelFace* source, int outer) {
  List* from = outer ? source->outer : source->inner;
  for (ListNode* n = ListHead(from); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    // Two separate tests, so an edge with the source on both sides has both pointers changed.
    if (e->faceA == source) e->faceA = target;
    if (e->faceB == source) e->faceB = target;
  }
  // Joined after the walk, which runs over the source list's own nodes.
  if (from) ListConcat(outer ? target->outer : target->inner, from);
  return 1;
}

// Only face A's lists change, since LinkEdgeToFaces puts the face B side in an outer loop from the
// start. The edge goes to the tail, with no search for a neighbour.
int MoveEdgeToOuterLoop(ModelEdge* edge) {
  edge->loopKind = 0;
  if (edge->faceA && ListRemove(edge->faceA->inner, edge)) ListAppend(edge->faceA->outer, edge);
  return 1;
}

int GrowFaceBoxByEdge(ModelEdge* edge, int faceA) {
  ModelFace* f = faceA ? edge->faceA : edge->faceB;
  if (!edge->curve || !f) return 0;
  return GrowBoxByCurve(f, edge->curve);
}

// The first curve creates the box and later ones widen it. Nothing here shrinks it when an edge
// leaves the face.
int GrowBoxByCurve(ModelFace* f, const Curve3D* c) {
  if (!f->box) {
    f->box = BoxNew(&c->box.min, &c->box.max);
    return f->box != nullptr;
  }
  BoxUnion(f->box, &c->box);
  return 1;
}

// A face on neither side gets face A back, so pass one of the edge's own two.
ModelFace* EdgeOtherFace(const ModelEdge* edge, const ModelFace* face) {
  return edge->faceA == face ? edge->faceB : edge->faceA;
}

int FaceNormalAtPoint(const ModelFace* f, const Vec3* p, Vec3* out) {
  if (!f) return 0;
  if (f->kind == kSurfacePlane) {
    *out = f->normal;
    return 1;
  }
  if (f->kind != kSurfaceCylinder) return 0;
  // Towards the axis (the foot of the point on it) for a hole's wall, away from it otherwise.
  Vec3 along, foot, v;
  // A cylinder's normal is its axis direction, so this second point fixes the axis line.
  VecAdd(&f->axisPoint, &f->normal, &along);
  ProjectOnLine(&f->axisPoint, &along, p, &foot);
  VecSub(&foot, p, &v);
  // A point on the axis has no radial direction, so the call fails and out stays untouched.
  if (!VecNormalize(&v, &v)) return 0;
  // With the axis along z through the origin and p at (5, 0, 0), v is (-1, 0, 0) here; a negative
  // offset turns it to (1, 0, 0).
  if (f->offset < 0) VecNegate(&v, &v);
  *out = v;
  return 1;
}

int EdgeSurfaceNormalAt(const ModelEdge* edge, const CurvePosition* pos, Vec3* out) {
  if (!edge->faceB || !edge->curve) return 0;
  Vec3 p;
  CurvePointAt(edge->curve, pos, &p);
  return FaceNormalAtPoint(edge->faceB, &p, out);
}

namespace {
// A zero axis gives 1, which PlaneTouchesCylinder reads as not perpendicular and so not tangent.
double UnitAxisDot(const Vec3* n, const Vec3* axis) {
  Vec3 u;
  if (!VecNormalize(axis, &u)) return 1;
  return VecDot(n, &u);
}
// The axis must run along the plane and lie one radius from it, on either side. With the axis
// point at 7 along the plane's normal and radius 3, plane offsets 10 and 4 touch.
bool PlaneTouchesCylinder(const ModelFace* p, const ModelFace* c) {
  if (!IsZero(UnitAxisDot(&p->normal, &c->normal))) return false;
  const double d = VecDot(&p->normal, &c->axisPoint);
  return IsZeroDist(p->offset - (d + c->offset)) || IsZeroDist(p->offset - (d - c->offset));
}
}  // namespace

int FacesAreTangent(const ModelFace* a, const ModelFace* b) {
  if (!a || !b) return 0;
  // Planes pass when their normals are parallel or opposed; their offsets are not compared.
  if (a->kind == kSurfacePlane && b->kind == kSurfacePlane)
    return IsZeroDist(std::fabs(VecDot(&a->normal, &b->normal)) - 1);
  if (a->kind == kSurfaceCylinder && b->kind == kSurfaceCylinder) {
    const double d = VecDistance(&a->axisPoint, &b->axisPoint);
    // Radii 3 and 5 touch from inside when the axis points are 2 apart and from outside at 8. The
    // signs of the offsets play no part.
    return IsZero(d - std::fabs(std::fabs(a->offset) - std::fabs(b->offset))) ||
           IsZero(d - (std::fabs(a->offset) + std::fabs(b->offset)));
  }
  if (a->kind == kSurfacePlane && b->kind == kSurfaceCylinder) return PlaneTouchesCylinder(a, b);
  if (a->kind == kSurfaceCylinder && b->kind == kSurfacePlane) return PlaneTouchesCylinder(b, a);
  return 0;
}

// The surface is taken as unbounded: a point far outside the face's loops still counts.
int PointOnFaceSurface(const Vec3* p, const ModelFace* face) {
  if (face->kind == kSurfacePlane) return IsZeroDist(VecDot(p, &face->normal) - face->offset);
  if (face->kind != kSurfaceCylinder) return 0;
  Vec3 u, d, c;
  if (!VecNormalize(&face->normal, &u)) return 0;
  VecSub(p, &face->axisPoint, &d);
  // With u of unit length, the length of the cross product is the point's distance from the axis.
  VecCross(&d, &u, &c);
  return IsZeroDist(VecLength(&c) - std::fabs(face->offset));
}

// Follows the list order until some edge ends where the first one began, so a single closed edge
// succeeds at once. An empty loop, or an edge without a curve met on the way, gives 0.
int IsLoopClosed(const ModelFace* face) {
  ListNode* n = ListHead(face->outer);
  if (!n) return 0;
  Vec3 first, s, e;
  if (!EdgeEndsForFace(static_cast<ModelEdge*>(n->data), face, &first, &e)) return 0;
  for (; n; n = n->next) {
    if (!EdgeEndsForFace(static_cast<ModelEdge*>(n->data), face, &s, &e)) return 0;
    if (VecEqual(&e, &first)) return 1;
  }
  return 0;
}

int NormaliseArcEdge(ModelEdge* edge) {
  Curve3D* c = edge->curve;
  if (!c || c->type != kCurveArc || CurveIsClosed(c)) return 0;
  auto whole = [](double t) { return std::fabs(t - std::round(t)) <= gTolBase; };
  // Limits 0 to 1 are left alone, while 0.25 to 1 is rebuilt. The result 0 therefore also covers
  // an arc that needed no change.
  if (whole(c->start.t) && whole(c->end.t) && c->end.t <= 1 + gTolBase) return 0;
  Vec3 s, t, e;
  CurveStartPointTangent(c, &s, &t);
  CurveEndPoint(c, &e);
  // Built before the old curve is freed, so a failure leaves the edge with the curve it had.
  Curve3D* r = ArcCurveFromTangent(&s, &t, &e);
  if (!r) return 0;
  CurveFree(c);
  edge->curve = r;
  return 1;
}

// Takes over the curve: after a split it is freed and the caller owns the two pieces. With t -1
// there is no split, the same curve comes back as second, and neither order nor point is used. A
// nonzero order puts the piece before t in first, zero the piece after it.
int SplitEdgeCurveAt(Curve3D* curve, double t, int order, Curve3D** first, Curve3D** second, Vec3* point) {
  if (t == -1 || !curve) {
    *first = nullptr;
    *second = curve;
    return 1;
  }
  CurvePosition pos = {t, 0};
  // The span goes with the curve type: an arc has 0 up to t 1 and 1 beyond, a line has 1, and the
  // others take the whole part of t, so 2.4 gives span 2.
  if (curve->type == kCurveArc) pos.span = t > 1 + gTolBase ? 1 : 0;
  else if (curve->type == kCurveLine) pos.span = 1;
  else pos.span = static_cast<int>(t);
  if (point) CurvePointAt(curve, &pos, point);
  Curve3D* tail = CurveCopyLimits(curve, &pos, nullptr);
  Curve3D* head = CurveCopyLimits(curve, nullptr, &pos);
  if (order) {
    *second = tail;
    *first = head;
  } else {
    *first = tail;
    *second = head;
  }
  CurveFree(curve);
  return 1;
}

namespace {

// A straight edge that the face sees from `from` to `to`, in its loop order: with flags other than 1
// face A sees the curve backwards, so the line is laid the other way.
void BridgeEdge(const Vec3* from, const Vec3* to, std::uint32_t flags, ModelFace* face, ModelFace* other) {
  Curve3D* line = flags == 1 ? LineCurve(from, to) : LineCurve(to, from);
  // The new edge keeps the line; when none is made, it still belongs to this function.
  if (line && !NewEdge(0, flags, line, face, other)) CurveFree(line);
}

}  // namespace

// Closes the face's outer loop where it runs along the other face, adding at most one straight
// edge between the two. The result is 1 even when nothing was added.
int CloseFaceAcross(const Curve3D* curve, const Vec3* v, ModelFace* face, ModelFace* other) {
  // A lone edge is not bridged but handed over: its side pointer and its list place both pass to
  // the other face.
  if (ListCount(face->outer) == 1) {
    auto* e = static_cast<ModelEdge*>(ListFirstData(face->outer));
    if (e->faceA == face) e->faceA = other;
    else e->faceB = other;
    ListRemoveHead(face->outer);
    ListAppend(other->outer, e);
    return 1;
  }
  if (face->kind == kSurfaceCylinder) {
    auto* first = static_cast<ModelEdge*>(ListFirstData(face->outer));
    Vec3 s, d;
    CurveEndPoint(curve, &s);
    // The length of a cylinder's normal serves as the length of the new line, so that normal must
    // not be assumed to be of unit length.
    VecScale(v, VecLength(&face->normal), &d);
    Vec3 e;
    VecAdd(&s, &d, &e);
    if (Curve3D* line = LineCurve(&s, &e)) {
      // The new edge takes the opposite flags to the first edge of the loop, and 1 when the loop
      // is empty.
      if (!NewEdge(0, first && first->flags == 1 ? 0 : 1, line, face, other)) CurveFree(line);
    }
    return 1;
  }
  ListNode* n = ListHead(face->outer);
  if (!n) return 1;
  Vec3 stretchStart, stretchEnd;
  EdgeEndsForFace(static_cast<ModelEdge*>(n->data), face, &stretchStart, &stretchEnd);
  std::uint32_t flags = static_cast<ModelEdge*>(n->data)->flags;
  for (n = n->next; n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    Vec3 s, t;
    EdgeEndsForFace(e, face, &s, &t);
    // Edges that join end to start extend the stretch; the first one that does not marks the gap,
    // and the walk ends there.
    if (VecEqual(&s, &stretchEnd)) {
      stretchEnd = t;
      continue;
    }
    const Vec3* from = nullptr;
    const Vec3* to = nullptr;
    // A bridge needs both its ends on the other face's surface. For P to Q, Q to R, then S to T,
    // the gap R to S is tried first, and T back to P only if that fails.
    if (PointOnFaceSurface(&stretchEnd, other) && PointOnFaceSurface(&s, other)) {
      from = &stretchEnd;
      to = &s;
    } else if (PointOnFaceSurface(&t, other) && PointOnFaceSurface(&stretchStart, other)) {
      from = &t;
      to = &stretchStart;
    }
    if (from) BridgeEdge(from, to, e->flags, face, other);
    return 1;
  }
  // No gap between neighbours: the stretch is closed from its end to its start, unless the two
  // already meet.
  if (!VecEqual(&stretchEnd, &stretchStart) && PointOnFaceSurface(&stretchEnd, other) &&
      PointOnFaceSurface(&stretchStart, other))
    BridgeEdge(&stretchEnd, &stretchStart, flags, face, other);
  return 1;
}
