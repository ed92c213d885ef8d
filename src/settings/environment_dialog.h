// The ENVIRONMENT dialog's rules, apart from its controls: the texts it shows, the in-place units
// switch, the field checks in their order, storing the fields, and the result it ends with.
#pragma once
#include "platform/types.h"

// Control ids.
constexpr int kEnvUnitsCombo = 1131;
constexpr int kEnvNibble = 1138;
constexpr int kEnvRectangular = 1160;
constexpr int kEnvPolar = 1161;
constexpr int kEnvSnapOn = 1134;
constexpr int kEnvLinearLabel = 1169;
constexpr int kEnvLinearSnap = 1135;
constexpr int kEnvRadialSnap = 1136;
constexpr int kEnvMajorRotation = 1132;
constexpr int kEnvMinorRotation = 1133;
constexpr int kEnvSaveWindows = 1163;
constexpr int kEnvCurrentOnly = 1162;
constexpr int kEnvSmartReferences = 1170;
constexpr int kEnvSaveSettings = 1164;
constexpr int kEnvHelpContext = 21;

// The dialog's controls as values: check boxes and radios 0/1, edits as text.
struct EnvironmentFields {
  int units;  // the combo's selection: 0 English, 1 metric
  char nibble[64];
  int polar;
  int snapOn;
  char linearSnap[64];  // in the display units
  char radialSnap[64];
  char majorRotation[64];
  char minorRotation[64];
  int saveWindowPositions;
  int currentOnly;
  int smartReferences;
};

struct EnvironmentDialogState {
  int workingUnits;      // the units the linear field is shown in
  int savedCurrentOnly;  // what Cancel puts back
  int rebuild;           // the nibble overlap changed
  int redraw;            // the snap mode, spacing or radial step changed
  int stored;            // Save Settings stored the fields: Close must report them
  // The texts as last shown: a real field the user did not touch keeps its exact value, rather
  // than the value of its rounded text.
  char shownLinear[64];
  char shownRadial[64];
  char shownMajor[64];
  char shownMinor[64];
};

// Initialisation: the fields from the values in force, and the state's copies.
void BeginEnvironmentDialog(EnvironmentFields* fields, EnvironmentDialogState* state);
// The linear field's label: "Linear (inches)" or "Linear (mm)".
void LinearSnapLabel(int units, char* out, int size);
// The units combo changed: the linear field is converted in place (in the format of the units in
// force before the change), and the new units are in force at once. Returns 1 when they changed.
int SwitchEnvironmentUnits(EnvironmentFields* fields, EnvironmentDialogState* state, int units);
// The first bad field in the order nibble, linear, major, minor, radial; 0 when all are good.
int CheckEnvironmentFields(const EnvironmentFields& fields);
// A field checked on its own as the focus leaves it; 1 when good (controls without a check too).
int CheckEnvironmentField(const EnvironmentFields& fields, int id);
// Takes checked fields into the values in force and sets the rebuild and redraw flags.
void StoreEnvironmentFields(const EnvironmentFields& fields, EnvironmentDialogState* state);
// OK: 1 rebuild, 2 redraw, 0 nothing.
int EnvironmentResult(const EnvironmentDialogState& state);
// OK: checks (the first bad field's id in *badField, and -1), stores, writes (only Current Only
// in session-only mode) and gives the result.
int OkEnvironmentDialog(const EnvironmentFields& fields, EnvironmentDialogState* state, int* badField);
// Save Settings: check and store, write everything (even for this session only), keep the dialog open.
// The first bad field's id, or 0 when saved.
int SaveEnvironmentFromDialog(const EnvironmentFields& fields, EnvironmentDialogState* state);
// Cancel or closing: the session-only flag as it was last saved; the result of what was stored.
int CancelEnvironmentDialog(EnvironmentDialogState* state);

// The Options/Environment command: runs ENVIRONMENT over the frame. 1 when the nibble overlap
// changed (the part must be rebuilt), 2 when only the snap changed (redraw), 0 otherwise.
int DoEnvironmentOptions(HWND frame);
LRESULT EnvironmentMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
