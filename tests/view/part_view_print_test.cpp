// The part view's private print request: the drawing goes to paper on one page inside the page
// set-up's margins, and the frame is usable again afterwards.
#include "part_view_fixture.h"
#include "print_fixture.h"
#include "view/part_view.h"

namespace {

using PartViewPrintTest = PartViewTest;

TEST_F(PartViewPrintTest, ThePrintRequestPutsTheDrawingOnOnePageWithinTheMargins) {
  LoadPageSetup();
  gPageSetup.scale = 0.5;
  gPrintAnswer = PrintAnswer{};
  gPrintAnswer.file = dir_ + "/view.pdf";
  AnswerPrintDialogs();
  EXPECT_EQ(SendMessage(view_, kMsgPrintPartView, 0, 0), 0);
  std::vector<GreyPage> pages = RenderPdf(gPrintAnswer.file, dir_);
  ASSERT_EQ(pages.size(), 1u);
  const GreyPage& g = pages[0];
  EXPECT_GT(g.DarkIn(300, 300, 2250, 3000), 1000) << "the part's edges inside the margins";
  EXPECT_EQ(g.DarkIn(0, 0, 2550, 295), 0);
  EXPECT_EQ(g.DarkIn(0, 3005, 2550, 3300), 0);
  EXPECT_EQ(g.DarkIn(0, 0, 295, 3300), 0);
  EXPECT_EQ(g.DarkIn(2255, 0, 2550, 3300), 0);
  EXPECT_TRUE(IsWindowEnabled(frame_.frame));
  EXPECT_EQ(PrintingDialogWindow(), nullptr);
  ResetPrintForTest();
}

}  // namespace
