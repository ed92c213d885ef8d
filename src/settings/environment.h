// The environment options: units, nibble overlap, snap mode and steps, rotation steps, smart
// references, window positions and session-only changes, in settings section "environment".
#pragma once
#include <cstdint>

#include "platform/types.h"

// Key ids in section 1800 "environment".
constexpr std::uint32_t kKeyUnits = 1801;
constexpr std::uint32_t kKeyNibble = 1802;
constexpr std::uint32_t kKeySnapOn = 1805;
constexpr std::uint32_t kKeySnapSpacing = 1806;
constexpr std::uint32_t kKeyMajorRotation = 1807;
constexpr std::uint32_t kKeyMinorRotation = 1808;
constexpr std::uint32_t kKeyPolarCoordinates = 1810;
constexpr std::uint32_t kKeyRadialSnap = 1811;
constexpr std::uint32_t kKeySaveWindowPositions = 1812;
constexpr std::uint32_t kKeyEnvironmentCurrentOnly = 1813;
constexpr std::uint32_t kKeySmartReferences = 1814;

// Process-wide values; lengths in inches, angles in degrees. Loaded values are held in range.
struct EnvironmentSettings {
  int units;                // 0 English, 1 metric
  int nibbleOverlap;        // percent of the stock thickness, 0..1000
  int smartReferences;      // 0/1
  int snapOn;               // 0/1
  int polarCoordinates;     // 0/1: snap mode 2 (polar) or 1 (rectangular)
  double snapSpacing;       // inches, 0.0001..1000
  double radialSnap;        // degrees, 0.01..180
  double majorRotation;     // degrees, 1..180
  double minorRotation;     // degrees, 1..180
  int saveWindowPositions;  // 0/1
  int currentOnly;          // 0/1: changes hold for this run only
};
extern EnvironmentSettings gEnvironment;

// At start-up: every value with write-default; sets the snap mode, spacing and angle.
int LoadEnvironmentSettings();
// When a new part's stock is chosen: Snap On, Snap Spacing and Radial Snap again.
int LoadSnapSettings();
// Writes Current Only, and the rest unless Current Only is set and force is 0.
int SaveEnvironmentSettings(int force);

int GetUnits();
int GetSmartReferences();
double GetMajorRotation();
double GetMinorRotation();
int GetNibbleOverlap();
int GetSnapOn();
int GetSaveWindowPositions();
// The units in force from now on (the environment dialog switches them in place).
void SetUnits(int units);

// Limits the dialog and the loaders share.
double ClampSnapSpacing(double inches);
double ClampRadialSnap(double degrees);
double ClampRotation(double degrees);

// The values before loading (tests).
void ResetEnvironmentForTest();
