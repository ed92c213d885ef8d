// Modify Operation (also Add Operation): one operation's placement edited point by point on copies
// of its records (references, values, frame, name, origin, properties, pattern), committed at OK.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "document/modify_op_internal.h"
#include "document/pattern_dialog.h"
#include "document/placement.h"
#include "document/reference_solver.h"
#include "document/undo.h"
#include "model/tool_outline.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/message_ids.h"
#include "settings/dialog_helpers.h"
#include "settings/store.h"
#include "settings/units.h"

// Runs a modal dialog over one shared state, gModOp, which Init fills with copies of the
// operation's placement, tool and brake data. Command routes clicks to handlers that change those
// copies, and a field losing focus is checked and read into them. Point() follows the point being
// shown, so the fields must be read back before SwitchPoint changes it. Ok validates, resolves the
// references, records undo and only then overwrites the live records. The operation's reference
// nodes are saved at the start, so that Cancel can put them back and undo can record them.
ModifyOpState gModOp;

namespace {

// The exempt buttons need no check on leaving a field: OK and Help validate all the fields
// themselves, and Cancel drops the edits.
const int kExempt[] = {IDOK, IDCANCEL, IDHELP};
const int kChecked[] = {kModXValue, kModYValue, kModName};

// Only X and Y follow the shown point. Z keeps the start point's third shift from Init, and Ok
// writes it back to the start point.
void LoadBendVector() {
  const PlacementPoint* p = Point();
  gModOp.bendVector.x = p->bendShifts[0];
  gModOp.bendVector.y = p->bendShifts[1];
}

void Init(HWND dlg, ListNode* node) {
  CenterOverFrame(dlg, 0);
  // Clears everything from an earlier run and makes the start point the one shown.
  gModOp = ModifyOpState{};
  gModOp.node = node;
  gModOp.op = OperationOf(node);
  OperationRecord* op = gModOp.op;
  if (!op) {
    EndDialog(dlg, 0);
    return;
  }
  // Taken before any edit; both Cancel and the undo record depend on these being the original
  // nodes.
  std::memcpy(gModOp.savedNodes, op->refNodes, sizeof gModOp.savedNodes);
  BeginDimensionMove(&gModOp.move, gModOp.stockBlocks);
  gModOp.originNode = gOps.origin;
  SendDlgItemMessage(dlg, kModName, EM_LIMITTEXT, kOperationNameLength, 0);
  SendDlgItemMessage(dlg, kModXValue, EM_LIMITTEXT, 20, 0);
  SendDlgItemMessage(dlg, kModYValue, EM_LIMITTEXT, 20, 0);
  // hasPlacement stays false here, which makes Ok close without validating or writing anything.
  if (!op->placement) return;  // nothing to show
  gModOp.hasPlacement = true;
  gModOp.work = *op->placement;
  if (op->tool) gModOp.tool = *op->tool;
  // Brake data is recognised by the size of the extra block, so the copy below is not made from an
  // operation with a smaller block.
  gModOp.isBrake = op->extraSize >= kBrakeExtraSize;
  if (gModOp.isBrake) std::memcpy(gModOp.brake, OperationExtra(op), sizeof gModOp.brake);
  gModOp.position = gModOp.work.startPos;
  gModOp.bendVector = {gModOp.work.start.bendShifts[0], gModOp.work.start.bendShifts[1], gModOp.work.start.bendShifts[2]};
  VecMidpoint(&gModOp.work.startPos, &gModOp.work.endPos, &gModOp.centre);
  // With no tool the zeroed copy has shape class 0, so only a pattern kind above 2 can then give
  // the operation an end point.
  gModOp.twoPoint = ShapeClass(&gModOp.tool) != 0 || gModOp.work.patternKind > 2;
  SetTitle(dlg);
  Enable(dlg, kModEndpoint, gModOp.twoPoint);
  Enable(dlg, kModPattern, gModOp.twoPoint && gModOp.work.patternKind > 2);
  ShowDialogItem(dlg, kModStartpoint, 0);
  const std::uint32_t datum = gModOp.work.flags & (PlacementDatumA | PlacementDatumB);
  if (datum == PlacementDatumA) SetDlgItemText(dlg, kModDatum, "A");
  else if (datum == PlacementDatumB) SetDlgItemText(dlg, kModDatum, "B");
  else SetItemString(dlg, kModDatum, kStandardDatumText);
  // Result 2 tells the caller that the user cancelled the conflict question, as distinct from 0
  // for no change.
  if (!SetupModifyDialog(dlg, true)) EndDialog(dlg, 2);
}

// One field of the dialog: the name is not the origin name unless Set Part Origin is checked; X is
// one number (an angle in polar mode); Y one number.
bool ModifyFieldGood(HWND dlg, const PlacementRecord* record, int pointIndex, int id) {
  char text[32];
  ReadDialogText(dlg, id, text, sizeof text);
  if (id == kModName) return std::strcmp(text, OriginName()) != 0 || Checked(dlg, kModSetOrigin);
  double v = 0;
  // The polar flag belongs to the point, so the same X text can be valid for one end and rejected
  // for the other.
  const bool polar = (PlacementPointOf(record, pointIndex)->refWord & RefPolar) != 0;
  if (id == kModXValue && polar) return ParseAngleField(text, &v) != 0;
  return ParseRealField(text, 0, 0, &v) != 0;
}

int Reject(HWND dlg, int bad) {
  RejectDialogField(dlg, bad);
  return 0;
}

// Both fields read back and both axes attached again (the stock takes what a held axis changed).
void ReadAndAttach(HWND dlg) {
  // The typed values must be in the working copy first, because attaching a held axis compares its
  // offset with the stock's. An axis that is not held passes through AttachDimension unchanged.
  ReadBothFields(dlg);
  for (int a = 0; a < 2; ++a)
    AttachDimension(&gModOp.move, &gModOp.work, &gModOp.bendVector, gModOp.stockBlocks, gModOp.point, a, 1);
  *PlacementPosition(&gModOp.work, gModOp.point) = gModOp.position;
}

void SwitchPoint(HWND dlg, int to) {
  int bad = 0;
  // A bad field keeps the dialog on the current point, with nothing read or switched.
  if (!ValidateModifyOp(dlg, &gModOp.work, gModOp.point, &bad)) {
    Reject(dlg, bad);
    return;
  }
  ReadAndAttach(dlg);
  if (to == PointEnd) {
    // The start may just have been edited, so end axes measured from it are brought up to date
    // before endPos is taken as the position.
    for (int a = 0; a < 2; ++a) ApplyOwnStartOffset(&gModOp.work, a);
    gModOp.position = gModOp.work.endPos;
  } else {
    gModOp.position = gModOp.work.startPos;
  }
  // From here Point() means the new point, so everything belonging to the old one must already be
  // stored.
  gModOp.point = to;
  LoadBendVector();  // the point switched to has its own bend shifts
  SetTitle(dlg);
  // The button of the point now shown is hidden and disabled, and the other takes its place.
  const int pressed = to == PointEnd ? kModEndpoint : kModStartpoint, other = to == PointEnd ? kModStartpoint : kModEndpoint;
  ShowDialogItem(dlg, pressed, 0);
  Enable(dlg, pressed, false);
  ShowDialogItem(dlg, other, 1);
  Enable(dlg, other, true);
  // ReadAndAttach has already ended the holds on the old point, so the boxes are cleared to match.
  CheckDlgButton(dlg, kModXHold, BST_UNCHECKED);
  CheckDlgButton(dlg, kModYHold, BST_UNCHECKED);
  if (!SetupModifyDialog(dlg, true)) {
    EndDialog(dlg, 2);
    return;
  }
  // The button just clicked is now disabled and cannot keep the focus.
  SetFocus(GetDlgItem(dlg, kModXValue));
  VecMidpoint(&gModOp.work.startPos, &gModOp.work.endPos, &gModOp.centre);
}

void KindChosen(HWND dlg, int axis, std::uint32_t code) {
  PlacementPoint* p = Point();
  // Read once here because a held axis prefers the marks made in the part view over the dialog's
  // own reference nodes.
  const bool held = gModOp.move.axis[axis].active != 0;
  SetAxisRefCode(axis, p, code);
  p->bendShifts[axis] = 0.0;
  if (code == RefAbsolute) p->offsets[axis] = 0.0;
  // The bend vector is cleared along with the record, since Ok copies it over the record's shifts
  // and would bring the old value back.
  VecAxis(gModOp.bendVector, axis) = 0.0;
  if ((code & RefKindMask) == RefOpStart)
    gModOp.chosen = (code & RefAlternate) ? (held && gOps.alternateMark ? gOps.alternateMark : gModOp.alternate)
                                          : (held && gOps.primaryMark ? gOps.primaryMark : gModOp.primary);
  // The id slot belongs to the point, not the axis, so a new primary reference chosen for X also
  // applies to Y when Y uses the primary slot. Without a node the old id stays.
  if (gModOp.chosen && (code & RefKindMask) == RefOpStart) {
    std::uint32_t* slot = (code & RefAlternate) ? &p->alternateRef : &p->primaryRef;
    *slot = OperationOf(gModOp.chosen)->operationId;
  }
  ShowAxisValue(dlg, axis);
  // The edge mode is added to the code only after the value has been shown, and before the
  // captions and radios are refreshed from it.
  if (code == RefNearerEdge) SetAxisRefCode(axis, p, RefNearerEdge + static_cast<std::uint32_t>(gModOp.edgeMode[axis]));
  ShowCaptions(dlg);
  ShowAxisKind(dlg, axis);
  UpdateOffsetButtons(dlg);
  EnableFrameChoices(&gModOp.work, gModOp.point, dlg, nullptr);
}

// After a new reference point or bend offset the value is measured afresh: the point stays put.
void Remeasure(HWND dlg, int axis) {
  PlacementPoint* p = Point();
  // The frame has to be set first, as the axis direction is taken in it.
  GetDimensionFrame(&gModOp.work, gModOp.point, nullptr);
  Vec3 u;
  AxisDirectionInFrame(axis, &u);
  double offset = 0, shift = 0;
  // The unchanged position is the input; the offset and shift that describe it from the new
  // reference are the output.
  MeasurePointAxis(&gModOp.work, gModOp.point, axis, &gModOp.position, &u, &offset, &shift);
  p->offsets[axis] = offset;
  p->bendShifts[axis] = shift;
  VecAxis(gModOp.bendVector, axis) = shift;
  ShowAxisValue(dlg, axis);
}

void ReferenceOptions(HWND dlg, int axis) {
  ListNode* node = Checked(dlg, kModifyAxes[axis].reference) ? gModOp.primary : gModOp.alternate;
  const PlacementPoint* p = Point();
  const std::uint32_t code = GetAxisRefCode(axis, p);
  // An id stored in the point takes precedence over the dialog's node, provided it still finds an
  // operation.
  if (ListNode* named = FindOperation((code & RefAlternate) ? p->alternateRef : p->primaryRef)) node = named;
  const OperationRecord* ref = OperationOf(node);
  if (!ref || !ref->placement) return;
  ReferenceOptionsBlock b{};
  b.code = static_cast<std::uint16_t>(code);
  b.mask = 7;
  // The brake test comes first, so a brake reference gets the widest mask whatever its tool or
  // datum.
  if ((ref->machineKind & MachineKindMask) == MachineBrake) b.mask = 0x1F;
  else if (ref->tool && ShapeClass(ref->tool) >= 4 && (ref->placement->flags & PlacementDatumA)) b.mask = 1;
  CopyFieldText(b.name, sizeof b.name, ref->placement->name);
  const int chosen = Modify_Options(&b);
  // A negative answer leaves the code and the measured offset as they were.
  if (chosen < 0) return;
  SetAxisRefCode(axis, Point(), static_cast<std::uint32_t>(chosen));
  Remeasure(dlg, axis);
}

void OffsetOptions(HWND dlg, int axis) {
  const std::uint32_t code = GetAxisRefCode(axis, Point());
  const int bits = Modify_Offset(code & RefBendMask);
  if (bits < 0) return;
  // Only the bend bits are replaced; the kind and the primary or alternate choice survive.
  SetAxisRefCode(axis, Point(), (code & ~RefBendMask) | static_cast<std::uint32_t>(bits));
  Remeasure(dlg, axis);
}

void HoldClicked(HWND dlg, int axis) {
  if (Checked(dlg, kModifyAxes[axis].hold)) {
    DetachDimension(&gModOp.move, &gModOp.work, gModOp.point, axis);
  } else {
    // Releasing by hand passes 0 for the stock update: the saved reference returns to the point,
    // the stock copy is not touched, and the pending size change is dropped below.
    AttachDimension(&gModOp.move, &gModOp.work, &gModOp.bendVector, gModOp.stockBlocks, gModOp.point, axis, 0);
    gModOp.move.axis[axis].stockDelta = 0.0;
    SetupModifyDialog(dlg, false);
  }
  // Detaching zeroes the record's shift and attaching restores it, so the bend vector is matched
  // to the record after either.
  VecAxis(gModOp.bendVector, axis) = Point()->bendShifts[axis];
}

void Properties(HWND dlg) {
  PropertiesBlock b{};
  // The block points at the working copies, so what is edited there still waits for OK.
  b.tool = &gModOp.tool;
  b.op = gModOp.op;
  b.placement = &gModOp.work;
  b.brakeData = gModOp.isBrake ? gModOp.brake : nullptr;
  if (Modify_Parms(&b)) {
    // Changes are noted under the point shown, but Ok combines both entries, so switching points
    // does not lose them.
    const int p = gModOp.point;
    if (b.pointsChanged) gModOp.changed[p] = true;
    if (b.brakeDataChanged) gModOp.brakeChanged[p] = true;
    if (b.toolChanged) gModOp.toolChanged[p] = true;
    // The points may have been moved or swapped, so the position is taken again from the record.
    gModOp.position = *PlacementPosition(&gModOp.work, p);
    if (b.pointsChanged || b.swapped || b.reversed) SetupModifyDialog(dlg, false);
  }
  int bad = 0;
  if (!ValidateModifyOp(dlg, &gModOp.work, gModOp.point, &bad)) Reject(dlg, bad);
  else SetFocus(GetDlgItem(dlg, IDOK));
}

void OriginClicked(HWND dlg) {
  if (Checked(dlg, kModSetOrigin)) {
    SetDlgItemText(dlg, kModName, OriginName());
    // Only the pending choice changes; SetOriginOperation applies it at OK.
    gModOp.originNode = gModOp.node;
    return;
  }
  char name[16];
  // An operation that was already the origin carries the origin name in its record, so a name is
  // made from its id instead.
  if (gModOp.originNode == gOps.origin && gOps.origin == gModOp.node) {
    DefaultOperationName(gModOp.op->operationId, name, sizeof name);
  } else {
    CopyFieldText(name, sizeof name, gModOp.work.name);
    if (std::strcmp(name, OriginName()) == 0) DefaultOperationName(gModOp.op->operationId, name, sizeof name);
  }
  SetDlgItemText(dlg, kModName, name);
  // Unchecking leaves no origin if this operation was the origin, and otherwise returns to the
  // previous one.
  gModOp.originNode = gOps.origin == gModOp.node ? nullptr : gOps.origin;
}

void PatternClicked(HWND dlg) {
  if (ModifyPattern(&gModOp.work, nullptr)) gModOp.changed[gModOp.point] = true;
  int bad = 0;
  if (!ValidateModifyOp(dlg, &gModOp.work, gModOp.point, &bad)) Reject(dlg, bad);
  else SetFocus(GetDlgItem(dlg, IDOK));
}

void FieldLeft(HWND dlg, int id) {
  if (!CheckedFieldLeft(dlg, id, kChecked, static_cast<int>(std::size(kChecked)), kExempt,
                        static_cast<int>(std::size(kExempt))))
    return;
  if (!ModifyFieldGood(dlg, &gModOp.work, gModOp.point, id)) {
    Reject(dlg, id);
    return;
  }
  // The name is not stored on leaving its field; Ok reads it from the control.
  if (id != kModName) ReadAxisField(dlg, id == kModXValue ? 0 : 1);
}

bool PatternDiffers(const PlacementRecord* a, const PlacementRecord* b) {
  // The spacings are compared exactly, so even a tiny change counts as a different pattern.
  return a->patternWord != b->patternWord || a->uSpacing != b->uSpacing || a->vSpacing != b->vSpacing ||
         a->patternKind != b->patternKind;
}

void Ok(HWND dlg) {
  OperationRecord* op = gModOp.op;
  if (!gModOp.hasPlacement) {
    EndDialog(dlg, gModOp.changed[0] || gModOp.changed[1] ? 1 : 0);
    return;
  }
  int bad = 0;
  // All three fields must pass before anything is written, so a rejected OK leaves the operation
  // as it was.
  if (!ValidateModifyOp(dlg, &gModOp.work, gModOp.point, &bad)) {
    Reject(dlg, bad);
    return;
  }
  PlacementRecord* w = &gModOp.work;
  ReadAndAttach(dlg);
  char name[16] = "";
  ReadDialogText(dlg, kModName, name, sizeof name);
  if (std::strcmp(name, op->placement->name) != 0) gModOp.changed[0] = true;
  CopyFieldText(w->name, sizeof w->name, name);
  SetOriginOperation(op, w, gModOp.originNode);
  PlacementPoint* p = Point();
  p->bendShifts[0] = gModOp.bendVector.x;
  p->bendShifts[1] = gModOp.bendVector.y;
  w->start.bendShifts[2] = gModOp.bendVector.z;
  if (ResolveReferenceNodes(w, op, -1)) gModOp.changed[0] = true;
  // This points at the live record, so each comparison with it must come before the working copy
  // is written over it.
  const PlacementRecord* old = op->placement;
  if (!VecEqual(&w->startPos, &old->startPos)) {
    gStock.flags |= StockModelOutOfDate;
    gModOp.changed[0] = true;
    // An end that was not edited is resolved again so that it follows the moved start. An edited
    // end is kept, apart from axes measured from the start.
    if (!gModOp.changed[1]) {
      w->end.resolved = 0;
      ResolveOperationPlacement(&gStock, op, w, PointEnd, PointEnd, 0);
    } else {
      for (int a = 0; a < 2; ++a) ApplyOwnStartOffset(w, a);
    }
    // The part's origin moves with the operation that defines it.
    if (gModOp.originNode == gModOp.node) SetUserOrigin(&w->startPos);
  }
  if (!VecEqual(&w->endPos, &old->endPos)) {
    // The rotation is derived from the two ends, so it is renewed once the end has moved.
    SetRotationFromEnds(w, op);
    gStock.flags |= StockModelOutOfDate;
    gModOp.changed[1] = true;
  }
  for (int i = 0; i < 3; ++i) PurgeStaleReferences(w, i);
  const bool changed = gModOp.changed[0] || gModOp.changed[1];
  const bool toolChanged = gModOp.toolChanged[0] || gModOp.toolChanged[1];
  const bool brakeChanged = gModOp.brakeChanged[0] || gModOp.brakeChanged[1];
  if (changed) {
    // The direction is compared by length within a tolerance; turning it at equal length does not
    // count here.
    if (w->rotation != old->rotation || w->kFactor != old->kFactor ||
        !IsZero(VecLength(&w->direction) - VecLength(&old->direction)) || PatternDiffers(w, old))
      gStock.flags |= StockModelOutOfDate;
    // An operation still being added has no earlier state to return to.
    if (!BeingAdded()) {
      // Recorded as the operation was: its own reference nodes.
      ListNode* now[6];
      std::memcpy(now, op->refNodes, sizeof now);
      std::memcpy(op->refNodes, gModOp.savedNodes, sizeof now);
      RecordUndo(gModOp.node, UndoOperationModified, toolChanged ? 1 : 0);
      // The resolved nodes go back after the snapshot, or the operation would keep its old
      // references.
      std::memcpy(op->refNodes, now, sizeof now);
    }
    // The tool's count moves by the difference: a pattern going from 4 to 6 positions adds 2. It
    // has to be worked out while the old placement is still there.
    if (op->tool && PatternDiffers(w, old)) op->tool->useCount += GetPatternCount(w) - GetPatternCount(old);
    *op->placement = *w;
    // The placement keeps the direction's length, while the operation holds only the unit vector.
    op->direction = w->direction;
    VecNormalize(&op->direction, &op->direction);
    if (gModOp.isBrake && brakeChanged) std::memcpy(OperationExtra(op), gModOp.brake, sizeof gModOp.brake);
  }
  if (toolChanged && op->tool) {
    gStock.flags |= StockModelOutOfDate;
    ListNode* toolNode = ListFind(ToolList, op->tool);
    if (!BeingAdded() && toolNode) RecordUndo(toolNode, UndoToolModified, 0);
    // The copy's count dates from when the dialog opened, so the live count, perhaps just adjusted
    // for the pattern, is carried across the overwrite.
    const std::int32_t uses = op->tool->useCount;
    *op->tool = gModOp.tool;
    op->tool->useCount = uses;
    gModOp.changed[gModOp.point] = true;
  }
  if (op->tool) RefitNibblePattern(op->tool, op->placement);
  // This may ask the user. Declining leaves the stock unchanged but does not take back the
  // operation's edits made above.
  if (CommitDimensionMove(&gStock, &gModOp.move, gModOp.stockBlocks)) {
    gModOp.changed[0] = true;
    gStock.flags |= StockModelOutOfDate;
  }
  // An operation being added is confirmed by OK even when nothing was edited.
  EndDialog(dlg, gModOp.changed[0] || gModOp.changed[1] || BeingAdded() ? 1 : 0);
}

void Cancel(HWND dlg) {
  // The placement, tool and brake data were edited on copies, so the reference nodes are all that
  // needs restoring. The operation is null if Init found none.
  if (gModOp.op) std::memcpy(gModOp.op->refNodes, gModOp.savedNodes, sizeof gModOp.savedNodes);
  EndDialog(dlg, 0);
}

void Command(HWND dlg, int id, int code) {
  if (code == EN_KILLFOCUS) {
    FieldLeft(dlg, id);
    return;
  }
  for (int a = 0; a < 2; ++a) {
    const ModifyAxisIds& ids = kModifyAxes[a];
    // Other notifications skip the axis buttons but still reach the switch below.
    if (code != BN_CLICKED) break;
    if (id == ids.absolute) return KindChosen(dlg, a, RefAbsolute);
    if (id == ids.edge) return KindChosen(dlg, a, RefNearerEdge);
    if (id == ids.centred) return KindChosen(dlg, a, RefCentred);
    if (id == ids.reference) return KindChosen(dlg, a, RefOpStart);
    if (id == ids.alternate) return KindChosen(dlg, a, RefOpStart | RefAlternate);
    if (id == ids.ownStart) return KindChosen(dlg, a, RefOwnStart);
    if (id == ids.options) return ReferenceOptions(dlg, a);
    if (id == ids.offset) return OffsetOptions(dlg, a);
    if (id == ids.hold) return HoldClicked(dlg, a);
  }
  switch (id) {
    case kModUniversal:
    case kModLocal: {
      const bool local = id == kModLocal;
      // Clicking the frame already in force leaves the record alone and only refreshes the dialog.
      if (((Point()->refWord & RefLocalFrame) != 0) != local) {
        if (local) SetLocalFrame(&gModOp.work, gModOp.point);
        else ClearLocalFrame(&gModOp.work, gModOp.point);
      }
      SetupModifyDialog(dlg, false);
      return;
    }
    case kModRectangular:
    case kModPolar:
      if (id == kModPolar) Point()->refWord |= RefPolar;
      else Point()->refWord &= ~RefPolar;
      SetupModifyDialog(dlg, false);
      return;
    case kModEndpoint: SwitchPoint(dlg, PointEnd); return;
    case kModStartpoint: SwitchPoint(dlg, PointStart); return;
    case kModProperties: Properties(dlg); return;
    case kModSetOrigin: OriginClicked(dlg); return;
    case kModPattern: PatternClicked(dlg); return;
    case IDOK: Ok(dlg); return;
    case IDCANCEL: Cancel(dlg); return;
    case IDHELP: {
      ShowDialogHelp(dlg, BeingAdded() ? kAddHelpTopic : kModifyHelpTopic);
      int bad = 0;
      if (!ValidateModifyOp(dlg, &gModOp.work, gModOp.point, &bad)) Reject(dlg, bad);
      return;
    }
    default: return;
  }
}

}  // namespace

// Checks the name, then X, then Y, and stops at the first failure. The failing control's id goes
// to bad, which may be null and receives 0 when all pass.
int ValidateModifyOp(HWND dlg, const PlacementRecord* record, int pointIndex, int* bad) {
  int failed = 0;
  for (int id : {kModName, kModXValue, kModYValue}) {
    if (!ModifyFieldGood(dlg, record, pointIndex, id)) {
      failed = id;
      break;
    }
  }
  if (bad) *bad = failed;
  return failed ? 0 : 1;
}

LRESULT MODIFYOPMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return AnswerDialogMessage(dlg, message, wParam, lParam,
                             [](HWND d, LPARAM p) { Init(d, reinterpret_cast<ListNode*>(p)); }, Command);
}

int Modify_Op(ListNode* node) {
  if (!OperationOf(node)) return 0;
  // The node travels through the dialog parameter to Init. The result is 1 for a change, 0 for
  // none and 2 for a cancelled conflict question.
  const LRESULT r = RunDialog(nullptr, MODIFYOPMsgProc, "Modify_Op", reinterpret_cast<LPARAM>(node));
  // Cleared so that BeingAdded() no longer answers for a dialog that has closed.
  gModOp.node = nullptr;
  return r < 0 ? 0 : static_cast<int>(r);
}

void ResetModifyOpDialog() { gModOp = ModifyOpState{}; }
