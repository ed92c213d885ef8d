// Painting and device contexts: drawing outside WM_PAINT lands in the surface and survives an
// expose, BeginPaint's rectangle and erasing, own and class DCs keep their state, memory bitmaps
// of screen size, BitBlt, clipping, mapping modes and device caps.
#include <QCoreApplication>
#include <QImage>
#include <QWidget>

#include "layer_fixture.h"
#include "platform/test_qt.h"

namespace {

// Draws into real layer windows and checks what the surface, the DC or the update region holds
// afterwards. A test registers a recording class, gets a window that has had its first paint, acts
// on it through a DC, then reads pixels back or queries the DC. Order matters, because a paint
// still pending while a test draws would change the pixels it compares.
class PaintTest : public LayerTest {
 protected:
  // Pumps after showing so the first WM_PAINT is handled here and not in the middle of a test's
  // own drawing. WS_POPUP has no frame, so client coordinates run over the full w by h.
  HWND Shown(const char* cls, int w = 160, int h = 120) {
    HWND hwnd = CreateWindowEx(0, cls, "p", WS_POPUP, 0, 0, w, h, nullptr, nullptr, nullptr, nullptr);
    ShowWindow(hwnd, SW_SHOW);
    Pump();
    return hwnd;
  }
  // Win32 accepts a system color index plus one, cast to a handle, as a class background; the plus
  // one keeps index 0 apart from a null brush.
  static HBRUSH SysBrush(int index) {
    return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(index + 1));
  }
};

TEST_F(PaintTest, DrawingOutsidePaintShowsInTheSurfaceAndSurvivesAnExpose) {
  HWND hwnd = Shown(RecordingClass("Outside", 0, SysBrush(COLOR_APPWORKSPACE)));
  TestPixels p;
  TestReadWindowSurface(hwnd, &p);
  EXPECT_EQ(p.At(80, 60), GetSysColor(COLOR_APPWORKSPACE));  // the first paint erased with the class brush
  HDC dc = GetDC(hwnd);
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  RECT r{10, 10, 50, 40};
  FillRect(dc, &r, red);
  ReleaseDC(hwnd, dc);
  DeleteObject(red);
  // The first paint was logged too; emptying the log makes the later -1 speak only of the hide and
  // show.
  SeenLog().clear();
  QWidget* w = TestWindowWidget(hwnd);
  w->hide();  // cover and uncover: Qt exposes, the layer does not ask for WM_PAINT
  w->show();
  w->repaint();
  Pump();
  EXPECT_EQ(IndexOf(WM_PAINT), -1);
  TestReadWindowSurface(hwnd, &p);
  EXPECT_EQ(p.At(10, 10), RGB(255, 0, 0));
  EXPECT_EQ(p.At(49, 39), RGB(255, 0, 0));
  EXPECT_EQ(p.At(50, 40), GetSysColor(COLOR_APPWORKSPACE));
  QImage shown = w->grab().toImage();  // what Qt puts on the screen is the surface
  // QImage keeps red in the high byte and COLORREF in the low one, so red is 0xFF0000 here; the
  // mask drops alpha.
  EXPECT_EQ(shown.pixel(20, 20) & 0xFFFFFF, 0xFF0000u);
  EXPECT_EQ(shown.pixel(100, 100) & 0xFFFFFF, 0x808080u);
}

TEST_F(PaintTest, BeginPaintReportsTheUpdateRectAndErasesOnlyInsideIt) {
  // Static storage lets the captureless handler write these. erase starts TRUE so that a handler
  // that never ran fails the check.
  static RECT painted{};
  static BOOL erase = TRUE;
  SetAnswer([](HWND h, UINT m, WPARAM, LPARAM, LRESULT* res) {
    if (m != WM_PAINT) return false;
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(h, &ps);
    painted = ps.rcPaint;
    erase = ps.fErase;
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    RECT all{0, 0, 1000, 1000};
    FillRect(dc, &all, blue);  // clipped to the update region
    DeleteObject(blue);
    EndPaint(h, &ps);
    *res = 0;
    return true;
  });
  HWND hwnd = Shown(RecordingClass("Erase", 0, SysBrush(COLOR_BTNFACE)));
  HDC dc = GetDC(hwnd);
  RECT all{0, 0, 160, 120};
  // The first paint left the window blue; black underneath makes any blue seen later the work of
  // the second paint.
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(hwnd, dc);
  RECT r{20, 30, 60, 50};
  InvalidateRect(hwnd, &r, TRUE);
  UpdateWindow(hwnd);
  EXPECT_EQ(painted.left, 20);
  EXPECT_EQ(painted.top, 30);
  EXPECT_EQ(painted.right, 60);
  EXPECT_EQ(painted.bottom, 50);
  EXPECT_FALSE(erase);  // DefWindowProc erased with the class brush
  TestPixels p;
  TestReadWindowSurface(hwnd, &p);
  EXPECT_EQ(p.At(20, 30), RGB(0, 0, 255));
  EXPECT_EQ(p.At(59, 49), RGB(0, 0, 255));
  EXPECT_EQ(p.At(60, 49), 0u);  // outside the update region the feedback stays
  EXPECT_EQ(p.At(19, 30), 0u);
}

TEST_F(PaintTest, OwnAndClassDcsKeepTheirStateAndCommonOnesStartFresh) {
  HWND own = Shown(RecordingClass("OwnDC", CS_OWNDC));
  HWND common = Shown(RecordingClass("CommonDC"));
  const char* classDc = RecordingClass("ClassDC", CS_CLASSDC);
  HWND c1 = Shown(classDc);
  for (HWND h : {own, c1}) {
    HDC dc = GetDC(h);
    SetTextColor(dc, RGB(9, 8, 7));
    SetROP2(dc, R2_NOT);
    IntersectClipRect(dc, 0, 0, 10, 10);
    ReleaseDC(h, dc);
    PAINTSTRUCT ps;
    // With the whole window invalid, the update region cannot be what narrows the clip box to 10.
    InvalidateRect(h, nullptr, FALSE);
    HDC again = BeginPaint(h, &ps);
    EXPECT_EQ(again, dc);
    EXPECT_EQ(GetTextColor(again), RGB(9, 8, 7));
    EXPECT_EQ(GetROP2(again), R2_NOT);
    RECT box;
    GetClipBox(again, &box);
    EXPECT_EQ(box.right, 10);  // the application's clip region persists
    EndPaint(h, &ps);
  }
  HDC dc = GetDC(common);
  SetTextColor(dc, RGB(9, 8, 7));
  ReleaseDC(common, dc);
  dc = GetDC(common);
  EXPECT_EQ(GetTextColor(dc), 0u);
  ReleaseDC(common, dc);
  HWND c2 = Shown(classDc);
  HDC shared = GetDC(c2);
  EXPECT_EQ(shared, GetDC(c1));  // one DC for the class
  // The shared DC follows the last window that asked for it, and GetDC(c1) came after GetDC(c2).
  EXPECT_EQ(WindowFromDC(shared), c1);
}

TEST_F(PaintTest, ScreenSizedMemoryBitmapBlitsOntoTheWindow) {
  TestSetScreen(640, 480, 120, 120);
  HWND hwnd = Shown(RecordingClass("Blit"));
  HDC wdc = GetDC(hwnd);
  HDC mem = CreateCompatibleDC(wdc);
  EXPECT_EQ(GetDeviceCaps(mem, HORZRES), 640);
  EXPECT_EQ(GetDeviceCaps(mem, VERTRES), 480);
  EXPECT_EQ(GetDeviceCaps(mem, LOGPIXELSY), 120);
  EXPECT_EQ(GetDeviceCaps(wdc, SIZEPALETTE), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
  // Made from wdc because a new memory DC holds a 1x1 monochrome bitmap, and a bitmap compatible
  // with that would be monochrome too.
  HBITMAP bmp = CreateCompatibleBitmap(wdc, GetDeviceCaps(mem, HORZRES), GetDeviceCaps(mem, VERTRES));
  HGDIOBJ old = SelectObject(mem, bmp);
  BITMAP bm;
  ASSERT_EQ(GetObject(bmp, sizeof bm, &bm), static_cast<int>(sizeof bm));
  EXPECT_EQ(bm.bmWidth, 640);
  RECT all{0, 0, 640, 480};
  FillRect(mem, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetPixel(mem, 5, 6, RGB(200, 100, 50));
  SetPixel(mem, 159, 119, RGB(1, 2, 3));
  EXPECT_TRUE(BitBlt(wdc, 0, 0, 160, 120, mem, 0, 0, SRCCOPY));
  TestPixels p;
  TestReadWindowSurface(hwnd, &p);
  EXPECT_EQ(p.At(5, 6), RGB(200, 100, 50));
  EXPECT_EQ(p.At(159, 119), RGB(1, 2, 3));
  EXPECT_EQ(p.At(0, 0), RGB(255, 255, 255));
  BitBlt(wdc, 10, 10, 20, 20, wdc, 0, 0, SRCCOPY);  // overlapping move within one surface
  TestReadWindowSurface(hwnd, &p);
  // (5, 6) moved by (10, 10) lands here; the original lies outside the destination square, so it
  // must stay as well.
  EXPECT_EQ(p.At(15, 16), RGB(200, 100, 50));
  EXPECT_EQ(p.At(5, 6), RGB(200, 100, 50));
  BitBlt(wdc, 0, 0, 160, 120, mem, 0, 0, SRCINVERT);
  TestReadWindowSurface(hwnd, &p);
  EXPECT_EQ(p.At(5, 6), 0u);  // xor with itself
  SelectObject(mem, old);
  DeleteObject(bmp);
  DeleteDC(mem);
  ReleaseDC(hwnd, wdc);
}

TEST_F(PaintTest, ClipRegionsExcludeIntersectAndReset) {
  HWND hwnd = Shown(RecordingClass("Clip"));
  HDC dc = GetDC(hwnd);
  HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
  RECT all{0, 0, 160, 120};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  EXPECT_EQ(ExcludeClipRect(dc, 10, 10, 20, 20), COMPLEXREGION);
  FillRect(dc, &all, black);
  EXPECT_EQ(GetPixel(dc, 9, 9), 0u);
  TestPixels p;
  TestReadWindowSurface(hwnd, &p);
  EXPECT_EQ(p.At(15, 15), RGB(255, 255, 255));  // excluded: untouched
  SelectClipRgn(dc, nullptr);
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  IntersectClipRect(dc, 30, 30, 40, 35);
  FillRect(dc, &all, black);
  TestReadWindowSurface(hwnd, &p);
  EXPECT_EQ(p.At(30, 30), 0u);
  EXPECT_EQ(p.At(39, 34), 0u);
  EXPECT_EQ(p.At(40, 34), RGB(255, 255, 255));
  EXPECT_EQ(p.At(29, 30), RGB(255, 255, 255));
  HRGN rgn = CreateRectRgn(0, 0, 5, 5);
  // Replaces the clip instead of intersecting it: 0 to 5 does not meet the earlier 30 to 40, so an
  // intersection would be empty.
  SelectClipRgn(dc, rgn);
  DeleteObject(rgn);  // the DC kept its own copy
  RECT box;
  EXPECT_EQ(GetClipBox(dc, &box), SIMPLEREGION);
  EXPECT_EQ(box.right, 5);
  ReleaseDC(hwnd, dc);
}

TEST_F(PaintTest, IsotropicMappingKeepsEqualScalesAndConvertsBothWays) {
  HWND hwnd = Shown(RecordingClass("Iso"));
  HDC dc = GetDC(hwnd);
  SetMapMode(dc, MM_ISOTROPIC);
  // The mode must be set first, since MM_TEXT ignores extents, and the window extent must precede
  // the viewport extent, which is adjusted against it. The scales are 400/1600 = 0.25 and 400/1000
  // = 0.4; the smaller wins, so cy becomes 1000 * 0.25 = 250.
  SetWindowExtEx(dc, 1600, -1000, nullptr);
  SetViewportExtEx(dc, 400, 400, nullptr);
  SIZE v;
  GetViewportExtEx(dc, &v);
  EXPECT_EQ(v.cx, 400);  // x keeps its scale (0.25); y shrinks to match; the window extent carries the flip
  EXPECT_EQ(v.cy, 250);
  SetViewportOrgEx(dc, 80, 60, nullptr);
  POINT pts[] = {{0, 0}, {800, 500}, {-1600, -1000}};
  // Device = origin + logical * viewport / window. For (800, 500), x is 80 + 200 = 280 and y is 60
  // - 125 = -65, the minus coming from the negative window extent.
  LPtoDP(dc, pts, 3);
  EXPECT_EQ(pts[0].x, 80);
  EXPECT_EQ(pts[0].y, 60);
  EXPECT_EQ(pts[1].x, 280);
  EXPECT_EQ(pts[1].y, -65);
  EXPECT_EQ(pts[2].x, -320);
  EXPECT_EQ(pts[2].y, 310);
  DPtoLP(dc, pts, 3);
  EXPECT_EQ(pts[1].x, 800);
  EXPECT_EQ(pts[1].y, 500);
  // A taller viewport: now x is the axis that shrinks.
  SetViewportExtEx(dc, 400, 100, nullptr);
  GetViewportExtEx(dc, &v);
  // The y scale is now 100/1000 = 0.1, below 0.25, so cx becomes 1600 * 0.1 = 160.
  EXPECT_EQ(v.cx, 160);
  EXPECT_EQ(v.cy, 100);
  SetMapMode(dc, MM_TEXT);
  POINT q{7, 9};
  LPtoDP(dc, &q, 1);
  EXPECT_EQ(q.x, 87);  // the origins stay, the extents are 1:1 again
  EXPECT_EQ(q.y, 69);
  // The exact result is -10.5; MulDiv rounds halves away from zero in both directions.
  EXPECT_EQ(MulDiv(-7, 3, 2), -11);
  EXPECT_EQ(MulDiv(7, 3, 2), 11);
  ReleaseDC(hwnd, dc);
}

TEST_F(PaintTest, GrowingInvalidatesOnlyTheNewAreaUnlessTheClassRedrawsAll) {
  HWND keep = Shown(RecordingClass("Grow"), 100, 100);
  HWND redraw = Shown(RecordingClass("GrowAll", CS_HREDRAW | CS_VREDRAW), 100, 100);
  for (HWND h : {keep, redraw}) {
    MoveWindow(h, 0, 0, 150, 100, TRUE);
    RECT u;
    // Read before any pumping, because a paint would validate the region and leave nothing to
    // measure.
    ASSERT_TRUE(GetUpdateRect(h, &u, FALSE));
    EXPECT_EQ(u.left, h == keep ? 100 : 0);
    EXPECT_EQ(u.right, 150);
  }
}

}  // namespace
