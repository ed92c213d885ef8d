// Shop-pattern marks of single operations in the top view of the blank: a brake's dashed bend
// line, and the targets of a punch's pattern instances, moved by the datum in use.
#include <vector>

#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/tool_list.h"
#include "view_fixture.h"

namespace {

class MarksTest : public ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    ASSERT_TRUE(RenderView(kViewTop));
    MakeToolLabel(nullptr, nullptr);
    tool_ = ToolRecord{};
    placement_ = PlacementRecord{};
    op_ = OperationRecord{};
    op_.tool = &tool_;
    op_.placement = &placement_;
  }
  static bool IsColour(const TestPixels& px, int x, int y, COLORREF c) { return (px.At(x, y) & 0xFFFFFF) == c; }
  // The left and upper arms of a cross of half-size h about (x, y) are whole.
  static bool CrossAt(const TestPixels& px, POINT p, int h, COLORREF c) {
    for (int d = 1; d <= h; ++d)
      if (!IsColour(px, p.x - d, p.y, c) || !IsColour(px, p.x, p.y - d, c)) return false;
    return true;
  }
  ToolRecord tool_;
  PlacementRecord placement_;
  OperationRecord op_;
  const COLORREF colour_ = RGB(200, 30, 40);
};

TEST_F(MarksTest, ABendLineIsDashedFromItsStartToItsEndWithItsTextsBesideIt) {
  // A bend across the sheet at x = 5 (rotation 0), 90 degrees down: the texts run up the line.
  tool_.machineKind = MachineBrake;
  placement_.startPos = {5, 0, 0.1};
  placement_.endPos = {5, 5, 0.1};
  placement_.direction = {0, 0, 1};
  op_.machineKind = MachineBrake;
  HFONT font = CreateFont(-16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
  DrawBendLine(dc_, &op_, 16, font, colour_);
  DeleteObject(font);
  TestPixels px = Pixels();
  int on = 0;
  for (int y = 119; y <= 481; ++y) on += IsColour(px, 400, y, colour_);
  EXPECT_GT(on, 363 * 3 / 10);
  EXPECT_LT(on, 363 * 95 / 100) << "dashed, not solid";
  // The angle sits on the line's upper side as the text reads (to its left on the screen), the
  // label beyond its end: nothing to the right of the line, nothing below its start.
  for (int y = 130; y < 600; ++y)
    for (int x = 402; x < 800; ++x) ASSERT_FALSE(IsColour(px, x, y, colour_)) << x << ", " << y;
  for (int y = 483; y < 600; ++y)
    for (int x = 0; x < 800; ++x) ASSERT_FALSE(IsColour(px, x, y, colour_)) << x << ", " << y;
  int left = 0;
  for (int y = 250; y < 350; ++y)
    for (int x = 370; x < 399; ++x) left += IsColour(px, x, y, colour_);
  EXPECT_GT(left, 20) << "the angle's text";
}

TEST_F(MarksTest, EveryPatternInstanceGetsACrossLessTheDatumOffset) {
  tool_.machineKind = MachinePunch;
  tool_.toolCode = 20301;
  op_.machineKind = MachinePunch;
  op_.direction = {0, 0, -1};
  placement_.direction = {0, 0, -1};
  placement_.patternKind = 3;
  placement_.patternWord = PackPatternWord(PatternByCount, 3, PatternByCount, 1);
  placement_.uSpacing = 2;
  placement_.startPos = {2, 2.5, 0.1};
  Vec3 u, v, n = {0, 0, 1};
  PlaneAxesFromNormal(&n, &u, &v);

  DrawOperationTargets(dc_, &op_, 16, colour_);
  TestPixels px = Pixels();
  for (int i = 0; i < 3; ++i) {
    Vec3 p;
    VecAddScaled(&placement_.startPos, &u, 2.0 * i, &p);
    EXPECT_TRUE(CrossAt(px, ModelPixel(p), 8, colour_)) << "instance " << i;
  }

  // With datum A half an inch along the tool's x, every cross moves back by it.
  RECT all = {0, 0, 1024, 768};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  tool_.size.datumA[0] = 5000;
  placement_.flags |= PlacementDatumA;
  DrawOperationTargets(dc_, &op_, 16, colour_);
  px = Pixels();
  for (int i = 0; i < 3; ++i) {
    Vec3 p;
    VecAddScaled(&placement_.startPos, &u, 2.0 * i - 0.5, &p);
    EXPECT_TRUE(CrossAt(px, ModelPixel(p), 8, colour_)) << "instance " << i << " at datum A";
    VecAddScaled(&placement_.startPos, &u, 2.0 * i, &p);
    POINT q = ModelPixel(p);
    EXPECT_FALSE(IsColour(px, q.x, q.y - 5, colour_)) << "nothing left where the instance was";
  }
}

}  // namespace
