// Drawing the dimensions in the part view: extension lines, the dimension line (or an arc for an
// angle), filled arrowheads, the value with its rectangle kept out of later painting, the handles.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "settings/colors.h"
#include "platform/gdi.h"
#include "platform/window.h"
#include "view/dimension_view.h"
#include "view/view_setup.h"

namespace {

constexpr double kGapFraction = 0.005;        // of the view's size, between a point and its extension line
constexpr double kStartLineFraction = 0.05;   // the start point's dimension line beyond the point
constexpr double kOtherLineFraction = 0.03;   // the other points'
constexpr double kShortLine = 6000.0;         // squared device length under which the arrows go outside
constexpr int kHandleRadius = 6;
constexpr int kArcSteps = 32;

// An arrowhead: its barbs set back from the tip by back, the notch between them by notch.
struct ArrowShape {
  int back, notch, half;
};
constexpr ArrowShape kFirstArrow = {12, 11, 3};
constexpr ArrowShape kSecondArrow = {17, 16, 4};

struct Pens {
  HDC dc;
  HPEN pen;
  HBRUSH brush;
  HGDIOBJ oldPen, oldBrush;
  int oldRop;
  COLORREF penColour;
  bool invert;
  Pens(HDC d, const DimensionRecord* r, bool erase) : dc(d) {
    invert = !r->shown;
    penColour = ColorSlots[r->pointIndex == 0 ? kColorPrimaryReference : kColorAlternateReference] & 0xFFFFFF;
    const COLORREF background = ColorSlots[kColorPartBackground] & 0xFFFFFF;
    if (erase && !invert) penColour = background;  // a copy-mode dimension is taken away in the background
    pen = CreatePen(r->centred ? PS_DASHDOT : PS_SOLID, 1, invert ? background : penColour);
    brush = CreateSolidBrush(invert ? background : penColour);
    oldPen = SelectObject(dc, pen);
    oldBrush = SelectObject(dc, brush);
    oldRop = SetROP2(dc, invert ? R2_NOT : R2_COPYPEN);
  }
  ~Pens() {
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(pen);
    DeleteObject(brush);
  }
};

double ViewSize() {
  double w = 0, h = 0;
  GetViewSize(&w, &h);
  return std::max(w, h);
}

POINT Pixel(const Vec3& p) {
  POINT out = {0, 0};
  ModelToView(&p, &out);
  return out;
}

void Segment(HDC dc, const Vec3& a, const Vec3& b) {
  const POINT pa = Pixel(a), pb = Pixel(b);
  MoveToEx(dc, pa.x, pa.y, nullptr);
  LineTo(dc, pb.x, pb.y);
}

RECT BoundsOf(const POINT* p, int n) {
  RECT r = {p[0].x, p[0].y, p[0].x + 1, p[0].y + 1};
  for (int i = 1; i < n; ++i) {
    r.left = std::min(r.left, p[i].x);
    r.top = std::min(r.top, p[i].y);
    r.right = std::max(r.right, p[i].x + 1);
    r.bottom = std::max(r.bottom, p[i].y + 1);
  }
  return r;
}

// A filled arrowhead at tip pointing along (ux, uy) (device units, unit length); its bounds.
RECT Arrowhead(HDC dc, POINT tip, double ux, double uy, const ArrowShape& s) {
  const double px = -uy, py = ux;
  auto at = [&](double back, double side) {
    return POINT{static_cast<LONG>(std::lround(tip.x - ux * back + px * side)),
                 static_cast<LONG>(std::lround(tip.y - uy * back + py * side))};
  };
  const POINT poly[4] = {tip, at(s.back, s.half), at(s.notch, 0), at(s.back, -s.half)};
  Polygon(dc, poly, 4);
  return BoundsOf(poly, 4);
}

void Unit(POINT from, POINT to, double* ux, double* uy) {
  const double dx = to.x - from.x, dy = to.y - from.y, len = std::hypot(dx, dy);
  *ux = len > 0 ? dx / len : 1.0;
  *uy = len > 0 ? dy / len : 0.0;
}

bool Inside(const RECT& r, const RECT& client) {
  return r.left >= client.left && r.top >= client.top && r.right <= client.right && r.bottom <= client.bottom;
}

RECT TextAt(POINT centre, SIZE size) {
  return RECT{centre.x - size.cx / 2, centre.y - size.cy / 2, centre.x - size.cx / 2 + size.cx,
              centre.y - size.cy / 2 + size.cy};
}

// The value's rectangle beside a short line: the side flag's side first (right of a mostly
// vertical line, above a mostly horizontal one when set), then the opposite one, whichever keeps
// it inside the view; the first when neither does.
RECT TextBeside(HDC dc, POINT a, POINT b, SIZE size, std::uint32_t side) {
  const POINT mid = {(a.x + b.x) / 2, (a.y + b.y) / 2};
  const bool vertical = std::labs(b.y - a.y) > std::labs(b.x - a.x);
  const LONG gap = 4;
  RECT tries[2];
  for (int k = 0; k < 2; ++k) {
    const bool first = (k == 0) == (side != 0);
    POINT c = mid;
    if (vertical)
      c.x += (first ? 1 : -1) * (size.cx / 2 + gap);
    else
      c.y += (first ? -1 : 1) * (size.cy / 2 + gap);
    tries[k] = TextAt(c, size);
  }
  RECT client = {0, 0, 0, 0};
  HWND w = WindowFromDC(dc);
  if (w) GetClientRect(w, &client);
  if (w && !Inside(tries[0], client) && Inside(tries[1], client)) return tries[1];
  return tries[0];
}

void DrawValue(HDC dc, DimensionRecord* d, const RECT& r, const char* text) {
  d->textRect = r;
  RECT box = r;
  if (d->shown) {
    SetTextColor(dc, d->colour & 0xFFFFFF);
    SetBkColor(dc, ColorSlots[kColorPartBackground] & 0xFFFFFF);
    SetBkMode(dc, OPAQUE);
    DrawText(dc, text, -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
    ExcludeClipRect(dc, r.left, r.top, r.right, r.bottom);
    return;
  }
  // Not shown: the glyphs invert what lies under them, so that drawing again takes them away.
  const int w = r.right - r.left, h = r.bottom - r.top;
  if (w <= 0 || h <= 0) return;
  HDC mem = CreateCompatibleDC(dc);
  HBITMAP bitmap = CreateCompatibleBitmap(dc, w, h);
  HGDIOBJ old = SelectObject(mem, bitmap);
  RECT all = {0, 0, w, h};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  SetTextColor(mem, RGB(255, 255, 255));
  SetBkMode(mem, TRANSPARENT);
  DrawText(mem, text, -1, &all, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  BitBlt(dc, r.left, r.top, w, h, mem, 0, 0, SRCINVERT);
  SelectObject(mem, old);
  DeleteObject(bitmap);
  DeleteDC(mem);
}

int SlotOf(const DimensionRecord* d) { return d->pointIndex == 1 ? 1 : d->centred ? 2 : 0; }

void DrawHandle(HDC dc, const DimensionRecord* d, int erase) {
  const int slot = SlotOf(d);
  DimensionHandleSlot& s = gDims.slots[slot];
  const POINT c = Pixel(d->firstPoint);
  const RECT r = {c.x - kHandleRadius, c.y - kHandleRadius, c.x + kHandleRadius + 1, c.y + kHandleRadius + 1};
  if (erase) {
    if (!s.shown || std::memcmp(&s.rect, &r, sizeof r) != 0) return;
    s.shown = 0;
  } else {
    if (s.shown) return;
    for (const DimensionHandleSlot& other : gDims.slots) {
      RECT overlap;
      if (other.shown && IntersectRect(&overlap, &other.rect, &r)) return;
    }
    s.shown = 1;
    s.rect = r;
  }
  const COLORREF colour = ColorSlots[slot == 1 ? kColorAlternateReference : kColorPrimaryReference] & 0xFFFFFF;
  const bool invert = !d->shown;
  const COLORREF background = ColorSlots[kColorPartBackground] & 0xFFFFFF;
  const COLORREF use = invert ? background : erase ? background : colour;
  HPEN pen = CreatePen(PS_SOLID, 1, use);
  HBRUSH brush = CreateSolidBrush(use);
  HGDIOBJ oldPen = SelectObject(dc, pen);
  HGDIOBJ oldBrush = SelectObject(dc, slot == 2 ? GetStockObject(NULL_BRUSH) : brush);
  const int oldRop = SetROP2(dc, invert ? R2_NOT : R2_COPYPEN);
  Ellipse(dc, r.left, r.top, r.right, r.bottom);
  SetROP2(dc, oldRop);
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(pen);
  DeleteObject(brush);
}

// Where the second extension line ends: the measured point carried by the second offset.
Vec3 MeasuredEnd(const DimensionRecord* d) {
  Vec3 q;
  VecAddScaled(&d->measuredPoint, &d->measuringDirection, d->secondOffset, &q);
  return q;
}

void DrawLinear(HDC dc, DimensionRecord* d, const char* text) {
  const double size = ViewSize();
  const double gap = kGapFraction * size;
  Vec3 n = d->lineNormal;
  const Vec3 q = MeasuredEnd(d);
  Vec3 qf;
  VecSub(&q, &d->firstPoint, &qf);
  double along = VecDot(&qf, &n);  // the measured end's height over the first point, along n
  double offset = (d->pointIndex == 0 ? kStartLineFraction : kOtherLineFraction) * size;
  if (d->polar && d->axis == 0) offset = std::max(kStartLineFraction * size, VecLength(&d->measuredMinusFirst));
  double line = std::max(0.0, along) + offset;
  if (line + std::min(0.0, along) < 0.0) {
    VecNegate(&n, &n);
    along = -along;
    line = std::max(0.0, along) + offset;
  }
  d->lineOffset = line;
  Vec3 a, b, a0, b0, a1, b1;
  VecAddScaled(&d->firstPoint, &n, line, &a);
  VecAddScaled(&q, &n, line - along, &b);
  VecAddScaled(&d->firstPoint, &n, gap, &a0);
  VecAddScaled(&a, &n, gap, &a1);
  VecAddScaled(&q, &n, gap, &b0);
  VecAddScaled(&b, &n, gap, &b1);
  Segment(dc, a0, a1);
  Segment(dc, b0, b1);
  const POINT pa = Pixel(a), pb = Pixel(b);
  Segment(dc, a, b);
  SIZE ts = {0, 0};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &ts);
  const double ratio = ts.cy > 0 ? static_cast<double>(ts.cx) / ts.cy : 1.0;
  const double dx = pb.x - pa.x, dy = (pb.y - pa.y) * ratio;
  const bool shortLine = dx * dx + dy * dy < kShortLine;
  double ux, uy;
  Unit(pb, pa, &ux, &uy);  // towards the first point's end
  const double s = shortLine ? -1.0 : 1.0;
  d->firstArrow = Arrowhead(dc, pa, s * ux, s * uy, kFirstArrow);
  d->secondArrow = Arrowhead(dc, pb, -s * ux, -s * uy, kSecondArrow);
  const RECT r = shortLine ? TextBeside(dc, pa, pb, ts, d->side) : TextAt({(pa.x + pb.x) / 2, (pa.y + pb.y) / 2}, ts);
  DrawValue(dc, d, r, text);
}

// The angle: an arc about the measured point in the plane of the fourth vector, from the angular
// reference (the line normal) to the measuring direction.
void DrawAngular(HDC dc, DimensionRecord* d, const char* text) {
  const double size = ViewSize();
  Vec3 axis;
  if (!VecNormalize(&d->fourthVector, &axis)) axis = {0, 0, 1};
  Vec3 a = d->lineNormal, b;
  VecCross(&axis, &a, &b);
  const double radius = std::max(kStartLineFraction * size, VecLength(&d->measuredMinusFirst));
  const double angle = std::atan2(VecDot(&d->measuringDirection, &b), VecDot(&d->measuringDirection, &a));
  POINT pts[kArcSteps + 1];
  for (int k = 0; k <= kArcSteps; ++k) {
    const double t = angle * k / kArcSteps;
    Vec3 p, u;
    VecScale(&a, std::cos(t) * radius, &u);
    VecAddScaled(&u, &b, std::sin(t) * radius, &u);
    VecAdd(&d->measuredPoint, &u, &p);
    pts[k] = Pixel(p);
  }
  Vec3 ref;
  VecAddScaled(&d->measuredPoint, &a, radius, &ref);
  Segment(dc, d->measuredPoint, ref);
  Polyline(dc, pts, kArcSteps + 1);
  double ux, uy;
  Unit(pts[1], pts[0], &ux, &uy);
  d->firstArrow = Arrowhead(dc, pts[0], ux, uy, kFirstArrow);
  Unit(pts[kArcSteps - 1], pts[kArcSteps], &ux, &uy);
  d->secondArrow = Arrowhead(dc, pts[kArcSteps], ux, uy, kSecondArrow);
  SIZE ts = {0, 0};
  GetTextExtentPoint32(dc, text, static_cast<int>(std::strlen(text)), &ts);
  DrawValue(dc, d, TextAt(pts[kArcSteps / 2], ts), text);
}

}  // namespace

int DrawDimension(HDC dc, DimensionRecord* d, int mode) {
  Vec3 view;
  if (!dc || !d || !GetViewNormal(&view) || VecParallel(&d->measuringDirection, &view)) return 0;
  char text[64];
  FormatDimensionValue(d, text, sizeof text);
  {
    Pens pens(dc, d, mode == 0);
    if (IsAngularDimension(d))
      DrawAngular(dc, d, text);
    else
      DrawLinear(dc, d, text);
  }
  DrawHandle(dc, d, mode == 0);
  return 1;
}

int DrawDimensions(HDC dc, int mode) {
  if (!gDims.list || !GetViewSize(nullptr, nullptr)) return 0;
  if (mode == 0) {
    SelectClipRgn(dc, nullptr);
    return 1;
  }
  for (DimensionHandleSlot& s : gDims.slots) s = {};
  ArrangeDimensions();
  for (ListNode* n = ListHead(gDims.list); n; n = n->next) {
    auto* d = static_cast<DimensionRecord*>(n->data);
    if (gDims.remembered && d->pointIndex == gDims.rememberedPoint && d->axis == gDims.rememberedAxis) {
      gDims.dragged = d;
      d->dragMode = gDims.rememberedMode;
      d->shown = 0;
      gDims.remembered = 0;
    }
    DrawDimension(dc, d, 1);
  }
  return 1;
}
