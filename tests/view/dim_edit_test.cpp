// The DimEdit popup over a selected hole's X value and the drag of a dimension's second arrow, in
// the part view: a typed value moves the hole (inches or millimetres), Esc and a bad value leave
// it, the popup's keys never reach the frame's accelerators, a drop on a stock edge re-references.
#include <gtest/gtest.h>

#include <cstring>

#include "document/dimension.h"
#include "document/placement.h"
#include "document/reference_solver.h"
#include "document/undo.h"
#include "model/endpoints.h"
#include "part_view_fixture.h"
#include "platform/accel.h"
#include "platform/controls.h"
#include "platform/msgbox.h"
#include "view/dimension_view.h"
// Qt last: its keyword macros would rename fields of the headers above.
#include "platform/test_qt.h"
#include <QApplication>
#include <QKeyEvent>

namespace {

class DimEditTest : public PartViewTest {
 protected:
  void SetUp() override {
    PartViewTest::SetUp();
    DimensionStateReset();
    RegisterViewLinks();
    ASSERT_EQ(Hole(&punch1_, 3, 1, &hole_), 0);
    UpdateOperationEndpoints(hole_, nullptr);
    AttachOperationEndpoints(hole_, nullptr, 0);
    ASSERT_EQ(RefreshPartImage(1, 1), 1);
    PlacementPoint& start = hole_->placement->start;
    start.refWord = RefOriginEdge | (RefAbsolute << 10);  // X 3 from the origin edge, Y absolute
    start.offsets[0] = 3;
    gAutoRebuildOff = GetAutoRebuild();
    node_ = FindOperation(hole_->operationId);
    ASSERT_NE(node_, nullptr);
    gOps.selected = node_;
    HighlightOperation(gPartView.windowDc, node_, 0, 0, 0);
    ASSERT_NE(FindDimension(0, 0), nullptr) << "selecting the hole shows its dimensions";
  }
  void TearDown() override {
    if (gDims.editWindow) DestroyWindow(gDims.editWindow);
    DimensionStateReset();
    gEnvironment.units = 0;
    for (ListNode* n = ListHead(OperationList); n; n = n->next) DetachOperationEndpoints(OperationOf(n));
    PartViewTest::TearDown();
  }

  ListNode* XNode() {
    for (ListNode* n = ListHead(gDims.list); n; n = n->next)
      if (static_cast<DimensionRecord*>(n->data)->axis == 0) return n;
    return nullptr;
  }
  HWND Edit() const { return GetDlgItem(gDims.editWindow, 30000); }
  std::string EditText() const {
    char text[100] = {};
    GetWindowText(Edit(), text, sizeof text);
    return text;
  }
  void Open() {
    ASSERT_EQ(BeginDimensionEdit(view_, XNode()), 1);
    ASSERT_NE(gDims.editWindow, nullptr);
    ASSERT_NE(Edit(), nullptr);
  }
  static int UndoEntries() { return ListCount(gUndo.history); }
  // A key as the keyboard gives it to the focused edit control: through the layer's own filter.
  void QtKey(QEvent::Type type, int key, bool repeat = false) {
    QKeyEvent e(type, key, Qt::NoModifier, QString(), repeat);
    QApplication::sendEvent(TestWindowWidget(Edit()), &e);
  }

  int gAutoRebuildOff = 0;
  OperationRecord* hole_ = nullptr;
  ListNode* node_ = nullptr;
};

TEST_F(DimEditTest, ATypedValueMovesTheHoleInEitherUnit) {
  struct Case {
    int units;
    const char* shown;
    const char* typed;
    double x;
  };
  for (const Case& c : {Case{0, "3.000", "4.5", 4.5}, Case{1, "76.200", "101.6", 4.0}}) {
    SCOPED_TRACE(c.typed);
    hole_->placement->startPos.x = 3;
    hole_->placement->start.offsets[0] = 3;
    ClearUndoHistory();
    gEnvironment.units = c.units;
    HighlightOperation(gPartView.windowDc, node_, 0, 0, 0);
    Open();
    EXPECT_EQ(EditText(), c.shown);
    ASSERT_TRUE(TestTypeText(gDims.editWindow, 30000, c.typed));
    SendMessage(gDims.editWindow, WM_KEYDOWN, VK_RETURN, 1);
    EXPECT_EQ(gDims.editWindow, nullptr) << "accepted: the popup is gone";
    EXPECT_NEAR(hole_->placement->startPos.x, c.x, 1e-9);
    EXPECT_NEAR(hole_->placement->start.offsets[0], c.x, 1e-9);
    EXPECT_EQ(UndoEntries(), 1);
    EXPECT_EQ(frame_.mode, kPromptModifyOperation);
  }
}

// A repaint while the popup is open builds the dimension list afresh: the edit still applies.
TEST_F(DimEditTest, AnEditSurvivesTheDimensionsBeingBuiltAgain) {
  ClearUndoHistory();
  Open();
  HighlightOperation(gPartView.windowDc, nullptr, 1, 0, 0);
  HighlightOperation(gPartView.windowDc, node_, 0, 0, 0);
  ASSERT_TRUE(TestTypeText(gDims.editWindow, 30000, "5"));
  SendMessage(gDims.editWindow, WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_NEAR(hole_->placement->startPos.x, 5.0, 1e-9);
  EXPECT_EQ(UndoEntries(), 1);
}

TEST_F(DimEditTest, EscapeTheSameTextAndABadValueLeaveTheHole) {
  ClearUndoHistory();
  Open();
  ASSERT_TRUE(TestTypeText(gDims.editWindow, 30000, "9"));
  SendMessage(gDims.editWindow, WM_KEYDOWN, VK_ESCAPE, 1);
  EXPECT_EQ(gDims.editWindow, nullptr);
  EXPECT_DOUBLE_EQ(hole_->placement->startPos.x, 3.0);

  Open();
  SendMessage(gDims.editWindow, WM_KEYDOWN, VK_TAB, 1);  // the text as shown
  EXPECT_EQ(gDims.editWindow, nullptr);
  EXPECT_DOUBLE_EQ(hole_->placement->startPos.x, 3.0);
  EXPECT_EQ(UndoEntries(), 0);

  Open();
  ASSERT_TRUE(TestTypeText(gDims.editWindow, 30000, "abc"));
  const std::size_t boxes = MessageBoxLog().size();
  SendMessage(gDims.editWindow, WM_KEYDOWN, VK_RETURN, 1);
  EXPECT_NE(gDims.editWindow, nullptr) << "a text that is not a number keeps the popup";
  ASSERT_EQ(MessageBoxLog().size(), boxes + 1);
  EXPECT_TRUE(MessageBoxLog().back().beep);
  EXPECT_DOUBLE_EQ(hole_->placement->startPos.x, 3.0);
  EXPECT_EQ(UndoEntries(), 0);
}

// The popup takes the focus from the view (which keeps the editing mode as the one to come back
// to); once it closes, by Esc or by an accepted value, the view's paints and focus changes keep
// the mode the close set, so that the hole's menus and dimensions answer again.
TEST_F(DimEditTest, TheModeTheCloseSetsOutlastsThePaintsAfterIt) {
  for (const WPARAM key : {WPARAM{VK_ESCAPE}, WPARAM{VK_RETURN}}) {
    SCOPED_TRACE(key);
    HighlightOperation(gPartView.windowDc, node_, 0, 0, 0);
    frame_.mode = kPromptEditDimension;  // as the press on the value leaves it
    Open();
    SendMessage(view_, WM_KILLFOCUS, 0, 0);
    ASSERT_TRUE(TestTypeText(gDims.editWindow, 30000, "4"));
    SendMessage(gDims.editWindow, WM_KEYDOWN, key, 1);
    ASSERT_EQ(gDims.editWindow, nullptr);
    EXPECT_EQ(frame_.mode, kPromptModifyOperation);
    InvalidateRect(view_, nullptr, FALSE);
    UpdateWindow(view_);
    EXPECT_EQ(frame_.mode, kPromptModifyOperation) << "after the view's paint";
    SendMessage(view_, WM_SETFOCUS, 0, 0);
    SendMessage(view_, WM_KILLFOCUS, 0, 0);
    InvalidateRect(view_, nullptr, FALSE);
    UpdateWindow(view_);
    EXPECT_EQ(frame_.mode, kPromptModifyOperation) << "after the focus came back and went";
  }
}

// Delete, Tab, Enter and Esc are the frame's accelerators too (Delete deletes the selected
// operations): typed into the popup, pressed, repeated or released, none of them reaches the queue.
TEST_F(DimEditTest, ThePopupsKeysNeverReachTheFramesAccelerators) {
  Open();
  ASSERT_TRUE(TestTypeText(gDims.editWindow, 30000, "12.5"));
  SendMessage(Edit(), EM_SETSEL, 0, -1);
  QtKey(QEvent::KeyPress, Qt::Key_Delete);
  QtKey(QEvent::KeyPress, Qt::Key_Delete, true);
  QtKey(QEvent::KeyRelease, Qt::Key_Delete);
  EXPECT_EQ(EditText(), "") << "Delete took the selection away";
  const ACCEL keys[] = {{FVIRTKEY, VK_DELETE, 2300}, {FVIRTKEY, VK_TAB, 2301}, {FVIRTKEY, VK_RETURN, 2302}};
  HACCEL table = CreateAcceleratorTable(keys, 3);
  int translated = 0;
  MSG msg;
  while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (TranslateAccelerator(frame_.frame, table, &msg)) {
      ++translated;
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  DestroyAcceleratorTable(table);
  EXPECT_EQ(translated, 0);
  EXPECT_NE(FindOperation(hole_->operationId), nullptr) << "the selected hole is still there";
  QtKey(QEvent::KeyPress, Qt::Key_Escape);
  EXPECT_EQ(gDims.editWindow, nullptr) << "Esc through the hook closes the popup";
}

// Pressing the X dimension's second arrow (at the origin edge) starts the drag (mode 62); released
// over the far stock edge, X is measured from that edge: 3 - 10 = -7, in one undo entry.
TEST_F(DimEditTest, DraggingTheSecondArrowToTheFarEdgeChangesTheReference) {
  ClearUndoHistory();
  const RECT arrow = static_cast<DimensionRecord*>(XNode()->data)->secondArrow;
  const POINT press = {(arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2};
  Mouse(WM_MOUSEMOVE, press);
  EXPECT_EQ(frame_.mode, kPromptDimensionArrow);
  Mouse(WM_LBUTTONDOWN, press, MK_LBUTTON);
  EXPECT_EQ(frame_.mode, kPromptDragDimension);
  const POINT edge = ModelPixel({kL, 2.5, kT});
  Mouse(WM_MOUSEMOVE, edge, MK_LBUTTON);
  Mouse(WM_LBUTTONUP, edge);
  PlacementPoint& start = hole_->placement->start;
  EXPECT_EQ(GetAxisRefCode(0, &start), RefFarEdge);
  EXPECT_NEAR(start.offsets[0], 3.0 - kL, 1e-9);
  EXPECT_DOUBLE_EQ(hole_->placement->startPos.x, 3.0) << "the hole stays where it is";
  EXPECT_EQ(UndoEntries(), 1);
  EXPECT_EQ(frame_.mode, kPromptModifyOperation);
  EXPECT_FALSE(IsDimensionDragActive());
}

// The same drag released with Ctrl held, OK to the stock question: the hole keeps X 3 from the
// origin edge and the stock's length holds the far edge 7 from the hole, in one undo entry.
TEST_F(DimEditTest, DraggingWithCtrlToTheFarEdgeHoldsTheStocksLengthOnTheHole) {
  ClearUndoHistory();
  static int asked;
  asked = 0;
  SetMessageBoxHook([](const MessageBoxCall&, void*) { ++asked; return IDOK; }, nullptr);
  const PlacementPoint before = hole_->placement->start;
  const RECT arrow = static_cast<DimensionRecord*>(XNode()->data)->secondArrow;
  const POINT press = {(arrow.left + arrow.right) / 2, (arrow.top + arrow.bottom) / 2};
  Mouse(WM_MOUSEMOVE, press);
  Mouse(WM_LBUTTONDOWN, press, MK_LBUTTON | MK_CONTROL);
  const POINT edge = ModelPixel({kL, 2.5, kT});
  Mouse(WM_MOUSEMOVE, edge, MK_LBUTTON | MK_CONTROL);
  Mouse(WM_LBUTTONUP, edge, MK_CONTROL);
  SetMessageBoxHook(nullptr, nullptr);
  EXPECT_EQ(asked, 1);
  EXPECT_EQ(std::memcmp(&before, &OperationOf(node_)->placement->start, sizeof before), 0) << "the hole keeps its reference";
  const PlacementPoint& length = gStock.dims[0];
  EXPECT_EQ(GetAxisRefCode(0, &length), RefOpStart);
  EXPECT_EQ(length.alternateRef, hole_->operationId);
  EXPECT_EQ(length.primaryRef, static_cast<std::uint32_t>(StockFaceXL));
  EXPECT_NEAR(length.offsets[0], kL - 3.0, 1e-9);
  EXPECT_NEAR(gStock.length, kL, 1e-9);
  EXPECT_EQ(UndoEntries(), 1);
  EXPECT_EQ(frame_.mode, kPromptModifyOperation);
}

}  // namespace
