// The highlight of the selected operation with its reference markers, Tab-style stepping through
// the operations and the stock, and selecting the operations inside a rubber band.
#include "document/document_links.h"
#include "document/operation_marks.h"
#include "document/reference_dimensions.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "resources/message_ids.h"

namespace {

bool AnyReferenceMarkerShown() {
  for (int s = 0; s < 6; ++s)
    if (gMarkers.count[s] > 0) return true;
  return false;
}

void RedrawMarks(HDC dc) {
  DrawOperationMarkers(dc, nullptr, 6, 0, gOps.primaryMark == nullptr, 0);
  DrawOperationMarkers(dc, nullptr, 7, 0, gOps.alternateMark == nullptr, 0);
}

}  // namespace

int HighlightOperation(HDC dc, ListNode* node, int eraseOnly, int keepScreen, int keepMarkers) {
  gOps.hover = node;
  int repainted = 0;
  // The dimensions go with the highlight: their clip goes first, so that a repaint covers their values.
  if (!node || eraseOnly) FreeDimensions(dc, 0);
  if (AnyReferenceMarkerShown()) DrawOperationMarkers(dc, gMarkers.highlighted, kAllReferenceSlots, 0, 1, 0);
  if (gMarkers.highlightShown) {
    gMarkers.highlightShown = false;
    gMarkers.highlighted = nullptr;
    if (!keepScreen && gDocumentLinks.repaintFromImage) {
      gDocumentLinks.repaintFromImage();
      repainted = 1;
    }
  }
  // Highlights are drawn in copy mode, so only the repaint from the image takes one away: keeping
  // the markers leaves nothing further to undraw.
  static_cast<void>(keepMarkers);
  if (node && !eraseOnly) {
    if (node != kStockNode) {
      DrawOperationMarkers(dc, node, kAllReferenceSlots, 0, 0, 0);
      const OperationRecord* op = OperationOf(node);
      const int mode = gDocumentLinks.promptMode ? gDocumentLinks.promptMode() : 0;
      // The tool bar's choice is the rebuild's working tool: while a rebuild runs it stays as it is.
      if (!keepScreen && mode != kPromptPositionOperation && op->tool && gDocumentLinks.chooseToolOnToolBar &&
          !IsRebuilding())
        gDocumentLinks.chooseToolOnToolBar(op->tool);
    }
    if (gDocumentLinks.drawOperationHighlight) gDocumentLinks.drawOperationHighlight(dc, node);
    DrawSelectedDimensions(dc, node, keepScreen, node == kStockNode);
    gMarkers.highlighted = node;
    gMarkers.highlightShown = true;
    if (gDocumentLinks.enableSelectionCommands) gDocumentLinks.enableSelectionCommands();
  }
  return repainted;
}

void SelectNextOperation(int forward) {
  if (ListCount(OperationList) == 0) {
    MessageBeep(MB_ICONASTERISK);
    return;
  }
  ListNode* from = gOps.selected;
  ListNode* next;
  if (from && from != kStockNode)
    next = forward ? from->next : from->prev;
  else
    next = forward ? ListHead(OperationList) : ListTail(OperationList);
  if (!next) next = kStockNode;
  const bool ctrl = GetKeyState(VK_CONTROL) < 0;
  gOps.hover = next;
  if (next == kStockNode) {
    ClearSelection();
  } else {
    if (!ctrl) ClearSelection();
    if (ctrl && IsNodeSelected(next))
      DeselectOperation(next);
    else
      SelectOperation(next);
  }
  gOps.selected = next;
  HWND view = gDocumentLinks.partViewWindow ? gDocumentLinks.partViewWindow() : nullptr;
  if (!view) return;
  HDC dc = GetDC(view);
  HighlightOperation(dc, next, 0, 0, 0);
  RedrawMarks(dc);
  ReleaseDC(view, dc);
}

bool SelectOperationsInRect(const RECT* rect) {
  ClearSelection();
  ListNode* last = nullptr;
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    const OperationRecord* op = OperationOf(n);
    if (!(op->flags & OpMarkerShown)) continue;
    const POINT topLeft = {op->markerRect.left, op->markerRect.top};
    const POINT bottomRight = {op->markerRect.right, op->markerRect.bottom};
    if (PtInRect(rect, topLeft) && PtInRect(rect, bottomRight)) {
      SelectOperation(n);
      last = n;
    }
  }
  if (last) gOps.selected = last;
  return last != nullptr;
}
