// Dropping a dragged dimension on a stock side face: the axis's code becomes the stock edge's, its
// offset the point's distance from that edge (or, with Ctrl, that relation goes to the stock's
// dimension), as one undoable change followed by a rebuild.
#include "document/reference_drop.h"

#include "document/operation_drop.h"
#include "document/operation_list.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/reference_solver.h"
#include "document/undo.h"
#include "model/part_model.h"
#include "platform/message.h"

namespace {

ModelFace* SideFace(ListNode* node) {
  auto* face = node ? static_cast<ModelFace*>(node->data) : nullptr;
  return face && face->faceId >= StockFaceX0 && face->faceId <= StockFaceYW ? face : nullptr;
}

}  // namespace

int ReferenceStockEdgeByDrop(HWND window, ListNode* faceNode, int pointIndex, int axis, WPARAM keys) {
  OperationRecord* op = OperationOf(gOps.selected);
  const ModelFace* face = SideFace(faceNode);
  if (!op || !op->placement || !face || axis < 0 || axis > 1) return 0;
  if (RefuseWhileRebuilding()) return 0;
  PlacementRecord* r = op->placement;
  PlacementPoint* pt = PlacementPointOf(r, pointIndex);
  const Vec3 pos = *PlacementPosition(r, pointIndex);
  std::uint32_t kind = RefOriginEdge;
  double value = 0;
  switch (face->faceId) {
    case StockFaceX0: value = pos.x; break;
    case StockFaceXL: kind = RefFarEdge, value = pos.x - gStock.length; break;
    case StockFaceY0: value = pos.y; break;
    default: kind = RefFarEdge, value = pos.y - gStock.width; break;
  }
  const std::uint32_t code = GetAxisRefCode(axis, pt);
  const bool differs = (code & RefKindMask) != kind || (code & RefAlternate);
  // Held, the same relation would go to the stock too: the edge measured from the point measured
  // from the edge, which no solve can settle.
  if (!differs) return 0;
  // With Ctrl the edge relation goes to the stock's dimension along the axis. The stock's length
  // and width run from its origin edges, which never move: it cannot hold a relation to one of
  // them (its size would grow by twice the point's distance).
  const bool held = (keys & MK_CONTROL) != 0;
  if (held && kind == RefOriginEdge) return 0;
  HeldDrop hold;
  BeginHeldDrop(&hold, r, pointIndex, axis, keys);
  const std::uint32_t bend = code & RefBendMask;
  Vec3 own;
  GetDimensionFrame(r, pointIndex, nullptr);
  BendOffsetVector(r, op, bend, axis, value > 0.0 ? 1.0 : -1.0, &own);
  const double shift = VecComponent(&own, axis);
  SetAxisRefCode(axis, pt, bend | kind);
  pt->bendShifts[axis] = shift;
  pt->offsets[axis] = value - shift;
  const int changed = held ? EndHeldDrop(&hold, r, pointIndex, axis) : 1;
  ResolveReferenceNodes(r, op, -1);
  if (changed) MarkDropChanged(window);
  return changed;
}

int SetStockDimensionReference(HWND window, ListNode* faceNode, int block, int axis) {
  const ModelFace* face = SideFace(faceNode);
  const std::uint32_t wanted = block == 0 ? StockFaceX0 : StockFaceY0;
  if (!face || face->faceId != wanted || axis != block) return 0;
  if (RefuseWhileRebuilding()) return 0;
  PlacementPoint* b = &gStock.dims[block];
  RecordUndo(nullptr, UndoStockChanged, 0);
  for (int a = 0; a < 3; ++a) b->offsets[a] = b->bendShifts[a] = 0.0;
  b->refWord &= ~(RefPolar | RefLocalFrame);
  SetAxisRefCode(block, b, RefNearerEdge);
  b->alternateRef = wanted;
  b->offsets[block] = block == 0 ? gStock.length : gStock.width;
  MarkDropChanged(window);
  return 1;
}
