// The default window procedure: what a window does with a message its own procedure passes on
// (text, painting and erasing, closing, the WM_SETCURSOR chain, activation).
#include <algorithm>
#include <cstring>

#include "platform/internal.h"

// Gives each message a window's own procedure passes on its standard result, working on the
// window's stored text, style and class. Some cases start further messages: SC_CLOSE sends
// WM_CLOSE, which destroys the window, and WM_SETCURSOR and WM_MOUSEACTIVATE climb to the parent
// before this window decides. Unlisted messages and dead windows give 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!LiveWindow(hwnd)) return 0;
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      // A name whose bits above the low 16 are all zero is a number, not a string, and must not be
      // read as text.
      if (cs != nullptr && cs->lpszName != nullptr && (reinterpret_cast<std::uintptr_t>(cs->lpszName) >> 16) != 0) {
        hwnd->text = cs->lpszName;
      }
      return TRUE;
    }
    case WM_SETTEXT: {
      const char* text = reinterpret_cast<const char*>(lParam);
      hwnd->text = text != nullptr ? text : "";
      if (hwnd->parent == nullptr) hwnd->host->setWindowTitle(FromCp1252(hwnd->text.c_str()));
      return TRUE;
    }
    case WM_GETTEXT: {
      char* buffer = reinterpret_cast<char*>(lParam);
      int size = static_cast<int>(wParam);
      if (buffer == nullptr || size <= 0) return 0;
      // One byte is kept for the terminator: "Hello" into a buffer of 4 gives "Hel" and returns 3.
      int n = std::min<int>(size - 1, static_cast<int>(hwnd->text.size()));
      std::memcpy(buffer, hwnd->text.data(), static_cast<std::size_t>(n));
      buffer[n] = '\0';
      return n;
    }
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(hwnd->text.size());
    case WM_PAINT: {
      PAINTSTRUCT ps;
      BeginPaint(hwnd, &ps);
      EndPaint(hwnd, &ps);
      return 0;
    }
    case WM_ERASEBKGND: {
      HBRUSH brush = hwnd->cls->wc.hbrBackground;
      // Without a class brush nothing is painted, and 0 tells the sender that the background was
      // not erased.
      if (brush == nullptr) return 0;
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
      return 1;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_SYSCOMMAND:
      // The low four bits are not part of the command: 0xF063 masks to 0xF060, SC_CLOSE.
      switch (wParam & 0xFFF0) {
        case SC_CLOSE: SendMessage(hwnd, WM_CLOSE, 0, 0); return 0;
        case SC_MINIMIZE: ShowWindow(hwnd, SW_MINIMIZE); return 0;
        case SC_MAXIMIZE: ShowWindow(hwnd, SW_SHOWMAXIMIZED); return 0;
        case SC_RESTORE: ShowWindow(hwnd, SW_RESTORE); return 0;
        default: return 0;
      }
    case WM_SETCURSOR:
      // The parent is asked first; one that answers TRUE has set the cursor and ends the chain.
      if (hwnd->parent != nullptr && LiveWindow(hwnd->parent) &&
          SendMessage(hwnd->parent, WM_SETCURSOR, wParam, lParam) != 0) {
        return TRUE;
      }
      // Each parent has already run this step, so a child's class cursor replaces its ancestors'.
      // A child class without one leaves theirs showing.
      if (static_cast<short>(LOWORD(static_cast<std::uintptr_t>(lParam))) == HTCLIENT && hwnd->cls->wc.hCursor) {
        SetCursor(hwnd->cls->wc.hCursor);
      }
      return FALSE;
    case WM_MOUSEACTIVATE:
      if (hwnd->parent != nullptr && LiveWindow(hwnd->parent)) {
        LRESULT r = SendMessage(hwnd->parent, WM_MOUSEACTIVATE, wParam, lParam);
        // A parent's zero is no decision, so this window then answers MA_ACTIVATE.
        if (r != 0) return r;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      if (LOWORD(wParam) != WA_INACTIVE && !(hwnd->style & WS_DISABLED)) {
        HWND f = GetFocus();
        // Focus already inside this top-level window stays on its control.
        if (f == nullptr || TopLevelOf(f) != hwnd) SetFocus(hwnd);
      }
      return 0;
    case WM_QUERYENDSESSION: return TRUE;
    case WM_GETMINMAXINFO: return 0;
    case WM_NCHITTEST: return HTCLIENT;
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC: {
      HDC dc = reinterpret_cast<HDC>(wParam);
      SetTextColor(dc, GetSysColor(COLOR_WINDOWTEXT));
      // Edits and list boxes get the window colour; the other kinds get the button face. The
      // returned brush matches the background colour set on the device context.
      bool window = message == WM_CTLCOLOREDIT || message == WM_CTLCOLORLISTBOX;
      SetBkColor(dc, GetSysColor(window ? COLOR_WINDOW : COLOR_BTNFACE));
      return reinterpret_cast<LRESULT>(GetSysColorBrush(window ? COLOR_WINDOW : COLOR_BTNFACE));
    }
    default: return 0;
  }
}
