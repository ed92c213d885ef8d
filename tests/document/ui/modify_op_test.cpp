// Modify Operation played by script over a part of punches, a drill and a brake: values shown by
// reference kind and read back (an untouched field moves nothing), one undo entry per OK that
// Undo takes back byte for byte, Cancel, bad fields, Add Operation, the reference-conflict
// question, and Reference..., Offset..., Properties... and Pattern... from inside the dialog.
#include <cmath>

#include "dialog_play.h"
#include "document/op_dialogs.h"
#include "document/pattern_dialog.h"
#include "settings/environment.h"
#include "ui_fixture.h"

namespace {

// Opens the Modify Operation dialog on a small part, lets a script type and press in it, and then
// compares the records, the undo history and the document's bytes with what they were. SetUp
// builds the part and empties the history, so the entry counts in the tests are those of the
// dialog alone. Modify_Op returns 1 when something changed, 0 when nothing did and 2 when the user
// cancels the conflict question. What a script sees is kept in locals and mostly checked after the
// dialog has closed.
class ModifyOp : public DocumentUi {
 public:
  void SetUp() override {
    DocumentUi::SetUp();
    // 10/3 has no exact four-decimal form, so writing the shown 3.3333 back would move the point;
    // tests use this to catch a needless read-back.
    a_ = AddPunch(10.0 / 3.0, 1);
    b_ = AddPunch(2, 2, 2500, MachineDrill);
    c_ = AddPunch(8, 3, 4000);
    brake_ = AddBrake(5);
    // Adding the operations may leave entries behind, and the tests count from zero.
    ClearUndoHistory();
    RebuildModel(0, 1, 1);
  }
  void TearDown() override {
    // Scripts, the operation being added and the environment are global, so they are put back here
    // or the next test would start with them.
    ForgetDialogScripts();
    SetOperationBeingAdded(nullptr);
    ResetEnvironmentForTest();
    DocumentUi::TearDown();
  }
  static int UndoEntries() { return ListCount(gUndo.history); }
  static PlacementRecord* P(ListNode* n) { return Op(n)->placement; }
  // a's start measured from b's start along X.
  void ReferAToB() {
    PlacementRecord* r = P(a_);
    r->startPos.x = 3;
    r->start.primaryRef = Op(b_)->operationId;
    SetAxisRefCode(0, &r->start, RefOpStart);
    r->start.offsets[0] = 1;
    // The record holds only b's id; the node pointers have to be looked up from it before the
    // model is rebuilt.
    ResolveReferenceNodes(r, Op(a_), -1);
    RebuildModel(0, 1, 1);
  }
  // The questions asked, beeps left out.
  static std::vector<MessageBoxRecord> Boxes() {
    std::vector<MessageBoxRecord> boxes;
    for (const MessageBoxRecord& r : MessageBoxLog())
      if (!r.beep) boxes.push_back(r);
    return boxes;
  }
  // Takes out any message box hook first, then queues the answers, which are used up in the order
  // given.
  static void Answer(std::vector<int> answers) {
    SetMessageBoxHook(nullptr, nullptr);
    ScriptMessageBoxAnswers(std::move(answers));
  }
  ListNode *a_, *b_, *c_, *brake_;
};

TEST_F(ModifyOp, AnUntouchedDialogShowsTheValuesAndChangesNothing) {
  const std::string before = DocumentBytes();
  const std::uint32_t flags = gStock.flags;
  std::string x, y, title, group, label;
  bool endpoint = true;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    x = Trimmed(dlg, kModXValue);
    y = Trimmed(dlg, kModYValue);
    title = WindowTitle(dlg);
    group = ItemText(dlg, kModXGroup);
    label = ItemText(dlg, kModXLabel);
    endpoint = ItemEnabled(dlg, kModEndpoint);
    EXPECT_TRUE(ItemChecked(dlg, kModXAbsolute));
    EXPECT_TRUE(ItemChecked(dlg, kModUniversal));
    EXPECT_TRUE(ItemChecked(dlg, kModRectangular));
    // Each change of focus leaves a field and makes the dialog read it back, so this goes through
    // X, Y and the name before OK.
    TestSetFocus(dlg, kModXValue);
    TestSetFocus(dlg, kModYValue);  // leaving 3.3333 as shown is no edit of 10/3
    TestSetFocus(dlg, kModName);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(a_), 0);
  EXPECT_EQ(x, "3.3333");
  EXPECT_EQ(y, "1.0000");
  EXPECT_EQ(title, "Modify Operation");
  EXPECT_EQ(group, "X Reference Options");
  EXPECT_EQ(label, "X Location");
  EXPECT_FALSE(endpoint);  // a punch has one point
  EXPECT_EQ(UndoEntries(), 0);
  // The flags are compared too, because a needless rebuild request would show there and not as an
  // undo entry.
  EXPECT_EQ(gStock.flags, flags);
  EXPECT_TRUE(DocumentBytes() == before);
}

TEST_F(ModifyOp, SwitchingPointsWithoutEditsMarksNothingAndKeepsEachPointsBendShifts) {
  // Both ends get a value that is rounded when shown, so each switch between the points risks
  // writing 3.3333 back.
  P(brake_)->startPos.x = P(brake_)->endPos.x = 10.0 / 3.0;
  // Only the start has a shift. If the dialog carried it along when switching, the end's 0 would
  // turn into 0.25.
  P(brake_)->start.bendShifts[0] = 0.25;
  RebuildModel(0, 1, 1);
  const std::string before = DocumentBytes();
  std::vector<std::string> titles;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    titles.push_back(WindowTitle(dlg));
    TestPressButton(dlg, kModEndpoint);
    titles.push_back(WindowTitle(dlg));
    // The two buttons take each other's place: on the end point only the way back to the start is
    // visible.
    EXPECT_TRUE(ItemVisible(dlg, kModStartpoint));
    EXPECT_FALSE(ItemVisible(dlg, kModEndpoint));
    EXPECT_EQ(FocusedId(), kModXValue);
    TestPressButton(dlg, kModStartpoint);
    TestPressButton(dlg, kModEndpoint);
    TestPressButton(dlg, IDOK);  // on the end point: the start's bend shift stays the start's
  });
  EXPECT_EQ(Modify_Op(brake_), 0);
  EXPECT_EQ(titles, (std::vector<std::string>{"Modify Operation Startpoint", "Modify Operation Endpoint"}));
  EXPECT_EQ(P(brake_)->end.bendShifts[0], 0.0);
  EXPECT_EQ(UndoEntries(), 0);
  EXPECT_TRUE(DocumentBytes() == before);
}

TEST_F(ModifyOp, ANewXMovesThePointWithOneUndoEntryAndUndoRestoresTheDocument) {
  const std::string before = DocumentBytes();
  PlayDialog("Modify_Op", [](HWND dlg) {
    TestTypeText(dlg, kModXValue, "6");
    // Typed in small letters; the record keeps capitals.
    TestTypeText(dlg, kModName, "moved hole");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(a_), 1);
  EXPECT_EQ(P(a_)->startPos.x, 6.0);
  EXPECT_EQ(P(a_)->startPos.y, 1.0);
  EXPECT_EQ(P(a_)->endPos.x, 6.0);  // the end, measured from the start, follows
  EXPECT_STREQ(P(a_)->name, "MOVED HOLE");
  EXPECT_TRUE(gStock.flags & StockModelOutOfDate);
  // The move and the new name go into the same entry, so a single Undo takes back both.
  EXPECT_EQ(UndoEntries(), 1);
  EXPECT_EQ(Undo(), 1);
  EXPECT_TRUE(DocumentBytes() == before);
}

TEST_F(ModifyOp, CancelLeavesTheDocumentAsItWas) {
  ReferAToB();
  const std::string before = DocumentBytes();
  ListNode* nodes[6];
  // The resolved nodes are pointers, so they are kept and compared separately from the document's
  // bytes.
  std::memcpy(nodes, Op(a_)->refNodes, sizeof nodes);
  PlayDialog("Modify_Op", [](HWND dlg) {
    // Touches values, the kind of reference on both axes and the origin, so Cancel has to give
    // back more than the two numbers.
    TestTypeText(dlg, kModXValue, "4");
    TestTypeText(dlg, kModYValue, "2");
    TestPressButton(dlg, kModYEdge);
    TestPressButton(dlg, kModXAbsolute);
    TestPressButton(dlg, kModSetOrigin);
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(Modify_Op(a_), 0);
  EXPECT_EQ(UndoEntries(), 0);
  EXPECT_EQ(std::memcmp(nodes, Op(a_)->refNodes, sizeof nodes), 0);
  EXPECT_EQ(gOps.origin, nullptr);
  EXPECT_TRUE(DocumentBytes() == before);
}

TEST_F(ModifyOp, EachBadFieldBeepsAndKeepsTheFocus) {
  struct Case {
    // A trailing blank and a second decimal point are refused like letters are, and "origin" is
    // refused as a name although the field takes other text.
    int id;
    const char* text;
  } cases[] = {{kModXValue, "abc"}, {kModXValue, "1 "}, {kModYValue, "1..2"}, {kModName, "origin"}};
  const std::string before = DocumentBytes();
  std::vector<int> focus, beeps;
  int okBeeps = 0;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    for (const Case& c : cases) {
      const std::string was = ItemText(dlg, c.id);
      // The log runs through the whole test, so the beeps of one case are the difference from this
      // count.
      const int n = BeepCount();
      TestTypeText(dlg, c.id, c.text);
      TestSetFocus(dlg, kModProperties == c.id ? kModName : kModSetOrigin);
      focus.push_back(FocusedId());
      beeps.push_back(BeepCount() - n);
      // The old text must go back first: a field still holding bad text would keep the focus and
      // beep again when the next case moves on.
      TestTypeText(dlg, c.id, was.c_str());
    }
    TestTypeText(dlg, kModYValue, "x");
    const int n = BeepCount();
    TestPressButton(dlg, IDOK);  // refused: the dialog stays
    okBeeps = BeepCount() - n;
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(Modify_Op(a_), 0);
  for (size_t i = 0; i < std::size(cases); ++i) {
    EXPECT_EQ(focus[i], cases[i].id) << i;
    EXPECT_EQ(beeps[i], 1) << i;
  }
  EXPECT_EQ(okBeeps, 1);
  EXPECT_TRUE(DocumentBytes() == before);
}

TEST_F(ModifyOp, NamesFitTheirBufferAndTheOriginNameNeedsTheOriginBox) {
  PlayDialog("Modify_Op", [](HWND dlg) {
    // Twenty letters are typed and the first fifteen, up to O, are kept, which leaves room for the
    // terminator.
    TestTypeText(dlg, kModName, "ABCDEFGHIJKLMNOPQRST");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(a_), 1);
  EXPECT_STREQ(P(a_)->name, "ABCDEFGHIJKLMNO");
  std::string shown;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    // Ticking the box fills in the very name that is refused when typed by hand, and OK then
    // accepts it.
    TestPressButton(dlg, kModSetOrigin);
    shown = ItemText(dlg, kModName);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(a_), 1);
  EXPECT_EQ(shown, "ORIGIN");
  EXPECT_STREQ(P(a_)->name, "ORIGIN");
  EXPECT_EQ(gOps.origin, a_);
}

TEST_F(ModifyOp, BeingAddedIsItsOwnStateNotTheDisabledFlag) {
  // A disabled operation is modified like any other: its title, and an undo entry.
  Op(a_)->flags |= OpDisabled;
  P(a_)->flags |= PlacementDisabled;
  std::string title;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    title = WindowTitle(dlg);
    TestTypeText(dlg, kModXValue, "4");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(a_), 1);
  EXPECT_EQ(title, "Modify Operation");
  EXPECT_EQ(UndoEntries(), 1);

  ClearUndoHistory();
  // From here the titles say Add, and OK changes the record without an undo entry.
  SetOperationBeingAdded(brake_);
  std::vector<std::string> titles;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    titles.push_back(WindowTitle(dlg));
    TestPressButton(dlg, kModEndpoint);
    titles.push_back(WindowTitle(dlg));
    TestPressButton(dlg, kModStartpoint);
    TestTypeText(dlg, kModXValue, "6");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(brake_), 1);
  EXPECT_EQ(titles, (std::vector<std::string>{"Add Operation Startpoint", "Add Operation Endpoint"}));
  EXPECT_EQ(P(brake_)->startPos.x, 6.0);
  EXPECT_EQ(UndoEntries(), 0);  // the add records its own entry
  // A punch has a single point, so its title names no start or end.
  SetOperationBeingAdded(a_);
  PlayDialog("Modify_Op", [&](HWND dlg) {
    title = WindowTitle(dlg);
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(Modify_Op(a_), 0);
  EXPECT_EQ(title, "Add Operation");
}

TEST_F(ModifyOp, TheNearestEdgeIsMeasuredAndSettled) {
  std::string x;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    // Pressing Edge keeps the point and measures it afresh: x = 8 lies 8 from one edge and 2 from
    // the other, so the nearer far edge is taken and 8 - 10 = -2 is shown.
    TestPressButton(dlg, kModXEdge);
    x = Trimmed(dlg, kModXValue);
    EXPECT_EQ(ItemText(dlg, kModXLabel), "X Offset");
    EXPECT_TRUE(ItemEnabled(dlg, kModXHold));
    EXPECT_FALSE(ItemEnabled(dlg, kModXOptions));
    TestPressButton(dlg, IDOK);
  });
  // Counts as a change although the point stays at 8, because the kind of reference and the offset
  // are new.
  EXPECT_EQ(Modify_Op(c_), 1);
  EXPECT_EQ(x, "-2.0000");  // 8 on a 10-inch stock: from the far edge
  EXPECT_EQ(GetAxisRefCode(0, &P(c_)->start), RefFarEdge);
  EXPECT_DOUBLE_EQ(P(c_)->start.offsets[0], -2.0);
  EXPECT_EQ(P(c_)->startPos.x, 8.0);
}

TEST_F(ModifyOp, MetricValuesAreMillimetres) {
  ReferAToB();
  // Only what is shown and typed changes with the units; the records stay in inches. X shows its
  // offset from b, 1 inch or 25.4, and Y shows its absolute location, also 1 inch.
  SetUnits(1);
  std::string x, y;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    x = Trimmed(dlg, kModXValue);
    y = Trimmed(dlg, kModYValue);
    EXPECT_TRUE(ItemChecked(dlg, kModXReference));
    // 50.8 / 25.4 = 2, so the offset becomes 2 and x becomes 2 + 2 = 4.
    TestTypeText(dlg, kModXValue, "50.8");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(a_), 1);
  EXPECT_EQ(x, "25.4000");
  EXPECT_EQ(y, "25.4000");
  EXPECT_DOUBLE_EQ(P(a_)->startPos.x, 4.0);  // one inch further from b
  EXPECT_DOUBLE_EQ(P(a_)->start.offsets[0], 2.0);
}

TEST_F(ModifyOp, TheReferenceConflictQuestionAndEachAnswer) {
  ReferAToB();
  // a already measures X from b, and now c is marked as the reference to use; the two together
  // raise the question.
  gOps.primaryMark = c_;
  const std::string before = DocumentBytes();
  Answer({IDCANCEL});
  // The script runs only if the dialog comes up, so reaching it is itself the failure.
  PlayDialog("Modify_Op", [](HWND) { ADD_FAILURE() << "Cancel ends the dialog before it shows"; });
  EXPECT_EQ(Modify_Op(a_), 2);
  ASSERT_EQ(Boxes().size(), 1u);
  EXPECT_EQ(Boxes()[0].caption, "Reference Conflict");
  EXPECT_TRUE(DocumentBytes() == before);

  // Yes: the existing reference goes; the point stays where it is.
  Answer({IDYES});
  bool absolute = false;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    absolute = ItemChecked(dlg, kModXAbsolute);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(a_), 1);
  EXPECT_TRUE(absolute);
  // The reference to b is dropped and the same place is stored as an absolute location, so x is
  // still 3 and the id is 0.
  EXPECT_EQ(GetAxisRefCode(0, &P(a_)->start), RefAbsolute);
  EXPECT_EQ(P(a_)->start.primaryRef, 0u);
  EXPECT_EQ(P(a_)->startPos.x, 3.0);
  EXPECT_EQ(UndoEntries(), 1);
  EXPECT_EQ(Undo(), 1);
  EXPECT_TRUE(DocumentBytes() == before);
}

TEST_F(ModifyOp, NoToTheConflictHoldsTheReferenceAndCarriesTheMarkedOneToTheStock) {
  ReferAToB();
  gOps.primaryMark = c_;
  const double length = gStock.length;
  // Two questions are expected: No keeps the existing reference, and OK then accepts the warning
  // about the stock.
  Answer({IDNO, IDOK});
  bool held[2] = {};
  PlayDialog("Modify_Op", [&](HWND dlg) {
    held[0] = ItemChecked(dlg, kModXHold);
    held[1] = ItemChecked(dlg, kModYHold);
    TestPressButton(dlg, IDOK);  // the posted commands ran before the script
  });
  EXPECT_EQ(Modify_Op(a_), 1);
  EXPECT_TRUE(held[0] && held[1]);
  ASSERT_EQ(Boxes().size(), 2u);
  EXPECT_EQ(Boxes()[0].caption, "Reference Conflict");
  EXPECT_EQ(Boxes()[1].text, "Starting stock dimensions and reference are changing.");
  // The operation keeps its reference to b; the stock's length now runs from c to this operation.
  EXPECT_EQ(P(a_)->start.primaryRef, Op(b_)->operationId);
  EXPECT_EQ(GetAxisRefCode(0, &P(a_)->start), RefOpStart);
  EXPECT_EQ(P(a_)->startPos.x, 3.0);
  // The length is tied to two operations, each in its own slot: a, the one modified, as the
  // alternate and c, the marked one, as the primary.
  EXPECT_EQ(gStock.dims[0].alternateRef, Op(a_)->operationId);
  EXPECT_EQ(gStock.dims[0].primaryRef, Op(c_)->operationId);
  EXPECT_EQ(GetAxisRefCode(0, &gStock.dims[0]), RefOpStart);
  EXPECT_EQ(gStock.length, length);  // no value was edited
}

TEST_F(ModifyOp, ReferenceOffsetPropertiesAndPatternFromInside) {
  ReferAToB();
  const std::string before = DocumentBytes();
  int mask = 0;
  // Scripts are found by template name, so those for the inner dialogs can be filed before the
  // outer dialog opens, and they run when its buttons open them.
  PlayDialog("Modify_Options", [&](HWND dlg) {
    // One bit for each enabled choice, the ids being consecutive from kOptStart: the first three
    // give 1 + 2 + 4 = 7.
    for (int i = 0; i < 5; ++i) mask |= ItemEnabled(dlg, kOptStart + i) ? 1 << i : 0;
    TestPressButton(dlg, kOptEnd);
    TestPressButton(dlg, IDOK);
  });
  PlayDialog("Modify_Parms", [](HWND dlg) {
    TestTypeText(dlg, kParmRotation, "30");
    TestPressButton(dlg, IDOK);
  });
  PlayDialog("Modify_Op", [](HWND dlg) {
    // The inner dialogs are accepted on their own, but what they change belongs to the outer OK:
    // one entry covers the new reference and the rotation, and one Undo takes back both.
    TestPressButton(dlg, kModXOptions);
    TestPressButton(dlg, kModProperties);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(a_), 1);
  EXPECT_EQ(mask, 7);  // a drill: start, centre and end
  EXPECT_EQ(GetAxisRefCode(0, &P(a_)->start), RefOpEnd);
  EXPECT_EQ(P(a_)->startPos.x, 3.0);  // the value is measured afresh: the point stays
  EXPECT_DOUBLE_EQ(P(a_)->rotation, 30.0);
  EXPECT_EQ(UndoEntries(), 1);
  EXPECT_EQ(Undo(), 1);
  EXPECT_TRUE(DocumentBytes() == before);

  // A brake's start measured from the origin edge may take a bend-radius offset.
  PlacementRecord* r = P(brake_);
  SetAxisRefCode(0, &r->start, RefOriginEdge);
  // The brake already stands at x = 5, so an offset of 5 from the origin edge describes the same
  // place.
  r->start.offsets[0] = 5;
  RebuildModel(0, 1, 1);
  int initial = 0;
  PlayDialog("Modify_Offset", [&](HWND dlg) {
    initial = ItemChecked(dlg, kOffNone) ? kOffNone : 0;
    TestPressButton(dlg, kOffInside);
    TestPressButton(dlg, IDOK);
  });
  bool offsets[2] = {};
  PlayDialog("Modify_Op", [&](HWND dlg) {
    offsets[0] = ItemEnabled(dlg, kModXOffset);
    offsets[1] = ItemEnabled(dlg, kModYOffset);
    TestPressButton(dlg, kModXOffset);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(brake_), 1);
  EXPECT_TRUE(offsets[0]);
  EXPECT_FALSE(offsets[1]);  // across a bend line at rotation 0 there is none
  EXPECT_EQ(initial, kOffNone);
  // The bend choice is a bit added to the kind of reference and does not replace it; the point
  // itself stays at 5.
  EXPECT_EQ(GetAxisRefCode(0, &r->start), RefOriginEdge | RefBendInside);
  EXPECT_EQ(r->startPos.x, 5.0);

  // A grid's counts.
  PlacementRecord* g = P(c_);
  g->patternKind = 4;
  g->patternWord = PackPatternWord(PatternByCount, 2, PatternByCount, 1);
  g->uSpacing = 0.5;
  // The tool's use count covers each place of the pattern, so it has to match the new grid before
  // the dialog changes it from 2 to 3.
  Op(c_)->tool->useCount = GetPatternCount(g);
  RebuildModel(0, 1, 1);
  // Empties the history again, so the single entry counted at the end is the grid's.
  ClearUndoHistory();
  const std::string grid = DocumentBytes();
  bool pattern = false;
  PlayDialog("PATTERN", [](HWND dlg) {
    TestTypeText(dlg, kPatUCount, "3");
    TestPressButton(dlg, IDOK);
  });
  PlayDialog("Modify_Op", [&](HWND dlg) {
    pattern = ItemEnabled(dlg, kModPattern);
    TestPressButton(dlg, kModPattern);
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(c_), 1);
  EXPECT_TRUE(pattern);
  EXPECT_EQ(PatternUCount(g->patternWord), 3u);
  EXPECT_EQ(Op(c_)->tool->useCount, 3);
  EXPECT_EQ(UndoEntries(), 1);
}

TEST_F(ModifyOp, QuarterTurnsAreTestedOnTheReducedRotation) {
  struct Case {
    // Reduced by full turns, 450 and -270 both become 90 and 360 becomes 0, all quarter turns that
    // allow the local frame; 0.5 is none.
    double rotation;
    bool local;
  } cases[] = {{450.0, true}, {-270.0, true}, {360.0, true}, {0.5, false}};
  for (const Case& k : cases) {
    P(brake_)->rotation = k.rotation;
    // Starts as the opposite of what is expected, so a script that never ran cannot pass.
    bool local = !k.local;
    PlayDialog("Modify_Op", [&](HWND dlg) {
      TestPressButton(dlg, kModEndpoint);
      local = ItemEnabled(dlg, kModLocal);
      // Cancelled each time, so no case leaves a change for the next one.
      TestPressButton(dlg, IDCANCEL);
    });
    EXPECT_EQ(Modify_Op(brake_), 0);
    EXPECT_EQ(local, k.local) << k.rotation;
  }
}

TEST_F(ModifyOp, PolarShowsAngleAndDistanceAndStoresRectangularOffsets) {
  ReferAToB();  // a at (3, 1), b at (2, 2)
  PlacementRecord* r = P(a_);
  // Now both axes are measured from b, with offsets 1 and -1, which is what the polar values are
  // worked out from.
  SetAxisRefCode(1, &r->start, RefOpStart);
  r->start.offsets[1] = -1;
  RebuildModel(0, 1, 1);
  std::string angle, distance, xLabel, yLabel;
  bool polarEnabled = false;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    polarEnabled = ItemEnabled(dlg, kModPolar);
    TestPressButton(dlg, kModPolar);
    // The offsets (1, -1) point 45 degrees below the X axis, and their length is the square root
    // of 2, hence -45 and 1.4142.
    angle = Trimmed(dlg, kModXValue);
    distance = Trimmed(dlg, kModYValue);
    xLabel = ItemText(dlg, kModXLabel);
    yLabel = ItemText(dlg, kModYLabel);
    TestTypeText(dlg, kModXValue, "90");
    TestTypeText(dlg, kModYValue, "2");
    TestPressButton(dlg, IDOK);
  });
  EXPECT_EQ(Modify_Op(a_), 1);
  EXPECT_TRUE(polarEnabled);
  EXPECT_EQ(angle, "-45.0000");
  EXPECT_EQ(distance, "1.4142");
  EXPECT_EQ(xLabel, "Angle(deg):");
  EXPECT_EQ(yLabel, "Distance:");
  EXPECT_TRUE(r->start.refWord & RefPolar);
  EXPECT_NEAR(r->start.offsets[0], 0.0, 1e-12);  // (2 cos 90, 2 sin 90)
  EXPECT_NEAR(r->start.offsets[1], 2.0, 1e-12);
  // b is at (2, 2), and (0, 2) further is (2, 4). The tolerance is for the cosine of 90 degrees,
  // which does not come out as exactly zero.
  EXPECT_NEAR(r->startPos.x, 2.0, 1e-12);
  EXPECT_NEAR(r->startPos.y, 4.0, 1e-12);
}

TEST_F(ModifyOp, AHeldValueResizesTheStockAfterTheWarningAndLeavesTheOperation) {
  ReferAToB();
  const std::string before = DocumentBytes();
  const PlacementPoint lengthBlock = gStock.dims[0];
  // Cancel goes first on the same document: anything it left behind would upset the length and the
  // undo count that are checked after OK.
  for (int answer : {IDCANCEL, IDOK}) {
    Answer({answer});
    PlayDialog("Modify_Op", [](HWND dlg) {
      // With Hold on, the typed value no longer moves the operation; the difference goes to the
      // stock instead.
      TestPressButton(dlg, kModXHold);
      TestTypeText(dlg, kModXValue, "2");
      TestPressButton(dlg, IDOK);
    });
    EXPECT_EQ(Modify_Op(a_), answer == IDOK ? 1 : 0);
    ASSERT_EQ(Boxes().size(), 1u);
    EXPECT_EQ(Boxes()[0].text, "Starting stock dimensions and reference are changing.");
    // These hold for both answers, since the operation, its offset and its reference to b stay
    // even when the stock changes.
    EXPECT_EQ(P(a_)->startPos.x, 3.0);
    EXPECT_EQ(P(a_)->start.offsets[0], 1.0);
    EXPECT_EQ(P(a_)->start.primaryRef, Op(b_)->operationId);
    // Empties the log so that the next pass again finds exactly one box.
    ResetMessageBoxesForTest();
  }
  // Shown 1, entered 2, offset positive: the length loses 1. An edited value carries only the
  // size; the length's own references stay (a newly marked reference carries those, above).
  EXPECT_DOUBLE_EQ(gStock.length, 9.0);
  EXPECT_TRUE(PointBlocksEqual(&gStock.dims[0], &lengthBlock));
  EXPECT_EQ(UndoEntries(), 1);  // the stock's
  EXPECT_EQ(Undo(), 1);
  EXPECT_TRUE(DocumentBytes() == before);
}

TEST_F(ModifyOp, TheLocalFrameRenamesTheCaptionsAndKeepsThePointWhereItIs) {
  // Kept by value, because the record is rewritten when the dialog is accepted.
  const Vec3 end = P(brake_)->endPos;
  // The bend line runs from (5, -0.5) to (5, 8.5); the solver gives the brake a half turn about its
  // direction, so its own frame's V axis points along the world's -Y.
  ASSERT_NEAR(std::fabs(P(brake_)->rotation), 180.0, 1e-9);
  std::string group[2], label[2], y;
  bool localEnabled = false;
  PlayDialog("Modify_Op", [&](HWND dlg) {
    TestPressButton(dlg, kModEndpoint);
    localEnabled = ItemEnabled(dlg, kModLocal);
    TestPressButton(dlg, kModLocal);
    group[0] = ItemText(dlg, kModXGroup);
    group[1] = ItemText(dlg, kModYGroup);
    label[0] = ItemText(dlg, kModXLabel);
    label[1] = ItemText(dlg, kModYLabel);
    y = Trimmed(dlg, kModYValue);
    EXPECT_TRUE(ItemChecked(dlg, kModLocal));
    EXPECT_FALSE(ItemEnabled(dlg, kModXAbsolute));  // no absolute location in the local frame
    TestPressButton(dlg, IDOK);
  });
  // Reported as a change because the end is now stored in the local frame, even though it lies
  // where it did.
  EXPECT_EQ(Modify_Op(brake_), 1);
  EXPECT_TRUE(localEnabled);  // the end of a brake at rotation 0
  EXPECT_EQ(group[0], "U Reference Options");
  EXPECT_EQ(group[1], "V Reference Options");
  EXPECT_EQ(label[0], "U Location");
  EXPECT_EQ(label[1], "V Location");
  EXPECT_EQ(y, "-9.0000");  // the end lies 9 along +Y, so -9 along V
  EXPECT_TRUE(P(brake_)->end.refWord & RefLocalFrame);
  // The new frame changes how the end is written down, not where it is, so the world position must
  // match the one kept at the top.
  EXPECT_TRUE(VecEqual(&P(brake_)->endPos, &end));
  EXPECT_EQ(UndoEntries(), 1);
}

}  // namespace
