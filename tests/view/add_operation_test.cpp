// Adding operations by scripted mouse messages on the part view: a punch by click, the progress of
// large grids and its Cancel, failed instances asked about, drill, tap and brake, folded and
// unfolded, the references of new operations, and the mended edges (brake angle, early return).
#include "add_operation_fixture.h"

namespace {

using AddByClick = AddOperationTest;

TEST_F(AddByClick, AClickWhilePlacingPunchesAtTheSnappedPointAndRecordsTheAdd) {
  const int before = ListCount(OperationList), undoBefore = UndoCount();
  const double volume = GetPartVolume();
  Click(ModelPixel({6.05, 2.45, kT}));  // snaps to (6, 2.5) on the quarter-inch grid
  ASSERT_EQ(ListCount(OperationList), before + 1);
  OperationRecord* op = Newest();
  ASSERT_NE(op, nullptr);
  EXPECT_EQ(op->operationId, 20001u);
  EXPECT_STREQ(op->placement->name, "QX20001");
  EXPECT_NEAR(op->placement->startPos.x, 6, 1e-9);
  EXPECT_NEAR(op->placement->startPos.y, 2.5, 1e-9);
  EXPECT_NEAR(op->placement->startPos.z, kT, 1e-9);
  EXPECT_NEAR(op->placement->endPos.z, 0, 1e-9);
  EXPECT_EQ(op->flags & (OpResolved | OpPerformed | OpDisabled), OpResolved | OpPerformed);
  ASSERT_NE(op->tool, nullptr);
  EXPECT_NE(op->tool, &CurrentTool);
  EXPECT_EQ(op->tool->useCount, 1);
  EXPECT_NE(op->placement, &gPlacing.scratch);
  // A 1-inch hole less in a 0.1 sheet; the model carries its faces.
  EXPECT_NEAR(GetPartVolume(), volume - kPi * 0.25 * kT, 1e-9);
  EXPECT_NE(FindFaceOfOperation(op->operationId, nullptr), nullptr);
  EXPECT_GT(UndoCount(), undoBefore);
  EXPECT_EQ(gSaved, 0);
  EXPECT_EQ(frame_.mode, kPromptPositionOperation);
  EXPECT_EQ(gOps.nextOperationId, 20002u);
  // The picture shows the new ring; one Undo takes the whole add back, Redo brings it again.
  TestPixels px = Surface();
  EXPECT_EQ(px.At(ModelPixel({6, 2.5, kT}).x, ModelPixel({6, 2.5, kT}).y) & 0xFFFFFF,
            ColorSlots[kColorPartBackground] & 0xFFFFFF);
  ASSERT_EQ(Undo(), 1);
  EXPECT_EQ(ListCount(OperationList), before);
  ASSERT_EQ(Redo(), 1);
  EXPECT_EQ(ListCount(OperationList), before + 1);
}

TEST_F(AddByClick, GridsOfTwentyOneOrMoreShowTheProgressWithTheFrameDisabledAndEnabledAfter) {
  struct Case {
    unsigned u, v;
    bool dialog;
  } cases[] = {{5, 4, false}, {7, 3, true}};
  for (const Case& c : cases) {
    gProbe.calls = 0;
    gProbe.dialogSeen = gProbe.frameDisabledSeen = false;
    UseTool(small_);
    UseGrid(c.u, c.v, 0.5);
    const int before = ListCount(OperationList);
    Click(ModelPixel({4, 0.75, kT}));
    EXPECT_EQ(gProbe.calls, static_cast<int>(c.u * c.v)) << c.u << "x" << c.v;
    EXPECT_EQ(gProbe.dialogSeen, c.dialog) << c.u << "x" << c.v;
    EXPECT_EQ(gProbe.frameDisabledSeen, c.dialog) << c.u << "x" << c.v;
    EXPECT_TRUE(IsWindowEnabled(frame_.frame));
    EXPECT_EQ(gPatternProgress.dialog, nullptr);
    EXPECT_EQ(ListCount(OperationList), before + 1);
    EXPECT_EQ(gAddOperation.lastCode, 0);
  }
}

TEST_F(AddByClick, CancelInTheProgressGivesMinus47AndTheModelWithoutThePattern) {
  UseTool(small_);
  UseGrid(7, 3, 0.5);
  gProbe.cancelAt = 5;
  const int before = ListCount(OperationList);
  const double volume = GetPartVolume();
  const std::uint32_t id = gOps.nextOperationId;
  Click(ModelPixel({4, 0.75, kT}));
  EXPECT_EQ(gAddOperation.lastCode, kPatternCancelled);
  EXPECT_EQ(gProbe.calls, 5) << "the loop ends at the cancel";
  EXPECT_STREQ(gProbe.caption, "Pattern Operation");
  EXPECT_STREQ(gProbe.text, "Performing operation    5 of   21.");
  EXPECT_EQ(ListCount(OperationList), before);
  EXPECT_EQ(GetOperationNode(id), nullptr);
  // Made again from the list: the blank with the fixture's hole, none of the five instances.
  EXPECT_NEAR(GetPartVolume(), volume, 1e-9);
  EXPECT_EQ(FindFaceOfOperation(id, nullptr), nullptr);
  EXPECT_NE(FindFaceOfOperation(hole_->operationId, nullptr), nullptr);
  EXPECT_TRUE(gProbe.frameDisabledSeen);
  EXPECT_TRUE(IsWindowEnabled(frame_.frame));
  EXPECT_EQ(gPatternProgress.dialog, nullptr);
}

// A failing instance asks "Warning" (OK and Cancel, Cancel the default): OK keeps, Cancel removes.
TEST_F(AddByClick, AFailingInstanceIsAskedAboutAndOkKeepsItWhileCancelRemovesIt) {
  struct Case {
    const char* what;
    int answer;
    bool kept;
  } cases[] = {{"OK", IDOK, true}, {"Cancel", IDCANCEL, false}};
  for (const Case& c : cases) {
    ResetMessageBoxesForTest();
    static int answer;
    answer = c.answer;
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return answer; }, nullptr);
    gProbe.calls = 0;
    gProbe.failFirst = 1;
    const int before = ListCount(OperationList), undoBefore = UndoCount();
    const std::uint32_t id = gOps.nextOperationId;
    Click(ModelPixel({7, 2.5, kT}));
    ASSERT_EQ(MessageBoxLog().size(), 1u) << c.what;
    const MessageBoxRecord& box = MessageBoxLog()[0];
    EXPECT_EQ(box.caption, "Warning") << c.what;
    EXPECT_EQ(box.text, "Tool outline is on an edge.\nMetal deformation will result.") << c.what;
    EXPECT_EQ(box.type & (MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2), MB_OKCANCEL | MB_ICONQUESTION | MB_DEFBUTTON2);
    EXPECT_EQ(gAddOperation.lastCode, kOnEdgeText) << c.what;
    EXPECT_EQ(ListCount(OperationList), before + (c.kept ? 1 : 0)) << c.what;
    EXPECT_EQ(GetOperationNode(id) != nullptr, c.kept) << c.what;
    if (c.kept) {
      const OperationRecord* op = OperationOf(GetOperationNode(id));
      EXPECT_EQ(op->flags & (OpPerformed | OpDisabled), 0u) << "kept, not performed";
      EXPECT_GT(UndoCount(), undoBefore);
    } else {
      EXPECT_EQ(UndoCount(), undoBefore) << "nothing recorded";
    }
  }
}

TEST_F(AddByClick, APairWithOneFailedInstanceAndOneCutIsKeptAsPerformed) {
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return IDCANCEL; }, nullptr);
  UseTool(small_);
  UseGrid(2, 1, 1.0);
  gProbe.failFirst = 1;
  const double volume = GetPartVolume();
  Click(ModelPixel({6, 2.5, kT}));
  OperationRecord* op = Newest();
  ASSERT_NE(op->operationId, hole_->operationId);
  EXPECT_EQ(gAddOperation.lastCode, kOnEdgeText);
  EXPECT_TRUE(op->flags & OpPerformed) << "its cut is in the model: deleting it must make the model again";
  EXPECT_NEAR(GetPartVolume(), volume - kPi * 0.125 * 0.125 * kT, 1e-9);
}

TEST_F(AddByClick, DrillAndTapByClickTheTapFindingTheDrilledHole) {
  ToolRecord drill = PartTool(20202, 0, {2000}, MachineDrill);
  ToolRecord tap = PartTool(20207, 0, {2500, 500}, MachineDrill);  // 1/4-20 in the 0.2 hole
  UseTool(drill);
  const double volume = GetPartVolume();
  Click(ModelPixel({7, 2.5, kT}));
  OperationRecord* hole = Newest();
  ASSERT_EQ(gAddOperation.lastCode, 0);
  EXPECT_NEAR(GetPartVolume(), volume - kPi * 0.01 * kT, 1e-9);
  UseTool(tap);
  Click(ModelPixel({7, 2.5, kT}));
  ASSERT_EQ(gAddOperation.lastCode, 0);
  OperationRecord* t = Newest();
  ASSERT_NE(t, hole);
  EXPECT_TRUE(t->flags & OpPerformed);
  EXPECT_NEAR(GetPartVolume(), volume - kPi * 0.125 * 0.125 * kT, 1e-9);
  // The tap met the hole: with Smart References it is measured from the hole's start, 0 away.
  EXPECT_EQ(GetAxisRefCode(0, &t->placement->start), RefOpStart);
  EXPECT_EQ(GetAxisRefCode(1, &t->placement->start), RefOpStart);
  EXPECT_EQ(t->placement->start.primaryRef, hole->operationId);
  EXPECT_NEAR(t->placement->start.offsets[0], 0, 1e-9);
  EXPECT_NEAR(t->placement->start.offsets[1], 0, 1e-9);
}

// The references a click gives, Smart References on and off, near the fixture's hole at (2, 2.5)
// and the stock edges of the 10 x 5 blank.
TEST_F(AddByClick, SmartReferencesOnAndOffGiveTheReferencesOfATableOfPlacements) {
  struct Case {
    const char* what;
    int smart;
    Vec3 at;
    std::uint32_t x, y;  // start codes
    double vx, vy;
    bool fromHole;
  } cases[] = {
      {"off: absolute", 0, {8.5, 1, kT}, RefAbsolute, RefAbsolute, 0, 0, false},
      {"on, alone: the nearer edges", 1, {8.5, 1, kT}, RefFarEdge, RefOriginEdge, -1.5, 1, false},
      {"on, alone: near the far side of the width", 1, {1, 4, kT}, RefOriginEdge, RefFarEdge, 1, -1, false},
      // Overlapping the fixture's hole: the cut meets it, so it is the reference.
      {"on, cutting into the hole", 1, {2.5, 2.5, kT}, RefOpStart, RefOpStart, 0.5, 0, true},
      {"off, cutting into the hole", 0, {2.5, 3, kT}, RefAbsolute, RefAbsolute, 0, 0, false},
  };
  for (const Case& c : cases) {
    gEnvironment.smartReferences = c.smart;
    UseTool(small_);
    Click(ModelPixel(c.at));
    ASSERT_EQ(gAddOperation.lastCode, 0) << c.what;
    const PlacementRecord* r = Newest()->placement;
    EXPECT_EQ(GetAxisRefCode(0, &r->start), c.x) << c.what;
    EXPECT_EQ(GetAxisRefCode(1, &r->start), c.y) << c.what;
    EXPECT_NEAR(r->start.offsets[0], c.vx, 1e-9) << c.what;
    EXPECT_NEAR(r->start.offsets[1], c.vy, 1e-9) << c.what;
    EXPECT_EQ(r->start.primaryRef, c.fromHole ? hole_->operationId : 0u) << c.what;
    if (!c.smart) {
      EXPECT_EQ(r->end.refWord, 0x8300C030u) << c.what;
    }
  }
}

TEST_F(AddByClick, ABrakeByClickBendsFoldedAndOnlySplitsUnfoldedAndLeadsThePunches) {
  static int unfolded;
  struct Case {
    int unfolded;
    bool lifted;
  } cases[] = {{1, false}, {0, true}};
  for (const Case& c : cases) {
    unfolded = c.unfolded;
    gViewFrameLinks.unfolded = [] { return unfolded; };
    SetViewFoldState(c.unfolded, 0);
    ASSERT_EQ(RefreshPartImage(1, 1), 1);
    ToolRecord brake = PartTool(20400, 1, {1000, 60000}, MachineBrake);  // 0.1 x 6: across the width
    UseTool(brake);
    RebuildCurrentToolOutline();
    Click(ModelPixel({c.unfolded ? 7.0 : 5.0, 2.5, kT}));
    ASSERT_EQ(gAddOperation.lastCode, 0) << c.unfolded;
    OperationRecord* b = Newest();
    EXPECT_EQ(b->machineKind & MachineKindMask, MachineBrake);
    EXPECT_NEAR(VecLength(&b->placement->direction), 1, 1e-9) << "a right angle without a tool bar";
    ASSERT_NE(gOps.firstBrake, nullptr);
    EXPECT_EQ(OperationOf(gOps.firstBrake)->machineKind & MachineKindMask, MachineBrake);
    EXPECT_EQ(gModel.box->max.z > 1.0, c.lifted) << c.unfolded;
  }
  // A punch now goes before the first brake.
  gViewFrameLinks.unfolded = [] { return 0; };
  UseTool(small_);
  Click(ModelPixel({8.5, 1, kT}));
  OperationRecord* p = Newest();
  ASSERT_EQ(gAddOperation.lastCode, 0);
  EXPECT_EQ(OperationOf(gOps.firstBrake->prev), p);
}

// The bend angle of a click comes from the tool bar also for a click at pixel (0, 0); only a
// programmatic add takes it from the placement's direction.
TEST_F(AddByClick, TheBrakeAngleOfAClickIsToldApartByTheFlagNeverByThePoint) {
  gPlacingLinks.brakeAngle = [] { return kPi / 4; };
  struct Case {
    int programmatic;
    Vec3 direction;   // the placement's, given
    double expected;  // its length after: the angle in right angles
    double x;
  } cases[] = {{0, {0, 0, -1}, 0.5, 5}, {1, {0, 0, -0.25}, 0.25, 8}};
  for (const Case& c : cases) {
    UseTool(PartTool(20400, 1, {1000, 60000}, MachineBrake));
    PlacementRecord r;
    std::memset(&r, 0, sizeof r);
    r.direction = c.direction;
    gPartView.keptPoint = {c.x, 2.5, kT};
    gPartView.extent = {0, 0, 0};
    ASSERT_EQ(::AddOperation(view_, gPartView.windowDc, 0, MAKELPARAM(0, 0), &CurrentTool, &r, c.programmatic, 0, 0), 1);
    ASSERT_EQ(gAddOperation.lastCode, 0) << c.programmatic;
    EXPECT_NEAR(VecLength(&Newest()->placement->direction), c.expected, 1e-9) << c.programmatic;
  }
}

TEST_F(AddByClick, AToolWithoutAnOutlineAddsNothingAndFreesWhatItTook) {
  UseTool(PartTool(20300, 0, {0}, MachinePunch));  // no size: no outline
  const int before = ListCount(OperationList);
  const std::uint32_t id = gOps.nextOperationId;
  gPartView.keptPoint = {6, 2.5, kT};
  EXPECT_EQ(::AddOperation(view_, gPartView.windowDc, 0, 0, &CurrentTool, &gPlacing.scratch, 0, 0, 0), 0);
  EXPECT_EQ(ListCount(OperationList), before);
  EXPECT_EQ(gOps.nextOperationId, id);
  EXPECT_EQ(frame_.mode, kPromptPositionOperation);
  // The scratch list of the call is freed: the leak check of the sanitiser build holds it.
}

TEST_F(AddByClick, ClearingThePartStartsOverAndForgetsEveryNodeOfTheOldList) {
  Click(ModelPixel({6, 2.5, kT}));
  gOps.primaryMark = GetOperationNode(hole_->operationId);
  gOps.hover = gOps.primaryMark;
  ClearPart();
  EXPECT_EQ(OperationList, nullptr);
  EXPECT_EQ(gOps.nextOperationId, 20000u);
  EXPECT_EQ(frame_.mode, kPromptNoPart);
  EXPECT_EQ(UndoCount(), 0);
  EXPECT_EQ(ListCount(ToolList), 0);
  EXPECT_EQ(gOps.primaryMark, nullptr);
  EXPECT_EQ(gOps.hover, nullptr);
  EXPECT_EQ(gOps.firstBrake, nullptr);
  EXPECT_EQ(gStock.flags & StockSpecified, 0u);
  EXPECT_FALSE(HasModel());
  hole_ = nullptr;
}

}  // namespace

namespace {

// Seen from the right the flange bent up at x = 5 faces the eye; a punch clicked on it at height 2
// is stored where that point lies in the flat sheet: the flange's far end (flat x = 0) stands at
// the box's top, so the point is (top - 2) from the origin edge, with the tool coming from above.
TEST_F(AddByClick, APunchOnTheBentFlangeIsStoredInTheFlatSheet) {
  ASSERT_EQ(BendAt(5), 0);
  frame_.viewIndex = kViewRight;
  gDocumentLinks.currentViewIndex = [] { return gStandIn->viewIndex; };
  RegisterViewLinks();
  ASSERT_EQ(RefreshPartImage(1, 1), 1);
  UseTool(small_);
  const double top = gModel.box->max.z, volume = GetPartVolume();
  Click(ModelPixel({5, 2.5, 2}));
  ASSERT_EQ(gAddOperation.lastCode, 0);
  const OperationRecord* op = Newest();
  const PlacementRecord* r = op->placement;
  EXPECT_NEAR(r->startPos.x, top - 2, 1e-6);
  EXPECT_NEAR(r->startPos.y, 2.5, 1e-6);
  EXPECT_NEAR(r->startPos.z, kT, 1e-6);
  EXPECT_NEAR(r->endPos.z, 0, 1e-6);
  EXPECT_NEAR(r->direction.z, -1, 1e-9) << "square to the flat sheet";
  EXPECT_NEAR(op->direction.z, -1, 1e-9);
  EXPECT_GT(r->rotation, -180);
  EXPECT_LE(r->rotation, 180);
  EXPECT_NEAR(GetPartVolume(), volume - kPi * 0.125 * 0.125 * kT, 1e-9);
  // The model made again from the list puts the hole back on the flange.
  ASSERT_EQ(RebuildModel(0, 1, 1), 1);
  EXPECT_NEAR(GetPartVolume(), volume - kPi * 0.125 * 0.125 * kT, 1e-9);
}

}  // namespace
