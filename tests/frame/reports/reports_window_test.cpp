// The "Report" MDI child on the offscreen platform: opened by its writer, only activated when open,
// rewritten by a refresh, its file read again at every paint, a read failure said once per
// rewrite, scrolling by keys and the bar, and the Window menu's items.
#include "platform/controls.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "reports_fixture.h"

#include <functional>

#include "frame/doc_info.h"
#include "platform/dialog.h"
#include "platform/ui_test_hooks.h"
#include "view/print.h"
#include "view/print_fixture.h"

namespace {

using reporttest::ReadText;

HWND gClient = nullptr;

LRESULT FrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefFrameProc(hwnd, gClient, message, wParam, lParam);
}

class ReportWindowTest : public reporttest::ReportTest {
 protected:
  void SetUp() override {
    ReportTest::SetUp();
    static bool registered = false;
    if (!registered) {
      WNDCLASS wc = {};
      wc.lpfnWndProc = FrameProc;
      wc.lpszClassName = "ReportTestFrame";
      ASSERT_NE(RegisterClass(&wc), 0);
      ASSERT_NE(RegisterReportClass(nullptr), 0);
      registered = true;
    }
    frame_ = CreateWindow("ReportTestFrame", "Frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 800, 600, nullptr,
                          nullptr, nullptr, nullptr);
    ASSERT_NE(frame_, nullptr);
    HMENU bar = CreateMenu();
    HMENU window = CreatePopupMenu();
    for (UINT id : {kCommandCascade, kCommandTile, kReportCommands[0], kReportCommands[1], kReportCommands[2]})
      AppendMenu(window, MF_STRING | (id == kCommandCascade || id == kCommandTile ? MF_GRAYED : 0u), id, "item");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(window), "&Window");
    SetMenu(frame_, bar);
    CLIENTCREATESTRUCT ccs = {window, 50000};
    gClient = CreateWindow(kMdiClientClass, nullptr, WS_CHILD | WS_CLIPCHILDREN | WS_VISIBLE, 0, 0, 780, 540, frame_,
                           nullptr, nullptr, &ccs);
    ASSERT_NE(gClient, nullptr);
    frameWindow_ = frame_;
    gReportLinks.frameWindow = [] { return frameWindow_; };
    gReportLinks.mdiClientWindow = [] { return gClient; };
    UseDefaultShop();
    OpenPart(std::string(VL_BINARY_DIR) + "/bin/data/samples/cover-plate.qxo");
  }
  void TearDown() override {
    DestroyWindow(frame_);
    gClient = nullptr;
    frameWindow_ = nullptr;
    ReportTest::TearDown();
  }
  UINT ItemState(UINT id) const { return GetMenuState(GetMenu(frame_), id, MF_BYCOMMAND); }
  static void Paint(HWND hwnd) {
    InvalidateRect(hwnd, nullptr, TRUE);
    UpdateWindow(hwnd);
  }
  static int LineFeeds(const std::string& text) {
    int n = 0;
    for (char c : text) n += c == '\n';
    return n;
  }

  HWND frame_ = nullptr;
  static inline HWND frameWindow_ = nullptr;
};

TEST_F(ReportWindowTest, TheCommandOpensTheWindowAndAgainOnlyActivatesIt) {
  ASSERT_EQ(WriteOperationsReport(nullptr, 0), 1);
  ReportView& v = gReports.views[kReportOperations];
  ASSERT_NE(v.window, nullptr);
  char title[64] = "";
  GetWindowText(v.window, title, sizeof title);
  EXPECT_STREQ(title, "Orvalindo");
  EXPECT_EQ(GetWindowWord(v.window, 0), kReportOperations);
  EXPECT_EQ(GetWindowWord(v.window, 2), kReportTitleIds[kReportOperations]);
  EXPECT_TRUE(ItemState(kReportCommands[kReportOperations]) & MF_CHECKED);
  EXPECT_FALSE(ItemState(kCommandCascade) & MF_GRAYED);
  EXPECT_FALSE(ItemState(kCommandTile) & MF_GRAYED);
  const std::string file = ReportFile("OPRPT.TXT");
  EXPECT_EQ(v.text, file);  // no byte above 0x7F in this report
  EXPECT_EQ(v.lineCount, LineFeeds(file));

  // Chosen again while open: brought to the front, the file left as it is.
  std::remove((reportDir_ + "/OPRPT.TXT").c_str());
  HWND window = v.window;
  EXPECT_EQ(WriteOperationsReport(nullptr, 0), 1);
  EXPECT_EQ(v.window, window);
  EXPECT_EQ(ReportFile("OPRPT.TXT"), "");
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(gClient, WM_MDIGETACTIVE, 0, 0)), window);

  // A second report: the first is no longer checked when the second becomes active.
  ASSERT_EQ(WriteMechanicalReport(nullptr, 0), 1);
  HWND mech = gReports.views[kReportMechanical].window;
  ASSERT_NE(mech, nullptr);
  EXPECT_EQ(reinterpret_cast<HWND>(SendMessage(gClient, WM_MDIGETACTIVE, 0, 0)), mech);
  EXPECT_TRUE(ItemState(kReportCommands[kReportMechanical]) & MF_CHECKED);
  EXPECT_FALSE(ItemState(kReportCommands[kReportOperations]) & MF_CHECKED);

  // Closing both: the slots forget them, Cascade and Tile grey again after the last.
  SendMessage(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(window), 0);
  EXPECT_EQ(v.window, nullptr);
  EXPECT_FALSE(ItemState(kCommandCascade) & MF_GRAYED);
  SendMessage(gClient, WM_MDIDESTROY, reinterpret_cast<WPARAM>(mech), 0);
  EXPECT_EQ(gReports.views[kReportMechanical].window, nullptr);
  EXPECT_TRUE(ItemState(kCommandCascade) & MF_GRAYED);
  EXPECT_TRUE(ItemState(kCommandTile) & MF_GRAYED);
  EXPECT_FALSE(ItemState(kReportCommands[kReportMechanical]) & MF_CHECKED);
  EXPECT_TRUE(Messages().empty());
}

TEST_F(ReportWindowTest, AChangeOfThePartRewritesTheOpenReportsAndRepaintsThem) {
  ASSERT_EQ(WriteOperationsReport(nullptr, 0), 1);
  ASSERT_EQ(WriteCostReport(nullptr, 0), 1);
  gStock.width = 6;  // the part changes
  std::remove((reportDir_ + "/MECHRPT.TXT").c_str());
  RefreshReports(nullptr);
  EXPECT_NE(ReportFile("OPRPT.TXT").find("  Raw stock dimensions:     6.0000\"(width)"), std::string::npos);
  EXPECT_NE(gReports.views[kReportOperations].text.find("6.0000\"(width)"), std::string::npos)
      << "painted at once with the new text";
  // 6 x 8 x 0.0069444445 x 220 cents: 0.73 per piece for the stock.
  EXPECT_NE(gReports.views[kReportCost].text.find("3.50               0.73\r\n"), std::string::npos);
  EXPECT_EQ(ReportFile("MECHRPT.TXT"), "") << "a closed report is not written";
}

TEST_F(ReportWindowTest, EveryPaintReadsTheFileAndAReadFailureIsSaidOncePerRewrite) {
  ASSERT_EQ(WriteMechanicalReport(nullptr, 0), 1);
  ReportView& v = gReports.views[kReportMechanical];
  {
    std::ofstream f(v.path, std::ios::binary | std::ios::trunc);
    f << "one\r\ntwo\r\nthree \xC2\xB3\r\n";
  }
  Paint(v.window);
  EXPECT_EQ(v.text, "one\r\ntwo\r\nthree \xB3\r\n");  // shown in the program's own bytes
  EXPECT_EQ(v.lineCount, 3);

  std::remove(v.path.c_str());
  Paint(v.window);
  Paint(v.window);
  ASSERT_EQ(Messages().size(), 1u);
  EXPECT_EQ(Messages()[0], "File read error 0x00000002 occurred on ReadFile().");
  EXPECT_EQ(MessageBoxLog().back().caption, "Report");

  ASSERT_EQ(WriteMechanicalReport(nullptr, 1), 1);  // rewritten: a new failure is worth saying
  Paint(v.window);
  EXPECT_EQ(Messages().size(), 1u);
  std::remove(v.path.c_str());
  Paint(v.window);
  Paint(v.window);
  EXPECT_EQ(Messages().size(), 2u);
}

TEST_F(ReportWindowTest, KeysAndTheScrollBarMoveTheFirstLineWithinTheText) {
  ASSERT_EQ(WriteCostReport(nullptr, 0), 1);
  HWND w = gReports.views[kReportCost].window;
  ReportView& v = gReports.views[kReportCost];
  ASSERT_GT(v.lineHeight, 0);
  SendMessage(w, WM_SIZE, 0, MAKELPARAM(400, 10 * v.lineHeight + 3));
  const int page = 10, lines = v.lineCount;
  ASSERT_GT(lines, 3 * page);
  struct Step {
    UINT message;
    WPARAM wParam;
    int first;
  } steps[] = {
      {WM_KEYDOWN, VK_NEXT, page},
      {WM_KEYDOWN, VK_DOWN, page + 1},
      {WM_KEYDOWN, VK_UP, page},
      {WM_KEYDOWN, VK_PRIOR, 0},
      {WM_KEYDOWN, VK_PRIOR, 0},  // not above the first line
      {WM_KEYDOWN, VK_UP, 0},
      {WM_KEYDOWN, VK_END, lines},
      {WM_KEYDOWN, VK_NEXT, lines},  // not past the last
      {WM_KEYDOWN, VK_DOWN, lines},
      {WM_KEYDOWN, VK_HOME, 0},
      {WM_VSCROLL, SB_LINEDOWN, 1},
      {WM_VSCROLL, SB_PAGEDOWN, 1 + page},
      {WM_VSCROLL, SB_LINEUP, page},
      {WM_VSCROLL, SB_PAGEUP, 0},
      {WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 7), 7},
      {WM_VSCROLL, SB_BOTTOM, lines},
      {WM_VSCROLL, SB_TOP, 0},
  };
  for (const Step& s : steps) {
    SendMessage(w, s.message, s.wParam, 0);
    EXPECT_EQ(v.firstLine, s.first) << s.message << " " << s.wParam;
    EXPECT_EQ(GetScrollPos(w, SB_VERT), s.first);
  }
  int low = -1, high = -1;
  GetScrollRange(w, SB_VERT, &low, &high);
  EXPECT_EQ(low, 0);
  EXPECT_EQ(high, lines);
}

}  // namespace

// What Document Information stores heads the report, and the window's print request prints the
// report's text on paper under its title.
TEST_F(ReportWindowTest, TheDocumentInformationHeadsTheReportAndThePrintRequestPrintsIt) {
  static std::function<void(HWND)> script;
  script = [](HWND dlg) {
    TestTypeText(dlg, kInfoTitle, "PRINTED TITLE");
    TestPressButton(dlg, IDOK);
  };
  SetDialogHook([](const DialogCall& c, void*) {
    if (c.round == 0) script(c.dialog);
  }, nullptr);
  ASSERT_EQ(DoDocumentInfo(frame_), 1);
  SetDialogHook(nullptr, nullptr);
  ASSERT_EQ(WriteOperationsReport(nullptr, 0), 1);
  ReportView& v = gReports.views[kReportOperations];
  ASSERT_NE(v.window, nullptr);
  EXPECT_NE(v.text.find("PRINTED TITLE"), std::string::npos);
  LoadPageSetup();  // the defaults: one-inch margins, no header or footer
  gPrintAnswer = PrintAnswer{};
  gPrintAnswer.file = reportDir_ + "/printed.pdf";
  AnswerPrintDialogs();
  EXPECT_EQ(SendMessage(v.window, WM_USER, 0, 0), 0);
  std::vector<GreyPage> pages = RenderPdf(gPrintAnswer.file, reportDir_);
  ASSERT_GE(pages.size(), 1u);
  // Letter at 300 per inch, one-inch margins: the first line at the top margin, from the left one.
  EXPECT_NEAR(pages[0].DarkSpan(300, 330).first, 300, 3);
  EXPECT_EQ(pages[0].DarkIn(0, 0, 2550, 290), 0);
  ResetPrintForTest();
}
