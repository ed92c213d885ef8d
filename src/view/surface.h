// The drawing surface every model line goes through: the current device context and window, their
// extents in device pixels, and the conversions between view units and pixels, all saturating.
#pragma once
#include "kernel/vec.h"
#include "platform/types.h"

// Two process-wide values that always hold the last surface set.
struct DrawSurfaceState {
  HDC dc;       // the current device context
  HWND window;  // the current window: its client rectangle gives the surface aspect on the screen
};
extern DrawSurfaceState gDrawSurface;
void DrawSurfaceReset();  // no surface (tests)

// Each sets the value only when given a non-null one and returns the previous value.
HDC SetDrawDC(HDC dc);
HWND SetDrawWindow(HWND window);

// In the text mapping mode the device's full resolution, otherwise the window extent; 0 without a
// surface.
int GetSurfaceWidth();
int GetSurfaceHeight();
double DeviceExtentX();
double DeviceExtentY();
// How much wider a view unit is than tall on this surface; 0 when it cannot be had (no surface, a
// client of zero width or height), which the camera takes as "nothing to project onto".
double GetSurfaceAspect();

// Every double that becomes a device coordinate passes through here: NaN gives 0, values beyond
// +-kPixelLimit stop there, the rest truncate toward zero. The limit leaves room to add offsets
// without overflowing a 32-bit coordinate.
constexpr double kPixelLimit = 1073741824.0;  // 2^30
LONG SaturatePixel(double v);
// The same for the scroll-bar and rectangle integers the view computes in doubles.
int SaturateInt(double v);

// View units (1.0 = the full surface extent) to pixels: trunc((size - 1) * v + 0.5); back: the
// pixel over the full size. The size - 1 against size asymmetry loses a pixel right of and below
// the middle on a round trip, which every caller tolerates.
void NormalToDevicePoint(const Vec2* view, POINT* out);
void DeviceToNormalPoint(const POINT* pixel, Vec2* out);

// Lines on the current device context with its pen.
void DrawMoveTo(LONG x, LONG y);
void DrawLineTo(LONG x, LONG y);
void DrawMoveToNormal(const Vec2* view);
void DrawLineToNormal(const Vec2* view);
// Fills the current window's client rectangle with the part background colour.
void FillDrawBackground();
