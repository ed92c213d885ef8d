// Shared fixture of the kernel tests: each test starts from the start-up tolerances and an empty
// allocator, and must give back every byte and pooled record it took.
#pragma once
#include <gtest/gtest.h>

#include <cmath>

#include "kernel/alloc.h"
#include "kernel/kernel_reset.h"
#include "kernel/vec.h"

class KernelTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetKernelForTest(); }
  void TearDown() override {
    EXPECT_EQ(AllocByteTotal(), 0u) << "bytes left allocated";
    EXPECT_EQ(gCurvePools.curves.liveCount, 0);
    EXPECT_EQ(gCurvePools.arcs.liveCount, 0);
    EXPECT_EQ(gCurvePools.lines.liveCount, 0);
    ResetKernelForTest();
  }
  // Most curve tests run under the model's tolerances, as the program does.
  static void ModelTolerances() { SetTolerance(1e-6); }
};

inline ::testing::AssertionResult Near3(const Vec3& a, const Vec3& b, double tol) {
  double d = std::fabs(a.x - b.x) + std::fabs(a.y - b.y) + std::fabs(a.z - b.z);
  if (d <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ", " << a.z << ") vs (" << b.x << ", "
                                       << b.y << ", " << b.z << "), L1 distance " << d;
}
inline ::testing::AssertionResult Near2(const Vec2& a, const Vec2& b, double tol) {
  double d = std::fabs(a.x - b.x) + std::fabs(a.y - b.y);
  if (d <= tol) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "(" << a.x << ", " << a.y << ") vs (" << b.x << ", " << b.y
                                       << "), L1 distance " << d;
}
