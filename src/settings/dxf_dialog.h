// The DXF_OUT and DIRECTORIES dialogs' rules, apart from their controls: the texts they show, the
// layer switch with its name rule, the field checks, and what OK stores.
#pragma once
#include "platform/types.h"
#include "settings/directories.h"
#include "settings/dxf_options.h"

// DXF_OUT control ids.
constexpr int kDxfComments = 1145;
constexpr int kDxfDecimals = 1150;
constexpr int kDxfTextHeight = 1187;
constexpr int kDxfLayerCombo = 1146;
constexpr int kDxfLayerExclude = 1147;
constexpr int kDxfLayerName = 1148;
constexpr int kDxfLayerColour = 1149;
constexpr int kDxfHelpContext = 22;
// DIRECTORIES control ids.
constexpr int kDirFiles = 1142;
constexpr int kDirBackup = 1145;
constexpr int kDirFabricator = 1143;
constexpr int kDirLibraries = 1144;
constexpr int kDirHelpContext = 17;

struct DxfFields {
  int comments;
  char decimals[64];
  char textHeight[64];  // display units
  int layer;            // the layer combo's selection
  int exclude;          // the current layer's controls
  char name[64];
  int colour;  // the colour combo's selection: colour - 1
};

struct DxfDialogState {
  DxfLayerOption layers[kDxfLayerCount];  // the working copy
  int current;
  char shownHeight[64];
};

void BeginDxfDialog(DxfFields* fields, DxfDialogState* state);
// A name as the dialog takes it: leading delimiters skipped, then cut at the first of blank, tab,
// ".", ";", line feed, ":", "'" and '"', at most 31 characters. False when nothing is left.
bool CutDxfLayerName(const char* text, char* out, int size);
// The layer combo changed: the current layer's controls go into the working copy (an empty name
// keeps the layer's name) and the new layer's values are shown.
void SwitchDxfLayer(DxfFields* fields, DxfDialogState* state, int layer);
int CheckDxfField(const DxfFields& fields, int id);
// The focus left the decimals or text height field: a good value is taken at once (for this run).
int TakeDxfField(const DxfFields& fields, DxfDialogState* state, int id);
// OK: the first bad field's id in *badField and -1, else everything stored and written, 1.
int OkDxfDialog(const DxfFields& fields, DxfDialogState* state, int* badField);

struct DirectoryFields {
  char files[kDirectorySize];
  char backup[kDirectorySize];
  char fabricator[kDirectorySize];
  char libraries[kDirectorySize];
};
void BeginDirectoriesDialog(DirectoryFields* fields);
// OK: part files, backup, fabricator and stock data in turn, each taken (one trailing separator
// off) and checked with EnsureDirectory. A Cancel there stops with the id of that field in
// *stoppedAt and 0 (the paths taken before keep their new text); else written and 1.
int OkDirectoriesDialog(DirectoryFields* fields, int* stoppedAt);

// Options/DXF Output and Options/Directories: 1 after OK, 2 after Cancel.
int DoDxfOptions(HWND frame);
int DoDirectoryOptions(HWND frame);
LRESULT DxfOptionsMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DirectoriesMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
