// The view set-up: module state, pan and zoom settings, screen metrics, the camera of each of the
// eight views built on every render, and the queries that placement and picking code ask of it.
#include "view/view_setup.h"

#include <cmath>

#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/operation_marks.h"
#include "document/rebuild.h"
#include "document/snap.h"
#include "model/model_view_links.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "view/dimension_view.h"
#include "settings/display.h"
#include "settings/settings_links.h"
#include "view/render.h"
#include "view/surface.h"

ViewState gView;

static constexpr double kDefaultCustomAngle = kPi / 3;  // 60 degrees, the stored default "1.0472"
static constexpr double kMaxZoom = 1000;

void ViewStateReset() {
  if (gView.camera) ViewCameraFree(gView.camera);
  if (gView.screen.saved && gView.screen.camera) ViewCameraFree(gView.screen.camera);
  gView = ViewState{};
  gView.zoom = 1;
  gView.minZoom = 0.25;  // until the settings are loaded
  gView.maxZoom = kMaxZoom;
  gView.majorStep = 1.8;
  gView.minorStep = 1.1;
  gView.pagePan = 0.5;
  gView.linePan = 0.05;
  gView.fitBorder = 1.1;
  gView.zoomMaxPercent = 400;
  gView.customRotation = kDefaultCustomAngle;
  gView.customElevation = kDefaultCustomAngle;
}

namespace {
struct ViewStateInit {
  ViewStateInit() { ViewStateReset(); }
} gViewStateInit;
}  // namespace

void SetViewSubject(int viewIndex, const BBox3* modelBox) {
  gView.subject.viewIndex = viewIndex;
  gView.subject.hasModel = modelBox != nullptr;
  if (modelBox) gView.subject.box = *modelBox;
}

void SetViewFoldState(int unfolded, int shopPatternMode) {
  gView.subject.unfolded = unfolded != 0;
  gView.subject.shopPatternMode = shopPatternMode != 0;
}

void RegisterViewLinks() {
  gDocumentLinks.viewDirection = [](Vec3* out) { GetViewNormal(out); };
  gDocumentLinks.modelToClient = ModelToView;
  gDocumentLinks.drawDimensions = DrawDimensions;
  gSettingsLinks.loadViewSettings = [](int keep) { LoadViewSettings(keep); };
  gDocumentLinks.drawOperationHighlight = DrawOperationHighlight;
  gModelViewLinks.viewNormal = GetViewNormal;
  gModelViewLinks.operationScreenRect = GetOperationScreenRect;
  gModelViewLinks.unfolded = [] { return gView.subject.unfolded; };
  gModelViewLinks.modelToView = ModelToView;
  gModelViewLinks.deviceToLogical = [](HWND window, POINT* p) {
    if (HDC dc = GetDC(window)) {
      DPtoLP(dc, p, 1);
      ReleaseDC(window, dc);
    }
  };
  gModelViewLinks.faceHighlight = [](HWND window, ListNode* face) {
    if (HDC dc = GetDC(window)) {
      DrawFaceHighlight(dc, face);
      ReleaseDC(window, dc);
    }
  };
  // The hovered operation's highlight erased and forgotten, so that the next pick shows it again.
  gModelViewLinks.clearOperationHover = [](HWND window) {
    if (HDC dc = GetDC(window)) {
      DrawOperationHighlight(dc, nullptr);
      ReleaseDC(window, dc);
    }
    gOps.hover = nullptr;
    gMarkers.lastPick = nullptr;
  };
  gRebuildLinks.setMarkersStale = [](int stale) { gView.rectsStale = stale; };
}

void SetViewRefresh(ViewRefreshFn fn) { gView.refresh = fn; }

static double Clamp(double v, double lo, double hi) { return v < lo ? lo : v > hi ? hi : v; }

// The stored percentages are held to the bounds of the pan and zoom dialog: a stored value the
// dialog could never have written (a negative pan, which would turn scrolling around, or a border
// of -100 percent, which would give the camera zero half-axes) is taken at the nearest bound.
int LoadViewSettings(int keep) {
  gView.pagePan = Clamp(GetPanPage(), 0.05, 1.0);
  gView.linePan = Clamp(GetPanScroll(), 0.05, 0.5);
  gView.majorStep = Clamp(GetZoomPage(), 0.05, 1.0) + 1;
  gView.minorStep = Clamp(GetZoomIncrement(), 0.05, 0.5) + 1;
  int zoomMax = GetZoomMax();
  zoomMax = zoomMax < 200 ? 200 : zoomMax > 4000 ? 4000 : zoomMax;
  gView.zoomMaxPercent = zoomMax;
  gView.minZoom = 100.0 / zoomMax;
  gView.fitBorder = Clamp(GetZoomToFitOversize(), 0, 400) * 0.01 + 1;
  if (!keep) {
    gView.zoom = 1;
    gView.centreMoved = 0;
  }
  return 1;
}

void ReleaseViewCamera() {
  if (gView.camera) {
    ViewCameraUnlock(gView.camera);
    ViewCameraFree(gView.camera);
  }
  gView.camera = nullptr;
  gView.centreMoved = 0;
  gView.previous.valid = 0;
  gView.zoom = 1;
}

int GetViewNormal(Vec3* out) {
  if (!gView.camera) return 0;
  return ViewCameraNormal(gView.camera, out);
}

int GetViewFrame(Vec3* normal, Vec3* u, Vec3* v) {
  if (!gView.camera) return 0;
  if (normal) ViewCameraNormal(gView.camera, normal);
  ViewCameraGetAxes(gView.camera, nullptr, u, v);
  return 1;
}

int GetViewSize(double* w, double* h) {
  if (!gView.camera) return 0;
  ViewCameraSize(gView.camera, w, h);
  return 1;
}

int ViewToModel(const POINT* pixel, Vec3* out) {
  if (!gView.camera) return 0;
  ViewCameraPixelToPlane(pixel, gView.camera, out);
  return 1;
}

int ModelToView(const Vec3* p, POINT* out) {
  if (!gView.camera) return 0;
  ViewCameraProjectPoint(p, gView.camera, out);
  return 1;
}

void SetViewMetrics(HWND window, HDC dc) {
  SetDrawWindow(window);
  gView.window = window;
  SetMapMode(dc, MM_TEXT);
  RECT client = {0, 0, 0, 0};
  GetClientRect(window, &client);
  double hr = GetDeviceCaps(dc, HORZRES), vr = GetDeviceCaps(dc, VERTRES);
  // A client of zero width or height (a minimised window) has no shape: the set-up then makes no
  // camera rather than one of infinite or undefined scale.
  if (client.right > 0 && client.bottom > 0 && hr > 0 && vr > 0) {
    gView.viewAspect = static_cast<double>(client.bottom) / client.right;
    gView.windowExtent[0] = client.right / hr;
    gView.windowExtent[1] = client.bottom / vr;
  } else {
    gView.viewAspect = 0;
    gView.windowExtent[0] = gView.windowExtent[1] = 0;
  }
}

// The custom viewpoint's angles as the camera uses them, stored back: the azimuth reduced into
// [0, 2 pi); the polar angle clamped into [0, pi], so that looking straight up from below (pi)
// stays the bottom view instead of wrapping round to the top view. Angles that are not numbers
// fall back to the default viewpoint.
static void ReduceCustomAngles() {
  double r = gView.customRotation, e = gView.customElevation;
  if (!std::isfinite(r)) r = kDefaultCustomAngle;
  if (!std::isfinite(e)) e = kDefaultCustomAngle;
  r = std::fmod(r, 2 * kPi);
  if (r < 0) r += 2 * kPi;
  if (r >= 2 * kPi) r = 0;  // a tiny negative angle rounds up to 2 pi
  gView.customRotation = r;
  gView.customElevation = Clamp(e, 0, kPi);
}

// The camera of one view with the size it is first made at, before it is matched to the surface:
// views 1 to 6 at w x h about the centre; the isometric and the custom view at 10 x 10, fitted to
// the box with the border and put back on the centre. Shared by the screen and the printer set-up.
static ViewCamera* NewViewCamera(int view, const Vec3* c, double w, double h, const BBox3* fitBox, double border) {
  double ex = gView.windowExtent[0], ey = gView.windowExtent[1];
  ViewCamera* cam = nullptr;
  Vec3 e, up;
  switch (view) {
    case kViewTop: return ViewCameraNewTop(c->x, c->y, c->z, w, h, 0, 0, ex, ey, 1, 1);
    case kViewFront: return ViewCameraNewFront(c->x, c->y, c->z, w, h, 0, 0, ex, ey, 1, 1);
    case kViewRight: return ViewCameraNewSide(c->x, c->y, c->z, w, h, 0, 0, ex, ey, 1, 1);
    case kViewBottom:
      VecSet(c->x, c->y, c->z - 1000, &e), VecSet(0, -1, 0, &up);
      return ViewCameraNewLookAt(c, &e, &up, w, h, 0, 0, ex, ey, 1, 1);
    case kViewBack:
      VecSet(c->x, c->y + 1000, c->z, &e), VecSet(0, 0, 1, &up);
      return ViewCameraNewLookAt(c, &e, &up, w, h, 0, 0, ex, ey, 1, 1);
    case kViewLeft:
      VecSet(c->x - 1000, c->y, c->z, &e), VecSet(0, 0, 1, &up);
      return ViewCameraNewLookAt(c, &e, &up, w, h, 0, 0, ex, ey, 1, 1);
    case kViewCustom: {
      ReduceCustomAngles();
      Vec3 d;
      VecFromSpherical(1000, gView.customRotation, gView.customElevation, &d);
      VecAdd(c, &d, &e);
      VecFromSpherical(1, gView.customRotation, gView.customElevation - kPi / 2, &up);
      cam = ViewCameraNewLookAt(c, &e, &up, fitBox ? 10 : w, fitBox ? 10 : h, 0, 0, ex, ey, 1, 1);
      break;
    }
    default:  // the isometric view, and any index out of range
      cam = ViewCameraNewIsometric(c->x, c->y, c->z, fitBox ? 10 : w, fitBox ? 10 : h, 0, 0, ex, ey, 1, 1);
      break;
  }
  if (cam && fitBox && (!ViewCameraZoomToFit(cam, fitBox, border) || !ViewCameraSetCentre(cam, c))) {
    ViewCameraFree(cam);
    cam = nullptr;
  }
  return cam;
}

// Lengthens the short side so the view has the client's shape.
static void MatchViewAspect(double aspect, double* w, double* h) {
  if (aspect <= *h / *w)
    *w = *h / aspect;
  else
    *h = aspect * *w;
}

static void FreeLiveCamera() {
  if (!gView.camera) return;
  ViewCameraUnlock(gView.camera);
  ViewCameraFree(gView.camera);
  gView.camera = nullptr;
}

int SetupViewCamera(HDC dc) {
  SetDrawDC(dc);
  const ViewSubject* s = &gView.subject;
  int stale = 0;
  Vec3 centre;
  if (std::fabs(gView.zoom - 1) <= gTolBase && !gView.centreMoved) {
    if (s->hasModel) VecMidpoint(&s->box.min, &s->box.max, &centre);
    else centre = gView.viewCentre;
  } else {
    centre = gView.viewCentre;
    gView.remembered = {gView.viewNormal, gView.viewWidth, gView.viewHeight, gView.viewCentre};
  }
  FreeLiveCamera();
  if (!s->hasModel || !(gView.viewAspect > 0)) return 0;

  double oversize = gView.fitBorder / gView.zoom;
  Vec3 ext;
  VecScale(VecSub(&s->box.max, &s->box.min, &ext), oversize, &ext);
  int view = s->viewIndex;
  double w = 0, h = 0;
  switch (view) {
    case kViewTop: case kViewBottom: w = ext.x, h = ext.y; break;
    case kViewFront: case kViewBack: w = ext.x, h = ext.z; break;
    case kViewRight: case kViewLeft: w = ext.y, h = ext.z; break;
    default: break;
  }
  ViewCamera* cam = nullptr;
  if (view == kViewIsometric || view == kViewCustom || view < 0 || view >= 8) {
    cam = NewViewCamera(view, &centre, 10, 10, &s->box, oversize);
    if (cam) {
      ViewCameraSize(cam, &w, &h);
      MatchViewAspect(gView.viewAspect, &w, &h);
      if (!ViewCameraSetSize(cam, w, h)) {
        ViewCameraFree(cam);
        cam = nullptr;
      }
    }
  } else {
    // Matched to the client's shape before it is made, so that a flat box seen edge-on (no height)
    // still gives a camera; the result is the same as making it and then resizing it.
    MatchViewAspect(gView.viewAspect, &w, &h);
    cam = NewViewCamera(view, &centre, w, h, nullptr, 0);
  }
  gView.camera = cam;
  if (!cam) return 0;

  Vec3 normal = {0, 0, 0};
  ViewCameraNormal(cam, &normal);
  if (!VecEqual(&normal, &gView.remembered.normal)) {
    Vec3 origin, lock = {1, 1, 1}, snapNormal = normal;
    if (view == kViewIsometric) VecSet(0, 0, 1, &snapNormal);
    GetSnapOrigin(&origin);
    SetSnapFrame(&origin, &snapNormal, 0, &lock);
    stale = 1;
  }
  ViewCameraSize(cam, &w, &h);
  if (std::fabs(w - gView.remembered.width) > gTolBase || std::fabs(h - gView.remembered.height) > gTolBase) stale = 1;

  ComputeTriadVectors(dc, cam);
  ComputeGridSteps(dc, cam, w, h);
  gView.viewWidth = w;
  gView.viewHeight = h;
  gView.viewNormal = normal;
  ViewCameraGetCentre(cam, &gView.viewCentre);
  ViewCameraLock(cam);
  if (stale) gView.rectsStale = 1;
  return stale;
}

int SetPrintMetrics(HDC dc, int left, int top, int right, int bottom) {
  int dx = right - left, dy = bottom - top;
  if (dx <= 0 || dy <= 0 || !dc) return 0;
  if (!gView.screen.saved) {  // SaveScreenView
    gView.screen.saved = 1;
    gView.screen.camera = gView.camera;
    gView.screen.windowExtent[0] = gView.windowExtent[0];
    gView.screen.windowExtent[1] = gView.windowExtent[1];
    gView.screen.viewAspect = gView.viewAspect;
    gView.screen.dc = gDrawSurface.dc;
    gView.camera = nullptr;
  }
  SetDrawDC(dc);
  SetMapMode(dc, MM_ISOTROPIC);
  double m = dx > dy ? dx : dy;
  SetWindowExtEx(dc, SaturateInt(dx / m * 32767), SaturateInt(dy / m * 32767), nullptr);
  SetViewportExtEx(dc, dx, dy, nullptr);
  SetViewportOrgEx(dc, left, top, nullptr);
  gView.windowExtent[0] = gView.windowExtent[1] = 1;
  gView.viewAspect = static_cast<double>(dy) / dx;
  return 1;
}

void RestoreScreenView() {
  if (!gView.screen.saved) return;
  FreeLiveCamera();
  gView.camera = gView.screen.camera;
  gView.windowExtent[0] = gView.screen.windowExtent[0];
  gView.windowExtent[1] = gView.screen.windowExtent[1];
  gView.viewAspect = gView.screen.viewAspect;
  SetDrawDC(gView.screen.dc);
  gView.screen.saved = 0;
  gView.screen.camera = nullptr;
}

void GetProjectedBoxSize(const ViewCamera* cam, const BBox3* box, double* w, double* h) {
  Vec3 u, v;
  if (!VecNormalize(&cam->u, &u)) VecZero(&u);
  if (!VecNormalize(&cam->v, &v)) VecZero(&v);
  double u0 = 0, u1 = 0, v0 = 0, v1 = 0;
  for (int k = 0; k < 8; ++k) {
    Vec3 p = {k & 1 ? box->max.x : box->min.x, k & 2 ? box->max.y : box->min.y, k & 4 ? box->max.z : box->min.z};
    double a = VecDot(&p, &u), b = VecDot(&p, &v);
    if (k == 0 || a < u0) u0 = a;
    if (k == 0 || a > u1) u1 = a;
    if (k == 0 || b < v0) v0 = b;
    if (k == 0 || b > v1) v1 = b;
  }
  *w = u1 - u0;
  *h = v1 - v0;
}

int SetupPrintCamera(HDC dc, int left, int top, int right, int bottom, double scale, int centre, int fit) {
  const ViewSubject* s = &gView.subject;
  if (!s->hasModel || right <= left || bottom <= top) return 0;
  FreeLiveCamera();
  int atFit = std::fabs(gView.zoom - 1) <= gTolBase && !gView.centreMoved;
  Vec3 c = gView.viewCentre;
  if (atFit) VecMidpoint(&s->box.min, &s->box.max, &c);
  double w, h;
  if (fit) {
    w = gView.viewWidth;
    h = gView.viewHeight;
  } else {
    // A scale that is no positive number (from a damaged setting) prints at full size.
    if (!(scale > 0) || !std::isfinite(scale)) scale = 1;
    SIZE viewport = {0, 0};
    GetViewportExtEx(dc, &viewport);
    w = viewport.cx / static_cast<double>(GetDeviceCaps(dc, LOGPIXELSX)) / scale;
    h = viewport.cy / static_cast<double>(GetDeviceCaps(dc, LOGPIXELSY)) / scale;
  }
  if (h / w < gView.viewAspect)
    h = gView.viewAspect * w;
  else
    w = h / gView.viewAspect;
  // The fixed views are drawn through the world's origin plane along their viewing axis.
  switch (s->viewIndex) {
    case kViewTop: case kViewBottom: c.z = 0; break;
    case kViewFront: case kViewBack: c.y = 0; break;
    case kViewRight: case kViewLeft: c.x = 0; break;
    default: break;
  }
  ViewCamera* cam = NewViewCamera(s->viewIndex, &c, w, h, nullptr, 0);
  if (cam && fit && std::fabs(gView.zoom - 1) <= gTolBase && !ViewCameraZoomToFit(cam, &s->box, gView.fitBorder)) {
    ViewCameraFree(cam);
    cam = nullptr;
  }
  if (cam && !centre && atFit) {
    double dw, dh;
    Vec3 u, v;
    GetProjectedBoxSize(cam, &s->box, &dw, &dh);
    ViewCameraSize(cam, &w, &h);
    VecNormalize(&cam->u, &u);
    VecNormalize(&cam->v, &v);
    ViewCameraGetCentre(cam, &c);
    VecAddScaled(VecAddScaled(&c, &u, (w - dw) / 2.01, &c), &v, (h - dh) / 2.01, &c);
    if (!ViewCameraSetCentre(cam, &c)) {
      ViewCameraFree(cam);
      cam = nullptr;
    }
  }
  gView.camera = cam;
  if (!cam) return 0;
  ViewCameraLock(cam);
  return 1;
}
