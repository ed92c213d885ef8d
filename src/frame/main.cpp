// The program entry of Varenlok: starts the platform layer, registers the frame window class,
// shows the frame and runs the message loop until the frame is closed.
#include "platform/app.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"

namespace {

const char kFrameClass[] = "VARENLOK";
const char kFrameTitle[] = "Varenlok";

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

}  // namespace

int main(int argc, char** argv) {
  PlatformInit(argc, argv);
  WNDCLASS wc{};
  wc.style = CS_HREDRAW | CS_VREDRAW;
  wc.lpfnWndProc = WndProc;
  wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
  wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_APPWORKSPACE + 1));
  wc.lpszClassName = kFrameClass;
  if (RegisterClass(&wc) == 0) {
    PlatformShutdown();
    return -1;
  }
  // Overlapped window with clip-children, at the default place and size.
  HWND frame = CreateWindowEx(0, kFrameClass, kFrameTitle, 0x02CF0000, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                              CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
  if (frame == nullptr) {
    PlatformShutdown();
    return 2;
  }
  ShowWindow(frame, SW_SHOW);
  UpdateWindow(frame);
  MSG msg{};
  while (GetMessage(&msg, nullptr, 0, 0)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  UnregisterClass(kFrameClass, nullptr);
  PlatformShutdown();
  return static_cast<int>(msg.wParam);
}
