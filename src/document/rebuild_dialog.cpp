// The REBUILD dialog (Pause, Resume, Step, Cancel) that exists while a rebuild runs, and the
// rebuild's message pump, its paused wait and its watched wait for the part view's timer.
#include "document/document_links.h"
#include "document/edit_links.h"
#include "document/rebuild.h"
#include "document/rebuild_internal.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "settings/settings_links.h"
#include "settings/display.h"
#include "resources/message_ids.h"

namespace {

// Edit/Sequence, Edit/Stock, Construct Unfold, Rebuild Now, Watch Construction, Single Step,
// Options/Fabricator: greyed while the dialog exists.
constexpr UINT kGreyedWhileRebuilding[] = {213, 2600, 4500, 4550, 4560, 228, 6250};

HWND PartView() { return gDocumentLinks.partViewWindow ? gDocumentLinks.partViewWindow() : nullptr; }
HWND Frame() { return gSettingsLinks.frameWindow ? gSettingsLinks.frameWindow() : nullptr; }

void SetPrompt(int mode) {
  if (gRebuildLinks.setPromptMode) gRebuildLinks.setPromptMode(mode);
}

void EnableButtons(HWND dialog, bool paused) {
  EnableWindow(GetDlgItem(dialog, kRebuildResume), paused);
  EnableWindow(GetDlgItem(dialog, kRebuildStep), paused);
  EnableWindow(GetDlgItem(dialog, kRebuildPause), !paused);
}

void GreyMenus(bool grey) {
  for (UINT id : kGreyedWhileRebuilding) EnableEditCommand(id, grey ? 0 : 1);
}

void Running(HWND dialog) {
  SetPrompt(kPromptRebuilding);
  SetCursor(gRebuild.waitCursor);
  static_cast<void>(dialog);
}

void Finish(HWND dialog, std::uint32_t state) {
  SetPrompt(gRebuild.savedPrompt);
  gRebuild.state = state;
  SetCursor(gRebuild.savedCursor);
  if (HWND frame = Frame()) EnableWindow(frame, TRUE);
  gRebuild.dialog = nullptr;
  DestroyWindow(dialog);
  GreyMenus(false);
}

// Hands one message on: the dialog's own, else the frame's accelerators, else the window's.
// True when it was the dialog's.
bool HandOn(MSG* msg) {
  if (gRebuild.dialog && IsDialogMessage(gRebuild.dialog, msg)) return true;
  if (gRebuildLinks.translateFrameMessage && gRebuildLinks.translateFrameMessage(msg)) return false;
  TranslateMessage(msg);
  DispatchMessage(msg);
  return false;
}

}  // namespace

LRESULT RebuildMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      gRebuild.waitCursor = LoadCursor(nullptr, IDC_WAIT);
      if (HWND view = PartView()) {
        POINT corner = {0, 0};
        ClientToScreen(view, &corner);
        SetWindowPos(dialog, nullptr, corner.x, corner.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      }
      EnableButtons(dialog, gRebuild.state == RebuildPaused);
      GreyMenus(true);
      gRebuild.savedPrompt = gDocumentLinks.promptMode ? gDocumentLinks.promptMode() : 0;
      SetPrompt(kPromptRebuilding);
      gRebuild.savedCursor = SetCursor(gRebuild.waitCursor);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kRebuildPause:
          gRebuild.state = RebuildPaused;
          EnableButtons(dialog, true);
          SetPrompt(gRebuild.savedPrompt);
          SetCursor(gRebuild.savedCursor);
          if (HWND view = PartView()) SetFocus(view);
          return TRUE;
        case kRebuildResume:
          gRebuild.state = RebuildRunning;
          Running(dialog);
          EnableButtons(dialog, false);
          return TRUE;
        case kRebuildStep:
          gRebuild.state = RebuildSingleStep;
          Running(dialog);
          if (HWND view = PartView()) SetFocus(view);
          return TRUE;
        case IDOK: Finish(dialog, RebuildIdle); return TRUE;
        case IDCANCEL: Finish(dialog, RebuildCancelled); return TRUE;
        default: return FALSE;
      }
    case WM_CLOSE: PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); return TRUE;
    default: return FALSE;
  }
}

HWND OpenRebuildDialog() {
  return CreateDialogParam(nullptr, "REBUILD", Frame(), RebuildMsgProc, 0);
}

void CloseRebuildDialog(std::uint32_t state) {
  if (gRebuild.dialog) Finish(gRebuild.dialog, state);
}

std::uint32_t PumpRebuildMessages() {
  if (!gRebuild.dialog) return 0;
  MSG msg;
  while (gRebuild.dialog && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) {  // leaving the program: the rebuild stops where it is
      PostQuitMessage(static_cast<int>(msg.wParam));
      CloseRebuildDialog(RebuildCancelled);
      break;
    }
    if (HandOn(&msg)) break;
  }
  return gRebuild.state;
}

void WaitWhilePaused() {
  MSG msg;
  while (gRebuild.dialog && gRebuild.state == RebuildPaused) {
    if (!GetMessage(&msg, nullptr, 0, 0)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      CloseRebuildDialog(RebuildCancelled);
      break;
    }
    HandOn(&msg);
  }
}

void WaitForRebuildTick() {
  HWND view = PartView();
  if (!view) return;
  MSG msg;
  // Only the part view's timer is taken; what else arrives waits for the pump after this step.
  for (;;) {
    if (!GetMessage(&msg, view, WM_TIMER, WM_TIMER)) {
      PostQuitMessage(static_cast<int>(msg.wParam));
      return;
    }
    if (msg.wParam == kRebuildTimerId) break;
    DispatchMessage(&msg);
  }
  SetTimer(view, kRebuildTimerId, static_cast<UINT>(GetAnimationDelay()), nullptr);
}
