// A dialog's keys and loop: IsDialogMessage (Tab and Shift+Tab through the tab stops, arrows in a
// group, Enter for the default button, Escape for Cancel), the tab and group order, the modal loop.
#include <QCoreApplication>
#include <algorithm>

#include "platform/dialog_internal.h"

// Turns keys pressed in a dialog into focus moves and button commands, and runs the loop that
// feeds them. RunModalLoop offers each queued message to IsDialogMessage, which asks the target
// control through WM_GETDLGCODE what it keeps for itself before acting on Tab, Enter, Escape or an
// arrow. When the queue is empty, the loop either lets the script answer one round or waits for Qt
// events. The order of dialog->children is both the tab order and the group order.
bool DialogAnswering();
void AnswerDialogRound(HWND dialog, int round);

namespace {

// Looks only at the control's own style bits, so a hidden or disabled dialog does not rule out its
// controls.
bool Usable(HWND h) { return (h->style & WS_VISIBLE) && !(h->style & WS_DISABLED); }

// The dialog's direct child that holds `hwnd` (a control, or the control inside which it sits).
HWND ControlOf(HWND dialog, HWND hwnd) {
  while (hwnd != nullptr && hwnd->parent != dialog) hwnd = hwnd->parent;
  return hwnd;
}

// A disabled button only beeps. A missing one still sends the command, with a null lParam, so
// Escape reaches a dialog that has no Cancel button.
void Press(HWND dialog, int id) {
  HWND button = GetDlgItem(dialog, id);
  if (button != nullptr && !IsWindowEnabled(button)) {
    MessageBeep(0);
    return;
  }
  SendMessage(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

}  // namespace

HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous) {
  if (!LiveWindow(dialog)) return nullptr;
  const auto& kids = dialog->children;
  if (kids.empty()) return nullptr;
  auto n = static_cast<int>(kids.size());
  int at = -1;
  HWND c = ControlOf(dialog, LiveWindow(control) ? control : nullptr);
  for (int i = 0; i < n; ++i)
    if (kids[static_cast<std::size_t>(i)] == c) at = i;
  int step = previous ? -1 : 1;
  // With no current control the search starts just outside the list: -1 makes the first step land
  // on 0, and n makes it land on n - 1.
  int start = at < 0 ? (previous ? n : -1) : at;
  for (int k = 1; k <= n; ++k) {
    // The double modulo keeps the index positive: from 0 back among 5 children, (-1 % 5 + 5) % 5
    // is 4. The last step returns to the start, so a lone tab stop finds itself.
    HWND h = kids[static_cast<std::size_t>(((start + step * k) % n + n) % n)];
    if ((h->style & WS_TABSTOP) && Usable(h)) return h;
  }
  return c;
}

HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
  if (!LiveWindow(dialog)) return nullptr;
  const auto& kids = dialog->children;
  HWND c = ControlOf(dialog, LiveWindow(control) ? control : nullptr);
  auto self = std::find(kids.begin(), kids.end(), c);
  if (self == kids.end()) return nullptr;
  // The group runs from the nearest WS_GROUP control at or before this one up to, but not
  // including, the next WS_GROUP control. Without such marks it reaches the ends of the list.
  auto first = self;
  while (first != kids.begin() && !((*first)->style & WS_GROUP)) --first;
  auto last = self + 1;
  while (last != kids.end() && !((*last)->style & WS_GROUP)) ++last;
  std::vector<HWND> group(first, last);
  auto n = static_cast<int>(group.size());
  int at = static_cast<int>(self - first);
  for (int k = 1; k <= n; ++k) {
    HWND h = group[static_cast<std::size_t>(((at + (previous ? -k : k)) % n + n) % n)];
    if (Usable(h)) return h;
  }
  return c;
}

BOOL IsDialogMessage(HWND dialog, MSG* msg) {
  if (!LiveWindow(dialog) || msg == nullptr) return FALSE;
  if (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)) return FALSE;
  if (msg->message == WM_KEYDOWN) {
    LRESULT code = SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
    // The control's handler may have destroyed the dialog; TRUE keeps the caller from dispatching
    // the message as well.
    if (!LiveWindow(dialog)) return TRUE;
    bool all = (code & DLGC_WANTALLKEYS) != 0;
    switch (msg->wParam) {
      case VK_TAB:
        if (all || (code & DLGC_WANTTAB)) break;
        FocusDialogControl(dialog, GetNextDlgTabItem(dialog, GetFocus(), (GetKeyState(VK_SHIFT) & 0x8000) != 0));
        return TRUE;
      case VK_RETURN: {
        if (all) break;
        // A focused push button is the one Enter presses; else the dialog's default button.
        int id = IDOK;
        if (code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) {
          id = static_cast<int>(msg->hwnd->id);
        } else if (LRESULT def = SendMessage(dialog, DM_GETDEFID, 0, 0); HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID) {
          id = LOWORD(static_cast<std::uintptr_t>(def));
        }
        Press(dialog, id);
        return TRUE;
      }
      case VK_ESCAPE:
        if (all) break;
        Press(dialog, IDCANCEL);
        return TRUE;
      case VK_LEFT:
      case VK_UP:
      case VK_RIGHT:
      case VK_DOWN: {
        if (all || (code & DLGC_WANTARROWS)) break;
        bool back = msg->wParam == VK_LEFT || msg->wParam == VK_UP;
        HWND to = GetNextDlgGroupItem(dialog, GetFocus(), back);
        if (to == nullptr) return TRUE;
        FocusDialogControl(dialog, to);
        // Moving onto an automatic radio button checks it, as a click would.
        if (LiveWindow(to) && (SendMessage(to, WM_GETDLGCODE, 0, 0) & DLGC_RADIOBUTTON) &&
            (to->style & BS_TYPEMASK) == BS_AUTORADIOBUTTON) {
          SendMessage(to, BM_CLICK, 0, 0);
        }
        return TRUE;
      }
      default: break;
    }
  }
  // TRUE is returned for these messages too, since they are dispatched here and a second dispatch
  // by the caller would deliver them twice.
  TranslateMessage(msg);
  DispatchMessage(msg);
  return TRUE;
}

void RunModalLoop(HWND dialog) {
  int round = 0;
  // Read once, so a hook or script set while this loop runs does not change how it waits.
  bool answering = DialogAnswering();
  for (;;) {
    // Looked up again on each turn, because the last message or answer may have ended or destroyed
    // the dialog.
    DialogState* d = Dialog(dialog);
    if (d == nullptr || d->ended) return;
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        PostQuitMessage(static_cast<int>(msg.wParam));  // for the loop outside
        if (Dialog(dialog) != nullptr) Dialog(dialog)->result = 0;
        return;
      }
      if (!IsDialogMessage(dialog, &msg)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
      }
      continue;
    }
    if (answering) {
      // Nothing is left to do: the script plays the user's next move.
      AnswerDialogRound(dialog, round++);
      // Back to the top, so messages the answer posted are handled before the next round is
      // counted.
      continue;
    }
    QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
  }
}
