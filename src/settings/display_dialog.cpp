// The DISPLAY and PAN_ZOOM dialogs' rules, apart from their controls: the texts they show, the
// speed bar, the field checks, storing the fields, and the results they end with.
#include "settings/display_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "settings/display.h"
#include "settings/environment.h"
#include "settings/settings_links.h"
#include "settings/dialog_helpers.h"
#include "settings/units.h"

namespace {

// Turns settings into the texts and flags the two dialogs show, and checked fields back into
// settings. The display dialog starts with BeginDisplayDialog, which records in the state what
// Cancel must restore and which texts were shown; OK and Save Settings then check the fields
// before storing and writing them. The speed bar is the exception, changing gDisplay while the
// dialog is still open. Results tell the caller whether the part view needs drawing again. The pan
// and zoom dialog works on gPanZoom and skips bad fields instead of rejecting them.
bool Metric() { return GetUnits() == 1; }

// Raises the flag and never clears it, so one difference among many calls is enough to be
// remembered.
void SetIfChanged(int* value, int next, int* changed) {
  if (*value != next) *changed = 1;
  *value = next;
}

void ShowPercent(char* out, std::size_t size, int value) { std::snprintf(out, size, "%-5d", value); }

void TakePercent(const char* text, int lo, int hi, int* value) {
  // Parsing goes into a local, so a field that fails leaves *value as it was.
  std::int32_t v = 0;
  if (ParseIntField(text, lo, hi, &v)) *value = v;
}

}  // namespace

void BeginDisplayDialog(DisplayFields* f, DisplayDialogState* s) {
  const DisplaySettings& d = gDisplay;
  *s = DisplayDialogState{};
  // Kept because SetDisplaySpeed writes the delay straight into gDisplay, and Cancel needs the old
  // one.
  s->savedDelay = d.animationDelay;
  s->savedCurrentOnly = d.currentOnly;
  f->gridOn = d.gridOn;
  if (Metric()) {
    FormatFixed(f->gridSpacing, sizeof f->gridSpacing, d.gridSpacing * 25.4, 6, 2);
    FormatFixed(f->lineThickness, sizeof f->lineThickness, d.lineThickness / 1000.0 * 25.4, 4, 3);
  } else {
    FormatFixed(f->gridSpacing, sizeof f->gridSpacing, d.gridSpacing, 6, 4);
    FormatFixed(f->lineThickness, sizeof f->lineThickness, d.lineThickness / 1000.0, 4, 3);
  }
  CopyFieldText(s->shownGrid, static_cast<int>(sizeof s->shownGrid), f->gridSpacing);
  CopyFieldText(s->shownLine, static_cast<int>(sizeof s->shownLine), f->lineThickness);
  f->coordinateFrame = d.showCoordinateFrame;
  f->tangent = d.tangent;
  f->centroid = d.centroidMarker;
  f->crosshair = d.fullScreenCrosshair;
  std::snprintf(f->fontSize, sizeof f->fontSize, "%4d", d.textHeight);
  f->watchOnLoad = d.watchConstruction;
  f->brakesOnly = d.watchBrakesOnly;
  int position = kSpeedBarMax - d.animationDelay;
  // A delay of 1000 puts the bar at 1000; the longest delay, 2001, would give -1 and is held at 0.
  f->speed = position < 0 ? 0 : (position > kSpeedBarMax ? kSpeedBarMax : position);
  f->unfolded = d.unfolded;
  f->view = d.view;
  f->currentOnly = d.currentOnly;
}

void SetDisplaySpeed(DisplayFields* f, int position) {
  f->speed = position < 0 ? 0 : (position > kSpeedBarMax ? kSpeedBarMax : position);
  // Position 0 gives 2001 ms and position 2000 gives 1 ms, so the delay never reaches 0.
  gDisplay.animationDelay = ClampAnimationDelay(kSpeedBarMax + 1 - f->speed);
}

int CheckDisplayField(const DisplayFields& f, int id) {
  double x = 0;
  std::int32_t i = 0;
  switch (id) {
    // The limit is one inch in either unit. Zero is allowed.
    case kDispLineThickness: return ParseRealField(f.lineThickness, 0, Metric() ? 25.4 : 1.0, &x);
    case kDispGridSpacing: return ParseRealField(f.gridSpacing, 0, 1000000, &x);
    case kDispFontSize: return ParseIntField(f.fontSize, 0, 48, &i);
    default: return 1;
  }
}

int CheckDisplayFields(const DisplayFields& f) {
  for (int id : {kDispLineThickness, kDispGridSpacing, kDispFontSize}) {
    if (!CheckDisplayField(f, id)) return id;
  }
  return 0;
}

// The fields must have passed CheckDisplayFields, because the parse results are ignored here. The
// delay is not taken from f.speed, as SetDisplaySpeed has already stored it.
void StoreDisplayFields(const DisplayFields& f, DisplayDialogState* s) {
  DisplaySettings& d = gDisplay;
  SetIfChanged(&d.gridOn, f.gridOn ? 1 : 0, &s->changed);
  SetIfChanged(&d.showCoordinateFrame, f.coordinateFrame ? 1 : 0, &s->changed);
  SetIfChanged(&d.tangent, f.tangent ? 1 : 0, &s->changed);
  SetIfChanged(&d.centroidMarker, f.centroid ? 1 : 0, &s->changed);
  SetIfChanged(&d.fullScreenCrosshair, f.crosshair ? 1 : 0, &s->changed);

  // A field left as it was shown keeps its exact value: its text is rounded.
  if (std::strcmp(f.gridSpacing, s->shownGrid) != 0) {
    double v = d.gridSpacing;
    ParseRealField(f.gridSpacing, 0, 1000000, &v);
    if (Metric()) v *= kMillimetreToInch;
    if (v != d.gridSpacing) s->changed = 1;
    d.gridSpacing = v;
  }
  if (std::strcmp(f.lineThickness, s->shownLine) != 0) {
    // In millimetres, 3 thousandths is shown as 0.076; once edited, 0.080 becomes about 0.00315
    // inch and is stored as 3.
    double v = 0;
    ParseRealField(f.lineThickness, 0, Metric() ? 25.4 : 1.0, &v);
    if (Metric()) v /= 25.4;
    // To the nearest thousandth: truncating would turn the shown millimetres of 3 into 2.
    SetIfChanged(&d.lineThickness, ClampLineThickness(static_cast<int>(std::lround(v * 1000.0))), &s->changed);
  }
  std::int32_t font = d.textHeight;
  ParseIntField(f.fontSize, 0, 48, &font);
  SetIfChanged(&d.textHeight, font, &s->changed);

  // These four do not raise the changed flag, so altering them alone does not ask for a redraw.
  d.watchConstruction = f.watchOnLoad ? 1 : 0;
  d.watchBrakesOnly = f.brakesOnly ? 1 : 0;
  d.unfolded = f.unfolded ? 1 : 0;
  d.currentOnly = f.currentOnly ? 1 : 0;
  // The view becomes the frame's current view at once, so the image must follow it.
  int view = f.view < 0 ? 0 : (f.view >= kViewCount ? kViewCount - 1 : f.view);
  SetIfChanged(&d.view, view, &s->changed);
  if (gSettingsLinks.setCurrentViewIndex) gSettingsLinks.setCurrentViewIndex(view);
  // The stored texts become the shown ones, so an OK after Save Settings does not parse them again
  // and lose precision.
  CopyFieldText(s->shownGrid, static_cast<int>(sizeof s->shownGrid), f.gridSpacing);
  CopyFieldText(s->shownLine, static_cast<int>(sizeof s->shownLine), f.lineThickness);
}

int OkDisplayDialog(const DisplayFields& f, DisplayDialogState* s, int* badField) {
  int bad = CheckDisplayFields(f);
  if (badField) *badField = bad;
  if (bad) return -1;
  StoreDisplayFields(f, s);
  // Without force, a set currentOnly flag means just that flag is written.
  SaveDisplaySettings(0);
  return s->changed || s->colorsChanged || s->panZoomChanged ? 1 : 0;
}

int SaveDisplayFromDialog(const DisplayFields& f, DisplayDialogState* s) {
  int bad = CheckDisplayFields(f);
  if (bad) return bad;
  StoreDisplayFields(f, s);
  SaveDisplaySettings(1);
  // What was just saved becomes what a later Cancel restores.
  s->savedDelay = gDisplay.animationDelay;
  s->savedCurrentOnly = gDisplay.currentOnly;
  s->stored = 1;
  return 0;
}

int CancelDisplayDialog(DisplayDialogState* s) {
  gDisplay.animationDelay = s->savedDelay;
  gDisplay.currentOnly = s->savedCurrentOnly;
  // Stored changes count only after Save Settings, while new colours or pan and zoom steps count
  // by themselves.
  return (s->stored && s->changed) || s->colorsChanged || s->panZoomChanged ? 1 : 0;
}

void BeginPanZoomDialog(PanZoomFields* f) {
  LoadPanZoom();
  const PanZoomSettings& p = gPanZoom;
  ShowPercent(f->panPage, sizeof f->panPage, p.panPage);
  ShowPercent(f->panScroll, sizeof f->panScroll, p.panScroll);
  ShowPercent(f->zoomPage, sizeof f->zoomPage, p.zoomPage);
  ShowPercent(f->zoomIncrement, sizeof f->zoomIncrement, p.zoomIncrement);
  ShowPercent(f->border, sizeof f->border, p.zoomToFitOversize);
  ShowPercent(f->limit, sizeof f->limit, p.zoomMax);
}

int OkPanZoomDialog(const PanZoomFields& f) {
  PanZoomSettings& p = gPanZoom;
  // These bounds are narrower than the store's 0 to 100: a stored 3 is shown as 3, fails here and
  // simply stays 3.
  TakePercent(f.panPage, 5, 100, &p.panPage);
  TakePercent(f.panScroll, 5, 50, &p.panScroll);
  TakePercent(f.zoomPage, 5, 100, &p.zoomPage);
  TakePercent(f.zoomIncrement, 5, 50, &p.zoomIncrement);
  TakePercent(f.border, 0, 400, &p.zoomToFitOversize);
  TakePercent(f.limit, 200, 4000, &p.zoomMax);
  SavePanZoom();
  return 1;
}
