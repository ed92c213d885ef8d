// Face picking and model queries: screen hits on stock faces with the hover highlight, tangent-edge
// operations, an operation's faces, neighbours of walls and bends, silhouette points, stock corners.
#include "model/face_pick.h"

#include <cmath>
#include <initializer_list>

#include "model/from_document.h"
#include "records/document_records.h"
#include "model/cut_crossings.h"
#include "model/model_view_links.h"
#include "model/part_model.h"

// Answers queries by walking the model's face and edge lists, and reaches the view through the
// optional function pointers in gModelViewLinks, which are tested before use so the queries also
// run without a view. Two things live on between calls in gPick: the hovered face node, kept so
// the highlight is redrawn only on a change, and the position of a silhouette walk. That walk is
// shared by all callers, so one curve must be followed to its end before another is begun.
PickState gPick = {nullptr, {-1, 0}, {0, 0, 0}};

void PickStateReset() { gPick = {nullptr, {-1, 0}, {0, 0, 0}}; }

namespace {

// Left and top are inside, right and bottom are not: a rectangle from 10 to 20 holds 10 to 19, so
// two that share a side never both claim a point.
bool InRect(const RECT& r, const POINT& p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

POINT Unpack(LPARAM point) { return {GET_X_LPARAM(point), GET_Y_LPARAM(point)}; }

// Clears the walk alone; the hover face stays, unlike in PickStateReset.
void EndWalk() {
  gPick.lastStep = {-1, 0};
  gPick.lastPoint = {0, 0, 0};
}

bool IsSpline(const Curve3D* c) { return c->type == kCurveNurbs || c->type == kCurveConverted; }

}  // namespace

void RecomputeOperationRect(OperationRecord* op) {
  Vec3 n;
  // The normal itself goes unused; the call only tells whether there is a view. Without one the
  // operation keeps its old rectangle and flag.
  if (!gModelViewLinks.viewNormal || !gModelViewLinks.operationScreenRect || !gModelViewLinks.viewNormal(&n)) return;
  if (gModelViewLinks.operationScreenRect(op->operationId, &op->markerRect)) op->flags |= OpMarkerShown;
  else op->flags &= ~OpMarkerShown;
}

ListNode* HitTestStockFace(HWND window, LPARAM point, const Vec3* direction, int highlight) {
  POINT p = Unpack(point);
  if (gModelViewLinks.deviceToLogical) gModelViewLinks.deviceToLogical(window, &p);
  ListNode* hit = nullptr;
  for (ListNode* n = ListHead(gModel.faces); n && !hit; n = n->next) {
    auto* f = static_cast<ModelFace*>(n->data);
    if (!f->active || f->faceId >= kFirstOperationFaceId || !InRect(f->screenRect, p)) continue;
    if (direction && !VecParallel(&f->normal, direction)) continue;
    hit = n;
  }
  // Without highlight the hover state is left alone. On a change the old highlight is cleared
  // before the new one is set, and leaving all faces stores null.
  if (highlight && hit != gPick.hoverFace) {
    if (gModelViewLinks.faceHighlight) gModelViewLinks.faceHighlight(window, nullptr);
    if (hit) {
      if (gModelViewLinks.clearOperationHover) gModelViewLinks.clearOperationHover(window);
      if (gModelViewLinks.faceHighlight) gModelViewLinks.faceHighlight(window, hit);
    }
    gPick.hoverFace = hit;
  }
  return hit;
}

ListNode* PickTangentOperation(const ModelFace* face, LPARAM point, int unused, std::uint16_t* side) {
  (void)unused;
  *side = 0;
  if (!face || !gModelViewLinks.modelToView) return nullptr;
  const POINT at = Unpack(point);
  double best = 1e17;
  const ModelEdge* winner = nullptr;
  for (const List* l : {face->outer, face->inner})
    for (ListNode* n = ListHead(l); n; n = n->next) {
      auto* e = static_cast<const ModelEdge*>(n->data);
      if (!e->tangent || !e->curve) continue;
      Vec3 ends[2];
      CurveStartPoint(e->curve, &ends[0]);
      CurveEndPoint(e->curve, &ends[1]);
      // Only the two ends of an edge are measured, not the stretch between them, and an end the
      // view cannot map is skipped.
      for (const Vec3& q : ends) {
        POINT px;
        if (!gModelViewLinks.modelToView(&q, &px)) continue;
        const double dx = px.x - at.x, dy = px.y - at.y, d = dx * dx + dy * dy;
        // Squared pixels suffice for comparing: an end 3 across and 4 down scores 25. On a tie the
        // earlier edge stays.
        if (d < best) {
          best = d;
          winner = e;
        }
      }
    }
  if (!winner || !winner->faceB) return nullptr;
  *side = winner->faceB->offset > 0 ? 0x100 : 0x200;
  return GetOperationNode(winner->faceB->faceId);
}

// Pass null for the first face and then the last result to step through the rest. An after that is
// no longer in the list ends the search.
ModelFace* FindFaceOfOperation(std::uint32_t id, const ModelFace* after) {
  ListNode* n = ListHead(gModel.faces);
  if (after) {
    ListNode* at = ListFind(gModel.faces, after);
    n = at ? at->next : nullptr;
  }
  for (; n; n = n->next)
    if (static_cast<ModelFace*>(n->data)->faceId == id) return static_cast<ModelFace*>(n->data);
  return nullptr;
}

ModelFace* NearestFaceOfOperation(std::uint32_t id, const Vec3* point) {
  ModelFace* best = nullptr;
  double bestDistance = 1e15;
  for (ModelFace* f = FindFaceOfOperation(id, nullptr); f; f = FindFaceOfOperation(id, f)) {
    if (!f->box) continue;
    // Copied afresh for each face, so one face's transform does not carry over into the next.
    Vec3 p = *point;
    if (f->xform) XformPoint(&p, f->xform, &p);
    // Only the box's min and max corners are measured, not the other six or the box's sides.
    const double d = std::fmin(VecDistance(&p, &f->box->min), VecDistance(&p, &f->box->max));
    if (d < bestDistance) {
      bestDistance = d;
      best = f;
    }
  }
  return best;
}

// When 0 is returned, first may still hold the one face that was found.
int GetBendableNeighbours(const ModelFace* face, ModelFace** first, ModelFace** second) {
  *first = *second = nullptr;
  for (ListNode* n = ListHead(face->outer); n && !*second; n = n->next) {
    ModelFace* a = static_cast<ModelEdge*>(n->data)->faceA;
    if (!a || !(a->flags & kFaceBendable)) continue;
    if (!*first) *first = a;
    else *second = a;
  }
  return *first && *second;
}

int GetTangentNeighbours(const ModelFace* face, ModelFace** first, ModelFace** second) {
  *first = *second = nullptr;
  for (ListNode* n = ListHead(face->outer); n; n = n->next) {
    auto* e = static_cast<ModelEdge*>(n->data);
    if (!e->tangent || !e->curve) continue;
    Vec3 t;
    CurveStartTangent(e->curve, &t);
    // The side is the sign of the edge's start tangent along the axis, flipped by the sign of the
    // offset. A tangent along the normal gives second for a negative offset and first for a
    // positive one. A later edge on the same side replaces an earlier one.
    if ((VecDot(&face->normal, &t) > 0) == (face->offset < 0)) *second = e->faceA;
    else *first = e->faceA;
  }
  return *first && *second;
}

int NextSilhouetteHit(const Curve3D* curve, const Vec3* p, const Vec3* d, double tol, CurvePosition* pos) {
  Curve3D* piece = nullptr;
  const Curve3D* searched = curve;
  // Only the opening call tests the curve's ends. An end on the line is reported at once as 1,
  // without a search along the curve.
  if (gPick.lastStep.t < 0) {
    for (const CurvePosition* end : {&curve->start, &curve->end}) {
      Vec3 q, v;
      CurvePointAt(curve, end, &q);
      VecSub(p, &q, &v);
      if (VecEqual(&q, p) || VecParallel(&v, d)) {
        *pos = *end;
        EndWalk();
        return 1;
      }
    }
  } else {
    CurvePosition from = gPick.lastStep;
    // Steps past the last hit so it is not found again. With the curve ending at 1, a hit at 0.95
    // leaves nothing to search and the walk ends with 0.
    from.t += 0.1;
    if (!(from.t < curve->end.t)) {
      EndWalk();
      return 0;
    }
    if (!(piece = CurveCopyFromPosition(curve, &from))) {
      EndWalk();
      return 0;
    }
    searched = piece;
  }
  double distance = 0;
  int result = CurvePick(searched, p, d, tol, pos, &distance) ? 1 : 0;
  if (result) {
    if (curve->type == kCurveLine) {
      Vec3 a, b, dir;
      CurveStartPoint(curve, &a);
      CurveEndPoint(curve, &b);
      VecSub(&b, &a, &dir);
      if (VecParallel(&dir, d)) result = -2;
    } else if (IsSpline(curve)) {
      Vec3 q, tangent;
      CurvePointTangentAt(curve, pos, &q, &tangent);
      const bool atEnd = std::fabs(pos->t - searched->start.t) <= gTolBase || std::fabs(pos->t - searched->end.t) <= gTolBase;
      // Hits at the ends of the searched piece are dropped: the curve's own ends were tested by
      // the opening call, and a piece's start is merely where it was cut. A hit within tol of the
      // last point is that same point again.
      if (atEnd || (gPick.lastStep.t >= 0 && VecDistance(&q, &gPick.lastPoint) <= tol)) {
        result = 0;
      } else {
        gPick.lastPoint = q;
        ClampParam(pos, curve);
        if (VecParallel(&tangent, d)) result = -1;
        else result = pos->t + 0.1 < curve->end.t ? 2 : 1;
      }
    }
  }
  CurveFree(piece);
  // Only a 2 keeps the walk alive; any other result resets it, so the next call starts afresh.
  if (result == 2) gPick.lastStep = *pos;
  else EndWalk();
  return result;
}

int CompareDistanceToPoint(const Vec3* a, const Vec3* b, const Vec3* ref) {
  return VecDistance(a, ref) < VecDistance(b, ref) ? 1 : 0;
}

// The distances are signed and need d of unit length. With length 100, the point at x 80 and d
// along x, a is 80 and b is -20; order 0 then becomes 2, and first is -20.
int StockDistances(int unused, const Vec3* point, const Vec3* d, double* first, double* second, int* order) {
  (void)unused;
  *first = *second = 1000000;
  const Vec3 far = {gStock.length, gStock.width, 0};
  Vec3 v;
  VecSub(point, &far, &v);
  const double a = VecDot(point, d), b = VecDot(&v, d);
  // On a tie the origin corner comes first.
  if (*order == 0) *order = std::fabs(a) <= std::fabs(b) ? 1 : 2;
  if (*order == 1) {
    *first = a;
    *second = b;
    return 1;
  }
  *first = b;
  *second = a;
  // Measuring from the far corner needs the stock's length or width to be known along d.
  return AreStockDimensionsResolved(d) ? 1 : 0;
}
