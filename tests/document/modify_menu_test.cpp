// The "Modify" context menu: which items its popups hold, check and grey for the stock, a one-point
// operation, a two-point operation, a pattern and a brake; each command's effect and its undo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <functional>
#include <vector>

#include "document/document_links.h"
#include "document/modify_menu.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "document/undo.h"
#include "platform/menu.h"
#include "solver_fixture.h"

namespace {

int gSavedCalls = 0;

class ModifyMenu : public SolverPart {
 protected:
  void SetUp() override {
    SolverPart::SetUp();
    SetAutoRebuild(0);  // the commands' rebuild is not run here: the out-of-date bit shows it was asked for
    gSavedCalls = 0;
    gDocumentLinks.setDocumentSaved = [](int saved) { gSavedCalls += saved == 0; };
    menu = LoadModifyMenu();
    ASSERT_NE(menu, nullptr);
  }
  void TearDown() override {
    DestroyMenu(menu);
    ClearUndoHistory();
    ModifyMenuStateReset();
    SolverPart::TearDown();
  }
  HMENU Popup(int index) { return GetSubMenu(menu, index); }
  HMENU menu = nullptr;
};

int HistoryCount() { return gUndo.history ? static_cast<int>(ListCount(gUndo.history)) : 0; }

struct ItemExpect {
  UINT item;
  UINT how;  // MF_BYCOMMAND or MF_BYPOSITION
  bool grayed;
  bool checked;
};

struct MenuCase {
  const char* name;
  int popup;
  std::function<void()> setUp;
  std::vector<ItemExpect> items;
};

TEST_F(ModifyMenu, ThePopupsHoldTheirItemsInOrder) {
  EXPECT_EQ(GetMenuItemCount(menu), 5);
  EXPECT_EQ(GetSubMenu(menu, ModPopupCenter), nullptr);  // the plain item, never shown
  const std::vector<std::vector<UINT>> ids = {
      {193, 194, 221},
      {195, 185, 204, 0xFFFFFFFF, 0xFFFFFFFF, 0, 187, 192, 0xFFFFFFFF, 188},
      {197, 198, 227},
      {},
      {199, 200, 201, 202, 221, 0, 212, 222},
  };
  for (int p : {0, 1, 2, 4}) {
    HMENU popup = Popup(p);
    ASSERT_NE(popup, nullptr) << p;
    ASSERT_EQ(GetMenuItemCount(popup), static_cast<int>(ids[p].size())) << p;
    for (std::size_t i = 0; i < ids[p].size(); ++i) EXPECT_EQ(GetMenuItemID(popup, static_cast<int>(i)), ids[p][i]) << p << " " << i;
  }
  HMENU start = Popup(ModPopupStart);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(start, kModifyCenterPosition), 1), 232u);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(start, kModifyBendOffsetPosition), 2), 225u);
  EXPECT_EQ(GetMenuItemID(GetSubMenu(start, kModifyDatumPosition), 0), 189u);
}

TEST_F(ModifyMenu, EachPopupChecksAndGreysForWhatIsUnderIt) {
  const UINT C = MF_BYCOMMAND, P = MF_BYPOSITION;
  const std::vector<MenuCase> cases = {
      {"stock, nothing selected", ModPopupPart, [] { gOps.selected = kStockNode; },
       {{199, C, true, false}, {200, C, true, false}, {201, C, true, false}, {202, C, true, false},
        {221, C, false, false}, {212, C, false, false}, {222, C, false, false}}},
      {"stock, one operation in the selection", ModPopupPart,
       [] {
         Punch(kIdH, 3, 4);
         SelectOperation(GetOperationNode(kIdH));
       },
       {{199, C, false, false}, {200, C, false, false}, {201, C, true, false}, {202, C, false, false}}},
      {"one-point punch, start, X centred", ModPopupStart,
       [] {
         PlacementRecord* r = Punch(kIdH, 3, 4);
         SetAxisRefCode(0, &r->start, RefCentred);
         gOps.selected = GetOperationNode(kIdH);
       },
       // A centred axis has no local frame to take, and X and Y of different kinds no polar form.
       {{195, C, true, false}, {185, C, true, false}, {kModifyCenterPosition, P, false, false},
        {231, C, false, true}, {232, C, false, false}, {204, C, false, false}, {192, C, true, false},
        {kModifyBendOffsetPosition, P, true, false}, {kModifyDatumPosition, P, false, false},
        {190, C, true, false}, {191, C, true, false}, {189, C, false, true}}},
      {"one-point punch, end over its start", ModPopupEnd,
       [] {
         Punch(kIdH, 3, 4);
         gOps.selected = GetOperationNode(kIdH);
       },
       {{197, C, false, false}, {198, C, false, true}, {227, C, true, false}}},
      {"two-point slot, polar start named as the origin", ModPopupStart,
       [] {
         PlacementRecord* r = SlotA();
         r->start.refWord |= RefPolar;
         std::strcpy(r->name, "ORIGIN");
         gOps.selected = GetOperationNode(kIdA);
       },
       {{195, C, false, true}, {185, C, true, false}, {kModifyCenterPosition, P, true, false},
        {204, C, false, true}}},
      {"punch, start measured from another operation on both axes", ModPopupStart,
       [] {
         SlotA();
         PlacementRecord* r = Punch(kIdH, 3, 4);
         Refer(&r->start, 0, RefOpStart, kIdA, 1.0);
         Refer(&r->start, 1, RefOpStart, kIdA, 2.0);
         gOps.selected = GetOperationNode(kIdH);
       },
       {{195, C, false, false}, {185, C, false, false}}},
      {"two-point slot, end", ModPopupEnd,
       [] {
         PlacementRecord* r = SlotA();
         r->end.refWord |= RefPolar;
         gOps.selected = GetOperationNode(kIdA);
       },
       {{197, C, false, true}, {198, C, false, false}, {227, C, false, false}}},
      {"pattern", ModPopupStart,
       [] {
         PlacementRecord* r = Punch(kIdP, 3, 4);
         r->patternKind = 3;
         gOps.selected = GetOperationNode(kIdP);
       },
       {{192, C, false, false}}},
      {"brake, both axes to the inside radius", ModPopupStart,
       [] {
         PlacementRecord* r = BrakeB();
         SetAxisRefCode(0, &r->start, RefBendInside);
         SetAxisRefCode(1, &r->start, RefBendInside);
         gOps.selected = GetOperationNode(kIdB);
       },
       {{kModifyBendOffsetPosition, P, false, false}, {223, C, false, false}, {224, C, false, true},
        {225, C, false, false}}},
      {"brake, mixed bend bits", ModPopupStart,
       [] {
         PlacementRecord* r = BrakeB();
         SetAxisRefCode(0, &r->start, RefBendOutside);
         gOps.selected = GetOperationNode(kIdB);
       },
       {{223, C, false, false}, {224, C, false, false}, {225, C, false, false}}},
      {"operation under the cursor, the primary mark", ModPopupOperation,
       [] {
         Punch(kIdH, 3, 4);
         gOps.hover = gOps.primaryMark = GetOperationNode(kIdH);
       },
       {{193, C, false, true}, {194, C, false, false}}},
  };
  for (const MenuCase& c : cases) {
    FreeTestOperations();
    ClearSelection();
    DestroyMenu(menu);
    menu = LoadModifyMenu();
    c.setUp();
    HMENU popup = Popup(c.popup);
    InitModifyPopup(popup, c.popup);
    for (const ItemExpect& e : c.items) {
      const UINT state = GetMenuState(popup, e.item, e.how);
      ASSERT_NE(state, 0xFFFFFFFF) << c.name << " item " << e.item;
      EXPECT_EQ((state & MF_GRAYED) != 0, e.grayed) << c.name << " item " << e.item;
      EXPECT_EQ((state & MF_CHECKED) != 0, e.checked) << c.name << " item " << e.item;
    }
  }
}

// Only the popup that was opened is set up: its submenus announce themselves too.
TEST_F(ModifyMenu, InitialisingASubmenuLeavesItAlone) {
  PlacementRecord* r = Punch(kIdH, 3, 4);
  r->start.refWord |= RefPolar;
  gOps.selected = GetOperationNode(kIdH);
  HMENU start = Popup(ModPopupStart);
  SetOpenModifyPopup(ModPopupStart, start);
  InitModifyMenu(nullptr, GetSubMenu(start, kModifyCenterPosition));
  EXPECT_FALSE(GetMenuState(start, 195, MF_BYCOMMAND) & MF_CHECKED);
  InitModifyMenu(nullptr, start);
  EXPECT_TRUE(GetMenuState(start, 195, MF_BYCOMMAND) & MF_CHECKED);
}

struct CommandCase {
  const char* name;
  UINT id;
  std::function<PlacementRecord*()> setUp;
  bool changes;
  bool outOfDate;  // the command asks for a rebuild
  std::function<void(const PlacementRecord&)> effect;
};

// Each command on the selected operation: what it does, one undo entry when it changed something
// (none when it changed nothing, the out-of-date bit then as it was), and Undo gives the record back.
TEST_F(ModifyMenu, EachCommandChangesItsRecordWithOneUndoEntry) {
  const std::vector<CommandCase> cases = {
      {"Local Frame on a start measured from another operation", kModifyLocalFrameStart,
       [] {
         SlotA();
         PlacementRecord* r = Punch(kIdH, 3, 5);
         Refer(&r->start, 0, RefOpStart, kIdA, 1.0);
         Refer(&r->start, 1, RefOpStart, kIdA, 3.0);
         Solve();
         return r;
       },
       true, false, [](const PlacementRecord& r) { EXPECT_TRUE(r.start.refWord & RefLocalFrame); }},
      {"Local Frame on an absolute start (no frame to take)", kModifyLocalFrameStart, [] { return SlotA(); }, false,
       false, nullptr},
      {"Local Frame off the end", kModifyLocalFrameEnd, [] { return Punch(kIdH, 3, 4); }, true, false,
       [](const PlacementRecord& r) { EXPECT_FALSE(r.end.refWord & RefLocalFrame); }},
      {"Polar start", kModifyPolarStart, [] { return SlotA(); }, true, false,
       [](const PlacementRecord& r) { EXPECT_TRUE(r.start.refWord & RefPolar); }},
      {"Polar end", kModifyPolarEnd, [] { return SlotA(); }, true, false,
       [](const PlacementRecord& r) { EXPECT_TRUE(r.end.refWord & RefPolar); }},
      {"In Length", kModifyCentreLength,
       [] {
         PlacementRecord* r = SlotA();
         Refer(&r->start, 0, RefOriginEdge, 0, 2.0);
         r->start.bendShifts[0] = 0.5;
         return r;
       },
       true, true,
       [](const PlacementRecord& r) {
         EXPECT_EQ(GetAxisRefCode(0, &r.start), RefCentred);
         EXPECT_EQ(r.start.offsets[0], 0.0);
         EXPECT_EQ(r.start.bendShifts[0], 0.0);
       }},
      {"In Width when Y is centred already", kModifyCentreWidth,
       [] {
         PlacementRecord* r = SlotA();
         SetAxisRefCode(1, &r->start, RefCentred);
         return r;
       },
       false, false, nullptr},
      {"Swap With Startpoint", kModifySwapEnds, [] { return SlotA(); }, true, true,
       [](const PlacementRecord& r) {
         EXPECT_EQ(r.startPos.x, 6.0);
         EXPECT_EQ(r.endPos.x, 2.0);
       }},
      {"Datum Standard on a standard datum", kModifyDatumStandard, [] { return SlotA(); }, false, false, nullptr},
      {"Bend offset None when it is none", kModifyBendNone, [] { return BrakeB(); }, false, false, nullptr},
  };
  for (const CommandCase& c : cases) {
    FreeTestOperations();
    ClearUndoHistory();
    PlacementRecord* r = c.setUp();
    gOps.selected = ListFind(OperationList, OperationOf(ListTail(OperationList)));
    gStock.flags &= ~StockModelOutOfDate;
    const PlacementRecord before = *r;
    gSavedCalls = 0;
    EXPECT_EQ(ModifyMenuCommand(nullptr, c.id), c.changes ? 1 : 0) << c.name;
    EXPECT_EQ(HistoryCount(), c.changes ? 1 : 0) << c.name;
    EXPECT_EQ(gSavedCalls, c.changes ? 1 : 0) << c.name;  // the document marked modified
    EXPECT_EQ((gStock.flags & StockModelOutOfDate) != 0, c.outOfDate) << c.name;
    if (!c.changes) {
      EXPECT_EQ(std::memcmp(&before, r, sizeof before), 0) << c.name;
      continue;
    }
    c.effect(*r);
    ASSERT_EQ(Undo(), 1) << c.name;
    EXPECT_EQ(std::memcmp(&before, OperationOf(gOps.selected)->placement, sizeof before), 0) << c.name;
  }
}

// Toggling the local frame twice gives the start its codes and offsets back, with a reference
// turned a quarter so that X and Y trade places both times.
TEST_F(ModifyMenu, LocalFrameTwiceGivesTheStartBack) {
  PlacementRecord* a = SlotA();
  a->rotation = 90.0;
  PlacementRecord* h = Punch(kIdH, 3, 5);
  Refer(&h->start, 0, RefOpStart, kIdA, 1.0);
  Refer(&h->start, 1, RefOpStart, kIdA, 3.0);
  ASSERT_EQ(Solve(), 0);
  gOps.selected = GetOperationNode(kIdH);
  const PlacementPoint before = h->start;
  ASSERT_EQ(ModifyMenuCommand(nullptr, kModifyLocalFrameStart), 1);
  ASSERT_EQ(ModifyMenuCommand(nullptr, kModifyLocalFrameStart), 1);
  EXPECT_EQ(h->start.refWord & ~RefLocalFrame, before.refWord & ~RefLocalFrame);
  EXPECT_FALSE(h->start.refWord & RefLocalFrame);
  EXPECT_NEAR(h->start.offsets[0], 1.0, 1e-9);
  EXPECT_NEAR(h->start.offsets[1], 3.0, 1e-9);
  EXPECT_EQ(HistoryCount(), 2);
}

// The marks, Select Stock and Clear References record nothing of their own.
TEST_F(ModifyMenu, MarksAndSelectStockRecordNoUndoEntry) {
  Punch(kIdH, 3, 4);
  SlotA();
  gOps.selected = GetOperationNode(kIdA);
  gOps.hover = GetOperationNode(kIdH);
  gOps.alternateMark = gOps.hover;
  EXPECT_EQ(ModifyMenuCommand(nullptr, kModifyPrimaryReference), 0);
  EXPECT_EQ(gOps.primaryMark, gOps.hover);
  EXPECT_EQ(gOps.alternateMark, nullptr);  // it was the other mark only: that one goes first
  EXPECT_EQ(gOps.selected, GetOperationNode(kIdA));
  ModifyMenuCommand(nullptr, kModifyAlternateReference);
  EXPECT_EQ(gOps.alternateMark, gOps.hover);
  EXPECT_EQ(gOps.primaryMark, nullptr);  // it was the primary only: that mark goes
  ModifyMenuCommand(nullptr, kModifyClearReferences);
  EXPECT_EQ(gOps.primaryMark, nullptr);
  EXPECT_EQ(gOps.alternateMark, nullptr);
  ModifyMenuCommand(nullptr, kModifySelectStock);
  EXPECT_EQ(gOps.selected, kStockNode);
  EXPECT_EQ(HistoryCount(), 0);
}

// A recording that could not keep its copy is not the caller's to drop: the older entry stays.
TEST_F(ModifyMenu, DiscardingAfterARecordingThatKeptNothingDropsNoOlderEntry) {
  SlotA();
  ListNode* node = GetOperationNode(kIdA);
  ASSERT_EQ(RecordUndo(node, UndoOperationModified, 0), 1);
  EXPECT_EQ(RecordUndo(nullptr, UndoOperationModified, 0), 0);  // recorded nothing
  EXPECT_EQ(DiscardLastUndo(), 0);
  EXPECT_EQ(HistoryCount(), 1);
  // Two entries of one action are both the caller's to drop, newest first.
  ASSERT_EQ(RecordUndo(node, UndoOperationModified, 1), 1);
  ASSERT_EQ(RecordUndo(nullptr, UndoStockChanged, 0), 1);
  EXPECT_EQ(DiscardLastUndo(), 1);
  EXPECT_EQ(DiscardLastUndo(), 1);
  EXPECT_EQ(DiscardLastUndo(), 0);  // the first entry belongs to the earlier action
  EXPECT_EQ(HistoryCount(), 1);
}

}  // namespace

namespace {

// Bend offset on a brake's start: the offset and the bend shift trade, so the solved point stays.
// Rotation 0 works on X, 100 on Y; the inside offset is (radius - allowance / 2) along the bend's
// normal (1, 0) turned by the rotation, signed against the positive offset: 0.0025 x n.
TEST_F(ModifyMenu, BendOffsetTradesTheOffsetForTheBendShift) {
  struct Case {
    double rotation;
    int axis;
    double shift;
  } cases[] = {{0.0, 0, 0.0025}, {100.0, 1, 0.0025 * std::sin(100.0 * 3.14159265358979 / 180.0)}};
  for (const Case& c : cases) {
    FreeTestOperations();
    ClearUndoHistory();
    PlacementRecord* b = BrakeB();
    b->rotation = c.rotation;
    Refer(&b->start, c.axis, RefOriginEdge, 0, 3.0);
    gOps.selected = GetOperationNode(kIdB);
    ASSERT_EQ(Solve(), 0);
    const Vec3 before = TestOperation(kIdB)->placement->startPos;
    ASSERT_EQ(ModifyMenuCommand(nullptr, kModifyBendInside), 1) << c.rotation;
    b = TestOperation(kIdB)->placement;
    EXPECT_EQ(GetAxisRefCode(c.axis, &b->start), RefOriginEdge | RefBendInside) << c.rotation;
    EXPECT_NEAR(b->start.bendShifts[c.axis], c.shift, 1e-9) << c.rotation;
    EXPECT_NEAR(b->start.offsets[c.axis], 3.0 - c.shift, 1e-9) << c.rotation;
    ASSERT_EQ(Solve(), 0);
    EXPECT_NEAR(VecDistance(&b->startPos, &before), 0.0, 1e-9) << c.rotation;
  }
}

// Origin on an operation while another is the origin: the other is renamed in the same action,
// and one Undo gives both names back.
TEST_F(ModifyMenu, OriginMovedFromAnotherOperationIsOneUndoStep) {
  PlacementRecord* a = SlotA();
  Punch(kIdH, 3, 4);
  std::strcpy(a->name, OriginName());
  gOps.origin = GetOperationNode(kIdA);
  gOps.selected = GetOperationNode(kIdH);
  ASSERT_EQ(ModifyMenuCommand(nullptr, kModifyOrigin), 1);
  EXPECT_STREQ(TestOperation(kIdH)->placement->name, OriginName());
  EXPECT_STRNE(TestOperation(kIdA)->placement->name, OriginName());
  EXPECT_EQ(HistoryCount(), 2);
  ASSERT_EQ(Undo(), 1);
  EXPECT_STREQ(TestOperation(kIdA)->placement->name, OriginName());
  EXPECT_STRNE(TestOperation(kIdH)->placement->name, OriginName());
  EXPECT_EQ(gUndo.undoCursor, nullptr) << "both entries undone by one Undo";
}

}  // namespace
