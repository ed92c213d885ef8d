// The part view's window side: the MDI client and its layout, creating the part view, the
// off-screen picture and its paint, the prompt, rubber bands, scrolling and the links it provides.
#include "view/part_view.h"
#include "view/placement_feedback.h"

#include <cstdio>

#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/operation_marks.h"
#include "document/rebuild.h"
#include "records/document_records.h"
#include "document/tool_list.h"
#include "model/part_model.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "settings/colors.h"
#include "settings/display.h"
#include "settings/settings_links.h"
#include "settings/store.h"
#include "view/render.h"
#include "view/view_frame_links.h"
#include "view/view_setup.h"

// Keeps an off-screen picture of the part up to date and copies it to the window. RefreshPartImage
// draws the model into the memory context; PaintPartView copies that picture to the screen and
// puts the highlight and markers on top. The interaction mode belongs to the frame and is reached
// through gViewFrameLinks, whose entries are tested before use because they may be unset, while
// gPartView.savedMode remembers the steady mode to return to. RegisterPartViewLinks offers these
// services to the document, rebuild and settings code, which call them through their own link
// tables.
PartViewState gPartView;

void PartViewStateReset() { gPartView = {}; }

bool IsSelectMode(int mode) {
  return mode == kPromptSelect || mode == kPromptModifyOperation || mode == kPromptModifyDimension ||
         mode == kPromptModifyStock || mode == kPromptDimensionArrow;
}

// Without the frame's link the mode reads as kPromptNoPart, and SetPartViewMode then changes
// nothing.
int PartViewMode() { return gViewFrameLinks.promptMode ? gViewFrameLinks.promptMode() : kPromptNoPart; }

void ShowPrompt() {
  char text[128] = "";
  // Modes without a prompt (58 to 60) find no string and show an empty pane.
  if (LoadString(nullptr, static_cast<UINT>(PartViewMode()), text, sizeof text) <= 0) text[0] = '\0';
  if (gDocumentLinks.setStatusPane) gDocumentLinks.setStatusPane(0, text);
}

void SetPartViewMode(int mode) {
  // Read before the link is called, so that the prompt is rewritten only when the mode really
  // changes.
  const int before = PartViewMode();
  if (gViewFrameLinks.setPromptMode) gViewFrameLinks.setPromptMode(mode);
  if (mode != before) ShowPrompt();
}

void SettlePartViewMode(int mode) {
  // SetPartViewMode leaves savedMode alone; without this line the next return to the steady mode
  // would bring back the old one.
  gPartView.savedMode = mode;
  SetPartViewMode(mode);
}

// --- The MDI client -------------------------------------------------------------------------

int CreateMDIClient(HWND frame, HINSTANCE instance) {
  // The null handle means that no window menu lists the children; child ids count up from
  // kFirstMdiChildId.
  CLIENTCREATESTRUCT ccs = {nullptr, kFirstMdiChildId};
  // Created with no size; LayoutMDIClient gives it its place.
  HWND client = CreateWindow(kMdiClientClass, nullptr,
                             WS_CHILD | WS_CLIPSIBLINGS | WS_CLIPCHILDREN | WS_HSCROLL | WS_VSCROLL, 0, 0, 0, 0, frame,
                             reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kMdiClientId)), instance, &ccs);
  if (!client) {
    ShowErrorMessage(kWindowCreationText);
    return 2;
  }
  if (gViewFrameLinks.setMdiClientWindow) gViewFrameLinks.setMdiClientWindow(client);
  ShowWindow(client, SW_SHOW);
  return 0;
}

// A missing or hidden window counts as 0, so the MDI client takes over its room.
static int HeightOf(HWND window) {
  RECT r;
  // Its own style, not whether it shows yet: the frame lays out its client before it is shown.
  if (!window || !(GetWindowLong(window, GWL_STYLE) & WS_VISIBLE) || !GetWindowRect(window, &r)) return 0;
  return r.bottom - r.top;
}

// Falls back to the child id while the link is unset or has no window to give.
static HWND MdiClient(HWND frame) {
  if (gViewFrameLinks.mdiClientWindow)
    if (HWND client = gViewFrameLinks.mdiClientWindow()) return client;
  return GetDlgItem(frame, kMdiClientId);
}

void LayoutMDIClient(HWND frame) {
  HWND client = MdiClient(frame);
  RECT fr;
  if (!client || !GetClientRect(frame, &fr)) return;
  const int toolBar = HeightOf(gViewFrameLinks.toolBarWindow ? gViewFrameLinks.toolBarWindow() : nullptr);
  const int statusBar = HeightOf(gViewFrameLinks.statusBarWindow ? gViewFrameLinks.statusBarWindow() : nullptr);
  const int list = HeightOf(gRebuild.messageList);
  // With a frame 600 high, a tool bar of 30, a status bar of 20 and a list of 100, the client gets
  // 449 rows starting at row 30. A frame too small for its bars would give a negative height,
  // hence the clamp.
  int height = fr.bottom - list - statusBar - toolBar - 1;
  if (height < 0) height = 0;
  SetWindowPos(client, nullptr, 0, toolBar, fr.right, height, SWP_NOZORDER | SWP_NOACTIVATE);
}

static void RepaintNow(HWND window) {
  if (!window) return;
  InvalidateRect(window, nullptr, TRUE);
  UpdateWindow(window);
}

HWND CreatePartView(const char* title) {
  HWND frame = gViewFrameLinks.frameWindow ? gViewFrameLinks.frameWindow() : nullptr;
  HWND client = MdiClient(frame);
  if (!client) return nullptr;
  const int maximise = gViewFrameLinks.maximizeChildren ? gViewFrameLinks.maximizeChildren() : 1;
  MDICREATESTRUCT mcs = {"PartView", title ? title : "", GetModuleHandle(nullptr), CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, maximise ? WS_MAXIMIZE : 0u, 0};
  // The child is made by the MDI client, which keeps track of it; the view's procedure has already
  // handled WM_CREATE when this returns.
  HWND view = reinterpret_cast<HWND>(SendMessage(client, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
  if (!view) return nullptr;
  ShowWindow(view, SW_SHOW);
  RepaintNow(gViewFrameLinks.toolBarWindow ? gViewFrameLinks.toolBarWindow() : nullptr);
  RepaintNow(gViewFrameLinks.statusBarWindow ? gViewFrameLinks.statusBarWindow() : nullptr);
  SetFocus(view);
  return view;
}

// --- The picture ----------------------------------------------------------------------------

int RefreshPartImage(int repaint, int rectangles) {
  PartViewState& v = gPartView;
  if (!v.memoryDc || !v.windowDc || !HasModel()) return 0;
  // The view set-up frames what the frame shows: the model's box, the view and the fold state.
  const int view = gViewFrameLinks.currentViewIndex ? gViewFrameLinks.currentViewIndex() : gView.subject.viewIndex;
  // The subject and the fold state are set before the metrics and the camera, and all of them
  // before the drawing, which would otherwise use the previous view.
  SetViewSubject(view, gModel.box);
  // One link is enough to set the fold state; the half without a link keeps the value the view
  // already has.
  if (gViewFrameLinks.unfolded || gViewFrameLinks.shopPatternMode)
    SetViewFoldState(gViewFrameLinks.unfolded ? gViewFrameLinks.unfolded() : gView.subject.unfolded,
                     gViewFrameLinks.shopPatternMode ? gViewFrameLinks.shopPatternMode()
                                                     : gView.subject.shopPatternMode);
  // The thickness is in thousandths of an inch: 20 at 96 dots per inch gives 1.92, cut to 1. A
  // thin line can come out as 0, which GDI draws one pixel wide.
  const int lineWidth = static_cast<int>(GetDeviceCaps(v.memoryDc, LOGPIXELSX) * gDisplay.lineThickness * 0.001);
  // Points to pixels, 72 points to the inch: 12 points at 96 dots per inch make 16 pixels. The
  // minus sign below asks CreateFont for that character height rather than a cell height.
  const int fontHeight = MulDiv(gDisplay.textHeight, GetDeviceCaps(v.memoryDc, LOGPIXELSY), 72);
  HFONT font = CreateFont(-fontHeight, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
  HGDIOBJ oldFont = font ? SelectObject(v.memoryDc, font) : nullptr;
  SetViewMetrics(v.window, v.memoryDc);
  SetupViewCamera(v.windowDc);
  DrawPartModel(v.memoryDc, 2, lineWidth, 1, fontHeight, font);
  if (font) {
    // The font must be out of the context before it is deleted, since a selected GDI object cannot
    // be freed properly.
    SelectObject(v.memoryDc, oldFont);
    DeleteObject(font);
  }
  if (rectangles) RecomputeOperationRects();
  if (repaint) {
    // No background erase, because the picture is copied over it; UpdateWindow then paints at once
    // instead of waiting for the message queue.
    InvalidateRect(v.window, nullptr, FALSE);
    UpdateWindow(v.window);
  }
  return 1;
}

int IsPartialPaint(const RECT* paint, const RECT* client, int frameWidth) {
  // The top and left of the paint rectangle are not looked at. With a client 800 wide and a frame
  // width of 4, a right edge from 796 to 804 counts as full, provided the bottoms are equal.
  const bool full = paint->bottom == client->bottom && paint->right >= client->right - frameWidth &&
                    paint->right <= client->right + frameWidth;
  return full ? 0 : 1;
}

// Mirrors the drawing calls at the end of PaintPartView with the fifth marker argument set to 1; a
// mark added there needs its counterpart here.
static void EraseMarks(HDC dc) {
  HighlightOperation(dc, nullptr, 1, 1, 0);
  DrawOperationMarkers(dc, gOps.selected, 6, 0, 1, 0);
  DrawOperationMarkers(dc, gOps.selected, 7, 0, 1, 0);
}

void PaintPartView(HWND window, HDC dc, HDC memoryDc, const RECT* paint, int partial, int markers) {
  static_cast<void>(window);
  const int mode = PartViewMode();
  if (mode == kPromptEditDimension && partial) return;  // the open editor covers the value
  if (markers) EraseMarks(dc);
  // Copies from the window's corner to the rectangle's right and bottom, not just the rectangle
  // itself, so everything above and to the left of it is refreshed too.
  BitBlt(dc, 0, 0, paint->right, paint->bottom, memoryDc, 0, 0, SRCCOPY);
  // The outlines belong to the earlier view and are rebuilt here: the tool's if one is chosen,
  // otherwise the selection's for pasting. Both branches move on to another mode, so this happens
  // once per view change and not at each paint. savedMode follows, so that later returns to the
  // steady mode land in placing.
  if (mode == kPromptViewChanged) {
    if (CurrentTool.machineKind) {
      RebuildCurrentToolOutline();
      SetPartViewMode(kPromptPositionOperation);
      gPartView.savedMode = kPromptPositionOperation;
    } else {
      GetToolPlacementDirection(&CurrentTool.direction);
      RebuildSelectionOutlines();
      SetPartViewMode(kPromptPlacePaste);
      gPartView.savedMode = kPromptPlacePaste;
    }
  }
  if (markers) {
    if (gOps.selected) HighlightOperation(dc, gOps.selected, 0, 1, 0);
    DrawOperationMarkers(dc, gOps.selected, 6, 0, 0, 0);
    DrawOperationMarkers(dc, gOps.selected, 7, 0, 0, 0);
  }
  ShowPrompt();
  // The copied picture has covered any inverted feedback outline, so the flag must no longer say
  // that one is on the screen.
  if (markers) gPartView.feedbackShown = 0;
}

int BuildBlankFromStock(const StockRecord* stock) {
  if (!stock) return 0;
  return CreateStockBlank(stock->length, stock->width, stock->thickness, 0);
}

// --- Rubber band and scrolling --------------------------------------------------------------

static void FrameBand(HDC dc, const RECT* r) {
  // R2_NOT inverts the pixels, so drawing the same rectangle twice restores them; the null brush
  // leaves the inside alone. The context's old settings are put back because the view keeps one
  // context for its whole life.
  const int rop = SetROP2(dc, R2_NOT);
  HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HGDIOBJ pen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, r->left, r->top, r->right, r->bottom);
  SelectObject(dc, pen);
  SelectObject(dc, brush);
  SetROP2(dc, rop);
}

void DrawRubberBand(HWND window, HDC dc, POINT point, RECT* rect, int start, int end) {
  static_cast<void>(window);
  PartViewRubberBand& b = gPartView.band;
  // A move or release without a started band does nothing and leaves the caller's rectangle
  // unwritten.
  if (!b.active && !start) return;
  if (start) {
    b.anchor = point;
    b.active = 1;
    SetRect(&b.rect, point.x, point.y, point.x, point.y);
  } else {
    FrameBand(dc, &b.rect);  // the previous rectangle drawn again is erased
  }
  // Sorts the corners, since the drag may go any way: anchor (50, 40) and point (20, 70) give left
  // 20, top 40, right 50, bottom 70.
  SetRect(&b.rect, point.x < b.anchor.x ? point.x : b.anchor.x, point.y < b.anchor.y ? point.y : b.anchor.y,
          point.x < b.anchor.x ? b.anchor.x : point.x, point.y < b.anchor.y ? b.anchor.y : point.y);
  if (rect) *rect = b.rect;
  // The old band was erased above and the new one is not drawn, so the screen is left without a
  // band while the caller still gets the final rectangle.
  if (end) {
    b.active = 0;
    return;
  }
  FrameBand(dc, &b.rect);
}

void ScrollByKey(HWND window, int key, int ctrl) {
  const bool horizontal = key == VK_LEFT || key == VK_RIGHT;
  const bool back = key == VK_LEFT || key == VK_UP;
  if (!horizontal && key != VK_UP && key != VK_DOWN) return;
  // One set of codes serves both directions, because Windows gives the left and up codes the same
  // values, and likewise right and down.
  const int code = ctrl ? (back ? kScrollPageUp : kScrollPageDown) : (back ? kScrollLineUp : kScrollLineDown);
  ScrollView(window, horizontal ? WM_HSCROLL : WM_VSCROLL, static_cast<WPARAM>(code));
}

int AutoScrollAtEdge(HWND window, WPARAM keys, POINT* point) {
  static_cast<void>(keys);
  RECT c;
  if (!GetClientRect(window, &c)) return 0;
  // One step per call: the cursor does not move by itself while it is confined and pushed
  // against the edge, so the timer the caller keeps repeats the step instead of a loop here.
  int used = 0;
  // Opposite edges exclude each other, but a corner sets two bits: in a 400 by 300 client the
  // point (398, 1) gives 2 + 4 = 6 and scrolls right and up.
  if (point->x < c.left + 3) used |= 1;
  else if (point->x >= c.right - 3) used |= 2;
  if (point->y < c.top + 3) used |= 4;
  else if (point->y >= c.bottom - 3) used |= 8;
  if (used & 1) ScrollByKey(window, VK_LEFT, 0);
  if (used & 2) ScrollByKey(window, VK_RIGHT, 0);
  if (used & 4) ScrollByKey(window, VK_UP, 0);
  if (used & 8) ScrollByKey(window, VK_DOWN, 0);
  // After a scroll the caller's point is replaced by the cursor's present position in client
  // coordinates; with no scroll it stays as passed.
  if (used) {
    POINT now;
    if (GetCursorPos(&now)) {
      ScreenToClient(window, &now);
      *point = now;
    }
  }
  return used;
}

UINT TrackPartViewMenu(HWND window, HMENU popup, POINT client) {
  POINT screen = client;
  ClientToScreen(window, &screen);
  // TPM_RETURNCMD makes the menu return the id instead of posting a command, so the command is
  // sent below.
  const UINT chosen = static_cast<UINT>(
      TrackPopupMenu(popup, TPM_LEFTALIGN | TPM_RIGHTBUTTON | TPM_RETURNCMD, screen.x, screen.y, 0, window, nullptr));
  if (chosen) {
    // Sent, not posted: the command has been carried out when this returns, and ShowModifyMenu can
    // then clear the open popup and destroy its menu.
    SendMessage(window, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(chosen), 0), 0);
  } else if (PartViewMode() == kPromptContextMenu) {
    // Dismissed without a choice no command comes back: the steady mode returns here.
    SetPartViewMode(gPartView.savedMode);
  }
  return chosen;
}

// --- Links ----------------------------------------------------------------------------------

static void RepaintFromImage() {
  PartViewState& v = gPartView;
  if (!v.window || !v.windowDc || !v.memoryDc) return;
  RECT c;
  GetClientRect(v.window, &c);
  // Passed as a full paint, so an open dimension editor does not stop it, and without markers, so
  // the plain picture replaces what was on the screen.
  PaintPartView(v.window, v.windowDc, v.memoryDc, &c, 0, 0);
}

static void HoverChanged(ListNode* previous, ListNode* now) {
  static_cast<void>(previous);
  HDC dc = gPartView.windowDc;
  if (!dc) return;
  // Must come before the new highlight: gRender remembers one highlighted operation, and drawing
  // the next would overwrite the id needed to restore this one. It also runs when the cursor moves
  // to the stock or to nothing.
  DrawOperationHighlight(dc, nullptr);  // the one shown dotted goes back to solid
  if (now && now != kStockNode) DrawOperationHighlight(dc, now);
}

static int RefreshForView(int repaint, int rectangles) { return RefreshPartImage(repaint, rectangles); }

// The entries read gPartView when they are called, not now, so they can be installed before the
// view exists; partViewWindow then gives null.
void RegisterPartViewLinks() {
  gDocumentLinks.refreshPartImage = [](int repaint, int rectangles) { RefreshPartImage(repaint, rectangles); };
  gDocumentLinks.partViewWindow = [] { return gPartView.window; };
  gDocumentLinks.repaintFromImage = RepaintFromImage;
  gDocumentLinks.hoverChanged = HoverChanged;
  gRebuildLinks.layoutClient = [] {
    if (gViewFrameLinks.frameWindow) LayoutMDIClient(gViewFrameLinks.frameWindow());
  };
  gSettingsLinks.clearTopViewOverlay = [] { gPartView.feedbackShown = 0; };
  SetViewRefresh(RefreshForView);
  RegisterPlacingLinks();
}
