// The display options (how the part view draws, how a document starts, watching the rebuild) and
// the pan and zoom steps, in settings section "display".
#include "settings/display.h"

#include <string>

#include "settings/settings_links.h"
#include "settings/loading.h"
#include "settings/store.h"
#include "settings/units.h"

namespace {

// Holds the display options and the pan and zoom steps in two process-wide structs and moves them
// to and from the settings store. LoadDisplaySettings brings most values into range as it reads
// them, then passes the fold state and view on to the frame through optional links. The display
// getters read gDisplay, so they depend on an earlier load, whereas the pan and zoom getters go to
// the store on each call and ignore gPanZoom.
const DisplaySettings kInitialDisplay = {1, 1.0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 1000, 0, {0.5924, 0.2694, 0.1000}, 0};
// Both initialisers go by position, so a field added or moved in the structs must be matched here.
// The numbers repeat the defaults used when loading, such as 800 for zoomMax.
const PanZoomSettings kInitialPanZoom = {50, 5, 80, 10, 800, 10};

int GetFlag(std::uint32_t keyId, int defaultValue) { return LoadFlag(kSectionDisplay, keyId, defaultValue); }

int GetPercent(std::uint32_t keyId, int defaultValue) {
  return ClampInt(LoadInt(kSectionDisplay, keyId, defaultValue), 0, 100);
}

// "ZoomMax": a stored value below 200 was written in hundreds (8 for 800) and is multiplied by 100;
// the result is held within 200..4000, so the part view's smallest zoom never divides by zero.
int ZoomMaxFromStore() {
  int stored = LoadInt(kSectionDisplay, kKeyZoomMax, 800);
  // The wider type keeps the multiplication from overflowing on a large negative stored value. A
  // stored 8 becomes 800, 150 becomes 15000 and is held at 4000, and 0 or less ends at 200.
  long long v = stored;
  if (v < 200) v *= 100;
  int held = static_cast<int>(v < 200 ? 200 : (v > 4000 ? 4000 : v));
  // The corrected value is written back, so the next call finds it in range and does not scale it
  // again.
  if (held != stored) PutIntSetting(kSectionDisplay, kKeyZoomMax, held);
  return held;
}

std::string CustomViewText(const double* v) {
  std::string text;
  for (int i = 0; i < 3; ++i) {
    char number[64];
    // A space goes before each number, the first included, and keeps them apart for the scan when
    // loading.
    FormatFixed(number, sizeof number, v[i], 6, 4);
    text += " ";
    text += number;
  }
  return text;
}

}  // namespace

const char* const kViewNames[kViewCount] = {"Isometric-3D", "Top", "Front", "Right", "Bottom", "Back", "Left",
                                            "Custom"};

DisplaySettings gDisplay = kInitialDisplay;
PanZoomSettings gPanZoom = kInitialPanZoom;

int ClampLineThickness(int thousandths) { return ClampInt(thousandths, 0, 1000); }
// The bounds match the speed bar, whose delay is 2001 - position for positions 0 to 2000.
int ClampAnimationDelay(int ms) { return ClampInt(ms, 1, 2001); }

int LoadDisplaySettings() {
  DisplaySettings& d = gDisplay;
  d.gridSpacing = LoadReal(kSectionDisplay, kKeyGridSpacing, "1.0");
  char buffer[128] = "";
  GetStrSetting(kSectionDisplay, kKeyCustomView, "0.5924 0.2694 0.1000", buffer, sizeof buffer, 1);
  double view[3];
  // The custom view is replaced only when all three numbers were read; a shorter text leaves the
  // previous vector whole instead of mixing old and new parts.
  if (ScanDoubles(buffer, view, 3) == 3) {
    for (int i = 0; i < 3; ++i) d.customView[i] = view[i];
  }
  d.currentOnly = GetFlag(kKeyDisplayCurrentOnly, 0);
  d.gridOn = GetFlag(kKeyGridOn, 1);
  d.showCoordinateFrame = GetFlag(kKeyShowCoordinateFrame, 1);
  d.tangent = GetFlag(kKeyTangent, 1);
  d.centroidMarker = GetFlag(kKeyCentroidMarker, 0);
  d.fullScreenCrosshair = GetFlag(kKeyFullScreenCrosshair, 0);
  d.unfolded = GetFlag(kKeyUnfolded, 0);
  d.lineThickness = ClampLineThickness(LoadInt(kSectionDisplay, kKeyLineThickness, 0));
  d.textHeight = ClampInt(LoadInt(kSectionDisplay, kKeyTextHeight, 0), 0, 48);
  // The view indexes the eight views.
  d.view = ClampInt(LoadInt(kSectionDisplay, kKeyView, 0), 0, kViewCount - 1);
  d.watchConstruction = GetFlag(kKeyWatchConstruction, 0);
  d.watchBrakesOnly = GetFlag(kKeyWatchBrakesOnly, 0);
  // The delay is a timer period: at least 1 ms.
  d.animationDelay = ClampAnimationDelay(LoadInt(kSectionDisplay, kKeyAnimationDelay, 1000));
  // The links run after every value is in gDisplay, and each may be null, in which case that step
  // is skipped.
  if (gSettingsLinks.setUnfolded) gSettingsLinks.setUnfolded(d.unfolded);
  if (gSettingsLinks.setCurrentViewIndex) gSettingsLinks.setCurrentViewIndex(d.view);
  if (gSettingsLinks.clearTopViewOverlay) gSettingsLinks.clearTopViewOverlay();
  return 1;
}

int SaveDisplaySettings(int force) {
  const DisplaySettings& d = gDisplay;
  // The flag is written before the early return, so it persists even when the other options are
  // kept for this session only. The next load then finds the flag set beside the older stored
  // values. A non-zero force writes everything regardless of the flag.
  PutIntSetting(kSectionDisplay, kKeyDisplayCurrentOnly, d.currentOnly);
  if (d.currentOnly && !force) return 1;
  PutIntSetting(kSectionDisplay, kKeyGridOn, d.gridOn);
  PutIntSetting(kSectionDisplay, kKeyShowCoordinateFrame, d.showCoordinateFrame);
  PutIntSetting(kSectionDisplay, kKeyTangent, d.tangent);
  PutIntSetting(kSectionDisplay, kKeyCentroidMarker, d.centroidMarker);
  PutIntSetting(kSectionDisplay, kKeyFullScreenCrosshair, d.fullScreenCrosshair);
  PutIntSetting(kSectionDisplay, kKeyUnfolded, d.unfolded);
  PutIntSetting(kSectionDisplay, kKeyLineThickness, d.lineThickness);
  PutIntSetting(kSectionDisplay, kKeyTextHeight, d.textHeight);
  PutIntSetting(kSectionDisplay, kKeyView, d.view);
  PutIntSetting(kSectionDisplay, kKeyWatchConstruction, d.watchConstruction);
  PutIntSetting(kSectionDisplay, kKeyWatchBrakesOnly, d.watchBrakesOnly);
  PutIntSetting(kSectionDisplay, kKeyAnimationDelay, d.animationDelay);
  char spacing[64];
  FormatFixed(spacing, sizeof spacing, d.gridSpacing, -16, 16);
  PutStrSetting(kSectionDisplay, kKeyGridSpacing, spacing);
  PutStrSetting(kSectionDisplay, kKeyCustomView, CustomViewText(d.customView).c_str());
  return 1;
}

// The floor is applied on reading: a spacing of 0 stays 0 in gDisplay but is given out as 0.01, so
// code that divides by or steps with it should use this getter.
double GetGridSpacing() { return gDisplay.gridSpacing >= 0.01 ? gDisplay.gridSpacing : 0.01; }
int GetShowCoordinateFrame() { return gDisplay.showCoordinateFrame; }
int GetWatchConstruction() { return gDisplay.watchConstruction; }
int GetWatchBrakesOnly() { return gDisplay.watchBrakesOnly; }
int GetAnimationDelay() { return gDisplay.animationDelay; }
int GetLineThickness() { return gDisplay.lineThickness; }
int GetTextHeight() { return gDisplay.textHeight; }
int IsWatchingRebuild() { return gDisplay.watchingRebuild; }
// Returns the previous flag, so a caller can set it for one rebuild and put it back afterwards.
int SetWatchingRebuild(int flag) {
  int previous = gDisplay.watchingRebuild;
  gDisplay.watchingRebuild = flag ? 1 : 0;
  return previous;
}

int LoadPanZoom() {
  PanZoomSettings& p = gPanZoom;
  p.panPage = GetPercent(kKeyPanPage, 50);
  p.panScroll = GetPercent(kKeyPanScroll, 5);
  p.zoomPage = GetPercent(kKeyZoomPage, 80);
  p.zoomIncrement = GetPercent(kKeyZoomIncrement, 10);
  p.zoomMax = ClampInt(LoadInt(kSectionDisplay, kKeyZoomMax, 800), 200, 4000);
  p.zoomToFitOversize = GetPercent(kKeyZoomToFitOversize, 10);
  return 1;
}

// The limits apply to what is written, and gPanZoom itself is not altered. A zoomToFitOversize of
// 250 is stored as 100 and reads as 100 after the next LoadPanZoom.
int SavePanZoom() {
  const PanZoomSettings& p = gPanZoom;
  PutIntSetting(kSectionDisplay, kKeyPanPage, ClampInt(p.panPage, 0, 100));
  PutIntSetting(kSectionDisplay, kKeyPanScroll, ClampInt(p.panScroll, 0, 100));
  PutIntSetting(kSectionDisplay, kKeyZoomPage, ClampInt(p.zoomPage, 0, 100));
  PutIntSetting(kSectionDisplay, kKeyZoomIncrement, ClampInt(p.zoomIncrement, 0, 100));
  PutIntSetting(kSectionDisplay, kKeyZoomMax, ClampInt(p.zoomMax, 200, 4000));
  PutIntSetting(kSectionDisplay, kKeyZoomToFitOversize, ClampInt(p.zoomToFitOversize, 0, 100));
  return 1;
}

// The stored percent becomes a fraction, 50 giving 0.5. A change made only in gPanZoom has no
// effect here until SavePanZoom has written it.
double GetPanPage() { return GetPercent(kKeyPanPage, 50) * 0.01; }
double GetPanScroll() { return GetPercent(kKeyPanScroll, 5) * 0.01; }
double GetZoomPage() { return GetPercent(kKeyZoomPage, 80) * 0.01; }
double GetZoomIncrement() { return GetPercent(kKeyZoomIncrement, 10) * 0.01; }
int GetZoomMax() { return ZoomMaxFromStore(); }
int GetZoomToFitOversize() { return GetPercent(kKeyZoomToFitOversize, 10); }

void ResetDisplayForTest() {
  gDisplay = kInitialDisplay;
  gPanZoom = kInitialPanZoom;
}
