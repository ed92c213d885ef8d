// Select Tool: the machine's tools by name, a tool's sizes and brake angles, OK pressing the tool
// on the tool bar and keeping the size chosen in the dialog, Cancel giving the tool back.
#include "tool_bar_fixture.h"

namespace {

using namespace tbtest;

// Plays the Select Tool dialog from a hook and checks the tool bar and CurrentTool afterwards. A
// test clicks a starting tool, writes its choices into gPlay and calls DoSelectTool;
// PlaySelectTool then runs with the dialog open, makes those choices, records what the dialog
// showed in the same gPlay and presses the button. The stock has to be specified and the hook
// installed before that, which SetUp does, and gPlay starts afresh for each test.
struct Play {
  std::string tool;       // the line to choose in the tool list
  int size = -1;          // the size line to choose, -1 for none
  int button = IDOK;
  // What the dialog showed.
  std::vector<std::string> tools;
  std::string sizeText;
  // The item data of the chosen size line, which SizeEntry takes as the index of the size in the
  // shop's tool; it stays -1 when no size is chosen.
  long sizeEntry = -1;
  bool anglesShown = false;
  int angleLines = 0;
};
Play gPlay;

std::string LineText(HWND list, int i) {
  char text[128] = "";
  SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
  return text;
}

void PlaySelectTool(const DialogCall& call, void*) {
  if (std::strcmp(call.name, "SELECT_TOOL") != 0) return;
  HWND tools = GetDlgItem(call.dialog, 1183);
  const int n = static_cast<int>(SendMessage(tools, LB_GETCOUNT, 0, 0));
  gPlay.tools.clear();
  for (int i = 0; i < n; ++i) gPlay.tools.push_back(LineText(tools, i));
  // The tool is chosen before the size, so that the size line is picked from the list belonging to
  // that tool. A name that is not in the list leaves the dialog's own selection standing.
  auto at = std::find(gPlay.tools.begin(), gPlay.tools.end(), gPlay.tool);
  if (at != gPlay.tools.end()) TestChooseItem(call.dialog, 1183, static_cast<int>(at - gPlay.tools.begin()));
  HWND sizes = GetDlgItem(call.dialog, 1184);
  if (gPlay.size >= 0) {
    TestChooseItem(call.dialog, 1184, gPlay.size);
    gPlay.sizeText = LineText(sizes, gPlay.size);
    gPlay.sizeEntry = static_cast<long>(SendMessage(sizes, LB_GETITEMDATA, static_cast<WPARAM>(gPlay.size), 0));
  }
  gPlay.anglesShown = IsWindowVisible(GetDlgItem(call.dialog, 1185)) && IsWindowVisible(GetDlgItem(call.dialog, 1186));
  gPlay.angleLines = static_cast<int>(SendDlgItemMessage(call.dialog, 1185, CB_GETCOUNT, 0, 0));
  // The press comes last because it ends the dialog, after which its lists can no longer be read.
  TestPressButton(call.dialog, gPlay.button);
}

class SelectTool : public ToolBarTest {
 protected:
  void SetUp() override {
    ToolBarTest::SetUp();
    ASSERT_TRUE(UseShop());
    ListLibraries({VL_SHEET_LIBRARY});
    ASSERT_TRUE(MakeBars());
    // The answer is prepared before the click, since the click brings up the stock dialog;
    // PlaySelectTool is installed only once that is over.
    AnswerSelectStockWithOk();
    Click(20001);
    ASSERT_TRUE(gStock.flags & StockSpecified);
    UpdateWindow(gFrame.toolBarWindow);
    Pump();
    gPlay = Play{};
    SetDialogHook(PlaySelectTool, nullptr);
  }
  // Reads a size straight from the shop as the expected value for CurrentTool. The entry stays all
  // zeros if the tool cannot be selected.
  static FabricatorToolSize SizeEntry(std::uint32_t code, long index) {
    FabricatorToolSize entry{};
    if (SelectFabTool(code)) ReadFabToolSize(static_cast<std::uint32_t>(index), &entry);
    CloseFabToolSizes();
    return entry;
  }
  // A negative index means no selection and must not reach the cast, where it would become a huge
  // subscript.
  static std::string ComboSelection(HWND combo) {
    const int i = GetComboSelection(combo);
    return i < 0 ? "<none>" : ComboLines(combo)[static_cast<std::size_t>(i)];
  }
};

TEST_F(SelectTool, OkPressesTheToolOnItsPageAndKeepsTheChosenSize) {
  Click(20300);
  gPlay.tool = "Double D punch";  // 20305, on the second page
  // Lines count from 0, so this is the third size.
  gPlay.size = 2;
  ASSERT_EQ(DoSelectTool(frame_), 1);
  Pump();  // whatever the press left in the queue runs before the check
  EXPECT_EQ(gPlay.tools.size(), 14u) << "every punch tool by name";
  EXPECT_FALSE(gPlay.anglesShown);
  EXPECT_EQ(CurrentTool.toolCode, 20305u);
  EXPECT_EQ(gToolBar.pressedTool.id, 20305u);
  ASSERT_NE(Button(20305), nullptr) << "the page holding the tool is shown";
  EXPECT_NE(Button(20304), nullptr);
  const FabricatorToolSize chosen = SizeEntry(20305, gPlay.sizeEntry);
  EXPECT_STREQ(CurrentTool.size.name, chosen.name);
  EXPECT_EQ(CurrentTool.size.sizes[0], chosen.sizes[0]);
  EXPECT_EQ(CurrentTool.size.sizes[1], chosen.sizes[1]);
  EXPECT_EQ(ComboSelection(gToolBar.sizeCombo), gPlay.sizeText);
  EXPECT_NE(gPlay.sizeEntry, 0) << "a size other than the first, which the press makes current";
  EXPECT_EQ(gStandIn.feedbackRedraws, 1);
  EXPECT_EQ(gStandIn.promptMode, 56);
}

TEST_F(SelectTool, OkOnTheSameToolOnlyChangesItsSize) {
  Click(20300);
  gPlay.tool = "Round punch";
  gPlay.size = 5;
  ASSERT_EQ(DoSelectTool(frame_), 1);
  Pump();
  EXPECT_EQ(gToolBar.pressedTool.id, 20300u) << "not pressed again, which would let it go";
  EXPECT_EQ(CurrentTool.size.sizes[0], SizeEntry(20300, gPlay.sizeEntry).sizes[0]);
  EXPECT_EQ(ComboSelection(gToolBar.sizeCombo), gPlay.sizeText);
}

TEST_F(SelectTool, CancelGivesTheToolBack) {
  Click(20300);
  SendMessage(gToolBar.sizeCombo, CB_SETCURSEL, 3, 0);
  // CB_SETCURSEL sends no CBN_SELCHANGE, so the notification is sent by hand to make the tool bar
  // take the new size.
  SendMessage(gFrame.toolBarWindow, WM_COMMAND, MAKEWPARAM(kIdSizeCombo, CBN_SELCHANGE), reinterpret_cast<LPARAM>(gToolBar.sizeCombo));
  // Copied after the size change, so that Cancel has to bring back the changed size and not just
  // the tool's first one.
  const ToolRecord before = CurrentTool;
  gPlay.tool = "Hexagon punch";
  gPlay.size = 1;
  gPlay.button = IDCANCEL;
  EXPECT_EQ(DoSelectTool(frame_), 2);
  EXPECT_EQ(CurrentTool.toolCode, 20300u);
  EXPECT_EQ(CurrentTool.id, before.id);
  EXPECT_STREQ(CurrentTool.size.name, before.size.name);
  EXPECT_NE(CurrentTool.outline, nullptr) << "its outline built again";
  EXPECT_EQ(gStandIn.feedbackRedraws, 0);
}

TEST_F(SelectTool, ABrakeToolShowsItsAngles) {
  // Starting from a brake tool makes the dialog list the 7 brake tools instead of the 14 punches.
  Click(20102);
  struct Case {
    const char* tool;
    int lines;
  } cases[] = {{"Angle brake", 11}, {"Gooseneck", 1}, {"Air bend, any angle", 10}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tool);
    gPlay.tool = c.tool;
    // Cancel gives the tool back, so each round starts from the same one.
    gPlay.button = IDCANCEL;
    DoSelectTool(frame_);
    EXPECT_EQ(gPlay.tools.size(), 7u);
    EXPECT_TRUE(gPlay.anglesShown);
    EXPECT_EQ(gPlay.angleLines, c.lines);
  }
}

}  // namespace
