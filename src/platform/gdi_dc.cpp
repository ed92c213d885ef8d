// Device contexts: window DCs (own, class and common), memory DCs, their persistent state, the mapping
// modes with the platform's isotropic adjustment, and clip regions.
#include <algorithm>
#include <cmath>
#include <unordered_set>

#include "platform/gdi_internal.h"

namespace {

// Keeps the set of live device contexts and the drawing state each carries, and uses that state to
// map coordinates and work out clips. Public calls that read through an HDC look it up in this set
// first, so a handle already freed gives a failure value; the coordinate helpers skip that check
// and rely on their caller. Each state, current or saved, owns one hold on every object selected
// in it, and selecting, saving, restoring and freeing keep those holds balanced. Mapping turns
// logical units into pixels of the target image, while clips are stored in device units and so
// don't move when the mapping changes.
std::unordered_set<DcObject*>& Dcs() {
  static std::unordered_set<DcObject*> live;
  return live;
}

// Needed whenever a DcState is copied and both copies live on, since copying the struct takes no
// holds.
void HoldState(const DcState& s) {
  HoldObject(s.pen);
  HoldObject(s.brush);
  HoldObject(s.font);
  HoldObject(s.bitmap);
}

void LetGoState(const DcState& s) {
  LetGoObject(s.pen);
  LetGoObject(s.brush);
  LetGoObject(s.font);
  LetGoObject(s.bitmap);
}

// Takes no holds; NewDC does that. The bitmap is not chosen here because only memory DCs get one,
// in CreateCompatibleDC.
DcState DefaultState() {
  DcState s;
  s.pen = GetStockObject(BLACK_PEN);
  s.brush = GetStockObject(WHITE_BRUSH);
  s.font = GetStockObject(SYSTEM_FONT);
  return s;
}

// Drops the holds of the saved states as well as the current one, so a DC may be freed with SaveDC
// levels still open.
void FreeDC(DcObject* dc) {
  for (const DcState& s : dc->saved) LetGoState(s);
  LetGoState(dc->s);
  Dcs().erase(dc);
  // The 1 by 1 bitmap belongs to the DC, not to a caller. It is deleted only after the states have
  // let go of it.
  if (dc->defaultBitmap != nullptr) DeleteObject(dc->defaultBitmap);
  delete dc;
}

// Extents of the fixed metric modes follow the device's size in millimetres.
void FixedModeExtents(HDC hdc, int mode) {
  // The window extent is the device's size in logical units and the viewport extent its size in
  // pixels. On a device 320 mm and 1280 pixels wide, MM_LOMETRIC gives 3200 and 1280, so 100 units
  // (10 mm) cover 40 pixels.
  DcState& s = hdc->s;
  int hs = GetDeviceCaps(hdc, HORZSIZE), vs = GetDeviceCaps(hdc, VERTSIZE);
  int hr = GetDeviceCaps(hdc, HORZRES), vr = GetDeviceCaps(hdc, VERTRES);
  double perMm = 0;
  switch (mode) {
    case MM_LOMETRIC: perMm = 10; break;
    case MM_HIMETRIC: perMm = 100; break;
    case MM_LOENGLISH: perMm = 100 / 25.4; break;
    case MM_HIENGLISH: perMm = 1000 / 25.4; break;
    case MM_TWIPS: perMm = 1440 / 25.4; break;
    default: return;
  }
  s.windowExt = SIZE{static_cast<LONG>(std::lround(hs * perMm)), static_cast<LONG>(std::lround(vs * perMm))};
  // The negative height makes y grow upwards; with both origins at 0, the visible area has
  // negative logical y.
  s.viewportExt = SIZE{hr, -vr};
}

// In MM_ISOTROPIC one logical unit has the same physical size on both axes: the viewport extent of
// the axis with the larger scale shrinks to match the other, keeping its sign.
void IsotropicAdjust(HDC hdc) {
  DcState& s = hdc->s;
  if (s.mapMode != MM_ISOTROPIC || s.windowExt.cx == 0 || s.windowExt.cy == 0) return;
  double dpiX = std::max(1, GetDeviceCaps(hdc, LOGPIXELSX));
  double dpiY = std::max(1, GetDeviceCaps(hdc, LOGPIXELSY));
  // Pixels per logical unit divided by dpi, hence physical size. With equal dpi, a window of 100
  // by 100 and a viewport of 400 by 200, x is twice y, so the viewport width becomes 400 * 2 / 4 =
  // 200. The divisor below is the larger of the two values and therefore above zero.
  double xdim = std::abs(static_cast<double>(s.viewportExt.cx)) / (std::abs(s.windowExt.cx) * dpiX);
  double ydim = std::abs(static_cast<double>(s.viewportExt.cy)) / (std::abs(s.windowExt.cy) * dpiY);
  if (xdim > ydim) {
    long v = std::lround(std::abs(static_cast<double>(s.viewportExt.cx)) * ydim / xdim);
    s.viewportExt.cx = static_cast<LONG>(s.viewportExt.cx < 0 ? -v : v);
  } else if (ydim > xdim) {
    long v = std::lround(std::abs(static_cast<double>(s.viewportExt.cy)) * xdim / ydim);
    s.viewportExt.cy = static_cast<LONG>(s.viewportExt.cy < 0 ? -v : v);
  }
}

bool Scaled(const DcState& s) { return s.mapMode != MM_TEXT; }

int Round(double v) { return static_cast<int>(std::lround(v)); }

}  // namespace

// Looks the pointer up without dereferencing it, so it can be called with a handle that has been
// freed.
DcObject* LiveDC(HDC hdc) { return (hdc != nullptr && Dcs().count(hdc) != 0) ? hdc : nullptr; }

HDC NewDC(DcKind kind, HWND hwnd) {
  auto* dc = new DcObject;
  dc->kind = kind;
  dc->hwnd = hwnd;
  dc->s = DefaultState();
  HoldState(dc->s);
  Dcs().insert(dc);
  return dc;
}

// Null means there is nothing to draw on, as for the screen DC or a window that is gone. The
// pointer leads into the window or the selected bitmap, so fetch it anew after either may have
// changed.
QImage* DcTarget(HDC hdc) {
  if (!LiveDC(hdc)) return nullptr;
  switch (hdc->kind) {
    case DcKind::Window: return (LiveWindow(hdc->hwnd) && hdc->hwnd->emulated) ? &hdc->hwnd->surface : nullptr;
    case DcKind::Memory: return LiveObject(hdc->s.bitmap) ? &hdc->s.bitmap->image : nullptr;
    case DcKind::Printer: return hdc->external;
  }
  return nullptr;
}

// In device units. The system clip and the caller's clip can only narrow the image bounds; without
// a target the region is empty.
QRegion DcClip(HDC hdc) {
  QImage* img = DcTarget(hdc);
  if (img == nullptr) return QRegion();
  QRegion r(img->rect());
  if (hdc->hasSystemClip) r &= hdc->systemClip;
  if (hdc->s.hasClip) r &= hdc->s.clip;
  return r;
}

// Drawing on memory and printer DCs needs no report, since no window surface changes. The caller
// must pass a live DC.
void DcTouched(HDC hdc, const QRect& device) {
  if (device.isEmpty() || hdc->kind != DcKind::Window || !LiveWindow(hdc->hwnd)) return;
  SurfaceChanged(hdc->hwnd, device);
}

QPoint ToDevice(HDC hdc, int x, int y) {
  const DcState& s = hdc->s;
  // MM_TEXT stays in integers and ignores the extents: with window origin 10 and viewport origin
  // 100, x = 15 becomes 105.
  if (!Scaled(s)) return QPoint(x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y);
  QPointF p = ToDeviceF(hdc, x, y);
  return QPoint(Round(p.x()), Round(p.y()));
}

QPointF ToDeviceF(HDC hdc, double x, double y) {
  const DcState& s = hdc->s;
  if (!Scaled(s)) return QPointF(x - s.windowOrg.x + s.viewportOrg.x, y - s.windowOrg.y + s.viewportOrg.y);
  // With both origins 0, a window extent of 100 and a viewport extent of 250, x = 30 becomes 75.
  // Opposite signs of the extents flip the axis.
  double dx = (x - s.windowOrg.x) * s.viewportExt.cx / static_cast<double>(s.windowExt.cx) + s.viewportOrg.x;
  double dy = (y - s.windowOrg.y) * s.viewportExt.cy / static_cast<double>(s.windowExt.cy) + s.viewportOrg.y;
  return QPointF(dx, dy);
}

// The inverse of ToDevice, but rounded: where several logical units share one pixel, a round trip
// may not return the starting value.
QPoint ToLogical(HDC hdc, int x, int y) {
  const DcState& s = hdc->s;
  if (!Scaled(s)) return QPoint(x - s.viewportOrg.x + s.windowOrg.x, y - s.viewportOrg.y + s.windowOrg.y);
  // IsotropicAdjust can round a very small viewport extent to 0; every point then maps to the
  // window origin instead of dividing by zero.
  if (s.viewportExt.cx == 0 || s.viewportExt.cy == 0) return QPoint(s.windowOrg.x, s.windowOrg.y);
  double lx = (x - s.viewportOrg.x) * s.windowExt.cx / static_cast<double>(s.viewportExt.cx) + s.windowOrg.x;
  double ly = (y - s.viewportOrg.y) * s.windowExt.cy / static_cast<double>(s.viewportExt.cy) + s.windowOrg.y;
  return QPoint(Round(lx), Round(ly));
}

// A magnitude for lengths, without the sign that tells the axis direction.
double DeviceScaleX(HDC hdc) {
  const DcState& s = hdc->s;
  return Scaled(s) ? std::abs(s.viewportExt.cx / static_cast<double>(s.windowExt.cx)) : 1.0;
}

double DeviceScaleY(HDC hdc) {
  const DcState& s = hdc->s;
  return Scaled(s) ? std::abs(s.viewportExt.cy / static_cast<double>(s.windowExt.cy)) : 1.0;
}

QRect DeviceRect(HDC hdc, int left, int top, int right, int bottom) {
  // The corners may swap when an axis is flipped, so they are sorted again. QRect's corner points
  // are inclusive, hence the minus one: edges 10 and 20 give pixels 10 to 19, and equal edges give
  // an empty rectangle.
  QPoint a = ToDevice(hdc, left, top), b = ToDevice(hdc, right, bottom);
  int l = std::min(a.x(), b.x()), r = std::max(a.x(), b.x());
  int t = std::min(a.y(), b.y()), btm = std::max(a.y(), b.y());
  return QRect(QPoint(l, t), QPoint(r - 1, btm - 1));
}

HDC GetDC(HWND hwnd) {
  if (hwnd == nullptr) return NewDC(DcKind::Window, nullptr);  // the screen: caps only
  if (!LiveWindow(hwnd)) return nullptr;
  ClassRecord* cls = hwnd->cls;
  // Tested before CS_OWNDC, so a class with both styles uses the shared DC.
  if (cls->wc.style & CS_CLASSDC) {
    // DeleteDC can free a kept DC too; the lookup notices that and a new one is made.
    if (!LiveDC(cls->classDC)) {
      cls->classDC = NewDC(DcKind::Window, hwnd);
      cls->classDC->kept = true;
    }
    // There is one DC for all windows of the class: a handle obtained earlier for another window
    // now draws on this one, and the state left in it carries over.
    cls->classDC->hwnd = hwnd;
    return cls->classDC;
  }
  if (cls->wc.style & CS_OWNDC) {
    if (!LiveDC(hwnd->ownDC)) {
      hwnd->ownDC = NewDC(DcKind::Window, hwnd);
      hwnd->ownDC->kept = true;
    }
    return hwnd->ownDC;
  }
  return NewDC(DcKind::Window, hwnd);
}

int ReleaseDC(HWND, HDC hdc) {
  if (!LiveDC(hdc) || hdc->kind != DcKind::Window) return 0;
  if (!hdc->kept) FreeDC(hdc);
  return 1;
}

HWND WindowFromDC(HDC hdc) { return LiveDC(hdc) && LiveWindow(hdc->hwnd) ? hdc->hwnd : nullptr; }

// Only the own DC is freed. Others may still be in a caller's hands, so they are detached and stay
// valid for ReleaseDC; a class DC is bound again by the next GetDC.
void ReleaseWindowDCs(HWND hwnd) {
  if (LiveDC(hwnd->ownDC)) FreeDC(hwnd->ownDC);
  hwnd->ownDC = nullptr;
  for (DcObject* dc : Dcs()) {
    if (dc->hwnd == hwnd) dc->hwnd = nullptr;  // a DC not yet released draws nowhere now
  }
}

HDC CreateCompatibleDC(HDC) {
  HDC dc = NewDC(DcKind::Memory, nullptr);
  dc->defaultBitmap = CreateCompatibleBitmap(nullptr, 1, 1);
  dc->s.bitmap = dc->defaultBitmap;
  // NewDC took its holds before there was a bitmap, so this one is taken separately.
  HoldObject(dc->s.bitmap);
  return dc;
}

BOOL DeleteDC(HDC hdc) {
  if (!LiveDC(hdc)) return FALSE;
  FreeDC(hdc);
  return TRUE;
}

int SaveDC(HDC hdc) {
  if (!LiveDC(hdc)) return 0;
  hdc->saved.push_back(hdc->s);
  HoldState(hdc->s);
  // The level returned counts from 1, leaving 0 for failure.
  return static_cast<int>(hdc->saved.size());
}

BOOL RestoreDC(HDC hdc, int saved) {
  if (!LiveDC(hdc)) return FALSE;
  int n = static_cast<int>(hdc->saved.size());
  // With three saved states, -1 means level 3 and -3 means level 1; 0 is rejected. The level
  // restored is removed along with those above it, so restoring level 1 leaves the stack empty.
  int level = saved < 0 ? n + saved + 1 : saved;
  if (level < 1 || level > n) return FALSE;
  while (static_cast<int>(hdc->saved.size()) > level) {
    LetGoState(hdc->saved.back());
    hdc->saved.pop_back();
  }
  LetGoState(hdc->s);
  hdc->s = hdc->saved.back();  // the saved state's holds move to the current state
  hdc->saved.pop_back();
  return TRUE;
}

HGDIOBJ SelectObject(HDC hdc, HGDIOBJ obj) {
  GdiObject* o = LiveObject(obj);
  if (!LiveDC(hdc) || o == nullptr) return nullptr;
  HGDIOBJ* slot = nullptr;
  switch (o->type) {
    case OBJ_PEN: slot = &hdc->s.pen; break;
    case OBJ_BRUSH: slot = &hdc->s.brush; break;
    case OBJ_FONT: slot = &hdc->s.font; break;
    case OBJ_BITMAP:
      // Window and printer DCs have a fixed target, so a bitmap can't replace it.
      if (hdc->kind != DcKind::Memory) return nullptr;
      slot = &hdc->s.bitmap;
      break;
    case OBJ_REGION: {
      int r = SelectClipRgn(hdc, o);
      return reinterpret_cast<HGDIOBJ>(static_cast<std::intptr_t>(r));
    }
    default: return nullptr;
  }
  HGDIOBJ old = *slot;
  // Selecting the current object again changes no holds.
  if (old == obj) return old;
  HoldObject(obj);
  *slot = obj;
  LetGoObject(old);
  return old;
}

HGDIOBJ GetCurrentObject(HDC hdc, UINT type) {
  if (!LiveDC(hdc)) return nullptr;
  switch (type) {
    case OBJ_PEN: return hdc->s.pen;
    case OBJ_BRUSH: return hdc->s.brush;
    case OBJ_FONT: return hdc->s.font;
    case OBJ_BITMAP: return hdc->s.bitmap;
    default: return nullptr;
  }
}

// Generates a setter and getter for fields taken without a range check. A dead DC gives 0, which
// is also the colour black, so that result alone does not show a failure.
#define VL_DC_SETTER(Type, Name, field)              \
  Type Set##Name(HDC hdc, Type value) {              \
    if (!LiveDC(hdc)) return 0;                      \
    Type old = static_cast<Type>(hdc->s.field);      \
    hdc->s.field = value;                            \
    return old;                                      \
  }                                                  \
  Type Get##Name(HDC hdc) { return LiveDC(hdc) ? static_cast<Type>(hdc->s.field) : 0; }

VL_DC_SETTER(COLORREF, TextColor, textColor)
VL_DC_SETTER(COLORREF, BkColor, bkColor)
VL_DC_SETTER(UINT, TextAlign, textAlign)
#undef VL_DC_SETTER

int SetBkMode(HDC hdc, int mode) {
  // An unknown mode is refused with 0 and the old one stays in force; SetROP2 and SetPolyFillMode
  // do the same.
  if (!LiveDC(hdc) || (mode != OPAQUE && mode != TRANSPARENT)) return 0;
  int old = hdc->s.bkMode;
  hdc->s.bkMode = mode;
  return old;
}
int GetBkMode(HDC hdc) { return LiveDC(hdc) ? hdc->s.bkMode : 0; }

int SetROP2(HDC hdc, int rop2) {
  if (!LiveDC(hdc) || rop2 < R2_BLACK || rop2 > R2_WHITE) return 0;
  int old = hdc->s.rop2;
  hdc->s.rop2 = rop2;
  return old;
}
int GetROP2(HDC hdc) { return LiveDC(hdc) ? hdc->s.rop2 : 0; }

int SetPolyFillMode(HDC hdc, int mode) {
  if (!LiveDC(hdc) || (mode != ALTERNATE && mode != WINDING)) return 0;
  int old = hdc->s.polyFillMode;
  hdc->s.polyFillMode = mode;
  return old;
}

int SetMapMode(HDC hdc, int mode) {
  if (!LiveDC(hdc) || mode < MM_TEXT || mode > MM_ANISOTROPIC) return 0;
  int old = hdc->s.mapMode;
  // Stored before the extents are worked out, because IsotropicAdjust reads it. The origins are
  // kept in every mode.
  hdc->s.mapMode = mode;
  if (mode == MM_TEXT) {
    hdc->s.windowExt = SIZE{1, 1};
    hdc->s.viewportExt = SIZE{1, 1};
  } else if (mode != MM_ISOTROPIC && mode != MM_ANISOTROPIC) {
    FixedModeExtents(hdc, mode);
  } else {
    // The extents in force carry over: after MM_LOENGLISH, MM_ANISOTROPIC starts with the same
    // scale and upward y. For MM_ANISOTROPIC this call changes nothing.
    IsotropicAdjust(hdc);
  }
  return old;
}
int GetMapMode(HDC hdc) { return LiveDC(hdc) ? hdc->s.mapMode : 0; }

BOOL SetWindowOrgEx(HDC hdc, int x, int y, POINT* old) {
  if (!LiveDC(hdc)) return FALSE;
  if (old != nullptr) *old = hdc->s.windowOrg;
  hdc->s.windowOrg = POINT{x, y};
  return TRUE;
}

BOOL SetViewportOrgEx(HDC hdc, int x, int y, POINT* old) {
  if (!LiveDC(hdc)) return FALSE;
  if (old != nullptr) *old = hdc->s.viewportOrg;
  hdc->s.viewportOrg = POINT{x, y};
  return TRUE;
}

BOOL SetWindowExtEx(HDC hdc, int x, int y, SIZE* old) {
  if (!LiveDC(hdc)) return FALSE;
  if (old != nullptr) *old = hdc->s.windowExt;
  // The fixed modes own their extents, so the request is ignored yet reported as success. `old` is
  // filled in even then, and also when a zero extent is refused.
  if (hdc->s.mapMode != MM_ISOTROPIC && hdc->s.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  hdc->s.windowExt = SIZE{x, y};
  IsotropicAdjust(hdc);
  return TRUE;
}

BOOL SetViewportExtEx(HDC hdc, int x, int y, SIZE* old) {
  if (!LiveDC(hdc)) return FALSE;
  if (old != nullptr) *old = hdc->s.viewportExt;
  if (hdc->s.mapMode != MM_ISOTROPIC && hdc->s.mapMode != MM_ANISOTROPIC) return TRUE;
  if (x == 0 || y == 0) return FALSE;
  hdc->s.viewportExt = SIZE{x, y};
  // The adjustment only shrinks the viewport and never grows it back. At equal dpi, starting from
  // extents of 1, viewport 400 by 200 followed by window 200 by 100 ends at 200 by 100; the other
  // order keeps 400 by 200.
  IsotropicAdjust(hdc);
  return TRUE;
}

BOOL GetWindowOrgEx(HDC hdc, POINT* p) {
  if (!LiveDC(hdc) || p == nullptr) return FALSE;
  *p = hdc->s.windowOrg;
  return TRUE;
}
BOOL GetViewportOrgEx(HDC hdc, POINT* p) {
  if (!LiveDC(hdc) || p == nullptr) return FALSE;
  *p = hdc->s.viewportOrg;
  return TRUE;
}
BOOL GetWindowExtEx(HDC hdc, SIZE* s) {
  if (!LiveDC(hdc) || s == nullptr) return FALSE;
  *s = hdc->s.windowExt;
  return TRUE;
}
BOOL GetViewportExtEx(HDC hdc, SIZE* s) {
  if (!LiveDC(hdc) || s == nullptr) return FALSE;
  *s = hdc->s.viewportExt;
  return TRUE;
}

BOOL LPtoDP(HDC hdc, POINT* points, int count) {
  if (!LiveDC(hdc) || points == nullptr) return FALSE;
  for (int i = 0; i < count; ++i) {
    QPoint d = ToDevice(hdc, points[i].x, points[i].y);
    points[i] = POINT{d.x(), d.y()};
  }
  return TRUE;
}

BOOL DPtoLP(HDC hdc, POINT* points, int count) {
  if (!LiveDC(hdc) || points == nullptr) return FALSE;
  for (int i = 0; i < count; ++i) {
    QPoint l = ToLogical(hdc, points[i].x, points[i].y);
    points[i] = POINT{l.x(), l.y()};
  }
  return TRUE;
}

// Regions.
namespace {

// An empty region must be tested first, since it has no rectangles and would otherwise count as
// complex.
int RegionKind(const QRegion& r) {
  if (r.isEmpty()) return NULLREGION;
  return r.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

GdiObject* LiveRegion(HRGN rgn) {
  GdiObject* o = LiveObject(rgn);
  return (o != nullptr && o->type == OBJ_REGION) ? o : nullptr;
}

QRegion RectRegion(int l, int t, int r, int b) {
  // Edges may come in either order; right and bottom are outside, so equal edges give an empty
  // region.
  return QRegion(QRect(QPoint(std::min(l, r), std::min(t, b)), QPoint(std::max(l, r) - 1, std::max(t, b) - 1)));
}

int CurrentClipKind(HDC hdc) {
  QRegion r = DcClip(hdc);
  // A DC without a target has an empty clip but reports SIMPLEREGION, so callers don't take it for
  // fully clipped.
  return DcTarget(hdc) == nullptr ? SIMPLEREGION : RegionKind(r);
}

// The starting area for ExcludeClipRect and IntersectClipRect. It leaves out the system clip,
// which would otherwise become a lasting part of the caller's clip; DcClip applies it separately.
QRegion FullClip(HDC hdc) {
  if (hdc->s.hasClip) return hdc->s.clip;
  QImage* img = DcTarget(hdc);
  return img != nullptr ? QRegion(img->rect()) : QRegion(0, 0, 32767, 32767);
}

}  // namespace

HRGN CreateRectRgn(int left, int top, int right, int bottom) {
  return NewRegionObject(RectRegion(left, top, right, bottom));
}

HRGN CreateRectRgnIndirect(const RECT* r) {
  return r != nullptr ? CreateRectRgn(r->left, r->top, r->right, r->bottom) : nullptr;
}

BOOL SetRectRgn(HRGN rgn, int left, int top, int right, int bottom) {
  GdiObject* o = LiveRegion(rgn);
  if (o == nullptr) return FALSE;
  o->region = RectRegion(left, top, right, bottom);
  return TRUE;
}

int CombineRgn(HRGN dst, HRGN a, HRGN b, int mode) {
  GdiObject *d = LiveRegion(dst), *ra = LiveRegion(a), *rb = LiveRegion(b);
  // RGN_COPY uses only `a`, so `b` may be null there. The result is computed before it is
  // assigned, so `dst` may be `a` or `b`.
  if (d == nullptr || ra == nullptr || (mode != RGN_COPY && rb == nullptr)) return ERROR;
  switch (mode) {
    case RGN_AND: d->region = ra->region & rb->region; break;
    case RGN_OR: d->region = ra->region | rb->region; break;
    case RGN_XOR: d->region = ra->region ^ rb->region; break;
    case RGN_DIFF: d->region = ra->region - rb->region; break;
    case RGN_COPY: d->region = ra->region; break;
    default: return ERROR;
  }
  return RegionKind(d->region);
}

int GetRgnBox(HRGN rgn, RECT* rect) {
  GdiObject* o = LiveRegion(rgn);
  if (o == nullptr || rect == nullptr) return ERROR;
  // boundingRect has inclusive edges while RECT's right and bottom are outside, hence the plus one
  // below.
  QRect b = o->region.boundingRect();
  *rect = o->region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  return RegionKind(o->region);
}

BOOL PtInRegion(HRGN rgn, int x, int y) {
  GdiObject* o = LiveRegion(rgn);
  return o != nullptr && o->region.contains(QPoint(x, y));
}

int SelectClipRgn(HDC hdc, HRGN rgn) {
  if (!LiveDC(hdc)) return ERROR;
  if (rgn == nullptr) {
    hdc->s.hasClip = false;
    hdc->s.clip = QRegion();
    return CurrentClipKind(hdc);
  }
  GdiObject* o = LiveRegion(rgn);
  if (o == nullptr) return ERROR;
  hdc->s.hasClip = true;
  hdc->s.clip = o->region;  // a copy: the region object stays the caller's
  return CurrentClipKind(hdc);
}

int ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
  if (!LiveDC(hdc)) return ERROR;
  QRect d = DeviceRect(hdc, left, top, right, bottom);
  // Must come before hasClip is set: FullClip would otherwise return the unused stored clip
  // instead of the whole target.
  hdc->s.clip = FullClip(hdc) - QRegion(d);
  hdc->s.hasClip = true;
  return CurrentClipKind(hdc);
}

int IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
  if (!LiveDC(hdc)) return ERROR;
  QRect d = DeviceRect(hdc, left, top, right, bottom);
  hdc->s.clip = FullClip(hdc) & QRegion(d);
  hdc->s.hasClip = true;
  return CurrentClipKind(hdc);
}

int GetClipBox(HDC hdc, RECT* rect) {
  if (!LiveDC(hdc) || rect == nullptr) return ERROR;
  QRegion r = DcClip(hdc);
  if (r.isEmpty()) {
    *rect = RECT{0, 0, 0, 0};
    return NULLREGION;
  }
  QRect b = r.boundingRect();
  // The box is returned in logical units; a flipped axis swaps the corners, so they are sorted
  // below.
  QPoint a = ToLogical(hdc, b.left(), b.top()), c = ToLogical(hdc, b.right() + 1, b.bottom() + 1);
  *rect = RECT{std::min(a.x(), c.x()), std::min(a.y(), c.y()), std::max(a.x(), c.x()), std::max(a.y(), c.y())};
  return RegionKind(r);
}

void FreeAllDcs() {
  // FreeDC erases from the set, so the loop runs over a copy.
  std::vector<DcObject*> all(Dcs().begin(), Dcs().end());
  for (DcObject* dc : all) FreeDC(dc);
}

void ResetGdi() {
  std::vector<DcObject*> all(Dcs().begin(), Dcs().end());
  for (DcObject* dc : all) {
    // Frees temporary window DCs that have no window, such as screen DCs never released. Memory
    // DCs, kept DCs and those of existing windows stay.
    if (dc->kind == DcKind::Window && dc->hwnd == nullptr && !dc->kept) FreeDC(dc);
  }
  ResetGdiObjects();
}
