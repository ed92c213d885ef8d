// Window placement (how a top-level window is shown and its normal rectangle, kept on the screen)
// and mouse capture (one window takes every mouse message until it lets go).
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>

#include "platform/internal.h"

namespace {

HWND gCaptureWindow = nullptr;

// The rectangle moved into the screen's available area, and cut to it when larger.
QRect OnScreen(QRect r) {
  QScreen* screen = QGuiApplication::screenAt(r.center());
  if (screen == nullptr) screen = QGuiApplication::primaryScreen();
  if (screen == nullptr) return r;
  QRect area = screen->availableGeometry();
  r.setWidth(std::min(std::max(r.width(), 1), area.width()));
  r.setHeight(std::min(std::max(r.height(), 1), area.height()));
  if (r.right() > area.right()) r.moveRight(area.right());
  if (r.bottom() > area.bottom()) r.moveBottom(area.bottom());
  if (r.left() < area.left()) r.moveLeft(area.left());
  if (r.top() < area.top()) r.moveTop(area.top());
  return r;
}

}  // namespace

BOOL GetWindowPlacement(HWND hwnd, WINDOWPLACEMENT* wp) {
  if (!LiveWindow(hwnd) || wp == nullptr || hwnd->parent != nullptr) return FALSE;
  QWidget* host = hwnd->host;
  bool minimised = host->isMinimized();
  bool maximised = host->isMaximized();
  // The rectangle as SetWindowPos places it: the frame's position and the window's own size.
  QRect normal(host->pos(), host->size());
  if (minimised || maximised) {
    QRect g = host->normalGeometry();
    if (g.isValid()) normal = g;
  }
  wp->length = sizeof(WINDOWPLACEMENT);
  wp->flags = (minimised && maximised) ? WPF_RESTORETOMAXIMIZED : 0;
  wp->showCmd = minimised ? SW_SHOWMINIMIZED : maximised ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  wp->ptMinPosition = POINT{-1, -1};
  wp->ptMaxPosition = POINT{-1, -1};
  wp->rcNormalPosition = RECT{normal.left(), normal.top(), normal.left() + normal.width(), normal.top() + normal.height()};
  return TRUE;
}

BOOL SetWindowPlacement(HWND hwnd, const WINDOWPLACEMENT* wp) {
  if (!LiveWindow(hwnd) || wp == nullptr || hwnd->parent != nullptr) return FALSE;
  const RECT& n = wp->rcNormalPosition;
  QRect normal = OnScreen(QRect(n.left, n.top, n.right - n.left, n.bottom - n.top));
  QWidget* host = hwnd->host;
  if (host->isMaximized() || host->isMinimized()) host->showNormal();
  SetWindowPos(hwnd, nullptr, normal.left(), normal.top(), normal.width(), normal.height(),
               SWP_NOZORDER | SWP_NOACTIVATE);
  int cmd = static_cast<int>(wp->showCmd);
  switch (cmd) {
    case SW_HIDE: ShowWindow(hwnd, SW_HIDE); break;
    case SW_SHOWMAXIMIZED: ShowWindow(hwnd, SW_SHOWMAXIMIZED); break;
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: ShowWindow(hwnd, SW_SHOWNORMAL); break;
    default: ShowWindow(hwnd, cmd == SW_SHOWNA || cmd == SW_SHOWNOACTIVATE ? cmd : SW_SHOWNORMAL); break;
  }
  return LiveWindow(hwnd) ? TRUE : FALSE;
}

HWND GetCapture() {
  if (!LiveWindow(gCaptureWindow)) gCaptureWindow = nullptr;
  return gCaptureWindow;
}

HWND SetCapture(HWND hwnd) {
  HWND old = GetCapture();
  if (!LiveWindow(hwnd)) return old;
  if (old != nullptr && old != hwnd) {
    if (old->widget != nullptr) old->widget->releaseMouse();
    SendMessage(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
  }
  gCaptureWindow = hwnd;
  // Qt grabs only a shown widget; a hidden window still counts as the capture window.
  if (hwnd->widget != nullptr && hwnd->widget->isVisible()) hwnd->widget->grabMouse();
  return old;
}

BOOL ReleaseCapture() {
  HWND old = GetCapture();
  gCaptureWindow = nullptr;
  if (old != nullptr) {
    if (old->widget != nullptr) old->widget->releaseMouse();
    SendMessage(old, WM_CAPTURECHANGED, 0, 0);
  }
  return TRUE;
}
