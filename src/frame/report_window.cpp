// The report writers' common road (activate or write, then show) and the "Report" MDI child,
// which reads its file again at every paint and scrolls by keys and by its scroll bar.
#include <cstring>
#include <string>

#include "records/document_records.h"
#include "frame/report_text.h"
#include "frame/reports.h"
#include "platform/controls.h"
#include "platform/cursor.h"
#include "platform/cp1252_text.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "settings/colors.h"
#include "view/print.h"

// Keeps one slot per report with its file path, window and scroll position, and shows each file in
// an MDI child. WriteReport writes and closes the file and creates the child if there is none; the
// text reaches the window only through the file, which Create and Paint read. Create puts the
// window's handle in the slot, later messages find the slot by that handle, and WM_DESTROY clears
// it. An open window shows a rewritten file at its next paint, so RefreshReports invalidates it.
ReportState gReports = {};

// Only forgets the slots and destroys no window. A child still open would no longer be found by
// IndexOfWindow, so its painting and scrolling would stop.
void ResetReportState() {
  for (ReportView& v : gReports.views) v = ReportView{};
}

namespace {


// Gives -1 for a window whose Create has not run yet or whose slot is already cleared. The handle
// must not be null, as a null would match the first empty slot.
int IndexOfWindow(HWND hwnd) {
  for (int i = 0; i < kReportCount; ++i)
    if (gReports.views[i].window == hwnd) return i;
  return -1;
}

HMENU FrameMenu() {
  HWND frame = gReportLinks.frameWindow ? gReportLinks.frameWindow() : nullptr;
  return frame ? GetMenu(frame) : nullptr;
}

void CheckReportItem(int index, bool checked) {
  if (HMENU menu = FrameMenu()) CheckMenuItem(menu, kReportCommands[index], checked ? MF_CHECKED : MF_UNCHECKED);
}

// Cascade and tile are enabled as long as at least one report window is open.
void EnableArrange(bool enabled) {
  if (HMENU menu = FrameMenu()) {
    EnableMenuItem(menu, kCommandCascade, enabled ? MF_ENABLED : MF_GRAYED);
    EnableMenuItem(menu, kCommandTile, enabled ? MF_ENABLED : MF_GRAYED);
  }
}

// The file's text into the slot; 0 with the error code when it cannot be read.
DWORD ReadReportText(ReportView& v) {
  HANDLE file = CreateFile(v.path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
  // An error code of 0 would read as success to the caller, so a fixed code takes its place. The
  // slot is not touched here, and the text read last is still drawn.
  if (file == INVALID_HANDLE_VALUE) return GetLastError() ? GetLastError() : ERROR_FILE_NOT_FOUND;
  std::string bytes;
  char chunk[4096];
  DWORD got = 0, error = 0;
  for (;;) {
    if (!ReadFile(file, chunk, sizeof chunk, &got, nullptr)) {
      error = GetLastError() ? GetLastError() : ERROR_INVALID_HANDLE;
      break;
    }
    // A successful read of 0 bytes is the end of the file.
    if (got == 0) break;
    bytes.append(chunk, got);
  }
  CloseHandle(file);
  // What was read is shown, also after a failure part way.
  v.text = Utf8ToCp1252(bytes);
  // Counted afresh at each read. Only line ends count, so a last line without one is left out: two
  // lines with one line end between them give 1.
  v.lineCount = 0;
  for (char c : v.text) v.lineCount += c == '\n';
  return error;
}

void ShowReadFailure(HWND hwnd, ReportView& v, DWORD error) {
  // Once per rewrite: a paint that fails again says nothing more.
  if (v.readFailureShown) return;
  // Set before the message box opens: the box handles messages while it is up, and a paint
  // arriving then must not open a second one.
  v.readFailureShown = true;
  std::string text = ReportFormat(ReportString(kFileReadErrorText).c_str(), static_cast<unsigned>(error));
  HWND owner = gReportLinks.frameWindow ? gReportLinks.frameWindow() : GetParent(hwnd);
  MessageBox(owner, text.c_str(), ReportString(kReportClassText).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

void ScrollTo(HWND hwnd, ReportView& v, int line) {
  // The top line stays within 0 and lineCount, so callers may pass any sum: with 40 lines, 55
  // becomes 40 and -3 becomes 0.
  if (line > v.lineCount) line = v.lineCount;
  if (line < 0) line = 0;
  // No change means no repaint, which would read the whole file again.
  if (line == v.firstLine) return;
  v.firstLine = line;
  SetScrollPos(hwnd, SB_VERT, line, TRUE);
  InvalidateRect(hwnd, nullptr, TRUE);
}

// Whole lines only: a height of 410 with lines of 16 gives 25.
int PageLines(const ReportView& v) { return v.lineHeight > 0 ? v.clientHeight / v.lineHeight : 1; }

void Paint(HWND hwnd, ReportView& v) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  RECT r;
  GetClientRect(hwnd, &r);
  r.left += v.charWidth;
  // Unscrolled text starts one line down, as a top margin. With firstLine 3 and lines of 16 the
  // top is -32, so the first two lines fall above the window.
  r.top += (1 - v.firstLine) * v.lineHeight;
  if (DWORD error = ReadReportText(v)) ShowReadFailure(hwnd, v, error);
  // Set after the read, since the file may have gained or lost lines since the last paint.
  SetScrollRange(hwnd, SB_VERT, 0, v.lineCount, TRUE);
  SetTextColor(dc, ColorSlots[kColorReportText]);
  SetBkColor(dc, ColorSlots[kColorReportBackground]);
  DrawText(dc, v.text.c_str(), static_cast<int>(v.text.size()), &r, DT_EXPANDTABS);
  // The old font goes back in before EndPaint gives up the device context.
  SelectObject(dc, old);
  EndPaint(hwnd, &ps);
}

void Create(HWND hwnd, LPARAM lParam) {
  // For an MDI child the creation parameter is the MDICREATESTRUCT, and its lParam holds what
  // CreateReportWindow packed: the index in the low 16 bits and the title id above them.
  const CREATESTRUCT* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
  const MDICREATESTRUCT* mdi = cs ? static_cast<const MDICREATESTRUCT*>(cs->lpCreateParams) : nullptr;
  const LPARAM param = mdi ? mdi->lParam : 0;
  const int index = static_cast<int>(param & 0xFFFF);
  // A bad index leaves the window without a slot; its later messages then go to the default
  // procedure.
  if (index < 0 || index >= kReportCount) return;
  SetWindowWord(hwnd, 0, static_cast<WORD>(index));
  SetWindowWord(hwnd, 2, static_cast<WORD>((param >> 16) & 0xFFFF));
  ReportView& v = gReports.views[index];
  // Must be set here, while the window is being created: the WM_SIZE that follows finds the slot
  // by this handle and stores the client height.
  v.window = hwnd;
  HDC dc = GetDC(hwnd);
  HGDIOBJ old = SelectObject(dc, GetStockObject(SYSTEM_FIXED_FONT));
  TEXTMETRIC tm = {};
  GetTextMetrics(dc, &tm);
  SelectObject(dc, old);
  ReleaseDC(hwnd, dc);
  v.charWidth = tm.tmAveCharWidth;
  v.lineHeight = tm.tmHeight + tm.tmExternalLeading;
  // At least 1, since the height is a divisor in PageLines and a factor in Paint.
  if (v.lineHeight <= 0) v.lineHeight = 1;
  v.firstLine = 0;
  // The result is ignored because the first paint reads the file again and reports a failure then.
  ReadReportText(v);
  SetScrollRange(hwnd, SB_VERT, 0, v.lineCount, TRUE);
  EnableArrange(true);
  CheckReportItem(index, true);
}

}  // namespace

ATOM RegisterReportClass(HINSTANCE instance) {
  // Static, so that the name pointer put into wc outlives this call.
  static std::string className;
  className = ReportString(kReportClassText);
  WNDCLASS wc = {};
  wc.lpfnWndProc = ReportProc;
  wc.cbWndExtra = 4;  // word 0 the report index, word 2 its title id
  wc.hInstance = instance;
  wc.hIcon = LoadIcon(instance, "QXREPORT");
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.lpszClassName = className.c_str();
  return RegisterClass(&wc);
}

HWND CreateReportWindow(HWND mdiClient, HINSTANCE instance, UINT titleId, int index) {
  if (!mdiClient) return nullptr;
  BOOL maximised = FALSE;
  // Asks whether the active child is maximised, so that the new one can open in the same state.
  SendMessage(mdiClient, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised));
  const std::string title = ReportString(titleId);
  const std::string className = ReportString(kReportClassText);
  MDICREATESTRUCT mdi = {className.c_str(), title.c_str(), instance, CW_USEDEFAULT, CW_USEDEFAULT,
                         CW_USEDEFAULT, CW_USEDEFAULT, WS_VSCROLL | WS_CLIPSIBLINGS | (maximised ? WS_MAXIMIZE : 0u),
                         static_cast<LPARAM>((static_cast<LPARAM>(titleId) << 16) + index)};
  // SendMessage returns only after the child is created, so the local strings and mdi live long
  // enough.
  return reinterpret_cast<HWND>(SendMessage(mdiClient, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mdi)));
}

LRESULT ReportProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  // Looked up before the message is handled, so it is still -1 in WM_CREATE. Cases that end in
  // break go on to DefMDIChildProc.
  const int index = IndexOfWindow(hwnd);
  switch (message) {
    case WM_CREATE:
      Create(hwnd, lParam);
      return 0;
    case WM_PAINT:
      if (index < 0) break;
      Paint(hwnd, gReports.views[index]);
      return 0;
    case WM_ERASEBKGND: {
      RECT r;
      GetClientRect(hwnd, &r);
      // Made anew at each erase, so a changed colour setting takes effect, and deleted at once so
      // that no brush is leaked.
      HBRUSH brush = CreateSolidBrush(ColorSlots[kColorReportBackground]);
      FillRect(reinterpret_cast<HDC>(wParam), &r, brush);
      DeleteObject(brush);
      return 1;
    }
    case WM_KEYDOWN: {
      if (index < 0) break;
      ReportView& v = gReports.views[index];
      switch (wParam) {
        case VK_PRIOR: ScrollTo(hwnd, v, v.firstLine - PageLines(v)); return 0;
        case VK_NEXT: ScrollTo(hwnd, v, v.firstLine + PageLines(v)); return 0;
        case VK_END: ScrollTo(hwnd, v, v.lineCount); return 0;
        case VK_HOME: ScrollTo(hwnd, v, 0); return 0;
        case VK_UP: ScrollTo(hwnd, v, v.firstLine - 1); return 0;
        case VK_DOWN: ScrollTo(hwnd, v, v.firstLine + 1); return 0;
        default: break;
      }
      break;
    }
    case WM_VSCROLL: {
      if (index < 0) break;
      ReportView& v = gReports.views[index];
      switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollTo(hwnd, v, v.firstLine - 1); break;
        case SB_LINEDOWN: ScrollTo(hwnd, v, v.firstLine + 1); break;
        case SB_PAGEUP: ScrollTo(hwnd, v, v.firstLine - PageLines(v)); break;
        case SB_PAGEDOWN: ScrollTo(hwnd, v, v.firstLine + PageLines(v)); break;
        // The position is the signed high word. Tracking messages fall to the default, so the text
        // moves only when the thumb is released.
        case SB_THUMBPOSITION: ScrollTo(hwnd, v, static_cast<short>(HIWORD(wParam))); break;
        case SB_TOP: ScrollTo(hwnd, v, 0); break;
        case SB_BOTTOM: ScrollTo(hwnd, v, v.lineCount); break;
        default: break;
      }
      return 0;
    }
    case WM_SIZE:
      if (index >= 0) gReports.views[index].clientHeight = HIWORD(lParam);
      // WM_SIZE must still reach DefMDIChildProc, which needs it to handle maximised children.
      break;
    case WM_MDIACTIVATE:
      // Both the window losing and the one gaining activation get this message, and lParam names
      // the gaining one, so the check mark moves from one to the other.
      if (index >= 0) CheckReportItem(index, reinterpret_cast<HWND>(lParam) == hwnd);
      break;
    case WM_USER: {  // the print request: the report's text under the window's title
      if (index < 0) break;
      char title[80] = "";
      GetWindowText(hwnd, title, sizeof title);
      // Prints the text last read into the slot; the file is not read again.
      return PrintText(gReports.views[index].text.c_str(), title);
    }
    case WM_DESTROY: {
      if (index < 0) break;
      CheckReportItem(index, false);
      ReportView& v = gReports.views[index];
      // Cleared before the loop below, or the closing window would count as open and the arrange
      // commands would stay enabled.
      v.window = nullptr;
      // Swapping with an empty string gives the memory back, which clear() need not do.
      std::string().swap(v.text);
      v.lineCount = 0;
      bool any = false;
      for (const ReportView& other : gReports.views) any = any || other.window;
      if (!any) EnableArrange(false);
      break;
    }
    default: break;
  }
  return DefMDIChildProc(hwnd, message, wParam, lParam);
}

// Returns 1 once the file is written or the open window is activated, also when the new window
// cannot be created. Without rewrite an open report is only brought forward and its file stays as
// it is.
int WriteReport(HINSTANCE instance, int index, int rewrite) {
  if (index < 0 || index >= kReportCount) return 0;
  ReportView& v = gReports.views[index];
  HWND client = gReportLinks.mdiClientWindow ? gReportLinks.mdiClientWindow() : nullptr;
  if (v.window && !rewrite) {
    if (client) SendMessage(client, WM_MDIACTIVATE, reinterpret_cast<WPARAM>(v.window), 0);
    return 1;
  }
  FabricatorHeader fab = {};
  DWORD total = 0;
  HANDLE file = WriteReportHeader(instance, kReportTitleIds[index] + 1, &total, index == kReportCost ? &fab : nullptr);
  // WriteReportHeader has already shown its own message for a failed read or write.
  if (file == INVALID_HANDLE_VALUE) return 0;
  // Must come after WriteReportHeader, which fills fab for the cost body.
  const std::string body = index == kReportOperations ? BuildOperationsReportBody()
                           : index == kReportCost     ? BuildCostReportBody(fab)
                                                      : BuildMechanicalReportBody();
  const bool written = WriteReportBytes(file, body, &total);
  // Closed before a window is created, because Create opens the same file at once and the handle
  // was opened without sharing.
  CloseHandle(file);
  if (!written) {
    ShowReportMessage(ReportFormat(ReportString(kCannotWriteReportText).c_str(), v.path.c_str()), kWarningText);
    return 0;
  }
  v.readFailureShown = false;  // a new text: a read failure is worth saying again
  if (!v.window && client) {
    if (!CreateReportWindow(client, instance, kReportTitleIds[index], index))
      ShowReportMessage(ReportString(kCouldNotOpenReportText), kReportClassText);
  }
  return 1;
}

int WriteOperationsReport(HINSTANCE instance, int rewrite) { return WriteReport(instance, kReportOperations, rewrite); }
int WriteCostReport(HINSTANCE instance, int rewrite) { return WriteReport(instance, kReportCost, rewrite); }
int WriteMechanicalReport(HINSTANCE instance, int rewrite) { return WriteReport(instance, kReportMechanical, rewrite); }

// Rewrites only the reports that have a window. UpdateWindow paints each at once, also after a
// failed write, before the next report is made.
void RefreshReports(HINSTANCE instance) {
  for (int i = 0; i < kReportCount; ++i) {
    HWND window = gReports.views[i].window;
    if (!window) continue;
    WriteReport(instance, i, 1);
    InvalidateRect(window, nullptr, TRUE);
    UpdateWindow(window);
  }
}

// No instance is needed: it serves only to create a window, and the reports rewritten here already
// have one.
void RefreshOpenReports() { RefreshReports(nullptr); }
