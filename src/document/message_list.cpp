// The rebuild's message list: a list box docked under the MDI client, one line per failed operation
// ("%s: %s %s", name, text, code); choosing a line selects its operation (or the stock).
#include <cstdio>
#include <cstring>

#include "document/document_links.h"
#include "document/operation_marks.h"
#include "resources/message_ids.h"
#include "settings/store.h"
#include "document/operation_list.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/window.h"

namespace {

constexpr std::uint32_t kStockName = 996;
constexpr int kLineHeight = 16;  // the list box's item height in pixels
constexpr int kVisibleLines = 4;

// Without a list window this gives LB_ERR, which is negative, so the callers' count loops run zero
// times and their index checks fail.
LRESULT ToList(UINT message, WPARAM wParam, LPARAM lParam) {
  return gRebuild.messageList ? SendMessage(gRebuild.messageList, message, wParam, lParam) : LB_ERR;
}

void Relayout() {
  if (gRebuildLinks.layoutClient) gRebuildLinks.layoutClient();
}

}  // namespace

// Builds the line in three parts. A zero code leaves the suffix empty, while code 42 gives
// "[000042]". A result longer than size is cut off, still with its NUL.
void FormatMessageListLine(const char* name, int message, int code, char* out, std::size_t size) {
  char text[512] = "";
  // A negative message has no string of its own and is shown as the corrupted text.
  const std::uint32_t id = message < 0 ? kMessageCorrupted : static_cast<std::uint32_t>(message);
  LoadString(nullptr, id, text, sizeof text);
  // A list box item is a single line, so line breaks in the message text become spaces.
  for (char* c = text; *c; ++c)
    if (*c == '\n') *c = ' ';
  char suffix[16] = "";
  if (code != 0) std::snprintf(suffix, sizeof suffix, "[%06d]", code);
  std::snprintf(out, size, "%s: %s %s", name, text, suffix);
}

// Returns 0 on success and 2 after the error message. The window starts hidden and with no size:
// SizeMessageList places it and ShowMessageList makes it visible.
int CreateMessageList(HWND frame, HINSTANCE instance) {
  gRebuild.messageList =
      CreateWindow(kListBoxClass, "", WS_CHILD | WS_BORDER | WS_VSCROLL | LBS_NOINTEGRALHEIGHT | LBS_NOTIFY, 0, 0, 0, 0,
                   frame, reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kMessageListId)), instance, nullptr);
  if (gRebuild.messageList) return 0;
  ShowErrorMessage(kWindowCreationText);
  return 2;
}

void SizeMessageList(HWND frame) {
  if (!gRebuild.messageList) return;
  RECT client;
  GetClientRect(frame, &client);
  const int bottom = gRebuildLinks.statusBarTop ? gRebuildLinks.statusBarTop() : client.bottom;
  // Four lines of 16 pixels make 64, so with the status bar's top at 700 the list begins at 636.
  const int height = kVisibleLines * kLineHeight;
  SetWindowPos(gRebuild.messageList, HWND_BOTTOM, 0, bottom - height, client.right - client.left, height,
               SWP_NOACTIVATE);
}

// Empties the list only when it goes from hidden to visible; while it is showing, further entries
// add up.
void ShowMessageList() {
  if (!gRebuild.messageList || IsWindowVisible(gRebuild.messageList)) return;
  ToList(LB_RESETCONTENT, 0, 0);
  ShowWindow(gRebuild.messageList, SW_SHOWNOACTIVATE);
  Relayout();
}

void HideMessageList() {
  if (!gRebuild.messageList || !IsWindowVisible(gRebuild.messageList)) return;
  ShowWindow(gRebuild.messageList, SW_HIDE);
  Relayout();
}

void ClearMessageList() {
  if (gRebuild.messageList && IsWindowVisible(gRebuild.messageList)) ToList(LB_RESETCONTENT, 0, 0);
}

int AddMessageListEntry(ListNode* node, int message, int code) {
  if (!gRebuild.messageList) return 0;
  // This must come before the line is added, because showing a hidden list empties it.
  ShowMessageList();
  const OperationRecord* op = OperationOf(node);
  char name[32] = "Stock";
  if (op && op->placement) {
    // The precision stops the read at the end of the name field, so a name that fills it needs no
    // NUL.
    std::snprintf(name, sizeof name, "%.*s", static_cast<int>(sizeof op->placement->name), op->placement->name);
  } else if (!op) {
    LoadString(nullptr, kStockName, name, sizeof name);
  }
  char line[640];
  FormatMessageListLine(name, message, code, line, sizeof line);
  const LRESULT index = ToList(LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  // A failed add returns the unchanged count and leaves linesAdded alone.
  if (index < 0) return static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
  // The item data ties the line to its operation; 0 stands for the stock, which
  // SelectMessageListEntry relies on.
  ToList(LB_SETITEMDATA, static_cast<WPARAM>(index), static_cast<LPARAM>(op ? op->operationId : 0));
  ++gRebuild.linesAdded;
  return static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
}

int FindMessageListEntry(std::uint32_t operationId) {
  const auto count = static_cast<int>(ToList(LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i)
    if (static_cast<std::uint32_t>(ToList(LB_GETITEMDATA, static_cast<WPARAM>(i), 0)) == operationId) return i;
  return -1;
}

// Removes only the first line with this id, so an operation with several lines needs one call for
// each. Removing the last line also hides the list.
int DeleteMessageListEntry(std::uint32_t operationId) {
  const int index = FindMessageListEntry(operationId);
  if (index < 0) return 0;
  ToList(LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  if (ToList(LB_GETCOUNT, 0, 0) == 0) HideMessageList();
  return 1;
}

void SelectMessageListEntry() {
  const LRESULT index = ToList(LB_GETCURSEL, 0, 0);
  if (index < 0) return;
  const LRESULT data = ToList(LB_GETITEMDATA, static_cast<WPARAM>(index), 0);
  if (data == LB_ERR) return;
  HWND view = gDocumentLinks.partViewWindow ? gDocumentLinks.partViewWindow() : nullptr;
  HDC dc = view ? GetDC(view) : nullptr;
  // The old selection and both reference marks go first, so they stay cleared even when the line's
  // operation no longer exists.
  ClearSelection();
  HighlightOperation(dc, nullptr, 1, 0, 0);
  ClearReferenceMark(dc, 1);
  ClearReferenceMark(dc, 2);
  if (data != 0) {
    ListNode* node = GetOperationNode(static_cast<std::uint32_t>(data));
    if (node) {
      gOps.selected = node;
      SelectOperation(node);
      HighlightOperation(dc, node, 0, 0, 0);
    }
  } else {
    gOps.selected = kStockNode;
    HighlightOperation(dc, kStockNode, 0, 0, 0);
  }
  if (dc) ReleaseDC(view, dc);
  // Choosing a line gave the list box the focus; this hands it to the part view.
  if (view) SetFocus(view);
}
