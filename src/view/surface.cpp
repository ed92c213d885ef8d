// The drawing surface: current device context and window, extents and aspect read from the layer,
// and the saturating conversions between view units and device pixels.
#include "view/surface.h"

#include <cmath>

#include "platform/gdi.h"
#include "platform/window.h"
#include "settings/colors.h"

// Holds the dc and window that drawing goes to and turns view units into that surface's pixels.
// Callers swap in a dc with SetDrawDC, draw, then hand back the value it returned. Sizes and
// aspect are read from the dc on each call, so a changed mapping mode takes effect at once. The
// drawing helpers do nothing while there is no dc.
DrawSurfaceState gDrawSurface = {nullptr, nullptr};

void DrawSurfaceReset() { gDrawSurface = {nullptr, nullptr}; }

HDC SetDrawDC(HDC dc) {
  HDC previous = gDrawSurface.dc;
  // Null leaves the current dc in place, so handing back a null previous value does not clear it.
  if (dc) gDrawSurface.dc = dc;
  return previous;
}

HWND SetDrawWindow(HWND window) {
  HWND previous = gDrawSurface.window;
  if (window) gDrawSurface.window = window;
  return previous;
}

static int SurfaceSize(int capIndex, int useHeight) {
  HDC dc = gDrawSurface.dc;
  if (!dc) return 0;
  // In text mode this is the whole device's resolution, not the client's size.
  if (GetMapMode(dc) == MM_TEXT) return GetDeviceCaps(dc, capIndex);
  SIZE extent = {0, 0};
  if (!GetWindowExtEx(dc, &extent)) return 0;
  return useHeight ? extent.cy : extent.cx;
}

int GetSurfaceWidth() { return SurfaceSize(HORZRES, 0); }
int GetSurfaceHeight() { return SurfaceSize(VERTRES, 1); }
double DeviceExtentX() { return GetSurfaceWidth(); }
double DeviceExtentY() { return GetSurfaceHeight(); }

double GetSurfaceAspect() {
  HDC dc = gDrawSurface.dc;
  if (!dc) return 0;
  double aspect = 0;
  if (GetMapMode(dc) == MM_TEXT) {
    // The client's share of the device in each direction: a client of zero width or height (a
    // minimised window) has no shape, and would give 0/0 here.
    RECT client = {0, 0, 0, 0};
    if (!gDrawSurface.window || !GetClientRect(gDrawSurface.window, &client)) return 0;
    double w = client.right, h = client.bottom;
    double hr = GetDeviceCaps(dc, HORZRES), vr = GetDeviceCaps(dc, VERTRES);
    if (w <= 0 || h <= 0 || hr <= 0 || vr <= 0) return 0;
    // Width and height nearly cancel, leaving about hr / vr: a 959 x 539 client on a 1920 x 1080
    // device gives about 1.776.
    aspect = ((w + 1) / (h + 1)) / ((w / hr) / (h / vr));
  } else {
    SIZE extent = {0, 0};
    if (!GetWindowExtEx(dc, &extent)) return 0;
    aspect = (extent.cx + 1.0) / (extent.cy + 1.0);
  }
  // An extent of -1 divides by zero and mixed signs give a negative ratio; both become 0.
  return std::isfinite(aspect) && aspect > 0 ? aspect : 0;
}

LONG SaturatePixel(double v) {
  // NaN fails both comparisons below and would reach the cast, which is undefined for it.
  if (std::isnan(v)) return 0;
  if (v >= kPixelLimit) return static_cast<LONG>(kPixelLimit);
  if (v <= -kPixelLimit) return static_cast<LONG>(-kPixelLimit);
  return static_cast<LONG>(v);  // truncation toward zero
}

int SaturateInt(double v) { return static_cast<int>(SaturatePixel(v)); }

void NormalToDevicePoint(const Vec2* view, POINT* out) {
  // At width 1920, 0 maps to pixel 0, 0.5 to 960 and 1 to 1919, the last column.
  out->x = SaturatePixel((GetSurfaceWidth() - 1) * view->x + 0.5);
  out->y = SaturatePixel((GetSurfaceHeight() - 1) * view->y + 0.5);
}

void DeviceToNormalPoint(const POINT* pixel, Vec2* out) {
  int w = GetSurfaceWidth(), h = GetSurfaceHeight();
  // The cast avoids integer division, which would give 0 for pixels inside the surface.
  out->x = w > 0 ? pixel->x / static_cast<double>(w) : 0;
  out->y = h > 0 ? pixel->y / static_cast<double>(h) : 0;
}

void DrawMoveTo(LONG x, LONG y) {
  if (gDrawSurface.dc) MoveToEx(gDrawSurface.dc, x, y, nullptr);
}

void DrawLineTo(LONG x, LONG y) {
  if (gDrawSurface.dc) LineTo(gDrawSurface.dc, x, y);
}

void DrawMoveToNormal(const Vec2* view) {
  POINT p;
  NormalToDevicePoint(view, &p);
  DrawMoveTo(p.x, p.y);
}

void DrawLineToNormal(const Vec2* view) {
  POINT p;
  NormalToDevicePoint(view, &p);
  DrawLineTo(p.x, p.y);
}

void FillDrawBackground() {
  if (!gDrawSurface.dc || !gDrawSurface.window) return;
  // Stays empty if the client rectangle cannot be read, so nothing is painted.
  RECT client = {0, 0, 0, 0};
  GetClientRect(gDrawSurface.window, &client);
  HBRUSH brush = CreateSolidBrush(ColorSlots[kColorPartBackground]);
  FillRect(gDrawSurface.dc, &client, brush);
  DeleteObject(brush);
}
