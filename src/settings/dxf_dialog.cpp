// The DXF_OUT and DIRECTORIES dialogs' rules, apart from their controls: the texts they show, the
// layer switch with its name rule, the field checks, and what OK stores.
#include "settings/dxf_dialog.h"

#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "settings/environment.h"
#include "settings/dialog_helpers.h"
#include "settings/units.h"

namespace {

// Holds the logic of the DXF output and directories dialogs without touching a window.
// BeginDxfDialog copies the layers into a working array, SwitchDxfLayer moves the shown layer in
// and out of it, and OkDxfDialog copies the array back and saves. Decimals and text height skip
// the working copy: TakeDxfField writes them straight into gDxfOptions. Directories are taken one
// after another and saved once the last has passed.
bool IsNameDelimiter(char c) { return c && std::strchr(" \t.;\n:'\"", c) != nullptr; }

void ShowLayer(DxfFields* f, const DxfDialogState& s) {
  const DxfLayerOption& layer = s.layers[s.current];
  f->layer = s.current;
  f->exclude = layer.exclude;
  CopyFieldText(f->name, static_cast<int>(sizeof f->name), layer.name);
  // The combo counts from 0 and colours from 1: colour 5 is shown as entry 4, and
  // StoreLayerControls adds the 1 back.
  f->colour = layer.colour - 1;
}

void StoreLayerControls(const DxfFields& f, DxfDialogState* s) {
  // The target is s->current, not f.layer, because the controls belong to the layer shown last.
  DxfLayerOption& layer = s->layers[s->current];
  layer.exclude = f.exclude ? 1 : 0;
  char name[32];
  // An empty name could not be read back: the layer keeps the one it had.
  if (CutDxfLayerName(f.name, name, sizeof name)) CopyFieldText(layer.name, static_cast<int>(sizeof layer.name), name);
  int colour = f.colour + 1;
  // An index of -1, no selection, gives 0 and is raised to 1; an index of 9 gives 10 and is
  // lowered to 9.
  layer.colour = colour < 1 ? 1 : (colour > kDxfColourCount ? kDxfColourCount : colour);
}

bool Metric() { return GetUnits() == 1; }

}  // namespace

void BeginDxfDialog(DxfFields* f, DxfDialogState* s) {
  const DxfOptions& d = gDxfOptions;
  // Layer edits go to this copy, so leaving without OK keeps the layers in gDxfOptions as they
  // were.
  std::memcpy(s->layers, d.layers, sizeof s->layers);
  s->current = 0;
  f->comments = d.comments;
  std::snprintf(f->decimals, sizeof f->decimals, "%d", static_cast<int>(d.decimals));
  if (Metric()) {
    FormatFixed(f->textHeight, sizeof f->textHeight, d.textHeight * 25.4, 4, 2);
  } else {
    FormatFixed(f->textHeight, sizeof f->textHeight, d.textHeight, 2, 4);
  }
  // Remembers the height as shown, so TakeDxfField can tell an edited text from an untouched one.
  CopyFieldText(s->shownHeight, static_cast<int>(sizeof s->shownHeight), f->textHeight);
  ShowLayer(f, *s);
}

// " MY.LAYER" gives "MY": the blank is skipped and the point ends the name. The delimiter test
// says no to NUL, so both loops stop at the end of the text. The size - 1 limit keeps room for the
// terminator.
bool CutDxfLayerName(const char* text, char* out, int size) {
  if (!text || size <= 0) return false;
  while (IsNameDelimiter(*text)) ++text;
  int n = 0;
  while (text[n] && !IsNameDelimiter(text[n]) && n < 31 && n < size - 1) ++n;
  std::memcpy(out, text, static_cast<std::size_t>(n));
  out[n] = '\0';
  return n > 0;
}

void SwitchDxfLayer(DxfFields* f, DxfDialogState* s, int layer) {
  // Also turns away the -1 of a combo without selection, before anything is stored.
  if (layer < 0 || layer >= kDxfLayerCount) return;
  // Must come before s->current changes, or the old layer's values would land in the new one.
  StoreLayerControls(*f, s);
  s->current = layer;
  ShowLayer(f, *s);
}

// The height limits apply to the text as typed, so 200 means millimetres in metric units and
// inches otherwise. Other ids count as good.
int CheckDxfField(const DxfFields& f, int id) {
  std::int32_t i = 0;
  double x = 0;
  if (id == kDxfDecimals) return ParseIntField(f.decimals, 4, 15, &i);
  if (id == kDxfTextHeight) return ParseRealField(f.textHeight, 0.001, 200, &x);
  return 1;
}

// An untouched height is skipped: the text shown is rounded, and parsing it back could replace a
// more exact stored value. A metric 2.54 is stored as 0.1 inch.
int TakeDxfField(const DxfFields& f, DxfDialogState* s, int id) {
  if (!CheckDxfField(f, id)) return 0;
  if (id == kDxfDecimals) {
    ParseIntField(f.decimals, 4, 15, &gDxfOptions.decimals);
  } else if (id == kDxfTextHeight && std::strcmp(f.textHeight, s->shownHeight) != 0) {
    double v = gDxfOptions.textHeight;
    ParseRealField(f.textHeight, 0.001, 200, &v);
    gDxfOptions.textHeight = Metric() ? v * kMillimetreToInch : v;
    CopyFieldText(s->shownHeight, static_cast<int>(sizeof s->shownHeight), f.textHeight);
  }
  return 1;
}

int OkDxfDialog(const DxfFields& f, DxfDialogState* s, int* badField) {
  int bad = 0;
  // Both fields are checked before anything is stored, so a refusal here leaves the options alone.
  for (int id : {kDxfDecimals, kDxfTextHeight}) {
    if (!CheckDxfField(f, id)) {
      bad = id;
      break;
    }
  }
  if (badField) *badField = bad;
  if (bad) return -1;
  StoreLayerControls(f, s);
  std::memcpy(gDxfOptions.layers, s->layers, sizeof s->layers);
  gDxfOptions.comments = f.comments ? 1 : 0;
  TakeDxfField(f, s, kDxfDecimals);
  TakeDxfField(f, s, kDxfTextHeight);
  SaveDxfOptions();
  return 1;
}

void BeginDirectoriesDialog(DirectoryFields* f) {
  CopyFieldText(f->files, static_cast<int>(sizeof f->files), gDirectories.files);
  CopyFieldText(f->backup, static_cast<int>(sizeof f->backup), gDirectories.backup);
  CopyFieldText(f->fabricator, static_cast<int>(sizeof f->fabricator), gDirectories.fabricator);
  CopyFieldText(f->libraries, static_cast<int>(sizeof f->libraries), gDirectories.libraries);
}

int OkDirectoriesDialog(DirectoryFields* f, int* stoppedAt) {
  struct Step {
    int id;
    char* field;
    char* value;
  } steps[] = {{kDirFiles, f->files, gDirectories.files},
               {kDirBackup, f->backup, gDirectories.backup},
               {kDirFabricator, f->fabricator, gDirectories.fabricator},
               {kDirLibraries, f->libraries, gDirectories.libraries}};
  if (stoppedAt) *stoppedAt = 0;
  for (const Step& step : steps) {
    char path[kDirectorySize];
    CopyFieldText(path, static_cast<int>(sizeof path), step.field);
    for (char* p = path; *p; ++p) {
      if (*p == '\\') *p = '/';
    }
    StripTrailingSeparator(path);
    // Stored ahead of the check: after a stop, this path and the earlier ones keep their new text
    // in memory, while SaveDirectories is not reached.
    CopyFieldText(step.value, static_cast<int>(kDirectorySize), path);
    if (EnsureDirectory(path) < 0) {
      if (stoppedAt) *stoppedAt = step.id;
      return 0;
    }
  }
  SaveDirectories();
  return 1;
}
