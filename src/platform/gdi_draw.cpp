// Lines, shapes, fills and blits, aliased and exact: thin lines are stepped pixel by pixel without
// their end pixel, other shapes are rasterised by Qt into a coverage mask and combined through the ROP2.
#include <QPainter>
#include <QPainterPath>
#include <algorithm>
#include <cmath>

#include "platform/gdi_internal.h"

namespace {

// Dash runs of thin styled pens: on, off, on, off ...
const int kDash[] = {18, 6};
const int kDot[] = {3, 3};
const int kDashDot[] = {9, 6, 3, 6};
const int kDashDotDot[] = {9, 3, 3, 3, 3, 3};

// Starts as a null pen, so PenOf can return it untouched when there is nothing to draw with. runs
// points at the static dash tables; it stays null for a solid pen, and period is then 0.
struct Pen {
  bool null = true;
  bool thin = true;  // one device pixel wide, stepped by the layer (styles apply only here)
  int width = 1;
  QRgb color = 0;
  const int* runs = nullptr;
  int runCount = 0;
  int period = 0;
};

// The state of one drawing call: Open fills it, the drawing helpers write through bits and widen
// the touched box, and Close reports that box. bits is borrowed from img, so a Canvas must not
// outlive the call.
struct Canvas {
  HDC dc = nullptr;
  QImage* img = nullptr;
  QRgb* bits = nullptr;
  int stride = 0;  // pixels per row
  QRegion clip;
  QRect bounds;
  bool rectClip = true;
  int rop = R2_COPYPEN;
  // An inverted box means nothing touched yet: the first real pixel or rectangle replaces all four
  // values, and Close detects the untouched case by maxX < minX.
  int minX = 1 << 30, minY = 1 << 30, maxX = -(1 << 30), maxY = -(1 << 30);

  // QRect's right and bottom are inclusive, the same convention Plot uses. An empty rectangle is
  // skipped because its edges would corrupt the box.
  void Touch(const QRect& r) {
    if (r.isEmpty()) return;
    minX = std::min(minX, r.left());
    minY = std::min(minY, r.top());
    maxX = std::max(maxX, r.right());
    maxY = std::max(maxY, r.bottom());
  }
  // bounds is the clip's bounding box, so for a single-rectangle clip the first test is already
  // exact and the slower region lookup is skipped.
  bool Inside(int x, int y) const {
    return bounds.contains(x, y) && (rectClip || clip.contains(QPoint(x, y)));
  }
  // Writes straight to memory, so the clip test is also the range check for the pointer; it relies
  // on the clip lying within the image.
  void Plot(int x, int y, QRgb color) {
    if (!Inside(x, y)) return;
    QRgb* p = bits + static_cast<std::ptrdiff_t>(y) * stride + x;
    *p = rop == R2_COPYPEN ? (color | 0xFF000000u) : Rop2(rop, color, *p);
    minX = std::min(minX, x);
    maxX = std::max(maxX, x);
    minY = std::min(minY, y);
    maxY = std::max(maxY, y);
  }
};

// False covers both a dead DC and a live one with no target or an empty clip. Callers that must
// tell these apart ask LiveDC again, as a live DC with nothing visible counts as success.
bool Open(HDC hdc, Canvas* c) {
  if (!LiveDC(hdc)) return false;
  c->dc = hdc;
  c->img = DcTarget(hdc);
  if (c->img == nullptr || c->img->isNull()) return false;
  c->clip = DcClip(hdc);
  if (c->clip.isEmpty()) return false;
  c->bits = reinterpret_cast<QRgb*>(c->img->bits());
  // Pixels are handled as 32-bit values, so the row length in bytes becomes a step in QRgb units.
  c->stride = static_cast<int>(c->img->bytesPerLine() / 4);
  c->bounds = c->clip.boundingRect();
  c->rectClip = c->clip.rectCount() == 1;
  c->rop = hdc->s.rop2;
  return true;
}

// Call once after drawing. Early returns may skip it only while nothing has been drawn, since
// otherwise the changed area would go unreported.
void Close(Canvas& c) {
  if (c.maxX >= c.minX) DcTouched(c.dc, QRect(QPoint(c.minX, c.minY), QPoint(c.maxX, c.maxY)));
}

Pen PenOf(HDC hdc) {
  Pen pen;
  GdiObject* o = LiveObject(hdc->s.pen);
  if (o == nullptr || o->penStyle == PS_NULL) return pen;
  pen.null = false;
  pen.color = ToRgb(o->color);
  // Width 0 means one device pixel at any scale. Other widths are scaled and rounded before thin
  // is decided: width 1 at scale 1.25 gives 1 and stays thin, while at 1.5 it gives 2 and goes
  // through Qt.
  int w = o->penWidth == 0 ? 1 : static_cast<int>(std::lround(o->penWidth * DeviceScaleX(hdc)));
  pen.width = std::max(1, w);
  pen.thin = pen.width <= 1;
  if (pen.thin) {  // styles belong to thin pens; wider styled pens draw solid
    switch (o->penStyle) {
      case PS_DASH: pen.runs = kDash; pen.runCount = 2; break;
      case PS_DOT: pen.runs = kDot; pen.runCount = 2; break;
      case PS_DASHDOT: pen.runs = kDashDot; pen.runCount = 4; break;
      case PS_DASHDOTDOT: pen.runs = kDashDotDot; pen.runCount = 6; break;
      default: break;
    }
    for (int i = 0; i < pen.runCount; ++i) pen.period += pen.runs[i];
  }
  return pen;
}

// False means there is no colour to fill with, and *color is then left unset, so callers must test
// the result first.
bool BrushOf(HDC hdc, QRgb* color) {
  COLORREF c;
  if (!BrushColor(hdc->s.brush, &c)) return false;
  *color = ToRgb(c);
  return true;
}

// Even-numbered runs are on, odd ones off. With kDash the period is 24: position 20 passes the 18
// on-pixels with 2 left, lands in run 1 and is off; position 24 wraps to 0 and is on. Positions
// must not be negative.
bool StyleOn(const Pen& pen, long long pos) {
  if (pen.runs == nullptr) return true;
  long long p = pos % pen.period;
  for (int i = 0; i < pen.runCount; ++i) {
    if (p < pen.runs[i]) return (i % 2) == 0;
    p -= pen.runs[i];
  }
  return true;
}

// Rounded division for the minor axis: n > 0; halves round up.
long long RoundDiv(long long p, long long n) {
  // Computes floor((2p + n) / 2n). C++ division truncates towards zero, so a negative inexact
  // quotient is lowered by one: p = -2, n = 3 gives -1 / 6, truncated to 0, then corrected to -1.
  long long num = 2 * p + n, den = 2 * n;
  long long q = num / den;
  if ((num % den != 0) && ((num < 0) != (den < 0))) --q;
  return q;
}

// A one-pixel line from a towards b, leaving out b itself. Only the visible steps are walked, so a
// line millions of pixels long costs what its visible part costs; the style position is kept per step.
void ThinLine(Canvas& c, QPoint a, QPoint b, const Pen& pen, bool opaque, QRgb bk, long long* stylePos) {
  // Widened before subtracting, because the difference of two int coordinates can overflow an int.
  long long dx = static_cast<long long>(b.x()) - a.x(), dy = static_cast<long long>(b.y()) - a.y();
  // One pixel is stepped per unit of the longer axis, so n is both the step count and the number
  // of style positions used. A zero-length line draws nothing.
  long long n = std::max(std::llabs(dx), std::llabs(dy));
  if (n == 0) return;
  bool xMajor = std::llabs(dx) >= std::llabs(dy);
  long long major0 = xMajor ? a.x() : a.y(), minor0 = xMajor ? a.y() : a.x();
  long long dMajor = xMajor ? dx : dy, dMinor = xMajor ? dy : dx;
  long long sMajor = dMajor > 0 ? 1 : -1;
  long long majLo = xMajor ? c.bounds.left() : c.bounds.top(), majHi = xMajor ? c.bounds.right() : c.bounds.bottom();
  long long minLo = xMajor ? c.bounds.top() : c.bounds.left(), minHi = xMajor ? c.bounds.bottom() : c.bounds.right();
  // Steps lo up to but excluding hi are those that can be visible. For a line running right from x
  // = -1000 with bounds 0..99, lo becomes 1000 and hi at most 1100.
  long long lo = 0, hi = n;
  if (sMajor > 0) {
    lo = std::max(lo, majLo - major0);
    hi = std::min(hi, majHi - major0 + 1);
  } else {
    // Running backwards, the coordinate is major0 - i, so the far edge of the bounds sets the
    // first step and the near edge the last.
    lo = std::max(lo, major0 - majHi);
    hi = std::min(hi, major0 - majLo + 1);
  }
  if (dMinor == 0) {
    // A line parallel to the major axis never changes its minor coordinate, so it is wholly in or
    // out; lo = hi empties the loop and also avoids dividing by zero below.
    if (minor0 < minLo || minor0 > minHi) lo = hi;
  } else {
    // Finds the steps where the line crosses half a pixel outside the minor bounds. A negative
    // dMinor swaps the two, hence min and max below. The extra steps there absorb rounding, and
    // Plot still rejects any pixel outside the clip.
    double t1 = (minLo - 0.5 - minor0) * static_cast<double>(n) / dMinor;
    double t2 = (minHi + 0.5 - minor0) * static_cast<double>(n) / dMinor;
    lo = std::max(lo, static_cast<long long>(std::floor(std::min(t1, t2))) - 1);
    hi = std::min(hi, static_cast<long long>(std::ceil(std::max(t1, t2))) + 2);
  }
  // If the line misses the bounds, lo is not below hi and nothing is plotted. The style position
  // still advances by the full n afterwards, so clipping never shifts the dashes.
  for (long long i = lo; i < hi; ++i) {
    long long maj = major0 + sMajor * i;
    // Worked out afresh from i, so the walk can begin at any step without accumulated error. From
    // (0,0) to (4,2) the pixels are (0,0), (1,1), (2,1) and (3,2).
    long long mnr = minor0 + RoundDiv(i * dMinor, n);
    int x = static_cast<int>(xMajor ? maj : mnr), y = static_cast<int>(xMajor ? mnr : maj);
    // Gaps in a styled line are painted in the background colour in opaque mode and otherwise left
    // as they are.
    if (StyleOn(pen, *stylePos + i)) c.Plot(x, y, pen.color);
    else if (opaque) c.Plot(x, y, bk);
  }
  *stylePos += n;
}

// Shapes Qt rasterises: in copy mode straight onto the target, otherwise into a coverage mask that is
// then combined pixel by pixel. Drawing coordinates are pixel indices (Qt's are shifted by half a pixel).
template <typename Draw>
void Raster(Canvas& c, QRectF extent, QRgb color, Draw draw) {
  // The margin of two pixels allows for rounding and the half-pixel shift. extent must already
  // include the pen width, since whatever falls outside this area is cut off in mask mode and
  // unreported in copy mode.
  QRect area = extent.toAlignedRect().adjusted(-2, -2, 2, 2) & c.bounds;
  if (area.isEmpty() || c.rop == R2_NOP) return;
  if (c.rop == R2_COPYPEN) {
    QPainter p(c.img);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setClipRegion(c.clip);
    p.translate(0.5, 0.5);
    draw(p, QColor::fromRgb(color));
    c.Touch(area);
    return;
  }
  // The mask records only whether a pixel is covered, so each one meets the ROP once. Where a
  // stroke crosses itself, an XOR would otherwise cancel out.
  QImage mask(area.size(), QImage::Format_ARGB32_Premultiplied);
  mask.fill(0);
  {
    // The enclosing scope ends this painter before the mask is read.
    QPainter p(&mask);
    p.setRenderHint(QPainter::Antialiasing, false);
    p.translate(-area.left(), -area.top());
    // Qt interprets a clip region in the painter's current coordinates. It is in device pixels, so
    // it must be set after the move to the mask's origin but before the half-pixel shift.
    p.setClipRegion(c.clip);
    p.translate(0.5, 0.5);
    draw(p, QColor(Qt::white));
  }
  for (int y = 0; y < area.height(); ++y) {
    const auto* m = reinterpret_cast<const QRgb*>(mask.constScanLine(y));
    QRgb* row = c.bits + static_cast<std::ptrdiff_t>(area.top() + y) * c.stride + area.left();
    for (int x = 0; x < area.width(); ++x) {
      if (qAlpha(m[x]) != 0) row[x] = Rop2(c.rop, color, row[x]);
    }
  }
  c.Touch(area);
}

// Always a solid pen, since styles apply only to thin ones. Rectangle replaces the round join to
// keep its corners square.
QPen QtPen(const Pen& pen, const QColor& color) {
  QPen p(color);
  p.setWidth(pen.width);
  p.setCapStyle(Qt::RoundCap);
  p.setJoinStyle(Qt::RoundJoin);
  return p;
}

// The path's own fill rule decides what counts as inside, which is how Polygon's fill mode takes
// effect.
void FillPath(Canvas& c, const QPainterPath& path, QRgb color) {
  Raster(c, path.boundingRect(), color, [&](QPainter& p, const QColor& col) {
    p.setPen(Qt::NoPen);
    p.setBrush(col);
    p.drawPath(path);
  });
}

// Growing the extent by the full pen width on each side is more than the half width a round-joined
// stroke needs.
void StrokeWide(Canvas& c, const QPainterPath& path, const Pen& pen) {
  double w = pen.width;
  Raster(c, path.boundingRect().adjusted(-w, -w, w, w), pen.color, [&](QPainter& p, const QColor& col) {
    p.setPen(QtPen(pen, col));
    p.setBrush(Qt::NoBrush);
    p.drawPath(path);
  });
}

// A thin polyline through rounded vertices; each segment leaves out its end, so no pixel repeats.
void ThinPolyline(Canvas& c, const std::vector<QPoint>& pts, const Pen& pen, HDC hdc) {
  // One style position runs through all segments, so a pattern continues round corners: after a
  // 10-pixel segment, a dash of 18 has 8 pixels left for the next. The very last vertex is not
  // drawn, so closed outlines must repeat their first point.
  long long style = 0;
  bool opaque = hdc->s.bkMode == OPAQUE;
  QRgb bk = ToRgb(hdc->s.bkColor);
  for (std::size_t i = 1; i < pts.size(); ++i) ThinLine(c, pts[i - 1], pts[i], pen, opaque, bk, &style);
}

// An open polyline through device points with the pen, thin or wide.
void StrokePolyline(Canvas& c, const std::vector<QPoint>& pts, const Pen& pen, HDC hdc) {
  if (pen.thin) {
    ThinPolyline(c, pts, pen, hdc);
    return;
  }
  // Needs at least one point; the callers pass two or more.
  QPainterPath path(pts[0]);
  for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
  StrokeWide(c, path, pen);
}

// The outline of a curved path as the vertices a thin pen steps through.
std::vector<QPoint> Flatten(const QPainterPath& path) {
  // Consecutive points that round to the same pixel are merged. All subpaths go into one list, so
  // a path with several would get lines joining them; the ellipse and arc paths passed here have
  // one each.
  std::vector<QPoint> out;
  for (const QPolygonF& poly : path.toSubpathPolygons()) {
    for (const QPointF& p : poly) {
      QPoint q(static_cast<int>(std::lround(p.x())), static_cast<int>(std::lround(p.y())));
      if (out.empty() || out.back() != q) out.push_back(q);
    }
  }
  return out;
}

void OutlinePath(Canvas& c, const QPainterPath& path, const Pen& pen, HDC hdc) {
  if (pen.null) return;
  if (pen.thin) ThinPolyline(c, Flatten(path), pen, hdc);
  else StrokeWide(c, path, pen);
}

// Bounding box of an ellipse in device pixel indices: left..right-1, top..bottom-1.
QRectF EllipseBox(HDC hdc, int l, int t, int r, int b) {
  // The box runs through pixel centres, hence one less than the pixel count: a shape 10 pixels
  // wide at 0 spans 0 to 9. Empty sizes are held at 0.
  QRect d = DeviceRect(hdc, l, t, r, b);
  return QRectF(d.left(), d.top(), std::max(0, d.width() - 1), std::max(0, d.height() - 1));
}

// Parametric angle (degrees) on the ellipse of the radial through a point, as Qt's arcs take it.
double ArcAngle(const QRectF& box, QPointF p) {
  // Dividing by the radii turns the ellipse into a circle, and y is negated because device y grows
  // downwards. For a 20 by 10 box at the origin, the point (20,0) gives atan2(1, 1) = 45 degrees,
  // although the true angle is about 27. The 0.5 minimum prevents division by zero in flat boxes.
  QPointF c = box.center();
  double rx = std::max(box.width() / 2, 0.5), ry = std::max(box.height() / 2, 0.5);
  return std::atan2(-(p.y() - c.y()) / ry, (p.x() - c.x()) / rx) * 180.0 / M_PI;
}

// Arc stays open and is never filled, Pie runs through the centre, and Chord is closed by a
// straight line between its ends.
enum class ArcKind { Arc, Pie, Chord };

BOOL ArcShape(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye, ArcKind kind) {
  Canvas c;
  if (!Open(hdc, &c)) return LiveDC(hdc) != nullptr;
  QRectF box = EllipseBox(hdc, l, t, r, b);
  double a0 = ArcAngle(box, ToDeviceF(hdc, xs, ys)), a1 = ArcAngle(box, ToDeviceF(hdc, xe, ye));
  // A negative difference wraps upwards: a start at 90 and an end at 0 give -90, which becomes
  // 270. The small tolerance makes nearly equal radials count as equal despite rounding.
  double sweep = a1 - a0;  // counter-clockwise from start to end; equal radials make a full turn
  while (sweep <= 1e-9) sweep += 360.0;
  while (sweep > 360.0) sweep -= 360.0;
  QPainterPath path;
  if (kind == ArcKind::Pie) {
    // Starting at the centre makes arcTo add the first radius as a connecting line, and closing
    // the subpath adds the second.
    path.moveTo(box.center());
    path.arcTo(box, a0, sweep);
    path.closeSubpath();
  } else {
    // Moves to the arc's start first; otherwise arcTo would draw a line to it from the path's
    // origin.
    path.arcMoveTo(box, a0);
    path.arcTo(box, a0, sweep);
    if (kind == ArcKind::Chord) path.closeSubpath();
  }
  QRgb fill;
  // The fill goes first so that the outline lies on top of it.
  if (kind != ArcKind::Arc && BrushOf(hdc, &fill)) FillPath(c, path, fill);
  OutlinePath(c, path, PenOf(hdc), hdc);
  Close(c);
  return TRUE;
}

// Takes the ROP as an argument because several callers ignore the one in the DC. The rectangles of
// a region never overlap, so each pixel is combined once, which matters for inversion.
void FillDeviceRect(Canvas& c, const QRect& r, QRgb color, int rop) {
  QRegion area = QRegion(r) & c.clip;
  for (const QRect& part : area) {
    for (int y = part.top(); y <= part.bottom(); ++y) {
      QRgb* row = c.bits + static_cast<std::ptrdiff_t>(y) * c.stride;
      for (int x = part.left(); x <= part.right(); ++x) {
        row[x] = rop == R2_COPYPEN ? (color | 0xFF000000u) : Rop2(rop, color, row[x]);
      }
    }
    c.Touch(part);
  }
}

}  // namespace

// The position is kept in logical units and converted only when LineTo draws, so a mapping changed
// in between applies to the start point too.
BOOL MoveToEx(HDC hdc, int x, int y, POINT* old) {
  if (!LiveDC(hdc)) return FALSE;
  if (old != nullptr) *old = hdc->s.current;
  hdc->s.current = POINT{x, y};
  return TRUE;
}

BOOL GetCurrentPositionEx(HDC hdc, POINT* p) {
  if (!LiveDC(hdc) || p == nullptr) return FALSE;
  *p = hdc->s.current;
  return TRUE;
}

BOOL LineTo(HDC hdc, int x, int y) {
  if (!LiveDC(hdc)) return FALSE;
  POINT from = hdc->s.current;
  // Moved before anything can return early, so a null pen or an invisible target still advances
  // the position.
  hdc->s.current = POINT{x, y};
  Canvas c;
  Pen pen = PenOf(hdc);
  if (pen.null || !Open(hdc, &c)) return TRUE;
  // The end pixel is left out of a thin line, so in a chain of calls the next one draws it as its
  // start and no joint is combined twice under an XOR.
  StrokePolyline(c, {ToDevice(hdc, from.x, from.y), ToDevice(hdc, x, y)}, pen, hdc);
  Close(c);
  return TRUE;
}

// Works only from the given points and neither reads nor moves the current position.
BOOL Polyline(HDC hdc, const POINT* points, int count) {
  if (!LiveDC(hdc) || points == nullptr || count < 2) return FALSE;
  Canvas c;
  Pen pen = PenOf(hdc);
  if (pen.null || !Open(hdc, &c)) return TRUE;
  std::vector<QPoint> pts;
  for (int i = 0; i < count; ++i) pts.push_back(ToDevice(hdc, points[i].x, points[i].y));
  StrokePolyline(c, pts, pen, hdc);
  Close(c);
  return TRUE;
}

BOOL Polygon(HDC hdc, const POINT* points, int count) {
  if (!LiveDC(hdc) || points == nullptr || count < 2) return FALSE;
  Canvas c;
  if (!Open(hdc, &c)) return TRUE;
  QPainterPath path;
  path.setFillRule(hdc->s.polyFillMode == WINDING ? Qt::WindingFill : Qt::OddEvenFill);
  std::vector<QPoint> pts;
  for (int i = 0; i < count; ++i) pts.push_back(ToDevice(hdc, points[i].x, points[i].y));
  path.moveTo(pts[0]);
  for (std::size_t i = 1; i < pts.size(); ++i) path.lineTo(pts[i]);
  path.closeSubpath();
  QRgb fill;
  if (BrushOf(hdc, &fill)) FillPath(c, path, fill);
  Pen pen = PenOf(hdc);
  if (!pen.null) {
    // The thin outline needs the first vertex again to walk the closing edge, which also draws the
    // last vertex's pixel. The wide outline uses the path, which is already closed.
    pts.push_back(pts.front());
    if (pen.thin) ThinPolyline(c, pts, pen, hdc);
    else StrokeWide(c, path, pen);
  }
  Close(c);
  return TRUE;
}

BOOL Rectangle(HDC hdc, int left, int top, int right, int bottom) {
  if (!LiveDC(hdc)) return FALSE;
  Canvas c;
  if (!Open(hdc, &c)) return TRUE;
  QRect d = DeviceRect(hdc, left, top, right, bottom);
  // Leaving without Close is fine here because nothing has been drawn yet.
  if (d.width() < 1 || d.height() < 1) return TRUE;
  Pen pen = PenOf(hdc);
  QRgb fill;
  if (BrushOf(hdc, &fill)) {
    // Inside the frame; without a pen the rectangle is one pixel smaller to the right and bottom.
    QRect inner = pen.null ? d.adjusted(0, 0, -1, -1) : d.adjusted(1, 1, -1, -1);
    // For a device rectangle covering 0..9, the fill covers 1..8 with a pen and 0..8 without. A
    // rectangle too small to have an interior gets only its outline.
    if (!inner.isEmpty()) FillDeviceRect(c, inner, fill, c.rop);
  }
  if (!pen.null) {
    if (pen.thin) {
      QPoint tl = d.topLeft(), tr = d.topRight(), br = d.bottomRight(), bl = d.bottomLeft();
      // A closed walk round a one-pixel-wide or one-pixel-high shape would cover its pixels twice
      // and cancel under an XOR, so a single line is used. Its end is moved one past the last
      // pixel: a column at y 0..4 is drawn towards y = 5.
      if (d.width() == 1 || d.height() == 1) ThinPolyline(c, {tl, br + QPoint(d.width() == 1 ? 0 : 1, d.height() == 1 ? 0 : 1)}, pen, hdc);
      else ThinPolyline(c, {tl, tr, br, bl, tl}, pen, hdc);
    } else {
      QPainterPath path;
      // Runs through the centres of the border pixels, so the wide stroke spreads to both sides of
      // the frame.
      path.addRect(QRectF(d.left(), d.top(), d.width() - 1, d.height() - 1));
      double w = pen.width;
      Raster(c, path.boundingRect().adjusted(-w, -w, w, w), pen.color, [&](QPainter& p, const QColor& col) {
        QPen qp = QtPen(pen, col);
        qp.setJoinStyle(Qt::MiterJoin);
        p.setPen(qp);
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
      });
    }
  }
  Close(c);
  return TRUE;
}

BOOL Ellipse(HDC hdc, int left, int top, int right, int bottom) {
  if (!LiveDC(hdc)) return FALSE;
  Canvas c;
  if (!Open(hdc, &c)) return TRUE;
  QPainterPath path;
  path.addEllipse(EllipseBox(hdc, left, top, right, bottom));
  QRgb fill;
  if (BrushOf(hdc, &fill)) FillPath(c, path, fill);
  OutlinePath(c, path, PenOf(hdc), hdc);
  Close(c);
  return TRUE;
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Arc);
}
BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Pie);
}
BOOL Chord(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
  return ArcShape(hdc, l, t, r, b, xs, ys, xe, ye, ArcKind::Chord);
}

// Uses the brush passed in and plain copying, whatever brush and ROP the DC holds. A brush without
// a colour paints nothing but still reports success.
int FillRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!LiveDC(hdc) || rect == nullptr) return 0;
  COLORREF color;
  if (!BrushColor(brush, &color)) return 1;
  Canvas c;
  if (!Open(hdc, &c)) return 1;
  FillDeviceRect(c, DeviceRect(hdc, rect->left, rect->top, rect->right, rect->bottom), ToRgb(color), R2_COPYPEN);
  Close(c);
  return 1;
}

int FrameRect(HDC hdc, const RECT* rect, HBRUSH brush) {
  if (!LiveDC(hdc) || rect == nullptr) return 0;
  COLORREF color;
  if (!BrushColor(brush, &color)) return 1;
  Canvas c;
  if (!Open(hdc, &c)) return 1;
  QRect d = DeviceRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
  if (d.isEmpty()) return 1;
  // Subtracting the interior leaves a border one device pixel wide whose corners belong to just
  // one part. When a side is two pixels or less the interior is empty and the whole rectangle is
  // painted.
  QRegion frame = QRegion(d) - QRegion(d.adjusted(1, 1, -1, -1));
  for (const QRect& r : frame) FillDeviceRect(c, r, ToRgb(color), R2_COPYPEN);
  Close(c);
  return 1;
}

BOOL InvertRect(HDC hdc, const RECT* rect) {
  if (!LiveDC(hdc) || rect == nullptr) return FALSE;
  Canvas c;
  if (!Open(hdc, &c)) return TRUE;
  // R2_NOT uses only the destination, so the colour 0 is a dummy, and inverting the same area
  // twice restores it.
  FillDeviceRect(c, DeviceRect(hdc, rect->left, rect->top, rect->right, rect->bottom), 0, R2_NOT);
  Close(c);
  return TRUE;
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF color) {
  Canvas c;
  if (!Open(hdc, &c)) return CLR_INVALID;
  QPoint d = ToDevice(hdc, x, y);
  if (!c.Inside(d.x(), d.y())) return CLR_INVALID;
  // Overrides the DC's ROP in this local canvas only, so the pixel is stored as given.
  c.rop = R2_COPYPEN;
  c.Plot(d.x(), d.y(), ToRgb(color));
  Close(c);
  return color & 0x00FFFFFF;
}

COLORREF GetPixel(HDC hdc, int x, int y) {
  if (!LiveDC(hdc)) return CLR_INVALID;
  QImage* img = DcTarget(hdc);
  if (img == nullptr) return CLR_INVALID;
  QPoint d = ToDevice(hdc, x, y);
  // A pixel outside the clip cannot be read even if it exists in the image.
  if (!img->rect().contains(d) || !DcClip(hdc).contains(d)) return CLR_INVALID;
  return FromRgb(img->pixel(d));
}

BOOL PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
  Canvas c;
  if (!Open(hdc, &c)) return LiveDC(hdc) != nullptr;
  QRect d = DeviceRect(hdc, x, y, x + width, y + height);
  QRgb brush = 0;
  // A missing brush only matters to the two pattern codes, which then draw nothing and still
  // succeed; the other codes need no brush.
  bool hasBrush = BrushOf(hdc, &brush);
  switch (rop) {
    case PATCOPY: if (hasBrush) FillDeviceRect(c, d, brush, R2_COPYPEN); break;
    case PATINVERT: if (hasBrush) FillDeviceRect(c, d, brush, R2_XORPEN); break;
    case DSTINVERT: FillDeviceRect(c, d, 0, R2_NOT); break;
    case BLACKNESS: FillDeviceRect(c, d, 0, R2_BLACK); break;
    case WHITENESS: FillDeviceRect(c, d, 0, R2_WHITE); break;
    default: return FALSE;
  }
  Close(c);
  return TRUE;
}

BOOL BitBlt(HDC dst, int x, int y, int width, int height, HDC src, int xSrc, int ySrc, DWORD rop) {
  // These codes use no source, so they are passed on before src is examined and it may be null.
  if (rop == PATCOPY || rop == PATINVERT || rop == DSTINVERT || rop == BLACKNESS || rop == WHITENESS) {
    return PatBlt(dst, x, y, width, height, rop);
  }
  Canvas c;
  if (!Open(dst, &c)) return LiveDC(dst) != nullptr;
  if (!LiveDC(src)) return FALSE;
  QImage* from = DcTarget(src);
  if (from == nullptr) return TRUE;
  QRect d = DeviceRect(dst, x, y, x + width, y + height);
  // Only the source's corner is mapped; the size comes from the destination, so pixels are copied
  // one to one and never stretched.
  QPoint s0 = ToDevice(src, xSrc, ySrc);
  QPoint shift = s0 - d.topLeft();  // device source = device destination + shift
  // Keeps only destination pixels whose source lies in the image. With the destination at (10,10)
  // and the source at (2,3), shift is (-8,-7), so pixel (12,15) reads (4,8).
  QRegion area = (QRegion(d) & c.clip) & QRegion(from->rect().translated(-shift));
  if (area.isEmpty()) return TRUE;
  // A copy when source and destination are one image, so an overlapping move reads unchanged pixels.
  QImage copy;
  const QImage* srcImg = from;
  if (from == c.img) {
    copy = from->copy(area.boundingRect().translated(shift));
    srcImg = &copy;
    // The copy's origin is the corner of the area's bounding box, so the shift is rebased to it:
    // if the area starts at (10,10), that pixel now reads (0,0).
    shift = area.boundingRect().topLeft() * -1;
  }
  for (const QRect& part : area) {
    for (int yy = part.top(); yy <= part.bottom(); ++yy) {
      // Offset by the shift in advance, so source and destination rows can both be indexed by the
      // destination x.
      const auto* srow = reinterpret_cast<const QRgb*>(srcImg->constScanLine(yy + shift.y())) + shift.x();
      QRgb* drow = c.bits + static_cast<std::ptrdiff_t>(yy) * c.stride;
      for (int xx = part.left(); xx <= part.right(); ++xx) {
        QRgb s = srow[xx], dd = drow[xx];
        QRgb r;
        switch (rop) {
          case SRCCOPY: r = s; break;
          case SRCPAINT: r = s | dd; break;
          case SRCAND: r = s & dd; break;
          case SRCINVERT: r = s ^ dd; break;
          case NOTSRCCOPY: r = ~s; break;
          default: r = s; break;
        }
        // Alpha is forced to opaque because the operations act on all 32 bits: XOR of two opaque
        // pixels, or the inverse of one, would leave alpha 0.
        drow[xx] = r | 0xFF000000u;
      }
    }
    c.Touch(part);
  }
  Close(c);
  return TRUE;
}
