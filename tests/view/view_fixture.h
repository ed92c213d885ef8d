// Shared fixture of the part view tests: a 1024 x 768 screen at 96 dpi, an 800 x 600 window with a
// screen-sized off-screen bitmap, settings in a temporary directory, and the 10 x 5 x 0.1 blank.
#pragma once
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "document/snap.h"
#include "kernel/alloc.h"
#include "kernel/vec.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/settings_files.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "settings/colors.h"
#include "settings/display.h"
#include "settings/store.h"
#include "view/camera.h"
#include "view/render.h"
#include "view/surface.h"
#include "view/view_reset.h"
#include "view/view_setup.h"

// The distance is the sum of the three absolute differences, so tol bounds their total and not
// each one: three errors of 0.4 fail a tol of 1. A NaN in either vector fails too, since no
// comparison with it holds.
inline ::testing::AssertionResult Near3(const Vec3& a, const Vec3& b, double tol) {
  double d = std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
  if (d <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", " << b.y
                                       << ", " << b.z << ")";
}

// The bound applies to each axis on its own, so with within = 1 a diagonal neighbour still passes.
inline ::testing::AssertionResult PixelIs(POINT p, long x, long y, long within) {
  if (std::labs(p.x - x) <= within && std::labs(p.y - y) <= within) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "pixel (" << p.x << ", " << p.y << "), expected (" << x << ", " << y
                                       << ") within " << within;
}
#define EXPECT_PIXEL(p, x, y) EXPECT_TRUE(PixelIs((p), (x), (y), 0))
#define EXPECT_PIXEL_NEAR(p, q) EXPECT_TRUE(PixelIs((p), (q).x, (q).y, 1))

// Tests draw through dc_ and read the result back from bitmap_ with Pixels or CountPixels; window_
// supplies the client size.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-view-XXXXXX").string();
    // mkdtemp writes the unique name over the six X's in place, so pattern holds the real
    // directory only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SetSettingsDirectory(dir_.c_str());
    ResetSettingsStoreForTest();
    ResetDisplayForTest();
    ResetColorsForTest();
    ResetMessageBoxesForTest();
    ChooseSettingsStore();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);  // default button, logged

    ToleranceReset();
    SetTolerance(1e-6);  // the model's tolerances, under which the view works
    AllocatorReset();
    SnapReset();

    TestResetLayer();
    TestSetScreen(1024, 768, 96, 96);
    const char* cls = RegisterTestClass();  // the layer's reset forgets classes
    window_ = CreateWindow(cls, "view", WS_POPUP, 0, 0, 800, 600, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window_, nullptr);
    windowDc_ = GetDC(window_);
    dc_ = CreateCompatibleDC(windowDc_);
    // Made from the window's DC because a new memory DC holds a monochrome bitmap, and one
    // compatible with that would lose the colours. Being larger than the client, it also shows
    // strokes that stray outside it.
    bitmap_ = CreateCompatibleBitmap(windowDc_, 1024, 768);
    oldBitmap_ = SelectObject(dc_, bitmap_);
    RECT all = {0, 0, 1024, 768};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    SelectObject(dc_, GetStockObject(BLACK_PEN));

    ResetViewForTest();
    LoadViewSettings(0);
    // Taken last, so that only what the test itself allocates counts against it in TearDown.
    allocBaseline_ = AllocByteTotal();
  }

  void TearDown() override {
    // Must come before the byte count, or what the last render still holds would be reported as a
    // leak.
    ViewStateReset();
    EXPECT_EQ(AllocByteTotal(), allocBaseline_) << "bytes left allocated";
    DrawSurfaceReset();
    // A bitmap cannot be deleted properly while selected, so the old one goes back first.
    SelectObject(dc_, oldBitmap_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
    ReleaseDC(window_, windowDc_);
    TestResetLayer();
    AllocatorReset();
    ToleranceReset();
    ResetMessageBoxesForTest();
    ResetSettingsStoreForTest();
    SetSettingsDirectory(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }

  static const char* RegisterTestClass() {
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ViewTestWindow";
    RegisterClass(&wc);
    return wc.lpszClassName;
  }

  void UseSurface() {
    SetDrawDC(dc_);
    SetDrawWindow(window_);
  }
  // A WS_POPUP window has no frame, so w and h are the client's size as well.
  void SetClientSize(int w, int h) { MoveWindow(window_, 0, 0, w, h, FALSE); }

  // One render's set-up of the blank in the given view; true when a camera came of it.
  bool RenderView(int view) {
    SetViewSubject(view, &blank_);
    SetViewMetrics(window_, dc_);
    SetupViewCamera(dc_);
    return gView.camera != nullptr;
  }

  static POINT ModelPixel(Vec3 p) {
    // Far off any screen, so a conversion that writes nothing fails the pixel checks.
    POINT q = {-99999, -99999};
    ModelToView(&p, &q);
    return q;
  }
  static POINT Project(ViewCamera* cam, Vec3 p) {
    POINT q;
    ViewCameraProjectPoint(&p, cam, &q);
    return q;
  }

  TestPixels Pixels() const {
    TestPixels px;
    TestReadBitmap(bitmap_, &px);
    return px;
  }
  int CountPixels(COLORREF colour) const {
    TestPixels px = Pixels();
    // The top byte is masked on both sides: 0x02102030 counts pixels of 0x102030.
    int n = 0;
    for (COLORREF c : px.pixels) n += (c & 0xFFFFFF) == (colour & 0xFFFFFF);
    return n;
  }

  std::string dir_;
  HWND window_ = nullptr;
  HDC windowDc_ = nullptr, dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ oldBitmap_ = nullptr;
  std::uint32_t allocBaseline_ = 0;
  // In the top view 11 inches span 799 pixels, so the length covers about 10 x 799 / 11 = 726.
  BBox3 blank_ = {{0, 0, 0}, {10, 5, 0.1}};
};
