// The operation sequence dialog: the operations in performing order, moved up and down, disabled
// and enabled, found as the user types; OK relinks the list's own nodes in the new order.
#include <cstdio>
#include <cstring>
#include <vector>

#include "document/document_links.h"
#include "document/op_dialogs.h"
#include "document/operation_marks.h"
#include "document/selection.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "settings/dialog_helpers.h"

namespace {

// Edits the order of the operations in a list box whose lines carry their ListNode as item data. A
// new order stays in the list box until Ok relinks the nodes, while Toggle writes the disabled
// flags to the records at once, which is why Init saves them for Cancel. A blank line with a null
// node closes the list and is selected when a search finds nothing. Move, Toggle and FindTyped end
// in SelectionChanged, which brings the buttons, the selection and the view into step.
struct FlagsAtOpening {
  OperationRecord* op;
  std::uint32_t opFlags;
  std::uint32_t placementFlags;
};

struct SequenceWindow {
  ListNode* selected;
  bool orderChanged;
  bool flagsChanged;
  std::vector<FlagsAtOpening> opening;  // Cancel puts the disabled flags back
};
SequenceWindow gSeq;

LRESULT ToList(HWND dlg, UINT message, WPARAM w, LPARAM l) { return SendDlgItemMessage(dlg, kSeqList, message, w, l); }

// The name comes first because LB_FINDSTRING matches the beginning of a line. Disabled takes
// precedence over ignored, which marks an enabled operation that was not performed.
void LineText(const OperationRecord* op, char* out, std::size_t size) {
  const char* state = (op->flags & OpDisabled) ? "<disabled>" : (op->flags & OpPerformed) ? "" : "<ignored>";
  const char* name = op->placement ? op->placement->name : "";
  const char* type = op->tool ? op->tool->tool.name : "";
  std::snprintf(out, size, "%.15s\t%s\t%.32s", name, state, type);
}

// LB_INSERTSTRING keeps the given position even in a sorted list box, so line order stays
// performing order.
void AddLine(HWND dlg, int index, ListNode* node) {
  char text[96] = "";
  if (node) LineText(OperationOf(node), text, sizeof text);
  const LRESULT at = ToList(dlg, LB_INSERTSTRING, static_cast<WPARAM>(index), reinterpret_cast<LPARAM>(text));
  ToList(dlg, LB_SETITEMDATA, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(node));
}

// Null stands both for the blank line and for an index out of range.
ListNode* LineNode(HWND dlg, int index) {
  const LRESULT data = ToList(dlg, LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  return data == LB_ERR ? nullptr : reinterpret_cast<ListNode*>(data);
}

// Leaves out the blank closing line, whose index therefore equals this count.
int OperationLines(HWND dlg) { return static_cast<int>(ToList(dlg, LB_GETCOUNT, 0, 0)) - 1; }

void HighlightInView(ListNode* node) {
  HWND view = gDocumentLinks.partViewWindow ? gDocumentLinks.partViewWindow() : nullptr;
  HDC dc = view ? GetDC(view) : nullptr;
  HighlightOperation(dc, node, node ? 0 : 1, 0, 0);
  if (dc) ReleaseDC(view, dc);
}

// The buttons follow the selected line; from the list, the find edit shows the line's name.
void SelectionChanged(HWND dlg) {
  const int index = static_cast<int>(ToList(dlg, LB_GETCURSEL, 0, 0));
  ListNode* node = index >= 0 ? LineNode(dlg, index) : nullptr;
  const bool fromList = GetFocus() == GetDlgItem(dlg, kSeqList);
  EnableWindow(GetDlgItem(dlg, kSeqUp), node && index > 0 ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dlg, kSeqDown), node && index < OperationLines(dlg) - 1 ? TRUE : FALSE);
  const bool disabled = node && (OperationOf(node)->flags & OpDisabled);
  ShowDialogItem(dlg, kSeqDisable, !disabled);
  ShowDialogItem(dlg, kSeqEnable, disabled);
  EnableWindow(GetDlgItem(dlg, kSeqDisable), node ? TRUE : FALSE);
  EnableWindow(GetDlgItem(dlg, kSeqEnable), node ? TRUE : FALSE);
  // Written only while the list has the focus, or it would replace what the user is typing in the
  // find edit.
  if (fromList) SetDlgItemText(dlg, kSeqFind, node ? OperationOf(node)->placement->name : "");
  // On the blank line the previous selection and gOps.selected stay as they were.
  if (node) {
    ClearSelection();
    gOps.selected = node;
    SelectOperation(node);
  }
  HighlightInView(node);
}

void Init(HWND dlg, ListNode* selected) {
  CenterOverFrame(dlg, 0);
  gSeq = SequenceWindow{};
  gSeq.selected = selected;
  const int stops[3] = {80, 120, 150};
  ToList(dlg, LB_SETTABSTOPS, 3, reinterpret_cast<LPARAM>(stops));
  int index = 0, selectedIndex = -1;
  for (ListNode* n = ListHead(OperationList); n; n = n->next, ++index) {
    OperationRecord* op = OperationOf(n);
    gSeq.opening.push_back({op, op->flags, op->placement ? op->placement->flags : 0});
    AddLine(dlg, index, n);
    if (n == selected) selectedIndex = index;
  }
  AddLine(dlg, index, nullptr);
  SendDlgItemMessage(dlg, kSeqFind, EM_LIMITTEXT, kOperationNameLength, 0);
  if (selectedIndex >= 0) {
    ToList(dlg, LB_SETCURSEL, static_cast<WPARAM>(selectedIndex), 0);
    SetDlgItemText(dlg, kSeqFind, OperationOf(selected)->placement->name);
    SelectionChanged(dlg);
    SetFocus(GetDlgItem(dlg, kSeqFind));
  } else {
    SelectionChanged(dlg);
    SetFocus(GetDlgItem(dlg, kSeqList));
  }
}

void Move(HWND dlg, int by) {
  const int index = static_cast<int>(ToList(dlg, LB_GETCURSEL, 0, 0));
  const int to = index + by;
  ListNode* node = index >= 0 ? LineNode(dlg, index) : nullptr;
  // The blank line cannot be moved, and no operation can go below it.
  if (!node || to < 0 || to >= OperationLines(dlg)) return;
  ToList(dlg, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  // The target index holds in both directions once the old line is gone: moving B down in A, B, C
  // leaves A, C, and inserting at 2 gives A, C, B.
  AddLine(dlg, to, node);
  ToList(dlg, LB_SETCURSEL, static_cast<WPARAM>(to), 0);
  gSeq.orderChanged = true;
  SelectionChanged(dlg);
}

// Both disabled flags, the one the rebuild reads and the one the file carries, stay equal.
void Toggle(HWND dlg) {
  const int index = static_cast<int>(ToList(dlg, LB_GETCURSEL, 0, 0));
  ListNode* node = index >= 0 ? LineNode(dlg, index) : nullptr;
  if (!node) return;
  OperationRecord* op = OperationOf(node);
  const bool disable = !(op->flags & OpDisabled);
  op->flags = disable ? op->flags | OpDisabled : op->flags & ~OpDisabled;
  if (op->placement)
    op->placement->flags = disable ? op->placement->flags | PlacementDisabled : op->placement->flags & ~PlacementDisabled;
  // The state is part of the line's text, so the line is rebuilt in place, item data included.
  ToList(dlg, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  AddLine(dlg, index, node);
  ToList(dlg, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
  gSeq.flagsChanged = true;
  SelectionChanged(dlg);
}

void FindTyped(HWND dlg) {
  char text[kOperationNameLength + 1] = "";
  ReadDialogText(dlg, kSeqFind, text, sizeof text);
  // Starting at -1 searches from the top, so the first name with the typed beginning is found.
  LRESULT at = text[0] ? ToList(dlg, LB_FINDSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text)) : LB_ERR;
  // Empty text, no match or a hit on the blank line all end on the blank line.
  if (at == LB_ERR || !LineNode(dlg, static_cast<int>(at))) at = OperationLines(dlg);
  ToList(dlg, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
  SelectionChanged(dlg);
}

void Ok(HWND dlg) {
  if (gSeq.orderChanged) {
    const int count = OperationLines(dlg);
    // The lines' nodes go straight into the list's links, one by one: nothing is allocated.
    ListNode* prev = nullptr;
    // Everything is checked before the first link is written, so a mismatch leaves the list
    // exactly as it was.
    bool sound = count == ListCount(OperationList);
    for (int i = 0; sound && i < count; ++i) sound = LineNode(dlg, i) != nullptr;
    if (sound) {
      for (int i = 0; i < count; ++i) {
        ListNode* n = LineNode(dlg, i);
        // The order is read from the list box and not from the links being overwritten. The null
        // next is replaced when the following node is handled, so it remains on the last one
        // alone.
        n->prev = prev;
        n->next = nullptr;
        if (prev) prev->next = n;
        prev = n;
      }
      OperationList->head = LineNode(dlg, 0);
      OperationList->tail = prev;
      OperationList->count = count;
      // The links were written directly, so the change has to be announced by hand.
      ListMarkChanged(OperationList);
      RecomputeFirstBrake();
    }
  }
  // Disabling and enabling the same operation again still counts as a change.
  EndDialog(dlg, gSeq.orderChanged || gSeq.flagsChanged ? 1 : 0);
}

void Cancel(HWND dlg) {
  for (const FlagsAtOpening& f : gSeq.opening) {
    // Puts back the disabled bit alone, keeping other bits as they are now. The order needs no
    // undoing, because the links have not been touched.
    f.op->flags = (f.op->flags & ~OpDisabled) | (f.opFlags & OpDisabled);
    if (f.op->placement)
      f.op->placement->flags = (f.op->placement->flags & ~PlacementDisabled) | (f.placementFlags & PlacementDisabled);
  }
  EndDialog(dlg, 0);
}

}  // namespace

LRESULT SequenceMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    // FALSE tells Windows to keep the focus that Init has set.
    case WM_INITDIALOG: Init(dlg, reinterpret_cast<ListNode*>(lParam)); return FALSE;
    // Closing the window takes the Cancel path, so the flags are restored there too.
    case WM_CLOSE: PostMessage(dlg, WM_COMMAND, IDCANCEL, 0); return TRUE;
    case WM_COMMAND: {
      const int id = LOWORD(wParam), code = HIWORD(wParam);
      if (id == kSeqList && code == LBN_SELCHANGE) SelectionChanged(dlg);
      else if (id == kSeqFind && code == EN_CHANGE && GetFocus() == GetDlgItem(dlg, kSeqFind)) FindTyped(dlg);
      else if (id == kSeqUp && code == BN_CLICKED) Move(dlg, -1);
      else if (id == kSeqDown && code == BN_CLICKED) Move(dlg, 1);
      else if ((id == kSeqDisable || id == kSeqEnable) && code == BN_CLICKED) Toggle(dlg);
      else if (id == IDOK) Ok(dlg);
      else if (id == IDCANCEL) Cancel(dlg);
      else if (id == IDHELP) ShowDialogHelp(dlg, kSequenceHelpTopic);
      return TRUE;
    }
    default: return DialogColorAnswer(message, wParam);
  }
}

int Modify_Sequence(ListNode* selected) {
  const LRESULT r = RunDialog(nullptr, SequenceMsgProc, "Modify_Sequence", reinterpret_cast<LPARAM>(selected));
  // The saved entries point at operation records, so they are not kept beyond the dialog.
  gSeq.opening.clear();
  gSeq.opening.shrink_to_fit();
  return r == 1 ? 1 : 0;
}

void ResetSequenceDialog() {
  gSeq = SequenceWindow{};
}
