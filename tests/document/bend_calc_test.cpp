// Bend calculator: the invariants between K, BA and BD, the round trips through each setter,
// the setbacks and arc lengths, and the degenerate bends (zero angle or thickness, hem).
#include <gtest/gtest.h>

#include <cmath>

#include "document/bend_calc.h"

namespace {

constexpr double kPi = 3.14159265358979323846;

void SetBend(double deg, double r, double t, double k) {
  BendCalcReset();
  SetBendAngleDeg(deg);
  SetInsideRadius(r);
  SetThickness(t);
  SetKFactor(k);
}

TEST(BendCalc, NinetyDegreeBendGivesItsAllowanceAndDeduction) {
  SetBend(90, 0.125, 0.1, 0.4);
  double k, ba, bd;
  EXPECT_EQ(GetBendValues(&k, &ba, &bd), 1);
  EXPECT_NEAR(ba, (0.04 + 0.125) * kPi / 2, 1e-12);
  // The deduction is twice the outside setback (r + t) tan(90/2) less the allowance.
  EXPECT_NEAR(bd, 2 * (0.125 + 0.1) * std::tan(kPi / 4) - ba, 1e-12);
  EXPECT_DOUBLE_EQ(k, 0.4);
}

TEST(BendCalc, SettingAllowanceOrDeductionBackGivesTheSameK) {
  struct Case { double deg, r, t, k; } cases[] = {{90, 0.125, 0.1, 0.4}, {45, 0.06, 0.06, 0.33}, {135, 0.2, 0.25, 0.5}};
  for (const auto& c : cases) {
    SetBend(c.deg, c.r, c.t, c.k);
    double k, ba, bd;
    GetBendValues(&k, &ba, &bd);
    SetKFactor(0.9);
    SetBendAllowance(ba);
    double k2, ba2, bd2;
    GetBendValues(&k2, &ba2, &bd2);
    EXPECT_NEAR(k2, c.k, 1e-12) << c.deg;
    EXPECT_NEAR(bd2, bd, 1e-12) << c.deg;
    SetKFactor(0.1);
    SetBendDeduction(bd);
    GetBendValues(&k2, &ba2, &bd2);
    EXPECT_NEAR(k2, c.k, 1e-12) << c.deg;
    EXPECT_NEAR(ba2, ba, 1e-12) << c.deg;
  }
}

TEST(BendCalc, SetbacksBoundTheDeductionAndArcsBoundTheAllowance) {
  SetBend(90, 0.125, 0.1, 0.4);
  double first, second, inner, outer, k, ba, bd;
  GetBendSetbacks(&first, &second);
  GetBendArcLengths(&inner, &outer);
  EXPECT_NEAR(inner, 0.125 * kPi / 2, 1e-12);
  EXPECT_NEAR(outer, 0.225 * kPi / 2, 1e-12);
  // The setbacks are the deductions of K = 1 and K = 0.
  SetKFactor(1.0);
  GetBendValues(&k, &ba, &bd);
  EXPECT_NEAR(first, bd, 1e-12);
  EXPECT_NEAR(ba, outer, 1e-12);
  SetKFactor(0.0);
  GetBendValues(&k, &ba, &bd);
  EXPECT_NEAR(second, bd, 1e-12);
  EXPECT_NEAR(ba, inner, 1e-12);
}

TEST(BendCalc, ZeroAngleOrThicknessKeepsK) {
  SetBend(0, 0.125, 0.1, 0.4);
  SetBendAllowance(0.3);
  double k, ba, bd;
  GetBendValues(&k, &ba, &bd);
  EXPECT_DOUBLE_EQ(k, 0.4);
  EXPECT_TRUE(std::isfinite(ba) && std::isfinite(bd));
  EXPECT_DOUBLE_EQ(ba, 0.0);

  SetBend(90, 0.125, 0.0, 0.4);
  SetBendDeduction(0.1);
  GetBendValues(&k, &ba, &bd);
  EXPECT_DOUBLE_EQ(k, 0.4);
  EXPECT_NEAR(ba, 0.125 * kPi / 2, 1e-12);
  EXPECT_TRUE(std::isfinite(bd));
}

TEST(BendCalc, HemLeavesTheDeductionEmpty) {
  SetBend(180, 0.01, 0.1, 0.4);
  double k, ba, bd, first, second;
  EXPECT_EQ(GetBendValues(&k, &ba, &bd), 0);
  EXPECT_EQ(bd, 0.0);
  EXPECT_NEAR(ba, (0.04 + 0.01) * kPi, 1e-12);
  SetBendDeduction(0.05);  // no deduction to set: nothing changes
  GetBendValues(&k, &ba, &bd);
  EXPECT_DOUBLE_EQ(k, 0.4);
  GetBendSetbacks(&first, &second);
  EXPECT_EQ(first, 0.0);
  EXPECT_EQ(second, 0.0);
  SetBendAllowance(ba);  // the allowance still works for a hem
  GetBendValues(&k, &ba, &bd);
  EXPECT_NEAR(k, 0.4, 1e-12);
}

}  // namespace
