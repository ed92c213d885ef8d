// Reference markers on a real surface: drawn in the reference colours, a marker shared with a lower
// slot drawn once, erasing restores the image bit for bit; marks, picking and the status texts.
#include <gtest/gtest.h>

#include <cstdlib>
#include <map>
#include <string>

#include "document/document_links.h"
#include "document/operation_marks.h"
#include "op_fixture.h"
#include "platform/app.h"
#include "platform/gdi.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "settings/colors.h"

namespace {

// Draws, erases and picks reference markers on an offscreen window and compares what the pixels,
// the shared gMarkers and gOps state and the document hooks report. The fixture paints a known
// ground, maps model units to pixels and adds two operations; this window procedure leaves every
// message to the default handling. Because markers are combined with the image by exclusive or,
// drawing one a second time removes it, so the cases compare whole surfaces before and after. The
// hooks capture nothing and report through static variables that each case sets up first.
LRESULT PlainProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  return DefWindowProc(hwnd, message, wParam, lParam);
}

class Markers : public ::testing::Test {
 protected:
  void SetUp() override {
    // The platform is started once per process, and again only if the start failed. argc and argv
    // are static because Qt needs them for as long as its application object lives. The variable
    // is set before the start, with 0 as the last argument so that a platform chosen outside stays
    // in force.
    static bool started = false;  // the layer starts with the first case that draws
    if (!started) {
      static int argc = 1;
      static char name[] = "test_document";
      static char* argv[] = {name, nullptr};
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
      started = PlatformInit(argc, argv) == TRUE;
    }
    TestResetLayer();
    ResetColorsForTest();
    MarkerStateReset();
    OperationListStateReset();
    WNDCLASS wc{};
    wc.lpfnWndProc = PlainProc;
    wc.lpszClassName = "DocMarkers";
    RegisterClass(&wc);
    window = CreateWindowEx(0, "DocMarkers", "m", 0, 0, 0, 120, 120, nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(window, nullptr);
    dc = GetDC(window);
    RECT all = {0, 0, 120, 120};
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    FillRect(dc, &all, white);
    DeleteObject(white);
    // The band puts the two markers of operation a on different grounds: its start maps to (20,
    // 20) on white, its end to (60, 50) on grey. Erasing therefore has to restore both colours.
    RECT band = {0, 40, 120, 60};
    HBRUSH grey = CreateSolidBrush(RGB(90, 120, 30));
    FillRect(dc, &band, grey);
    DeleteObject(grey);
    gDocumentLinks.modelToClient = [](const Vec3* p, POINT* out) {
      *out = {static_cast<LONG>(p->x * 10), static_cast<LONG>(p->y * 10)};
      return 1;
    };
    a = AddTestOperation(20000, MachinePunch, nullptr, {2, 2, 0}, {6, 5, 0});
    s = AddTestOperation(20001, MachinePunch, nullptr, {9, 9, 0}, {9, 9, 0});
  }
  void TearDown() override {
    ReleaseDC(window, dc);
    FreeTestOperations();
    // Hooks must not outlast their case: the one for the mark commands writes through a static
    // pointer to a map that is local to its test.
    gDocumentLinks = {};
    TestResetLayer();
  }
  TestPixels Surface() const {
    TestPixels p;
    TestReadWindowSurface(window, &p);
    return p;
  }
  HWND window = nullptr;
  HDC dc = nullptr;
  PlacementRecord* a = nullptr;
  PlacementRecord* s = nullptr;
};

TEST_F(Markers, DrawingAgainErasesBitForBit) {
  const TestPixels before = Surface();
  OperationRecord* sel = TestOperation(20001);
  sel->refNodes[RefNodeStartPrimary] = GetOperationNode(20000);
  // Were this slot drawn as well, the second exclusive or would cancel the first and the surface
  // would look untouched. The slot still keeps its own count of two.
  sel->refNodes[RefNodeEndPrimary] = GetOperationNode(20000);  // the same markers: drawn once
  ListNode* node = GetOperationNode(20001);
  DrawOperationMarkers(dc, node, kAllReferenceSlots, 0, 0, 0);
  const TestPixels shown = Surface();
  EXPECT_NE(shown, before);
  // On the white ground the start marker shows white ^ background ^ primary colour.
  const COLORREF want = (RGB(255, 255, 255) ^ ColorSlots[kColorPartBackground] ^ ColorSlots[kColorPrimaryReference]) & 0xFFFFFF;
  EXPECT_EQ(shown.At(16, 16), want);  // on an arm of the diagonal cross about a's start (2, 2)
  EXPECT_EQ(shown.At(20, 20), before.At(20, 20));  // the arms cross: inverted twice
  EXPECT_EQ(gMarkers.count[0], 2);
  EXPECT_EQ(gMarkers.count[2], 2);
  DrawOperationMarkers(dc, node, kAllReferenceSlots, 0, 0, 0);  // erased and drawn again: the same image
  EXPECT_EQ(Surface(), shown);
  DrawOperationMarkers(dc, node, kAllReferenceSlots, 0, 1, 0);  // erase only
  EXPECT_EQ(Surface(), before);
  EXPECT_EQ(gMarkers.count[0], 0);
}

TEST_F(Markers, MarksFollowTheSelectionAndUpdateTheCommands) {
  std::map<std::string, int> commands;
  static std::map<std::string, int>* seen;
  seen = &commands;
  // The map is replaced as a whole on each call, so every expectation reads the state of the
  // latest update and no value from an earlier one.
  gDocumentLinks.updateMarkCommands = [](int p, int a, int c) { *seen = {{"primary", p}, {"alternate", a}, {"clear", c}}; };
  const TestPixels before = Surface();
  gOps.selected = GetOperationNode(20000);
  MarkReference(dc, 1);
  EXPECT_EQ(gOps.primaryMark, GetOperationNode(20000));
  EXPECT_EQ(commands["primary"], 1);
  EXPECT_EQ(commands["clear"], 1);
  EXPECT_NE(Surface(), before);
  MarkReference(dc, 2);
  EXPECT_EQ(commands["alternate"], 1);
  ClearReferenceMark(dc, 1);
  ClearReferenceMark(dc, 2);
  EXPECT_EQ(Surface(), before);
  EXPECT_EQ(commands["clear"], 0);
  gOps.selected = nullptr;  // with nothing selected a mark is only erased
  MarkReference(dc, 1);
  EXPECT_EQ(gOps.primaryMark, nullptr);
}

TEST_F(Markers, PickingPrefersTheSmallerMarkerThenTheNearerStart) {
  AddTestOperation(20002, MachinePunch, nullptr, {1, 1, 0.5}, {1, 1, 0});
  // The point (20, 20) lies in all three rectangles. 20000 covers 40 by 40 and loses to the other
  // two at 20 by 20, which leaves the tie to the start positions.
  struct Rect { std::uint32_t id; RECT r; } rects[] = {
      {20000, {0, 0, 40, 40}}, {20001, {10, 10, 30, 30}}, {20002, {11, 11, 31, 31}}};
  for (const auto& r : rects) {
    OperationRecord* op = TestOperation(r.id);
    op->markerRect = r.r;
    op->flags |= OpMarkerShown;
  }
  gDocumentLinks.viewDirection = [](Vec3* out) { *out = {0, 0, 1}; };
  static std::vector<std::pair<ListNode*, ListNode*>> hovers;
  hovers.clear();
  gDocumentLinks.hoverChanged = [](ListNode* from, ListNode* to) { hovers.push_back({from, to}); };
  // 20001 and 20002 are equal in size; 20002's start (z 0.5) is nearer the eye at z = 1000.
  EXPECT_EQ(PickOperation(window, {20, 20}, OperationList), GetOperationNode(20002));
  EXPECT_EQ(PickOperation(window, {20, 20}, OperationList), GetOperationNode(20002));
  EXPECT_EQ(hovers.size(), 1u);  // no change, no redraw
  // At (35, 35) the small rectangles have ended, at 30 and 31, so the large one is hit.
  EXPECT_EQ(PickOperation(window, {35, 35}, OperationList), GetOperationNode(20000));
  EXPECT_EQ(PickOperation(window, {40, 5}, OperationList), nullptr);  // right edge is outside
  // A rectangle counts only while its operation is flagged as shown; the stored rectangle alone
  // does not make it pickable.
  TestOperation(20000)->flags &= ~OpMarkerShown;
  EXPECT_EQ(PickOperation(window, {35, 35}, OperationList), nullptr);
  gMarkers.stockRect = {50, 50, 60, 60};
  EXPECT_EQ(PickStock(window, {55, 55}), 1);
  EXPECT_EQ(gOps.hover, kStockNode);
  EXPECT_EQ(hovers.back().second, kStockNode);
}

TEST_F(Markers, StatusTexts) {
  static std::map<int, std::string> panes;
  panes.clear();
  gDocumentLinks.setStatusPane = [](int pane, const char* text) { panes[pane] = text; };
  std::strcpy(a->name, "QX20000");
  a->rotation = 12.34;
  ShowOperationStatus(GetOperationNode(20000));
  EXPECT_EQ(panes[2], "QX20000");
  EXPECT_EQ(panes[3], "Rot:   12.3\xB0");
  EXPECT_EQ(panes[5], "");
  TestOperation(20000)->machineKind = MachineBrake;
  // The sign of z chooses the word, positive for DOWN and negative for UP. A z of 0.5 must read
  // 45.00, not the 60 degrees its arc cosine would give.
  a->direction = {0, 0, 0.5};
  ShowOperationStatus(GetOperationNode(20000));
  EXPECT_EQ(panes[5], " 45.00\xB0");
  EXPECT_EQ(panes[6], "DOWN");
  a->direction = {0, 0, -1};
  ShowOperationStatus(GetOperationNode(20000));
  EXPECT_EQ(panes[6], "UP");
  ShowOperationStatus(kStockNode);
  EXPECT_EQ(panes[2], "Stock");
  // This pane held the rotation text, so the stock status has to write an empty text over it.
  EXPECT_EQ(panes[3], "");
  RECT r;
  // The rectangle reaches six pixels left of and above the point and five right of and below it,
  // 20 giving 14 and 25, so it is 11 pixels on a side.
  SetMarkerRect(&r, 20, 30);
  EXPECT_EQ(r.left, 14);
  EXPECT_EQ(r.top, 24);
  EXPECT_EQ(r.right, 25);
  EXPECT_EQ(r.bottom, 35);
}

}  // namespace
