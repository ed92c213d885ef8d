// The part view window: the MDI client and the one "PartView" child, its window procedure with the
// interaction modes, the screen-sized off-screen picture it paints from, rubber bands and scrolling.
#pragma once
#include "kernel/list.h"
#include "kernel/vec.h"
#include "platform/message.h"
#include "platform/types.h"
#include "resources/message_ids.h"

// Interaction modes are the frame's prompt mode: the string id of the prompt the status bar shows
// (kPrompt... in resources/message_ids.h).
// The select modes behave alike and differ only in what was under the cursor.
bool IsSelectMode(int mode);

// Private messages of the part view: print the drawing (the title names it); start a zoom window.
inline constexpr UINT kMsgPrintPartView = WM_USER;
inline constexpr UINT kMsgZoomWindow = WM_USER + 1;
// The MDI client's child id and its children's first id.
inline constexpr int kMdiClientId = 2;
inline constexpr UINT kFirstMdiChildId = 3100;
// The timer that repeats the edge auto-scroll while the button stays held at the edge.
inline constexpr std::uintptr_t kAutoScrollTimerId = 2;
inline constexpr UINT kAutoScrollPeriodMs = 50;
// Cursor resources.
inline constexpr int kCursorRotate = 104, kCursorRotateOther = 105, kCursorBrakeFirst = 106,
                     kCursorBrakeLast = 113, kCursorZoom = 139, kCursorPlacing = 144;

struct PartViewRubberBand {
  POINT anchor;
  int active;
  RECT rect;  // normalised, as last drawn
};

struct PartViewState {
  HWND window;  // the part view; null while none exists
  HDC windowDc;  // the class device context, kept for the window's life
  HDC memoryDc;
  HBITMAP bitmap;  // screen-sized, selected into memoryDc
  HGDIOBJ oldBitmap;
  int savedMode;   // the steady mode restored after paints, focus changes, menus and drops
  int lastMouseMode;  // the mode the previous mouse move met (entering placing is noticed by it)
  int buttonDown;  // a left press in the part view was seen and not yet released
  int busy;
  HCURSOR sizeCursor, ibeamCursor, arrowCursor, waitCursor, zoomCursor, placingCursor;
  HCURSOR rotateCursor;  // loaded while Ctrl is held during placing; null otherwise
  HCURSOR currentCursor; // the cursor the view shows, which the frame re-applies
  HCURSOR pressCursor;   // the cursor a zoom or selection band or a Ctrl press put aside
  HCURSOR createCursor;  // the cursor current when the view was made, given back at the end
  int rotationDirection; // toggled at each Ctrl release while placing: right-click steps turn negative
  int shiftMirror;       // Shift is held while placing: the tool works from the other side
  int ctrlRotate;        // a Ctrl press while placing was acted on (the rotate cursor is up)
  PartViewRubberBand band;
  // Kept in step with the mouse for the placement feedback: the point the feedback was last put,
  // the operation's extent from it and whether the extent is locked (an extent drag is under way).
  Vec3 keptPoint;
  Vec3 extent;
  int extentLock;
  int feedbackShown;  // an inverted outline of the placement or drag feedback is on the screen
  int autoScrollTimer;  // the auto-scroll timer runs
};
extern PartViewState gPartView;
void PartViewStateReset();  // forgets the window and its surfaces without freeing them (tests)

// The MDI client of the frame: 0, or 2 with "Window creation failed!" shown.
int CreateMDIClient(HWND frame, HINSTANCE instance);
// Between the tool bar and the message list (when shown) and the status bar.
void LayoutMDIClient(HWND frame);
// The part view titled by the document, maximised by "Maximize Children"; shown and focused.
HWND CreatePartView(const char* title);
LRESULT PartViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// The model rendered into the off-screen picture; 0 when there is no surface or model.
int RefreshPartImage(int repaint, int rectangles);
// The picture copied to the window over the paint rectangle, highlight and markers on top.
void PaintPartView(HWND window, HDC dc, HDC memoryDc, const RECT* paint, int partial, int markers);
// Whether a paint of the rectangle is partial: anything but one reaching the client's bottom and
// ending within the frame border width of its right edge.
int IsPartialPaint(const RECT* paint, const RECT* client, int frameWidth);
int BuildBlankFromStock(const struct StockRecord* stock);

// The inverted rubber band: start anchors it at the point; otherwise the previous rectangle is
// drawn again (erased) and the new one drawn unless end, which ends the band.
void DrawRubberBand(HWND window, HDC dc, POINT point, RECT* rect, int start, int end);
// One line of scrolling towards each client edge the point lies within 3 pixels of; the arrow
// directions used (bits 1 left, 2 right, 4 up, 8 down), 0 when none. The caller's timer repeats it.
int AutoScrollAtEdge(HWND window, WPARAM keys, POINT* point);
// The arrow keys' scrolling: a line, or a page with ctrl.
void ScrollByKey(HWND window, int key, int ctrl);

// The mode set and its prompt shown in the status bar's prompt pane.
void SetPartViewMode(int mode);
int PartViewMode();
// The steady mode set from outside the view's own input (a part opened): the mode and the mode
// that paints and focus changes return to, so that a focus the view took meanwhile keeps no other.
void SettlePartViewMode(int mode);
void ShowPrompt();
// A context menu of the part view tracked at a client point: a chosen item reaches the view as
// its command; a dismissed menu gives the steady mode back. The chosen id, 0 when dismissed.
UINT TrackPartViewMenu(HWND window, HMENU popup, POINT client);

// Fills the document's, the rebuild's and the settings' entries that the part view provides and
// installs its refresh in the view set-up; called once by the frame at start-up.
void RegisterPartViewLinks();
