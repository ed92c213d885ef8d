// What every dialog shares: the control-colour answer, the rejection of a bad field and the
// kill-focus rule, the modal run over the frame, centring and help.
#include "settings/dialog_helpers.h"

#include <strings.h>

#include <cstring>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "settings/settings_links.h"

namespace {

// Answers the messages dialogs have in common and keeps the focus on a field whose value was
// refused. A dialog's command handler asks CheckedFieldLeft whether a field losing the focus needs
// validating; if its value is bad, RejectDialogField moves the focus back. That move itself raises
// a kill-focus, so the shared counter silences the check until it is over. The brush is shared
// state too, made on first use and kept.
struct DialogHelpersState {
  HBRUSH faceBrush;  // made once: every control of every dialog asks for it
  int rejecting;     // a rejection is moving the focus back to its field
};
DialogHelpersState gDialogHelpers = {nullptr, 0};

HWND FrameWindow() { return gSettingsLinks.frameWindow ? gSettingsLinks.frameWindow() : nullptr; }

// A failed GetClassName leaves the empty string, which counts as no button.
bool IsButton(HWND hwnd) {
  char cls[16] = "";
  GetClassName(hwnd, cls, sizeof cls);
  return strcasecmp(cls, kButtonClass) == 0;
}

}  // namespace

HBRUSH DialogCtlColor(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  if (!gDialogHelpers.faceBrush) gDialogHelpers.faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  // The brush stays owned here: a caller must not delete it, since later calls return the same
  // handle.
  return gDialogHelpers.faceBrush;
}

LRESULT DialogColorAnswer(UINT message, WPARAM wParam) {
  // Other messages, edit and list box colours among them, get 0, which leaves them to the default
  // handling.
  if (message != WM_CTLCOLORDLG && message != WM_CTLCOLORSTATIC && message != WM_CTLCOLORBTN) return 0;
  return reinterpret_cast<LRESULT>(DialogCtlColor(reinterpret_cast<HDC>(wParam)));
}

LRESULT AnswerDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, void (*init)(HWND, LPARAM),
                            void (*command)(HWND, int, int)) {
  switch (message) {
    case WM_INITDIALOG: init(dialog, lParam); return TRUE;
    // Posted as a Cancel command, so closing the window runs the same path as the Cancel button.
    case WM_CLOSE: PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); return TRUE;
    case WM_COMMAND: command(dialog, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}

int RejectDialogField(HWND dialog, int id) {
  HWND field = GetDlgItem(dialog, id);
  ++gDialogHelpers.rejecting;
  // SetFocus sends the kill-focus before it returns, so the counter must be raised around this
  // call.
  HWND had = SetFocus(field);
  --gDialogHelpers.rejecting;
  // A button that was being pressed when it lost the focus would otherwise stay drawn as pushed.
  if (had && had != field && IsButton(had)) SendMessage(had, BM_SETSTATE, FALSE, 0);
  SendMessage(field, EM_SETSEL, 0, -1);
  MessageBeep(MB_ICONEXCLAMATION);
  return 1;
}

int FieldCheckWanted(HWND dialog, const int* exempt, int count) {
  if (gDialogHelpers.rejecting) return 0;
  HWND to = GetFocus();
  // No window of this thread has the focus, as when the user switches to another program; the
  // field is left unchecked.
  if (!to) return 0;
  // Exemptions apply only inside the dialog; focus going to another window of the thread still
  // asks for the check.
  if (IsChild(dialog, to)) {
    int id = GetDlgCtrlID(to);
    for (int i = 0; i < count; ++i) {
      if (exempt[i] == id) return 0;
    }
  }
  return 1;
}

int CheckedFieldLeft(HWND dialog, int id, const int* checked, int count, const int* exempt, int exemptCount) {
  for (int k = 0; k < count; ++k)
    if (checked[k] == id) return FieldCheckWanted(dialog, exempt, exemptCount);
  return 0;
}

LRESULT RunDialog(HWND owner, DLGPROC proc, const char* templateName, LPARAM param) {
  return DialogBoxParam(nullptr, templateName, owner ? owner : FrameWindow(), proc, param);
}

void CenterOverFrame(HWND dialog, int verticalOffset) {
  RECT d;
  if (!GetWindowRect(dialog, &d)) return;
  HWND over = FrameWindow();
  if (!over) over = GetParent(dialog);
  RECT area;
  if (over && GetClientRect(over, &area)) {
    POINT origin{0, 0};
    ClientToScreen(over, &origin);
    OffsetRect(&area, origin.x, origin.y);
  } else {
    area = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  }
  // A 300-wide dialog over a client area 800 wide starting at screen x 100 lands at 100 + 500 / 2
  // = 350.
  int x = area.left + ((area.right - area.left) - (d.right - d.left)) / 2;
  int y = area.top + ((area.bottom - area.top) - (d.bottom - d.top)) / 2 + verticalOffset;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOREDRAW);
}

void ShowDialogHelp(HWND dialog, unsigned context) { WinHelp(dialog, nullptr, HELP_CONTEXT, context); }

void ReadDialogText(HWND dialog, int id, char* out, int size) {
  if (size <= 0) return;
  // Terminated first, so a failed read gives an empty text.
  out[0] = '\0';
  GetDlgItemText(dialog, id, out, size);
}

int ReadDialogCheck(HWND dialog, int id) { return IsDlgButtonChecked(dialog, id) == BST_CHECKED ? 1 : 0; }

void ShowDialogItem(HWND dialog, int id, int show) { ShowWindow(GetDlgItem(dialog, id), show ? SW_SHOW : SW_HIDE); }

void ResetDialogHelpersForTest() { gDialogHelpers.rejecting = 0; }

void CopyFieldText(char* out, int size, const char* text) {
  if (size <= 0) return;
  // Size 8 takes at most 7 characters, leaving room for the terminator; a null text gives an empty
  // one.
  const std::size_t n = text ? strnlen(text, static_cast<std::size_t>(size) - 1) : 0;
  if (n) std::memcpy(out, text, n);
  out[n] = '\0';
}

void EndDialogOrReject(HWND dialog, int result, int bad) {
  // Only a negative result rejects; 0 also closes the dialog.
  if (result < 0) {
    RejectDialogField(dialog, bad);
  } else {
    EndDialog(dialog, result);
  }
}

void SavedOrReject(HWND dialog, int bad) {
  // A nonzero value is the id of the refused control; 0 means saved, and the dialog stays open.
  if (bad) {
    RejectDialogField(dialog, bad);
  } else {
    SetDlgItemText(dialog, IDCANCEL, "&Close");
  }
}
