// Exact raster operations: every binary ROP on RGB, drawing twice with an inverting ROP restores the
// surface bit for bit for each kind of shape, lines leave out their end pixel, styles and widths.
#include <array>

#include "layer_fixture.h"
#include "platform/gdi_internal.h"

namespace {

// Compares pixels after drawing into a 120 by 90 window surface, along with one plain test that
// calls Rop2 directly. SetUp paints a varied background that the inversion tests must get back
// exactly, while tests that count or inspect pixels first fill the surface white. Surface takes
// the snapshots they compare. Tests share the fixture's hwnd and dc members, so the base SetUp
// runs before these are made and the DC is released before the base TearDown.
class RasterTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    hwnd = CreateWindowEx(0, RecordingClass("Raster"), "r", WS_POPUP, 0, 0, 120, 90, nullptr, nullptr, nullptr,
                          nullptr);
    dc = GetDC(hwnd);
    // A busy background, so an inversion that missed or doubled a pixel shows.
    for (int y = 0; y < 90; ++y) {
      // The mask keeps blue in one byte, as x * y reaches 119 * 89 = 10591.
      for (int x = 0; x < 120; ++x) SetPixel(dc, x, y, RGB(x * 2, y * 3, (x * y) & 0xFF));
    }
  }
  void TearDown() override {
    ReleaseDC(hwnd, dc);
    LayerTest::TearDown();
  }
  TestPixels Surface() {
    TestPixels p;
    TestReadWindowSurface(hwnd, &p);
    return p;
  }
  HWND hwnd = nullptr;
  HDC dc = nullptr;
};

TEST(Rop2, EveryBinaryOperationOnRgbKeepsAlphaOpaque) {
  // Alpha is 0xFF in both inputs, so a bare xor or complement would turn it to 0; Rop2 has to put
  // it back.
  const std::uint32_t pen = 0xFF00F0CCu, dst = 0xFF0FAA33u;
  const std::uint32_t p = pen & 0xFFFFFFu, d = dst & 0xFFFFFFu;
  // Listed in the order of the R2_ constants, which start at 1, hence the index rop - 1. For
  // R2_XORPEN (7) the entry is p ^ d, 0x00F0CC ^ 0x0FAA33 = 0x0F5AFF.
  const std::array<std::uint32_t, 16> expected = {
      0,            ~(p | d),      ~p & d,    ~p,      p & ~d,     ~d,   p ^ d,    ~(p & d),
      p & d,        ~(p ^ d),      d,         ~p | d,  p,          p | ~d, p | d,  0xFFFFFFu};
  for (int rop = R2_BLACK; rop <= R2_WHITE; ++rop) {
    std::uint32_t got = Rop2(rop, pen, dst);
    EXPECT_EQ(got >> 24, 0xFFu) << rop;
    // The complements above also set the top byte of the expected value, so both sides are masked
    // to RGB.
    EXPECT_EQ(got & 0xFFFFFFu, expected[static_cast<std::size_t>(rop - 1)] & 0xFFFFFFu) << "rop " << rop;
  }
}

struct Shape {
  const char* name;
  int penStyle;
  int penWidth;
  // True selects NULL_BRUSH, so that only the pen draws.
  bool hollow;
  // Runs twice per check and must hit the same pixels both times. Line shapes therefore begin with
  // MoveToEx, since LineTo leaves the current position at its end.
  void (*draw)(HDC);
};

const Shape kShapes[] = {
    {"thin line", PS_SOLID, 0, true, [](HDC d) { MoveToEx(d, 3, 4, nullptr); LineTo(d, 111, 77); }},
    {"dotted line, opaque gaps", PS_DOT, 1, true, [](HDC d) { MoveToEx(d, 5, 80, nullptr); LineTo(d, 100, 6); }},
    {"dashed polyline", PS_DASH, 1, true,
     [](HDC d) {
       POINT pts[] = {{2, 2}, {60, 10}, {30, 70}, {110, 85}, {2, 2}};
       Polyline(d, pts, 5);
     }},
    {"wide line", PS_SOLID, 5, true, [](HDC d) { MoveToEx(d, 10, 60, nullptr); LineTo(d, 100, 20); }},
    {"wide dotted line draws solid", PS_DOT, 3, true, [](HDC d) { MoveToEx(d, 10, 10, nullptr); LineTo(d, 90, 70); }},
    {"rubber band", PS_SOLID, 0, true, [](HDC d) { Rectangle(d, 12, 9, 97, 71); }},
    {"filled rectangle", PS_SOLID, 1, false, [](HDC d) { Rectangle(d, 20, 15, 70, 55); }},
    {"ellipse", PS_SOLID, 1, false, [](HDC d) { Ellipse(d, 10, 10, 100, 80); }},
    {"arc", PS_SOLID, 1, true, [](HDC d) { Arc(d, 10, 10, 90, 90, 90, 50, 50, 10); }},
    {"wide arc", PS_SOLID, 4, true, [](HDC d) { Arc(d, 10, 10, 90, 90, 10, 50, 90, 50); }},
    {"pie", PS_SOLID, 1, false, [](HDC d) { Pie(d, 5, 5, 85, 85, 85, 45, 45, 5); }},
    {"arrowhead polygon", PS_SOLID, 1, false,
     [](HDC d) {
       POINT tri[] = {{60, 5}, {100, 80}, {20, 80}};
       Polygon(d, tri, 3);
     }},
    {"crosshair far outside the window", PS_SOLID, 0, true,
     [](HDC d) {
       // The ends lie millions of units away, yet both passes must pick the same pixels within the
       // window.
       MoveToEx(d, -3000000, 40, nullptr);
       LineTo(d, 3000000, 41);
       MoveToEx(d, 55, -2000000, nullptr);
       LineTo(d, 56, 2000000);
     }},
};

TEST_F(RasterTest, InvertingTwiceRestoresTheSurfaceBitForBit) {
  // These three undo themselves: NOT flips the bits back, (d ^ p) ^ p is d, and ~(~(d ^ p) ^ p) is
  // d too.
  for (int rop : {R2_NOT, R2_NOTXORPEN, R2_XORPEN}) {
    for (const Shape& shape : kShapes) {
      SCOPED_TRACE(std::string(shape.name) + " rop " + std::to_string(rop));
      TestPixels before = Surface();
      HPEN pen = CreatePen(shape.penStyle, shape.penWidth, RGB(0x35, 0xA0, 0x5C));
      HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
      HGDIOBJ oldPen = SelectObject(dc, pen);
      HGDIOBJ oldBrush = SelectObject(dc, shape.hollow ? GetStockObject(NULL_BRUSH) : brush);
      // In OPAQUE mode the gaps of a styled pen are drawn in this color, so they too must be
      // restored by the second pass.
      SetBkColor(dc, RGB(0x80, 0x01, 0xFE));
      SetBkMode(dc, OPAQUE);
      SetROP2(dc, rop);
      shape.draw(dc);
      TestPixels once = Surface();
      // Without this a shape that draws nothing would pass the restore check.
      EXPECT_NE(once, before) << "drew nothing";
      shape.draw(dc);
      EXPECT_EQ(Surface(), before);
      // The DC lives on into the next round, so the mode and the old objects go back before the
      // pen and brush are deleted.
      SetROP2(dc, R2_COPYPEN);
      SelectObject(dc, oldPen);
      SelectObject(dc, oldBrush);
      DeleteObject(pen);
      DeleteObject(brush);
    }
  }
}

TEST_F(RasterTest, NotXorPenTwiceGivesBackTheDestinationAndOnceIsTheRuleItself) {
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(0x0F, 0xF0, 0x33));
  SelectObject(dc, pen);
  SetROP2(dc, R2_NOTXORPEN);
  COLORREF was = GetPixel(dc, 20, 30);
  MoveToEx(dc, 20, 30, nullptr);
  // One step to the right sets only (20, 30), because the end pixel is left out.
  LineTo(dc, 21, 30);
  COLORREF now = GetPixel(dc, 20, 30);
  // The background there is (0x28, 0x5A, 0x58); xor with the pen gives (0x27, 0xAA, 0x6B), and its
  // complement is (0xD8, 0x55, 0x94). The mask clears the top byte, which a COLORREF keeps at 0.
  EXPECT_EQ(now, ~(was ^ RGB(0x0F, 0xF0, 0x33)) & 0xFFFFFFu);
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(pen);
}

struct LineCase {
  POINT from, to;
  std::vector<POINT> drawn;  // every pixel the line sets
};

TEST_F(RasterTest, LinesLeaveOutTheirEndPixel) {
  // Covers both directions, a half slope and a line of no length, which draws nothing. From (40,
  // 40) to (44, 42) y passes 40.5 at x = 41 and 41.5 at x = 43, and both halves step forward, to
  // 41 and 42.
  const LineCase cases[] = {
      {{10, 10}, {15, 10}, {{10, 10}, {11, 10}, {12, 10}, {13, 10}, {14, 10}}},
      {{15, 10}, {10, 10}, {{15, 10}, {14, 10}, {13, 10}, {12, 10}, {11, 10}}},
      {{4, 20}, {4, 24}, {{4, 20}, {4, 21}, {4, 22}, {4, 23}}},
      {{30, 30}, {34, 34}, {{30, 30}, {31, 31}, {32, 32}, {33, 33}}},
      {{40, 40}, {44, 42}, {{40, 40}, {41, 41}, {42, 41}, {43, 42}}},
      {{50, 50}, {51, 50}, {{50, 50}}},
      {{60, 60}, {60, 60}, {}},
  };
  for (const LineCase& lc : cases) {
    SCOPED_TRACE(testing::Message() << lc.from.x << "," << lc.from.y << " -> " << lc.to.x << "," << lc.to.y);
    RECT all{0, 0, 120, 90};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    MoveToEx(dc, lc.from.x, lc.from.y, nullptr);
    LineTo(dc, lc.to.x, lc.to.y);
    TestPixels p = Surface();
    int black = 0;
    for (COLORREF c : p.pixels) black += c == 0 ? 1 : 0;
    // The count covers the whole surface, so with the position checks below no stray pixel can
    // pass.
    EXPECT_EQ(black, static_cast<int>(lc.drawn.size()));
    for (POINT q : lc.drawn) EXPECT_EQ(p.At(q.x, q.y), 0u) << q.x << "," << q.y;
    EXPECT_EQ(p.At(lc.to.x, lc.to.y), RGB(255, 255, 255));
    POINT cur;
    GetCurrentPositionEx(dc, &cur);
    // The position moves to the undrawn end, where a following LineTo would start and set that
    // pixel.
    EXPECT_EQ(cur.x, lc.to.x);
  }
}

TEST_F(RasterTest, RectangleFramesInsideItsBoundsAndHollowBrushLeavesTheInside) {
  RECT all{0, 0, 120, 90};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, 10, 20, 30, 25);
  TestPixels p = Surface();
  EXPECT_EQ(p.At(10, 20), 0u);
  EXPECT_EQ(p.At(29, 24), 0u);
  EXPECT_EQ(p.At(30, 24), RGB(255, 255, 255));  // right and bottom edges are outside
  EXPECT_EQ(p.At(29, 25), RGB(255, 255, 255));
  EXPECT_EQ(p.At(20, 22), RGB(255, 255, 255));  // hollow inside
  int black = 0;
  for (COLORREF c : p.pixels) black += c == 0 ? 1 : 0;
  // The frame is 20 wide and 5 high: two full rows of 20, then two columns of the 3 rows between
  // them.
  EXPECT_EQ(black, 2 * 20 + 2 * 3);  // each frame pixel once
}

TEST_F(RasterTest, DottedThinPenAlternatesAndWithOpaqueBackgroundFillsTheGaps) {
  RECT all{0, 0, 120, 90};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN dot = CreatePen(PS_DOT, 1, RGB(255, 0, 0));
  SelectObject(dc, dot);
  SetBkMode(dc, TRANSPARENT);
  MoveToEx(dc, 0, 5, nullptr);
  LineTo(dc, 100, 5);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 255));
  MoveToEx(dc, 0, 7, nullptr);
  LineTo(dc, 100, 7);
  TestPixels p = Surface();
  int red = 0, white = 0, blue = 0;
  for (int x = 0; x < 100; ++x) {
    red += p.At(x, 5) == RGB(255, 0, 0);
    white += p.At(x, 5) == RGB(255, 255, 255);
    EXPECT_TRUE(p.At(x, 7) == RGB(255, 0, 0) || p.At(x, 7) == RGB(0, 0, 255));
    blue += p.At(x, 7) == RGB(0, 0, 255);
  }
  // The exact dot pattern is left open; dots and gaps need only take more than 30 pixels apiece.
  EXPECT_GT(red, 30);
  EXPECT_GT(white, 30);
  EXPECT_EQ(red + white, 100);
  // Equal counts fit a pattern that starts afresh after MoveToEx.
  EXPECT_EQ(blue, white);  // the same gaps, filled
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(dot);
}

TEST_F(RasterTest, WidePenCoversItsWidthAndIsNeverAntialiased) {
  RECT all{0, 0, 120, 90};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  HPEN wide = CreatePen(PS_DOT, 5, RGB(0, 128, 0));  // styled and wide: solid
  SelectObject(dc, wide);
  MoveToEx(dc, 20, 40, nullptr);
  LineTo(dc, 100, 40);
  TestPixels p = Surface();
  // Stays 2 pixels clear of the ends at 20 and 100, so the shape of the caps does not matter.
  // Width 5 around y = 40 covers rows 38 to 42.
  for (int x = 22; x < 98; ++x) {
    for (int y = 38; y <= 42; ++y) EXPECT_EQ(p.At(x, y), RGB(0, 128, 0)) << x << "," << y;
    EXPECT_EQ(p.At(x, 35), RGB(255, 255, 255));
    EXPECT_EQ(p.At(x, 45), RGB(255, 255, 255));
  }
  // A blended edge pixel would be a third color and fail here.
  for (COLORREF c : p.pixels) EXPECT_TRUE(c == RGB(0, 128, 0) || c == RGB(255, 255, 255));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  DeleteObject(wide);
}

TEST_F(RasterTest, DeletingASelectedObjectWaitsUntilItIsDeselected) {
  HPEN pen = CreatePen(PS_SOLID, 0, RGB(1, 2, 3));
  SelectObject(dc, pen);
  // Succeeds while the pen is still selected, but the handle stays valid until the SelectObject
  // below lets go of it and returns it one last time.
  EXPECT_TRUE(DeleteObject(pen));
  MoveToEx(dc, 0, 0, nullptr);
  LineTo(dc, 5, 0);  // still drawable: the DC holds it
  EXPECT_EQ(GetPixel(dc, 2, 0), RGB(1, 2, 3));
  EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
  EXPECT_EQ(GetObjectType(pen), 0u);  // gone now
}

}  // namespace
