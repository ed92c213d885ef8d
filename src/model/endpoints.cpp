// Operation endpoints: their points from the placement, carried onto a face, and their attachment to
// the nearest model edge, kept consistent with the edge's endpoint list in both directions.
#include "model/endpoints.h"

#include <cmath>
#include <initializer_list>
#include <unordered_map>
#include <vector>

#include "model/from_document.h"
#include "kernel/alloc.h"
#include "kernel/curve3d.h"
#include "model/part_model.h"

namespace {

constexpr double kUnattached = 1e16;
constexpr double kMissed = 1e17;

// The endpoint leaves its edge's list; the list goes with its last endpoint when asked.
void Unlist(OperationEndpoint* p, bool freeEmpty) {
  if (ModelEdge* e = p->edge) {
    ListRemove(e->endpoints, p);
    if (freeEmpty && e->endpoints && ListCount(e->endpoints) == 0) {
      ListFree(e->endpoints);
      e->endpoints = nullptr;
    }
  }
  p->edge = nullptr;
}

double NearestOnCurve(const OperationEndpoint* p, const Curve3D* c) {
  if (p->line) {
    Vec3 d;
    CurveStartTangent(p->line, &d);
    CurvePosition pos = {0, 0};
    double dist = kMissed;
    if (!CurvePick(c, &p->point, &d, gTolDist, &pos, &dist)) return dist;
    Vec3 q;
    CurvePointAt(c, &pos, &q);
    return VecDistance(&p->point, &q);
  }
  Vec3 s, e;
  CurveStartPoint(c, &s);
  CurveEndPoint(c, &e);
  if (c->type == kCurveLine) {
    Vec3 foot;
    const double t = ProjectOnLine(&s, &e, &p->point, &foot);
    if (t < 0) return VecDistance(&p->point, &s);
    if (t > 1) return VecDistance(&p->point, &e);
    return VecDistance(&p->point, &foot);
  }
  const Vec3* nearer = VecDistanceL1(&p->point, &s) <= VecDistanceL1(&p->point, &e) ? &s : &e;
  return VecDistance(&p->point, nearer);
}

bool TryEdge(OperationEndpoint* p, ModelEdge* e) {
  if (!e->curve) return false;
  const double d = NearestOnCurve(p, e->curve);
  if (!(d < p->bestDistance)) return false;
  p->bestDistance = d;
  p->edge = e;
  return true;
}

bool OnFace(const ModelEdge* e, std::uint32_t id) {
  return (e->faceA && e->faceA->faceId == id) || (e->faceB && e->faceB->faceId == id);
}

void FreeLines(OperationEndpoint* p) {
  CurveFree(p->line);
  p->line = nullptr;
}

}  // namespace

int CreateOperationEndpoints(OperationRecord* op) {
  for (OperationEndpoint** slot : {&op->startPoint, &op->endPoint}) {
    auto* p = static_cast<OperationEndpoint*>(AllocMemory(sizeof(OperationEndpoint)));
    if (p) {
      *p = {0, 0, {0, 0, 0}, kUnattached, nullptr, nullptr, op};
    }
    *slot = p;
  }
  return 1;
}

int UpdateOperationEndpoints(OperationRecord* op, ModelFace* face) {
  if (!op) return 0;
  OperationEndpoint* ends[2] = {op->startPoint, op->endPoint};
  for (int i = 0; i < 2; ++i) {
    OperationEndpoint* p = ends[i];
    if (!p || !op->placement) continue;
    const Vec3& placed = i == 0 ? op->placement->startPos : op->placement->endPos;
    if (!face) {
      p->point = placed;
      if (i == 1 && ends[0]) p->point.z = ends[0]->point.z;
      continue;
    }
    p->faceId = face->faceId;
    p->zero = 0;
    p->bestDistance = kUnattached;
    // Always let go of the old edge: a stale entry in its list would outlive this endpoint.
    Unlist(p, true);
    Vec3 q = placed;
    if (face->xform && std::fabs(op->direction.z) > 0.5) XformPoint(&q, face->xform, &q);
    ProjectOnPlane(&q, &face->normal, face->offset, &p->point);
  }
  for (OperationEndpoint* p : ends)
    if (p) FreeLines(p);
  if (op->machineKind == MachineBrake && ends[0] && ends[1]) {
    ends[0]->line = LineCurve(&ends[0]->point, &ends[1]->point);
    ends[1]->line = LineCurve(&ends[1]->point, &ends[0]->point);
  }
  return 1;
}

namespace {

// The model's edges by the ids of their faces, each list in the edge list's order: what the walk of
// the whole edge list for the edges on one face id would meet, found without that walk.
using EdgesById = std::unordered_map<std::uint32_t, std::vector<ModelEdge*>>;

EdgesById EdgesByFaceId() {
  EdgesById byId;
  for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->curve) continue;
    if (e->faceA) byId[e->faceA->faceId].push_back(e);
    if (e->faceB && (!e->faceA || e->faceB->faceId != e->faceA->faceId)) byId[e->faceB->faceId].push_back(e);
  }
  return byId;
}

// AttachEndpointsToEdges; with byId (made from the candidates, the whole edge list) the edges on the
// endpoint's face id come from it.
void AttachAmong(OperationRecord* op, const List* candidates, int mode, const EdgesById* byId) {
  static const std::vector<ModelEdge*> kNone;
  for (OperationEndpoint* p : {op->startPoint, op->endPoint}) {
    if (!p) continue;
    if (mode) p->faceId = op->operationId;
    Unlist(p, false);
    p->bestDistance = kUnattached;
    bool found = false;
    const std::vector<ModelEdge*>* onId = &kNone;
    if (byId) {
      auto it = byId->find(p->faceId);
      if (it != byId->end()) onId = &it->second;
    }
    if (mode) {
      if (byId)
        for (ModelEdge* e : *onId) found |= TryEdge(p, e);
      else
        for (ListNode* n = ListHead(candidates); n; n = n->next) {
          auto* e = static_cast<ModelEdge*>(n->data);
          if (OnFace(e, p->faceId)) found |= TryEdge(p, e);
        }
    }
    if (!found) {
      if (byId)
        for (ModelEdge* e : *onId) found |= e->newMark && TryEdge(p, e);
      else
        for (ListNode* n = ListHead(candidates); n; n = n->next) {
          auto* e = static_cast<ModelEdge*>(n->data);
          if (e->newMark && OnFace(e, p->faceId)) found |= TryEdge(p, e);
        }
    }
    if (!found)
      for (ListNode* n = ListHead(gModel.edges); n; n = n->next) found |= TryEdge(p, static_cast<ModelEdge*>(n->data));
    if (p->edge) {
      if (!p->edge->endpoints) p->edge->endpoints = ListNew();
      if (!p->edge->endpoints || !ListAppend(p->edge->endpoints, p)) {
        p->edge = nullptr;
        p->bestDistance = kUnattached;
      }
    }
  }
  op->flags &= ~OpReattach;
}

}  // namespace

int AttachEndpointsToEdges(OperationRecord* op, const List* candidates, int mode) {
  AttachAmong(op, candidates, mode, nullptr);
  return 1;
}

int AttachOperationEndpoints(OperationRecord* op, ModelFace* face, int mode) {
  (void)face;
  if (op && mode && !(op->flags & OpMerged)) {
    // The edges the last operation made are the marked run at the tail of the edge list.
    List* fresh = ListNew();
    if (!fresh) return 1;
    for (ListNode* n = ListTail(gModel.edges); n; n = n->prev) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if (!e->newMark) break;
      ListInsertBefore(fresh, ListHead(fresh), e);
    }
    AttachEndpointsToEdges(op, fresh, mode);
    ListFree(fresh);
    return 1;
  }
  if (op && !mode) {
    AttachEndpointsToEdges(op, gModel.edges, 0);
    return 1;
  }
  // Many operations to tie again (a bend moves every hole beyond it): the edges are sorted by face
  // once, so that each operation costs its own edges and not a walk of the whole list.
  int flagged = 0;
  for (ListNode* n = ListHead(OperationList); n && flagged < 4; n = n->next)
    if (OperationOf(n) && (OperationOf(n)->flags & OpReattach)) ++flagged;
  EdgesById byId;
  if (flagged >= 4) byId = EdgesByFaceId();
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    OperationRecord* o = OperationOf(n);
    if (o && (o->flags & OpReattach))
      AttachAmong(o, gModel.edges, (o->flags & OpPerformed) ? 1 : 0, flagged >= 4 ? &byId : nullptr);
  }
  return 1;
}

int DetachEdgeEndpoints(ModelEdge* edge) {
  if (!edge->endpoints) return 0;
  for (ListNode* n = ListHead(edge->endpoints); n; n = n->next) {
    auto* p = static_cast<OperationEndpoint*>(n->data);
    if (p->edge != edge) continue;
    p->edge = nullptr;
    p->bestDistance = kUnattached;
    if (p->operation) p->operation->flags |= OpReattach;
  }
  ListFree(edge->endpoints);
  edge->endpoints = nullptr;
  return 1;
}

int FreeOperationEndpoints(OperationRecord* op) {
  for (OperationEndpoint** slot : {&op->startPoint, &op->endPoint}) {
    OperationEndpoint* p = *slot;
    if (!p) continue;
    Unlist(p, true);
    FreeLines(p);
    FreeMemory(p);
    *slot = nullptr;
  }
  return 1;
}

Xform* EndpointFaceTransform(const OperationRecord* op) {
  if (!op || !op->startPoint || !op->startPoint->edge || !op->startPoint->edge->faceA) return nullptr;
  return op->startPoint->edge->faceA->xform;
}
