// Loop tracing after a cut: edges put back in loop order by connectivity, continuing edges joined,
// corner flags set, a face split into one face per outer loop (scrap dropped), holes re-homed.
#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

#include "kernel/alloc.h"
#include "model/edge_chain.h"
#include "model/edge_index.h"
#include "model/endpoints.h"
#include "model/face_boundary.h"
#include "model/loop_internal.h"
#include "model/part_model.h"
#include "model/plane_curves.h"

LoopTraceState gLoopTrace = {};

namespace {

bool SameCarrier(const Curve3D* a, const Curve3D* b) {
  if (a->type != b->type) return false;
  if (a->type == kCurveLine) {
    Vec3 s0, e0, s1, e1, d0, d1, c;
    CurveStartPoint(a, &s0);
    CurveEndPoint(a, &e0);
    CurveStartPoint(b, &s1);
    CurveEndPoint(b, &e1);
    VecSub(&e0, &s0, &d0);
    VecSub(&e1, &s1, &d1);
    return VecNormalize(&d0, &d0) && VecNormalize(&d1, &d1) && IsZeroDist(VecLength(VecCross(&d0, &d1, &c)));
  }
  if (a->type == kCurveArc) {
    Vec3 ca, cb;
    double ra, rb;
    return CurveArcCentre(a, &ca) && CurveArcCentre(b, &cb) && CurveArcRadius(a, &ra) && CurveArcRadius(b, &rb) &&
           VecEqual(&ca, &cb) && IsZeroDist(ra - rb);
  }
  return false;
}

// The curve from the earlier edge's start to the later one's end, or null when they cannot be one.
Curve3D* JoinedCurve(const Curve3D* earlier, const Curve3D* later, bool mayClose, int* closed) {
  Vec3 s, t, e;
  CurveStartPointTangent(earlier, &s, &t);
  CurveEndPoint(later, &e);
  if (earlier->type == kCurveLine) return VecEqual(&s, &e) ? nullptr : LineCurve(&s, &e);
  if (earlier->type != kCurveArc) return nullptr;
  if (VecEqual(&s, &e)) {
    if (!mayClose) return nullptr;
    Curve3D* full = CurveCopy(earlier);
    if (!full) return nullptr;
    full->end = {2, 1};
    CurveUpdateBox(full);
    *closed = 1;
    return full;
  }
  return ArcCurveFromTangent(&s, &t, &e);
}

// Joins e with the neighbour n when they share both faces and one ends where the other starts.
bool TryJoin(ModelEdge* n, ModelEdge* e, bool mayClose, int* closed) {
  if (!n || n == e || !n->curve || !e->curve) return false;
  if (n->faceA != e->faceA || n->faceB != e->faceB || n->flags != e->flags) return false;
  if (!SameCarrier(n->curve, e->curve)) return false;
  Vec3 ns, ne, es, ee;
  CurveStartPoint(n->curve, &ns);
  CurveEndPoint(n->curve, &ne);
  CurveStartPoint(e->curve, &es);
  CurveEndPoint(e->curve, &ee);
  Curve3D* joined = nullptr;
  if (VecEqual(&ne, &es)) joined = JoinedCurve(n->curve, e->curve, mayClose, closed);
  else if (VecEqual(&ee, &ns)) joined = JoinedCurve(e->curve, n->curve, mayClose, closed);
  if (!joined) return false;
  CurveFree(n->curve);
  n->curve = joined;
  InvalidateEdgeIndex();
  return true;
}

double BoxDiagonal(const BBox3* b) {
  if (!b) return 0;
  Vec3 d;
  return VecLength(VecSub(&b->max, &b->min, &d));
}

bool HasTangentEdge(const ModelFace* f) {
  for (ListNode* n = ListHead(f->outer); n; n = n->next)
    if (static_cast<ModelEdge*>(n->data)->tangent) return true;
  return false;
}

void RegrowBoxFromOuter(ModelFace* f) {
  BoxFree(f->box);
  f->box = nullptr;
  for (ListNode* n = ListHead(f->outer); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (e->curve) GrowBoxByCurve(f, e->curve);
  }
}

void RepointEdges(List* edges, ModelFace* from, ModelFace* to) {
  for (ListNode* n = ListHead(edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (e->faceA == from) e->faceA = to;
    else if (e->faceB == from) e->faceB = to;
  }
}

// The loop-order tangent of an edge seen from face A, with its second derivative.
void LoopDerivatives(const ModelEdge* e, bool atStart, Vec3* p, Vec3* d1, Vec3* d2) {
  const bool forward = e->flags != 0;
  const CurvePosition& pos = (atStart == forward) ? e->curve->start : e->curve->end;
  Vec3 v[3] = {};
  CurveEval(e->curve, &pos, 2, v);
  *p = v[0];
  *d1 = v[1];
  *d2 = v[2];
  if (!forward) VecNegate(d1, d1);
}

// The turning of a closed loop about a plane face's normal: positive counterclockwise, as holes run;
// an outer boundary (of the face or of an island of material amid its holes) runs clockwise.
double LoopTurning(const ModelFace* face, const List* loop) {
  Vec3 n = face->normal, origin, u, v, w;
  if (!PlaneFrame(&n, face->offset, &origin, &u, &v)) return 0;
  double area = 0;
  for (ListNode* k = ListHead(loop); k; k = k->next) {
    auto* e = static_cast<const ModelEdge*>(k->data);
    if (!e->curve) continue;
    Curve3D* c = CurveCopy(e->curve);
    if (!c) continue;
    const bool reversed = (face == e->faceB) == (e->flags == 1);
    if (!reversed || CurveReverse(c)) {
      if (Curve2D* flat = CurveTo2D(c, &origin, &u, &v)) {
        ForEachPlanePiece(flat, [&](const PlanePiece& p) {
          area += (p.a.x * p.b.y - p.b.x * p.a.y) / 2;
          if (p.arc) {
            const double phi = std::fabs(p.sweep), seg = p.radius * p.radius / 2 * (phi - std::sin(phi));
            area += p.sweep > 0 ? seg : -seg;
          }
        });
        Curve2DFree(flat);
      }
    }
    CurveFree(c);
  }
  return VecDot(VecCross(&u, &v, &w), &face->normal) >= 0 ? area : -area;
}

}  // namespace

int JoinChainEdge(ModelEdge* e, ModelFace* face, int before, int* closed) {
  NormaliseArcEdge(e);
  if (!face) {
    gLoopTrace.first = gLoopTrace.last = e;
    return 0;
  }
  if (gLoopTrace.last && gLoopTrace.last->curve && e->curve && gLoopTrace.last->curve->type == e->curve->type &&
      TryJoin(gLoopTrace.last, e, true, closed))
    return 1;
  if (TryJoin(gLoopTrace.first, e, false, closed)) return 1;
  if (before) gLoopTrace.first = e;
  else gLoopTrace.last = e;
  return 0;
}

int SetCornerFlags(ModelEdge* e, int first) {
  if (!e->curve) return 0;
  Vec3 p, d1, d2;
  LoopDerivatives(e, true, &p, &d1, &d2);
  if (!first && gLoopTrace.previous && e->faceA) {
    Vec3 c;
    VecCross(&gLoopTrace.previousD1, &d1, &c);
    const double d = VecDot(&e->faceA->normal, &c);
    std::uint32_t flag;
    if (IsZero(d)) {
      if (VecNormL1(&gLoopTrace.previousD2) <= gTolBase) VecCross(&gLoopTrace.previousD1, &d2, &c);
      else VecCross(&d1, &gLoopTrace.previousD2, &c);
      flag = VecDot(&e->faceA->normal, &c) < 0;
    } else {
      flag = d >= 0;
    }
    gLoopTrace.previous->cornerEnd = flag;
    e->cornerStart = flag;
  }
  gLoopTrace.previous = e;
  LoopDerivatives(e, false, &gLoopTrace.previousPoint, &gLoopTrace.previousD1, &gLoopTrace.previousD2);
  return 1;
}

List* TraceFaceLoop(ModelFace* face, List* list, std::uint32_t faceId, int* closed) {
  *closed = 0;
  if (ListCount(list) == 0) return nullptr;
  ListNode* start = ListHead(list);
  if (faceId) {
    for (ListNode* n = ListHead(list); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if ((e->faceA && e->faceA->faceId == faceId) || (e->faceB && e->faceB->faceId == faceId)) {
        start = n;
        break;
      }
    }
  }
  std::vector<ModelEdge*> loop;
  auto* e0 = static_cast<ModelEdge*>(start->data);
  ListRemoveNode(list, start);
  loop.push_back(e0);
  *closed = CurveIsClosed(e0->curve);
  int count = e0->curve->type == kCurveLine ? 1 : 3;
  Vec3 ls, le;
  EdgeEndsForFace(e0, face, &ls, &le);
  BoxFree(face->box);
  face->box = BoxNew(&ls, &ls);
  GrowBoxByCurve(face, e0->curve);
  JoinChainEdge(e0, nullptr, 0, closed);
  bool lastAtHead = false;
  if (face->kind == kSurfaceCylinder && *closed) {
    // A wall's loop is its two closed rims: the second one closes it.
    *closed = 0;
    for (ListNode* n = ListHead(list); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if (e->curve && CurveIsClosed(e->curve)) {
        ListRemoveNode(list, n);
        loop.push_back(e);
        GrowBoxByCurve(face, e->curve);
        *closed = 1;
        break;
      }
    }
  }
  while (!*closed) {
    int flag = 0;
    ListNode* nb = FindLoopNeighbourOf(list, face, &ls, &le, &flag);
    if (!nb) break;
    auto* e = static_cast<ModelEdge*>(nb->data);
    ListRemoveNode(list, nb);
    GrowBoxByCurve(face, e->curve);
    Vec3 s, t;
    EdgeEndsForFace(e, face, &s, &t);
    int joinedClosed = 0;
    if (JoinChainEdge(e, face, flag == 1, &joinedClosed)) {
      KillEdge(e);
      if (flag == 1) ls = s;
      else le = t;
      if (joinedClosed) *closed = 1;
    } else {
      if (flag == 1) {
        loop.insert(loop.begin(), e);
        ls = s;
        lastAtHead = true;
      } else {
        loop.push_back(e);
        le = t;
        lastAtHead = false;
      }
      count += e->curve->type == kCurveLine ? 1 : 3;
    }
    if (count >= 3 && VecEqual(&ls, &le)) *closed = 1;
  }
  if (!*closed && loop.size() > 4) {
    ModelEdge* back = lastAtHead ? loop.front() : loop.back();
    if (lastAtHead) loop.erase(loop.begin());
    else loop.pop_back();
    ListAppend(list, back);
    EdgeEndsForFace(loop.front(), face, &ls, nullptr);
    EdgeEndsForFace(loop.back(), face, nullptr, &le);
    *closed = VecEqual(&ls, &le);
  }
  // The loop stays in the list; the rest goes back to the caller.
  List* rest = nullptr;
  if (ListCount(list) > 0) {
    // Out of memory the remainder cannot be handed back; it goes (the model is rebuilt then).
    if ((rest = ListNew())) ListConcat(rest, list);
    else KillEdgeList(list);
  }
  for (ModelEdge* e : loop)
    if (e->curve) ListAppend(list, e);
  if (face->flags & kFaceSheet) {
    bool first = true;
    for (ListNode* n = ListHead(list); n; n = n->next) {
      SetCornerFlags(static_cast<ModelEdge*>(n->data), first);
      first = false;
    }
    if (ListHead(list)) SetCornerFlags(static_cast<ModelEdge*>(ListFirstData(list)), 0);
  }
  return rest;
}

int MoveHolesIntoPiece(ModelFace* face, ModelFace* piece, int grow, int force) {
  if (grow) {
    RegrowBoxFromOuter(face);
    RegrowBoxFromOuter(piece);
  }
  if ((ListCount(face->inner) == 0 && !force) || !piece->box || !PrepareFaceBoundary2D(piece, 1)) return 1;
  for (ListNode* n = ListHead(face->inner); n;) {
    ListNode* next = n->next;
    auto* e = static_cast<ModelEdge*>(n->data);
    if (e->curve && e->faceA == face && BoxInsideBox(piece->box, &e->curve->box) && CurveTouchesFace(e->curve)) {
      ListRemoveNode(face->inner, n);
      e->faceA = piece;
      ListAppend(piece->inner, e);
      DetachEdgeEndpoints(e);
    }
    n = next;
  }
  FreeFaceBoundary2D();
  return 1;
}

int DropStrayHoles(ModelFace* face) {
  RegrowBoxFromOuter(face);
  if (!face->box) {
    for (ListNode* n = ListHead(face->inner); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if (e->curve) GrowBoxByCurve(face, e->curve);
    }
  }
  if (!face->box || !PrepareFaceBoundary2D(face, 1)) return 1;
  std::vector<ModelEdge*> stray;
  for (ListNode* n = ListHead(face->inner); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve || e->faceB == face) continue;
    if (!BoxInsideBox(face->box, &e->curve->box) && !CurveTouchesFace(e->curve)) stray.push_back(e);
  }
  FreeFaceBoundary2D();
  for (ModelEdge* e : stray) KillEdge(e);
  return 1;
}

namespace {

// The end of a split: holes that lie in no piece and the unusable remainder go.
void FinishSplit(ModelFace* face, List* rest) {
  DropStrayHoles(face);
  KillEdgeList(rest);
  ListFree(rest);
}

// What is left after a loop was traced can enclose no area: one open edge, or two straight ones.
// (An arc and its chord can: a chip of material cut off by a concave tool edge is such a piece.)
bool EnclosesNothing(const List* l) {
  const int n = ListCount(l);
  if (n == 0) return true;
  auto* first = static_cast<ModelEdge*>(ListFirstData(l));
  if (n == 1) return !first->curve || !CurveIsClosed(first->curve);
  if (n > 2) return false;
  auto* second = static_cast<ModelEdge*>(ListLastData(l));
  return !first->curve || !second->curve || (first->curve->type == kCurveLine && second->curve->type == kCurveLine);
}

// An open loop left by a scrap drop leans only on faces the drop let go; one that shares an edge
// with a face still in the part means a boundary was broken.
bool LeansOnLiveFace(const ModelFace* face, const List* loop) {
  for (ListNode* n = ListHead(loop); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    const ModelFace* other = e->faceA == face ? e->faceB : e->faceA;
    if (e->curve && other && other->active) return true;
  }
  return false;
}

// Whether piece a's box is the longer across; pieces alike (a grid cut leaves many) are told apart
// by where their boxes lie in the sheet's plane, which both sheet faces see alike.
bool LongerPiece(const ModelFace* a, const ModelFace* b) {
  const double da = BoxDiagonal(a->box), db = BoxDiagonal(b->box);
  if (!IsZeroDist(da - db)) return da > db;
  if (!a->box || !b->box) return false;
  Vec3 ca, cb, d;
  VecMidpoint(&a->box->min, &a->box->max, &ca);
  VecMidpoint(&b->box->min, &b->box->max, &cb);
  VecSub(&ca, &cb, &d);
  VecAddScaled(&d, &a->normal, -VecDot(&d, &a->normal), &d);  // the part along the sheet
  for (double c : {d.x, d.y, d.z})
    if (!IsZeroDist(c)) return c < 0;
  return false;
}

// The scrap of a sheet face that fell into pieces: the pieces without a tangent edge when some have
// one (those lean on a bend and stay), else every piece but the one of the longest box diagonal.
// Each piece is one traced loop, so the choice is the same on both sheet faces; comparing a loop
// with the box of all the rest (several loops) could keep different pieces on the two faces.
std::vector<ModelFace*> ChooseScrap(const std::vector<ModelFace*>& pieces, ModelFace** keep) {
  std::vector<ModelFace*> tangent, drop;
  for (ModelFace* f : pieces)
    if (HasTangentEdge(f)) tangent.push_back(f);
  if (!tangent.empty()) {
    *keep = tangent.front();
    for (ModelFace* f : pieces)
      if (!HasTangentEdge(f)) drop.push_back(f);
    return drop;
  }
  *keep = pieces.front();
  for (ModelFace* f : pieces)
    if (LongerPiece(f, *keep)) *keep = f;
  for (ModelFace* f : pieces)
    if (f != *keep) drop.push_back(f);
  return drop;
}

// A scrap piece goes (its area already left the kept piece's record); the faces around it are let
// go until their own split revives them.
void DropScrapPiece(ModelFace* drop, ModelFace* keep, const std::vector<ModelFace*>& pieces, SheetFacePair* pair) {
  for (List* l : {drop->outer, drop->inner})
    for (ListNode* n = ListHead(l); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if (e->faceB && e->faceB != drop && std::find(pieces.begin(), pieces.end(), e->faceB) == pieces.end())
        e->faceB->active = 0;
    }
  drop->active = 0;
  if (pair)
    for (SheetFaceSlot& s : pair->slot)
      if (s.face == drop) s.face = keep;
  KillEdgeList(drop->outer);
  KillEdgeList(drop->inner);
  ReleaseFace(drop);
}

// The pieces of a sheet face, each one traced loop, share the face's record until the scrap is
// known: the scrap's area leaves it, it passes to the piece kept, and any other piece kept (on a
// bend) takes its own share.
void DropSheetScrap(ModelFace* face, const std::vector<ModelFace*>& pieces, SheetFacePair* pair) {
  ModelFace* keep = nullptr;
  const std::vector<ModelFace*> drop = ChooseScrap(pieces, &keep);
  FaceMassProps* record = face->mass;
  const std::uint32_t owned = face->massOwned;
  if (record)
    for (ModelFace* f : drop) RemovePieceMass(keep, f, keep->kind == kSurfaceCylinder);
  for (ModelFace* f : pieces) {
    f->mass = nullptr;
    f->massOwned = 0;
  }
  keep->mass = record;
  keep->massOwned = owned;
  for (ModelFace* f : drop) DropScrapPiece(f, keep, pieces, pair);
  keep->active = 1;
  if (record)
    for (ModelFace* f : pieces)
      if (f != keep && f->active) TransferPieceMass(keep, f, keep->kind == kSurfaceCylinder);
}

}  // namespace

int SplitFaceIntoLoops(ModelFace* face, SheetFacePair* pair, std::uint32_t faceId, const BBox3* box, int mode,
                       int massFlag, List* newFaces) {
  (void)box;
  if (ListCount(face->inner) > 0) {
    List* kept = ListNew();
    if (!kept) return 0;
    while (ListCount(face->inner) > 0) {
      int closed = 0;
      List* rest = TraceFaceLoop(face, face->inner, 0, &closed);
      if (closed && face->kind == kSurfacePlane && LoopTurning(face, face->inner) < 0) {
        // Material ringed by holes: its boundary is an outer loop, and the island a piece.
        while (ListHead(face->inner)) MoveEdgeToOuterLoop(static_cast<ModelEdge*>(ListFirstData(face->inner)));
      } else if (closed) {
        ListConcat(kept, face->inner);
      } else {
        if ((face->flags & kFaceSheet) || LeansOnLiveFace(face, face->inner)) ++gLoopTrace.openSheetLoops;
        KillEdgeList(face->inner);
      }
      if (rest) {
        ListConcat(face->inner, rest);
        ListFree(rest);
      }
    }
    ListConcat(face->inner, kept);
    ListFree(kept);
  }
  ModelFace* current = face;
  const bool dropScrap = (mode & 1) && (face->flags & kFaceSheet);
  std::vector<ModelFace*> pieces = {face};
  bool finished = false;
  for (;;) {
    int closed = 0;
    List* rest = TraceFaceLoop(current, current->outer, faceId, &closed);
    if (closed) current->active = 1;
    if (!closed) {
      if ((current->flags & kFaceSheet) || LeansOnLiveFace(current, current->outer)) ++gLoopTrace.openSheetLoops;
      KillEdgeList(current->outer);
      if (!rest) break;
      ListConcat(current->outer, rest);
      ListFree(rest);
      continue;
    }
    if (!rest) break;
    if (EnclosesNothing(rest)) {
      FinishSplit(current, rest);
      finished = true;
      break;
    }
    ModelFace* piece = CopyFace(current, nullptr, rest, nullptr);
    if (!piece) {
      ListFree(rest);
      return 0;
    }
    piece->mass = current->mass;  // shared until the piece gets its own record
    piece->massOwned = 0;
    RepointEdges(rest, current, piece);
    ListFree(rest);
    MoveHolesIntoPiece(current, piece, 1, 1);
    pieces.push_back(piece);
    if (dropScrap) {
      current = piece;  // sharing the face's record until the scrap is known
      continue;
    }
    if (newFaces) ListAppend(newFaces, piece);
    if (current->mass && TransferPieceMass(current, piece, massFlag)) {
      // TransferPieceMass gave the piece a record of its own.
    } else if (piece->mass == current->mass) {
      piece->mass = nullptr;
    }
    current = piece;
  }
  if (!finished) DropStrayHoles(current);
  if (dropScrap && pieces.size() > 1) {
    DropSheetScrap(face, pieces, pair);
    if (newFaces)
      for (ModelFace* f : pieces)
        if (f != face && f->active) ListAppend(newFaces, f);
  }
  return 1;
}
