// The frame's menus: installing the no-document or the main menu, the fold text, the Edit popup's
// Paste and Delete as it opens, the selection commands, and the help context while menus are browsed.
#include "document/operation_list.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/recent_files.h"
#include "platform/menu.h"

namespace {

// Keeps the menu bar in step with the frame state. SetFrameMenu swaps the whole bar and then puts
// back the fold text, the check marks and the recent files, because the new menu comes straight
// from the resource. InitFrameMenuPopup refreshes Paste and Delete as the Edit popup opens, while
// EnableSelectionCommands works from the selection at the moment it is called. NoteMenuSelect
// lends the help context to the menus and gives it back when they close.
constexpr int kMainMenuItems = 7;  // the bar as the template has it; a maximised child may add one in front
constexpr int kFirstMenuHelpContext = 3;
constexpr int kMenuHelpContexts = 8;

UINT Enabled(bool on) { return MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED); }

}  // namespace

void SetFoldMenuItem(HMENU menu) {
  // The item names the action, not the state: an unfolded part offers the fold text.
  const std::string& text = gFrame.unfolded ? gFrame.foldMenuText : gFrame.unfoldMenuText;
  ModifyMenu(menu, kCmdFold, MF_BYCOMMAND | MF_STRING, kCmdFold, text.c_str());
}

void SetFrameMenu(HWND frame, int mainMenu) {
  HMENU old = GetMenu(frame);
  SetMenu(frame, nullptr);
  // Once detached, a menu is no longer destroyed with its window, so it is freed here.
  if (old != nullptr) DestroyMenu(old);
  HMENU menu = LoadMenu(gFrame.appInstance, mainMenu ? gFrame.frameClass.c_str() : "NO_FILE");
  SetMenu(frame, menu);
  if (mainMenu) {
    SetFoldMenuItem(menu);
    CheckMenuItem(menu, kCmdViewFirst + gFrame.currentViewIndex, MF_BYCOMMAND | MF_CHECKED);
  }
  CheckMenuItem(menu, kCmdAutoRebuild, MF_BYCOMMAND | (GetAutoRebuild() ? MF_CHECKED : MF_UNCHECKED));
  BuildRecentFileMenu(frame);
  DrawMenuBar(frame);
}

void EnableSelectionCommands() {
  HMENU menu = GetMenu(gFrame.frameWindow);
  bool operation = OperationOf(gOps.selected) != nullptr;
  EnableMenuItem(menu, kCmdModifyOperation, Enabled(operation));
  EnableMenuItem(menu, kCmdMarkPrimary, Enabled(operation));
  EnableMenuItem(menu, kCmdMarkAlternate, Enabled(operation));
}

void InitFrameMenuPopup(HWND frame, HMENU popup, int) {
  HMENU menu = GetMenu(frame);
  // Edit is at position 1 of the 7 items; a maximised child's extra item makes 8 and moves it to
  // 2.
  int editPosition = GetMenuItemCount(menu) == kMainMenuItems ? 1 : 2;
  if (popup == nullptr || GetSubMenu(menu, editPosition) != popup) return;
  EnableMenuItem(menu, kCmdPasteItem, Enabled(IsOperationsFormatOnClipboard()));
  EnableMenuItem(menu, kCmdDelete, Enabled(CountSelectedOperations() > 0));
}

void NoteMenuSelect(HWND frame, WPARAM wParam, LPARAM lParam) {
  WORD flags = HIWORD(wParam);
  if (flags == kMenuClosed && lParam == 0) {
    if (gFrame.savedHelpContextId != -1) gFrame.helpContextId = gFrame.savedHelpContextId;
    gFrame.savedHelpContextId = -1;
    return;
  }
  if (reinterpret_cast<HMENU>(lParam) != GetMenu(frame) || !(flags & MF_POPUP)) return;
  // Saved only on the first popup browsed, so moving along the bar cannot overwrite the context to
  // return to.
  if (gFrame.savedHelpContextId == -1) gFrame.savedHelpContextId = gFrame.helpContextId;
  int index = LOWORD(wParam);
  // Positions 0 to 7 give contexts 3 to 10; a higher one leaves the context as it is.
  if (index >= 0 && index < kMenuHelpContexts) gFrame.helpContextId = kFirstMenuHelpContext + index;
}
