// Stand-in for the part view's module while it is being written beside the frame: an MDI client
// over the frame's client area and an empty "PartView" child; it draws no part.
#include "frame/part_view_standin.h"

#include "frame/frame_state.h"
#include "platform/mdi.h"
#include "platform/window.h"

HWND CreateMDIClient(HWND frame) {
  CLIENTCREATESTRUCT ccs{nullptr, 3100};
  gFrame.mdiClientWindow = CreateWindowEx(0, kMdiClientClass, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0,
                                          0, 0, frame, nullptr, gFrame.appInstance, &ccs);
  LayoutMDIClient(frame);
  return gFrame.mdiClientWindow;
}

void LayoutMDIClient(HWND frame) {
  RECT r;
  if (gFrame.mdiClientWindow == nullptr || !GetClientRect(frame, &r)) return;
  MoveWindow(gFrame.mdiClientWindow, 0, 0, r.right, r.bottom, TRUE);
}

HWND CreatePartView(const char* title) {
  MDICREATESTRUCT mcs{"PartView", title, gFrame.appInstance, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                      CW_USEDEFAULT, WS_MAXIMIZE, 0};
  return reinterpret_cast<HWND>(SendMessage(gFrame.mdiClientWindow, WM_MDICREATE, 0, reinterpret_cast<LPARAM>(&mcs)));
}

LRESULT PartViewProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: gFrame.activePartView = hwnd; break;
    case WM_DESTROY:
      if (gFrame.activePartView == hwnd) gFrame.activePartView = nullptr;
      break;
    default: break;
  }
  return DefMDIChildProc(hwnd, message, wParam, lParam);
}

int RefreshPartImage(int, int) { return 0; }

void RegisterPartViewLinks() {}
