// The part drawing on one page: the 10 x 5 blank from the top at half scale, centred between the
// one-inch margins of Letter paper, read back from the PDF at 300 per inch; the title shown without
// the modified mark; a scale that is not above 0 refused; the screen's view back afterwards.
#include <filesystem>

#include "part_fixture.h"
#include "platform/dialog.h"
#include "print_fixture.h"

namespace {

class PrintDrawingTest : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    LoadPageSetup();
    frame_ = MakePrintFrame();
    gPrintAnswer = PrintAnswer{};
    gPrintAnswer.file = dir_ + "/part.pdf";
    AnswerPrintDialogs();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    Draw(kViewTop);
  }
  void TearDown() override {
    ResetPrintForTest();
    PartTest::TearDown();
  }
  static int BoxCount() {
    int n = 0;
    for (const MessageBoxRecord& r : MessageBoxLog()) n += r.beep ? 0 : 1;
    return n;
  }
  HWND frame_ = nullptr;
};

TEST_F(PrintDrawingTest, TheBlankPrintsAtHalfScaleInTheMiddleOfThePrintableArea) {
  gPageSetup.scale = 0.5;
  gPageSetup.center = 1;
  gPageSetup.fit = 0;
  std::snprintf(gPageSetup.header, sizeof gPageSetup.header, "&LPart&RSheet &P");
  POINT screenCorner = ModelPixel({0, 0, 0});
  ASSERT_EQ(PrintPartDrawing("Bracket*"), 0);
  std::vector<GreyPage> pages = RenderPdf(gPrintAnswer.file, dir_);
  ASSERT_EQ(pages.size(), 1u);
  const GreyPage& g = pages[0];
  // Printable 300..2250 x 300..3000, centre (1275, 1650); 5 x 2.5 inches of drawing = 1500 x 750.
  const int x0 = 1275 - 750, x1 = 1275 + 750, y0 = 1650 - 375, y1 = 1650 + 375;
  auto near = [&](int x, int y) { return g.DarkIn(x - 4, y - 4, x + 5, y + 5) > 0; };
  for (int x : {x0 + 100, 1275, x1 - 100}) {
    EXPECT_TRUE(near(x, y0)) << "top edge at " << x;
    EXPECT_TRUE(near(x, y1)) << "bottom edge at " << x;
  }
  for (int y : {y0 + 100, 1650, y1 - 100}) {
    EXPECT_TRUE(near(x0, y)) << "left edge at " << y;
    EXPECT_TRUE(near(x1, y)) << "right edge at " << y;
  }
  EXPECT_EQ(g.DarkIn(x0 + 20, y0 + 20, x1 - 20, y1 - 20), 0) << "inside the blank";
  EXPECT_EQ(g.DarkIn(300, 300, x0 - 20, 3000), 0) << "left of the blank";
  EXPECT_EQ(g.DarkIn(x1 + 20, 300, 2250, 3000), 0) << "right of the blank";
  EXPECT_EQ(g.DarkIn(300, 300, 2250, y0 - 20), 0) << "above the blank";
  // The header stands above the top margin: "Part" at the left, "Sheet 0" ending at the right.
  EXPECT_GT(g.DarkIn(300, 240, 600, 300), 0);
  EXPECT_GT(g.DarkIn(1950, 240, 2250, 300), 0);
  EXPECT_EQ(g.DarkIn(0, 0, 2550, 200), 0);
  EXPECT_EQ(BoxCount(), 0);
  EXPECT_TRUE(IsWindowEnabled(frame_));
  EXPECT_EQ(PrintingDialogWindow(), nullptr);
  // The screen's camera is back.
  EXPECT_PIXEL(ModelPixel({0, 0, 0}), screenCorner.x, screenCorner.y);
}

TEST_F(PrintDrawingTest, ThePrintingDialogNamesTheDrawingWithoutTheModifiedMark) {
  static std::string shown;
  shown.clear();
  gPrintAnswer.postTo = nullptr;
  // The Printing dialog's text as it stands while the page goes out.
  static HWND frame;
  frame = frame_;
  SetPrintDialogHook(
      [](HWND, bool, PrintDialogAnswer* a, void*) -> BOOL {
        a->outputFile = gPrintAnswer.file;
        PostMessage(frame, WM_USER + 8, 0, 0);
        return TRUE;
      },
      nullptr);
  SetWindowLongPtr(frame_, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(+[](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    if (m == WM_USER + 8) {
      if (!PrintingDialogWindow()) {
        PostMessage(w, m, wp, lp);
        return 0;
      }
      char text[100] = "";
      GetDlgItemText(PrintingDialogWindow(), kPrintingText, text, sizeof text);
      shown = text;
    }
    return DefWindowProc(w, m, wp, lp);
  }));
  ASSERT_EQ(PrintPartDrawing("Bracket*"), 0);
  EXPECT_EQ(shown, "Printing: Bracket");
}

TEST_F(PrintDrawingTest, AScaleNotAboveZeroRefusesToPrintWithAMessage) {
  gPageSetup.fit = 0;
  gPageSetup.scale = 0;
  EXPECT_EQ(PrintPartDrawing("Bracket"), 1);
  ASSERT_EQ(BoxCount(), 1);
  EXPECT_EQ(MessageBoxLog().back().text, "The print scale must be greater than 0.  Please change it in Page Setup.");
  EXPECT_FALSE(std::filesystem::exists(gPrintAnswer.file));
  EXPECT_TRUE(IsWindowEnabled(frame_));
}

}  // namespace
