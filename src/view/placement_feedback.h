// Placing an operation: the tool's outline following the cursor as inverted feedback, snapped,
// stretched by a drag, turned and mirrored, the datum jump; placing pasted operations.
#pragma once
#include "kernel/list.h"
#include "kernel/vec.h"
#include "platform/types.h"
#include "records/document_records.h"
#include "records/placement_record.h"

struct Curve3D;

// What placing needs of the tool bar and status bar above the view; null entries give the
// defaults (a right-angle bend, no coordinates shown).
struct PlacingLinks {
  double (*brakeAngle)();  // the tool bar's bend angle, radians
  void (*showCoordinates)(const Vec3* relative, int polar);
  void (*showSelectedPosition)();
};
extern PlacingLinks gPlacingLinks;

// The placement state beside the part view's kept point, extent, extent lock and feedback flag.
struct PlacementFeedbackState {
  Curve3D* currentOutline;   // the outline drawn as placement feedback (owned)
  Vec3 drawnPoint, drawnNormal;  // where the shown outline's cursor mark was drawn
  List* dragOutlines;        // of Curve3D*, relative to the first pasted start point
  List* drawnDragOutlines;   // their copies at the kept point, on the screen
  Vec3 firstStart;           // the first pasted operation's start point
  POINT lastPixel, lastDragPixel;
  int pixelKnown, dragPixelKnown;
  int busy;                  // adding through the dialog or from a record
  ToolRecord pasteTool;      // the current tool and mode before pasting
  int pasteMode;
  int pasteSaved;
  HCURSOR brakeCursor;       // a loaded rotate cursor of a brake tool; null when none
  PlacementRecord scratch;   // the scratch placement of clicks and dialogs
};
extern PlacementFeedbackState gPlacing;
void PlacementFeedbackReset();  // frees outlines; forgets the paste save (tests)

// The pattern and offset class of the tool's shape word (bits 24 to 27); 0: no extent.
unsigned ExtentClassOf(const ToolRecord* tool);

int CursorToModelPoint(int x, int y, const Vec3* toolDirection, Vec3* point, Vec3* normal, double* offset);
// What both feedback draws start from: the client point (an lParam) on the working plane of the
// tool; false when erasing or off the plane (*point then stays the kept point).
bool FeedbackPoint(LPARAM lParam, const ToolRecord* tool, int erase, Vec3* point, Vec3* normal);
// Whether the feedback at the point must be drawn: its pixel moved from the one remembered, or the
// draw is forced. A forced draw forgets the pixel, so that the next move draws wherever it is.
bool FeedbackPixelMoved(const Vec3* point, POINT* last, int* known, int force);
// One outline drawn inverted with a dotted one-pixel pen: drawn twice, it is gone.
void DrawInvertedOutline(HDC dc, const Curve3D* outline, const Vec3* point, const Vec3* normal);
int DrawPlacementFeedback(HWND window, HDC dc, WPARAM keys, LPARAM point, ToolRecord* tool, int erase, int force);
void RedrawPlacementFeedback();
// Placing ends without the cursor leaving the view (pasted operations to place): the tool's
// outline shown goes with it.
void ErasePlacementFeedback();
// The tool bar ends placing or pasting (the tool let go or another machine, from the menu or a
// key, the cursor still over the view): the outline goes, and pasting is given up as Escape does.
void EndPlacingForToolBar();
int DrawDragFeedback(HWND window, HDC dc, WPARAM keys, LPARAM point, ToolRecord* tool, int erase, int force);
// The cursor's client position as an lParam, and the modifier keys as a mouse message gives them.
LPARAM CursorClientPoint(HWND window);
WPARAM CurrentMouseKeys();
int CursorOverPartView(HWND window);
void SetRotateCursor(HINSTANCE instance, ToolRecord* tool, int mirror);
void WarpCursorToOperation(HWND window, const Vec3* point, ToolRecord* tool, int forward);

int BeginPlacingSelection();
void BuildSelectionOutlines(ToolRecord* tool, PlacementRecord* placement);
void RebuildSelectionOutlines();
void RotateSelectionOutlines(ToolRecord* tool, double angle);
void SnapOffsetToModel(const Vec2* ab, Vec3* out);
void PlaceSelectedOperations(HWND window, HDC dc, WPARAM keys, LPARAM point);
// Escape while pasting: the feedback erased, the paste given up, the saved tool and mode back.
void CancelPlacingSelection(HWND window);
// 0 for null arguments, else 1.
int AddOperationFromRecord(HWND window, ToolRecord* tool, PlacementRecord* placement, WPARAM keys, LPARAM point,
                           int undoContinues);
// The kept point and extent of a record about to be added: its start, and end - start across the
// tool's direction.
void KeepRecordPlace(const PlacementRecord* placement, const ToolRecord* tool);
// Construct/Add Operation...: the Add Operation dialog on a temporary operation at the scratch
// placement; confirmed, the operation is added there (one undo entry); cancelled, nothing changes.
// 0 when refused (a rebuild runs, no tool chosen, nothing could be created), else 1.
int AddOperationByDialog(HWND window);
// Fills the edit links this module provides (placing pasted operations, their references).
void RegisterPlacingLinks();
