// The DISPLAY and PAN_ZOOM dialogs' rules, apart from their controls: the texts they show, the
// speed bar, the field checks, storing the fields, and the results they end with.
#pragma once
#include "platform/types.h"

// DISPLAY control ids.
constexpr int kDispShowGrid = 1044;
constexpr int kDispGridSpacing = 1129;
constexpr int kDispCoordinateFrame = 1172;
constexpr int kDispTangent = 1042;
constexpr int kDispCentroid = 1167;
constexpr int kDispCrosshair = 1046;
constexpr int kDispLineThickness = 1128;
constexpr int kDispFontSize = 1237;
constexpr int kDispWatchOnLoad = 1165;
constexpr int kDispBrakesOnly = 1182;
constexpr int kDispSpeedBar = 1166;
constexpr int kDispFolded = 1127;
constexpr int kDispUnfolded = 1189;
constexpr int kDispViewCombo = 1168;
constexpr int kDispCurrentOnly = 1162;
constexpr int kDispColors = 3;
constexpr int kDispPanZoom = 1169;
constexpr int kDispSaveSettings = 1164;
constexpr int kDispHelpContext = 19;
// PAN_ZOOM control ids.
constexpr int kPanPageField = 1232;
constexpr int kPanScrollField = 1233;
constexpr int kZoomPageField = 1234;
constexpr int kZoomIncrementField = 1235;
constexpr int kZoomBorderField = 1236;
constexpr int kZoomLimitField = 1237;
constexpr int kPanZoomHelpContext = 28;
constexpr int kSpeedBarMax = 2000;

struct DisplayFields {
  int gridOn;
  char gridSpacing[64];  // display units
  int coordinateFrame;
  int tangent;
  int centroid;
  int crosshair;
  char lineThickness[64];  // inches or millimetres
  char fontSize[64];
  int watchOnLoad;
  int brakesOnly;
  int speed;  // the scroll bar: 0..2000, 2000 - animation delay
  int unfolded;
  int view;  // the combo's selection
  int currentOnly;
};

struct DisplayDialogState {
  int savedDelay;        // what Cancel puts back
  int savedCurrentOnly;
  int changed;           // a drawn option changed
  int colorsChanged;
  int panZoomChanged;
  int stored;            // Save Settings stored the fields
  char shownGrid[64];    // the texts that stand for the values in force
  char shownLine[64];
};

void BeginDisplayDialog(DisplayFields* fields, DisplayDialogState* state);
// The speed bar moved to position (held within 0..2000): the delay is 2001 - position, at once.
void SetDisplaySpeed(DisplayFields* fields, int position);
// The first bad field in the order line thickness, grid spacing, font size; 0 when all are good.
int CheckDisplayFields(const DisplayFields& fields);
int CheckDisplayField(const DisplayFields& fields, int id);
void StoreDisplayFields(const DisplayFields& fields, DisplayDialogState* state);
// OK: checks (the first bad field's id in *badField, and -1), stores, writes, gives 1 when the part
// view must be drawn again, else 0.
int OkDisplayDialog(const DisplayFields& fields, DisplayDialogState* state, int* badField);
// Save Settings: the first bad field's id, or 0 when stored and written in full.
int SaveDisplayFromDialog(const DisplayFields& fields, DisplayDialogState* state);
// Cancel or closing: the delay and the session-only flag as last saved; 1 when what was stored,
// or new colours or pan and zoom steps, need the part view drawn again.
int CancelDisplayDialog(DisplayDialogState* state);

struct PanZoomFields {
  char panPage[16];
  char panScroll[16];
  char zoomPage[16];
  char zoomIncrement[16];
  char border[16];
  char limit[16];
};
// Loads the six values and shows each "%-5d".
void BeginPanZoomDialog(PanZoomFields* fields);
// OK: every field that reads within its bounds is taken, any other keeps its value silently;
// written (the border at most 100). Returns 1.
int OkPanZoomDialog(const PanZoomFields& fields);

// The Options/Display command: runs DISPLAY over the frame; 1 when the part view must be drawn again.
int DoDisplayOptions(HWND frame);
// PAN_ZOOM from DISPLAY: 1 after OK, 2 after Cancel.
int PanZoomDialog(HWND owner);
LRESULT DisplayMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT PanZoomMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
