// Painting: each window's update region is ours; WM_PAINT is made from it when the queue is empty,
// BeginPaint clips to it and erases with the class brush, and Qt's expose only shows the surface.
#include <algorithm>

#include "platform/gdi_internal.h"

namespace {

// Keeps, for each window, the region still to be painted and hands it out in two phases. The
// invalidate calls add to hwnd->update and wake the loop, the validate calls subtract from it, and
// FindWindowToPaint picks the next window with something left. BeginPaint then takes the whole
// region over as the clip of its DC and empties it, and EndPaint lifts that clip. Client
// coordinates are used throughout, and eraseNeeded is one flag for the whole region, not for its
// parts.
QRegion ClientRegion(HWND hwnd) {
  return QRegion(0, 0, hwnd->surface.width(), hwnd->surface.height());
}

// RECT excludes its right and bottom edge while QRect includes its last pixel, hence the -1:
// {10,10,20,15} becomes pixels 10..19 by 10..14. Swapped edges give the same region, and a rect of
// no width or height gives an empty one.
QRegion RegionOf(HWND hwnd, const RECT* rect) {
  if (rect == nullptr) return ClientRegion(hwnd);
  QRect r(QPoint(std::min(rect->left, rect->right), std::min(rect->top, rect->bottom)),
          QPoint(std::max(rect->left, rect->right) - 1, std::max(rect->top, rect->bottom) - 1));
  return QRegion(r) & ClientRegion(hwnd);
}

// Depth first, a parent before its children. A hidden window ends the search of its whole subtree,
// but one outside the filter does not, since the filter window may lie further down.
HWND PaintableIn(HWND hwnd, HWND filter) {
  if (!(hwnd->style & WS_VISIBLE)) return nullptr;
  bool inFilter = filter == nullptr || hwnd == filter || IsChild(filter, hwnd);
  if (inFilter && hwnd->emulated && !hwnd->update.isEmpty()) return hwnd;
  for (HWND c : hwnd->children) {
    if (HWND h = PaintableIn(c, filter)) return h;
  }
  return nullptr;
}

}  // namespace

// Keeps the pixels both sizes share and asks for painting only where the surface grew: from 100x50
// to 120x50 only columns 100 to 119 are added. Shrinking adds nothing unless redrawAll is set.
void ResizeSurface(HWND hwnd, QSize client, bool redrawAll) {
  QImage old = hwnd->surface;
  QImage fresh(client.expandedTo(QSize(0, 0)), QImage::Format_RGB32);
  fresh.fill(Qt::white);
  for (int y = 0; y < std::min(old.height(), fresh.height()); ++y) {
    std::copy_n(reinterpret_cast<const QRgb*>(old.constScanLine(y)), std::min(old.width(), fresh.width()),
                reinterpret_cast<QRgb*>(fresh.scanLine(y)));
  }
  hwnd->surface = fresh;
  QRegion all(0, 0, fresh.width(), fresh.height());
  // Drops pending parts that now lie outside the client area; they could no longer be drawn.
  hwnd->update &= all;
  QRegion grown = all - QRegion(0, 0, old.width(), old.height());
  if (redrawAll) grown = all;
  if (!grown.isEmpty()) {
    hwnd->update |= grown;
    hwnd->eraseNeeded = true;
  }
}

void SurfaceChanged(HWND hwnd, const QRect& client) {
  if (hwnd->widget->isVisible()) hwnd->widget->update(client.translated(ClientRectInWidget(hwnd).topLeft()));
}

HWND FindWindowToPaint(HWND filter) {
  for (HWND top : TopLevelWindows()) {
    if (HWND h = PaintableIn(top, filter)) return h;
  }
  return nullptr;
}

BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL erase) {
  if (hwnd == nullptr) {  // every window, as invalidating the desktop does
    for (HWND top : TopLevelWindows()) InvalidateRect(top, nullptr, erase);
    return TRUE;
  }
  if (!LiveWindow(hwnd)) return FALSE;
  // Qt paints these windows itself, so the whole widget is refreshed and rect and erase play no
  // part.
  if (!hwnd->emulated) {
    hwnd->widget->update();
    return TRUE;
  }
  QRegion r = RegionOf(hwnd, rect);
  if (r.isEmpty()) return TRUE;
  hwnd->update |= r;
  // Set but not cleared here: a later call without erase must not cancel an erase already asked
  // for.
  if (erase) hwnd->eraseNeeded = true;
  // WM_PAINT is not posted, so a loop that sleeps has to be woken to find the new region.
  WakeMessageLoop();
  return TRUE;
}

BOOL InvalidateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  if (!LiveWindow(hwnd)) return FALSE;
  if (rgn == nullptr) return InvalidateRect(hwnd, nullptr, erase);
  GdiObject* o = LiveObject(rgn);
  if (o == nullptr || o->type != OBJ_REGION || !hwnd->emulated) return FALSE;
  hwnd->update |= o->region & ClientRegion(hwnd);
  if (erase) hwnd->eraseNeeded = true;
  WakeMessageLoop();
  return TRUE;
}

BOOL ValidateRect(HWND hwnd, const RECT* rect) {
  if (!LiveWindow(hwnd)) return FALSE;
  hwnd->update -= RegionOf(hwnd, rect);
  // The flag goes only with the last of the region; while a part remains, its background is still
  // owed.
  if (hwnd->update.isEmpty()) hwnd->eraseNeeded = false;
  return TRUE;
}

BOOL ValidateRgn(HWND hwnd, HRGN rgn) {
  if (!LiveWindow(hwnd)) return FALSE;
  if (rgn == nullptr) return ValidateRect(hwnd, nullptr);
  GdiObject* o = LiveObject(rgn);
  if (o == nullptr || o->type != OBJ_REGION) return FALSE;
  hwnd->update -= o->region;
  if (hwnd->update.isEmpty()) hwnd->eraseNeeded = false;
  return TRUE;
}

BOOL GetUpdateRect(HWND hwnd, RECT* rect, BOOL erase) {
  if (!LiveWindow(hwnd)) return FALSE;
  QRect b = hwnd->update.boundingRect();
  bool any = !hwnd->update.isEmpty();
  if (rect != nullptr) *rect = any ? RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1} : RECT{0, 0, 0, 0};
  // Erases ahead of the paint, clipped to the update region. The region itself stays, so WM_PAINT
  // still comes; only the flag is cleared, and only when the window answers nonzero.
  if (any && erase && hwnd->eraseNeeded) {
    HDC dc = GetDC(hwnd);
    dc->hasSystemClip = true;
    dc->systemClip = hwnd->update;
    if (SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0) hwnd->eraseNeeded = false;
    // The window procedure ran in between and may have deleted the DC.
    if (LiveDC(dc)) {
      dc->hasSystemClip = false;
      ReleaseDC(hwnd, dc);
    }
  }
  return any ? TRUE : FALSE;
}

int GetUpdateRgn(HWND hwnd, HRGN rgn, BOOL erase) {
  GdiObject* o = LiveObject(rgn);
  if (!LiveWindow(hwnd) || o == nullptr || o->type != OBJ_REGION) return ERROR;
  GetUpdateRect(hwnd, nullptr, erase);
  // Copied after the erase, whose handler may have changed the region.
  o->region = hwnd->update;
  if (o->region.isEmpty()) return NULLREGION;
  return o->region.rectCount() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

BOOL UpdateWindow(HWND hwnd) {
  if (!LiveWindow(hwnd)) return FALSE;
  if (hwnd->emulated && !hwnd->update.isEmpty() && (hwnd->style & WS_VISIBLE)) {
    // BeginPaint sets this again, which shows whether the handler really painted. If it did not,
    // the region is validated below, or FindWindowToPaint would keep returning this window.
    hwnd->paintBegun = false;
    SendMessage(hwnd, WM_PAINT, 0, 0);
    if (LiveWindow(hwnd) && !hwnd->paintBegun) ValidateRect(hwnd, nullptr);
  }
  return TRUE;
}

HDC BeginPaint(HWND hwnd, PAINTSTRUCT* ps) {
  if (!LiveWindow(hwnd) || ps == nullptr) return nullptr;
  *ps = PAINTSTRUCT{};
  HDC dc = GetDC(hwnd);
  if (dc == nullptr) return nullptr;
  hwnd->paintBegun = true;
  QRegion region = hwnd->update;
  QRect b = region.boundingRect();
  ps->hdc = dc;
  ps->rcPaint = region.isEmpty() ? RECT{0, 0, 0, 0} : RECT{b.left(), b.top(), b.right() + 1, b.bottom() + 1};
  dc->hasSystemClip = true;
  dc->systemClip = region;
  bool erase = hwnd->eraseNeeded;
  // Emptied before the erase message goes out, so that whatever the handlers invalidate from here
  // on is kept for the next paint. The DC clips to the copy taken above.
  hwnd->update = QRegion();
  hwnd->eraseNeeded = false;
  ps->fErase = TRUE;
  // fErase stays TRUE only when an erase was due and the window answered 0, which leaves the
  // background to the caller.
  if (erase && SendMessage(hwnd, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0) ps->fErase = FALSE;
  if (!erase) ps->fErase = FALSE;
  return dc;
}

// Leaves the update region alone: BeginPaint has already taken it, and what is in it now came
// later.
BOOL EndPaint(HWND hwnd, const PAINTSTRUCT* ps) {
  if (ps == nullptr || !LiveDC(ps->hdc)) return FALSE;
  HDC dc = ps->hdc;
  dc->hasSystemClip = false;
  dc->systemClip = QRegion();
  ReleaseDC(hwnd, dc);
  return TRUE;
}
