// Held dimensions: an axis of a point let go of its reference while its new relation is carried
// to the stock's dimension along that axis; at OK, after a warning, the stock is resized.
#include <cmath>
#include <cstring>

#include "document/op_dialogs.h"
#include "document/placement.h"
#include "document/undo.h"
#include "resources/message_ids.h"
#include "settings/store.h"
#include "platform/msgbox.h"

namespace {

// The point's references when the first axis was held, for an axis that finds its own id cleared.
struct HeldIds {
  // Zero means that no id has been seen for that slot.
  std::uint32_t primary, alternate;
};
HeldIds gHeld;

// These two kinds refer to the stock itself, so they need no operation id.
bool IsEdgeKind(std::uint32_t kind) { return kind == RefOriginEdge || kind == RefFarEdge; }

std::uint32_t* IdSlot(PlacementPoint* p, std::uint32_t code) { return (code & RefAlternate) ? &p->alternateRef : &p->primaryRef; }

}  // namespace

void BeginDimensionMove(DimensionMoveRecord* move, PlacementPoint stockBlocks[3]) {
  std::memset(move, 0, sizeof *move);
  gHeld = HeldIds{};
  // Later changes go to these copies, and the real dimensions are written only by
  // CommitDimensionMove.
  for (int i = 0; i < 3; ++i) stockBlocks[i] = gStock.dims[i];
}

void DetachDimension(DimensionMoveRecord* move, PlacementRecord* record, int pointIndex, int axis) {
  PlacementPoint* p = PlacementPointOf(record, pointIndex);
  // Taken only for the first hold, because that hold clears the slot the second axis may share.
  if (!move->axis[0].active && !move->axis[1].active) gHeld = {p->primaryRef, p->alternateRef};
  DimensionMoveEntry& e = move->axis[axis];
  const std::uint32_t code = GetAxisRefCode(axis, p);
  e.active = 1;
  e.code = static_cast<std::uint16_t>(code);
  std::uint32_t* slot = IdSlot(p, code);
  std::uint32_t* remembered = (code & RefAlternate) ? &gHeld.alternate : &gHeld.primary;
  // If both axes use primary id 7, holding X saves 7 and clears the slot; holding Y then finds 0
  // and takes the remembered 7.
  e.id = *slot ? *slot : *remembered;
  if (*slot) *remembered = *slot;
  *slot = 0;
  // The offset is saved but left in the point, while the bend shift is saved and zeroed.
  e.offset = p->offsets[axis];
  e.bendShift = p->bendShifts[axis];
  p->bendShifts[axis] = 0.0;
}

int AttachDimension(DimensionMoveRecord* move, PlacementRecord* record, Vec3* bendVector, PlacementPoint stockBlocks[3],
                    int pointIndex, int axis, int stockUpdate) {
  DimensionMoveEntry& e = move->axis[axis];
  if (!e.active) return 0;
  PlacementPoint* p = PlacementPointOf(record, pointIndex);
  const std::uint32_t code = GetAxisRefCode(axis, p);
  const std::uint32_t kind = code & RefKindMask;
  // The code by which the stock dimension will refer to this operation: a bend side if the point
  // uses one, otherwise its start or end.
  std::uint32_t far = (code & RefBendInside) ? RefOpInsideBend
                      : (code & RefBendOutside) ? RefOpOutsideBend
                      : pointIndex == PointStart ? RefOpStart : RefOpEnd;
  if (!IsEdgeKind(kind)) far |= kind == RefOpInsideBend ? RefBendInside : kind == RefOpOutsideBend ? RefBendOutside : 0u;
  GetDimensionFrame(record, pointIndex, nullptr);
  Vec3 u;
  AxisDirectionInFrame(axis, &u);
  // Finds the stock axis the held axis runs along, in either direction. In a frame turned by 90
  // degrees, X has direction (0, 1) and gives 1; at 45 degrees both components are about 0.707 and
  // neither fits.
  int s = -1;
  if (IsZero(std::fabs(u.x) - 1.0)) s = 0;
  else if (IsZero(std::fabs(u.y) - 1.0)) s = 1;
  if (s < 0) return 0;
  const double component = s == 0 ? u.x : u.y;
  // Once a stock axis has been changed, later attachments leave its pending relation alone.
  if (stockUpdate && !move->axis[s].stockChanged) {
    PlacementPoint& b = stockBlocks[s];
    // The stock sees the relation from the other side, so signs are opposite: with component 1, an
    // offset of 2.5 agrees with a stock offset of -2.5.
    const bool agrees = GetAxisRefCode(s, &b) == far && b.alternateRef == record->operationId &&
                        (IsEdgeKind(kind) || b.primaryRef == p->primaryRef) &&
                        IsZero(p->offsets[axis] * component + b.offsets[s]) &&
                        IsZero(p->bendShifts[axis] * component + b.bendShifts[s]);
    if (!agrees) {
      move->axis[s].stockChanged = 1;
      SetAxisRefCode(s, &b, far);
      b.alternateRef = record->operationId;
      // An edge has no operation id, so a stock face is named in its place.
      b.primaryRef = IsEdgeKind(kind) ? (s == 0 ? StockFaceXL : StockFaceYW) : p->primaryRef;
      b.offsets[s] = -p->offsets[axis];
      b.bendShifts[s] = -p->bendShifts[axis];
    }
  }
  // The point's saved relation returns only now, after the stock copy has taken the one set during
  // the hold.
  SetAxisRefCode(axis, p, e.code);
  const DimensionMoveEntry& other = move->axis[1 - axis];
  // When the other axis is still held on the same id slot, the id is left for that axis to
  // restore.
  const bool otherRestores = axis < 2 && other.active && ((other.code ^ e.code) & RefAlternate) == 0;
  if (!otherRestores) *IdSlot(p, e.code) = e.id;
  p->offsets[axis] = e.offset;
  p->bendShifts[axis] = e.bendShift;
  (&bendVector->x)[axis] = e.bendShift;
  e.active = 0;
  return 1;
}

int CommitDimensionMove(StockRecord* stock, DimensionMoveRecord* move, const PlacementPoint stockBlocks[3]) {
  if (!move->axis[0].stockChanged && !move->axis[1].stockChanged) return 0;
  // Declining returns before the stock or the undo list is touched.
  if (AskMessage(kWarningText, kStockChangingText, MB_OKCANCEL) == IDCANCEL) return 0;
  RecordUndo(nullptr, UndoStockChanged, 0);
  for (int s = 0; s < 2; ++s) {
    // The size change is subtracted, so a length of 100 with a stockDelta of 4 becomes 96.
    if (!move->axis[s].stockChanged) continue;
    (s == 0 ? stock->length : stock->width) -= move->axis[s].stockDelta;
    PlacementPoint& d = stock->dims[s];
    const PlacementPoint& w = stockBlocks[s];
    d.primaryRef = w.primaryRef;
    d.alternateRef = w.alternateRef;
    SetAxisRefCode(s, &d, GetAxisRefCode(s, &w));
    d.offsets[s] = w.offsets[s];
    d.bendShifts[s] = w.bendShifts[s];
  }
  return 1;
}
