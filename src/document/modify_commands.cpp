// The "Modify" menu's commands on the selected operation: frame, polar, origin, centring, bend
// offset, datum, swap; the reference marks, the part's edits and Select Stock. One undo entry each.
#include <cmath>

#include "document/document_links.h"
#include "document/modify_menu.h"
#include "document/op_dialogs.h"
#include "document/operation_list.h"
#include "document/operation_marks.h"
#include "document/pattern_dialog.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "document/tool_list.h"
#include "document/undo.h"
#include "platform/gdi.h"

namespace {

// The marks of the operation under the cursor: the markers mark the selected operation, so the
// one under the cursor stands in for it while its mark is drawn.
void MarkOperationUnderCursor(HDC dc, int which) {
  ListNode* under = OperationOf(gOps.hover) ? gOps.hover : nullptr;
  if (!under) return;
  ListNode*& other = which == 1 ? gOps.alternateMark : gOps.primaryMark;
  const ListNode* same = which == 1 ? gOps.primaryMark : gOps.alternateMark;
  if (other == under && same != under) ClearReferenceMark(dc, which == 1 ? 2 : 1);
  ListNode* selected = gOps.selected;
  gOps.selected = under;
  MarkReference(dc, which);
  gOps.selected = selected;
}

int PartCommand(HWND window, UINT id) {
  switch (id) {
    case kModifyCut: return CutSelection();
    case kModifyCopy: return CopySelection();
    case kModifyPaste: return PasteOperations();
    case kModifyDelete: return DeleteSelectedOperations();
    default: break;
  }
  HDC dc = GetDC(window);
  if (id == kModifyPrimaryReference || id == kModifyAlternateReference) {
    MarkOperationUnderCursor(dc, id == kModifyPrimaryReference ? 1 : 2);
  } else if (id == kModifyClearReferences) {
    ClearReferenceMark(dc, 1);
    ClearReferenceMark(dc, 2);
  } else if (id == kModifySelectStock) {
    gOps.selected = kStockNode;
    HighlightOperation(dc, kStockNode, 0, 0, 0);
    DrawOperationMarkers(dc, kStockNode, 6, 0, 0, 0);
    DrawOperationMarkers(dc, kStockNode, 7, 0, 0, 0);
  }
  ReleaseDC(window, dc);
  return 0;
}

// The axis a bend offset works on: Y for a start in the universal frame turned (45, 135] degrees
// (modulo a half turn), else X.
int BendOffsetAxis(const PlacementRecord* r) {
  if (r->start.refWord & RefLocalFrame) return 0;
  const double turn = std::fmod(r->rotation + 360.0, 180.0);
  return turn > 45.0 && turn <= 135.0 ? 1 : 0;
}

// The start's own bend offset for the bits along the axis, in its dimension frame.
double OwnBendOffset(PlacementRecord* r, OperationRecord* op, std::uint32_t bits, int axis, double sign) {
  Vec3 v;
  BendOffsetVector(r, op, bits, axis, sign, &v);
  if (r->start.refWord & RefLocalFrame) {
    Vec3 f;
    XformVector(&v, &gPlacement.worldToFrame, &f);
    v = f;
  }
  return VecComponent(&v, axis);
}

// None, inside or outside radius: the offset and the bend shift trade so the point stays put.
int SetBendOffset(PlacementRecord* r, OperationRecord* op, std::uint32_t bits) {
  const int axis = BendOffsetAxis(r);
  PlacementPoint* p = &r->start;
  const std::uint32_t code = GetAxisRefCode(axis, p);
  const std::uint32_t old = code & RefBendMask;
  if (old == bits) return 0;
  GetDimensionFrame(r, PointStart, nullptr);
  const double offset = p->offsets[axis];
  const double sign = offset > 0.0 ? 1.0 : -1.0;
  const double oldShift = OwnBendOffset(r, op, old, axis, sign);
  const double newShift = OwnBendOffset(r, op, bits, axis, sign);
  double value = offset;
  if ((code & RefKindMask) != RefAbsolute) value += oldShift;
  SetAxisRefCode(axis, p, (code & ~RefBendMask) | bits);
  if (bits) value -= newShift;
  int changed = !IsZero(value - offset);
  p->offsets[axis] = value;
  const double grown = p->bendShifts[axis] + (newShift - oldShift);
  if (!IsZero(grown - p->bendShifts[axis])) changed = 1;
  p->bendShifts[axis] = grown;
  return changed || old != bits;
}

int CentreAxis(PlacementRecord* r, int axis) {
  PlacementPoint* p = &r->start;
  if ((GetAxisRefCode(axis, p) & RefKindMask) == RefCentred) return 0;
  SetAxisRefCode(axis, p, RefCentred);
  p->offsets[axis] = 0.0;
  p->bendShifts[axis] = 0.0;
  gStock.flags |= StockModelOutOfDate;
  return 1;
}

// 1 when the point changed: a start without a reference has no local frame to take.
int ToggleLocalFrame(PlacementRecord* r, int pointIndex) {
  PlacementPoint* p = PlacementPointOf(r, pointIndex);
  const PlacementPoint before = *p;
  if (p->refWord & RefLocalFrame)
    ClearLocalFrame(r, pointIndex);
  else
    SetLocalFrame(r, pointIndex);
  return !PointBlocksEqual(&before, p);
}

// The commands on the selected operation's record; 1 when it changed.
int RecordCommand(OperationRecord* op, UINT id) {
  PlacementRecord* r = op->placement;
  switch (id) {
    case kModifyLocalFrameStart: return ToggleLocalFrame(r, PointStart);
    case kModifyLocalFrameEnd: return ToggleLocalFrame(r, PointEnd);
    case kModifyPolarStart: r->start.refWord ^= RefPolar; return 1;
    case kModifyPolarEnd: r->end.refWord ^= RefPolar; return 1;
    case kModifyOperationName: return Op_Name(r);
    case kModifyDatumStandard: return SetPlacementDatum(op, 0);
    case kModifyDatumA: return SetPlacementDatum(op, 1);
    case kModifyDatumB: return SetPlacementDatum(op, 2);
    case kModifyPattern: {
      gStock.flags |= StockModelOutOfDate;
      return ModifyPattern(r, nullptr);
    }
    case kModifyOrigin:
      gStock.flags |= StockModelOutOfDate;
      return SetOriginOperation(op, r, gOps.selected);
    case kModifyBendNone: return SetBendOffset(r, op, 0);
    case kModifyBendInside: return SetBendOffset(r, op, RefBendInside);
    case kModifyBendOutside: return SetBendOffset(r, op, RefBendOutside);
    case kModifySwapEnds:
      SwapStartEnd(r);
      gStock.flags |= StockModelOutOfDate;
      return 1;
    case kModifyCentreLength: return CentreAxis(r, 0);
    case kModifyCentreWidth: return CentreAxis(r, 1);
    default: return 0;
  }
}

// Properties work on the operation's own tool and placement: the tool's entry goes again when the
// tool did not change, the operation's (by the caller) when nothing changed.
int Properties(OperationRecord* op) {
  gStock.flags |= StockModelOutOfDate;
  ListNode* toolNode = op->tool ? ListFind(ToolList, op->tool) : nullptr;
  if (toolNode) RecordUndo(toolNode, UndoToolModified, 1);
  PropertiesBlock block = {};
  block.tool = op->tool;
  block.op = op;
  block.placement = op->placement;
  block.brakeData = op->extraSize >= kBrakeExtraSize ? OperationExtra(op) : nullptr;
  const int result = Modify_Parms(&block);
  if (toolNode && !block.toolChanged) DiscardLastUndo();
  return result ? 1 : 0;
}

// Edit Sequence: the order or what is performed changed; its entries are the dialog's own.
int Sequence(HWND window) {
  if (!Modify_Sequence(gOps.selected)) return 0;
  gStock.flags |= StockModelOutOfDate;
  if (!RebuildModel(0, 0, 0) && window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
  return 1;
}

bool IsPartCommand(UINT id) {
  return (id >= kModifyCut && id <= kModifyDelete) || id == kModifyPrimaryReference || id == kModifyAlternateReference ||
         id == kModifyClearReferences || id == kModifySelectStock;
}

}  // namespace

int ModifyMenuCommand(HWND window, UINT id) {
  if (RefuseWhileRebuilding()) return 0;
  // The marks, the selection and the part's edits record what they record themselves.
  if (IsPartCommand(id)) return PartCommand(window, id);
  if (id == kModifyEditSequence) return Sequence(window);
  OperationRecord* op = OperationOf(gOps.selected);
  if (!op || !op->placement) return 0;
  const std::uint32_t outOfDate = gStock.flags & StockModelOutOfDate;
  // One group with what the command records itself (a previous origin renamed).
  RecordUndo(gOps.selected, UndoOperationModified, 1);
  const int changed = id == kModifyProperties ? Properties(op) : RecordCommand(op, id);
  if (!changed) {
    gStock.flags = (gStock.flags & ~StockModelOutOfDate) | outOfDate;
    DiscardLastUndo();
    return 0;
  }
  EndUndoGroup();
  if (gStock.flags & StockModelOutOfDate) {
    RebuildModel(0, 0, 0);
  } else if (window) {
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
  if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
  return 1;
}
