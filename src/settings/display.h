// The display options (how the part view draws, how a document starts, watching the rebuild) and
// the pan and zoom steps, in settings section "display".
#pragma once
#include <cstdint>

#include "platform/types.h"

// Key ids in section 1600 "display".
constexpr std::uint32_t kKeyTangent = 1601;
constexpr std::uint32_t kKeyGridOn = 1603;
constexpr std::uint32_t kKeyGridSpacing = 1604;
constexpr std::uint32_t kKeyFullScreenCrosshair = 1607;
constexpr std::uint32_t kKeyUnfolded = 1608;
constexpr std::uint32_t kKeyLineThickness = 1609;
constexpr std::uint32_t kKeyDisplayCurrentOnly = 1610;
constexpr std::uint32_t kKeyShowCoordinateFrame = 1611;
constexpr std::uint32_t kKeyTextHeight = 1615;
constexpr std::uint32_t kKeyCentroidMarker = 1617;
constexpr std::uint32_t kKeyView = 1204;
constexpr std::uint32_t kKeyCustomView = 1205;
constexpr std::uint32_t kKeyPanPage = 1207;
constexpr std::uint32_t kKeyPanScroll = 1208;
constexpr std::uint32_t kKeyZoomMax = 1209;
constexpr std::uint32_t kKeyZoomIncrement = 1210;
constexpr std::uint32_t kKeyZoomPage = 1211;
constexpr std::uint32_t kKeyZoomToFitOversize = 1213;
constexpr std::uint32_t kKeyWatchConstruction = 1803;
constexpr std::uint32_t kKeyAnimationDelay = 1804;
constexpr std::uint32_t kKeyWatchBrakesOnly = 1815;

// The eight views, by index.
constexpr int kViewCount = 8;
extern const char* const kViewNames[kViewCount];  // "Isometric-3D", "Top", ... "Custom"

// Process-wide display values, read directly by the drawing code. Loaded values are held in range.
struct DisplaySettings {
  int gridOn;
  double gridSpacing;  // inches; GetGridSpacing never gives less than 0.01
  int showCoordinateFrame;
  int tangent;  // tangent-surface lines
  int centroidMarker;
  int fullScreenCrosshair;
  int unfolded;        // the fold state a document starts in
  int lineThickness;   // thousandths of an inch, 0..1000
  int textHeight;      // font size in points, 0..48
  int view;            // the initial view, 0..7
  int watchConstruction;
  int watchBrakesOnly;
  int animationDelay;  // milliseconds, 1..2001
  int currentOnly;
  double customView[3];  // loaded and saved only
  int watchingRebuild;   // the watch flag of the current or next rebuild; no setting
};
extern DisplaySettings gDisplay;

// The pan and zoom steps as the store holds them (percent), within their limits.
struct PanZoomSettings {
  int panPage;            // 0..100
  int panScroll;          // 0..100
  int zoomPage;           // 0..100
  int zoomIncrement;      // 0..100
  int zoomMax;            // 200..4000
  int zoomToFitOversize;  // 0..100
};
extern PanZoomSettings gPanZoom;

int LoadDisplaySettings();
int SaveDisplaySettings(int force);
double GetGridSpacing();
int GetShowCoordinateFrame();
int GetWatchConstruction();
int GetWatchBrakesOnly();
int GetAnimationDelay();
int GetLineThickness();
int GetTextHeight();
int IsWatchingRebuild();
int SetWatchingRebuild(int flag);

// Read (with defaults and limits) into gPanZoom, and write, the six pan and zoom values.
int LoadPanZoom();
int SavePanZoom();
// Each reads the store (with write-default) on every call.
double GetPanPage();
double GetPanScroll();
double GetZoomPage();
double GetZoomIncrement();
int GetZoomMax();
int GetZoomToFitOversize();

// Limits the dialogs and the loaders share.
int ClampLineThickness(int thousandths);
int ClampAnimationDelay(int ms);

// The values before loading (tests).
void ResetDisplayForTest();
