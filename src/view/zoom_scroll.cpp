// Zooming (steps, a rectangle, to fit, back to the previous view) and scrolling by line, page and
// thumb, with the scroll bars' range, page and thumb kept so the thumb shows where the view is.
#include <algorithm>
#include <cmath>

#include "platform/msgbox.h"
#include "platform/window.h"
#include "view/surface.h"
#include "view/view_setup.h"

// The one place the zoom and scroll code asks for a new picture (the part view installs it).
static void RequestPartImage(int repaint, int rectangles) {
  if (gView.refresh) gView.refresh(repaint, rectangles);
}

// The one place the view's scroll bars reach the window. A bar holds its thumb within its range,
// as the window's bars do: after zooming out near an end the thumb stops at that end while the
// view keeps its centre. The layer has no window scroll bars yet; until it does the bars live only
// in gView.bars, which the view keeps as the truth either way.
static void ShowScrollBars(HWND) {
  for (ViewScrollBar& bar : gView.bars) {
    if (bar.page > bar.range) bar.page = bar.range;
    if (bar.pos > bar.range - bar.page) bar.pos = bar.range - bar.page;
    if (bar.pos < 0) bar.pos = 0;
  }
}

// A page of the bars at a zoom factor: the whole range shows 1 / minimum zoom pages, so a page
// at zoom z is 1000 / z units of a range of 10 x ZoomMax.
static int PageAtZoom(double zoom) { return SaturateInt(1000 / zoom); }

// Pages to bar units, truncated as the bar's integers are, but without letting the rounding of
// s = units / page turn an exact number of units into one less.
static int PagesToUnits(int page, double s) { return SaturateInt(std::round(page * s * 1e6) / 1e6); }

static void SaveCurrentView(SavedView* out) {
  out->centre = gView.viewCentre;
  out->width = gView.viewWidth;
  out->height = gView.viewHeight;
  out->zoom = gView.zoom;
  out->centreMoved = gView.centreMoved;
  out->bars[0] = gView.bars[0];
  out->bars[1] = gView.bars[1];
  out->valid = 1;
}

static void MoveCentre(const Vec3* centre) {
  gView.viewCentre = *centre;
  if (gView.camera) ViewCameraSetCentre(gView.camera, centre);
}

void InitViewScrollBars(HWND window) {
  for (ViewScrollBar& bar : gView.bars) {
    bar.range = 10 * gView.zoomMaxPercent;
    bar.page = PageAtZoom(gView.zoom);
    bar.pos = (bar.range - bar.page) / 2;
  }
  ShowScrollBars(window);
}

int ZoomStep(HWND window, int direction, int major) {
  double step = major ? gView.majorStep : gView.minorStep;
  double z;
  int limited;
  if (direction == 1) {
    z = gView.zoom * step;
    limited = z >= gView.maxZoom;
  } else {
    z = gView.zoom / step;
    limited = z <= gView.minZoom;
  }
  if (z < gView.minZoom) z = gView.minZoom;
  if (z > gView.maxZoom) z = gView.maxZoom;
  if (std::fabs(z - gView.zoom) <= gTolBase) return !limited;
  gView.zoom = z;
  // The thumb grows or shrinks about its middle, as the view does about its centre.
  for (ViewScrollBar& bar : gView.bars) {
    int page = PageAtZoom(z);
    bar.pos += (bar.page - page) / 2;
    bar.page = page;
  }
  ShowScrollBars(window);
  gView.rectsStale = 1;
  RequestPartImage(1, 1);
  return !limited;
}

// Widens or heightens the rectangle about its middle to the view's shape.
static void FitRectToViewAspect(RECT* r) {
  double aspect = gView.viewAspect;
  double w = r->right - r->left, h = r->bottom - r->top;
  if (h / w < aspect) {
    int nh = SaturateInt(aspect * w);
    r->top = SaturateInt((r->top + r->bottom) / 2.0 - nh / 2.0);
    r->bottom = r->top + nh;
  } else {
    int nw = SaturateInt(h / aspect);
    r->left = SaturateInt((r->left + r->right) / 2.0 - nw / 2.0);
    r->right = r->left + nw;
  }
}

static int ZoomToFit(HWND window) {
  SaveCurrentView(&gView.previous);
  gView.zoom = 1;
  gView.centreMoved = 0;
  gView.rectsStale = 1;
  if (gView.subject.hasModel) VecMidpoint(&gView.subject.box.min, &gView.subject.box.max, &gView.viewCentre);
  SetupViewCamera(gDrawSurface.dc);
  for (ViewScrollBar& bar : gView.bars) {
    bar.page = PageAtZoom(1);
    bar.pos = (bar.range - bar.page) / 2;
  }
  ShowScrollBars(window);
  RequestPartImage(1, 1);
  return 1;
}

int ZoomToWindow(HWND window, const RECT* rect) {
  if (!rect) return ZoomToFit(window);
  RECT r = {std::min(rect->left, rect->right), std::min(rect->top, rect->bottom), std::max(rect->left, rect->right),
            std::max(rect->top, rect->bottom)};
  if (r.right == r.left || r.bottom == r.top || !gView.camera) return 0;
  RECT client = {0, 0, 0, 0};
  GetClientRect(window, &client);
  if (client.right <= 0 || client.bottom <= 0) return 0;

  SaveCurrentView(&gView.previous);
  FitRectToViewAspect(&r);
  double rcx = (r.left + r.right) / 2.0, rcy = (r.top + r.bottom) / 2.0;
  POINT mid = {SaturatePixel(rcx), SaturatePixel(rcy)};
  Vec3 centre;
  ViewCameraPixelToPlane(&mid, gView.camera, &centre);
  MoveCentre(&centre);
  double width, height;
  ViewCameraSize(gView.camera, &width, &height);
  double newWidth = (r.right - r.left) / static_cast<double>(client.right) * width;
  double newZoom = gView.zoom * width / newWidth;
  if (!(newZoom < gView.maxZoom)) {
    MessageBeep(MB_ICONASTERISK);
    return 0;
  }
  double newHeight = (r.bottom - r.top) / static_cast<double>(client.bottom) * height;
  ViewCameraSetSize(gView.camera, newWidth, newHeight);
  gView.rectsStale = 1;
  gView.zoom = newZoom;

  // The thumb moves to where the rectangle's centre was on the old bar, less half the new page, so
  // that it stays centred on the view as a zoom step keeps it.
  const double fraction[2] = {rcx / client.right - 0.5, rcy / client.bottom - 0.5};
  for (int k = 0; k < 2; ++k) {
    ViewScrollBar& bar = gView.bars[k];
    int page = PageAtZoom(newZoom);
    bar.pos = SaturateInt(bar.pos + bar.page / 2.0 + fraction[k] * bar.page - page / 2.0);
    bar.page = page;
  }
  ShowScrollBars(window);
  RequestPartImage(1, 1);
  return 1;
}

int ZoomPrevious(HWND window) {
  if (!gView.previous.valid) return 0;
  SavedView current, saved = gView.previous;
  SaveCurrentView(&current);
  gView.previous = current;
  gView.viewWidth = saved.width;
  gView.viewHeight = saved.height;
  gView.zoom = saved.zoom;
  gView.centreMoved = saved.centreMoved;
  gView.bars[0] = saved.bars[0];
  gView.bars[1] = saved.bars[1];
  if (gView.camera) ViewCameraSetSize(gView.camera, saved.width, saved.height);
  MoveCentre(&saved.centre);
  gView.rectsStale = 1;
  ShowScrollBars(window);
  RequestPartImage(1, 1);
  return 1;
}

// The step of one page in model units: a page is one view width (or height), and moving the thumb
// right or down moves the view right or down.
static void PageStep(int barIndex, Vec3* out) {
  Vec3 u, v;
  VecZero(out);
  ViewCameraGetAxes(gView.camera, nullptr, &u, &v);
  if (barIndex == kBarHorz) {
    if (VecNormalize(&u, &u)) VecScale(&u, gView.viewWidth, out);
  } else {
    if (VecNormalize(&v, &v)) VecScale(&v, -gView.viewHeight, out);
  }
}

// s pages towards the start (negative) or the end, stopped where the thumb would leave its range;
// a thumb already outside it (after zooming out near an end) is not pushed further out.
static double LimitScroll(const ViewScrollBar& bar, double s) {
  if (bar.page <= 0) return 0;
  if (s < 0) return std::fmin(0, std::fmax(s, -static_cast<double>(bar.pos) / bar.page));
  return std::fmax(0, std::fmin(s, static_cast<double>(bar.range - bar.pos - bar.page) / bar.page));
}

int ScrollView(HWND window, UINT message, WPARAM wParam) {
  if (!gView.camera) return 0;
  int k = message == WM_HSCROLL ? kBarHorz : kBarVert;
  ViewScrollBar& bar = gView.bars[k];
  int code = LOWORD(wParam);
  int track = HIWORD(wParam);  // unsigned: thumb positions go past 32767
  if (code == kScrollEnd || bar.page <= 0) return 0;
  Vec3 step, centre = gView.viewCentre;
  PageStep(k, &step);
  int top = 0, bottom = bar.range - bar.page;
  double s = 0;
  switch (code) {
    case kScrollLineUp: s = LimitScroll(bar, -gView.linePan); break;
    case kScrollLineDown: s = LimitScroll(bar, gView.linePan); break;
    case kScrollPageUp: s = LimitScroll(bar, -gView.pagePan); break;
    case kScrollPageDown: s = LimitScroll(bar, gView.pagePan); break;
    // Home and End go to the ends of the bar, moving the view with the thumb.
    case kScrollTop: s = static_cast<double>(top - bar.pos) / bar.page; break;
    case kScrollBottom: s = static_cast<double>(bottom - bar.pos) / bar.page; break;
    case kScrollThumbTrack:
    case kScrollThumbPosition: {
      if (!gView.trackActive[k]) {
        gView.trackActive[k] = 1;
        gView.trackCentre[k] = gView.viewCentre;
      }
      int target = track < top ? top : track > bottom ? bottom : track;
      s = static_cast<double>(target - bar.pos) / bar.page;
      VecAddScaled(&gView.trackCentre[k], &step, s, &centre);
      if (code == kScrollThumbPosition) {
        bar.pos = target;
        gView.trackActive[k] = 0;
      }
      break;
    }
    default: return 0;
  }
  if (code != kScrollThumbTrack && code != kScrollThumbPosition) {
    VecAddScaled(&centre, &step, s, &centre);
    bar.pos += PagesToUnits(bar.page, s);
  }
  gView.centreMoved = 1;
  gView.rectsStale = 1;
  MoveCentre(&centre);
  if (code != kScrollThumbTrack) ShowScrollBars(window);
  // Thumb tracking re-renders too: without it dragging the thumb would show nothing.
  RequestPartImage(1, 1);
  return 1;
}
