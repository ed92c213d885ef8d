// Highlights over the rendered part: the hovered operation dotted and, erased, the picture byte for
// byte as it was; the selection thick; the stock face's hidden edges dotted and back; a highlight
// remembered across a rebuild of the model.
#include <cstdio>
#include <map>
#include <string>

#include "document/document_links.h"
#include "document/operation_marks.h"
#include "document/selection.h"
#include "model/face_pick.h"
#include "part_fixture.h"

namespace {

class Highlight : public PartTest {
 protected:
  void SetUp() override {
    PartTest::SetUp();
    RenderStateReset();
  }
  void TearDown() override {
    SelectionStateReset();
    RenderStateReset();
    PartTest::TearDown();
  }
  ListNode* NodeOf(const OperationRecord* op) {
    for (ListNode* n = ListHead(OperationList); n; n = n->next)
      if (n->data == op) return n;
    return nullptr;
  }
  ListNode* FaceNode(std::uint32_t id) {
    for (ListNode* n = ListHead(gModel.faces); n; n = n->next)
      if (static_cast<ModelFace*>(n->data)->faceId == id) return n;
    return nullptr;
  }
};

TEST_F(Highlight, AHoverHighlightDrawnAndErasedLeavesThePictureAsItWas) {
  struct Case {
    const char* what;
    int view;
    bool withDrill;
  };
  // With a drill cutting into the punched hole, the edges the two share are the drill's colour: the
  // punch's highlight must give them back as drawn, not in the punch's colour.
  const Case cases[] = {{"a punch, top view", kViewTop, false}, {"a punch, isometric", kViewIsometric, false},
                        {"a punch and a drill into it", kViewIsometric, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ListFreeWith(OperationList, FreeOperation);
    OperationList = nullptr;
    FreeModel();
    ASSERT_TRUE(CreateModelLists());
    ASSERT_TRUE(CreateStockBlank(kL, kW, kT, 0));
    OperationRecord* hole = nullptr;
    ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
    if (c.withDrill) {
      ASSERT_EQ(Hole(&drill_, 2.5, 2.5), 0);
    }
    Draw(c.view);
    const TestPixels before = Pixels();
    DrawOperationHighlight(dc_, NodeOf(hole));
    EXPECT_EQ(gRender.highlightId, hole->operationId);
    const TestPixels shown = Pixels();
    EXPECT_NE(shown, before) << "dotted on the opaque background: gaps in the ring";
    DrawOperationHighlight(dc_, nullptr);
    EXPECT_EQ(gRender.highlightId, 0u);
    EXPECT_TRUE(Pixels() == before) << "erased";
  }
}

TEST_F(Highlight, TheHoverHighlightShowsTheOperationInTheStatusBar) {
  static std::map<int, std::string> panes;
  panes.clear();
  gDocumentLinks.setStatusPane = [](int pane, const char* text) { panes[pane] = text; };
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
  std::snprintf(hole->placement->name, sizeof hole->placement->name, "QX20000");
  Draw(kViewTop);
  DrawOperationHighlight(dc_, NodeOf(hole));
  gDocumentLinks.setStatusPane = nullptr;
  EXPECT_EQ(panes[2], "QX20000");
  EXPECT_EQ(panes[3], "Rot:    0.0\xB0");
}

TEST_F(Highlight, NothingForTheStockNoHighlightOrNoEdges) {
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
  Draw(kViewTop);
  const TestPixels before = Pixels();
  DrawOperationHighlight(dc_, kStockNode);
  DrawOperationHighlight(dc_, nullptr);
  DrawFaceHighlight(dc_, nullptr);
  EXPECT_TRUE(Pixels() == before);
  EXPECT_EQ(gRender.highlightId, 0u);
  FreeModel();
  ASSERT_TRUE(CreateModelLists());
  DrawOperationHighlight(dc_, NodeOf(hole));
  EXPECT_EQ(gRender.highlightId, 0u) << "no model edges: nothing remembered either";
  EXPECT_TRUE(Pixels() == before);
}

TEST_F(Highlight, TheSelectionIsDrawnThickInTheSelectionColour) {
  OperationRecord *a = nullptr, *b = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &a), 0);
  ASSERT_EQ(Hole(&punch1_, 7, 2.5, &b), 0);
  Draw(kViewTop);
  SelectOperation(NodeOf(a));
  SelectOperation(NodeOf(b));
  DrawSelectionHighlight(dc_, ListHead(gSelection.selection), 0);
  TestPixels px = Pixels();
  const COLORREF sel = Rgb(kColorSelectedOperation);
  // A pen of width 3 along both rings of circumference 2 pi x 36.3 pixels, and nothing else.
  for (double cx : {2.0, 7.0}) {
    POINT c = ModelPixel({cx, 2.5, kT});
    int on = 0, off = 0;
    for (const POINT& p : PixelsOf(px, sel)) {
      double d = std::hypot(p.x - c.x, p.y - c.y);
      if (d < 50) (std::fabs(d - 36.3) <= 2.5 ? on : off) += 1;
    }
    EXPECT_GT(on, 3 * 228 * 8 / 10) << cx;
    EXPECT_EQ(off, 0) << cx;
    EXPECT_FALSE(Is(px, c.x + 36, c.y, Rgb(kColorPunchOperations)));
  }
  EXPECT_EQ(PixelsOf(px, Rgb(kColorPunchOperations)).size(), 0u) << "both rings covered";

  // In machine colours the same edges are the punch's, thick.
  Draw(kViewTop);
  DrawOperationSelection(dc_, a, 1);
  px = Pixels();
  POINT c = ModelPixel({2, 2.5, kT});
  int thick = 0;
  for (const POINT& p : PixelsOf(px, Rgb(kColorPunchOperations))) thick += std::hypot(p.x - c.x, p.y - c.y) < 50;
  EXPECT_GT(thick, 3 * 228 * 8 / 10);
}

TEST_F(Highlight, ASelectedOperationsHoverIsErasedInTheSelectionColour) {
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
  Draw(kViewTop);
  SelectOperation(NodeOf(hole));
  DrawOperationHighlight(dc_, NodeOf(hole));
  EXPECT_EQ(gRender.highlightSelected, 1);
  DrawOperationHighlight(dc_, nullptr);
  TestPixels px = Pixels();
  EXPECT_GT(PixelsOf(px, Rgb(kColorSelectedOperation)).size(), 200u);
  EXPECT_EQ(PixelsOf(px, Rgb(kColorPunchOperations)).size(), 0u);
}

TEST_F(Highlight, AStockFaceDotsItsHiddenEdgesAndErasedTheyComeBack) {
  Draw(kViewTop);
  const TestPixels before = Pixels();
  // The side at y = 0, seen edge on from above: its edge along the bottom face (turned away from
  // the viewer) lies on the blank's lower outline, which turns dotted.
  ListNode* side = FaceNode(5);
  ASSERT_NE(side, nullptr);
  DrawFaceHighlight(dc_, side);
  TestPixels px = Pixels();
  int black = 0;
  for (int x = 40; x <= 760; ++x) black += Is(px, x, 481, Rgb(kColorPartEdges));
  EXPECT_GT(black, 721 * 3 / 10);
  EXPECT_LT(black, 721 * 8 / 10) << "dotted";
  for (int y = 120; y <= 470; ++y) ASSERT_TRUE(Is(px, 36, y, Rgb(kColorPartEdges))) << "other edges stay";
  DrawFaceHighlight(dc_, side);  // the same face again: nothing
  EXPECT_TRUE(Pixels() == px);
  DrawFaceHighlight(dc_, nullptr);
  EXPECT_TRUE(Pixels() == before);
  EXPECT_EQ(gRender.highlightFace, nullptr);

  // The top face has no edge along a face turned away: nothing changes.
  DrawFaceHighlight(dc_, FaceNode(1));
  EXPECT_TRUE(Pixels() == before);
}

TEST_F(Highlight, AFaceHighlightRememberedAcrossARebuildIsForgottenNotRedrawn) {
  Draw(kViewTop);
  DrawFaceHighlight(dc_, FaceNode(5));
  // The rebuild frees every face and makes the model anew: the remembered node is gone.
  FreeModel();
  ASSERT_TRUE(CreateModelLists());
  ASSERT_TRUE(CreateStockBlank(kL, kW, kT, 0));
  RECT all = {0, 0, 1024, 768};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  DrawFaceHighlight(dc_, nullptr);
  EXPECT_EQ(gRender.highlightFace, nullptr);
  EXPECT_EQ(CountPixels(0xFFFFFF), 1024 * 768);
}

TEST_F(Highlight, TheStockFaceUnderTheCursorIsFoundAndTargetedOnTheWindow) {
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
  Draw(kViewTop);
  RegisterViewLinks();
  PickStateReset();
  // The window shows the picture, with the hole's hover highlight on top.
  BitBlt(windowDc_, 0, 0, 800, 600, dc_, 0, 0, SRCCOPY);
  DrawOperationHighlight(windowDc_, NodeOf(hole));
  TestPixels before;
  TestReadWindowSurface(window_, &before);
  // On the blank's lower edge, looking for a face turned towards -y: the side at y = 0, from the
  // face rectangles the picture recorded.
  const Vec3 towards = {0, -1, 0};
  ListNode* hit = HitTestStockFace(window_, MAKELPARAM(400, 481), &towards, 1);
  ASSERT_EQ(hit, FaceNode(5));
  EXPECT_EQ(gRender.highlightFace, hit);
  EXPECT_EQ(gRender.highlightId, 0u) << "the hovered operation's highlight went";
  EXPECT_EQ(gOps.hover, nullptr);
  TestPixels shown;
  TestReadWindowSurface(window_, &shown);
  int black = 0;
  for (int x = 40; x <= 760; ++x) black += Is(shown, x, 481, Rgb(kColorPartEdges));
  EXPECT_LT(black, 721 * 8 / 10) << "the edge dotted on the window";
  EXPECT_EQ(HitTestStockFace(window_, MAKELPARAM(400, 20), &towards, 1), nullptr);
  EXPECT_EQ(gRender.highlightFace, nullptr);
  TestPixels after;
  TestReadWindowSurface(window_, &after);
  TestPixels picture = Pixels();
  for (int y = 0; y < 600; y += 7)
    for (int x = 0; x < 800; ++x) ASSERT_EQ(after.At(x, y), picture.At(x, y)) << x << ", " << y;
  PickStateReset();
}

TEST_F(Highlight, HighlightsPutBackTheDcsDrawingState) {
  OperationRecord* hole = nullptr;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5, &hole), 0);
  Draw(kViewTop);
  HPEN mine = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
  SelectObject(dc_, mine);
  SetBkMode(dc_, TRANSPARENT);
  SetBkColor(dc_, RGB(9, 9, 9));
  SetROP2(dc_, R2_NOT);
  DrawOperationHighlight(dc_, NodeOf(hole));
  DrawOperationHighlight(dc_, nullptr);
  DrawFaceHighlight(dc_, FaceNode(5));
  DrawOperationSelection(dc_, hole, 0);
  EXPECT_EQ(GetCurrentObject(dc_, OBJ_PEN), mine);
  EXPECT_EQ(GetBkMode(dc_), TRANSPARENT);
  EXPECT_EQ(GetBkColor(dc_) & 0xFFFFFF, RGB(9, 9, 9));
  EXPECT_EQ(GetROP2(dc_), R2_NOT);
  SelectObject(dc_, GetStockObject(BLACK_PEN));
  DeleteObject(mine);
}

}  // namespace
