// The part view's window procedure: creation and destruction of its surfaces, focus, paint,
// menus, activation and the private messages; mouse and keys go to the input handlers.
#include <cstring>

#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/operation_marks.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "document/snap.h"
#include "model/part_model.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "settings/colors.h"
#include "view/part_view.h"
#include "view/placement_feedback.h"
#include "view/print.h"
#include "view/part_view_internal.h"
#include "view/view_frame_links.h"
#include "view/view_setup.h"

namespace {

// Menu items the part view greys and checks.
constexpr UINT kCmdPrint = 1350;
constexpr UINT kCmdMarkPrimary = 2505, kCmdMarkAlternate = 2510;
constexpr UINT kCmdViewFirst = 3001, kCmdViewLast = 3008;
constexpr UINT kCmdZoomWindow = 3205, kCmdZoomPrevious = 3210, kCmdZoomOut = 3225;
constexpr UINT kCmdRebuildNow = 4550, kCmdWatchConstruction = 4560;
constexpr UINT kCmdShopPattern = 7300, kCmdDesign = 7350;
constexpr WPARAM kCmdFileNew = 1050;

// Null when the frame link is not set or gives no window; callers then skip their menu work.
HMENU FrameMenu() {
  HWND frame = gViewFrameLinks.frameWindow ? gViewFrameLinks.frameWindow() : nullptr;
  return frame ? GetMenu(frame) : nullptr;
}

void Enable(HMENU menu, UINT id, bool enable) { EnableMenuItem(menu, id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED)); }

// The Construct popup: the one holding Rebuild Now. Found by its content, so that a maximised
// child's system menu at the front of the bar does not shift it.
HMENU ConstructPopup(HMENU bar) {
  const int n = GetMenuItemCount(bar);
  for (int i = 0; i < n; ++i) {
    // GetSubMenu gives null for a bar item without a popup, and GetMenuState gives 0xFFFFFFFF when
    // the popup does not hold the command. A bar that cannot be read counts as -1, so the loop
    // does not run.
    HMENU sub = GetSubMenu(bar, i);
    if (sub && GetMenuState(sub, kCmdRebuildNow, MF_BYCOMMAND) != 0xFFFFFFFFu) return sub;
  }
  return nullptr;
}

void MenusForActivation(bool active) {
  HMENU menu = FrameMenu();
  if (!menu) return;
  // The two mark commands need an operation behind the marked node as well as an active view.
  const bool operation = OperationOf(gOps.selected) != nullptr;
  Enable(menu, kCmdMarkPrimary, active && operation);
  Enable(menu, kCmdMarkAlternate, active && operation);
  for (UINT id = kCmdViewFirst; id <= kCmdViewLast; ++id) Enable(menu, id, active);
  // The zoom commands lie five apart, so the loop visits 3205, 3210, 3215, 3220 and 3225. Zoom
  // Previous also needs a stored earlier view.
  for (UINT id = kCmdZoomWindow; id <= kCmdZoomOut; id += 5)
    Enable(menu, id, active && (id != kCmdZoomPrevious || gView.previous.valid));
  if (HMENU construct = ConstructPopup(menu))
    EnableMenuItem(construct, 0, MF_BYPOSITION | (active ? MF_ENABLED : MF_GRAYED));
  Enable(menu, kCmdRebuildNow, active);
  Enable(menu, kCmdWatchConstruction, active);
  // The frame's view index is preferred, with the view's own as fallback. It counts from 0, so
  // index 2 checks command 3003.
  const int view = gViewFrameLinks.currentViewIndex ? gViewFrameLinks.currentViewIndex() : gView.subject.viewIndex;
  CheckMenuItem(menu, kCmdViewFirst + static_cast<UINT>(view), MF_BYCOMMAND | MF_CHECKED);
  const int shop = gViewFrameLinks.shopPatternMode ? gViewFrameLinks.shopPatternMode() : 0;
  CheckMenuItem(menu, shop ? kCmdShopPattern : kCmdDesign, MF_BYCOMMAND | (active ? MF_CHECKED : MF_UNCHECKED));
}

// A failure to read the cursor or the client area counts as not over the view.
bool CursorOverView(HWND window) {
  POINT p;
  RECT c;
  if (!GetCursorPos(&p) || !ScreenToClient(window, &p) || !GetClientRect(window, &c)) return false;
  return PtInRect(&c, p) != 0;
}

LRESULT Create(HWND window) {
  PartViewState& v = gPartView;
  v.window = window;
  if (gViewFrameLinks.setActivePartView) gViewFrameLinks.setActivePartView(window);
  HINSTANCE program = GetModuleHandle(nullptr);
  v.sizeCursor = LoadCursor(nullptr, IDC_SIZENESW);
  v.ibeamCursor = LoadCursor(nullptr, IDC_IBEAM);
  v.arrowCursor = LoadCursor(nullptr, IDC_ARROW);
  v.waitCursor = LoadCursor(nullptr, IDC_WAIT);
  v.zoomCursor = LoadCursor(program, MAKEINTRESOURCE(kCursorZoom));
  v.placingCursor = LoadCursor(program, MAKEINTRESOURCE(kCursorPlacing));
  v.busy = 0;
  v.savedMode = PartViewMode();
  LoadViewSettings(0);
  InitViewScrollBars(window);
  // The snap frame starts on the sheet's plane at the user origin.
  const Vec3 normal = {0, 0, 1}, lock = {1, 1, 1};
  SetSnapFrame(&gPlacement.userOrigin, &normal, 0.0, &lock);
  v.createCursor = GetCursor();
  v.currentCursor = v.createCursor ? v.createCursor : v.arrowCursor;  // never a hidden cursor
  // This DC is held until Destroy, because highlights, marks and feedback are drawn at any time
  // and not only during WM_PAINT.
  v.windowDc = GetDC(window);
  v.memoryDc = CreateCompatibleDC(v.windowDc);
  // The bitmap is made from the window's DC, since a new memory DC holds a monochrome one and
  // would yield the same. It has the size of the whole screen, so resizing the view needs no new
  // bitmap.
  v.bitmap = CreateCompatibleBitmap(v.windowDc, GetDeviceCaps(v.windowDc, HORZRES), GetDeviceCaps(v.windowDc, VERTRES));
  // Returning -1 from WM_CREATE makes Windows destroy the window. Destroy then runs with only some
  // of these handles made, which is why it tests each one.
  if (!v.windowDc || !v.memoryDc || !v.bitmap) return -1;
  // The original bitmap is kept because Destroy has to select it back before the view's own bitmap
  // can be deleted.
  v.oldBitmap = SelectObject(v.memoryDc, v.bitmap);
  SelectClipRgn(v.windowDc, nullptr);
  SetViewMetrics(window, v.memoryDc);
  return 0;
}

void Destroy(HWND window) {
  PartViewState& v = gPartView;
  SetCursor(v.createCursor);
  if (v.autoScrollTimer) KillTimer(window, kAutoScrollTimerId);
  ClearSelection();
  // Highlight and marks are taken down first, while the window's DC can still be drawn on.
  if (v.windowDc) {
    HighlightOperation(v.windowDc, nullptr, 1, 1, 0);
    DrawOperationMarkers(v.windowDc, gOps.selected, 6, 0, 1, 0);
    DrawOperationMarkers(v.windowDc, gOps.selected, 7, 0, 1, 0);
  }
  if (v.memoryDc) {
    if (v.oldBitmap) SelectObject(v.memoryDc, v.oldBitmap);
    DeleteDC(v.memoryDc);
  }
  if (v.bitmap) DeleteObject(v.bitmap);
  if (v.windowDc) ReleaseDC(window, v.windowDc);
  if (v.rotateCursor) DestroyCursor(v.rotateCursor);
  if (HMENU menu = FrameMenu()) Enable(menu, kCmdPrint, false);
  HideMessageList();
  if (gViewFrameLinks.setActivePartView) gViewFrameLinks.setActivePartView(nullptr);
  // The reset comes last, since the steps above still read their handles from the state.
  PartViewStateReset();
}

void Paint(HWND window) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  PartViewState& v = gPartView;
  const int open = gViewFrameLinks.documentOpen ? gViewFrameLinks.documentOpen() : (gStock.flags & StockSpecified);
  // Without a document there is nothing to show, but the paint still ends: the region is validated.
  if (dc && open && HasModel() && v.memoryDc) {
    RECT client;
    GetClientRect(window, &client);
    const int partial = IsPartialPaint(&ps.rcPaint, &client, GetSystemMetrics(SM_CXFRAME));
    // A full repaint wipes the placing feedback, so it is recorded as not shown before it is drawn
    // again below. A partial repaint leaves both the record and the feedback alone.
    if (!partial) v.feedbackShown = 0;
    PaintPartView(window, dc, v.memoryDc, &ps.rcPaint, partial, !partial);
    const int mode = PartViewMode();
    // Painting puts the saved mode back unless a rebuild or a menu holds the mode. A handler whose
    // new mode must outlast a repaint has to set savedMode too, as the selection window does in
    // PartViewLeftUp.
    if (mode != kPromptRebuilding && mode != kPromptContextMenu) SetPartViewMode(v.savedMode);
    // The picture covered the feedback: in placing it is drawn again at the cursor.
    if (!partial) {
      if (PartViewMode() == kPromptPositionOperation && !v.busy)
        DrawPlacementFeedback(window, v.windowDc, CurrentMouseKeys(), CursorClientPoint(window), &CurrentTool, 0, 1);
      else if (PartViewMode() == kPromptPlacePaste)
        DrawDragFeedback(window, v.windowDc, CurrentMouseKeys(), CursorClientPoint(window), &CurrentTool, 0, 1);
    }
  }
  EndPaint(window, &ps);
}

void FocusGained(HWND window) {
  PartViewState& v = gPartView;
  const int mode = PartViewMode();
  SetCursor(mode == kPromptRebuilding ? v.waitCursor : v.currentCursor);
  // Placing, zooming, rebuilding and the context menu are not recorded here, so savedMode keeps
  // the mode to return to after them.
  if (mode != kPromptPositionOperation && mode != kPromptZoomWindow && mode != kPromptRebuilding && mode != kPromptPlacePaste &&
      mode != kPromptContextMenu)
    v.savedMode = mode;
  // With the cursor outside the view there is no place for the tool, so the feedback waits for the
  // next move.
  if (mode == kPromptPositionOperation && !v.busy && CursorOverView(window)) {
    RedrawPlacementFeedback();
  }
}

void FocusLost() {
  PartViewState& v = gPartView;
  const int mode = PartViewMode();
  // Unlike FocusGained, this does record the two placing modes, so a repaint while another window
  // has the focus keeps them.
  if (mode != kPromptZoomWindow && mode != kPromptRebuilding && mode != kPromptContextMenu) v.savedMode = mode;
  if (mode == kPromptPositionOperation)
    DrawPlacementFeedback(v.window, v.windowDc, 0, 0, &CurrentTool, 1, 0);
  else if (mode == kPromptPlacePaste)
    DrawDragFeedback(v.window, v.windowDc, 0, 0, &CurrentTool, 1, 0);
}

void EraseBackground(HWND window, HDC dc) {
  RECT c;
  GetClientRect(window, &c);
  // The mask keeps the 24 bits of red, green and blue; in a COLORREF the top byte would change how
  // the colour is interpreted. The brush is made for this one fill and deleted after it.
  HBRUSH brush = CreateSolidBrush(ColorSlots[kColorPartBackground] & 0xFFFFFF);
  FillRect(dc, &c, brush);
  DeleteObject(brush);
}

void StartZoomWindow(HWND window) {
  PartViewState& v = gPartView;
  // A second request while already zooming must not overwrite savedMode with the zoom mode itself,
  // or the release would have nothing else to return to.
  if (PartViewMode() == kPromptZoomWindow) return;
  v.savedMode = PartViewMode();
  SetPartViewMode(kPromptZoomWindow);
  // The cursor is recorded even when the mouse is elsewhere, so that FocusGained shows it later;
  // it is set at once only over the view.
  v.currentCursor = v.zoomCursor;
  if (CursorOverView(window)) SetCursor(v.zoomCursor);
}

}  // namespace

LRESULT PartViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      return Create(window);
    case WM_DESTROY:
      Destroy(window);
      return 0;
    case WM_SIZE:
      RefreshPartImage(1, 1);
      break;  // the MDI child's own handling follows
    case WM_SETFOCUS:
      FocusGained(window);
      return 0;
    case WM_KILLFOCUS:
      FocusLost();
      return 0;
    case WM_ERASEBKGND:
      EraseBackground(window, reinterpret_cast<HDC>(wParam));
      // A nonzero result tells Windows that the background has been erased.
      return 1;
    case WM_PAINT:
      Paint(window);
      return 0;
    case WM_CLOSE:
      // The frame closes the document (File/New with lParam 1), which destroys the view.
      if (gViewFrameLinks.frameWindow)
        SendMessage(gViewFrameLinks.frameWindow(), WM_COMMAND, kCmdFileNew, 1);
      return 0;
    case WM_MOUSEACTIVATE:
      // While the application is inactive, the click that brings it forward is eaten, so it cannot
      // also select or place something.
      if (gViewFrameLinks.applicationActive && !gViewFrameLinks.applicationActive()) return MA_ACTIVATEANDEAT;
      break;
    case WM_HSCROLL:
    case WM_VSCROLL:
      ScrollView(window, message, wParam);
      return 0;
    case WM_INITMENU:
      gPartView.savedMode = PartViewMode();
      SetPartViewMode(kPromptContextMenu);
      // The MODIFY popups are initialised here (InitModifyMenu) once the Modify menu module lands.
      return 0;
    case WM_COMMAND:
      // The chosen context-menu item is carried out here (ModifyMenuCommand) once the Modify menu
      // module lands.
      SetPartViewMode(gPartView.savedMode);
      return 0;
    case WM_MDIACTIVATE:
      // WM_MDIACTIVATE reaches both the child being left and the one being entered; lParam holds
      // the latter, so the comparison tells which this window is.
      MenusForActivation(reinterpret_cast<HWND>(lParam) == window);
      return 0;
    case kMsgPrintPartView: {
      char title[80];
      // A title longer than 79 characters is cut and still ends in a null.
      GetWindowText(window, title, sizeof title);
      return PrintPartDrawing(title);
    }
    case kMsgZoomWindow:
      StartZoomWindow(window);
      return 0;
    case WM_TIMER:
      // Any other timer falls through to the default handling.
      if (wParam == kAutoScrollTimerId) {
        PartViewAutoScrollTick(window);
        return 0;
      }
      break;
    case WM_KEYDOWN:
      return PartViewKeyDown(window, wParam, lParam);
    case WM_KEYUP:
      return PartViewKeyUp(window, wParam, lParam);
    case WM_MOUSEMOVE:
      return PartViewMouseMove(window, wParam, lParam);
    case WM_LBUTTONDOWN:
      return PartViewLeftDown(window, wParam, lParam);
    case WM_LBUTTONUP:
      return PartViewLeftUp(window, wParam, lParam);
    case WM_LBUTTONDBLCLK:
      return PartViewDoubleClick(window, wParam, lParam);
    case WM_RBUTTONDOWN:
    // A quick second right click arrives as a double-click message. Treating it as a press makes
    // each click turn the tool by one step.
    case WM_RBUTTONDBLCLK:
      return PartViewRightDown(window, wParam, lParam);
    default:
      break;
  }
  // Messages that leave the switch by break, WM_SIZE among them, end here, because an MDI child
  // has to pass them to DefMDIChildProc and not to DefWindowProc.
  return DefMDIChildProc(window, message, wParam, lParam);
}
