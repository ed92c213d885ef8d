// The page set-up and the report printer: the header and footer codes, the Page Setup dialog's
// checks, a report printed to a PDF file over several pages and a page range, read back as
// pictures, and the failures: no room on the page, a job that cannot start, the user's cancel.
#include <cstring>
#include <filesystem>
#include <functional>

#include "platform/dialog.h"
#include "platform/print.h"
#include "print_fixture.h"
#include "settings/environment.h"
#include "view_fixture.h"

namespace {

class PrintTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    LoadPageSetup();
    frame_ = MakePrintFrame();
    gPrintAnswer = PrintAnswer{};
    gPrintAnswer.file = dir_ + "/out.pdf";
    AnswerPrintDialogs();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
  }
  void TearDown() override {
    SetDialogHook(nullptr, nullptr);
    ResetPrintForTest();
    ViewTest::TearDown();
  }
  std::vector<GreyPage> Pages() { return RenderPdf(gPrintAnswer.file, dir_); }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> out;
    for (const MessageBoxRecord& r : MessageBoxLog())
      if (!r.beep) out.push_back(r.text);
    return out;
  }
  static std::string Lines(char c, int count, int width) {
    std::string s;
    for (int i = 0; i < count; ++i) s += std::string(width, c) + "\r\n";
    return s;
  }
  HWND frame_ = nullptr;
};

TEST_F(PrintTest, HeaderAndFooterCodesFillTheirParts) {
  std::tm t = {};
  t.tm_year = 98, t.tm_mon = 0, t.tm_mday = 2, t.tm_hour = 10, t.tm_min = 4, t.tm_sec = 5, t.tm_isdst = -1;
  SetPrintClockForTest(std::mktime(&t));
  struct Case {
    const char* header;
    const char* footer;
    const char* want[kHeaderParts];
  } cases[] = {
      {"&LA&CB&RC &P", "", {"A", "B", "C &p", "", "", ""}},
      {"a&&b", "&r&F", {"", "a&b", "", "", "", "Title"}},
      {"&D", "&l&T&x", {"", " 2 Jan 1998", "", "10:04:05x", "", ""}},
      {"end&", "&c&&&P", {"", "end&", "", "", "&&p", ""}},
  };
  for (const Case& c : cases) {
    std::snprintf(gPageSetup.header, sizeof gPageSetup.header, "%s", c.header);
    std::snprintf(gPageSetup.footer, sizeof gPageSetup.footer, "%s", c.footer);
    ParseHeaderFooter("Title");
    for (int i = 0; i < kHeaderParts; ++i) EXPECT_STREQ(gHeaderFooter.text[i], c.want[i]) << c.header << " part " << i;
  }
  std::string longText(200, 'x');
  std::snprintf(gPageSetup.header, sizeof gPageSetup.header, "%s", longText.c_str());
  ParseHeaderFooter("");
  EXPECT_EQ(std::strlen(gHeaderFooter.text[kHeaderCentre]), 95u);
}

TEST(PageRange, NoRangeAllARangeToZeroToTheEnd) {
  EXPECT_TRUE(PageInRange(7, 0, 0, 0));
  EXPECT_FALSE(PageInRange(1, 1, 2, 0));
  EXPECT_TRUE(PageInRange(2, 1, 2, 0));
  EXPECT_TRUE(PageInRange(500, 1, 2, 0));
  EXPECT_TRUE(PageInRange(4, 1, 3, 4));
  EXPECT_FALSE(PageInRange(5, 1, 3, 4));
}

TEST_F(PrintTest, ThePageSetupDialogRefusesBadFieldsAndStoresMetricMarginsInInches) {
  static std::function<void(HWND)> script;
  SetDialogHook([](const DialogCall& c, void*) {
    if (c.round == 0 && std::string(c.name) == "PAGESETUP") script(c.dialog);
  }, nullptr);
  SetUnits(1);
  std::string shownLeft;
  int focusAfterMargin = 0, focusAfterScale = 0;
  BOOL scaleEnabledAfterFit = TRUE;
  script = [&](HWND dlg) {
    char text[64] = "";
    GetDlgItemText(dlg, kPageLeft, text, sizeof text);
    shownLeft = text;
    SetDlgItemText(dlg, kPageTop, "101");
    TestPressButton(dlg, IDOK);
    focusAfterMargin = GetDlgCtrlID(GetFocus());
    SetDlgItemText(dlg, kPageTop, "100");
    SetDlgItemText(dlg, kPageScaleField, "0.0005");
    TestPressButton(dlg, IDOK);
    focusAfterScale = GetDlgCtrlID(GetFocus());
    SetDlgItemText(dlg, kPageScaleField, "0.001");
    TestPressButton(dlg, kPageFit);
    scaleEnabledAfterFit = IsWindowEnabled(GetDlgItem(dlg, kPageScaleField));
    SetDlgItemText(dlg, kPageLeft, "25.4");
    SetDlgItemText(dlg, kPageHeader, "&F");
    TestPressButton(dlg, IDOK);
  };
  EXPECT_EQ(DoPageSetup(nullptr), 1);
  EXPECT_EQ(shownLeft, "25.400");
  EXPECT_EQ(focusAfterMargin, kPageTop);
  EXPECT_EQ(focusAfterScale, kPageScaleField);
  EXPECT_FALSE(scaleEnabledAfterFit);
  EXPECT_NEAR(gPageSetup.left, 1.0, 1e-12);
  EXPECT_NEAR(gPageSetup.top, 100 / 25.4, 1e-12);
  EXPECT_EQ(gPageSetup.fit, 1);
  char stored[64] = "";
  GetStrSetting(kSectionPageSetup, 1701, "", stored, sizeof stored, 0);
  EXPECT_STREQ(stored, "1.0000");
  GetStrSetting(kSectionPageSetup, 1705, "", stored, sizeof stored, 0);
  EXPECT_STREQ(stored, "&F");
  EXPECT_EQ(GetIntSetting(kSectionPageSetup, 1707, -1, 0), 1);
}

// The report's font has the default size, which on paper is the screen's twelve points: at 300 per
// inch a line stands between 10 points (42 units) and 16 points (67 units), never a few pixels.
TEST_F(PrintTest, AReportPrintsInTheDefaultSizeOfTwelvePointsOnPaper) {
  ASSERT_EQ(PrintText("x\r\n", "probe"), 0);
  EXPECT_GE(gHeaderFooter.lineHeight, 300 * 10 / 72);
  EXPECT_LE(gHeaderFooter.lineHeight, 300 * 16 / 72);
}

// Letter paper at 900 per inch: the one-inch margins put the text between x 900 and 2250 and y 900
// and 3000, the header just above y 900 and the footer just below y 3000.
TEST_F(PrintTest, AReportPrintsOverSeveralPagesWithItsHeaderAndFooterWhereTheMarginsSay) {
  // One line first, to learn the printer font's line height (device units, 300 per inch).
  ASSERT_EQ(PrintText("x\r\n", "probe"), 0);
  const int line = gHeaderFooter.lineHeight;
  ASSERT_GT(line, 10);
  const int perPage = 2700 / line;
  std::snprintf(gPageSetup.header, sizeof gPageSetup.header, "&LLeft&CMiddle&RPage &P");
  std::snprintf(gPageSetup.footer, sizeof gPageSetup.footer, "&L&D &T&C&F&R&&x");
  std::string text = Lines('A', perPage, 40) + Lines('B', perPage, 10) + Lines('C', perPage / 2, 25);
  ASSERT_EQ(PrintText(text.c_str(), "Report"), 0);
  std::vector<GreyPage> pages = Pages();
  ASSERT_EQ(pages.size(), 3u);
  const int band = line + 2;
  // Text starts at the margin, a glyph's own left bearing (a tenth of the line or so) inside it.
  auto atMargin = [&](int x) { return x >= 297 && x <= 300 + line / 5; };
  int widths[3];
  for (int p = 0; p < 3; ++p) {
    const GreyPage& g = pages[p];
    ASSERT_EQ(g.width, 2550);
    ASSERT_EQ(g.height, 3300);
    auto body = g.DarkSpan(300, 3000);
    EXPECT_TRUE(atMargin(body.first)) << body.first << " page " << p + 1;
    widths[p] = body.second - 300;
    EXPECT_EQ(g.DarkIn(0, 3000 + band, 2550, 3300), 0) << "nothing below the footer";
    EXPECT_EQ(g.DarkIn(0, 0, 2550, 300 - band), 0) << "nothing above the header";
    EXPECT_EQ(g.DarkIn(0, 300, 294, 3000), 0) << "nothing in the left margin";
    // The header's three parts: at the left margin, about the middle, ending at the right margin.
    auto left = g.DarkSpan(300 - band, 300, 0, 900);
    auto right = g.DarkSpan(300 - band, 300, 1650, 2550);
    auto middle = g.DarkSpan(300 - band, 300, 900, 1650);
    EXPECT_TRUE(atMargin(left.first)) << left.first;
    EXPECT_LE(right.second, 2250);  // a glyph's own right bearing may stand inside the margin
    EXPECT_GE(right.second, 2250 - 30);
    EXPECT_NEAR((middle.first + middle.second) / 2.0, 1275, 4);
    auto footLeft = g.DarkSpan(3000, 3000 + band, 0, 900);
    auto footRight = g.DarkSpan(3000, 3000 + band, 1650, 2550);
    EXPECT_TRUE(atMargin(footLeft.first)) << footLeft.first;
    EXPECT_LE(footRight.second, 2250);
    EXPECT_GE(footRight.second, 2250 - 30);
    EXPECT_GT(g.DarkIn(900, 3000, 1650, 3000 + band), 0) << "the title in the footer's middle";
  }
  // The lines of each page are the ones written for it: 40, 10 and 25 characters wide.
  EXPECT_GT(widths[0], widths[2]);
  EXPECT_GT(widths[2], widths[1]);
  EXPECT_NEAR(widths[0] / static_cast<double>(widths[1]), 4.0, 0.3);
  // Successive report lines stand one line height apart, not over each other.
  const GreyPage& last = pages[2];
  int rows = 0;
  for (int y = 300; y < 3000; ++y) rows += last.DarkIn(300, y, 2250, y + 1) > 0 ? 1 : 0;
  EXPECT_GT(rows, (perPage / 2) * line / 3) << "the half page of lines covers its rows";
  EXPECT_EQ(last.DarkIn(300, 300 + (perPage / 2 + 1) * line, 2250, 3000), 0);

  // A range from page 2 to "0" prints pages 2 and 3; 2 to 2 only the narrow page.
  gPrintAnswer.from = 2;
  gPrintAnswer.to = 0;
  ASSERT_EQ(PrintText(text.c_str(), "Report"), 0);
  pages = Pages();
  ASSERT_EQ(pages.size(), 2u);
  EXPECT_NEAR(pages[0].DarkSpan(300, 3000).second - 300, widths[1], 3);
  EXPECT_NEAR(pages[1].DarkSpan(300, 3000).second - 300, widths[2], 3);
  std::filesystem::remove(gPrintAnswer.file);
  gPrintAnswer.to = 2;
  ASSERT_EQ(PrintText(text.c_str(), "Report"), 0);
  pages = Pages();
  ASSERT_EQ(pages.size(), 1u);
  EXPECT_NEAR(pages[0].DarkSpan(300, 3000).second - 300, widths[1], 3);
  EXPECT_TRUE(Boxes().empty());
}

TEST_F(PrintTest, AJobThatCannotStartStopsAndGivesTheFrameBack) {
  gPrintAnswer.file = dir_ + "/no/such/folder/out.pdf";
  EXPECT_EQ(PrintText("line\r\n", "Report"), 1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Unable to print.  Please check printer status and connections, and try again."});
  EXPECT_TRUE(IsWindowEnabled(frame_));
  EXPECT_EQ(PrintingDialogWindow(), nullptr);
}

TEST_F(PrintTest, TheUsersCancelStopsTheJobWithoutAPrinterError) {
  gPrintAnswer.postTo = frame_;  // Cancel is pressed once the first page is out
  std::string text = Lines('A', 400, 20);
  EXPECT_EQ(PrintText(text.c_str(), "Report"), 1);
  EXPECT_TRUE(Boxes().empty());
  EXPECT_TRUE(IsWindowEnabled(frame_));
  EXPECT_EQ(PrintingDialogWindow(), nullptr);
  EXPECT_FALSE(std::filesystem::exists(gPrintAnswer.file)) << "nothing of a cancelled job is kept";
}

TEST_F(PrintTest, MarginsWiderThanThePageRefuseToPrintWithAMessage) {
  gPageSetup.left = 5;
  gPageSetup.right = 4;  // 9 inches of margins on 8.5-inch paper
  EXPECT_EQ(PrintText("line\r\n", "Report"), 1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"The page margins leave no room to print on.  Please make them smaller in Page Setup."});
  EXPECT_FALSE(std::filesystem::exists(gPrintAnswer.file));
  EXPECT_TRUE(IsWindowEnabled(frame_));
}

TEST_F(PrintTest, AParagraphTallerThanThePageStopsWithTheLineTooLongMessage) {
  gPageSetup.top = 5;
  gPageSetup.bottom = 5.97;  // 0.03 inch of room, less than a line
  EXPECT_EQ(PrintText("line\r\n", "Report"), 1);
  EXPECT_EQ(Boxes(), std::vector<std::string>{"Internal Error:  Line too long to print."});
  EXPECT_TRUE(IsWindowEnabled(frame_));
}

TEST_F(PrintTest, ACancelledPrintDialogPrintsNothing) {
  gPrintAnswer.cancel = true;
  EXPECT_EQ(PrintText("line\r\n", "Report"), 0);
  EXPECT_EQ(gPrintAnswer.asked, 1);
  EXPECT_FALSE(std::filesystem::exists(gPrintAnswer.file));
}

}  // namespace
