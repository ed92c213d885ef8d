// The rebuild driver: performing in list order, results per instance and their message lines,
// circular references, cancel and resume, pause and step, filters, watching, and the refusals.
#include "document/operation_marks.h"
#include "settings/store.h"
#include "ui_fixture.h"

namespace {

using Rebuild = DocumentUi;

constexpr char kNoWork[] = "Operation performs no work on part.";

// A grid of `count` hits along x, spaced 0.5.
void MakeGrid(ListNode* node, unsigned count) {
  PlacementRecord* r = OperationOf(node)->placement;
  r->patternKind = 3;
  r->patternSubKind = 2;
  r->patternWord = PackPatternWord(PatternByCount, count, PatternByCount, 1);
  r->uSpacing = 0.5;
  r->vSpacing = 0;
  OperationOf(node)->tool->useCount = static_cast<std::int32_t>(count);
}

TEST_F(Rebuild, AnEmptyListBuildsTheBlankAlone) {
  EXPECT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_EQ(ListCount(gModel.faces), 6);
  EXPECT_EQ(gRebuild.state, RebuildRunning);  // no dialog to tell OK
  EXPECT_FALSE(IsRebuilding());
  for (const MessageBoxRecord& r : MessageBoxLog()) EXPECT_FALSE(r.beep);
  EXPECT_FALSE(IsWindowVisible(gRebuild.messageList));
}

TEST_F(Rebuild, PerformsEveryOperationInListOrderOncePerInstance) {
  AddBrake(5);
  AddPunch(1, 1);
  ListNode* grid = AddPunch(2, 2, 2500, MachineDrill);
  MakeGrid(grid, 3);
  EXPECT_EQ(RebuildModel(0, 1, 1), 1);
  // Punches and drills stand before the first brake.
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{20001, 20002, 20002, 20002, 20000}));
  EXPECT_FALSE(IsRebuilding());
  EXPECT_EQ(gRebuild.state, RebuildIdle);
  EXPECT_FALSE(gStock.flags & StockModelOutOfDate);
  EXPECT_EQ(spy.panes[3], "");
  // The tool's use count stays the pattern's count.
  EXPECT_EQ(OperationOf(grid)->tool->useCount, 3);
  bool beeped = false;
  for (const MessageBoxRecord& r : MessageBoxLog()) beeped |= r.beep;
  EXPECT_TRUE(beeped);
}

TEST_F(Rebuild, InstanceResultsAndTheirLines) {
  struct Case {
    const char* name;
    std::vector<int> codes;
    std::vector<std::string> lines;
    bool disabled;
  } cases[] = {
      {"one instance of three succeeds", {10001, 0, 10001}, {}, false},
      {"none succeeds", {10001, 10001, 10001}, {std::string("QX20000: ") + kNoWork + " "}, false},
      {"the model was changed", {10001, -10001, 10001},
       {"QX20000: <Disabled> Gemoetry was corrupted.  The model will be rebuilt. "}, true},
  };
  for (const Case& c : cases) {
    ListNode* n = AddPunch(1, 1);
    MakeGrid(n, 3);
    AddPunch(6, 6);
    results_[20000] = c.codes;
    performed_.clear();
    EXPECT_EQ(RebuildModel(0, 1, 1), 1) << c.name;
    EXPECT_EQ(Lines(), c.lines) << c.name;
    EXPECT_EQ(static_cast<bool>(OperationOf(n)->flags & OpDisabled), c.disabled) << c.name;
    EXPECT_EQ(static_cast<bool>(OperationOf(n)->placement->flags & PlacementDisabled), c.disabled) << c.name;
    if (c.disabled) {
      // Started over without it: the second operation is performed once, after the restart.
      EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{20000, 20000, 20000, 20001})) << c.name;
      EXPECT_EQ(LineIds(), (std::vector<std::uint32_t>{20000}));
    }
    ListFreeWith(OperationList, FreeOperation);
    OperationList = nullptr;
    FreeToolList();
    OperationListStateReset();
    results_.clear();
  }
}

TEST_F(Rebuild, CircularReferencesAreListedWithTheirCodes) {
  ListNode* a = AddPunch(1, 1);
  ListNode* b = AddPunch(2, 2);
  PlacementRecord* ra = OperationOf(a)->placement;
  PlacementRecord* rb = OperationOf(b)->placement;
  SetAxisRefCode(0, &ra->start, RefOpStart);
  SetAxisRefCode(1, &ra->start, RefOpStart);
  ra->start.primaryRef = 20001;
  SetAxisRefCode(0, &rb->start, RefOpStart);
  SetAxisRefCode(1, &rb->start, RefOpStart);  // A and B wait on each other along X and Y ...
  rb->start.primaryRef = 20000;
  PlacementPoint* width = &gStock.dims[StockDimWidth];
  SetAxisRefCode(1, width, RefOpStart);  // ... and the width measures from B's start along Y
  width->alternateRef = 20001;
  width->primaryRef = StockFaceYW;
  width->offsets[1] = 3;
  EXPECT_EQ(RebuildModel(0, 1, 1), 1);
  const std::string text = "is part of a circular reference:  [";
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Stock: Stock dimension " + text + "000200]",
                                               "QX20000: Operation " + text + "000400]",
                                               "QX20001: Operation " + text + "000400]"}));
  EXPECT_EQ(LineIds(), (std::vector<std::uint32_t>{0, 20000, 20001}));
  EXPECT_TRUE(PerformedIds().empty());  // unresolved operations are not performed
  // Choosing a line selects its operation; the stock's line selects the stock.
  SendMessage(gRebuild.messageList, LB_SETCURSEL, 2, 0);
  SelectMessageListEntry();
  EXPECT_EQ(gOps.selected, b);
  EXPECT_TRUE(IsNodeSelected(b));
  SendMessage(gRebuild.messageList, LB_SETCURSEL, 0, 0);
  SelectMessageListEntry();
  EXPECT_EQ(gOps.selected, kStockNode);
  EXPECT_EQ(CountSelectedOperations(), 0);
  // A deleted operation takes its line along.
  EXPECT_EQ(DeleteMessageListEntry(20000), 1);
  EXPECT_EQ(FindMessageListEntry(20001), 1);
  EXPECT_EQ(FindMessageListEntry(20000), -1);
}

TEST_F(Rebuild, ACancelledRebuildGoesOnAfterTheLastOperationPerformed) {
  for (int i = 0; i < 10; ++i) AddPunch(0.5 + i * 0.8, 1);
  results_[20002] = {10001};  // a line, so that the list shows
  during_ = [](std::uint32_t id) {
    if (id == 20004) SendMessage(gRebuild.dialog, WM_COMMAND, IDCANCEL, 0);  // while the fifth runs
  };
  EXPECT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{20000, 20001, 20002, 20003, 20004}));
  EXPECT_EQ(gRebuild.state, RebuildCancelled);
  EXPECT_EQ(gRebuild.resumeNode, GetOperationNode(20005));
  EXPECT_FALSE(IsRebuilding());
  EXPECT_TRUE(gStock.flags & StockModelOutOfDate);
  const List* faces = gModel.faces;
  performed_.clear();
  during_ = nullptr;
  EXPECT_EQ(RebuildModel(0, 1, 0), 1);
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{20005, 20006, 20007, 20008, 20009}));
  EXPECT_EQ(gModel.faces, faces);  // the model as the cancel left it
  EXPECT_EQ(Lines().size(), 1u);   // nor was the list emptied
  EXPECT_EQ(gRebuild.state, RebuildIdle);
}

TEST_F(Rebuild, AnEditAfterACancelStartsTheNextRebuildFromTheFirst) {
  for (int i = 0; i < 6; ++i) AddPunch(0.5 + i * 0.8, 1);
  during_ = [](std::uint32_t id) {
    if (id == 20002) SendMessage(gRebuild.dialog, WM_COMMAND, IDCANCEL, 0);
  };
  RebuildModel(0, 1, 1);
  ASSERT_EQ(gRebuild.resumeNode, GetOperationNode(20003));
  during_ = nullptr;
  // The operation the rebuild would go on from is deleted.
  ASSERT_EQ(DeleteOperation(OperationList, GetOperationNode(20003), 0, 0), 1);
  performed_.clear();
  RebuildModel(0, 1, 0);
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{20000, 20001, 20002, 20004, 20005}));
}

TEST_F(Rebuild, PauseThenStepPerformsExactlyOneOperation) {
  for (int i = 0; i < 6; ++i) AddPunch(0.5 + i * 0.8, 1);
  during_ = [](std::uint32_t id) {
    if (id == 20001) {
      SendMessage(gRebuild.dialog, WM_COMMAND, kRebuildPause, 0);
      PostMessage(gRebuild.dialog, WM_COMMAND, kRebuildStep, 0);
    }
    if (id == 20002) {
      EXPECT_EQ(gRebuild.state, RebuildSingleStep);
      PostMessage(gRebuild.dialog, WM_COMMAND, IDCANCEL, 0);  // read once it has paused again
    }
  };
  RebuildModel(0, 1, 1);
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{20000, 20001, 20002}));
  EXPECT_EQ(gRebuild.resumeNode, GetOperationNode(20003));
}

TEST_F(Rebuild, FiltersLeaveOutWholeMachineKinds) {
  AddPunch(1, 1);
  AddPunch(2, 2, 2500, MachineDrill);
  AddBrake(5);
  struct Case {
    unsigned mask;
    std::vector<std::uint32_t> performed;
  } cases[] = {{0, {20000, 20001, 20002}},
               {kFilterMaskBrake, {20000, 20001}},
               {kFilterMaskDrill | kFilterMaskPunch, {20002}},
               {kFilterMaskBrake | kFilterMaskDrill | kFilterMaskPunch, {}}};
  for (const Case& c : cases) {
    gRebuild.filters = c.mask;
    performed_.clear();
    EXPECT_EQ(RebuildModel(0, 1, 1), 1);
    EXPECT_EQ(PerformedIds(), c.performed) << c.mask;
    EXPECT_EQ(ListCount(gModel.faces), 6);
  }
  EXPECT_FALSE(IsMachineFiltered(0x5000));
  ClearOperationFilters();
  EXPECT_FALSE(IsMachineFiltered(MachineBrake));
}

TEST_F(Rebuild, TheFiltersDialog) {
  AddPunch(1, 1);
  gRebuild.filters = kFilterMaskBrake;
  SetDialogHook(
      [](const DialogCall& call, void*) {
        EXPECT_EQ(IsDlgButtonChecked(call.dialog, kFilterBrake), BST_CHECKED);
        EXPECT_EQ(IsDlgButtonChecked(call.dialog, kFilterPunch), BST_UNCHECKED);
        TestPressButton(call.dialog, kFilterPunch);
        TestPressButton(call.dialog, IDOK);
      },
      nullptr);
  EXPECT_EQ(DoOperationFilters(frame_), kFilterMaskBrake | kFilterMaskPunch);
  EXPECT_TRUE(PerformedIds().empty());  // the forced rebuild left the punch out
  EXPECT_EQ(ListCount(gModel.faces), 6);
  // Cancel keeps the mask it was given; nothing changed, nothing rebuilt.
  FreeModel();
  SetDialogHook([](const DialogCall& call, void*) { TestPressButton(call.dialog, IDCANCEL); }, nullptr);
  EXPECT_EQ(DoOperationFilters(frame_), kFilterMaskBrake | kFilterMaskPunch);
  EXPECT_EQ(gModel.faces, nullptr);
}

TEST_F(Rebuild, AWatchedRebuildWaitsForTheTimerAfterEachOperation) {
  // Watching everything: a tick after each punch. Watching brakes only: a tick after each brake.
  for (bool brakesOnly : {false, true}) {
    AddPunch(1, 1);
    if (!brakesOnly) AddPunch(2, 1);
    AddBrake(5);
    if (brakesOnly) AddBrake(7);
    // Each wait runs from the previous tick, so the gap between two operations is the delay less the
    // time the earlier operation took plus the later one's: a long delay keeps a slow, loaded machine
    // well inside the bounds below.
    gDisplay.animationDelay = 200;
    gDisplay.watchBrakesOnly = brakesOnly;
    gDisplay.gridOn = 1;
    SetWatchingRebuild(1);
    std::vector<DWORD> ticks;
    during_ = [&ticks](std::uint32_t) {
      ticks.push_back(GetTickCount());
      EXPECT_EQ(gDisplay.gridOn, 0);  // hidden while watched
    };
    EXPECT_EQ(RebuildModel(0, 0, 1), 1);
    ASSERT_EQ(ticks.size(), 3u);
    if (!brakesOnly) {
      EXPECT_GE(ticks[1] - ticks[0], 120u) << "after the first punch";
    }
    EXPECT_GE(ticks[2] - ticks[1], 120u) << (brakesOnly ? "after the first brake" : "after the second punch");
    EXPECT_EQ(gDisplay.gridOn, 1);
    EXPECT_FALSE(IsWatchingRebuild());  // cleared at the end
    during_ = nullptr;
    ListFreeWith(OperationList, FreeOperation);
    OperationList = nullptr;
    FreeToolList();
    OperationListStateReset();
  }
}

TEST_F(Rebuild, AModelThatCannotBeMadeEndsTheRebuild) {
  AddPunch(1, 1);
  CurrentTool.toolCode = 20300;
  CurrentTool.id = 77;
  gDisplay.gridOn = 1;
  for (long succeed : {0L, 2L}) {  // the model's lists, then the blank
    AllocFailAfter(succeed);
    EXPECT_EQ(RebuildModel(0, 1, 1), 0) << succeed;
    AllocFailAfter(-1, 0);
    EXPECT_FALSE(IsRebuilding()) << succeed;
    EXPECT_EQ(gRebuild.state, RebuildIdle);
    EXPECT_EQ(CurrentTool.id, 77u);
    EXPECT_EQ(gDisplay.gridOn, 1);
    EXPECT_EQ(spy.enabled[4550], 1);  // Rebuild Now enabled again
  }
  EXPECT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{20000}));
}

TEST_F(Rebuild, EditsAreRefusedWhileItRuns) {
  ListNode* a = AddPunch(1, 1);
  AddPunch(2, 1);  // the same tool: the rebuild would not copy it again but for the check
  ClearUndoHistory();
  OperationRecord* second = OperationOf(GetOperationNode(20001));
  ASSERT_EQ(second->tool, OperationOf(a)->tool);
  PlacementRecord* ra = OperationOf(a)->placement;
  SetAxisRefCode(0, &ra->start, RefOriginEdge);
  ra->start.offsets[0] = 1;
  std::vector<int> refused;
  during_ = [&](std::uint32_t id) {
    if (id != 20000) return;
    EXPECT_TRUE(IsRebuilding());
    EXPECT_EQ(RebuildModel(0, 1, 1), 0);  // a further request returns at once
    gOps.selected = a;
    SelectOperation(a);
    refused.push_back(MoveOperationByDimension(PointStart, 0, 1.0, 3.0, 0));  // the in-place editor's commit
    refused.push_back(DeleteSelectedOperations() == 0 && ListCount(OperationList) == 2);
    refused.push_back(CutSelection());
    refused.push_back(PasteOperations());
    refused.push_back(Undo());
    // The message list's choice highlights without touching the tool bar, and a tool bar that
    // changed the current tool anyway does not change what the rebuild performs.
    SendMessage(gRebuild.messageList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("x"));
    SendMessage(gRebuild.messageList, LB_SETITEMDATA, 0, 20001);
    SendMessage(gRebuild.messageList, LB_SETCURSEL, 0, 0);
    SelectMessageListEntry();
    CurrentTool.toolCode = 20999;
    CurrentTool.id = 5;
  };
  RebuildModel(0, 1, 1);
  EXPECT_EQ(refused, (std::vector<int>{0, 1, 0, 0, 0}));
  EXPECT_NEAR(ra->startPos.x, 1, 1e-9);
  EXPECT_EQ(gUndo.history, nullptr);
  EXPECT_EQ(spy.toolBarChoices, 0);
  ASSERT_EQ(performed_.size(), 2u);
  EXPECT_EQ(performed_[1].toolCode, second->tool->toolCode);
  int refusals = 0;
  for (const MessageBoxRecord& r : MessageBoxLog())
    refusals += r.text == "Cannot perform this function while rebuilding.\nPlease Cancel the rebuild first.";
  EXPECT_EQ(refusals, 5);
}

}  // namespace

namespace {

TEST_F(Rebuild, TheRebuildDialogWhileItRuns) {
  AddPunch(1, 1);
  AddPunch(2, 1);
  static int prompt = 0;
  gDocumentLinks.promptMode = [] { return 56; };
  gRebuildLinks.setPromptMode = [](int mode) { prompt = mode; };
  during_ = [](std::uint32_t id) {
    HWND d = gRebuild.dialog;
    ASSERT_NE(d, nullptr);
    if (id == 20000) {
      EXPECT_EQ(prompt, 60);
      EXPECT_EQ(spy.enabled[4550], 0);  // Rebuild Now greyed, as are the other six
      EXPECT_EQ(spy.enabled[213], 0);
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kRebuildResume)));
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kRebuildPause)));
      SendMessage(d, WM_COMMAND, kRebuildPause, 0);
      EXPECT_EQ(prompt, 56);  // the user's prompt while paused
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kRebuildResume)));
      EXPECT_TRUE(IsWindowEnabled(GetDlgItem(d, kRebuildStep)));
      EXPECT_FALSE(IsWindowEnabled(GetDlgItem(d, kRebuildPause)));
      PostMessage(d, WM_COMMAND, kRebuildResume, 0);
    }
  };
  EXPECT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{20000, 20001}));
  EXPECT_EQ(prompt, 56);
  EXPECT_EQ(spy.enabled[4550], 1);
  EXPECT_FALSE(IsRebuilding());
}

}  // namespace
