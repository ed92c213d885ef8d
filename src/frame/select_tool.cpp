// The Select Tool dialog: the current machine's tools by name, the chosen tool's sizes and, for a
// brake tool, its angles; OK presses the tool on the tool bar and then gives it the chosen size.
#include <cstdio>
#include <cstring>

#include "document/fabricator.h"
#include "document/rebuild.h"
#include "document/tool_list.h"
#include "filehelp/trim_and_centre.h"
#include "frame/frame_state.h"
#include "frame/tool_bar.h"
#include "frame/tool_bar_frame_links.h"
#include "frame/tool_bar_internal.h"
#include "kernel/curve3d.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "records/operation_record.h"
#include "settings/dialog_helpers.h"

namespace {

// Runs the modal tool chooser directly on the global CurrentTool: picking a tool or a size changes
// that record at once, while the dialog is still open. Opening therefore saves a copy and the
// tool's code in gSelectTool, and Cancel puts the copy back. OK reads the dialog's lists, repeats
// the choice on the tool bar's button and combos, and then closes. DoSelectTool is the entry, and
// the result it passes on tells OK (1) from Cancel (2).
constexpr int kToolList = 1183, kSizeList = 1184, kAngleList = 1185, kAngleLabel = 1186;
constexpr unsigned kHelpSelectTool = 88;

struct SelectToolState {
  // The outline is held by pointer, so a plain copy would share it with CurrentTool; Cancel frees
  // that outline, and the copy must not keep pointing at it.
  ToolRecord backup;  // CurrentTool at opening, without its outline
  std::uint32_t openingCode;
};
SelectToolState gSelectTool;


// The low 16 bits of shapeWord are the tool code, so 0x00014EED gives 20205 and is skipped. Each
// line carries its code as item data because line numbers need not match the library's indexes
// once tools are left out.
void FillToolList(HWND dialog) {
  HWND list = GetDlgItem(dialog, kToolList);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  const FabricatorTool* tool = nullptr;
  for (std::uint32_t i = 0; GetFabTool(i, &tool) && tool; ++i) {
    const std::uint32_t code = tool->shapeWord & 0xFFFF;
    if (code == 20205 || code == 20206) continue;
    char name[33];
    // The precision stops the copy after 32 characters, leaving room for the terminator in the 33
    // bytes.
    std::snprintf(name, sizeof name, "%.32s", tool->name);
    const LRESULT line = SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
    // A negative answer is a list box error, and there is then no line to attach the code to.
    if (line >= 0) SendMessage(list, LB_SETITEMDATA, static_cast<WPARAM>(line), static_cast<LPARAM>(code));
  }
  char present[33];
  std::snprintf(present, sizeof present, "%.32s", CurrentTool.tool.name);
  LRESULT line = present[0] ? SendMessage(list, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(present))
                            : LB_ERR;
  // A tool that is unnamed or not listed falls back to the first line, so a filled list has a
  // selection.
  if (line < 0) line = 0;
  SendMessage(list, LB_SETCURSEL, static_cast<WPARAM>(line), 0);
}

// The text of a list's (or combo's) selected line copied as the selection of a combo.
void CopySelection(HWND from, bool fromCombo, HWND to) {
  if (!from || !to) return;
  const LRESULT line = SendMessage(from, fromCombo ? CB_GETCURSEL : LB_GETCURSEL, 0, 0);
  if (line < 0) return;
  char text[128] = "";
  SendMessage(from, fromCombo ? CB_GETLBTEXT : LB_GETTEXT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(text));
  // Matching goes by text, not by position, so the two lists may be ordered differently; text the
  // target lacks leaves its selection alone.
  const LRESULT at = SendMessage(to, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  if (at >= 0) SendMessage(to, CB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

void ChooseOk(HWND dialog) {
  const std::uint32_t code = CurrentTool.toolCode;
  int index = -1;
  for (int i = 0; i < gToolBar.toolIdCount; ++i)
    if (gToolBar.toolIds[i] == code) index = i;
  // Reopening on the same tool and pressing OK skips the button press, and only the size and angle
  // are carried over.
  if (index >= 0 && code != gSelectTool.openingCode) {
    // The page holding the tool must be shown first, since the button is then found by its place
    // within that page.
    PageToolButtons(CurrentMachineCommand(), gToolBar.machinesEnd, code);
    // Sent, not posted: the press makes the first size current, and the size chosen here must
    // come after it.
    PressButton(gToolBar.toolButtons[index % kToolsPerPage], false);
  }
  CopySelection(GetDlgItem(dialog, kSizeList), false, gToolBar.sizeCombo);
  // Setting a combo's selection from code sends no notification, so the one a user's choice would
  // cause is sent by hand.
  if (gFrame.toolBarWindow && gToolBar.sizeCombo)
    SendMessage(gFrame.toolBarWindow, WM_COMMAND, MAKEWPARAM(kIdSizeCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(gToolBar.sizeCombo));
  // For a tool without angles the list was emptied, so it has no selection and nothing is copied.
  CopySelection(GetDlgItem(dialog, kAngleList), true, gToolBar.angleCombo);
  EndDialog(dialog, 1);
}

void Cancel(HWND dialog) {
  // Frees the outline before the record is overwritten, while its pointer is still at hand; the
  // outline is then built again from the restored sizes. Code 0 means no tool, and nothing is
  // built.
  CurveFree(CurrentTool.outline);
  CurrentTool = gSelectTool.backup;
  CurrentTool.outline = nullptr;
  if (CurrentTool.toolCode != 0) RebuildCurrentToolOutline();
  EndDialog(dialog, 2);
}

}  // namespace

void UpdateSelectToolDialog(HWND dialog) {
  HWND list = GetDlgItem(dialog, kToolList);
  const LRESULT line = SendMessage(list, LB_GETCURSEL, 0, 0);
  // With no line selected the code becomes 0, and no tool is looked up for it below on any better
  // information.
  const std::uint32_t code = line >= 0 ? static_cast<std::uint32_t>(SendMessage(list, LB_GETITEMDATA, static_cast<WPARAM>(line), 0)) : 0;
  const FabricatorTool* tool = nullptr;
  CurrentTool.toolCode = code;
  if (FindFabTool(code, &tool) && tool) CurrentTool.tool = *tool;
  HWND sizes = GetDlgItem(dialog, kSizeList);
  int chosen = -1;
  FillToolSizeList(sizes, &CurrentTool, &chosen, 0);
  if (chosen < 0) SendMessage(sizes, LB_SETCURSEL, 0, 0);
  HWND angles = GetDlgItem(dialog, kAngleList);
  if (IsBrakeCode(code)) {
    FillBrakeAngleList(angles, code);
    ShowWindow(angles, SW_SHOW);
    ShowWindow(GetDlgItem(dialog, kAngleLabel), SW_SHOW);
  } else {
    SendMessage(angles, CB_RESETCONTENT, 0, 0);
    ShowWindow(angles, SW_HIDE);
    ShowWindow(GetDlgItem(dialog, kAngleLabel), SW_HIDE);
  }
  // Keeps the keyboard on the tool list, so the arrow keys can go on from tool to tool.
  SetFocus(list);
}

LRESULT SelectToolMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      CenterDialog(dialog);
      gSelectTool.backup = CurrentTool;
      gSelectTool.backup.outline = nullptr;
      gSelectTool.openingCode = CurrentTool.toolCode;
      FillToolList(dialog);
      UpdateSelectToolDialog(dialog);
      return FALSE;  // the focus is set
    case WM_COMMAND: {
      const int id = LOWORD(wParam);
      const int notification = HIWORD(wParam);
      if (id == kToolList && notification == LBN_SELCHANGE) {
        UpdateSelectToolDialog(dialog);
      } else if (id == kSizeList && notification == LBN_SELCHANGE) {
        HWND sizes = reinterpret_cast<HWND>(lParam);
        // Changes CurrentTool straight away, which is why closing without OK has to restore it.
        ApplyToolSize(sizes, static_cast<int>(SendMessage(sizes, LB_GETCURSEL, 0, 0)), &CurrentTool);
      } else if (id == IDOK) {
        ChooseOk(dialog);
      } else if (id == IDCANCEL) {
        Cancel(dialog);
      } else if (id == IDHELP) {
        ShowDialogHelp(dialog, kHelpSelectTool);
      }
      return TRUE;
    }
    case WM_CLOSE: Cancel(dialog); return TRUE;
    default: break;
  }
  // A nonzero answer is a brush for the control being coloured and must be returned as it is.
  if (LRESULT brush = DialogColorAnswer(message, wParam)) return brush;
  (void)lParam;
  return FALSE;
}

LRESULT DoSelectTool(HWND frame) {
  if (RefuseWhileRebuilding()) return 0;
  const LRESULT result = DialogBoxParam(GetModuleHandle(nullptr), "SELECT_TOOL", frame, SelectToolMsgProc, 0);
  // The feedback is redrawn only after OK; a refusal returns 0 earlier, and Cancel gives 2.
  if (result == 1 && gToolBarFrame.redrawPlacementFeedback) gToolBarFrame.redrawPlacementFeedback();
  return result;
}
