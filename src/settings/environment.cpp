// The environment options: units, nibble overlap, snap mode and steps, rotation steps, smart
// references, window positions and session-only changes, in settings section "environment".
#include "settings/environment.h"

#include <cmath>

#include "settings/settings_links.h"
#include "settings/loading.h"
#include "settings/store.h"
#include "settings/units.h"

namespace {

// Reads, bounds and writes the environment options kept in gEnvironment, and passes the snap mode,
// spacing and angle on through gSettingsLinks. Loading follows an order: the polar flag before
// ApplySnapMode, and the units before LoadSnapValues, whose default spacing depends on them. The
// getters return what is in memory, so before the first load they give the initial values.
constexpr EnvironmentSettings kInitialEnvironment = {0, 100, 1, 1, 0, 0.25, 15.0, 90.0, 15.0, 1, 0};
// In inches like snapSpacing, about 0.197.
constexpr double kMetricSnapDefault = 5.0 / 25.4;  // 5 mm

void ApplySnapMode() {
  // Mode 2 stands for polar coordinates and 1 for the rest; with no link set, the call is skipped.
  if (gSettingsLinks.setSnapMode) gSettingsLinks.setSnapMode(gEnvironment.polarCoordinates ? 2 : 1);
}

// Snap On, Snap Spacing (its default by the units) and Radial Snap, handed to the snap grid.
void LoadSnapValues() {
  gEnvironment.snapOn = LoadFlag(kSectionEnvironment, kKeySnapOn, 1);
  char metricDefault[32];
  FormatFixed(metricDefault, sizeof metricDefault, kMetricSnapDefault, -16, 16);
  gEnvironment.snapSpacing =
      ClampSnapSpacing(LoadReal(kSectionEnvironment, kKeySnapSpacing, gEnvironment.units == 1 ? metricDefault : "0.25"));
  gEnvironment.radialSnap = ClampRadialSnap(LoadReal(kSectionEnvironment, kKeyRadialSnap, "15.0"));
  // The links get the bounded values, not the raw stored ones, and each may be null.
  if (gSettingsLinks.setSnapSpacing) gSettingsLinks.setSnapSpacing(gEnvironment.snapSpacing);
  if (gSettingsLinks.setSnapAngle) gSettingsLinks.setSnapAngle(gEnvironment.radialSnap);
}

}  // namespace

EnvironmentSettings gEnvironment = kInitialEnvironment;

// The lower limit is above zero, so a stored spacing of 0 does not reach the snap grid as 0.
double ClampSnapSpacing(double inches) { return ClampReal(inches, 0.0001, 1000.0); }
double ClampRadialSnap(double degrees) { return ClampReal(degrees, 0.01, 180.0); }
double ClampRotation(double degrees) { return ClampReal(degrees, 1.0, 180.0); }

int LoadEnvironmentSettings() {
  EnvironmentSettings& e = gEnvironment;
  e.currentOnly = LoadFlag(kSectionEnvironment, kKeyEnvironmentCurrentOnly, 0);
  e.polarCoordinates = LoadFlag(kSectionEnvironment, kKeyPolarCoordinates, 0);
  // The units pick formats and factors everywhere: anything but 1 reads as English.
  e.units = LoadInt(kSectionEnvironment, kKeyUnits, 0) == 1 ? 1 : 0;
  e.nibbleOverlap = ClampInt(LoadInt(kSectionEnvironment, kKeyNibble, 100), 0, 1000);
  e.smartReferences = LoadFlag(kSectionEnvironment, kKeySmartReferences, 1);
  // LoadSnapValues reads this key again, so a changed default has to be changed there too.
  e.snapOn = LoadFlag(kSectionEnvironment, kKeySnapOn, 1);
  e.saveWindowPositions = LoadFlag(kSectionEnvironment, kKeySaveWindowPositions, 1);
  ApplySnapMode();
  LoadSnapValues();
  e.majorRotation = ClampRotation(LoadReal(kSectionEnvironment, kKeyMajorRotation, "90.0"));
  e.minorRotation = ClampRotation(LoadReal(kSectionEnvironment, kKeyMinorRotation, "15.0"));
  return 1;
}

// Reads the three snap values again and leaves the other options alone. A missing spacing takes
// its default from the units in memory at that moment, 5 mm or 0.25 inch.
int LoadSnapSettings() {
  LoadSnapValues();
  return 1;
}

int SaveEnvironmentSettings(int force) {
  const EnvironmentSettings& e = gEnvironment;
  PutIntSetting(kSectionEnvironment, kKeyEnvironmentCurrentOnly, e.currentOnly);
  // The flag itself is written first, so the next start knows of it. With it on and force 0, the
  // remaining options keep their older stored values; a force other than 0 writes them too. The
  // result is 1 either way, so the caller cannot tell the two apart.
  if (e.currentOnly && !force) return 1;
  PutIntSetting(kSectionEnvironment, kKeyPolarCoordinates, e.polarCoordinates);
  PutIntSetting(kSectionEnvironment, kKeyUnits, e.units);
  PutIntSetting(kSectionEnvironment, kKeyNibble, e.nibbleOverlap);
  PutIntSetting(kSectionEnvironment, kKeySmartReferences, e.smartReferences);
  PutIntSetting(kSectionEnvironment, kKeySnapOn, e.snapOn);
  PutIntSetting(kSectionEnvironment, kKeySaveWindowPositions, e.saveWindowPositions);
  PutRealSetting(kSectionEnvironment, kKeySnapSpacing, e.snapSpacing, -16, 16);
  PutRealSetting(kSectionEnvironment, kKeyRadialSnap, e.radialSnap, 0, 6);
  PutRealSetting(kSectionEnvironment, kKeyMajorRotation, e.majorRotation, 0, 6);
  PutRealSetting(kSectionEnvironment, kKeyMinorRotation, e.minorRotation, 0, 6);
  return 1;
}

int GetUnits() { return gEnvironment.units; }
int GetSmartReferences() { return gEnvironment.smartReferences; }
double GetMajorRotation() { return gEnvironment.majorRotation; }
double GetMinorRotation() { return gEnvironment.minorRotation; }
int GetNibbleOverlap() { return gEnvironment.nibbleOverlap; }
int GetSnapOn() { return gEnvironment.snapOn; }
int GetSaveWindowPositions() { return gEnvironment.saveWindowPositions; }
// Anything but 1 becomes 0, as when loading, so callers can compare with 1. Just the value in
// memory changes: nothing is saved, and the snap spacing stays as it was until it is loaded again.
void SetUnits(int units) { gEnvironment.units = units == 1 ? 1 : 0; }

// Resets the struct alone; the links are not called, so a snap grid that was given values keeps
// them.
void ResetEnvironmentForTest() { gEnvironment = kInitialEnvironment; }
