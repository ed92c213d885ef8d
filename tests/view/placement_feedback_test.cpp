// The placement feedback on the part view: the inverted outline at the snapped point, erased bit
// for bit after moves, drags, turns and mirrors; the brake tools' rotate cursors; pasted
// operations placed together in one undo group with their references remapped.
#include "add_operation_fixture.h"
#include "document/selection.h"

namespace {

using Feedback = AddOperationTest;

TEST_F(Feedback, TheOutlineFollowsTheCursorSnappedToTheSnapFrame) {
  MoveTo(ModelPixel({6.1, 2.4, kT}));
  EXPECT_NEAR(gPartView.keptPoint.x, 6.0, 1e-9);
  EXPECT_NEAR(gPartView.keptPoint.y, 2.5, 1e-9);
  EXPECT_NEAR(gPartView.keptPoint.z, kT, 1e-9);
  EXPECT_TRUE(gPartView.feedbackShown);
  // The 1-inch ring about the snapped point is on the screen, inverted over the picture.
  EXPECT_GE(CircleMarked({6.0, 2.5, kT}, 0.5), 30);
  // Moved within the same snapped point: nothing redrawn, the same outline.
  MoveTo(ModelPixel({6.05, 2.45, kT}));
  EXPECT_GE(CircleMarked({6.0, 2.5, kT}, 0.5), 30);
  // A new snap frame origin moves the grid: the user origin at (0.1, 0.1) puts the point on 6.1, 2.6.
  gPlacement.userOrigin = {0.1, 0.1, 0};
  MoveTo(ModelPixel({6.2, 2.55, kT}));
  EXPECT_NEAR(gPartView.keptPoint.x, 6.1, 1e-9);
  EXPECT_NEAR(gPartView.keptPoint.y, 2.6, 1e-9);
  EXPECT_GE(CircleMarked({6.1, 2.6, kT}, 0.5), 30);
  gPlacement.userOrigin = {0, 0, 0};
}

TEST_F(Feedback, AfterMovesDragsTurnsAndMirrorsErasingLeavesTheRenderedPictureBitForBit) {
  UseTool(PartTool(20301, 1, {12000, 4000}, MachinePunch));  // a 1.2 x 0.4 rectangle
  ASSERT_EQ(DifferingPixels(), 0);
  MoveTo(ModelPixel({6, 2.5, kT}));
  EXPECT_GT(DifferingPixels(), 0) << "the outline is shown";
  MoveTo(ModelPixel({6.6, 1.4, kT}));
  // A drag of a plain single punch: pinned where the button went down.
  const POINT down = ModelPixel({7, 3, kT});
  MoveTo(down);
  Mouse(WM_LBUTTONDOWN, down, MK_LBUTTON);
  MoveTo(ModelPixel({8, 3.5, kT}), MK_LBUTTON);
  EXPECT_NEAR(gPartView.keptPoint.x, 7, 1e-9);
  EXPECT_NEAR(gPartView.keptPoint.y, 3, 1e-9);
  EXPECT_EQ(gPartView.extentLock, 0);
  // The release adds it; the view shows it and the feedback again.
  Mouse(WM_LBUTTONUP, ModelPixel({8, 3.5, kT}));
  ASSERT_EQ(gAddOperation.lastCode, 0);
  MoveTo(ModelPixel({4, 1, kT}));
  // Turns by right clicks, with and without Ctrl.
  Mouse(WM_RBUTTONDOWN, ModelPixel({4, 1, kT}));
  Mouse(WM_RBUTTONDOWN, ModelPixel({4, 1, kT}), MK_CONTROL);
  EXPECT_NEAR(CurrentTool.rotation, 35, 1e-9);
  MoveTo(ModelPixel({4.5, 1.5, kT}));
  // Mirrored while Shift is held, and back.
  Key(WM_KEYDOWN, VK_SHIFT);
  MoveTo(ModelPixel({5, 1.25, kT}), MK_SHIFT);
  Key(WM_KEYUP, VK_SHIFT);
  MoveTo(ModelPixel({5.5, 1.25, kT}));
  EXPECT_GT(DifferingPixels(), 0);
  // The cursor leaves: the frame's focus message erases the outline.
  Send(WM_KILLFOCUS);
  EXPECT_FALSE(gPartView.feedbackShown);
  EXPECT_EQ(DifferingPixels(), 0);
}

TEST_F(Feedback, DraggingAToolWithAnExtentStretchesItsOutlineAndAddsTheSlot) {
  // Extent class 4 (snapped polar) on a rectangle tool.
  ToolRecord slot = PartTool(20301, 1, {4000, 4000}, MachinePunch);
  slot.tool.shapeWord |= 4u << 24;
  UseTool(slot);
  const POINT down = ModelPixel({4, 2, kT});
  MoveTo(down);
  Mouse(WM_LBUTTONDOWN, down, MK_LBUTTON);
  MoveTo(ModelPixel({6, 2, kT}), MK_LBUTTON);
  EXPECT_EQ(gPartView.extentLock, 1);
  EXPECT_NEAR(gPartView.extent.x, 2, 1e-9);
  EXPECT_NEAR(gPartView.extent.y, 0, 1e-9);
  Send(WM_KILLFOCUS);
  EXPECT_EQ(DifferingPixels(), 0);
}

TEST_F(Feedback, ABrakeToolShowsTheCursorOfItsRotationSector) {
  struct Case {
    double rotation;
    int mirror;
    int view;
    int cursor;
  } cases[] = {{0, 0, kViewTop, 112},   {0, 1, kViewTop, 107},  {60, 0, kViewTop, 111},
               {170, 1, kViewTop, 109}, {-90, 0, kViewTop, 110}, {0, 0, kViewBack, 113},
               {60, 1, kViewLeft, 106}};
  for (const Case& c : cases) {
    frame_.viewIndex = c.view;
    ToolRecord brake = PartTool(20400, 1, {1000, 60000}, MachineBrake);
    brake.rotation = c.rotation;
    POINT at = {400, 300};
    ClientToScreen(view_, &at);
    SetCursorPos(at.x, at.y);
    SetRotateCursor(GetModuleHandle(nullptr), &brake, c.mirror);
    HCURSOR expected = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(c.cursor));
    EXPECT_EQ(GetCursor(), expected) << c.rotation << " " << c.view;
  }
  // Another tool: the placing cursor.
  SetRotateCursor(GetModuleHandle(nullptr), &CurrentTool, 0);
  EXPECT_EQ(GetCursor(), gPartView.placingCursor);
}

// Three operations pasted: A at (2, 2.5) (the fixture's hole), B 1.5 to its right measured from A,
// C 1.5 above A measured from B; dropped at (6, 1.5), unturned and turned by 90 degrees.
TEST_F(Feedback, PastedOperationsArePlacedInOneUndoGroupWithTheirReferencesRemapped) {
  struct Case {
    int turns;  // right clicks of 30 degrees
    Vec3 b, c;  // where B and C go
  } cases[] = {{0, {7.5, 1.5, kT}, {6, 3, kT}}, {3, {6, 3, kT}, {4.5, 1.5, kT}}};
  for (const Case& k : cases) {
    ClearSelection();
    const int before = ListCount(OperationList);
    const std::uint32_t sources[3] = {hole_->operationId, 20050, 20051};
    const Vec3 starts[3] = {{2, 2.5, kT}, {3.5, 2.5, kT}, {2, 4, kT}};
    std::uint32_t newIds[3];
    for (int i = 0; i < 3; ++i) {
      ClipboardOperation b;
      std::memset(&b, 0, sizeof b);
      b.sourceId = sources[i];
      b.newId = newIds[i] = TakeOperationId();
      b.tool = punch1_;
      PlacementRecord& r = b.placement;
      r.operationId = sources[i];
      r.startPos = starts[i];
      r.endPos = {starts[i].x, starts[i].y, 0};
      r.direction = {0, 0, -1};
      r.patternKind = 1;
      r.patternWord = PackPatternWord(0, 1, 0, 1);
      r.start.resolved = r.end.resolved = 7;
      r.end.refWord = 0x8300C030u;
      r.end.offsets[2] = -kT;
      if (i == 1) {
        SetAxisRefCode(0, &r.start, RefOpStart);
        r.start.primaryRef = sources[0];
        r.start.offsets[0] = 1.5;
      } else if (i == 2) {
        SetAxisRefCode(1, &r.start, RefOpStart);
        r.start.primaryRef = sources[1];
        r.start.offsets[1] = 1.5;
      }
      ASSERT_TRUE(AppendPasteEntry(&b));
    }
    MoveTo(ModelPixel({5, 1, kT}));
    ASSERT_EQ(BeginPlacingSelection(), 1);
    EXPECT_EQ(frame_.mode, kPromptPlacePaste);
    for (int t = 0; t < k.turns; ++t) Mouse(WM_RBUTTONDOWN, ModelPixel({5, 1, kT}));
    const POINT drop = ModelPixel({6, 1.5, kT});
    MoveTo(drop);
    EXPECT_GT(DifferingPixels(), 0) << "the drag outlines are shown";
    Mouse(WM_LBUTTONDOWN, drop, MK_LBUTTON);
    Mouse(WM_LBUTTONUP, drop);
    ASSERT_EQ(ListCount(OperationList), before + 3) << k.turns;
    const Vec3 at[3] = {{6, 1.5, kT}, k.b, k.c};
    for (int i = 0; i < 3; ++i) {
      const OperationRecord* op = OperationOf(GetOperationNode(newIds[i]));
      ASSERT_NE(op, nullptr) << i;
      EXPECT_NEAR(op->placement->startPos.x, at[i].x, 1e-9) << k.turns << " " << i;
      EXPECT_NEAR(op->placement->startPos.y, at[i].y, 1e-9) << k.turns << " " << i;
      EXPECT_TRUE(IsOperationRecordSelected(op));
    }
    EXPECT_EQ(gOps.nextOperationId, newIds[2] + 1);
    // B measures from A's copy, C from B's copy.
    EXPECT_EQ(OperationOf(GetOperationNode(newIds[1]))->placement->start.primaryRef, newIds[0]);
    EXPECT_EQ(OperationOf(GetOperationNode(newIds[2]))->placement->start.primaryRef, newIds[1]);
    EXPECT_EQ(CountPasteOperations(), 0);
    EXPECT_EQ(frame_.mode, kPromptPositionOperation) << "the mode before pasting";
    // The group: the newest entry ends it, the two adds before it say more follow.
    const ListNode* last = ListTail(gUndo.history);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(static_cast<const UndoEntry*>(last->data)->kind, UndoOperationAdded);
    EXPECT_EQ(static_cast<const UndoEntry*>(last->data)->flags & UndoMoreFollow, 0u);
    int followed = 0;
    for (const ListNode* n = last->prev; n && followed < 2; n = n->prev) {
      const auto* e = static_cast<const UndoEntry*>(n->data);
      if (e->kind != UndoOperationAdded) continue;
      EXPECT_TRUE(e->flags & UndoMoreFollow);
      ++followed;
    }
    EXPECT_EQ(followed, 2);
    // One Undo takes the three back.
    ASSERT_EQ(Undo(), 1);
    EXPECT_EQ(ListCount(OperationList), before) << k.turns;
  }
}

}  // namespace

namespace {

TEST_F(Feedback, TheDatumJumpGoesTwiceTheOffsetOrOnceForTheExtentClassesWithDatumA) {
  struct Case {
    unsigned cls;
    unsigned datum;  // 1 A, 2 B
    int forward;
    double x;  // where the cursor lands, at y = 2.5
  } cases[] = {{0, 1, 1, 4.0}, {0, 1, 0, 6.0}, {0, 2, 1, 5.4}, {4, 1, 1, 4.5}, {4, 1, 0, 5.5}, {4, 2, 1, 5.0}};
  for (const Case& c : cases) {
    ToolRecord tool = PartTool(20301, 1, {4000, 4000}, MachinePunch);
    tool.tool.shapeWord |= c.cls << 24;
    tool.size.datumA[0] = 5000;   // half an inch: the jump goes against it
    tool.size.datumB[0] = -2000;
    tool.size.datumInUse = c.datum;
    GetToolPlacementDirection(&tool.direction);
    const Vec3 point = {5, 2.5, kT};
    WarpCursorToOperation(view_, &point, &tool, c.forward);
    POINT at, expected = ModelPixel({c.x, 2.5, kT});
    GetCursorPos(&at);
    ScreenToClient(view_, &at);
    EXPECT_NEAR(at.x, expected.x, 1) << c.cls << " " << c.datum << " " << c.forward;
    EXPECT_NEAR(at.y, expected.y, 1) << c.cls << " " << c.datum << " " << c.forward;
    if (c.cls) {
      EXPECT_EQ(gPartView.extentLock, c.forward) << "the extent lock takes the direction";
    }
  }
}

// The hole on the paste list as Edit/Copy and Edit/Paste put it there, with a new id.
bool ListForPasting(const OperationRecord* hole, const ToolRecord& tool) {
  ClipboardOperation b;
  std::memset(&b, 0, sizeof b);
  b.sourceId = hole->operationId;
  b.newId = TakeOperationId();
  b.tool = tool;
  b.placement = *hole->placement;
  return AppendPasteEntry(&b) != 0;
}

TEST_F(Feedback, EscapeWhilePastingGivesBackTheToolAndModeAndLeavesThePictureAsRendered) {
  ASSERT_TRUE(ListForPasting(hole_, punch1_));
  CurrentTool.rotation = 15;
  MoveTo(ModelPixel({6, 2.5, kT}));
  Send(WM_KILLFOCUS);
  ASSERT_EQ(BeginPlacingSelection(), 1);
  EXPECT_EQ(CurrentTool.machineKind, 0u) << "no machine while pasting";
  MoveTo(ModelPixel({7, 1.5, kT}));
  EXPECT_GT(DifferingPixels(), 0);
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(frame_.mode, kPromptPositionOperation);
  EXPECT_EQ(CurrentTool.machineKind, MachinePunch);
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, 15);
  EXPECT_EQ(CountPasteOperations(), 0);
  EXPECT_EQ(DifferingPixels(), 0);
}

TEST_F(Feedback, PastingWithTheToolsOutlineShownTakesItAwayFirst) {
  // Ctrl+V with the cursor over the view while placing: the tool's outline is on the screen.
  MoveTo(ModelPixel({6, 2.5, kT}));
  ASSERT_TRUE(gPartView.feedbackShown);
  ASSERT_GT(DifferingPixels(), 0);
  ASSERT_TRUE(ListForPasting(hole_, punch1_));
  ASSERT_EQ(BeginPlacingSelection(), 1);
  EXPECT_EQ(gPlacing.currentOutline, nullptr) << "the tool's outline is given up";
  // Escape gives the paste up: with the drag outlines erased the view shows its picture alone.
  Key(WM_KEYDOWN, VK_ESCAPE);
  EXPECT_EQ(frame_.mode, kPromptPositionOperation);
  EXPECT_EQ(DifferingPixels(), 0) << "the tool's outline stayed behind";
  // Placing goes on: the next move shows the outline again.
  MoveTo(ModelPixel({7, 1.5, kT}));
  EXPECT_GE(CircleMarked({7, 1.5, kT}, 0.5), 30);
}

}  // namespace
