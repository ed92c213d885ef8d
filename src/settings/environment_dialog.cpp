// The ENVIRONMENT dialog's rules, apart from its controls: the texts it shows, the in-place units
// switch, the field checks in their order, storing the fields, and the result it ends with.
#include "settings/environment_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "kernel/vec.h"
#include "platform/resource.h"
#include "settings/environment.h"
#include "settings/settings_links.h"
#include "settings/dialog_helpers.h"
#include "settings/units.h"
#include "resources/message_ids.h"

namespace {

// Turns the environment values in force into editable texts and takes checked texts back into
// gEnvironment. BeginEnvironmentDialog fills the fields and must run first, because it clears the
// flags and records each real field's shown text. OK and Save Settings both check before they
// store, so a bad field leaves the stored values alone. StoreEnvironmentFields then passes the
// snap values to gSettingsLinks and raises flags that EnvironmentResult turns into the dialog's
// answer.
void ShowLinear(EnvironmentFields* f, EnvironmentDialogState* s) {
  if (s->workingUnits == 1) {
    FormatFixed(f->linearSnap, sizeof f->linearSnap, gEnvironment.snapSpacing * 25.4, 6, 2);
  } else {
    FormatFixed(f->linearSnap, sizeof f->linearSnap, gEnvironment.snapSpacing, 6, 4);
  }
  CopyFieldText(s->shownLinear, static_cast<int>(sizeof s->shownLinear), f->linearSnap);
}

// The field's angle, or the value in force when its text is as it was shown.
double AngleField(const char* text, const char* shown, double current) {
  // The shown text has one decimal, so parsing it back would round an untouched angle: 22.55 in
  // force would become a one-decimal value just by pressing OK.
  if (std::strcmp(text, shown) == 0) return current;
  double v = current;
  ParseAngleField(text, &v);
  return v;
}

}  // namespace

// Clears the state before filling it, so rebuild, redraw and stored start at 0 for each run. The
// shown copies are taken after formatting, since later comparisons are made on the exact
// characters.
void BeginEnvironmentDialog(EnvironmentFields* f, EnvironmentDialogState* s) {
  const EnvironmentSettings& e = gEnvironment;
  *s = EnvironmentDialogState{};
  s->workingUnits = e.units;
  // Kept apart because the window writes gEnvironment.currentOnly as soon as the box is clicked.
  s->savedCurrentOnly = e.currentOnly;
  f->units = e.units;
  std::snprintf(f->nibble, sizeof f->nibble, "%d", e.nibbleOverlap);
  f->polar = e.polarCoordinates;
  f->snapOn = e.snapOn;
  ShowLinear(f, s);
  FormatFixed(f->radialSnap, sizeof f->radialSnap, e.radialSnap, 4, 1);
  FormatFixed(f->majorRotation, sizeof f->majorRotation, e.majorRotation, 4, 1);
  FormatFixed(f->minorRotation, sizeof f->minorRotation, e.minorRotation, 4, 1);
  CopyFieldText(s->shownRadial, static_cast<int>(sizeof s->shownRadial), f->radialSnap);
  CopyFieldText(s->shownMajor, static_cast<int>(sizeof s->shownMajor), f->majorRotation);
  CopyFieldText(s->shownMinor, static_cast<int>(sizeof s->shownMinor), f->minorRotation);
  f->saveWindowPositions = e.saveWindowPositions;
  f->currentOnly = e.currentOnly;
  f->smartReferences = e.smartReferences;
}

// Puts the unit name in place of the first "%s" in the loaded text. Without that mark the label is
// empty; with a size of 0 or less nothing is written.
void LinearSnapLabel(int units, char* out, int size) {
  char format[64] = "", unit[32] = "";
  LoadString(nullptr, kLinearLabelText, format, sizeof format);
  LoadString(nullptr, units == 1 ? kMillimetresText : kInchesText, unit, sizeof unit);
  const char* mark = std::strstr(format, "%s");
  if (!mark || size <= 0) {
    if (size > 0) out[0] = '\0';
    return;
  }
  // The loaded text is copied as data on both sides of the mark, never used as a format itself; a
  // label that is too long is cut to size.
  std::snprintf(out, static_cast<std::size_t>(size), "%.*s%s%s", static_cast<int>(mark - format), format, unit,
                mark + 2);
}

int SwitchEnvironmentUnits(EnvironmentFields* f, EnvironmentDialogState* s, int units) {
  // Anything other than 1 counts as English, so a combo without a selection gives 0.
  units = units == 1 ? 1 : 0;
  f->units = units;
  if (units == s->workingUnits) return 0;
  // Converted with the format of the units still in force: the text keeps its old decimals.
  double value = TextToDouble(f->linearSnap);
  // Compared before FormatMeasure overwrites the text; afterwards the two would differ even for an
  // untouched field.
  bool unchanged = std::strcmp(f->linearSnap, s->shownLinear) == 0;
  FormatMeasure(f->linearSnap, value, units == 1 ? kUnitMillimetre : kUnitMillimetreToInch, 0);
  // A field the user has not touched goes on standing for the exact spacing in force.
  if (unchanged) CopyFieldText(s->shownLinear, static_cast<int>(sizeof s->shownLinear), f->linearSnap);
  s->workingUnits = units;
  SetUnits(units);
  // Called after SetUnits, so the reports are rewritten with the new units already in force.
  if (gSettingsLinks.refreshReports) gSettingsLinks.refreshReports();
  return 1;
}

// Only the verdict is used; the parsed numbers are dropped and StoreEnvironmentFields parses
// again. The linear limit applies to the number as typed, so 1000 is accepted in millimetres as
// well as in inches.
int CheckEnvironmentField(const EnvironmentFields& f, int id) {
  std::int32_t i = 0;
  double x = 0;
  switch (id) {
    case kEnvNibble: return ParseIntField(f.nibble, 0, 1000, &i);
    case kEnvLinearSnap: return ParseRealField(f.linearSnap, 0, 1000, &x);
    case kEnvMajorRotation: return ParseAngleField(f.majorRotation, &x);
    case kEnvMinorRotation: return ParseAngleField(f.minorRotation, &x);
    case kEnvRadialSnap: return ParseAngleField(f.radialSnap, &x);
    default: return 1;
  }
}

// Stops at the first bad field. 0 can mean success because none of the control ids is 0.
int CheckEnvironmentFields(const EnvironmentFields& f) {
  for (int id : {kEnvNibble, kEnvLinearSnap, kEnvMajorRotation, kEnvMinorRotation, kEnvRadialSnap}) {
    if (!CheckEnvironmentField(f, id)) return id;
  }
  return 0;
}

// Expects fields that have passed CheckEnvironmentFields. Each new value is compared with the old
// one before replacing it. The flags are only raised here, never cleared, so a change stored by
// Save Settings is still reported when a later OK finds no difference.
void StoreEnvironmentFields(const EnvironmentFields& f, EnvironmentDialogState* s) {
  EnvironmentSettings& e = gEnvironment;
  SetUnits(f.units);
  std::int32_t nibble = e.nibbleOverlap;
  ParseIntField(f.nibble, 0, 1000, &nibble);
  if (nibble != e.nibbleOverlap) s->rebuild = 1;
  e.nibbleOverlap = nibble;
  e.smartReferences = f.smartReferences ? 1 : 0;
  e.snapOn = f.snapOn ? 1 : 0;
  e.saveWindowPositions = f.saveWindowPositions ? 1 : 0;
  e.currentOnly = f.currentOnly ? 1 : 0;

  int polar = f.polar ? 1 : 0;
  // A rebuild outranks a redraw in EnvironmentResult, so the flag is not needed once rebuild is
  // set.
  if (polar != e.polarCoordinates && !s->rebuild) s->redraw = 1;
  e.polarCoordinates = polar;
  if (gSettingsLinks.setSnapMode) gSettingsLinks.setSnapMode(polar ? 2 : 1);

  double spacing = e.snapSpacing;
  // Untouched text keeps the exact spacing: 0.33333 inches is shown as 0.3333 and stays 0.33333.
  // Edited text is in workingUnits, so 12.7 typed in metric becomes about 0.5 inch before it is
  // clamped.
  if (std::strcmp(f.linearSnap, s->shownLinear) != 0) {
    double v = 0;
    ParseRealField(f.linearSnap, 0, 1000, &v);
    if (s->workingUnits == 1) v *= kMillimetreToInch;
    spacing = ClampSnapSpacing(v);
  }
  // A difference within gTolBase asks for no redraw, though the new spacing is still stored and
  // passed on.
  if (std::fabs(spacing - e.snapSpacing) > gTolBase) s->redraw = 1;
  e.snapSpacing = spacing;
  if (gSettingsLinks.setSnapSpacing) gSettingsLinks.setSnapSpacing(spacing);

  double radial = ClampRadialSnap(AngleField(f.radialSnap, s->shownRadial, e.radialSnap));
  if (std::fabs(radial - e.radialSnap) > gTolBase) s->redraw = 1;
  e.radialSnap = radial;
  if (gSettingsLinks.setSnapAngle) gSettingsLinks.setSnapAngle(radial);

  // Any angle is accepted and reduced; a rotation step is then held within 1..180 degrees.
  e.majorRotation = ClampRotation(AngleField(f.majorRotation, s->shownMajor, e.majorRotation));
  e.minorRotation = ClampRotation(AngleField(f.minorRotation, s->shownMinor, e.minorRotation));
  // The texts now stand for the values in force.
  CopyFieldText(s->shownLinear, static_cast<int>(sizeof s->shownLinear), f.linearSnap);
  // Matters when the dialog stays open after Save Settings: a later OK must compare with the texts
  // just stored, not with those from the start.
  CopyFieldText(s->shownRadial, static_cast<int>(sizeof s->shownRadial), f.radialSnap);
  CopyFieldText(s->shownMajor, static_cast<int>(sizeof s->shownMajor), f.majorRotation);
  CopyFieldText(s->shownMinor, static_cast<int>(sizeof s->shownMinor), f.minorRotation);
}

// With both flags set the answer is 1: rebuild wins over redraw.
int EnvironmentResult(const EnvironmentDialogState& s) { return s.rebuild ? 1 : (s.redraw ? 2 : 0); }

// On a bad field it returns -1 before anything is stored or written. badField may be null.
int OkEnvironmentDialog(const EnvironmentFields& f, EnvironmentDialogState* s, int* badField) {
  int bad = CheckEnvironmentFields(f);
  if (badField) *badField = bad;
  if (bad) return -1;
  StoreEnvironmentFields(f, s);
  // The units last switched to are the ones left in force before the settings are written.
  SetUnits(s->workingUnits);
  SaveEnvironmentSettings(0);
  return EnvironmentResult(*s);
}

// Unlike OkEnvironmentDialog it returns the bad field's id itself, and it forces the write, so
// session-only mode does not hold the other values back.
int SaveEnvironmentFromDialog(const EnvironmentFields& f, EnvironmentDialogState* s) {
  int bad = CheckEnvironmentFields(f);
  if (bad) return bad;
  StoreEnvironmentFields(f, s);
  SaveEnvironmentSettings(1);
  // What was saved is what Cancel keeps: the store and the values in force agree.
  s->savedCurrentOnly = gEnvironment.currentOnly;
  s->stored = 1;
  return 0;
}

// Puts back only the session-only flag; units already switched stay in force. Flags count only
// after a Save Settings, whose changes the caller must still act on.
int CancelEnvironmentDialog(EnvironmentDialogState* s) {
  gEnvironment.currentOnly = s->savedCurrentOnly;
  return s->stored ? EnvironmentResult(*s) : 0;
}
