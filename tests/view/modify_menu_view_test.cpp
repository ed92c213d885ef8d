// The "Modify" context menu opened by a right click in the part view: which popup opens over the
// selected hole and over the stock, initialised while it is open, and the chosen item carried out.
#include "document/modify_menu.h"
#include "part_view_fixture.h"

namespace {

using ModifyMenuView = PartViewTest;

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
  Mouse(WM_LBUTTONDOWN, hole);
  Mouse(WM_LBUTTONUP, hole);
  ASSERT_EQ(OperationOf(gOps.selected), hole_);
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

}  // namespace
