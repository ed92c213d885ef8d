// The part view's mouse and keys by interaction mode: hover hit tests, selecting, the selection
// and zoom windows, placing (Shift mirror, Ctrl rotation, datum stepping, rotation steps) and scrolling.
#include <cstdio>

#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/op_dialogs.h"
#include "document/operation_marks.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "document/snap.h"
#include "document/tool_list.h"
#include "kernel/curve3d.h"
#include "model/tool_outline.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "settings/environment.h"
#include "document/modify_menu.h"
#include "view/modify_menu_view.h"
#include "view/part_view.h"
#include "view/part_view_internal.h"
#include "view/add_operation.h"
#include "view/placement_feedback.h"
#include "view/render.h"
#include "view/view_setup.h"

void ShowViewCursor(HCURSOR cursor) {
  gPartView.currentCursor = cursor;
  SetCursor(cursor);
}

// ClipCursor wants screen coordinates, so both corners of the client area are converted: an 800 by
// 600 client at screen (100, 50) clips to (100, 50)-(900, 650). The clip outlasts this call, so
// each path that ends a press has to reach FreeCursor.
void ConfineCursorToView(HWND window) {
  RECT r;
  GetClientRect(window, &r);
  POINT tl = {r.left, r.top}, br = {r.right, r.bottom};
  ClientToScreen(window, &tl);
  ClientToScreen(window, &br);
  SetRect(&r, tl.x, tl.y, br.x, br.y);
  ClipCursor(&r);
}

void FreeCursor() { ClipCursor(nullptr); }

int RefusePressWhileRebuilding() {
  if (!IsRebuilding()) return 0;
  FreeCursor();  // the refusal's box must be reachable
  RefuseWhileRebuilding();
  return 1;
}

namespace {

// GET_X_LPARAM and GET_Y_LPARAM sign-extend their halves, which LOWORD and HIWORD do not; a point
// left of or above the client area therefore stays negative.
POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }
int Mode() { return PartViewMode(); }
bool Ctrl() { return GetKeyState(VK_CONTROL) < 0; }
// Bit 30 of a WM_KEYDOWN lParam is set when the key was already down. Testing it drops
// auto-repeat, so holding Shift or Space acts once.
bool FirstPress(LPARAM lParam) { return (static_cast<std::uintptr_t>(lParam) & (1u << 30)) == 0; }
bool IsBrakeTool() { return (CurrentTool.machineKind & MachineKindMask) == MachineBrake; }

// Pane 3 of the status bar shows the angle, padded to six places with one decimal: 22.5 gives
// "Rot:   22.5" and a degree sign. Without a status pane link nothing happens. HoverSelectMode
// empties the same pane when the cursor is over nothing.
void ShowRotation(double degrees) {
  if (!gDocumentLinks.setStatusPane) return;
  char text[32];
  std::snprintf(text, sizeof text, "Rot: %6.1lf\xB0", degrees);
  gDocumentLinks.setStatusPane(3, text);
}

// The selected item's highlight and the two reference marks drawn again after a change of selection.
void RedrawReferenceMarks(HDC dc) {
  DrawOperationMarkers(dc, gOps.selected, 6, 0, 0, 0);
  DrawOperationMarkers(dc, gOps.selected, 7, 0, 0, 0);
}

void SelectNothing(HDC dc) {
  ClearSelection();
  HighlightOperation(dc, nullptr, 1, 0, 0);
  gOps.selected = nullptr;
}

// A click on an operation: with Ctrl it is added to the selection, or taken out of it when it was
// in already; without Ctrl it alone is selected. The selected operation is highlighted.
void ClickOperation(HDC dc, ListNode* node, bool ctrl) {
  PartViewState& v = gPartView;
  if (!ctrl) ClearSelection();
  ShowViewCursor(v.sizeCursor);
  DrawOperationHighlight(dc, nullptr);  // the hover highlight goes
  if (ctrl && IsNodeSelected(node)) {
    DeselectOperation(node);
    // The marked operation has just left the selection, so the first one still selected takes
    // over. With A and B selected, Ctrl-click on B marks A; when B was the only one, first is null
    // and the highlight is cleared.
    int index = 0;
    ListNode* first = NextSelectedOperationNode(&index, nullptr);
    gOps.selected = first;
    HighlightOperation(dc, first, first == nullptr, 0, 0);
    return;
  }
  SelectOperation(node);
  gOps.selected = node;
  HighlightOperation(dc, node, 0, 0, 0);
}

// Shift while placing: the tool works from the other side of the sheet. Pressing reverses the
// direction the view gives and re-bases the snap frame on that direction; releasing re-bases it on
// the reverse and keeps the view's direction. A rotation other than a half turn changes sign.
void MirrorTool(bool pressed) {
  Vec3 direction;
  GetToolPlacementDirection(&direction);
  Vec3 origin, x, y;
  GetSnapFrame(&origin, &x, &y);
  // In both cases the frame's normal ends up opposite to the tool's direction. If the view gives
  // (0,0,1), pressing leaves normal (0,0,1) and tool (0,0,-1); releasing leaves normal (0,0,-1)
  // and tool (0,0,1).
  Vec3 normal = direction;
  if (!pressed) VecNegate(&direction, &normal);
  const Vec3 lock = {1, 1, 1};
  SetSnapFrame(&origin, &normal, 0.0, &lock);
  if (pressed) VecNegate(&direction, &direction);
  CurrentTool.direction = direction;
  // Seen from the other side a turn runs the other way, so 30 becomes -30. At 0 and 180 both
  // senses give the same position, and the value is left alone.
  if (CurrentTool.rotation != 0.0 && CurrentTool.rotation != 180.0) CurrentTool.rotation = -CurrentTool.rotation;
  if (Mode() == kPromptPositionOperation) {
    // The tool owns its outline, so the old one is freed before the pointer is replaced. This must
    // follow the changes of direction and rotation above, because the new outline is built from
    // the tool as it stands.
    CurveFree(CurrentTool.outline);
    CurrentTool.outline = BuildToolOutline(&CurrentTool, nullptr, nullptr, nullptr);
  }
  HWND view = gPartView.window;
  if (Mode() == kPromptPlacePaste) {
    // The drag outlines are made again for the direction and turned back by the rotation.
    const double rotation = CurrentTool.rotation;
    // The angle was saved above and is taken out here, so that the fresh outlines start unturned
    // and the rotation is applied to them once.
    CurrentTool.rotation = 0;
    RebuildSelectionOutlines();
    RotateSelectionOutlines(&CurrentTool, rotation);
    if (view) DrawDragFeedback(view, gPartView.windowDc, CurrentMouseKeys(), CursorClientPoint(view), &CurrentTool, 0, 1);
  } else if (view) {
    DrawPlacementFeedback(view, gPartView.windowDc, CurrentMouseKeys(), CursorClientPoint(view), &CurrentTool, 0, 1);
  }
  ShowRotation(CurrentTool.rotation);
}

// Space while placing: the datum in use steps 0, 1 (A), 2 (B), 0; a datum whose two offsets are
// both zero is skipped back to the standard one.
void StepDatum() {
  FabricatorToolSize& s = CurrentTool.size;
  // From datum 2 the step is (2 + 1) % 3 = 0. From datum 1 it gives 2, which falls back to 0 if
  // both offsets of B are zero.
  std::uint32_t next = (s.datumInUse + 1) % 3;
  if (next == 1 && s.datumA[0] == 0 && s.datumA[1] == 0) next = 0;
  if (next == 2 && s.datumB[0] == 0 && s.datumB[1] == 0) next = 0;
  s.datumInUse = next;
  // The outline is built from the tool, its datum included, so it is replaced before the feedback
  // is drawn again.
  CurveFree(CurrentTool.outline);
  CurrentTool.outline = BuildToolOutline(&CurrentTool, nullptr, nullptr, nullptr);
  RedrawPlacementFeedback();
}

// Tests run from the most specific target to the least: dimension, operation, stock, empty space.
// Cursor and mode are set together, because the press, double-click and right-click handlers
// decide by the mode left here.
void HoverSelectMode(HWND window, POINT p) {
  PartViewState& v = gPartView;
  if (HoverDimension(window, p)) return;
  if (PickOperation(window, p, OperationList)) {
    ShowViewCursor(v.sizeCursor);
    SetPartViewMode(kPromptModifyOperation);
  } else if (PickStock(window, p)) {
    ShowViewCursor(v.arrowCursor);
    SetPartViewMode(kPromptModifyStock);
  } else {
    ShowViewCursor(v.arrowCursor);
    SetPartViewMode(kPromptSelect);
    if (gDocumentLinks.setStatusPane) gDocumentLinks.setStatusPane(3, "");
  }
}

// Unlike SelectNothing, this leaves the list of selected operations alone. It drops only the
// marked item, its highlight and the two reference marks.
void DropSelectionMarker(HDC dc) {
  gOps.selected = nullptr;
  HighlightOperation(dc, nullptr, 1, 0, 0);
  DrawOperationMarkers(dc, nullptr, 6, 0, 1, 0);
  DrawOperationMarkers(dc, nullptr, 7, 0, 1, 0);
}

// A cursor resting at the edge sends no moves, so a timer keeps the scroll going until the cursor
// leaves the edge. The timer is started only if none is running; if SetTimer fails the flag stays
// 0 and the next move tries again.
void AutoScroll(HWND window, WPARAM keys, POINT* p) {
  PartViewState& v = gPartView;
  if (AutoScrollAtEdge(window, keys, p)) {
    if (!v.autoScrollTimer) v.autoScrollTimer = SetTimer(window, kAutoScrollTimerId, kAutoScrollPeriodMs, nullptr) != 0;
  } else if (v.autoScrollTimer) {
    KillTimer(window, kAutoScrollTimerId);
    v.autoScrollTimer = 0;
  }
}

void StopAutoScroll(HWND window) {
  if (!gPartView.autoScrollTimer) return;
  KillTimer(window, kAutoScrollTimerId);
  gPartView.autoScrollTimer = 0;
}

}  // namespace

void PartViewAutoScrollTick(HWND window) {
  POINT p;
  // A tick can still arrive after the button has gone up. It then ends the timer instead of
  // scrolling.
  if (!gPartView.buttonDown || !GetCursorPos(&p)) {
    StopAutoScroll(window);
    return;
  }
  ScreenToClient(window, &p);
  // The point goes in by address and is packed only afterwards, so the feedback uses whatever
  // AutoScroll leaves in it. The call may also stop the timer, when the cursor is no longer at the
  // edge.
  AutoScroll(window, MK_LBUTTON, &p);
  // The scroll moved the picture under the cursor: the feedback follows.
  const LPARAM at = MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
  if (PartViewMode() == kPromptPositionOperation)
    DrawPlacementFeedback(window, gPartView.windowDc, MK_LBUTTON, at, &CurrentTool, 0, 1);
  else if (PartViewMode() == kPromptPlacePaste)
    DrawDragFeedback(window, gPartView.windowDc, MK_LBUTTON, at, &CurrentTool, 0, 1);
}

LRESULT PartViewMouseMove(HWND window, WPARAM wParam, LPARAM lParam) {
  PartViewState& v = gPartView;
  POINT p = PointOf(lParam);
  const int mode = Mode();
  if (IsSelectMode(mode)) {
    // The steady mode is recorded before the mode can turn into the selection window, so there is
    // one to come back to.
    v.savedMode = mode;
    // A press on an operation or the stock sets gOps.selected, and a press on empty space clears
    // it. A held button with nothing selected therefore means a drag that began on empty space,
    // which opens a selection window.
    if ((wParam & MK_LBUTTON) && v.buttonDown && !(wParam & MK_CONTROL) && !gOps.selected) {
      // PartViewLeftUp puts this cursor back when the window is finished.
      v.pressCursor = GetCursor();
      ShowViewCursor(v.arrowCursor);
      SetPartViewMode(kPromptSelectWindow);
      DrawRubberBand(window, v.windowDc, p, nullptr, 1, 0);
      return 0;
    }
    HoverSelectMode(window, p);
    return 0;
  }
  switch (mode) {
    case kPromptNoMachine:
      ShowViewCursor(v.arrowCursor);
      break;
    case kPromptToolSize:
      return 0;
    case kPromptPositionOperation:
      // savedMode differs only on the first move of a placement, so the marker is dropped once and
      // not on each move.
      if (v.savedMode != kPromptPositionOperation) {
        // Placing has just begun: the selection marker goes, and placing is the steady mode now.
        DropSelectionMarker(v.windowDc);
        v.savedMode = kPromptPositionOperation;
      }
      if (v.shiftMirror && !(wParam & MK_SHIFT)) {
        v.shiftMirror = 0;  // Shift was released outside the view
        MirrorTool(false);
      }
      // Scrolling comes before the feedback, so that the feedback is drawn over the picture in its
      // new position.
      if ((wParam & MK_LBUTTON) && v.buttonDown) AutoScroll(window, wParam, &p);
      if (!v.busy) DrawPlacementFeedback(window, v.windowDc, wParam, lParam, &CurrentTool, 0, 0);
      return 0;
    case kPromptZoomWindow:
    case kPromptSelectWindow:
      DrawRubberBand(window, v.windowDc, p, nullptr, 0, 0);
      return 0;
    case kPromptDragDimension:
      if ((wParam & MK_LBUTTON) && v.buttonDown) AutoScroll(window, wParam, &p);
      MoveDraggedDimension(window, wParam, p);
      break;
    case kPromptEditDimension:
      KeepArrowOffEditedValue(p);
      return 0;
    case kPromptPlacePaste:
      if (v.savedMode != kPromptPlacePaste) v.savedMode = kPromptPlacePaste;
      DrawDragFeedback(window, v.windowDc, wParam, lParam, &CurrentTool, 0, 0);
      return 0;
    default:
      break;
  }
  return DefMDIChildProc(window, WM_MOUSEMOVE, wParam, lParam);
}

LRESULT PartViewLeftDown(HWND window, WPARAM wParam, LPARAM lParam) {
  PartViewState& v = gPartView;
  const POINT p = PointOf(lParam);
  const int mode = Mode();
  const bool ctrl = (wParam & MK_CONTROL) != 0;
  // Starting to place or to drag during a rebuild is refused before the cursor is confined.
  if ((mode == kPromptPositionOperation || mode == kPromptPlacePaste) && RefusePressWhileRebuilding()) return 0;
  v.buttonDown = 1;
  ConfineCursorToView(window);
  HDC dc = v.windowDc;
  if (IsSelectMode(mode)) {
    // Dimensions are tried before operations, as in HoverSelectMode, so the press acts on what the
    // hover announced.
    if (PressDimension(window, p, ctrl)) return 0;
    if (ListNode* op = PickOperation(window, p, OperationList)) {
      // An editor that will not close keeps its dimension: the click is dropped and the selection
      // stays as it was.
      if (!CloseDimensionEditor()) return 0;
      ClickOperation(dc, op, ctrl);
    } else if (ctrl) {
      return 0;
    } else if (PickStock(window, p)) {
      // The stock is not held in the selection list. It is marked by the special node kStockNode
      // in gOps.selected, with the list emptied.
      ClearSelection();
      gOps.selected = kStockNode;
      HighlightOperation(dc, kStockNode, 0, 0, 0);
    } else {
      ShowViewCursor(v.arrowCursor);
      SelectNothing(dc);
    }
    RedrawReferenceMarks(dc);
    ShowPrompt();
    return 0;
  }
  switch (mode) {
    case kPromptNoMachine:
      ShowViewCursor(v.arrowCursor);
      break;
    case kPromptPositionOperation:
      // The press fixes the kept point where the feedback stands; with a datum in use the cursor
      // jumps to the operation's datum.
      if (CurrentTool.size.datumInUse != 0) WarpCursorToOperation(window, &v.keptPoint, &CurrentTool, 1);
      break;
    case kPromptZoomWindow:
      v.pressCursor = GetCursor();
      ShowViewCursor(v.zoomCursor);
      DrawRubberBand(window, dc, p, nullptr, 1, 0);
      break;
    case kPromptEditDimension:
      PressWhileEditing(window, p);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT PartViewLeftUp(HWND window, WPARAM wParam, LPARAM lParam) {
  static_cast<void>(wParam);
  PartViewState& v = gPartView;
  // A press refused during a rebuild returned before buttonDown was set, so its release ends here
  // and places nothing.
  if (!v.buttonDown) return 0;
  v.buttonDown = 0;
  FreeCursor();
  StopAutoScroll(window);
  const POINT p = PointOf(lParam);
  RECT band;
  switch (Mode()) {
    case kPromptPositionOperation:
      v.savedMode = kPromptPositionOperation;
      // A rebuild may have begun between press and release, so the check made at the press is
      // repeated.
      if (!RefusePressWhileRebuilding()) {
        DrawPlacementFeedback(window, v.windowDc, wParam, lParam, &CurrentTool, 1, 0);
        AddOperation(window, v.windowDc, wParam, lParam, &CurrentTool, &gPlacing.scratch, 0, 0, 0);
      }
      // The extent lock is released whether or not the operation was added; while it is set, Shift
      // and Ctrl are refused by the key handler.
      v.extentLock = 0;
      v.extent = {0, 0, 0};
      break;
    case kPromptZoomWindow:
      ShowViewCursor(v.pressCursor);
      DrawRubberBand(window, v.windowDc, p, &band, 0, 1);
      // The last rubber band call has filled band with the finished rectangle. Afterwards the mode
      // goes back to the one StartZoomWindow saved.
      ZoomToWindow(window, &band);
      SetPartViewMode(v.savedMode);
      break;
    case kPromptDragDimension:
      DropDimension(window, p, wParam);
      // The highlight is drawn again after the drop, and the mode then follows the kind of item
      // that is marked, since the drag mode must not outlive the button.
      HighlightOperation(v.windowDc, gOps.selected, gOps.selected == nullptr, 0, 0);
      SetPartViewMode(gOps.selected == kStockNode ? kPromptModifyStock : kPromptModifyOperation);
      break;
    case kPromptSelectWindow:
      ShowViewCursor(v.pressCursor);
      // Mode 63 stays until the next move: the repaint of the new selection keeps it too.
      v.savedMode = kPromptModifyStock;
      SetPartViewMode(kPromptModifyStock);
      DrawRubberBand(window, v.windowDc, p, &band, 0, 1);
      if (SelectOperationsInRect(&band)) {
        InvalidateRect(window, nullptr, FALSE);
        UpdateWindow(window);
      }
      break;
    case kPromptEditDimension:
      ReleaseWhileEditing(window, p);
      break;
    case kPromptPlacePaste:
      v.savedMode = kPromptPlacePaste;
      PlaceSelectedOperations(window, v.windowDc, wParam, lParam);
      v.extentLock = 0;
      v.extent = {0, 0, 0};
      break;
    case kPromptContextMenu:
      SetPartViewMode(v.savedMode);
      break;
    default:
      break;
  }
  return 0;
}

LRESULT PartViewDoubleClick(HWND window, WPARAM wParam, LPARAM lParam) {
  PartViewState& v = gPartView;
  // Windows sends the second press as WM_LBUTTONDBLCLK in place of WM_LBUTTONDOWN. The flag is set
  // here too, or PartViewLeftUp would ignore the release that follows.
  v.buttonDown = 1;
  const int mode = Mode();
  if (mode != kPromptSelect && mode != kPromptModifyOperation && mode != kPromptModifyDimension) return 0;
  ListNode* op = PickOperation(window, PointOf(lParam), OperationList);
  if (!op) return 0;
  if (!CloseDimensionEditor()) return 0;
  if (!(wParam & MK_CONTROL)) ClearSelection();
  // Without Ctrl the list has just been emptied, so the operation is always selected. With Ctrl
  // the first click has already toggled it in ClickOperation, and this second toggle brings back
  // its earlier state.
  if (IsNodeSelected(op))
    DeselectOperation(op);
  else
    SelectOperation(op);
  gOps.selected = op;
  HighlightOperation(v.windowDc, op, 0, 0, 0);
  DoModifyOperation(window);
  return 0;
}

LRESULT PartViewRightDown(HWND window, WPARAM wParam, LPARAM lParam) {
  PartViewState& v = gPartView;
  switch (Mode()) {
    case kPromptSelect:
    case kPromptModifyOperation:
      ShowModifyMenu(window, ModifyPopupAt(window, PointOf(lParam)), PointOf(lParam));
      ShowPrompt();
      break;
    case kPromptPositionOperation:
    case kPromptPlacePaste: {
      // Ctrl chooses the fine step, and rotationDirection, flipped by each Ctrl release while
      // placing, chooses the sense: a major step of 90 becomes -90. A single tool is turned
      // directly, a pasted selection through its outlines.
      double step = (wParam & MK_CONTROL) ? gEnvironment.minorRotation : gEnvironment.majorRotation;
      if (v.rotationDirection) step = -step;
      if (Mode() == kPromptPositionOperation) {
        RotateToolBy(&CurrentTool, step);
        ShowRotation(CurrentTool.rotation);
        RedrawPlacementFeedback();
      } else {
        RotateSelectionOutlines(&CurrentTool, step);
        ShowRotation(CurrentTool.rotation);
        DrawDragFeedback(window, v.windowDc, CurrentMouseKeys(), CursorClientPoint(window), &CurrentTool, 0, 1);
      }
      break;
    }
    case kPromptNoMachine:
    case kPromptModifyStock:
      ShowViewCursor(v.arrowCursor);
      ShowModifyMenu(window, ModPopupPart, PointOf(lParam));
      break;
    default:
      break;
  }
  return 0;
}

LRESULT PartViewKeyDown(HWND window, WPARAM wParam, LPARAM lParam) {
  PartViewState& v = gPartView;
  const int key = static_cast<int>(wParam);
  const bool first = FirstPress(lParam);
  const int mode = Mode();
  // Zooming and scrolling come before the mode tests, so they work in the middle of placing or
  // dragging, and they accept auto-repeat. The beep tells that ZoomStep made no step.
  if (key == VK_PRIOR || key == VK_NEXT) {
    if (!ZoomStep(window, key == VK_PRIOR ? 1 : 2, Ctrl())) MessageBeep(MB_ICONEXCLAMATION);
    return 0;
  }
  if (key == VK_LEFT || key == VK_RIGHT || key == VK_UP || key == VK_DOWN) {
    ScrollByKey(window, key, Ctrl());
    return 0;
  }
  // These keys need a marked item and a fresh press, so a held Delete does not go on to further
  // operations.
  if (IsSelectMode(mode) && first && gOps.selected && (key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE)) {
    if (key == VK_RETURN) {
      DoModifyOperation(window);
    } else if (key == VK_ESCAPE) {
      if (!CloseDimensionEditor()) return 0;
      ShowViewCursor(v.arrowCursor);
      SelectNothing(v.windowDc);
      if (mode == kPromptModifyDimension || mode == kPromptDimensionArrow) SetPartViewMode(kPromptModifyOperation);
    } else if (!RefusePressWhileRebuilding()) {
      DeleteSelectedOperations();
    }
    return 0;
  }
  if (mode == kPromptPositionOperation || mode == kPromptPlacePaste) {
    if (key == VK_SHIFT && first) {
      // Refused during an extent drag: nothing is mirrored, so nothing is undone at the release.
      if (v.extentLock) {
        MessageBeep(MB_ICONHAND);
        return 0;
      }
      v.shiftMirror = 1;
      MirrorTool(true);
    } else if (key == VK_CONTROL && first) {
      if (v.extentLock) {
        MessageBeep(MB_ICONHAND);
        return 0;
      }
      // If Ctrl went up where the view did not see it, ctrlRotate is still set. Saving the cursor
      // again would then store the rotation cursor as the one to return to.
      if (!v.ctrlRotate) {
        v.pressCursor = GetCursor();
        v.ctrlRotate = 1;
      }
      // Mirroring reverses the sense of a turn, so the two flags cancel out: 0 and 0, or 1 and 1,
      // give kCursorRotate, while 1 and 0 give the other cursor.
      const int id = v.rotationDirection == v.shiftMirror ? kCursorRotate : kCursorRotateOther;
      v.rotateCursor = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(id));
      ShowViewCursor(v.rotateCursor);
    } else if (key == VK_ESCAPE && mode == kPromptPlacePaste) {
      CancelPlacingSelection(window);
    } else if (key == VK_SPACE && first && !IsBrakeTool()) {
      StepDatum();
    }
    return 0;
  }
  if (mode == kPromptDragDimension && key == VK_SHIFT && first) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    // Shift alone moves no mouse, so a move with the current keys is sent to MoveDraggedDimension
    // by way of PartViewMouseMove. It carries no MK_LBUTTON, which keeps it from auto-scrolling.
    SendMessage(window, WM_MOUSEMOVE, MK_SHIFT | (Ctrl() ? MK_CONTROL : 0),
                MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    return 0;
  }
  return DefMDIChildProc(window, WM_KEYDOWN, wParam, lParam);
}

LRESULT PartViewKeyUp(HWND window, WPARAM wParam, LPARAM lParam) {
  PartViewState& v = gPartView;
  const int key = static_cast<int>(wParam);
  const int mode = Mode();
  // While an extent is locked both releases are passed over and the flags stay set. A Shift mirror
  // left over this way is undone by the next placing move without MK_SHIFT.
  if ((mode == kPromptPositionOperation || mode == kPromptPlacePaste) && !v.extentLock) {
    if (key == VK_SHIFT && v.shiftMirror) {
      v.shiftMirror = 0;
      MirrorTool(false);
      return 0;
    }
    if (key == VK_CONTROL && v.ctrlRotate) {
      // Each press and release of Ctrl reverses the sense in which the right button turns the
      // tool.
      v.rotationDirection = !v.rotationDirection;
      v.ctrlRotate = 0;
      ShowViewCursor(v.pressCursor);
      if (v.rotateCursor) DestroyCursor(v.rotateCursor);
      v.rotateCursor = nullptr;
      SetRotateCursor(GetModuleHandle(nullptr), &CurrentTool, v.shiftMirror);
      return 0;
    }
  }
  if (mode == kPromptDragDimension && key == VK_SHIFT) {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(window, &p);
    // The counterpart of the move sent on the press: MK_SHIFT is left out, so the drag returns to
    // its plain mode at once.
    SendMessage(window, WM_MOUSEMOVE, Ctrl() ? MK_CONTROL : 0, MAKELPARAM(static_cast<WORD>(p.x), static_cast<WORD>(p.y)));
    return 0;
  }
  return DefMDIChildProc(window, WM_KEYUP, wParam, lParam);
}
