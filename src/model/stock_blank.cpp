// The stock blank (six planes, twelve edges, the top face carrying the mass), and the removal of one
// operation's faces when it is deleted and the rest of the model can stay.
#include <initializer_list>
#include <utility>
#include <vector>

#include "model/edge_chain.h"
#include "model/part_model.h"
#include "model/part_faces.h"

// Lays out the blank as a box spanning -m to L + m and -m to W + m but 0 to T in height, and takes
// one operation's faces out again, both working on the shared gModel lists. With L = 10, W = 5 and
// m = 0.5 the plan runs from -0.5 to 10.5 by -0.5 to 5.5. Faces come before the edges that name
// them, and boxes and mass follow once the edges exist. Removal hands the killed edges' curves
// back to the sheet faces before it purges.
int CreateStockBlank(double L, double W, double T, double m) {
  if ((!gModel.faces || !gModel.edges) && !CreateModelLists()) return 0;
  const Vec3 P[8] = {{-m, -m, 0}, {L + m, -m, 0}, {L + m, W + m, 0}, {-m, W + m, 0},
                     {-m, -m, T}, {L + m, -m, T}, {L + m, W + m, T}, {-m, W + m, T}};
  struct FaceSpec {
    int p0, p1, p2;
    std::uint16_t flags;
    std::uint32_t id;
  };
  // Every triple turns clockwise seen from outside the box, so keep that sense when changing one:
  // 6, 5, 4 does on the top.
  const FaceSpec faces[6] = {{6, 5, 4, kFaceBlankTopBottom, 1}, {2, 3, 0, kFaceBlankTopBottom, 2}, {1, 5, 6, 0, 4},
                             {2, 6, 7, 0, 6},                   {7, 4, 0, 0, 3},                   {5, 1, 0, 0, 5}};
  ModelFace* byId[7] = {};
  for (const FaceSpec& s : faces) {
    ModelFace* f = NewFace(&P[s.p0], &P[s.p1], &P[s.p2], kSurfacePlane, s.flags, s.id);
    if (!f) return 0;
    byId[s.id] = f;
  }
  struct EdgeSpec {
    int from, to;
    int a, b;
  };
  // Each edge runs clockwise round face a and so counterclockwise round face b, seen from outside:
  // 0 to 1 has bottom face 2 first, then side 5.
  const EdgeSpec edges[12] = {{0, 1, 2, 5}, {1, 2, 2, 4}, {2, 3, 2, 6}, {3, 0, 2, 3}, {4, 7, 1, 3}, {7, 6, 1, 6},
                              {6, 5, 1, 4}, {5, 4, 1, 5}, {5, 1, 5, 4}, {6, 2, 4, 6}, {7, 3, 6, 3}, {4, 0, 3, 5}};
  for (const EdgeSpec& s : edges) {
    Curve3D* line = LineCurve(&P[s.from], &P[s.to]);
    if (!line) return 0;
    // The line stays ours when no edge is made, hence the free.
    if (!NewEdge(0, 1, line, byId[s.a], byId[s.b])) {
      CurveFree(line);
      return 0;
    }
  }
  RecomputeFaceBoxes();
  ClearEdgeMarks();
  if (!gModel.box && !(gModel.box = BoxNew(&P[0], &P[6]))) return 0;
  BoxInit(gModel.box, &P[0]);
  BoxExtend(gModel.box, &P[6]);
  ComputeFaceMass(byId[1], 0);
  UpdateMassProperties();
  return 1;
}

int RemoveOperationFaces(std::uint32_t operationId, const Vec3* direction) {
  // Each hole boundary's curve goes back to its own sheet face, one chain per face.
  std::vector<std::pair<ModelFace*, Curve3D*>> given;
  for (ListNode* n = ListHead(gModel.faces); n; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (!f->active || f->faceId != operationId) continue;
    while (ListHead(f->outer)) {
      auto* e = static_cast<ModelEdge*>(ListFirstData(f->outer));
      for (ModelFace* s : {e->faceA, e->faceB}) {
        if (!s || s == f || s->faceId >= kFirstOperationFaceId || !s->mass) continue;
        Vec3 d = *direction;
        if (s->xform) XformVector(direction, s->xform, &d);
        if (!VecParallel(&s->normal, &d)) continue;
        // Copied before KillEdge, and once per edge because of the break.
        if (Curve3D* c = CurveCopy(e->curve)) given.emplace_back(s, c);
        break;
      }
      KillEdge(e);
      // If e still heads the list it is taken off here; otherwise the while would meet it for
      // ever.
      if (ListFirstData(f->outer) == e) ListRemoveHead(f->outer);
    }
  }
  while (!given.empty()) {
    ModelFace* target = given.front().first;
    BeginEdgeChain(target);
    for (auto it = given.begin(); it != given.end();) {
      if (it->first == target) {
        InsertChainEdge(it->second);
        CurveFree(it->second);
        it = given.erase(it);
      } else {
        ++it;
      }
    }
    FlushEdgeChains(1, 0);
  }
  PurgeEmptyFaces();
  PurgeDeadEdges();
  UpdateMassProperties();
  return 1;
}
