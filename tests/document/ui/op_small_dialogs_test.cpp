// The small operation dialogs played by script over a part of punches, drills and a brake:
// renaming, finding by name, the reference point and bend-offset choices, and the sequence dialog
// (moving, disabling, finding as one types, relinking on OK, putting the flags back on Cancel).
#include "dialog_play.h"
#include "document/op_dialogs.h"
#include "ui_fixture.h"

namespace {

// Each test queues a script with PlayDialog and then calls the dialog function, whose run plays
// the script. The script works the controls and copies what it sees into locals, and the test
// checks those locals, the return value and the records once the call is back. So PlayDialog must
// come before the call it serves, and locals captured by reference must outlive that call. The
// tests share a part built afresh in SetUp, in list order a_, b_, c_, brake_.
class OpSmallDialogs : public DocumentUi {
 public:
  void SetUp() override {
    DocumentUi::SetUp();
    a_ = AddPunch(1, 1);
    b_ = AddPunch(2, 2, 2500, MachineDrill);
    c_ = AddPunch(3, 3, 4000);
    brake_ = AddBrake(5);
    // Whatever undo entries building the part made are dropped, so each test starts with an empty
    // history.
    ClearUndoHistory();
  }
  void TearDown() override {
    // A script still queued when a test ends would otherwise be left to answer a dialog of a later
    // test.
    ForgetDialogScripts();
    DocumentUi::TearDown();
  }
  // Points into the placement record itself: tests write new names through it, and a pointer kept
  // across a dialog call would show the changed name.
  static char* Name(ListNode* n) { return Op(n)->placement->name; }
  ListNode *a_, *b_, *c_, *brake_;
};

TEST_F(OpSmallDialogs, RenamingTakesFifteenUpperCaseCharactersAndSaysWhetherItChanged) {
  std::string shown, edit;
  PlayDialog("Op_Name", [&](HWND dlg) {
    shown = ItemText(dlg, kNameShown);
    edit = ItemText(dlg, kNameEdit);
    EXPECT_EQ(FocusedId(), kNameEdit);
    TestTypeText(dlg, kNameEdit, "corner hole 1234567");
    TestPressButton(dlg, IDOK);
  });
  // Copied into a string because the dialog overwrites the buffer Name points to.
  const std::string before = Name(a_);
  EXPECT_EQ(Op_Name(Op(a_)->placement), 1);
  EXPECT_EQ(shown, before);
  EXPECT_EQ(edit, before);
  EXPECT_STREQ(Name(a_), "CORNER HOLE 123");  // upper case, cut at 15 by the edit

  // The result tells whether the name changed, not which button closed the dialog: OK on an
  // unchanged name answers 0, just as Cancel does.
  PlayDialog("Op_Name", [](HWND dlg) { TestPressButton(dlg, IDOK); });  // the same name
  EXPECT_EQ(Op_Name(Op(a_)->placement), 0);
  PlayDialog("Op_Name", [](HWND dlg) {
    TestTypeText(dlg, kNameEdit, "OTHER");
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(Op_Name(Op(a_)->placement), 0);
  EXPECT_STREQ(Name(a_), "CORNER HOLE 123");
}

TEST_F(OpSmallDialogs, FindingTakesTheFirstExactNameInListOrder) {
  // b_ and c_ share a name, so only the list order decides between them. The cases also show that
  // "a1" does not match "A1" and that the prefix "A" is not enough.
  std::strcpy(Name(b_), "A1");
  std::strcpy(Name(c_), "A1");
  struct Case {
    const char* typed;
    int button;
    int result;
    ListNode* found;
  } cases[] = {{"A1", IDOK, 1, b_}, {"a1", IDOK, 0, nullptr}, {"A", IDOK, 0, nullptr}, {"A1", IDCANCEL, 0, nullptr}};
  for (const Case& k : cases) {
    ListNode* node = a_;
    std::string shown;
    PlayDialog("Find_Op", [&](HWND dlg) {
      shown = ItemText(dlg, kFindEdit);
      TestTypeText(dlg, kFindEdit, k.typed);
      TestPressButton(dlg, k.button);
    });
    EXPECT_EQ(Find_Op(&node), k.result) << k.typed;
    EXPECT_EQ(shown, Name(a_));
    // A search that fails or is cancelled must leave the caller's node as it was, here a_.
    EXPECT_EQ(node, k.found ? k.found : a_) << k.typed;
  }
  // This value is not a list node, so the dialog has no name to show and must open with an empty
  // field instead of reading through the pointer.
  ListNode* none = reinterpret_cast<ListNode*>(-1);
  std::string shown = "x";
  PlayDialog("Find_Op", [&](HWND dlg) {
    shown = ItemText(dlg, kFindEdit);
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(Find_Op(&none), 0);
  EXPECT_EQ(shown, "");
}

TEST_F(OpSmallDialogs, ReferenceOptionsKeepTheAlternateAndBendBitsAndAnswerMinusOneUnchanged) {
  struct Case {
    // Each mask bit enables one radio, bit 0 being kOptStart: 7 enables the first three, 0x1F all
    // five, 1 just the first.
    std::uint16_t code, mask;
    int press;  // 0: OK as opened
    int button;
    // -1 stands both for Cancel and for OK without a change; otherwise it is the whole new code,
    // with the bits outside the kind carried over.
    int result;
    bool enabled[5];
  } cases[] = {
      {RefOpStart, 7, 0, IDOK, -1, {true, true, true, false, false}},
      {RefOpStart | RefAlternate | RefBendInside, 0x1F, kOptEnd, IDOK,
       static_cast<int>(RefOpEnd | RefAlternate | RefBendInside), {true, true, true, true, true}},
      {RefOpCentre, 0x1F, kOptOutside, IDOK, static_cast<int>(RefOpOutsideBend), {true, true, true, true, true}},
      {RefOpStart, 1, 0, IDOK, -1, {true, false, false, false, false}},
      {RefOpStart, 7, kOptCentre, IDCANCEL, -1, {true, true, true, false, false}},
  };
  for (const Case& k : cases) {
    ReferenceOptionsBlock b{k.code, k.mask, "QX20001"};
    bool enabled[5] = {};
    std::string name;
    int checked = 0;
    PlayDialog("Modify_Options", [&](HWND dlg) {
      for (int i = 0; i < 5; ++i) enabled[i] = ItemEnabled(dlg, kOptStart + i);
      for (int i = 0; i < 5; ++i) checked = ItemChecked(dlg, kOptStart + i) ? kOptStart + i : checked;
      name = ItemText(dlg, kOptName);
      if (k.press) TestPressButton(dlg, k.press);
      TestPressButton(dlg, k.button);
    });
    EXPECT_EQ(Modify_Options(&b), k.result) << k.code;
    // The radios follow the order of the reference kinds, so the kind's distance from RefOpStart
    // gives the radio. The mask first removes the alternate and bend bits, which would throw the
    // sum off.
    EXPECT_EQ(checked, kOptStart + (k.code & RefKindMask) - RefOpStart);
    EXPECT_EQ(name, "QX20001");
    for (int i = 0; i < 5; ++i) EXPECT_EQ(enabled[i], k.enabled[i]) << k.code << " radio " << i;
  }
}

TEST_F(OpSmallDialogs, OffsetChoicesAnswerTheNewBitsOrMinusOne) {
  struct Case {
    std::uint32_t bits;
    // 0 is a real answer here, as when 0x200 is changed to none, which is why "unchanged" needs
    // -1.
    int press, button, result, checkedAtOpening;
  } cases[] = {{0, 0, IDOK, -1, kOffNone},
               {0, kOffInside, IDOK, 0x100, kOffNone},
               {0x200, kOffNone, IDOK, 0, kOffOutside},
               {0x100, kOffOutside, IDCANCEL, -1, kOffInside}};
  for (const Case& k : cases) {
    int checked = 0;
    PlayDialog("Modify_Offset", [&](HWND dlg) {
      // Relies on the three radio ids being consecutive; checked stays 0 if none of them is set.
      for (int id = kOffNone; id <= kOffOutside; ++id) checked = ItemChecked(dlg, id) ? id : checked;
      if (k.press) TestPressButton(dlg, k.press);
      TestPressButton(dlg, k.button);
    });
    EXPECT_EQ(Modify_Offset(k.bits), k.result) << k.bits;
    EXPECT_EQ(checked, k.checkedAtOpening);
  }
}

TEST_F(OpSmallDialogs, SequenceButtonsFollowTheLineAndFindingFollowsTyping) {
  const std::string nameB = Name(b_);
  struct Seen {
    bool up, down, disableShown, enableShown;
    std::string find;
  } first{}, last{}, typed{}, none{};
  int lines = 0, selectedTyped = -1, selectedNone = -1;
  std::string line0;
  PlayDialog("Modify_Sequence", [&](HWND dlg) {
    // Reads the controls at the moment of the call, so each snapshot keeps its own state while the
    // script goes on.
    auto seen = [&] {
      return Seen{ItemEnabled(dlg, kSeqUp), ItemEnabled(dlg, kSeqDown), ItemVisible(dlg, kSeqDisable),
                  ItemVisible(dlg, kSeqEnable), ItemText(dlg, kSeqFind)};
    };
    first = seen();
    lines = static_cast<int>(SendDlgItemMessage(dlg, kSeqList, LB_GETCOUNT, 0, 0));
    char text[96] = "";
    SendDlgItemMessage(dlg, kSeqList, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(text));
    line0 = text;
    // Lines count from 0, so 3 is the brake, the last operation: it can move up but not down past
    // the empty line.
    TestChooseItem(dlg, kSeqList, 3);
    last = seen();
    TestTypeText(dlg, kSeqFind, nameB.substr(0, 7).c_str());  // "QX2000" plus the digit of b
    selectedTyped = static_cast<int>(SendDlgItemMessage(dlg, kSeqList, LB_GETCURSEL, 0, 0));
    typed = seen();
    TestTypeText(dlg, kSeqFind, "NOSUCH");
    selectedNone = static_cast<int>(SendDlgItemMessage(dlg, kSeqList, LB_GETCURSEL, 0, 0));
    none = seen();
    TestPressButton(dlg, IDCANCEL);
  });
  EXPECT_EQ(Modify_Sequence(a_), 0);
  EXPECT_EQ(lines, 5);  // four operations and the empty line
  // Not performed yet: "<ignored>"; the tool's type name is empty in these records.
  EXPECT_EQ(line0, std::string(Name(a_)) + "\t<ignored>\t");
  EXPECT_FALSE(first.up);
  EXPECT_TRUE(first.down);
  EXPECT_TRUE(first.disableShown);
  EXPECT_FALSE(first.enableShown);
  EXPECT_EQ(first.find, Name(a_));
  EXPECT_TRUE(last.up);
  EXPECT_FALSE(last.down);
  EXPECT_EQ(selectedTyped, 1);
  EXPECT_TRUE(typed.up && typed.down);
  EXPECT_EQ(selectedNone, 4);  // the empty line
  EXPECT_FALSE(none.up || none.down);
  // The selection made in the list outlasts Cancel, and moving to the empty line does not clear
  // it.
  EXPECT_EQ(gOps.selected, b_);  // the last operation line chosen
  EXPECT_TRUE(IsNodeSelected(b_));
  EXPECT_EQ(CountSelectedOperations(), 1);
}

TEST_F(OpSmallDialogs, SequenceOkRelinksTheListsOwnNodesAndTheRebuildFollows) {
  RebuildModel(0, 1, 1);
  performed_.clear();
  // Taken in the original order, so below 0 is a, 1 is b, 2 is c and 3 the brake, wherever they
  // end up.
  const std::uint32_t ids[4] = {Op(a_)->operationId, Op(b_)->operationId, Op(c_)->operationId, Op(brake_)->operationId};
  PlayDialog("Modify_Sequence", [&](HWND dlg) {
    TestPressButton(dlg, kSeqDown);  // a below b
    TestPressButton(dlg, kSeqDown);  // a below c
    TestChooseItem(dlg, kSeqList, 0);
    TestPressButton(dlg, kSeqDisable);  // b disabled
    AllocFailAfter(0);                  // OK must not allocate
    TestPressButton(dlg, IDOK);
    AllocFailAfter(-1);
  });
  ListNode* nodes[4] = {a_, b_, c_, brake_};
  EXPECT_EQ(Modify_Sequence(a_), 1);
  EXPECT_EQ(ListIds(), (std::vector<std::uint32_t>{ids[1], ids[2], ids[0], ids[3]}));
  EXPECT_EQ(ListHead(OperationList), b_);
  EXPECT_EQ(ListTail(OperationList), brake_);
  EXPECT_EQ(ListCount(OperationList), 4);
  EXPECT_EQ(b_->prev, nullptr);
  EXPECT_EQ(a_->prev, c_);
  EXPECT_EQ(brake_->prev, a_);
  // Looking up each record must give the node that held it before, so the order was changed by
  // relinking, not by new nodes or by swapping their data.
  for (ListNode* n : nodes) EXPECT_EQ(ListFind(OperationList, n->data), n);  // the same nodes
  EXPECT_TRUE(Op(b_)->flags & OpDisabled);
  EXPECT_TRUE(Op(b_)->placement->flags & PlacementDisabled);
  performed_.clear();
  RebuildModel(0, 1, 1);
  // b is disabled, so the rebuild passes over it and performs c, a and the brake.
  EXPECT_EQ(PerformedIds(), (std::vector<std::uint32_t>{ids[2], ids[0], ids[3]}));
}

TEST_F(OpSmallDialogs, SequenceCancelPutsTheToggledFlagsBackAndKeepsTheOrder) {
  // c starts out disabled, so Cancel has to restore flags in both directions: c back to disabled,
  // a back to enabled. Clearing them all would fail.
  Op(c_)->flags |= OpDisabled;
  Op(c_)->placement->flags |= PlacementDisabled;
  // Taken after c is disabled, since this is the state Cancel must return to; comparing the bytes
  // covers the order as well as the flags.
  const std::string before = DocumentBytes();
  bool enableShown = false, disableShownAfter = false;
  PlayDialog("Modify_Sequence", [&](HWND dlg) {
    TestChooseItem(dlg, kSeqList, 2);
    enableShown = ItemVisible(dlg, kSeqEnable) && !ItemVisible(dlg, kSeqDisable);
    TestPressButton(dlg, kSeqEnable);
    disableShownAfter = ItemVisible(dlg, kSeqDisable) && !ItemVisible(dlg, kSeqEnable);
    TestChooseItem(dlg, kSeqList, 0);
    TestPressButton(dlg, kSeqDisable);
    TestPressButton(dlg, kSeqDown);
    TestPressButton(dlg, IDCANCEL);
  });
  // Without a starting node the dialog still opens; the script chooses its own lines.
  EXPECT_EQ(Modify_Sequence(nullptr), 0);
  EXPECT_TRUE(enableShown);
  EXPECT_TRUE(disableShownAfter);
  EXPECT_EQ(DocumentBytes(), before);
  EXPECT_TRUE(Op(c_)->flags & OpDisabled);
  EXPECT_FALSE(Op(a_)->flags & OpDisabled);
  EXPECT_FALSE(Op(a_)->placement->flags & PlacementDisabled);
}

}  // namespace
