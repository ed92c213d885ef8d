// The status bar along the frame's bottom: seven sunken panes (prompt, stock, machine or hovered
// item, tool rotation, three coordinates), kept as texts that also serve without a window.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "frame/frame_state.h"
#include "frame/tool_bar.h"
#include "frame/tool_bar_frame_links.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "records/document_records.h"
#include "settings/environment.h"
#include "settings/store.h"
#include "settings/units.h"

namespace {

// Keeps the text of each pane in gToolBar.panes and paints it into the frame's bar window.
// SetStatusPane and ShowCoordinates store texts cut to the character counts listed here, then
// InvalidateStatusPane repaints only the panes concerned, at once. The pixel rectangles are laid
// out by a full paint and shared through gToolBar.paneRects, so until the first one a text is
// stored but not drawn. StatusBarProc enters the window in gFrame during its creation and takes it
// out on destruction.
constexpr int kPaneWidths[kStatusPanes] = {128, 64, 32, 32, 16, 16, 16};
constexpr UINT kStrSheetWord = 1032;  // " sheet "
constexpr int kHelpStatusBar = 12;
constexpr double kRadiansToDegrees = 57.29577951308232;

// The pane rectangles of a bar of this client size: x from 5, pane 0 takes what the others leave.
void LayPanes(int width, int height, RECT out[kStatusPanes]) {
  // The fixed parts add up to 465: 5 at the left, three panes of 100, a gap of 10 and three of 50.
  // A bar 800 wide gives pane 0 a slot of 335, so its rectangle runs from 7 to 336, and the last
  // slot ends exactly at 800.
  int x = 5;
  for (int i = 0; i < kStatusPanes; ++i) {
    if (i == 4) x += 10;
    const int w = i == 0 ? width - 465 : i <= 3 ? 100 : 50;
    out[i] = RECT{x + 2, 4, x + w - 4, height - 3};
    x += w;
  }
}

// Pane 1 of a partial paint: the stock's thickness and the word " sheet ".
void ThicknessText(char* out, std::size_t size) {
  char word[16] = "";
  LoadString(nullptr, kStrSheetWord, word, sizeof word);
  char text[64];
  // Thickness is held in inches. 0.0625 in metric units prints as 1.5875 mm plus the word, and the
  // final format pads or cuts the result to exactly 15 characters.
  if (GetUnits()) std::snprintf(text, sizeof text, "%6.4f mm%s", gStock.thickness * 25.4, word);
  else std::snprintf(text, sizeof text, "%6.4f \"%s", gStock.thickness, word);
  std::snprintf(out, size, "%-15.15s", text);
}

void DrawPane(HDC dc, int i, bool partial, int barWidth) {
  const RECT& r = gToolBar.paneRects[i];
  HPEN shadow = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNSHADOW));
  HPEN light = CreatePen(PS_SOLID, 1, GetSysColor(COLOR_BTNHIGHLIGHT));
  // Shadow on the left and top with highlight on the right and bottom makes the pane look sunken.
  // The old pen must be back in the DC before the two pens are deleted.
  HGDIOBJ old = SelectObject(dc, shadow);
  MoveToEx(dc, r.left - 1, r.bottom, nullptr);
  LineTo(dc, r.left - 1, r.top - 1);
  LineTo(dc, r.right + 1, r.top - 1);
  SelectObject(dc, light);
  LineTo(dc, r.right + 1, r.bottom + 1);
  LineTo(dc, r.left - 2, r.bottom + 1);
  MoveToEx(dc, r.left, 0, nullptr);
  LineTo(dc, std::min(static_cast<int>(r.right + 30), barWidth), 0);
  SelectObject(dc, old);
  DeleteObject(shadow);
  DeleteObject(light);

  char text[140];
  StatusPaneShownText(i, partial, text, sizeof text);
  HGDIOBJ font = SelectObject(dc, GetStockObject(ANSI_VAR_FONT));
  SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
  SetBkColor(dc, GetSysColor(COLOR_BTNFACE));
  // A partial paint relies on the background having been erased by the invalidation, so it draws
  // the text transparently; a full paint fills the rectangle itself.
  SetBkMode(dc, partial ? TRANSPARENT : OPAQUE);
  ExtTextOut(dc, r.left, 5, ETO_CLIPPED | (partial ? 0u : ETO_OPAQUE), &r, text, static_cast<UINT>(std::strlen(text)),
             nullptr);
  SelectObject(dc, font);
}

void PaintStatusBar(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  RECT client;
  GetClientRect(hwnd, &client);
  // Panes start at x 7, so invalidating a single pane never reaches left of 3. An update that does
  // is taken as a full paint: it lays the panes out again and draws all of them.
  const bool partial = ps.rcPaint.left >= 3;
  if (!partial) LayPanes(client.right, client.bottom, gToolBar.paneRects);
  for (int i = 0; i < kStatusPanes; ++i) {
    RECT meet;
    if (partial && !IntersectRect(&meet, &gToolBar.paneRects[i], &ps.rcPaint)) continue;
    DrawPane(dc, i, partial, client.right);
  }
  EndPaint(hwnd, &ps);
}

}  // namespace

// Pane 1 has two faces: a partial paint shows the thickness computed from gStock, a full paint the
// stored description. The other panes show their stored text either way.
void StatusPaneShownText(int pane, int partial, char* out, std::size_t size) {
  if (pane == 1 && partial) ThicknessText(out, size);
  else if (pane == 1) std::snprintf(out, size, "%-15.15s", gToolBar.panes[1]);
  else std::snprintf(out, size, "%s", StatusPaneText(pane));
}

int StatusPaneWidth(int pane) { return pane >= 0 && pane < kStatusPanes ? kPaneWidths[pane] : 0; }

const char* StatusPaneText(int pane) { return pane >= 0 && pane < kStatusPanes ? gToolBar.panes[pane] : ""; }

void InvalidateStatusPane(int index) {
  HWND bar = gFrame.statusBarWindow;
  if (!bar || index < 0 || index >= kStatusPanes || !IsWindow(bar)) return;
  const RECT& r = gToolBar.paneRects[index];
  if (r.right <= r.left) return;  // no full paint yet: that paint shows the text
  InvalidateRect(bar, &r, TRUE);
  UpdateWindow(bar);
}

// An out-of-range pane is ignored and a null text empties the pane. Each entry of panes must have
// room for its width plus the terminator, 129 bytes for the prompt.
void SetStatusPane(int pane, const char* text) {
  if (pane < 0 || pane >= kStatusPanes) return;
  std::snprintf(gToolBar.panes[pane], static_cast<std::size_t>(kPaneWidths[pane]) + 1, "%s", text ? text : "");
  InvalidateStatusPane(pane);
}

void ShowPromptText() {
  char text[129] = "";
  LoadString(nullptr, static_cast<UINT>(ToolBarPromptMode()), text, sizeof text);
  SetStatusPane(0, text);
}

void ResetStatusPanes(HWND statusBar, int repaint) {
  LoadString(nullptr, static_cast<UINT>(ToolBarPromptMode()), gToolBar.panes[0], kPaneWidths[0] + 1);
  for (int i = 1; i < kStatusPanes; ++i) gToolBar.panes[i][0] = '\0';
  if (repaint && statusBar) {
    InvalidateRect(statusBar, nullptr, TRUE);
    UpdateWindow(statusBar);
  }
}

// A null point empties the coordinate panes, and pane 3 as well if a text is given; a null text
// leaves pane 3 untouched. All texts are stored first and repainted together at the end.
void ShowCoordinates(const Vec3* point, int polar, const char* text) {
  auto put = [](int pane, const char* t) {
    std::snprintf(gToolBar.panes[pane], static_cast<std::size_t>(kPaneWidths[pane]) + 1, "%s", t);
  };
  if (!point) {
    for (int i = 4; i < kStatusPanes; ++i) put(i, "");
    if (text) put(3, "");
  } else {
    const int code = GetUnits() ? kUnitMillimetre : kUnitInch;
    char measure[kMeasureTextSize];
    if (polar) {
      put(4, FormatMeasure(measure, std::hypot(point->x, point->y), code, 0));
      char angle[32];
      // Polar display ignores z. The point (3, 4) gives the distance 5 and the angle 53.13
      // degrees; atan2 keeps the angle between -180 and 180.
      std::snprintf(angle, sizeof angle, "%6.2f\xB0", std::atan2(point->y, point->x) * kRadiansToDegrees);
      put(5, angle);
      put(6, "");
    } else {
      put(4, FormatMeasure(measure, point->x, code, 0));
      put(5, FormatMeasure(measure, point->y, code, 0));
      put(6, FormatMeasure(measure, point->z, code, 0));
    }
    if (text) put(3, text);
  }
  if (text) InvalidateStatusPane(3);
  for (int i = 4; i < kStatusPanes; ++i) InvalidateStatusPane(i);
}

// Answers 1 on success and 2 on failure, so the result cannot be tested as a plain true or false.
int CreateStatusBar(HWND frame) {
  RECT client;
  GetClientRect(frame, &client);
  HWND bar = CreateWindow("StatusBar", "", WS_CHILD | WS_VISIBLE, 0, client.bottom - kStatusBarHeight, client.right,
                          kStatusBarHeight, frame, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(1)),
                          GetModuleHandle(nullptr), nullptr);
  if (!bar) {
    ShowErrorMessage(16);
    return 2;
  }
  gFrame.statusBarWindow = bar;
  return 1;
}

void SizeStatusBar(HWND frame) {
  if (!gFrame.statusBarWindow) return;
  RECT client;
  GetClientRect(frame, &client);
  MoveWindow(gFrame.statusBarWindow, 0, client.bottom - kStatusBarHeight, client.right, kStatusBarHeight, TRUE);
}

LRESULT StatusBarProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE:
      gFrame.statusBarWindow = hwnd;
      ResetStatusPanes(hwnd, 0);
      return 0;
    case WM_PAINT: PaintStatusBar(hwnd); return 0;
    case WM_SETCURSOR:
      if (gToolBarFrame.setHelpContextId) gToolBarFrame.setHelpContextId(kHelpStatusBar);
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_DESTROY:
      // Only the window that is currently registered clears the handle, so destroying another one
      // leaves it alone.
      if (gFrame.statusBarWindow == hwnd) gFrame.statusBarWindow = nullptr;
      return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}
