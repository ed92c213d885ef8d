// The Edit menu's launchers of the operation dialogs: Find Operation, Modify Operation and the
// Sequence, each followed by the rebuild and the document's modified mark that its result calls for.
#include "document/document_links.h"
#include "document/op_dialogs.h"
#include "document/rebuild.h"
#include "platform/msgbox.h"
#include "platform/gdi.h"
#include "platform/window.h"

namespace {

void Redraw(HWND window) {
  if (!window) return;
  InvalidateRect(window, nullptr, FALSE);
  UpdateWindow(window);
}

// A change is always the document's; the model is rebuilt only when the change reached it.
void AfterChange() {
  if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
  if (gStock.flags & StockModelOutOfDate) RebuildModel(0, 0, 1);
}

}  // namespace

int DoFindOperation(HWND window) {
  if (RefuseWhileRebuilding()) return 0;
  ListNode* node = gOps.selected;
  if (!Find_Op(&node)) return 0;
  gOps.selected = node;
  Redraw(window);
  return 1;
}

int DoModifyOperation(HWND window) {
  if (RefuseWhileRebuilding()) return 0;
  if (!OperationOf(gOps.selected)) {
    MessageBeep(MB_ICONASTERISK);
    return 0;
  }
  HWND focus = GetFocus();
  const int changed = Modify_Op(gOps.selected) == 1;
  if (focus) SetFocus(focus);
  if (changed) AfterChange();
  else Redraw(window);
  return 1;
}

int DoModifySequence(HWND window) {
  if (RefuseWhileRebuilding()) return 0;
  HWND focus = GetFocus();
  if (Modify_Sequence(gOps.selected)) {
    gStock.flags |= StockModelOutOfDate;  // the order or what is performed changed
    AfterChange();
  } else {
    Redraw(window);
  }
  if (focus) SetFocus(focus);
  return 1;
}
