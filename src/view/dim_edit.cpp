// The DimEdit popup: an edit control over a dimension's value that takes a typed value and moves
// the operation (or the stock) by it; a thread keyboard hook keeps its keys from the frame.
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "document/reference_solver.h"
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "settings/environment.h"
#include "settings/units.h"
#include "view/dimension_view.h"
#include "view/part_view.h"

namespace {

constexpr int kEditId = 30000;
constexpr int kMaxText = 80;
constexpr char kClassName[] = "DimEdit";
constexpr double kMillimetresPerInch = 25.4;

struct DimEditState {
  HHOOK hook;
  HWND edit;
  int cancelled;
  char shownText[kMaxText + 1];
  // The edited dimension as it was when the popup opened: a repaint may rebuild the list under it.
  std::uint32_t pointIndex, axis;
  double value;
  int flipped, angular;
};
DimEditState gEdit = {};

bool IsEditorKey(WPARAM key) { return key == VK_TAB || key == VK_RETURN || key == VK_ESCAPE || key == VK_DELETE; }

void Close(HWND window) {
  if (gEdit.hook) UnhookWindowsHookEx(gEdit.hook);
  gEdit.hook = nullptr;
  if (gEdit.edit) DestroyWindow(gEdit.edit);
  gEdit.edit = nullptr;
  gDims.editWindow = nullptr;
  gDims.editing = nullptr;
  DestroyWindow(window);
}

// The close of the popup: 0 when it stays (a text that is not a number).
int Accept(HWND window) {
  char text[kMaxText + 1] = {};
  bool changed = false;
  double entered = 0;
  if (!gEdit.cancelled) {
    GetWindowText(gEdit.edit, text, sizeof text);
    changed = std::strcmp(text, gEdit.shownText) != 0;
    double value = 0;
    if (!ParseRealField(text, 0, 0, &value)) {
      SendMessage(gEdit.edit, EM_SETSEL, 0, -1);
      SetFocus(gEdit.edit);
      MessageBeep(MB_ICONHAND);
      return 0;
    }
    if (GetUnits() == 1 && !gEdit.angular) value /= kMillimetresPerInch;
    entered = value;
    if (DimensionRecord* d = FindDimension(gEdit.pointIndex, gEdit.axis)) d->value = value;
  }
  Close(window);
  // The steady mode again: the view kept the editing mode as the one its paints come back to
  // when the popup took the focus from it.
  SettlePartViewMode(kPromptModifyOperation);
  // The move rebuilds the model and with it the dimension list: nothing of the record is used after.
  if (changed)
    MoveOperationByDimension(static_cast<int>(gEdit.pointIndex), static_cast<int>(gEdit.axis), gEdit.value, entered,
                             gEdit.flipped);
  return 1;
}

}  // namespace

void DimEditStateReset() { gEdit = {}; }

bool IsEditedDimension(const DimensionRecord* d) {
  return gDims.editWindow && d && d->pointIndex == gEdit.pointIndex && d->axis == gEdit.axis;
}

void RegisterDimEditClass(HINSTANCE instance) {
  WNDCLASS wc = {};
  if (GetClassInfo(instance, kClassName, &wc)) return;
  wc.lpfnWndProc = DimEditProc;
  wc.hInstance = instance;
  wc.lpszClassName = kClassName;
  wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  RegisterClass(&wc);
}

LRESULT DimEditKeyHook(int code, WPARAM wParam, LPARAM lParam) {
  if (code >= 0 && gDims.editWindow && IsEditorKey(wParam)) {
    // Presses go to the popup; their repeats and releases go nowhere, so that no key of the
    // editor reaches the frame's accelerators (Delete, Tab, Enter).
    const bool press = (static_cast<std::uint32_t>(lParam) & 0xC0000000u) == 0;
    if (press) SendMessage(gDims.editWindow, WM_KEYDOWN, wParam, lParam);
    return 1;
  }
  return CallNextHookEx(gEdit.hook, code, wParam, lParam);
}

LRESULT DimEditProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: {
      const auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      auto* d = static_cast<DimensionRecord*>(cs->lpCreateParams);
      gDims.editWindow = window;
      gDims.editing = d;
      gEdit.cancelled = 0;
      gEdit.pointIndex = d->pointIndex;
      gEdit.axis = d->axis;
      gEdit.value = d->value;
      gEdit.flipped = static_cast<int>(d->flipped);
      gEdit.angular = IsAngularDimension(d);
      RECT r;
      GetClientRect(window, &r);
      gEdit.edit = CreateWindow("Edit", "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 0, 0, r.right, r.bottom, window,
                                reinterpret_cast<HMENU>(static_cast<std::intptr_t>(kEditId)), nullptr, nullptr);
      gEdit.hook = SetWindowsHookEx(WH_KEYBOARD, DimEditKeyHook, nullptr, 0);
      FormatDimensionValue(d, gEdit.shownText, sizeof gEdit.shownText);
      SetWindowText(gEdit.edit, gEdit.shownText);
      SendMessage(gEdit.edit, EM_SETSEL, 0, -1);
      SetFocus(gEdit.edit);
      return 0;
    }
    case WM_KEYDOWN:
      if (wParam == VK_TAB || wParam == VK_RETURN) {
        SendMessage(window, WM_CLOSE, 0, 0);
      } else if (wParam == VK_ESCAPE) {
        gEdit.cancelled = 1;
        SendMessage(window, WM_CLOSE, 0, 0);
      } else if (wParam == VK_DELETE) {
        SendMessage(gEdit.edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>(""));
      }
      return 0;
    case WM_CLOSE:
      Accept(window);
      return 0;
    default:
      return DefWindowProc(window, message, wParam, lParam);
  }
}

int BeginDimensionEdit(HWND window, ListNode* node) {
  if (!node) return 0;
  const auto* target = static_cast<const DimensionRecord*>(node->data);
  const std::uint32_t point = target->pointIndex, axis = target->axis;
  if (gDims.editWindow) {
    if (gEdit.pointIndex == point && gEdit.axis == axis) return 1;
    HDC dc = GetDC(window);
    const int closed = EndDimensionEdit(dc);
    ReleaseDC(window, dc);
    if (!closed) return 0;
  }
  DimensionRecord* d = FindDimension(point, axis);
  if (!d) return 0;
  RegisterDimEditClass(nullptr);
  POINT corners[2] = {{d->textRect.left, d->textRect.top}, {d->textRect.right, d->textRect.bottom}};
  ClientToScreen(window, &corners[0]);
  ClientToScreen(window, &corners[1]);
  HWND popup = CreateWindow(kClassName, "", WS_POPUP | WS_VISIBLE, corners[0].x, corners[0].y,
                            corners[1].x - corners[0].x, corners[1].y - corners[0].y, window, nullptr, nullptr, d);
  if (!popup) return 0;
  HDC dc = GetDC(window);
  ExcludeClipRect(dc, d->textRect.left, d->textRect.top, d->textRect.right, d->textRect.bottom);
  ReleaseDC(window, dc);
  return 1;
}

int EndDimensionEdit(HDC dc) {
  if (gDims.editWindow) SendMessage(gDims.editWindow, WM_CLOSE, 0, 0);
  if (dc) SelectClipRgn(dc, nullptr);
  return gDims.editWindow == nullptr;
}
