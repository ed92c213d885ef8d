// The "Modify" context menu opened by a right click in the part view: which popup opens over the
// selected hole's dimension handles, another hole and the stock, initialised while it is open, and
// the chosen item carried out and undone.
#include <cstring>

#include "document/dimension.h"
#include "document/modify_menu.h"
#include "document/reference_solver.h"
#include "model/endpoints.h"
#include "part_view_fixture.h"
#include "view/dimension_view.h"
#include "view/view_setup.h"

namespace {

// The hole's endpoints lie on the model's edges, so that selecting it shows its dimensions with
// their handles.
class ModifyMenuView : public PartViewTest {
 protected:
  void SetUp() override {
    PartViewTest::SetUp();
    DimensionStateReset();
    RegisterViewLinks();
    AttachEndpoints(hole_);
  }
  void TearDown() override {
    DimensionStateReset();
    for (ListNode* n = ListHead(OperationList); n; n = n->next) DetachOperationEndpoints(OperationOf(n));
    PartViewTest::TearDown();
  }
  static void AttachEndpoints(OperationRecord* op) {
    UpdateOperationEndpoints(op, nullptr);
    AttachOperationEndpoints(op, nullptr, 0);
  }
  void Select(POINT at) {
    Mouse(WM_LBUTTONDOWN, at);
    Mouse(WM_LBUTTONUP, at);
  }
};

struct SeenPopup {
  UINT firstItem = 0;
  UINT polarState = 0;  // of item 195 when the popup has it
  UINT answer = 0;
};

UINT Answer(HMENU menu, HWND, void* context) {
  auto* seen = static_cast<SeenPopup*>(context);
  seen->firstItem = GetMenuItemID(menu, 0);
  seen->polarState = GetMenuState(menu, kModifyPolarStart, MF_BYCOMMAND);
  return seen->answer;
}

TEST_F(ModifyMenuView, ARightClickOpensThePopupOfWhatIsUnderItAndCarriesOutTheChoice) {
  const POINT hole = HoleCentre();
  Select(hole);
  ASSERT_EQ(OperationOf(gOps.selected), hole_);
  int slot = -1;
  ASSERT_EQ(HitTestDimensionHandle(hole, &slot), 1) << "the start's handle is on the hole";
  hole_->placement->start.refWord |= RefPolar;  // shown checked while the popup is open

  SeenPopup seen;
  seen.answer = kModifyPolarStart;
  SetPopupMenuHook(Answer, &seen);
  frame_.mode = kPromptModifyOperation;
  Mouse(WM_RBUTTONDOWN, hole);
  EXPECT_EQ(seen.firstItem, static_cast<UINT>(kModifyPolarStart)) << "the selected operation's start popup";
  EXPECT_TRUE(seen.polarState & MF_CHECKED);
  EXPECT_FALSE(OperationOf(gOps.selected)->placement->start.refWord & RefPolar) << "the choice toggled it off";
  EXPECT_EQ(ListCount(gUndo.history), 1);
  EXPECT_EQ(frame_.mode, kPromptModifyOperation);

  seen = {};
  seen.answer = kModifySelectStock;
  frame_.mode = kPromptModifyStock;
  Mouse(WM_RBUTTONDOWN, {600, 300});
  EXPECT_EQ(seen.firstItem, static_cast<UINT>(kModifyCut)) << "the part's popup";
  EXPECT_EQ(seen.polarState, 0xFFFFFFFFu);
  EXPECT_EQ(gOps.selected, kStockNode);
  EXPECT_EQ(ListCount(gUndo.history), 1) << "Select Stock records nothing";
}

// A pattern of holes runs from its start at (2, 2.5) to its end at (6, 2.5), measured from its
// start: selected, it shows a handle at each. A right click on the end's handle opens the end's
// popup, on the start's the start's, on another hole the operation's, elsewhere the part's; the
// end's Polar Coordinates makes the end polar in one undo entry, and Undo gives the record back.
TEST_F(ModifyMenuView, TheEndHandleOpensTheEndPointsPopup) {
  DetachOperationEndpoints(hole_);
  PlacementRecord* r = hole_->placement;
  r->patternKind = 3;
  r->endPos = {6, 2.5, kT};
  r->end.refWord = RefOwnStart | (RefOwnStart << 10) | RefLocalFrame;
  r->end.offsets[0] = 4;
  OperationRecord* other = nullptr;
  ASSERT_EQ(Hole(&punch1_, 8, 2.5, &other), 0);
  AttachEndpoints(hole_);
  AttachEndpoints(other);
  ASSERT_EQ(RefreshPartImage(1, 1), 1);
  Select(HoleCentre());
  ASSERT_EQ(OperationOf(gOps.selected), hole_);
  const POINT end = ModelPixel({6, 2.5, kT});
  int slot = -1;
  ASSERT_EQ(HitTestDimensionHandle(end, &slot), 1);
  ASSERT_EQ(slot, 1) << "the end point's handle";

  struct Click {
    const char* name;
    POINT at;
    UINT firstItem;
  };
  const Click clicks[] = {
      {"the end's handle", end, kModifyPolarEnd},
      {"the start's handle", HoleCentre(), kModifyPolarStart},
      {"another hole", ModelPixel({8, 2.5, kT}), kModifyPrimaryReference},
      {"the stock beside the holes", ModelPixel({4, 4, kT}), kModifyCut},
  };
  SeenPopup seen;
  SetPopupMenuHook(Answer, &seen);
  for (const Click& c : clicks) {
    seen = {};
    frame_.mode = kPromptModifyOperation;
    Mouse(WM_RBUTTONDOWN, c.at);
    EXPECT_EQ(seen.firstItem, c.firstItem) << c.name;
    EXPECT_EQ(OperationOf(gOps.selected), hole_) << c.name;
  }
  EXPECT_EQ(ListCount(gUndo.history), 0) << "the dismissed popups changed nothing";

  SetAutoRebuild(0);  // the record as Undo gives it back, not as a rebuild would go on to redo its pattern
  const PlacementRecord before = *r;
  seen = {};
  seen.answer = kModifyPolarEnd;
  frame_.mode = kPromptModifyOperation;
  Mouse(WM_RBUTTONDOWN, end);
  ASSERT_EQ(seen.firstItem, static_cast<UINT>(kModifyPolarEnd));
  const PlacementRecord* now = OperationOf(gOps.selected)->placement;
  EXPECT_TRUE(now->end.refWord & RefPolar) << "the end became polar";
  EXPECT_EQ(now->start.refWord, before.start.refWord) << "the start is left alone";
  EXPECT_EQ(ListCount(gUndo.history), 1);
  ASSERT_EQ(Undo(), 1);
  EXPECT_EQ(std::memcmp(&before, OperationOf(gOps.selected)->placement, sizeof before), 0);
}

}  // namespace
