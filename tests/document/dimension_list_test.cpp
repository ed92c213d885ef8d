// The dimension records on their own: what AddDimension refuses, the value and its sign, the
// angle's sign, and the set-off sides ArrangeDimensions agrees between dimensions of one point.
#include <gtest/gtest.h>

#include <cmath>

#include "document/dimension.h"
#include "document/document_links.h"
#include "kernel/vec.h"

namespace {

class DimensionListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ToleranceReset();
    DimensionStateReset();
    gDocumentLinks = {};
    gDocumentLinks.viewDirection = [](Vec3* out) { *out = {0, 0, 1}; };  // the top view
  }
  void TearDown() override {
    DimensionStateReset();
    gDocumentLinks = {};
  }
  static DimensionSpec Wanted(Vec3 first, Vec3 measured, Vec3 m, std::uint32_t axis = 0) {
    DimensionSpec s = {};
    s.firstPoint = first;
    s.measuredPoint = measured;
    s.measuringDirection = m;
    s.secondVector = s.fourthVector = {0, 0, -1};
    s.angularReference = {1, 0, 0};
    s.axis = axis;
    s.shown = 1;
    return s;
  }
  static DimensionRecord* At(int k) {
    ListNode* n = ListHead(gDims.list);
    while (n && k--) n = n->next;
    return n ? static_cast<DimensionRecord*>(n->data) : nullptr;
  }
};

TEST_F(DimensionListTest, AxisTwoAndADirectionAlongTheViewAddNothing) {
  EXPECT_EQ(AddDimension(0x41, 0, 0, Wanted({1, 1, 0}, {0, 1, 0}, {1, 0, 0}, 2)), 0);
  EXPECT_EQ(AddDimension(0x41, 0, 0, Wanted({1, 1, 0}, {1, 1, -1}, {0, 0, 1})), 0);
  EXPECT_FALSE(IsDimensionListActive());
}

// value = first offset - (measured - first) . M - second offset; negative: flipped, made positive.
TEST_F(DimensionListTest, TheValueComesFromThePointsAndOffsetsAndKeepsItsSign) {
  DimensionSpec s = Wanted({3, 1, 0.1}, {0, 0, 0.1}, {1, 0, 0});
  s.firstOffset = 0.25;
  s.secondOffset = 0.5;
  ASSERT_EQ(AddDimension(0x41, 0, 0, s), 1);  // 0.25 + 3 - 0.5
  ASSERT_EQ(AddDimension(0x42, 0, 0, Wanted({3, 1, 0.1}, {10, 0, 0.1}, {1, 0, 0})), 1);  // -7
  EXPECT_NEAR(At(0)->value, 2.75, 1e-12);
  EXPECT_EQ(At(0)->flipped, 0u);
  EXPECT_NEAR(At(1)->value, 7.0, 1e-12);
  EXPECT_EQ(At(1)->flipped, 1u);
  EXPECT_EQ(At(0)->side, 1u);
  // The top view looks along the second vector: the line is set off along D x M = (0, -1, 0).
  EXPECT_NEAR(At(0)->lineNormal.y, -1.0, 1e-12);
  EXPECT_EQ(AddDimension(0x10, 0, 0, Wanted({3, 1, 0.1}, {5, 1, 0.1}, {1, 0, 0})), 1);
  EXPECT_EQ(At(2)->centred, 1u);
}

// 90 degrees from X to Y about (0, 0, -1): X x Y = +Z lies against the fourth vector, so it stays
// positive; about (0, 0, 1) it is negated, hence flipped.
TEST_F(DimensionListTest, TheAnglesSignFollowsTheFourthVector) {
  DimensionSpec s = Wanted({3, 4, 0}, {0, 0, 0}, {0, 1, 0}, 1);
  ASSERT_EQ(AddDimension(0x00, 1, 0, s), 1);
  s.fourthVector = {0, 0, 1};
  ASSERT_EQ(AddDimension(0x00, 1, 0, s), 1);
  EXPECT_NEAR(At(0)->value, 90.0, 1e-9);
  EXPECT_EQ(At(0)->flipped, 0u);
  EXPECT_NEAR(At(1)->value, 90.0, 1e-9);
  EXPECT_EQ(At(1)->flipped, 1u);
}

// Two start-point dimensions: the first's normal (0, -1, 0) has the second's measured point
// (y + 2) on its other side, so it turns to (0, 1, 0); then the last against the first: the
// second's normal (1, 0, 0) has the first's measured point (x - 3) on its other side and turns.
TEST_F(DimensionListTest, ArrangingSetsDimensionsOfOnePointOffAsTheirOrderSays) {
  ASSERT_EQ(AddDimension(0x41, 0, 0, Wanted({3, 1, 0}, {0, 1, 0}, {1, 0, 0})), 1);
  ASSERT_EQ(AddDimension(0x41, 0, 0, Wanted({3, 1, 0}, {3, 3, 0}, {0, 1, 0}, 1)), 1);
  DimensionSpec other = Wanted({3, 1, 0}, {3, 5, 0}, {0, 1, 0}, 1);
  other.pointIndex = 1;
  ASSERT_EQ(AddDimension(0x41, 0, 0, other), 1);
  ArrangeDimensions();
  EXPECT_NEAR(At(0)->lineNormal.y, 1.0, 1e-12);
  EXPECT_EQ(At(0)->side, 0u);
  EXPECT_NEAR(At(1)->lineNormal.x, -1.0, 1e-12);
  EXPECT_EQ(At(1)->side, 0u);
  EXPECT_NEAR(At(2)->lineNormal.x, 1.0, 1e-12) << "alone on its point: as made";
  EXPECT_EQ(At(2)->side, 1u);
}

}  // namespace
