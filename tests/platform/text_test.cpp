// Text: fonts (Arial is drawn with its metric-compatible family), extents and metrics, alignment,
// aliased glyphs, DrawText's line breaks at CR, LF and CRLF, word breaks, prefixes and tabs.
#include <QFontInfo>

#include "layer_fixture.h"
#include "platform/gdi_internal.h"

namespace {

// Draws and measures text through the device context of a 300 by 200 popup, then checks either the
// numbers the text calls return or the pixels read back from the window's surface. SetUp selects a
// 16-pixel Arial and paints the surface white, so that Ink can report what a test drew as the
// bounding box of everything not white. A test that draws more than once has to call Clear in
// between, or the earlier ink is measured too. Colours, background mode and alignment belong to
// the device context and stay set until changed.
class TextTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    hwnd = CreateWindowEx(0, RecordingClass("Text"), "t", WS_POPUP, 0, 0, 300, 200, nullptr, nullptr, nullptr,
                          nullptr);
    dc = GetDC(hwnd);
    // A negative height gives the character height without internal leading, which is why the
    // metrics test subtracts 16 from the cell height.
    font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    SelectObject(dc, font);
    Clear();
  }
  void TearDown() override {
    // The font must be out of the device context before it is deleted, so the stock font takes its
    // place first.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(font);
    ReleaseDC(hwnd, dc);
    LayerTest::TearDown();
  }
  void Clear() {
    RECT all{0, 0, 300, 200};
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // Bounding box of the pixels that are not white.
  RECT Ink() {
    TestPixels p;
    TestReadWindowSurface(hwnd, &p);
    // The box starts inside out, so the first inked pixel replaces all four sides. With no ink it
    // stays at 1000, 1000, -1, -1.
    RECT r{1000, 1000, -1, -1};
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) {
        if (p.At(x, y) == RGB(255, 255, 255)) continue;
        r.left = std::min<LONG>(r.left, x);
        r.top = std::min<LONG>(r.top, y);
        // Right and bottom lie one past the last pixel: a single dot at (5, 7) gives 5, 7, 6, 8, a
        // width of 1.
        r.right = std::max<LONG>(r.right, x + 1);
        r.bottom = std::max<LONG>(r.bottom, y + 1);
      }
    }
    return r;
  }
  HWND hwnd = nullptr;
  HDC dc = nullptr;
  HFONT font = nullptr;
};

TEST_F(TextTest, ArialIsDrawnWithLiberationSansAtTheCharacterHeight) {
  QFont f = DeviceFont(dc);
  // QFontInfo reports the font that was really matched, not the one requested, so this fails where
  // the family is not installed.
  EXPECT_EQ(QFontInfo(f).family(), QString("Liberation Sans"));
  EXPECT_EQ(f.pixelSize(), 16);
  TEXTMETRIC tm;
  ASSERT_TRUE(GetTextMetrics(dc, &tm));
  EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
  EXPECT_GE(tm.tmHeight, 17);  // the cell is taller than the character height
  EXPECT_LE(tm.tmHeight, 20);
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 16);
  EXPECT_GT(tm.tmAveCharWidth, 4);
  HFONT cell = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");  // positive: cell height
  SelectObject(dc, cell);
  GetTextMetrics(dc, &tm);
  EXPECT_NEAR(tm.tmHeight, 20, 1);
  // The fixture's font goes back in before the temporary one is deleted.
  SelectObject(dc, font);
  DeleteObject(cell);
}

TEST_F(TextTest, ExtentGrowsWithTheTextAndGlyphsAreNotAntialiased) {
  SIZE one, two;
  GetTextExtentPoint32(dc, "Wide", 4, &one);
  GetTextExtentPoint32(dc, "WideWide", 8, &two);
  EXPECT_EQ(two.cx, 2 * one.cx);  // no kerning across the join
  SetTextColor(dc, RGB(200, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  TextOut(dc, 10, 10, "Varenlok \xB0 12.5", -1);
  TestPixels p;
  TestReadWindowSurface(hwnd, &p);
  int ink = 0;
  for (COLORREF c : p.pixels) {
    // Smoothed glyph edges would show up as blends of the text colour and white, so just these two
    // colours may occur.
    EXPECT_TRUE(c == RGB(255, 255, 255) || c == RGB(200, 0, 0));
    ink += c == RGB(200, 0, 0);
  }
  // An empty surface would pass the colour check as well; this makes sure something was drawn.
  EXPECT_GT(ink, 50);
}

TEST_F(TextTest, AlignmentPlacesTheTextAroundTheReferencePoint) {
  SIZE ext;
  GetTextExtentPoint32(dc, "HHHH", 4, &ext);
  SetBkMode(dc, OPAQUE);
  SetBkColor(dc, RGB(0, 0, 0));  // the opaque cell shows exactly where the text box is
  // The expected corner follows from the reference point (100, 50). If the text were 46 by 18,
  // centre and bottom alignment would put it at 100 - 23 = 77 and 50 - 18 = 32.
  struct Case {
    UINT align;
    LONG left, top;
  } cases[] = {
      {TA_LEFT | TA_TOP, 100, 50},
      {TA_RIGHT | TA_TOP, 100 - ext.cx, 50},
      {TA_CENTER | TA_BOTTOM, 100 - ext.cx / 2, 50 - ext.cy},
  };
  for (const Case& c : cases) {
    Clear();
    SetTextAlign(dc, c.align);
    TextOut(dc, 100, 50, "HHHH", 4);
    RECT ink = Ink();
    EXPECT_NEAR(ink.left, c.left, 1) << c.align;
    EXPECT_EQ(ink.top, c.top) << c.align;
    EXPECT_NEAR(ink.right - ink.left, ext.cx, 1);
    EXPECT_EQ(ink.bottom - ink.top, ext.cy);
  }
  SetTextAlign(dc, TA_LEFT | TA_TOP);
}

TEST_F(TextTest, DrawTextBreaksAtCrLfAndCrlfAlike) {
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  struct Case {
    const char* text;
    // CRLF is one break, so "a\r\n\r\nb" has three lines with an empty one in the middle. LF
    // followed by CR is two breaks, so "a\n\rb" has three as well.
    int lines;
  } cases[] = {{"one", 1}, {"a\r\nb", 2}, {"a\nb\rc", 3}, {"a\r\n\r\nb", 3}, {"a\n\rb", 3}};
  for (const Case& c : cases) {
    // DT_CALCRECT writes its result into the rectangle, so each case needs a fresh one.
    RECT r{0, 0, 200, 0};
    int h = DrawText(dc, c.text, -1, &r, DT_CALCRECT | DT_NOPREFIX);
    EXPECT_EQ(h, c.lines * tm.tmHeight) << c.text;
    EXPECT_EQ(r.bottom, c.lines * tm.tmHeight) << c.text;
  }
  RECT single{0, 0, 200, 0};
  EXPECT_EQ(DrawText(dc, "a\r\nb", -1, &single, DT_CALCRECT | DT_SINGLELINE), tm.tmHeight);
}

TEST_F(TextTest, DrawTextWordBreaksWithinTheWidthAndCalcRectFitsTheWidestLine) {
  SIZE word;
  GetTextExtentPoint32(dc, "alpha", 5, &word);
  // Five pixels beyond "alpha" leave no room for a second word, so each of the three words gets
  // its own line.
  RECT r{0, 0, word.cx + 5, 0};
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  int h = DrawText(dc, "alpha beta gamma", -1, &r, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_EQ(h, 3 * tm.tmHeight);
  SIZE gamma;
  GetTextExtentPoint32(dc, "gamma", 5, &gamma);
  EXPECT_EQ(r.right, std::max(word.cx, gamma.cx));
  RECT narrow{0, 0, 10, 0};
  DrawText(dc, "unbreakable", -1, &narrow, DT_CALCRECT | DT_WORDBREAK);
  EXPECT_GT(narrow.right, 10);  // a word wider than the box widens it rather than splitting
}

TEST_F(TextTest, DrawTextCentresAndClipsToItsRectangle) {
  SetBkMode(dc, TRANSPARENT);
  RECT box{50, 40, 250, 80};
  DrawText(dc, "Centre", -1, &box, DT_CENTER | DT_SINGLELINE | DT_VCENTER);
  RECT ink = Ink();
  SIZE ext;
  GetTextExtentPoint32(dc, "Centre", 6, &ext);
  // The box's midpoint is (50 + 250) / 2 = 150 across and (40 + 80) / 2 = 60 down. The slack
  // allows for glyphs that don't fill their cell evenly.
  EXPECT_NEAR((ink.left + ink.right) / 2, 150, 3);
  EXPECT_NEAR((ink.top + ink.bottom) / 2, 60, 4);
  Clear();
  // The box is 20 by 10, narrower than the text and lower than one line, so both the right and the
  // bottom edge have to clip.
  RECT tight{20, 20, 40, 30};
  DrawText(dc, "Clipped text that is long", -1, &tight, DT_SINGLELINE);
  ink = Ink();
  EXPECT_GE(ink.left, 20);
  EXPECT_LE(ink.right, 40);
  EXPECT_LE(ink.bottom, 30);
}

TEST_F(TextTest, PrefixMarksAreDroppedUnlessAskedToKeep) {
  RECT a{0, 0, 300, 0}, b{0, 0, 300, 0}, c{0, 0, 300, 0};
  DrawText(dc, "&File", -1, &a, DT_CALCRECT | DT_SINGLELINE);
  DrawText(dc, "File", -1, &b, DT_CALCRECT | DT_SINGLELINE);
  DrawText(dc, "&File", -1, &c, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
  EXPECT_EQ(a.right, b.right);
  // With DT_NOPREFIX the ampersand is an ordinary character and adds its width.
  EXPECT_GT(c.right, b.right);
  RECT t{0, 0, 300, 0}, s{0, 0, 300, 0};
  DrawText(dc, "a\tb", -1, &t, DT_CALCRECT | DT_SINGLELINE | DT_EXPANDTABS);
  DrawText(dc, "a b", -1, &s, DT_CALCRECT | DT_SINGLELINE);
  TEXTMETRIC tm;
  GetTextMetrics(dc, &tm);
  SIZE bw;
  GetTextExtentPoint32(dc, "b", 1, &bw);
  // With an average width of 7 the "b" would start at 56, however wide the "a" before it is.
  EXPECT_NEAR(t.right, 8 * tm.tmAveCharWidth + bw.cx, 1);  // the tab stops at eight average characters
}

}  // namespace
