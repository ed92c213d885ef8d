// The "Modify" context menu's popups and their checks and greying: the marks of the operation
// under the cursor, the start and end point's frame, centring, bend offset and datum, the part's edits.
#include "document/modify_menu.h"

#include <cmath>
#include <cstring>

#include "document/op_dialogs.h"
#include "document/operation_list.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "model/outline_helpers.h"

// Sets a popup's check marks and greyed items just as it opens. SetOpenModifyPopup must have
// stored the index and handle first, because InitModifyMenu ignores a popup whose handle differs
// and passes the stored index to InitModifyPopup. The reference marks are judged on the operation
// under the cursor, the start and end popups on the selected operation's placement, and the part
// popup on the selection count, the clipboard and the rebuild state.
ModifyMenuState gModifyMenu = {-1, nullptr};

void ModifyMenuStateReset() { gModifyMenu = {-1, nullptr}; }

HMENU LoadModifyMenu() { return LoadMenu(nullptr, "Modify"); }

void SetOpenModifyPopup(int popupIndex, HMENU popup) { gModifyMenu = {popupIndex, popup}; }

namespace {

// Submenus have no command id, so callers reach them by position through the last argument.
void Enable(HMENU popup, UINT item, bool on, UINT how = MF_BYCOMMAND) {
  EnableMenuItem(popup, item, how | (on ? MF_ENABLED : MF_GRAYED));
}
void Check(HMENU popup, UINT item, bool on) { CheckMenuItem(popup, item, MF_BYCOMMAND | (on ? MF_CHECKED : MF_UNCHECKED)); }

bool IsBrake(const OperationRecord* op) { return (op->machineKind & MachineKindMask) == MachineBrake; }

void InitOperationPopup(HMENU popup) {
  // Null unless the cursor is over an operation. Without the null test below, no hover and no mark
  // would compare equal and check the item.
  ListNode* under = OperationOf(gOps.hover) ? gOps.hover : nullptr;
  Check(popup, 193, under && under == gOps.primaryMark);
  Check(popup, 194, under && under == gOps.alternateMark);
}

void InitStartPopup(HMENU popup, OperationRecord* op) {
  PlacementRecord* r = op->placement;
  const PlacementPoint* p = &r->start;
  const bool polar = (p->refWord & RefPolar) != 0, local = (p->refWord & RefLocalFrame) != 0;
  EnableFrameChoices(r, PointStart, nullptr, popup);
  Check(popup, 195, polar);
  Check(popup, 185, local);
  // Centring is offered only while the start point is neither polar nor in a local frame.
  Enable(popup, kModifyCenterPosition, !polar && !local, MF_BYPOSITION);
  // The mask drops the other reference bits, so a centred axis is recognised whatever else its
  // code carries.
  Check(popup, 231, (GetAxisRefCode(0, p) & RefKindMask) == RefCentred);
  Check(popup, 232, (GetAxisRefCode(1, p) & RefKindMask) == RefCentred);
  // The comparison stops at the field's size, so a name that fills it without a terminator is not
  // overrun.
  Check(popup, 204, std::strncmp(r->name, OriginName(), sizeof r->name) == 0);
  Enable(popup, 192, r->patternKind > 2);
  if (IsBrake(op)) {
    for (UINT id = 223; id <= 225; ++id) Enable(popup, id, true);
    Enable(popup, kModifyBendOffsetPosition, true, MF_BYPOSITION);
    const std::uint32_t bx = GetAxisRefCode(0, p) & RefBendMask, by = GetAxisRefCode(1, p) & RefBendMask;
    // Mixed bits along X and Y check none of the three.
    Check(popup, 223, bx == by && bx == 0);
    Check(popup, 224, bx == by && bx == RefBendInside);
    Check(popup, 225, bx == by && bx == RefBendOutside);
    return;
  }
  Enable(popup, kModifyBendOffsetPosition, false, MF_BYPOSITION);
  Enable(popup, kModifyDatumPosition, true, MF_BYPOSITION);
  // The vectors stay zero when the operation has no tool, which greys both datum items below.
  Vec3 a = {0, 0, 0}, b = {0, 0, 0};
  if (op->tool) {
    GetToolOffsetVector(op->tool, 1, &a);
    GetToolOffsetVector(op->tool, 2, &b);
  }
  Enable(popup, 190, !(a.x == 0.0 && a.y == 0.0));
  Enable(popup, 191, !(b.x == 0.0 && b.y == 0.0));
  const bool datumA = (r->flags & PlacementDatumA) != 0, datumB = (r->flags & PlacementDatumB) != 0;
  // Datum B wins when both flags are set, so exactly one of the three items is checked in every
  // combination.
  Check(popup, 191, datumB);
  Check(popup, 190, datumA && !datumB);
  Check(popup, 189, !datumA && !datumB);
}

void InitEndPopup(HMENU popup, OperationRecord* op) {
  const PlacementRecord* r = op->placement;
  EnableFrameChoices(r, PointEnd, nullptr, popup);
  Check(popup, 197, (r->end.refWord & RefPolar) != 0);
  Check(popup, 198, (r->end.refWord & RefLocalFrame) != 0);
  // Swapping the ends needs two distinct points in X and Y; a difference in Z alone leaves the
  // item greyed.
  const bool coincide = IsZero(r->startPos.x - r->endPos.x) && IsZero(r->startPos.y - r->endPos.y);
  Enable(popup, 227, !coincide);
}

void InitPartPopup(HMENU popup) {
  const bool selection = CountSelectedOperations() > 0;
  Enable(popup, 199, selection);
  Enable(popup, 200, selection);
  Enable(popup, 202, selection);
  // Pasting depends on the clipboard alone, so it stays available with nothing selected.
  Enable(popup, 201, IsOperationsFormatOnClipboard());
  const bool rebuilding = IsRebuilding() != 0;
  Enable(popup, 212, !rebuilding);
  Enable(popup, 222, !rebuilding);
}

}  // namespace

void InitModifyPopup(HMENU popup, int popupIndex) {
  // Null when the selection is not an operation; the start and end popups then keep the state they
  // were loaded with.
  OperationRecord* op = OperationOf(gOps.selected);
  switch (popupIndex) {
    case ModPopupOperation: InitOperationPopup(popup); break;
    case ModPopupStart:
      if (op && op->placement) InitStartPopup(popup, op);
      break;
    case ModPopupEnd:
      if (op && op->placement) InitEndPopup(popup, op);
      break;
    case ModPopupPart: InitPartPopup(popup); break;
    default: break;
  }
}

void InitModifyMenu(HWND window, HMENU popup) {
  static_cast<void>(window);
  // Submenus of the open popup announce themselves too: only the popup that was opened is set up.
  if (gModifyMenu.popupIndex < 0 || !popup || popup != gModifyMenu.popup) return;
  InitModifyPopup(popup, gModifyMenu.popupIndex);
}
