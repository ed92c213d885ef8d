// The tool bar's buttons in each state (no part, each machine, tool pages with MORE, sizes,
// patterns, brake angles) with their ids and places, the menu checks and greying that follow the
// presses, and menu presses that arrive only once the queue runs.
#include <cmath>

#include "document/pattern.h"
#include "tool_bar_fixture.h"

namespace {

using namespace tbtest;

TEST(ToolPaging, PagesOfFourWithMoreAndBackToTheFirst) {
  struct Case {
    int count, start;
    ToolPage page;
  } cases[] = {
      {4, 0, {0, 4, false, 0}},  // exactly four tools: no MORE
      {5, 0, {0, 4, true, 4}},   {5, 4, {4, 1, true, 0}},
      {9, 0, {0, 4, true, 4}},   {9, 4, {4, 4, true, 8}},  {9, 8, {8, 1, true, 0}},  // the last page leads back
      {1, 0, {0, 1, false, 0}},  {0, 0, {0, 0, false, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.count << " tools from " << c.start);
    const ToolPage p = ComputeToolPage(c.count, c.start);
    EXPECT_EQ(p.first, c.page.first);
    EXPECT_EQ(p.count, c.page.count);
    EXPECT_EQ(p.more, c.page.more);
    EXPECT_EQ(p.next, c.page.next);
  }
}

class ToolBarButtons : public ToolBarTest {
 protected:
  // A new part on the shipped shop with the sheet library, its first paint done.
  void StartSheetPart() {
    ASSERT_TRUE(UseShop());
    ListLibraries({VL_SHEET_LIBRARY, VL_PLATE_LIBRARY});
    ASSERT_TRUE(MakeBars());
    AnswerSelectStockWithOk();
    Click(20001);
    ASSERT_TRUE(gStock.flags & StockSpecified);
    UpdateWindow(gFrame.toolBarWindow);
    Pump();
  }
  static std::vector<Child> Buttons() {
    std::vector<Child> b;
    for (const Child& c : Children())
      if (c.id != kIdSizeCombo && c.id != kIdAngleCombo) b.push_back(c);
    return b;
  }
  static std::vector<UINT> ToolIds() {
    std::vector<UINT> ids;
    for (const Child& c : Buttons())
      if (c.id > 20200 && c.id < 21000) ids.push_back(c.id);
    return ids;
  }
};

TEST_F(ToolBarButtons, BeforeAPartOneButtonPerListedLibraryThatLoads) {
  ListLibraries({VL_SHEET_LIBRARY, "/nowhere/libgone.so", VL_PLATE_LIBRARY});
  ASSERT_TRUE(MakeBars());
  // Slots 1 and 3 load; x grows only for the buttons made.
  EXPECT_EQ(Children(), (std::vector<Child>{{20001, 10}, {20003, 34}}));
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0], "Error reading stock libraries.\n/nowhere/libgone.so\n may have been moved or deleted.");
  EXPECT_EQ(MessageBoxLog()[0].type & 0xF0u, MB_ICONSTOP);
  EXPECT_EQ(MessageBoxLog()[0].caption, "Error") << "no caption of its own";
  EXPECT_EQ(gStock.flags & StockSpecified, 0u);
  EXPECT_EQ(gStandIn.promptMode, 50);
  EXPECT_STREQ(StatusPaneText(0), "Select a stock type to begin a part.");
  // The faces are the libraries' own: raised (white top-left bevel, black bottom-right), pressed
  // while the button holds the focus.
  UpdateWindow(gFrame.toolBarWindow);
  Pump();
  for (UINT id : {20001u, 20003u}) {
    SCOPED_TRACE(id);
    TestPixels face;
    ASSERT_TRUE(TestReadWindowSurface(Button(id), &face));
    const bool focused = GetFocus() == Button(id);
    EXPECT_EQ(face.At(0, 0), focused ? 0x00808080u : 0x00FFFFFFu);
    EXPECT_EQ(face.At(23, 23), focused ? 0x00FFFFFFu : 0x00000000u);
  }
}

TEST_F(ToolBarButtons, WithoutALibraryThatLoadsThereIsNoToolBar) {
  for (const std::vector<std::string>& listed : {std::vector<std::string>{"/nowhere/a.so", "/nowhere/b.so"},
                                                  std::vector<std::string>{}}) {
    SCOPED_TRACE(listed.size());
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall& call, void*) { return call.defaultButton; }, nullptr);
    ListLibraries(listed);
    EXPECT_EQ(CreateToolBar(frame_), 0);
    EXPECT_EQ(gFrame.toolBarWindow, nullptr);
    std::vector<std::string> expected;
    for (const std::string& path : listed)
      expected.push_back("Error reading stock libraries.\n" + path + "\n may have been moved or deleted.");
    expected.push_back("Could not open: TOOLBAR");
    EXPECT_EQ(Boxes(), expected);
  }
}

TEST_F(ToolBarButtons, ANewPartShowsStockTheMachinesThePunchPageAndTheSizeList) {
  StartSheetPart();
  EXPECT_EQ(gStandIn.menus, std::vector<int>{1}) << "the main menu is installed";
  // STOCK at 10, then the shop's machines from 54 in the order brake, drill, punch; punch is
  // current and its first four tools follow 44 pixels on with MORE; the size list 20 further.
  EXPECT_EQ(Buttons(), (std::vector<Child>{{20000, 10}, {20102, 54}, {20107, 78}, {20103, 102}, {20300, 170}, {20301, 194},
                                           {20302, 218}, {20303, 242}, {20399, 266}}));
  ASSERT_NE(gToolBar.sizeCombo, nullptr);
  RECT r;
  GetWindowRect(gToolBar.sizeCombo, &r);
  POINT p{r.left, r.top};
  ScreenToClient(gFrame.toolBarWindow, &p);
  EXPECT_EQ(p.x, 310);
  EXPECT_EQ(r.right - r.left, 180);
  EXPECT_EQ(CurrentMachineCommand(), 20103u);
  EXPECT_EQ(CurrentMachineKind(), 0x3000u);
  EXPECT_TRUE(Checked(4115));
  EXPECT_FALSE(Greyed(4200));
  EXPECT_TRUE(Greyed(4400));
  EXPECT_EQ(gStandIn.promptMode, 52);
  EXPECT_STREQ(StatusPaneText(0), "Select a tool.");
  // The pressed machine shows its DN face: its bevel is dark at the top left.
  TestPixels up, down;
  ASSERT_TRUE(TestReadWindowSurface(Button(20103), &down));
  ASSERT_TRUE(TestReadWindowSurface(Button(20107), &up));
  EXPECT_EQ(up.At(0, 0), 0x00FFFFFFu);
  EXPECT_EQ(down.At(0, 0), 0x00808080u);
}

TEST_F(ToolBarButtons, EachMachineShowsItsOwnToolsAndName) {
  StartSheetPart();
  struct Case {
    UINT machine, menu;
    const char* name;
    std::vector<Child> tools;
    int sizeX;
  } cases[] = {
      {20102, 4105, "CNC Press Brake", {{20400, 170}, {20401, 194}, {20402, 218}, {20403, 242}, {20399, 266}}, 310},
      {20107, 4110, "Radial Drill Press", {{20202, 170}, {20207, 194}}, 238},
      {20103, 4115, "Turret Punch Press", {{20300, 170}, {20301, 194}, {20302, 218}, {20303, 242}, {20399, 266}}, 310},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click(c.machine);
    std::vector<Child> tools;
    for (const Child& b : Buttons())
      if (b.x >= 170) tools.push_back(b);
    EXPECT_EQ(tools, c.tools);
    EXPECT_STREQ(StatusPaneText(2), c.name);
    EXPECT_EQ(gStandIn.promptMode, 52);
    for (UINT item : {4105u, 4110u, 4115u}) EXPECT_EQ(Checked(item), item == c.menu) << item;
    RECT r;
    GetWindowRect(gToolBar.sizeCombo, &r);
    POINT p{r.left, r.top};
    ScreenToClient(gFrame.toolBarWindow, &p);
    EXPECT_EQ(p.x, c.sizeX);
  }
}

TEST_F(ToolBarButtons, MorePagesThroughThePunchToolsAndBackToTheFirst) {
  StartSheetPart();
  const std::vector<std::vector<UINT>> pages = {{20300, 20301, 20302, 20303, 20399}, {20304, 20305, 20306, 20307, 20399},
                                                {20308, 20309, 20310, 20311, 20399}, {20312, 20313, 20399},
                                                {20300, 20301, 20302, 20303, 20399}};
  EXPECT_EQ(ToolIds(), pages[0]);
  for (std::size_t i = 1; i < pages.size(); ++i) {
    Click(20399);
    EXPECT_EQ(ToolIds(), pages[i]) << "page " << i;
    // MORE keeps the place of a fifth button.
    EXPECT_EQ(Buttons().back(), (Child{20399, 266}));
  }
}

TEST_F(ToolBarButtons, CodesOfNoToolBarButtonAreLeftOut) {
  ASSERT_TRUE(UseShop(
      "fabricator name \"Two tools\"\n"
      "machine \"Drill\" kind 0x7000\n"
      "tool \"Drill\" code 20202 dims 1\nsize \"a\" 1000\n"
      "tool \"Countersink\" code 20205 dims 1\nsize \"b\" 1000\n"
      "tool \"Counterbore\" code 20206 dims 1\nsize \"c\" 1000\n"
      "tool \"Tap\" code 20207 dims 2\nsize \"d\" 1000 200\n"
      "stock\n",
      "Two tools"));
  ListLibraries({VL_SHEET_LIBRARY});
  ASSERT_TRUE(MakeBars());
  CurrentTool.machineKind = 0x7000;
  gStock.flags |= StockSpecified;
  UpdateWindow(gFrame.toolBarWindow);
  EXPECT_EQ(Buttons(), (std::vector<Child>{{20000, 10}, {20107, 54}, {20202, 122}, {20207, 146}}));
  EXPECT_EQ(gToolBar.toolIdCount, 2);
  // A machine the shop lacks is pressed by no menu command.
  EXPECT_EQ(PressToolBarButton(4115), 0);
  EXPECT_EQ(PressToolBarButton(4105), 0);
}

TEST_F(ToolBarButtons, PressingAToolTakesItAndPressingItAgainLetsItGo) {
  StartSheetPart();
  Click(20300);
  EXPECT_EQ(gStandIn.promptMode, 56);
  EXPECT_EQ(CurrentTool.toolCode, 20300u);
  EXPECT_STREQ(StatusPaneText(3), "   0.0\xB0");
  EXPECT_FALSE(Greyed(4400));
  EXPECT_FALSE(Greyed(4250));
  // The size list holds every size the shop lists for the round punch, the first one current.
  const FabricatorTool* round = nullptr;
  ASSERT_TRUE(FindFabTool(20300, &round));
  EXPECT_EQ(ComboLines(gToolBar.sizeCombo).size(), round->sizeCount);
  EXPECT_EQ(GetComboSelection(gToolBar.sizeCombo), 0);
  EXPECT_TRUE(IsWindowEnabled(gToolBar.sizeCombo));
  EXPECT_EQ(CurrentTool.size.sizes[0], 940);
  EXPECT_NE(CurrentTool.outline, nullptr);
  // The four patterns 190 pixels after the size list's x, Single pressed.
  std::vector<Child> patterns;
  for (const Child& c : Children())
    if (c.id >= 21000) patterns.push_back(c);
  EXPECT_EQ(patterns, (std::vector<Child>{{21000, 500}, {21001, 524}, {21002, 548}, {21003, 572}}));
  EXPECT_TRUE(Checked(4305));
  HMENU construct = GetSubMenu(GetMenu(frame_), 3);
  EXPECT_FALSE(GetMenuState(construct, 2, MF_BYPOSITION) & MF_GRAYED) << "Select Pattern enabled";

  Click(20300);
  EXPECT_EQ(gStandIn.promptMode, 52);
  EXPECT_EQ(CurrentTool.toolCode, 0u);
  EXPECT_TRUE(Greyed(4400));
  EXPECT_TRUE(Greyed(4250));
  EXPECT_TRUE(ComboLines(gToolBar.sizeCombo).empty());
  EXPECT_FALSE(IsWindowEnabled(gToolBar.sizeCombo));
  EXPECT_EQ(Button(21000), nullptr);
  EXPECT_TRUE(GetMenuState(construct, 2, MF_BYPOSITION) & MF_GRAYED);
  EXPECT_EQ(CurrentTool.outline, nullptr);
}

TEST_F(ToolBarButtons, AnotherToolReturnsTheQuadPatternToSingle) {
  StartSheetPart();
  Click(20300);
  Click(21002);
  EXPECT_TRUE(Checked(4315));
  EXPECT_FALSE(Checked(4305));
  EXPECT_EQ(gPattern.current.kind, 4);
  EXPECT_EQ(gPattern.current.subKind, 2);
  EXPECT_EQ(GetPatternButtonId(), 21002u);
  Click(20301);
  EXPECT_EQ(GetPatternButtonId(), 21000u);
  EXPECT_TRUE(Checked(4305));
  EXPECT_FALSE(Checked(4315));
  EXPECT_EQ(gPattern.current.kind, 1);
  EXPECT_EQ(CurrentTool.toolCode, 20301u);
}

TEST_F(ToolBarButtons, BrakeAnglesSortedAsTheListSortsThemWithHemLast) {
  StartSheetPart();
  Click(20102);
  struct Case {
    UINT tool;
    std::vector<std::string> lines;
  } cases[] = {
      {20400, {"   15.00", "   30.00", "   45.00", "   60.00", "   75.00", "   90.00", "  105.00", "  120.00", "  135.00",
               "  150.00", "Hem"}},
      {20401, {"   90.00"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    Click(c.tool);
    ASSERT_NE(gToolBar.angleCombo, nullptr);
    EXPECT_EQ(ComboLines(gToolBar.angleCombo), c.lines);
    EXPECT_EQ(ComboLines(gToolBar.angleCombo)[static_cast<std::size_t>(GetComboSelection(gToolBar.angleCombo))], "   90.00");
    double angle = 0;
    ASSERT_EQ(GetBrakeAngle(&angle), 1);
    EXPECT_DOUBLE_EQ(angle, M_PI / 2);
    EXPECT_EQ(Button(21000), nullptr) << "a brake has angles, not patterns";
  }
  // Hem bends to 180 degrees.
  Click(20400);
  SendMessage(gToolBar.angleCombo, CB_SETCURSEL, 10, 0);
  double angle = 0;
  ASSERT_EQ(GetBrakeAngle(&angle), 1);
  EXPECT_DOUBLE_EQ(angle, M_PI);
  // Any angle lists the fifteens without Hem; one more page shows it.
  Click(20399);
  Click(20406);
  EXPECT_EQ(ComboLines(gToolBar.angleCombo).size(), 10u);
  EXPECT_EQ(ComboLines(gToolBar.angleCombo).back(), "  150.00");
}

TEST_F(ToolBarButtons, MenuPressesArriveAfterWhatIsSentAndMoveTheChecks) {
  StartSheetPart();
  EXPECT_EQ(PressToolBarButton(4105), 1);
  // Posted: nothing has happened yet.
  EXPECT_EQ(CurrentMachineCommand(), 20103u);
  EXPECT_TRUE(Checked(4115));
  Pump();
  EXPECT_EQ(CurrentMachineCommand(), 20102u);
  EXPECT_TRUE(Checked(4105));
  EXPECT_FALSE(Checked(4115));
  // A tool's machine pressed for it, unless it is current.
  ToolRecord drill{};
  drill.machineKind = 0x7000;
  EXPECT_EQ(SelectMachineForTool(&drill), 1);
  Pump();
  EXPECT_EQ(CurrentMachineKind(), 0x7000u);
  EXPECT_EQ(SelectMachineForTool(&drill), 0);
  // Patterns by menu, and Deselect Tool.
  Click(20103);
  Click(20301);
  EXPECT_EQ(PressToolBarButton(4320), 1);
  EXPECT_FALSE(Checked(4320));
  Pump();
  EXPECT_TRUE(Checked(4320));
  // The fourth button asks for a grid's counts: kind 4 with one by one.
  EXPECT_EQ(gPattern.current.kind, 4);
  EXPECT_EQ(gPattern.current.word, 1u | (1u << 16));
  DeselectTool();
  EXPECT_EQ(CurrentTool.toolCode, 0u);
  Pump();
  EXPECT_EQ(gToolBar.pressedTool.id, 0u);
  EXPECT_TRUE(Greyed(4400));
}

TEST_F(ToolBarButtons, TheHoverAndHelpContextsOfTheBars) {
  StartSheetPart();
  SendMessage(gFrame.toolBarWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(gFrame.toolBarWindow), 0);
  EXPECT_EQ(gStandIn.helpContext, 11);
  SendMessage(gFrame.statusBarWindow, WM_SETCURSOR, reinterpret_cast<WPARAM>(gFrame.statusBarWindow), 0);
  EXPECT_EQ(gStandIn.helpContext, 12);
}

}  // namespace
