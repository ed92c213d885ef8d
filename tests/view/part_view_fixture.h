// Fixture of the part view window tests: a frame with its MDI client and the "PartView" child made
// by the view's own functions, a small headless stand-in for what the frame provides (its prompt
// mode, windows, view state and status panes), and the punched 10 x 5 x 0.1 blank rendered in it.
#pragma once
#include "document/selection.h"
#include "document/undo.h"
#include "document/tool_list.h"
#include "document/operation_marks.h"
#include "platform/cursor.h"
#include "platform/input.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/ui_test_hooks.h"
#include "settings/environment.h"
#include "part_fixture.h"
#include "support/headless_links.h"
#include "view/part_view.h"
#include "view/part_view_internal.h"
#include "view/add_operation.h"
#include "view/placement_feedback.h"
#include "view/view_frame_links.h"

// What the frame would hold; the link record reads and writes it. The status panes are the
// headless set's (gHeadless.panes).
struct FrameStandIn {
  HWND frame = nullptr, client = nullptr, activeView = nullptr, toolBar = nullptr, statusBar = nullptr;
  int mode = kPromptSelect;
  int documentOpen = 1;
  int viewIndex = kViewTop;
  int shopPattern = 0;
  int active = 1;
  WPARAM lastCommand = 0;            // the last command the frame was sent, and its lParam
  LPARAM lastCommandParam = 0;
};
inline FrameStandIn* gStandIn = nullptr;

inline LRESULT StandInFrameProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && gStandIn) {
    gStandIn->lastCommand = wParam;
    gStandIn->lastCommandParam = lParam;
    return 0;
  }
  return DefFrameProc(hwnd, gStandIn ? gStandIn->client : nullptr, message, wParam, lParam);
}

inline void FillStandInLinks() {
  ViewFrameLinks& l = gViewFrameLinks;
  l.promptMode = [] { return gStandIn->mode; };
  l.setPromptMode = [](int mode) { gStandIn->mode = mode; };
  l.frameWindow = [] { return gStandIn->frame; };
  l.mdiClientWindow = [] { return gStandIn->client; };
  l.setMdiClientWindow = [](HWND client) { gStandIn->client = client; };
  l.toolBarWindow = [] { return gStandIn->toolBar; };
  l.statusBarWindow = [] { return gStandIn->statusBar; };
  l.setActivePartView = [](HWND view) { gStandIn->activeView = view; };
  l.documentOpen = [] { return gStandIn->documentOpen; };
  l.currentViewIndex = [] { return gStandIn->viewIndex; };
  l.unfolded = [] { return 0; };
  l.shopPatternMode = [] { return gStandIn->shopPattern; };
  l.applicationActive = [] { return gStandIn->active; };
  l.maximizeChildren = [] { return 0; };
  gDocumentLinks.promptMode = [] { return gStandIn->mode; };
}

class PartViewTest : public PartTest {
 public:  // the table cases of the tests reach in
  static constexpr int kClientW = 800, kClientH = 600;

  void SetUp() override {
    InstallHeadlessLinks(nullptr, nullptr);  // first: the part fixture adds its model link to the set
    PartTest::SetUp();
    gStandIn = &frame_;
    ViewFrameLinksReset();
    PartViewStateReset();
    SelectionStateReset();
    RebuildStateReset();
    MarkerStateReset();
    FillStandInLinks();
    gEnvironment.majorRotation = 30;
    gEnvironment.minorRotation = 5;
    gStock.flags |= StockSpecified;
    // A context menu that a test does not answer is dismissed, as a user pressing Escape would.
    SetPopupMenuHook([](HMENU, HWND, void*) -> UINT { return 0; }, nullptr);

    WNDCLASS frameClass = {};
    frameClass.lpfnWndProc = StandInFrameProc;
    frameClass.lpszClassName = "StandInFrame";
    RegisterClass(&frameClass);
    WNDCLASS viewClass = {};
    viewClass.style = CS_BYTEALIGNWINDOW | CS_CLASSDC | CS_DBLCLKS;
    viewClass.lpfnWndProc = PartViewProc;
    viewClass.lpszClassName = "PartView";
    RegisterClass(&viewClass);
    frame_.frame = CreateWindow("StandInFrame", "frame", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 1000, 760, nullptr,
                                nullptr, nullptr, nullptr);
    ASSERT_NE(frame_.frame, nullptr);
    ASSERT_EQ(CreateMDIClient(frame_.frame, nullptr), 0);
    ASSERT_NE(frame_.client, nullptr);
    LayoutMDIClient(frame_.frame);
    RegisterPartViewLinks();
    ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole_), 0);
    view_ = CreatePartView("part");
    ASSERT_NE(view_, nullptr);
    SizeClient(kClientW, kClientH);
    ASSERT_EQ(RefreshPartImage(1, 1), 1);
    ASSERT_TRUE(hole_->flags & OpMarkerShown) << "the hole can be picked";
  }
  void TearDown() override {
    if (IsWindow(frame_.frame)) DestroyWindow(frame_.frame);
    ClearUndoHistory();  // a deleted operation's record is its undo entry's
    FreeToolList();      // the tools the operations added while placing went into
    PlacementFeedbackReset();  // an outline the feedback drew while the cursor was over the view
    AddOperationReset();
    FreeCurrentToolOutline();
    ViewFrameLinksReset();
    PartViewStateReset();
    SelectionStateReset();
    RebuildStateReset();
    MarkerStateReset();
    SetPopupMenuHook(nullptr, nullptr);
    gStandIn = nullptr;
    PartTest::TearDown();
  }

  // The child moved so that its client area is w x h.
  void SizeClient(int w, int h) {
    RECT outer, inner;
    GetWindowRect(view_, &outer);
    GetClientRect(view_, &inner);
    const int extraW = (outer.right - outer.left) - inner.right, extraH = (outer.bottom - outer.top) - inner.bottom;
    MoveWindow(view_, 0, 0, w + extraW, h + extraH, TRUE);
    GetClientRect(view_, &inner);
    ASSERT_EQ(inner.right, w);
    ASSERT_EQ(inner.bottom, h);
  }

  LRESULT Send(UINT message, WPARAM wParam = 0, LPARAM lParam = 0) { return SendMessage(view_, message, wParam, lParam); }
  LRESULT Mouse(UINT message, POINT at, WPARAM keys = 0) {
    return Send(message, keys, MAKELPARAM(static_cast<WORD>(at.x), static_cast<WORD>(at.y)));
  }
  // A key press (first, or repeated) or release as the layer delivers it.
  LRESULT Key(UINT message, int vk, bool repeat = false) {
    std::uint32_t flags = 1;
    if (repeat || message == WM_KEYUP) flags |= 1u << 30;
    if (message == WM_KEYUP) flags |= 1u << 31;
    return Send(message, static_cast<WPARAM>(vk), static_cast<LPARAM>(static_cast<std::int32_t>(flags)));
  }

  // A round punch as the current tool, ready to be placed in the top view.
  void ChooseCurrentTool(double rotation = 0) {
    FreeCurrentToolOutline();
    CurrentTool = punch1_;
    CurrentTool.rotation = rotation;
    GetToolPlacementDirection(&CurrentTool.direction);
  }
  static void FreeCurrentToolOutline() {
    CurveFree(CurrentTool.outline);
    CurrentTool.outline = nullptr;
    std::memset(&CurrentTool, 0, sizeof CurrentTool);
  }

  TestPixels Surface() const {
    TestPixels px;
    TestReadWindowSurface(view_, &px);
    return px;
  }
  TestPixels Picture() const {
    TestPixels px;
    TestReadBitmap(gPartView.bitmap, &px);
    return px;
  }

  POINT HoleCentre() const { return ModelPixel({2, 2.5, kT}); }

  FrameStandIn frame_;
  HWND view_ = nullptr;
  OperationRecord* hole_ = nullptr;
};
