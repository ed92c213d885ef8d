// The status bar's seven panes: their places at a known width, their texts cut to their widths,
// the stock pane of full and partial paints, and the coordinates in both units and in polar form.
#include "settings/environment.h"
#include "tool_bar_fixture.h"

namespace {

using namespace tbtest;

class StatusBarPanes : public ToolBarTest {};

TEST_F(StatusBarPanes, PanesLieWhereTheirWidthsPutThem) {
  ASSERT_EQ(CreateStatusBar(frame_), 1);
  UpdateWindow(gFrame.statusBarWindow);
  // Client 800 wide and 25 high: x from 5; pane 0 gets 800 - 465 = 335, panes 1-3 100, a gap of
  // 10, panes 4-6 50; each rectangle (x + 2, 4, x + w - 4, 25 - 3).
  const RECT expected[kStatusPanes] = {{7, 4, 336, 22},   {342, 4, 436, 22}, {442, 4, 536, 22}, {542, 4, 636, 22},
                                       {652, 4, 696, 22}, {702, 4, 746, 22}, {752, 4, 796, 22}};
  for (int i = 0; i < kStatusPanes; ++i) {
    SCOPED_TRACE(i);
    const RECT& r = gToolBar.paneRects[i];
    EXPECT_EQ(r.left, expected[i].left);
    EXPECT_EQ(r.top, expected[i].top);
    EXPECT_EQ(r.right, expected[i].right);
    EXPECT_EQ(r.bottom, expected[i].bottom);
  }
  // The sunken frame: shadow above and left of a pane, highlight below and right.
  TestPixels bar;
  ASSERT_TRUE(TestReadWindowSurface(gFrame.statusBarWindow, &bar));
  EXPECT_EQ(bar.At(400, 3), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(bar.At(341, 10), GetSysColor(COLOR_BTNSHADOW));
  EXPECT_EQ(bar.At(400, 23), GetSysColor(COLOR_BTNHIGHLIGHT));
  EXPECT_EQ(bar.At(437, 10), GetSysColor(COLOR_BTNHIGHLIGHT));
  // The bar follows the frame's size.
  MoveWindow(frame_, 0, 0, 640, 480, TRUE);
  SizeStatusBar(frame_);
  RECT r;
  GetWindowRect(gFrame.statusBarWindow, &r);
  POINT p{r.left, r.top};
  ScreenToClient(frame_, &p);
  RECT client;
  GetClientRect(frame_, &client);
  EXPECT_EQ(client.right, 640);
  EXPECT_EQ(p.y, client.bottom - 25) << "along the bottom, under the menu bar's frame";
  EXPECT_EQ(r.right - r.left, 640);
}

TEST_F(StatusBarPanes, TextsAreCutToTheirPanes) {
  ASSERT_EQ(CreateStatusBar(frame_), 1);
  const std::string longText(200, 'x');
  for (int i = 0; i < kStatusPanes; ++i) {
    SetStatusPane(i, longText.c_str());
    EXPECT_EQ(std::string(StatusPaneText(i)), longText.substr(0, static_cast<std::size_t>(StatusPaneWidth(i)))) << i;
  }
  EXPECT_EQ(StatusPaneWidth(0), 128);
  EXPECT_EQ(StatusPaneWidth(1), 64);
  EXPECT_EQ(StatusPaneWidth(3), 32);
  EXPECT_EQ(StatusPaneWidth(6), 16);
  // A reset shows the prompt and empties the others.
  gStandIn.promptMode = 52;
  ResetStatusPanes(gFrame.statusBarWindow, 1);
  EXPECT_STREQ(StatusPaneText(0), "Select a tool.");
  for (int i = 1; i < kStatusPanes; ++i) EXPECT_STREQ(StatusPaneText(i), "") << i;
}

TEST_F(StatusBarPanes, TheStockPaneShowsTheDescriptionOrInAPartialPaintTheThickness) {
  SetStatusPane(1, "0.0600\"  sheet Cold Rolled Steel 1008 CQ");
  gStock.thickness = 0.06;
  char text[64];
  StatusPaneShownText(1, 0, text, sizeof text);
  EXPECT_STREQ(text, "0.0600\"  sheet ");
  StatusPaneShownText(1, 1, text, sizeof text);
  EXPECT_STREQ(text, "0.0600 \" sheet ");
  SetUnits(1);
  StatusPaneShownText(1, 1, text, sizeof text);
  EXPECT_STREQ(text, "1.5240 mm sheet");
  SetUnits(0);
}

TEST_F(StatusBarPanes, CoordinatesInBothUnitsAndInPolarForm) {
  const Vec3 point = {1.5, -2.25, 0.5};
  struct Case {
    int units, polar;
    const char *x, *y, *z;
  } cases[] = {
      {0, 0, "  1.5000", " -2.2500", "  0.5000"},
      {1, 0, "  38.100", " -57.150", "  12.700"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.units);
    SetUnits(c.units);
    ShowCoordinates(&point, c.polar, "Rot: 12.0");
    EXPECT_STREQ(StatusPaneText(4), c.x);
    EXPECT_STREQ(StatusPaneText(5), c.y);
    EXPECT_STREQ(StatusPaneText(6), c.z);
    EXPECT_STREQ(StatusPaneText(3), "Rot: 12.0");
  }
  SetUnits(0);
  // Polar: the distance of (3, 4) from the origin and its angle, 53.13 degrees.
  const Vec3 p34 = {3, 4, 7};
  ShowCoordinates(&p34, 1, nullptr);
  EXPECT_STREQ(StatusPaneText(4), "  5.0000");
  EXPECT_STREQ(StatusPaneText(5), " 53.13\xB0");
  EXPECT_STREQ(StatusPaneText(6), "");
  EXPECT_STREQ(StatusPaneText(3), "Rot: 12.0") << "no text: pane 3 stays";
  // No point: the coordinates go, and pane 3 with them when a text is given.
  ShowCoordinates(nullptr, 0, nullptr);
  for (int i = 4; i < kStatusPanes; ++i) EXPECT_STREQ(StatusPaneText(i), "") << i;
  EXPECT_STREQ(StatusPaneText(3), "Rot: 12.0");
  ShowCoordinates(nullptr, 0, "");
  EXPECT_STREQ(StatusPaneText(3), "");
}

}  // namespace
