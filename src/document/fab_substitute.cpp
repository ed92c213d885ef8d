// SUB_QUERY and SUB_TOOL: what to do with an operation whose tool size the fabricator does not
// stock, and the choice of a stocked size in its place.
#include <cstdio>
#include <cstring>

#include "document/fab_validate.h"
#include "document/fabricator.h"
#include "document/part_links.h"
#include "document/tool_size_text.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/resource.h"
#include "settings/dialog_helpers.h"
#include "settings/environment.h"
#include "settings/units.h"
#include "filehelp/trim_and_centre.h"

namespace {

constexpr int kQueryTextId = 1004;
// 1 and 2 are also the Windows ids IDOK and IDCANCEL, so pressing Esc means using the tool anyway.
constexpr int kSubstituteButton = 1, kUseAnywayButton = 2, kDeleteButton = 3;
constexpr int kSizeCombo = 1173, kSizeNameText = 1174, kTypeNameText = 1175;
constexpr std::uintptr_t kHelpTopic = 86;
constexpr char kQueryText[] = "%s does not stock the tool, %s %s.";

// Lives on the stack of QueryToolSubstitution, which suffices because the modal dialog ends before
// that function returns.
struct QueryBlock {
  const char* fabricatorName;
  ToolRecord* tool;
};

void ShowHelp(HWND dialog) {
  const char* path = gPartLinks.helpFilePath ? gPartLinks.helpFilePath() : nullptr;
  WinHelp(dialog, path ? path : "", HELP_CONTEXT, kHelpTopic);
}

// Valid once WM_INITDIALOG has stored the pointer; both dialogs keep their tool there.
ToolRecord* DialogTool(HWND dialog) { return reinterpret_cast<ToolRecord*>(GetWindowLongPtr(dialog, DWLP_USER)); }

}  // namespace

// Asks what to do with the tool and ends with one of the Query codes. Substituting opens the size
// dialog on top, and the chosen size is written into the same tool record the caller passed.
LRESULT ToolSubQueryMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* q = reinterpret_cast<QueryBlock*>(lParam);
      SetWindowLongPtr(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(q->tool));
      char type[33], size[33], text[160];
      FieldText(type, q->tool->tool.name, sizeof q->tool->tool.name);
      FieldText(size, q->tool->size.name, sizeof q->tool->size.name);
      std::snprintf(text, sizeof text, kQueryText, q->fabricatorName, type, size);
      SetDlgItemText(dialog, kQueryTextId, text);
      CenterDialog(dialog);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case kSubstituteButton:
          // The query stays open until a size has really been chosen.
          if (SubstituteToolDialog(dialog, DialogTool(dialog)) == 1) EndDialog(dialog, QuerySubstitute);
          return TRUE;
        case kDeleteButton:
          EndDialog(dialog, QueryDelete);
          return TRUE;
        case kUseAnywayButton:
          EndDialog(dialog, QueryUseAnyway);
          return TRUE;
        case IDHELP:
          ShowHelp(dialog);
          return TRUE;
      }
      return FALSE;
    // Closing the window decides nothing, so the tool is kept as it is.
    case WM_CLOSE:
      EndDialog(dialog, QueryUseAnyway);
      return TRUE;
  }
  return FALSE;
}

// Lists the stocked sizes of the tool's type and, on OK, writes the chosen one into the tool
// record from lParam. Ends with 1 for a chosen size and 2 otherwise, a failed read included.
LRESULT SubToolMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      auto* tool = reinterpret_cast<ToolRecord*>(lParam);
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      HWND combo = GetDlgItem(dialog, kSizeCombo);
      FabricatorToolSize size;
      if (SelectFabTool(tool->toolCode)) {
        for (std::uint32_t i = 0; ReadFabToolSize(i, &size); ++i) {
          LRESULT item = SendMessage(combo, CB_ADDSTRING, 0,
                                     reinterpret_cast<LPARAM>(ToolSizeEntryText(&tool->tool, GetUnits(), &size)));
          // The table index travels with the entry, since a sorted combo box may place it
          // elsewhere; a negative item means it was not added.
          if (item >= 0) SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(item), static_cast<LPARAM>(i));
        }
      }
      SendMessage(combo, CB_SETCURSEL, 0, 0);
      char text[33];
      SetDlgItemText(dialog, kTypeNameText, FieldText(text, tool->tool.name, sizeof tool->tool.name));
      SetDlgItemText(dialog, kSizeNameText, FieldText(text, tool->size.name, sizeof tool->size.name));
      CenterDialog(dialog);
      return TRUE;
    }
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // Windows takes the value returned for these messages as the background brush.
      return reinterpret_cast<LRESULT>(DialogCtlColor(reinterpret_cast<HDC>(wParam)));
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          HWND combo = GetDlgItem(dialog, kSizeCombo);
          LRESULT item = SendMessage(combo, CB_GETCURSEL, 0, 0);
          // With nothing selected, as in an empty list, the index is -1 and the dialog ends with
          // 2.
          LRESULT index = item >= 0 ? SendMessage(combo, CB_GETITEMDATA, static_cast<WPARAM>(item), 0) : -1;
          ToolRecord* tool = DialogTool(dialog);
          // The size is read again by its index, so the type has to be selected anew first.
          if (index >= 0 && SelectFabTool(tool->toolCode) &&
              ReadFabToolSize(static_cast<std::uint32_t>(index), &tool->size)) {
            CloseFabToolSizes();
            EndDialog(dialog, 1);
          } else {
            EndDialog(dialog, 2);
          }
          return TRUE;
        }
        case IDCANCEL:
          EndDialog(dialog, 2);
          return TRUE;
        case IDHELP:
          ShowHelp(dialog);
          return TRUE;
      }
      return FALSE;
    case WM_CLOSE:
      EndDialog(dialog, 2);
      return TRUE;
  }
  return FALSE;
}

int QueryToolSubstitution(HWND owner, const char* fabricatorName, ToolRecord* tool) {
  QueryBlock q{fabricatorName, tool};
  LRESULT r = DialogBoxParam(nullptr, "SUB_QUERY", owner, ToolSubQueryMsgProc, reinterpret_cast<LPARAM>(&q));
  // Any other result, such as the -1 of a dialog that failed to open, counts as using the tool
  // anyway.
  return r == QuerySubstitute || r == QueryDelete ? static_cast<int>(r) : QueryUseAnyway;
}

int SubstituteToolDialog(HWND owner, ToolRecord* tool) {
  // The dialog works on a copy and only the size is taken back, so a cancelled or failed choice
  // leaves the tool unchanged.
  ToolRecord chosen = *tool;
  if (DialogBoxParam(nullptr, "SUB_TOOL", owner, SubToolMsgProc, reinterpret_cast<LPARAM>(&chosen)) != 1) return 0;
  tool->size = chosen.size;
  return 1;
}
