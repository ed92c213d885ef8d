// The part view window: the painted picture where the camera puts the model, the paint predicate,
// the rubber band, the MDI client's layout, the links it provides, menus on activation, and the
// mended behaviours (cursor freed before a refusal, paint without a document, bounded auto-scroll,
// refused Shift and Ctrl presses, the steady mode of placing, a dismissed context menu).
#include <cmath>

#include "document/rebuild.h"
#include "part_view_fixture.h"

namespace {

using PartView = PartViewTest;

bool IsColour(const TestPixels& px, POINT p, COLORREF c) { return (px.At(p.x, p.y) & 0xFFFFFF) == (c & 0xFFFFFF); }

// Whether a pixel of the colour lies within a pixel of the point.
bool ColourNear(const TestPixels& px, POINT p, COLORREF c) {
  for (int dy = -1; dy <= 1; ++dy)
    for (int dx = -1; dx <= 1; ++dx)
      if (IsColour(px, {p.x + dx, p.y + dy}, c)) return true;
  return false;
}

TEST_F(PartView, ThePaintedViewShowsTheHoleRingWhereTheCameraProjectsIt) {
  TestPixels px = Surface();
  ASSERT_GE(px.width, kClientW);
  const COLORREF punch = ColorSlots[kColorPunchOperations], background = ColorSlots[kColorPartBackground];
  const POINT c = HoleCentre();
  EXPECT_PIXEL_NEAR(c, (POINT{182, 300}));
  // Around the ring, each projected point of the hole's edge carries the punch colour.
  for (int i = 0; i < 36; ++i) {
    const double t = i * kPi / 18;
    const POINT p = ModelPixel({2 + 0.5 * std::cos(t), 2.5 + 0.5 * std::sin(t), kT});
    EXPECT_TRUE(ColourNear(px, p, punch)) << p.x << ", " << p.y;
  }
  // The hole's middle, the sheet beside it and the space beyond the blank show the background.
  EXPECT_TRUE(IsColour(px, c, background));
  EXPECT_TRUE(IsColour(px, ModelPixel({6, 2.5, kT}), background));
  EXPECT_TRUE(IsColour(px, {10, 10}, background));
  EXPECT_TRUE(IsColour(px, {790, 590}, background));
  // The blank's corners in the part edge colour.
  EXPECT_TRUE(ColourNear(px, ModelPixel({0, 0, kT}), ColorSlots[kColorPartEdges]));
  EXPECT_TRUE(ColourNear(px, ModelPixel({10, 5, kT}), ColorSlots[kColorPartEdges]));
  // With nothing selected the window shows the picture as rendered.
  TestPixels picture = Picture();
  for (int y = 0; y < kClientH; y += 3)
    for (int x = 0; x < kClientW; x += 3) ASSERT_EQ(px.At(x, y) & 0xFFFFFF, picture.At(x, y) & 0xFFFFFF) << x << ", " << y;
}

TEST_F(PartView, ARefreshFollowsTheFramesViewIndex) {
  frame_.viewIndex = kViewBottom;
  ASSERT_EQ(RefreshPartImage(1, 1), 1);
  TestPixels px = Surface();
  // Seen from below the hole at y = 2.5 stays at mid height, x the same; the origin corner goes up.
  EXPECT_TRUE(ColourNear(px, ModelPixel({2.5, 2.5, 0}), ColorSlots[kColorPunchOperations]));
  EXPECT_PIXEL_NEAR(ModelPixel({0, 0, 0}), (POINT{36, 118}));
}

TEST_F(PartView, APaintIsPartialUnlessItReachesTheBottomAndTheRightEdge) {
  const RECT client = {0, 0, 800, 600};
  struct Case {
    RECT paint;
    int partial;
  };
  const int frameWidth = 4;
  const Case cases[] = {
      {{0, 0, 800, 600}, 0},      // the whole client
      {{0, 500, 800, 600}, 0},    // a strip along the bottom
      {{797, 0, 800, 600}, 0},    // a strip at the right edge
      {{0, 0, 796, 600}, 0},      // ending within the frame width of the right
      {{0, 0, 795, 600}, 1},      // ending beyond it
      {{0, 0, 400, 300}, 1},      // the top-left quarter
      {{0, 0, 800, 599}, 1},      // short of the bottom
      {{790, 590, 800, 600}, 0},  // a corner at the bottom right counts as full, as documented
  };
  for (const Case& c : cases)
    EXPECT_EQ(IsPartialPaint(&c.paint, &client, frameWidth), c.partial)
        << c.paint.left << " " << c.paint.top << " " << c.paint.right << " " << c.paint.bottom;
}

TEST_F(PartView, TheRubberBandInvertsItsOutlineAndErasesItselfWhenEnded) {
  HDC dc = gPartView.windowDc;
  const TestPixels before = Surface();
  DrawRubberBand(view_, dc, {100, 80}, nullptr, 1, 0);
  RECT r;
  DrawRubberBand(view_, dc, {300, 200}, &r, 0, 0);
  EXPECT_EQ(r.left, 100);
  EXPECT_EQ(r.top, 80);
  EXPECT_EQ(r.right, 300);
  EXPECT_EQ(r.bottom, 200);
  TestPixels during = Surface();
  EXPECT_EQ(during.At(200, 80) & 0xFFFFFF, ~before.At(200, 80) & 0xFFFFFF) << "the top edge is inverted";
  EXPECT_EQ(during.At(100, 150) & 0xFFFFFF, ~before.At(100, 150) & 0xFFFFFF) << "the left edge is inverted";
  EXPECT_EQ(during.At(200, 150), before.At(200, 150)) << "the inside is left";
  // Dragged back above and left of the anchor, the band is normalised.
  DrawRubberBand(view_, dc, {50, 40}, &r, 0, 0);
  EXPECT_EQ(r.left, 50);
  EXPECT_EQ(r.right, 100);
  DrawRubberBand(view_, dc, {50, 40}, &r, 0, 1);
  EXPECT_FALSE(gPartView.band.active);
  EXPECT_TRUE(Surface() == before) << "ending the band erases it";
  DrawRubberBand(view_, dc, {400, 400}, &r, 0, 0);  // an inactive band draws nothing
  EXPECT_TRUE(Surface() == before);
}

TEST_F(PartView, TheMdiClientFillsTheFrameBetweenTheBarsAndTheMessageList) {
  WNDCLASS wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "StandInBar";
  RegisterClass(&wc);
  RECT fr;
  GetClientRect(frame_.frame, &fr);
  frame_.toolBar = CreateWindow("StandInBar", "", WS_CHILD | WS_VISIBLE, 0, 0, fr.right, 30, frame_.frame, nullptr,
                                nullptr, nullptr);
  frame_.statusBar = CreateWindow("StandInBar", "", WS_CHILD | WS_VISIBLE, 0, fr.bottom - 20, fr.right, 20,
                                  frame_.frame, nullptr, nullptr, nullptr);
  gRebuild.messageList = CreateWindow("StandInBar", "", WS_CHILD, 0, 0, fr.right, 60, frame_.frame, nullptr, nullptr,
                                      nullptr);
  struct Case {
    bool listShown;
    int height;
  };
  for (const Case& c : {Case{false, fr.bottom - 30 - 20 - 1}, Case{true, fr.bottom - 60 - 30 - 20 - 1}}) {
    ShowWindow(gRebuild.messageList, c.listShown ? SW_SHOWNOACTIVATE : SW_HIDE);
    LayoutMDIClient(frame_.frame);
    RECT r;
    GetWindowRect(frame_.client, &r);
    POINT tl = {r.left, r.top};
    ScreenToClient(frame_.frame, &tl);
    EXPECT_EQ(tl.x, 0);
    EXPECT_EQ(tl.y, 30);
    EXPECT_EQ(r.right - r.left, fr.right);
    EXPECT_EQ(r.bottom - r.top, c.height) << "list shown " << c.listShown;
  }
  EXPECT_EQ(GetDlgCtrlID(frame_.client), 2);
  EXPECT_EQ(GetDlgCtrlID(view_), 3100) << "the first child's id";
  gRebuild.messageList = nullptr;
}

TEST_F(PartView, TheLinksItProvidesReachTheView) {
  EXPECT_EQ(gDocumentLinks.partViewWindow(), view_);
  EXPECT_EQ(frame_.activeView, view_);
  // The view set-up's refresh renders: after a zoom step the ring is where the new camera puts it.
  ASSERT_NE(gView.refresh, nullptr);
  const double before = ModelPixel({2.5, 2.5, kT}).x - HoleCentre().x;
  ASSERT_TRUE(ZoomStep(view_, 1, 1));
  const double after = ModelPixel({2.5, 2.5, kT}).x - HoleCentre().x;
  EXPECT_NEAR(after / before, gView.majorStep, 0.05) << "the camera zoomed";
  TestPixels zoomed = Picture();
  int onRing = 0, shown = 0;
  for (int i = 0; i < 72; ++i) {
    const double t = i * kPi / 36;
    const POINT p = ModelPixel({2 + 0.5 * std::cos(t), 2.5 + 0.5 * std::sin(t), kT});
    if (p.x < 1 || p.y < 1 || p.x > kClientW - 2 || p.y > kClientH - 2) continue;
    ++shown;
    onRing += ColourNear(zoomed, p, ColorSlots[kColorPunchOperations]);
  }
  EXPECT_GT(shown, 20);
  EXPECT_EQ(onRing, shown) << "the picture was rendered at the new zoom";
  ZoomToWindow(view_, nullptr);
  // The rebuild's refresh and relayout, and the settings' overlay reset.
  gPartView.feedbackShown = 1;
  gSettingsLinks.clearTopViewOverlay();
  EXPECT_EQ(gPartView.feedbackShown, 0);
  // The document's refresh renders the picture anew over whatever the bitmap held.
  RECT all = {0, 0, 1024, 768};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(gPartView.memoryDc, &all, red);
  DeleteObject(red);
  gDocumentLinks.refreshPartImage(1, 1);
  EXPECT_TRUE(ColourNear(Picture(), ModelPixel({2.5, 2.5, kT}), ColorSlots[kColorPunchOperations]));
  EXPECT_TRUE(PixelsOf(Picture(), 0x0000FF).empty()) << "the client was erased and drawn";
  // The rebuild's relayout puts the MDI client under the frame's new size.
  MoveWindow(frame_.frame, 0, 0, 900, 700, TRUE);
  gRebuildLinks.layoutClient();
  RECT fr, cr;
  GetClientRect(frame_.frame, &fr);
  GetWindowRect(frame_.client, &cr);
  EXPECT_EQ(cr.right - cr.left, fr.right);
  EXPECT_EQ(cr.bottom - cr.top, fr.bottom - 1);
  // Hovering the hole draws its edges dotted on the window only; leaving it draws them solid again.
  Mouse(WM_MOUSEMOVE, HoleCentre());
  TestPixels hover = Surface(), picture = Picture();
  int changed = 0;
  for (int y = 250; y < 350; ++y)
    for (int x = 130; x < 240; ++x) changed += (hover.At(x, y) & 0xFFFFFF) != (picture.At(x, y) & 0xFFFFFF);
  EXPECT_GT(changed, 0) << "the hover highlight";
  Mouse(WM_MOUSEMOVE, {10, 10});
  TestPixels left = Surface();
  for (int y = 250; y < 350; ++y)
    for (int x = 130; x < 240; ++x) ASSERT_EQ(left.At(x, y) & 0xFFFFFF, picture.At(x, y) & 0xFFFFFF) << x << ", " << y;
}

TEST_F(PartView, ActivationEnablesTheViewsCommandsAndDeactivationGreysThem) {
  HMENU bar = CreateMenu();
  const char* names[] = {"File", "Edit", "View", "Construct", "Window"};
  const std::vector<std::vector<UINT>> items = {
      {1350}, {2505, 2510}, {3001, 3002, 3003, 3004, 3005, 3006, 3007, 3008, 3205, 3210, 3215, 3220, 3225},
      {4510, 4550, 4560}, {7300, 7350}};
  for (std::size_t i = 0; i < items.size(); ++i) {
    HMENU popup = CreatePopupMenu();
    for (UINT id : items[i]) AppendMenu(popup, MF_STRING, id, "item");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(popup), names[i]);
  }
  SetMenu(frame_.frame, bar);
  auto greyed = [&](UINT id) { return (GetMenuState(bar, id, MF_BYCOMMAND) & MF_GRAYED) != 0; };
  auto checked = [&](UINT id) { return (GetMenuState(bar, id, MF_BYCOMMAND) & MF_CHECKED) != 0; };
  Mouse(WM_LBUTTONDOWN, HoleCentre());
  Mouse(WM_LBUTTONUP, HoleCentre());
  Send(WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(view_));
  for (UINT id : {2505u, 2510u, 3001u, 3008u, 3205u, 3215u, 3225u, 4510u, 4550u, 4560u}) EXPECT_FALSE(greyed(id)) << id;
  EXPECT_TRUE(greyed(3210)) << "no previous view yet";
  EXPECT_TRUE(checked(3002)) << "the top view is current";
  EXPECT_TRUE(checked(7350));
  Send(WM_MDIACTIVATE, reinterpret_cast<WPARAM>(view_), 0);
  for (UINT id : {2505u, 3001u, 3205u, 3225u, 4510u, 4550u, 4560u}) EXPECT_TRUE(greyed(id)) << id;
  EXPECT_FALSE(checked(7350));
  // Active again with the stock selected, the reference marks stay grey.
  Mouse(WM_LBUTTONDOWN, {600, 300});
  Mouse(WM_LBUTTONUP, {600, 300});
  Send(WM_MDIACTIVATE, 0, reinterpret_cast<LPARAM>(view_));
  EXPECT_TRUE(greyed(2505));
  EXPECT_FALSE(greyed(3001));
  SetMenu(frame_.frame, nullptr);
  DestroyMenu(bar);
}

TEST_F(PartView, ItsCursorsAreDrawnAndLoadByTheirIds) {
  HINSTANCE program = GetModuleHandle(nullptr);
  for (int id : {104, 105, 106, 107, 108, 109, 110, 111, 112, 113, 139, 144})
    EXPECT_NE(LoadCursor(program, MAKEINTRESOURCE(id)), nullptr) << id;
}

// --- Mends -------------------------------------------------------------------------------------

struct ClipAtBox {
  RECT clip;
  int boxes;
};

TEST_F(PartView, ARefusedPressFreesTheCursorBeforeItsBox) {
  RECT screen;
  GetClipCursor(&screen);  // free: the whole screen
  gRebuild.dialog = frame_.frame;  // a rebuild runs while its dialog exists
  static ClipAtBox seen;
  seen = {};
  SetMessageBoxHook(
      [](const MessageBoxCall&, void*) {
        GetClipCursor(&seen.clip);
        ++seen.boxes;
        return 1;
      },
      nullptr);
  for (int mode : {kPromptPositionOperation, kPromptPlacePaste}) {
    SCOPED_TRACE(mode);
    seen.boxes = 0;
    frame_.mode = mode;
    Mouse(WM_LBUTTONDOWN, {400, 300});
    ASSERT_EQ(seen.boxes, 1) << "the rebuild's refusal";
    EXPECT_TRUE(EqualRect(&seen.clip, &screen)) << "the cursor is free while the box is up";
    EXPECT_EQ(gPartView.buttonDown, 0) << "the refused press starts nothing";
    EXPECT_EQ(frame_.mode, mode);
  }
  // The Delete key is refused the same way, with the cursor free and the hole kept.
  frame_.mode = kPromptModifyOperation;
  gRebuild.dialog = nullptr;
  Mouse(WM_LBUTTONDOWN, HoleCentre());
  Mouse(WM_LBUTTONUP, HoleCentre());
  gRebuild.dialog = frame_.frame;
  seen.boxes = 0;
  Key(WM_KEYDOWN, VK_DELETE);
  EXPECT_EQ(seen.boxes, 1);
  EXPECT_TRUE(EqualRect(&seen.clip, &screen));
  EXPECT_EQ(ListCount(OperationList), 1);
  gRebuild.dialog = nullptr;
}

TEST_F(PartView, APressConfinesTheCursorToTheViewUntilItsRelease) {
  frame_.mode = kPromptSelect;
  Mouse(WM_LBUTTONDOWN, {10, 10});
  RECT clip, client;
  GetClipCursor(&clip);
  GetClientRect(view_, &client);
  POINT tl = {0, 0};
  ClientToScreen(view_, &tl);
  EXPECT_EQ(clip.left, tl.x);
  EXPECT_EQ(clip.top, tl.y);
  EXPECT_EQ(clip.right - clip.left, client.right);
  EXPECT_EQ(clip.bottom - clip.top, client.bottom);
  Mouse(WM_LBUTTONUP, {10, 10});
  RECT freed;
  GetClipCursor(&freed);
  EXPECT_GT(freed.right - freed.left, client.right) << "freed at the release";
}

TEST_F(PartView, APaintWithoutADocumentStillValidates) {
  for (int open : {0, 1}) {
    SCOPED_TRACE(open);
    frame_.documentOpen = open;
    InvalidateRect(view_, nullptr, FALSE);
    RECT r;
    ASSERT_TRUE(GetUpdateRect(view_, &r, FALSE));
    PartViewProc(view_, WM_PAINT, 0, 0);  // the procedure itself, not the layer's fallback
    EXPECT_FALSE(GetUpdateRect(view_, &r, FALSE)) << "nothing is left to paint";
  }
}

TEST_F(PartView, TheEdgeAutoScrollStepsOncePerCallAndATimerRepeatsIt) {
  // The cursor held at the right edge does not move: a call steps one line and returns.
  POINT edge = {kClientW - 2, 300};
  POINT screen = edge;
  ClientToScreen(view_, &screen);
  TestSetLogicalCursor(screen.x, screen.y);
  const int start = gView.bars[kBarHorz].pos;
  POINT p = edge;
  EXPECT_EQ(AutoScrollAtEdge(view_, MK_LBUTTON, &p), 2);
  EXPECT_EQ(gView.bars[kBarHorz].pos, start + 50) << "one line: 5 percent of the page";
  POINT middle = {400, 300};
  EXPECT_EQ(AutoScrollAtEdge(view_, MK_LBUTTON, &middle), 0);
  EXPECT_EQ(gView.bars[kBarHorz].pos, start + 50);
  // The top-left corner scrolls both ways at once.
  POINT corner = {1, 2};
  const int vertical = gView.bars[kBarVert].pos;
  EXPECT_EQ(AutoScrollAtEdge(view_, MK_LBUTTON, &corner), 1 | 4);
  EXPECT_EQ(gView.bars[kBarHorz].pos, start);
  EXPECT_EQ(gView.bars[kBarVert].pos, vertical - 50);
  // Placing with the button held at the edge: the move steps once and starts the timer, each tick
  // steps again while the button stays down, and the release stops it.
  frame_.mode = kPromptPositionOperation;
  ChooseCurrentTool();
  gPartView.savedMode = kPromptPositionOperation;
  Mouse(WM_LBUTTONDOWN, {400, 300});
  TestSetLogicalCursor(screen.x, screen.y);
  Mouse(WM_MOUSEMOVE, edge, MK_LBUTTON);
  EXPECT_EQ(gView.bars[kBarHorz].pos, start + 50);
  EXPECT_EQ(gPartView.autoScrollTimer, 1);
  Send(WM_TIMER, kAutoScrollTimerId, 0);
  Send(WM_TIMER, kAutoScrollTimerId, 0);
  EXPECT_EQ(gView.bars[kBarHorz].pos, start + 150);
  Mouse(WM_LBUTTONUP, edge);
  EXPECT_EQ(gPartView.autoScrollTimer, 0);
  Send(WM_TIMER, kAutoScrollTimerId, 0);
  EXPECT_EQ(gView.bars[kBarHorz].pos, start + 150) << "nothing after the release";
}

TEST_F(PartView, ShiftAndCtrlRefusedDuringAnExtentDragLeaveNothingToUndo) {
  frame_.mode = kPromptPositionOperation;
  ChooseCurrentTool(30);
  const Vec3 direction = CurrentTool.direction;
  HCURSOR placing = LoadCursor(GetModuleHandle(nullptr), MAKEINTRESOURCE(144));
  ShowViewCursor(placing);
  gPartView.extentLock = 1;
  Key(WM_KEYDOWN, VK_SHIFT);
  Key(WM_KEYDOWN, VK_CONTROL);
  ASSERT_EQ(MessageBoxLog().size(), 2u);
  for (const MessageBoxRecord& r : MessageBoxLog()) {
    EXPECT_TRUE(r.beep);
    EXPECT_EQ(r.type, MB_ICONHAND);
  }
  EXPECT_EQ(gPartView.shiftMirror, 0);
  EXPECT_EQ(gPartView.ctrlRotate, 0);
  EXPECT_EQ(GetCursor(), placing);
  // The drag ends before the keys come up: their releases find nothing to undo.
  gPartView.extentLock = 0;
  Key(WM_KEYUP, VK_SHIFT);
  Key(WM_KEYUP, VK_CONTROL);
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, 30.0) << "not un-mirrored";
  EXPECT_TRUE(Near3(CurrentTool.direction, direction, 1e-12));
  EXPECT_EQ(gPartView.rotationDirection, 0) << "not toggled";
  EXPECT_EQ(GetCursor(), placing);
  // Nor does a move without Shift.
  gPartView.savedMode = kPromptPositionOperation;
  Mouse(WM_MOUSEMOVE, {400, 300});
  EXPECT_DOUBLE_EQ(CurrentTool.rotation, 30.0);
}

TEST_F(PartView, EnteringPlacingMakesItTheSteadyModeThatPaintsKeep) {
  for (int mode : {kPromptPositionOperation, kPromptPlacePaste}) {
    SCOPED_TRACE(mode);
    ChooseCurrentTool();
    frame_.mode = kPromptSelect;
    Send(WM_KILLFOCUS);  // the cursor left for the tool bar
    EXPECT_EQ(gPartView.savedMode, kPromptSelect);
    frame_.mode = mode;  // the tool bar (or pasting) starts placing
    Send(WM_SETFOCUS);   // the cursor comes back
    Mouse(WM_MOUSEMOVE, {400, 300});
    EXPECT_EQ(gPartView.savedMode, mode);
    InvalidateRect(view_, nullptr, FALSE);
    UpdateWindow(view_);
    EXPECT_EQ(frame_.mode, mode) << "a paint keeps placing";
  }
  // Entering placing drops the selection marker.
  frame_.mode = kPromptModifyOperation;
  Mouse(WM_LBUTTONDOWN, HoleCentre());
  Mouse(WM_LBUTTONUP, HoleCentre());
  ASSERT_NE(gOps.selected, nullptr);
  gPartView.savedMode = kPromptModifyOperation;
  frame_.mode = kPromptPositionOperation;
  Mouse(WM_MOUSEMOVE, {400, 300});
  EXPECT_EQ(gOps.selected, nullptr);
}

TEST_F(PartView, ADismissedContextMenuGivesTheSteadyModeBack) {
  HMENU popup = CreatePopupMenu();
  AppendMenu(popup, MF_STRING, 4701, "Item");
  static int modeWhileOpen;
  struct Case {
    UINT answer;  // the item chosen, 0: dismissed
  };
  for (Case c : {Case{0}, Case{4701}}) {
    SCOPED_TRACE(c.answer);
    modeWhileOpen = 0;
    frame_.mode = kPromptModifyOperation;
    SetPopupMenuHook(
        [](HMENU, HWND, void* answer) {
          modeWhileOpen = gStandIn->mode;
          return *static_cast<UINT*>(answer);
        },
        &c.answer);
    EXPECT_EQ(TrackPartViewMenu(view_, popup, {400, 300}), c.answer);
    EXPECT_EQ(modeWhileOpen, kPromptContextMenu);
    EXPECT_EQ(frame_.mode, kPromptModifyOperation);
    EXPECT_EQ(gHeadless.panes[0], "Modify the operation.");
  }
  SetPopupMenuHook(nullptr, nullptr);
  DestroyMenu(popup);
}

}  // namespace

namespace {

TEST_F(PartView, WindowMessagesOfItsLife) {
  // Closing asks the frame to close the document (File/New, lParam 1); the view stays until then.
  Send(WM_CLOSE);
  EXPECT_EQ(frame_.lastCommand, 1050u);
  EXPECT_EQ(frame_.lastCommandParam, 1);
  EXPECT_TRUE(IsWindow(view_));
  // A click into an inactive application only activates it.
  frame_.active = 0;
  EXPECT_EQ(Send(WM_MOUSEACTIVATE), MA_ACTIVATEANDEAT);
  frame_.active = 1;
  EXPECT_NE(Send(WM_MOUSEACTIVATE), MA_ACTIVATEANDEAT);
  // Erasing fills the client with the part background, over the picture's ring.
  const POINT ring = ModelPixel({2.5, 2.5, kT});
  EXPECT_TRUE(ColourNear(Surface(), ring, ColorSlots[kColorPunchOperations]));
  EXPECT_EQ(Send(WM_ERASEBKGND, reinterpret_cast<WPARAM>(gPartView.windowDc)), 1);
  EXPECT_FALSE(ColourNear(Surface(), ring, ColorSlots[kColorPunchOperations]));
  // A new size renders again for the new client: the hole's centre moves with the client's middle.
  SizeClient(600, 400);
  EXPECT_PIXEL_NEAR(ModelPixel({5, 2.5, kT / 2}), (POINT{300, 200}));
  EXPECT_TRUE(ColourNear(Picture(), ModelPixel({2.5, 2.5, kT}), ColorSlots[kColorPunchOperations]));
  // Destruction frees the surfaces, greys Print, hides the message list and leaves the frame's view.
  HMENU bar = CreateMenu();
  HMENU file = CreatePopupMenu();
  AppendMenu(file, MF_STRING, 1350, "Print");
  AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(file), "File");
  SetMenu(frame_.frame, bar);
  WNDCLASS wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "StandInList";
  RegisterClass(&wc);
  gRebuild.messageList =
      CreateWindow("StandInList", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 60, frame_.frame, nullptr, nullptr, nullptr);
  Mouse(WM_LBUTTONDOWN, HoleCentre());
  Mouse(WM_LBUTTONUP, HoleCentre());
  ASSERT_EQ(CountSelectedOperations(), 1);
  SendMessage(frame_.client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(view_), 0);
  EXPECT_FALSE(IsWindow(view_));
  EXPECT_EQ(gPartView.window, nullptr);
  EXPECT_EQ(gPartView.memoryDc, nullptr);
  EXPECT_EQ(frame_.activeView, nullptr);
  EXPECT_EQ(CountSelectedOperations(), 0) << "the selection is cleared";
  EXPECT_NE(GetMenuState(bar, 1350, MF_BYCOMMAND) & MF_GRAYED, 0u);
  EXPECT_FALSE(IsWindowVisible(gRebuild.messageList));
  EXPECT_EQ(RefreshPartImage(1, 1), 0) << "nothing to render into";
  gRebuild.messageList = nullptr;
  SetMenu(frame_.frame, nullptr);
  DestroyMenu(bar);
}

}  // namespace
