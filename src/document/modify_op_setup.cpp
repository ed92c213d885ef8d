// Modify Operation's set-up of a point: the conflict question, the dialog's reference nodes, the
// captions by mode, which radios and buttons apply, the values; the frame choices shared with the menu.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "document/modify_op_internal.h"
#include "document/placement.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/message_ids.h"
#include "settings/dialog_helpers.h"
#include "settings/store.h"

// The X and Y radios are not in the same order: X has start point before alternate, Y after.
const ModifyAxisIds kModifyAxes[2] = {
    {kModXAbsolute, kModXEdge, kModXCentred, kModXReference, kModXOwnStart, kModXAlternate, kModXGroup, kModXValue,
     kModXLabel, kModXOptions, kModXOffset, kModXHold},
    {kModYAbsolute, kModYEdge, kModYCentred, kModYReference, kModYOwnStart, kModYAlternate, kModYGroup, kModYValue,
     kModYLabel, kModYOptions, kModYOffset, kModYHold}};

namespace {

// Captions by mode: group, the first three radios, the value label (absolute) and offset label.
struct Captions {
  int group, absolute, edge, centred, location, offset;
};
// Index 0 is the X axis and 1 the Y axis, matching kModifyAxes, so one loop index picks both the
// controls and their string ids.
constexpr Captions kUniversal[2] = {{4109, 4110, 4111, 4112, 4105, 4107}, {4113, 4114, 4115, 4116, 4106, 4108}};
constexpr Captions kLocal[2] = {{4117, 4118, 4100, 4101, 4119, 4123}, {4120, 4121, 4100, 4101, 4122, 4124}};
// In polar mode the X field holds the angle and the Y field the distance. Location and offset
// share one id per axis (4102, 4104), so the value label reads the same whatever the reference
// kind.
constexpr Captions kPolar[2] = {{4098, 4099, 4100, 4101, 4102, 4102}, {4103, 4099, 4100, 4101, 4104, 4104}};

}  // namespace

// The buffer starts empty, so a string that can't be loaded blanks the control; one longer than 95
// characters is cut.
void SetItemString(HWND dlg, int id, int stringId) {
  char text[96] = "";
  LoadString(nullptr, static_cast<UINT>(stringId), text, sizeof text);
  SetDlgItemText(dlg, id, text);
}

void SetTitle(HWND dlg) {
  int id = 0;
  // A two-point operation names the point being set, with one title each for adding and modifying.
  // A one-point operation being modified leaves id at 0 and gets the literal title.
  if (gModOp.twoPoint)
    id = BeingAdded() ? (gModOp.point ? kAddEndTitleText : kAddStartTitleText) : (gModOp.point ? kModifyEndTitleText : kModifyStartTitleText);
  else if (BeingAdded())
    id = kAddTitleText;
  if (!id) {
    SetWindowText(dlg, "Modify Operation");
    return;
  }
  char text[96] = "";
  LoadString(nullptr, static_cast<UINT>(id), text, sizeof text);
  SetWindowText(dlg, text);
}

namespace {

// The dialog's primary and alternate nodes of the current point: its own, the marked, the other point's.
void ChooseNodes() {
  const int p = gModOp.point, other = 1 - p;
  // refNodes holds a primary and alternate pair per point: slots 0 and 1 for the start, 2 and 3
  // for the end.
  ListNode* const* own = gModOp.op->refNodes;
  gModOp.primary = own[2 * p] ? own[2 * p] : gOps.primaryMark ? gOps.primaryMark : own[2 * other];
  gModOp.alternate = own[2 * p + 1] ? own[2 * p + 1] : gOps.alternateMark ? gOps.alternateMark : own[2 * other + 1];
  // An operation can't be measured from itself. When the candidate is this node the result is
  // null; the next candidate in the chain is not tried.
  if (gModOp.primary == gModOp.node) gModOp.primary = nullptr;
  if (gModOp.alternate == gModOp.node) gModOp.alternate = nullptr;
}

void EnableReferenceRadios(HWND dlg) {
  const PlacementRecord* r = &gModOp.work;
  const PlacementPoint* p = Point();
  const bool end = gModOp.point == PointEnd;
  const bool local = (p->refWord & RefLocalFrame) != 0, polar = (p->refWord & RefPolar) != 0;
  // A reference id stored in either point is enough, even when ChooseNodes found no node to offer.
  const bool primary = gModOp.primary || r->start.primaryRef || r->end.primaryRef;
  const bool alternate = gModOp.alternate || r->start.alternateRef || r->end.alternateRef;
  bool square = false;
  // The rotation that matters is the one that turns the local frame: the operation's own for an
  // end point, the primary reference's for a start point. Without a placed reference, square stays
  // false.
  if (end) {
    square = QuarterTurn(r->rotation);
  } else if (const OperationRecord* ref = OperationOf(gModOp.primary ? gModOp.primary : FindOperation(p->primaryRef))) {
    square = ref->placement && QuarterTurn(ref->placement->rotation);
  }
  const std::uint32_t cx = GetAxisRefCode(0, p);
  // The low three bits are dropped, so only the family of the kinds has to match: 0x40 against
  // 0x43 differs by 3 and still agrees.
  const bool kindsAgree = ((cx ^ GetAxisRefCode(1, p)) & RefKindMask & ~0x7u) == 0;
  for (int a = 0; a < 2; ++a) {
    const ModifyAxisIds& ids = kModifyAxes[a];
    if (!polar) {
      Enable(dlg, ids.absolute, !local);
      Enable(dlg, ids.edge, !local || square);
      Enable(dlg, ids.centred, !end && ShapeClass(&gModOp.tool) <= 3 && (!local || square));
      Enable(dlg, ids.reference, primary);
      Enable(dlg, ids.alternate, alternate);
      Enable(dlg, ids.ownStart, end);
    } else {
      // Polar mode measures one vector through the X axis's reference, so both axes are judged by
      // cx, and the radios that would give an axis another kind of reference are disabled.
      Enable(dlg, ids.edge, false);
      Enable(dlg, ids.centred, false);
      Enable(dlg, ids.absolute, !local && kindsAgree && cx == 0);
      const std::uint32_t kind = cx & RefKindMask;
      Enable(dlg, ids.reference, kindsAgree && primary && !(cx & RefAlternate) && kind >= RefOpStart);
      Enable(dlg, ids.alternate, kindsAgree && alternate && (cx & RefAlternate) && kind >= RefOpStart);
      Enable(dlg, ids.ownStart, end && kindsAgree && kind == RefOwnStart);
    }
  }
}

}  // namespace

void ShowCaptions(HWND dlg) {
  const PlacementPoint* p = Point();
  // Polar is tested first, so a point that is both polar and local takes the polar captions.
  const Captions* c = (p->refWord & RefPolar) ? kPolar : (p->refWord & RefLocalFrame) ? kLocal : kUniversal;
  for (int a = 0; a < 2; ++a) {
    const ModifyAxisIds& ids = kModifyAxes[a];
    SetItemString(dlg, ids.group, c[a].group);
    SetItemString(dlg, ids.absolute, c[a].absolute);
    SetItemString(dlg, ids.edge, c[a].edge);
    SetItemString(dlg, ids.centred, c[a].centred);
    const bool absolute = (GetAxisRefCode(a, p) & RefKindMask) == RefAbsolute;
    SetItemString(dlg, ids.label, absolute ? c[a].location : c[a].offset);
  }
}

void UpdateOffsetButtons(HWND dlg) {
  const PlacementRecord* r = &gModOp.work;
  const PlacementPoint* p = Point();
  double relative = r->rotation;
  if (p->refWord & RefLocalFrame) {
    // In the local frame the brake's angle counts relative to its primary reference; if that can't
    // be found, its own rotation stands.
    const OperationRecord* ref = OperationOf(FindOperation(r->start.primaryRef));
    if (ref && ref->placement) relative -= ref->placement->rotation;
  } else {
    relative = 0.0;
  }
  // Reduced first: a stored rotation may lie outside (-180, 180].
  const double turn = ReduceRotation(relative);
  // X's button needs a relative rotation of 0 or 180, Y's one of 90 either way. In the local
  // frame, a brake stored at 450 against a reference at 0 reduces to 90, so only Y's can be
  // enabled.
  for (int a = 0; a < 2; ++a) {
    const std::uint32_t kind = GetAxisRefCode(a, p) & RefKindMask;
    bool on = gModOp.point == PointStart && gModOp.isBrake && kind != RefAbsolute && kind != RefCentred;
    if (a == 0) on = on && (IsZero(turn) || IsZero(std::fabs(turn) - 180.0));
    else on = on && IsZero(std::fabs(turn) - 90.0);
    Enable(dlg, kModifyAxes[a].offset, on);
  }
}

// Per axis by its kind: the radio, and which of Reference..., Hold and the value field apply.
void ShowAxisKind(HWND dlg, int axis) {
  const ModifyAxisIds& ids = kModifyAxes[axis];
  const std::uint32_t code = GetAxisRefCode(axis, Point());
  const std::uint32_t kind = code & RefKindMask;
  // Absolute is the fallback: a kind matched by no branch below shows that radio with an editable
  // value, but no Reference... or Hold.
  int radio = ids.absolute;
  bool options = false, hold = false, value = true;
  if (kind == RefCentred) {
    // A centred axis has no distance to enter, and ApplyComponent ignores its field.
    radio = ids.centred;
    value = false;
  } else if (kind == RefOwnStart) {
    radio = ids.ownStart;
  } else if (kind >= RefNearerEdge && kind <= RefFarEdge) {
    radio = ids.edge;
    hold = true;
  } else if (kind >= RefOpStart && kind <= RefOpOutsideBend) {
    radio = (code & RefAlternate) ? ids.alternate : ids.reference;
    options = hold = true;
  }
  // The bounds allow for the two radio orders. X runs from 1107 to its alternate radio 1112, Y
  // from 1117 to its start point radio 1122; a fixed last member would miss one radio on one axis.
  CheckRadioButton(dlg, std::min(ids.absolute, ids.alternate), std::max(ids.ownStart, ids.alternate), radio);
  Enable(dlg, ids.options, options);
  Enable(dlg, ids.hold, hold);
  // An end point in the local frame of a tool drawn along one axis has no value across it.
  const unsigned shape = ShapeClass(&gModOp.tool);
  // Shape class 2 loses the X value and class 1 the Y value.
  const bool across = gModOp.point == PointEnd && (Point()->refWord & RefLocalFrame) && shape == (axis == 0 ? 2u : 1u);
  Enable(dlg, ids.value, value && !across);
  Enable(dlg, ids.label, value && !across);
}

void EnableFrameChoices(const PlacementRecord* r, int pointIndex, HWND dialog, HMENU menu) {
  // Works from the record passed in and not from gModOp, so the menu can use it with no dialog
  // open.
  const PlacementPoint* p = PlacementPointOf(r, pointIndex);
  bool local = true;
  for (int a = 0; a < 2; ++a) {
    const std::uint32_t code = GetAxisRefCode(a, p);
    // One axis that is absolute, centred or on a stock edge rules out the local frame, since it
    // isn't measured from another operation.
    if (code == 0 || code == RefCentred || (code >= RefNearerEdge && code <= 0x43)) local = false;
  }
  // A quarter-turned operation offers its end point the local frame whatever the kinds are, so
  // this must come after the loop.
  if (pointIndex == PointEnd && QuarterTurn(r->rotation)) local = true;
  const std::uint32_t cx = GetAxisRefCode(0, p), cy = GetAxisRefCode(1, p);
  const std::uint32_t kx = cx & RefKindMask;
  // An angle and distance need one origin, so both axes must be of the same family. X must also be
  // absolute or measured from an operation, or from the own start when this is the end point.
  bool polar = ((cx ^ cy) & 0xF8u) == 0;
  if (kx != 0 && kx < RefOpStart && !(pointIndex == PointEnd && kx == RefOwnStart)) polar = false;
  if (dialog) {
    EnableWindow(GetDlgItem(dialog, kModLocal), local ? TRUE : FALSE);
    EnableWindow(GetDlgItem(dialog, kModPolar), polar ? TRUE : FALSE);
  }
  if (menu) {
    const UINT off = MF_BYCOMMAND | MF_GRAYED, on = MF_BYCOMMAND | MF_ENABLED;
    EnableMenuItem(menu, pointIndex == PointEnd ? 198 : 185, local ? on : off);
    EnableMenuItem(menu, pointIndex == PointEnd ? 197 : 195, polar ? on : off);
  }
}

// 0 when the user cancelled the conflict question.
int SetupModifyDialog(HWND dlg, bool conflictCheck) {
  bool holdMarked = false;
  // Yes drops the old references in favour of the marked ones, No holds the old ones first, and
  // Cancel leaves before any control is filled.
  if (conflictCheck && ReferenceNodesDiffer(gOps.primaryMark, gOps.alternateMark, gModOp.op, gModOp.point)) {
    const int answer = AskMessage(kConflictTitleText, kConflictText, MB_YESNOCANCEL);
    if (answer == IDCANCEL) return 0;
    if (answer == IDYES) {
      ListNode** nodes = gModOp.op->refNodes;
      const ListNode* marks[2] = {gOps.primaryMark, gOps.alternateMark};
      for (int k = 0; k < 2; ++k) {
        ListNode*& existing = nodes[2 * gModOp.point + k];
        if (!marks[k] || !existing) continue;
        // The id is read through the old node, so the record is cleared before the slot is. The
        // emptied slot then lets ChooseNodes fall through to the mark.
        ClearOperationReference(&gModOp.work, gModOp.point, OperationOf(existing)->operationId);
        existing = nullptr;
      }
    } else {
      holdMarked = true;
    }
  }
  ChooseNodes();
  // ShowBothValues gives this node's id to an axis that measures from an operation but has none
  // yet.
  gModOp.chosen = gModOp.primary;
  GetDimensionFrame(&gModOp.work, gModOp.point, nullptr);
  const PlacementPoint* p = Point();
  CheckRadioButton(dlg, kModRectangular, kModPolar, (p->refWord & RefPolar) ? kModPolar : kModRectangular);
  // These radios must be set before the values are shown: Component reads the Local radio, not
  // refWord, to choose the frame of an absolute value.
  CheckRadioButton(dlg, kModUniversal, kModLocal, (p->refWord & RefLocalFrame) ? kModLocal : kModUniversal);
  ShowCaptions(dlg);
  EnableReferenceRadios(dlg);
  for (int a = 0; a < 2; ++a) ShowAxisKind(dlg, a);
  ShowBothValues(dlg);
  SetDlgItemText(dlg, kModName, gModOp.work.name);
  CheckDlgButton(dlg, kModSetOrigin, std::strcmp(gModOp.work.name, OriginName()) == 0 ? BST_CHECKED : BST_UNCHECKED);
  // Runs after ShowBothValues, which may have just filled in the primary reference id that the
  // relative rotation is looked up by.
  UpdateOffsetButtons(dlg);
  EnableFrameChoices(&gModOp.work, gModOp.point, dlg, nullptr);
  if (holdMarked) {
    // The current references are held and the marked ones become the references.
    CheckDlgButton(dlg, kModXHold, BST_CHECKED);
    CheckDlgButton(dlg, kModYHold, BST_CHECKED);
    // Checking a button in code sends no WM_COMMAND, so the clicks are posted. They are handled in
    // this order once set-up is done: both holds first, then both reference radios.
    for (int id : {kModXHold, kModYHold, kModXReference, kModYReference})
      PostMessage(dlg, WM_COMMAND, static_cast<WPARAM>(id), 0);
  }
  return 1;
}
