// What the settings code calls in the layers above it (snap grid, frame state, part view, reports),
// registered by those layers at start-up; a null entry is skipped, so settings work on their own.
#pragma once
#include "platform/types.h"

struct SettingsLinks {
  // The document's snap grid: mode 1 rectangular / 2 polar, spacing in inches, angle in degrees.
  void (*setSnapMode)(int mode);
  void (*setSnapSpacing)(double inches);
  void (*setSnapAngle)(double degrees);
  // The frame's state read by every window.
  void (*setUnfolded)(int unfolded);
  void (*setCurrentViewIndex)(int view);
  HWND (*frameWindow)();  // the owner of the message boxes
  // The part view: clear the overlay toggle of the unfolded top view; reload the pan and zoom
  // steps (keepZoom 1 keeps the zoom factor).
  void (*clearTopViewOverlay)();
  void (*loadViewSettings)(int keepZoom);
  // Rewrite the open report windows.
  void (*refreshReports)();
  // Repaint every child of the MDI client (new colours).
  void (*repaintMdiChildren)();
};

extern SettingsLinks gSettingsLinks;
