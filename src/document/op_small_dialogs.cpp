// The small operation dialogs: renaming an operation, finding one by name, choosing the point of a
// reference operation a dimension uses and a brake's bend-radius offset; the "being added" state.
#include <cstring>

#include "document/op_dialogs.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "settings/dialog_helpers.h"

namespace {

// Runs four small modal dialogs and keeps the state they share. Each entry point passes its
// argument as the dialog's lParam; WM_INITDIALOG stores what OK will need in gSmall and fills the
// controls, and the OK handler compares with the opening state and ends the dialog with a result.
// Other messages go to Common. The pointers in gSmall belong to the callers and must outlive the
// dialog. The same struct also holds the node being added, which outlasts the single dialogs.
struct SmallDialogs {
  ListNode* beingAdded;
  PlacementRecord* named;  // Op_Name's record
  ListNode** found;        // Find_Op's node variable
  ReferenceOptionsBlock* options;
  int initialOption;  // the radio checked at opening
  int initialOffset;
};
SmallDialogs gSmall;

// Find_Op's starting node may be null, the stock node or -1, so these are ruled out before the
// node is read.
bool IsOperationNode(const ListNode* node) {
  return node && node != kStockNode && node != reinterpret_cast<ListNode*>(-1) && OperationOf(node)->placement;
}

void InitName(HWND dlg, PlacementRecord* record) {
  CenterOverFrame(dlg, 0);
  gSmall.named = record;
  SetDlgItemText(dlg, kNameShown, record->name);
  SendDlgItemMessage(dlg, kNameEdit, EM_LIMITTEXT, kOperationNameLength, 0);
  SetDlgItemText(dlg, kNameEdit, record->name);
  // Selects the whole name, so typing replaces it.
  SendDlgItemMessage(dlg, kNameEdit, EM_SETSEL, 0, -1);
  SetFocus(GetDlgItem(dlg, kNameEdit));
}

void NameOk(HWND dlg) {
  // Room for the 15 characters the edit accepts and the NUL.
  char text[kOperationNameLength + 1] = "";
  ReadDialogText(dlg, kNameEdit, text, sizeof text);
  PlacementRecord* r = gSmall.named;
  const int changed = std::strcmp(text, r->name) != 0;
  // An unchanged name leaves the record alone and ends with 0, the same result as Cancel.
  if (changed) CopyFieldText(r->name, sizeof r->name, text);
  EndDialog(dlg, changed);
}

void InitFind(HWND dlg, ListNode** node) {
  CenterOverFrame(dlg, 0);
  gSmall.found = node;
  SendDlgItemMessage(dlg, kFindEdit, EM_LIMITTEXT, kOperationNameLength, 0);
  if (IsOperationNode(*node)) SetDlgItemText(dlg, kFindEdit, OperationOf(*node)->placement->name);
  SendDlgItemMessage(dlg, kFindEdit, EM_SETSEL, 0, -1);
  SetFocus(GetDlgItem(dlg, kFindEdit));
}

void FindOk(HWND dlg) {
  char text[kOperationNameLength + 1] = "";
  ReadDialogText(dlg, kFindEdit, text, sizeof text);
  // The match is exact and case-sensitive, and the first in list order wins when names repeat.
  // With no match the dialog closes with 0 and the caller's node stays as it was.
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    const OperationRecord* op = OperationOf(n);
    if (op->placement && std::strcmp(op->placement->name, text) == 0) {
      *gSmall.found = n;
      EndDialog(dlg, 1);
      return;
    }
  }
  EndDialog(dlg, 0);
}

int CheckedRadio(HWND dlg, int first, int last) {
  // Needs consecutive control ids; 0 means that none is checked.
  for (int id = first; id <= last; ++id)
    if (IsDlgButtonChecked(dlg, id) == BST_CHECKED) return id;
  return 0;
}

void InitOptions(HWND dlg, ReferenceOptionsBlock* b) {
  CenterOverFrame(dlg, 0);
  gSmall.options = b;
  SetDlgItemText(dlg, kOptName, b->name);
  // Mask bit i enables radio 1031 + i: a mask of 5 (bits 0 and 2) leaves only start and end
  // available.
  for (int i = 0; i < 5; ++i) EnableWindow(GetDlgItem(dlg, kOptStart + i), (b->mask >> i) & 1 ? TRUE : FALSE);
  // A code that names none of the five points gives an index outside 0 to 4; no radio is then
  // checked, and whichever the user picks counts as a change.
  const int kind = (b->code & RefKindMask) - RefOpStart;
  gSmall.initialOption = kind >= 0 && kind < 5 ? kOptStart + kind : 0;
  if (gSmall.initialOption) CheckRadioButton(dlg, kOptStart, kOptOutside, gSmall.initialOption);
}

void OptionsOk(HWND dlg) {
  const int checked = CheckedRadio(dlg, kOptStart, kOptOutside);
  // OK without a new choice ends like Cancel, so the caller sees -1 and keeps its code.
  if (!checked || checked == gSmall.initialOption) {
    EndDialog(dlg, -1);
    return;
  }
  // The alternate bit and this point's bend offset stay as they were.
  const std::uint32_t kept = gSmall.options->code & (RefAlternate | RefBendMask);
  // Reverses InitOptions: the inside radius, 1034, gives RefOpStart + 3, joined with the kept
  // bits.
  EndDialog(dlg, static_cast<LRESULT>(kept | (RefOpStart + static_cast<std::uint32_t>(checked - kOptStart))));
}

void InitOffset(HWND dlg, std::uint32_t bits) {
  CenterOverFrame(dlg, 0);
  // The bend bits sit at bit 8 and up: 0x100 gives index 1 and checks radio 1036, inside. An index
  // above 2 is shown as none.
  const int index = static_cast<int>((bits & RefBendMask) >> 8);
  gSmall.initialOffset = kOffNone + (index > 2 ? 0 : index);
  CheckRadioButton(dlg, kOffNone, kOffOutside, gSmall.initialOffset);
}

void OffsetOk(HWND dlg) {
  const int checked = CheckedRadio(dlg, kOffNone, kOffOutside);
  // The result 0 means the offset was set to none, so no change needs -1. Choosing outside gives
  // (1037 - 1035) << 8, or 0x200.
  EndDialog(dlg, !checked || checked == gSmall.initialOffset ? -1 : (checked - kOffNone) << 8);
}

// The shared answers: Cancel ends with the dialog's "nothing" result, WM_CLOSE posts Cancel.
LRESULT Common(HWND dlg, UINT message, WPARAM wParam, int cancelResult, unsigned help) {
  if (message == WM_CLOSE) {
    PostMessage(dlg, WM_COMMAND, IDCANCEL, 0);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    EndDialog(dlg, cancelResult);
    return TRUE;
  }
  // With a topic of 0 the Help command is not handled here and goes on to the colour answer.
  if (message == WM_COMMAND && LOWORD(wParam) == IDHELP && help) {
    ShowDialogHelp(dlg, help);
    return TRUE;
  }
  return DialogColorAnswer(message, wParam);
}

}  // namespace

LRESULT OpNameMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitName(dlg, reinterpret_cast<PlacementRecord*>(lParam));
    // FALSE stops the dialog manager from moving the focus off the edit that InitName chose.
    return FALSE;  // the focus is set
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    NameOk(dlg);
    return TRUE;
  }
  return Common(dlg, message, wParam, 0, 0);
}

LRESULT FindOpMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitFind(dlg, reinterpret_cast<ListNode**>(lParam));
    return FALSE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    FindOk(dlg);
    return TRUE;
  }
  return Common(dlg, message, wParam, 0, 0);
}

LRESULT RefOptionsMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    InitOptions(dlg, reinterpret_cast<ReferenceOptionsBlock*>(lParam));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    OptionsOk(dlg);
    return TRUE;
  }
  // Cancel gives -1 here, since a result of 0 or more is taken as a new code.
  return Common(dlg, message, wParam, -1, kOptionsHelpTopic);
}

LRESULT OffsetMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    // Here lParam carries the bits themselves, not a pointer.
    InitOffset(dlg, static_cast<std::uint32_t>(lParam));
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == IDOK) {
    OffsetOk(dlg);
    return TRUE;
  }
  return Common(dlg, message, wParam, -1, kOffsetHelpTopic);
}

int Op_Name(PlacementRecord* placement) {
  if (!placement) return 0;
  return RunDialog(nullptr, OpNameMsgProc, "Op_Name", reinterpret_cast<LPARAM>(placement)) == 1 ? 1 : 0;
}

int Find_Op(ListNode** node) {
  if (!node) return 0;
  // Only a result of 1 counts as found; after any other, *node has not been written.
  return RunDialog(nullptr, FindOpMsgProc, "Find_Op", reinterpret_cast<LPARAM>(node)) == 1 ? 1 : 0;
}

int Modify_Options(ReferenceOptionsBlock* block) {
  if (!block) return -1;
  const LRESULT r = RunDialog(nullptr, RefOptionsMsgProc, "Modify_Options", reinterpret_cast<LPARAM>(block));
  // Any negative result is folded into -1, so callers have one value to test.
  return r >= 0 ? static_cast<int>(r) : -1;
}

int Modify_Offset(std::uint32_t bendBits) {
  const LRESULT r = RunDialog(nullptr, OffsetMsgProc, "Modify_Offset", static_cast<LPARAM>(bendBits));
  return r >= 0 ? static_cast<int>(r) : -1;
}

void SetOperationBeingAdded(ListNode* node) { gSmall.beingAdded = node; }
ListNode* OperationBeingAdded() { return gSmall.beingAdded; }

// Each of these clears the state that another dialog keeps for itself.
void ResetSequenceDialog();
void ResetPropertiesDialog();
void ResetModifyOpDialog();

void OpDialogsReset() {
  // Also forgets the operation being added, so Modify_Op goes back to its modify wording.
  gSmall = SmallDialogs{};
  ResetSequenceDialog();
  ResetPropertiesDialog();
  ResetModifyOpDialog();
}
