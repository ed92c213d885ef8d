// The printer camera on a page mapped isotropically: scale, centring and fit, and the screen's
// camera and metrics coming back afterwards. A 96-dpi page, printable (50, 40)-(850, 640).
#include "view_fixture.h"

namespace {

class PrintCameraTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_TRUE(RenderView(kViewTop));
    printer_ = CreateCompatibleDC(windowDc_);
    ASSERT_TRUE(SetPrintMetrics(printer_, 50, 40, 850, 640));
  }
  void TearDown() override {
    RestoreScreenView();
    DeleteDC(printer_);
    ViewTest::TearDown();
  }
  // A model point on the page, in device units.
  POINT PagePixel(Vec3 p) {
    POINT q = ModelPixel(p);
    LPtoDP(printer_, &q, 1);
    return q;
  }
  HDC printer_ = nullptr;
};

TEST_F(PrintCameraTest, HalfScaleCentredPutsTheBlankInTheMiddleOfThePage) {
  ASSERT_TRUE(SetupPrintCamera(printer_, 50, 40, 850, 640, 0.5, 1, 0));
  // 800 device units at 96 per inch and half scale: 16.7 inches across, 48 units per inch.
  EXPECT_PIXEL_NEAR(PagePixel({0, 0, 0}), (POINT{450 - 240, 340 + 120}));
  EXPECT_PIXEL_NEAR(PagePixel({10, 5, 0}), (POINT{450 + 240, 340 - 120}));
  EXPECT_EQ(gView.camera->lockCount, 1);
}

TEST_F(PrintCameraTest, WithoutCentringTheDrawingGoesToTheLowerLeft) {
  ASSERT_TRUE(SetupPrintCamera(printer_, 50, 40, 850, 640, 0.5, 0, 0));
  // The 2.01 divisor leaves the blank a pixel inside the printable rectangle.
  EXPECT_PIXEL_NEAR(PagePixel({0, 0, 0}), (POINT{51, 639}));
  EXPECT_PIXEL_NEAR(PagePixel({10, 5, 0}), (POINT{51 + 480, 639 - 240}));
}

TEST_F(PrintCameraTest, FitPrintsWhatTheScreenShowsAndTheScreenComesBack) {
  ASSERT_TRUE(SetupPrintCamera(printer_, 50, 40, 850, 640, 7.0, 1, 1));
  // The screen's 800 x 600 picture, moved by the margins.
  EXPECT_PIXEL_NEAR(PagePixel({0, 0, 0}), (POINT{50 + 36, 40 + 481}));
  EXPECT_PIXEL_NEAR(PagePixel({10, 5, 0}), (POINT{50 + 763, 40 + 118}));
  RestoreScreenView();
  EXPECT_PIXEL(ModelPixel({0, 0, 0}), 36, 481);
  EXPECT_EQ(gDrawSurface.dc, dc_);
}

TEST_F(PrintCameraTest, ADamagedScaleOrAnEmptyPagePrintsNothingWrong) {
  EXPECT_EQ(SetPrintMetrics(printer_, 50, 40, 50, 640), 0);
  ASSERT_TRUE(SetupPrintCamera(printer_, 50, 40, 850, 640, std::nan(""), 1, 0));
  double w, h;
  ASSERT_TRUE(GetViewSize(&w, &h));
  EXPECT_NEAR(w, 800 / 96.0, 1e-9) << "full size";
}

}  // namespace
