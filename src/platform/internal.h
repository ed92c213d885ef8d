// The layer's own records behind the handles, shared by its files (never included outside src/platform):
// window classes, windows with the Qt widget behind each, and the hooks that controls, dialogs and MDI use.
#pragma once
#include <QCursor>
#include <QImage>
#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QString>
#include <QWidget>
#include <string>
#include <vector>

#include "platform/cp1252.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/message.h"
#include "platform/types.h"
#include "platform/window.h"

// Makes the Qt widget of a new window of a class the layer implements itself (controls, MDI).
// The widget must be a child of parent (or top-level when parent is NULL); the layer registers it.
using WidgetFactory = QWidget* (*)(HWND hwnd, QWidget* parent);

struct ClassRecord {
  std::string name;  // as registered; compared without case
  std::string menuName;
  WNDCLASS wc{};  // lpszClassName and lpszMenuName point into the strings above
  ATOM atom = 0;
  std::vector<BYTE> extra;      // cbClsExtra bytes
  DcObject* classDC = nullptr;  // CS_CLASSDC: one DC for every window of the class
  WidgetFactory makeWidget = nullptr;
  // The widgets of this class's windows' children whose class brings none (the MDI client's
  // children live in frames of their own).
  WidgetFactory makeChildWidget = nullptr;
  bool system = false;  // registered by the layer, found from any module
};

struct WindowObject {
  ClassRecord* cls = nullptr;
  WNDPROC proc = nullptr;
  HWND parent = nullptr;  // WS_CHILD windows only
  HWND owner = nullptr;   // top-level windows only
  std::vector<HWND> children;  // Z order, topmost first (a new child goes to the bottom)
  DWORD style = 0;
  DWORD exStyle = 0;
  std::uintptr_t id = 0;  // child windows
  HMENU menu = nullptr;   // top-level windows
  HINSTANCE instance = nullptr;
  std::string text;  // Windows-1252
  std::vector<BYTE> extra;  // cbWndExtra bytes
  LONG_PTR userData = 0;
  QWidget* widget = nullptr;  // shows the window; the client area is inside it by nonClient
  QWidget* host = nullptr;    // placed in the parent: the widget, or a container around it (MDI)
  bool emulated = false;      // a WindowWidget: retained surface, our update region and WM_PAINT
  QImage surface;             // client-sized, RGB32, device pixel ratio 1
  QRegion update;             // client coordinates
  bool eraseNeeded = false;
  bool paintBegun = false;  // BeginPaint was called while WM_PAINT was being dispatched
  DcObject* ownDC = nullptr;  // CS_OWNDC
  QMargins nonClient;         // border, menu bar, scroll bars around the client, in widget pixels
  QSize clientSize;           // as last reported with WM_SIZE
  QPoint lastPos{-1000000, -1000000};  // window position as last reported with WM_MOVE
  bool created = false;       // WM_CREATE succeeded
  bool destroying = false;
  void* extension = nullptr;  // state of the control, dialog or MDI code that implements the window
  void (*freeExtension)(HWND) = nullptr;
};

// Cursors and icons (HICON is the same record): the Qt cursor and the picture it came from.
struct CursorObject {
  QCursor cursor;
  QImage image;
  bool shared = false;  // system and resource cursors are never destroyed
};
HCURSOR NewCursorObject(const QCursor& cursor, const QImage& image, bool shared);
// Frees a shared cursor or icon whose module's resources go away (a freed library, a test reset).
void DestroySharedCursor(HCURSOR cursor);

// A live window, or NULL for NULL, a destroyed window or a foreign value.
WindowObject* LiveWindow(HWND hwnd);
// The window a widget shows, looking through its Qt parents; NULL when none is ours.
HWND WindowOfWidget(const QWidget* widget);
// Registers the layer's own classes (CreateWindow finds them from any module).
ATOM RegisterSystemClass(const WNDCLASS& wc, WidgetFactory factory, WidgetFactory childFactory = nullptr);
// The window's client rectangle inside its widget.
QRect ClientRectInWidget(HWND hwnd);
QPoint ClientToGlobal(HWND hwnd, QPoint client);
// Called when the non-client margins change (menu bar, scroll bars): lays the client out again.
void SetNonClient(HWND hwnd, QMargins margins);
// All our live top-level windows, topmost first.
std::vector<HWND> TopLevelWindows();
void RaiseTopLevel(HWND hwnd);  // to the front of the top-level Z order
// Activation of a top-level window as Qt reports it: WM_ACTIVATE to the old and the new.
void NoteActivation(HWND top, bool active);
void ResetFocus();
// Top-level ancestor (the window itself when it is top-level).
HWND TopLevelOf(HWND hwnd);
// Brings the record in line after Qt moved or resized the widget (user, window manager).
void SyncGeometryFromWidget(HWND hwnd);
// Called by a widget when Qt's focus arrived at it without SetFocus (user click in a control).
void FocusArrived(HWND hwnd);
// The system brush index of a class brush written as (HBRUSH)(COLOR_xxx + 1), or -1.
int SysColorIndexOfBrush(HBRUSH brush);

// Posts an input message; consecutive mouse moves to one window replace each other.
void PostInputMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam, DWORD character);
void NoteWindowDestroyed(HWND hwnd);  // drops its queued messages and timers
void WakeMessageLoop();

// Painting: new surface after a size change (keeps the old pixels, invalidates as the class asks).
void ResizeSurface(HWND hwnd, QSize client, bool redrawAll);
// Schedules Qt to show the changed part of the surface (client coordinates).
void SurfaceChanged(HWND hwnd, const QRect& client);
// Windows that need WM_PAINT, parents first.
HWND FindWindowToPaint(HWND filter);
void ReleaseWindowDCs(HWND hwnd);

// Mouse and cursor: the WM_SETCURSOR chain for a window under the pointer, and the routing that
// ClipCursor imposes. Called by every widget the layer shows (controls included).
void SendSetCursor(HWND hit, UINT mouseMessage);
HWND ConfiningWindow();  // the window that holds the ClipCursor rectangle, or NULL
QPoint ClampToCursorClip(QPoint global);
void SetLogicalCursorPos(QPoint global);
void ApplyCurrentCursor(HWND hover);
void NoteHoverWindow(HWND hwnd);

// Keyboard: the filter installed on the application (hook first, then our windows' messages).
void InstallInputFilter();
void RemoveInputFilter();
int VirtualKeyOf(int qtKey, Qt::KeyboardModifiers modifiers);
// Keys for our windows whose widget is not emulated (controls): the router may queue the key as its
// message and keep the event to hand back when the message is dispatched; true when it did.
class QKeyEvent;
using ControlKeyRouter = bool (*)(HWND hwnd, QWidget* receiver, QKeyEvent* event, UINT message, WPARAM vk,
                                  LPARAM lParam, DWORD character);
void SetControlKeyRouter(ControlKeyRouter router);
// Hands a queued key back to the widget it was meant for; the filter and the hook stay out of it.
void RedeliverKey(QWidget* receiver, QKeyEvent* event);
WPARAM MouseKeyState(Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers);
void NoteModifiers(Qt::KeyboardModifiers modifiers);
void NoteMouseButtons(Qt::MouseButtons buttons);

// The screen as drawing sees it (a test may set it): pixels and logical pixels per inch.
QSize ScreenPixels();
QSize LogicalPixelsPerInch();


// Module resets for tests (each module's state back to its start).
void ResetWindows();
void ResetMessages();
void ResetGdi();
void ResetCursors();
void FreeAllCursors();  // at the end of the process
void ResetInput();

// The Qt widget of our own windows: shows the surface and turns Qt input into messages.
class WindowWidget : public QWidget {
 public:
  WindowWidget(HWND hwnd, QWidget* parent);
  HWND hwnd;

 protected:
  void paintEvent(QPaintEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;
  void moveEvent(QMoveEvent* event) override;
  void closeEvent(QCloseEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void focusInEvent(QFocusEvent* event) override;
  bool focusNextPrevChild(bool next) override;
  bool event(QEvent* event) override;
};
// Mouse input from any widget of ours, turned into a message for the right window.
void DeliverMouse(HWND receiver, QMouseEvent* event, UINT message);
