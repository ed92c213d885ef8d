// The Qt widget behind each of our own windows: Qt's paint only copies the retained surface; input,
// resizing, closing and activation become the window's messages.
#include <QCloseEvent>
#include <QMouseEvent>
#include <QPainter>

#include "platform/internal.h"

// Connects one Qt widget to its window: paintEvent draws the frame and copies the surface, while
// the other handlers turn Qt events into messages or geometry updates. The attributes set here
// stop Qt from clearing the background, so painting has to cover the widget itself, and mouse
// tracking brings moves with no button held. Handlers that use hwnd check LiveWindow first, since
// DestroyTree clears hwnd while the widget still waits for its deferred deletion.
WindowWidget::WindowWidget(HWND h, QWidget* parent) : QWidget(parent), hwnd(h) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setAttribute(Qt::WA_NoSystemBackground);
  setAttribute(Qt::WA_InputMethodEnabled, false);
  setMouseTracking(true);
  setFocusPolicy(Qt::NoFocus);  // focus moves only by SetFocus, as in the platform
}

void WindowWidget::paintEvent(QPaintEvent*) {
  if (!LiveWindow(hwnd)) return;
  QPainter p(this);
  QRect client = ClientRectInWidget(hwnd);
  const QMargins& m = hwnd->nonClient;
  if (!m.isNull()) {
    // Clipping to the widget minus the client area keeps the face colour off the pixels the
    // surface fills below.
    QRegion frame = QRegion(rect()) - QRegion(client);
    p.setClipRegion(frame);
    COLORREF face = GetSysColor(COLOR_BTNFACE);
    p.fillRect(rect(), QColor(GetRValue(face), GetGValue(face), GetBValue(face)));
    // drawRect with a one-pixel pen reaches one pixel beyond the rectangle's size, so shrinking it
    // keeps the right and bottom lines inside the widget.
    QRect r = rect().adjusted(0, 0, -1, -1);
    if (hwnd->style & (WS_BORDER | WS_DLGFRAME)) {
      p.setPen(Qt::black);
      p.drawRect(r);
      r.adjust(1, 1, -1, -1);
    }
    if (hwnd->exStyle & WS_EX_CLIENTEDGE) {
      QRect e = client.adjusted(-2, -2, 1, 1);
      p.setPen(QColor(128, 128, 128));
      p.drawLine(e.topLeft(), e.topRight());
      p.drawLine(e.topLeft(), e.bottomLeft());
      p.setPen(Qt::white);
      p.drawLine(e.bottomLeft(), e.bottomRight());
      p.drawLine(e.topRight(), e.bottomRight());
    }
    p.setClipping(false);
  }
  p.drawImage(client.topLeft(), hwnd->surface);
}

void WindowWidget::resizeEvent(QResizeEvent*) {
  if (LiveWindow(hwnd)) SyncGeometryFromWidget(hwnd);
}

void WindowWidget::moveEvent(QMoveEvent*) {
  if (LiveWindow(hwnd)) SyncGeometryFromWidget(hwnd);
}

void WindowWidget::closeEvent(QCloseEvent* event) {
  // The window closes only if its procedure lets it: the close arrives as the system command.
  event->ignore();
  // Posted, not sent, so the window procedure runs after this Qt handler has returned.
  if (LiveWindow(hwnd) && !hwnd->destroying) PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}

namespace {

// Gives 0 for buttons without a message, such as the side buttons; the callers then drop the
// event.
UINT ButtonMessage(Qt::MouseButton b, UINT left, UINT right, UINT middle) {
  switch (b) {
    case Qt::LeftButton: return left;
    case Qt::RightButton: return right;
    case Qt::MiddleButton: return middle;
    default: return 0;
  }
}

}  // namespace

void WindowWidget::mousePressEvent(QMouseEvent* e) {
  UINT m = ButtonMessage(e->button(), WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN);
  if (m != 0 && LiveWindow(hwnd)) DeliverMouse(hwnd, e, m);
}

void WindowWidget::mouseReleaseEvent(QMouseEvent* e) {
  UINT m = ButtonMessage(e->button(), WM_LBUTTONUP, WM_RBUTTONUP, WM_MBUTTONUP);
  if (m != 0 && LiveWindow(hwnd)) DeliverMouse(hwnd, e, m);
}

// Qt reports the second press of a double click here and not in mousePressEvent, so the sequence
// delivered is down, up, double click, up.
void WindowWidget::mouseDoubleClickEvent(QMouseEvent* e) {
  UINT m = ButtonMessage(e->button(), WM_LBUTTONDBLCLK, WM_RBUTTONDBLCLK, WM_MBUTTONDBLCLK);
  if (m != 0 && LiveWindow(hwnd)) DeliverMouse(hwnd, e, m);
}

void WindowWidget::mouseMoveEvent(QMouseEvent* e) {
  if (LiveWindow(hwnd)) DeliverMouse(hwnd, e, WM_MOUSEMOVE);
}

void WindowWidget::focusInEvent(QFocusEvent* e) { QWidget::focusInEvent(e); }

bool WindowWidget::focusNextPrevChild(bool) { return false; }  // Tab is a key like any other

bool WindowWidget::event(QEvent* e) {
  // Activation belongs to windows without a parent. The base class still gets the event
  // afterwards, since it is what dispatches to the handlers above.
  if (LiveWindow(hwnd) && hwnd->parent == nullptr) {
    if (e->type() == QEvent::WindowActivate) NoteActivation(hwnd, true);
    else if (e->type() == QEvent::WindowDeactivate) NoteActivation(hwnd, false);
    else if (e->type() == QEvent::WindowStateChange) SyncGeometryFromWidget(hwnd);
  }
  return QWidget::event(e);
}
