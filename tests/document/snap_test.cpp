// Snap grid: rectangular and polar rounding in the construction frame, locks, the fixed fine
// steps with snapping off, the frame's axes from a normal, and the degenerate inputs.
#include <gtest/gtest.h>

#include <cmath>

#include "document/snap.h"
#include "settings/environment.h"
#include "settings/settings_links.h"

namespace {

constexpr double kDeg = 3.14159265358979323846 / 180.0;

void ExpectVec(const Vec3& got, double x, double y, double z, double tol = 1e-12) {
  EXPECT_NEAR(got.x, x, tol);
  EXPECT_NEAR(got.y, y, tol);
  EXPECT_NEAR(got.z, z, tol);
}

class Snap : public ::testing::Test {
 protected:
  void SetUp() override {
    SnapReset();
    ResetEnvironmentForTest();
  }
  void TearDown() override {
    SnapReset();
    ResetEnvironmentForTest();
    gSettingsLinks = {};
  }
};

TEST_F(Snap, RectangularRoundsEachLockedAxisInTheWorldFrame) {
  struct Case { Vec3 lock; Vec3 in; Vec3 out; } cases[] = {
      {{1, 1, 1}, {0.37, -0.37, 0.125}, {0.25, -0.25, 0.25}},  // 0.125 rounds away from zero
      {{1, 1, 0}, {0.37, -0.37, 0.125}, {0.25, -0.25, 0.0}},   // flattened onto the plane
      {{1, 1, -1}, {0.37, -0.37, 0.125}, {0.25, -0.25, 0.125}},  // neither snapped nor flattened
      {{1, 1, 1}, {-0.124, 0.126, 10.0}, {0.0, 0.25, 10.0}},
  };
  for (const auto& c : cases) {
    SetSnapFrame(nullptr, nullptr, 0.0, &c.lock);
    Vec3 p = c.in;
    EXPECT_EQ(SnapPoint(&p), 1);
    ExpectVec(p, c.out.x, c.out.y, c.out.z);
  }
}

TEST_F(Snap, SnapOffUsesTheFineSteps) {
  const Vec3 lock = {1, 1, 1};
  SetSnapFrame(nullptr, nullptr, 0.0, &lock);
  gEnvironment.snapOn = 0;
  Vec3 p = {0.123456, 0, 0};
  SnapPoint(&p);
  ExpectVec(p, 0.1235, 0, 0, 1e-12);
  SetSnapMode(2);
  p = {std::cos(0.1234), std::sin(0.1234), 0};
  SnapPoint(&p);
  EXPECT_NEAR(std::atan2(p.y, p.x), 0.12, 1e-12);
}

TEST_F(Snap, RectangularInARotatedOffsetFrame) {
  const Vec3 origin = {1, 2, 0.06}, normal = {0, 0, 1}, lock = {1, 1, 0};
  SetSnapFrame(&origin, &normal, 30.0, &lock);
  Vec3 o, x, y;
  GetSnapFrame(&o, &x, &y);
  ExpectVec(x, std::cos(30 * kDeg), std::sin(30 * kDeg), 0);
  ExpectVec(y, -std::sin(30 * kDeg), std::cos(30 * kDeg), 0);
  // 0.6 along x and 0.4 along y (and off the plane) snap to 0.5 and 0.5 on the plane.
  Vec3 p = {origin.x + 0.6 * x.x + 0.4 * y.x, origin.y + 0.6 * x.y + 0.4 * y.y, 0.3};
  SnapPoint(&p);
  ExpectVec(p, origin.x + 0.5 * (x.x + y.x), origin.y + 0.5 * (x.y + y.y), 0.06);
}

TEST_F(Snap, PolarRoundsDistanceAndAngles) {
  const Vec3 lock = {1, 1, -1};
  SetSnapFrame(nullptr, nullptr, 0.0, &lock);
  SetSnapMode(2);
  Vec3 p = {1.07 * std::cos(31 * kDeg), 1.07 * std::sin(31 * kDeg), 0};
  SnapPoint(&p);
  ExpectVec(p, std::cos(30 * kDeg), std::sin(30 * kDeg), 0);
  // About an offset, rotated origin.
  const Vec3 origin = {2, 3, 0}, normal = {0, 0, 1};
  SetSnapFrame(&origin, &normal, 90.0, &lock);
  p = {2 + 0.55 * std::cos(100 * kDeg), 3 + 0.55 * std::sin(100 * kDeg), 0};  // frame azimuth 10 degrees
  SnapPoint(&p);
  ExpectVec(p, 2 + 0.5 * std::cos(105 * kDeg), 3 + 0.5 * std::sin(105 * kDeg), 0);
}

TEST_F(Snap, PolarAtTheFrameOriginAndZeroSpacingGiveNoNaN) {
  const Vec3 origin = {1, 1, 0}, normal = {0, 0, 1}, lock = {1, 1, 1};
  SetSnapFrame(&origin, &normal, 0.0, &lock);
  SetSnapMode(2);
  Vec3 p = origin;
  SnapPoint(&p);
  ExpectVec(p, 1, 1, 0);
  SetSnapSpacing(0.0);
  SetSnapAngle(0.0);
  p = {1.3, 1.4, 0};
  SnapPoint(&p);
  EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
  ExpectVec(p, 1.3, 1.4, 0, 1e-12);
  SetSnapMode(1);
  p = {1.3, 1.4, 0};
  SnapPoint(&p);
  ExpectVec(p, 1.3, 1.4, 0, 1e-12);
  SetSnapSpacing(NAN);
  SnapPoint(&p);
  ExpectVec(p, 1.3, 1.4, 0, 1e-12);
  // A far point with a tiny step does not overflow an integer quotient.
  SetSnapSpacing(1e-12);
  p = {1e6 + 1, 1, 0};
  SnapPoint(&p);
  EXPECT_NEAR(p.x, 1e6 + 1, 1e-3);
}

TEST_F(Snap, OtherModesLeaveThePoint) {
  SetSnapMode(0);
  EXPECT_EQ(SetSnapMode(7), 0u);
  Vec3 p = {0.37, 0.1, 0.2};
  SnapPoint(&p);
  ExpectVec(p, 0.37, 0.1, 0.2, 0);
}

TEST_F(Snap, PlaneAxesFromNormal) {
  struct Case { Vec3 n, u, v; } cases[] = {
      {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
      {{-1, 0, 0}, {0, 1, 0}, {0, 0, -1}},
      {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},    // the kernel's plane axes
      {{0, 0, -1}, {1, 0, 0}, {0, -1, 0}},
      {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}},
      {{0, 0, -2}, {1, 0, 0}, {0, -1, 0}},  // normalised on entry
  };
  for (const auto& c : cases) {
    Vec3 u, v;
    PlaneAxesFromNormal(&c.n, &u, &v);
    ExpectVec(u, c.u.x, c.u.y, c.u.z);
    ExpectVec(v, c.v.x, c.v.y, c.v.z);
  }
  // Oblique: u = z x n, v = n x u, both unit and perpendicular to n.
  const Vec3 n = {0.6, 0, 0.8};
  Vec3 u, v;
  PlaneAxesFromNormal(&n, &u, &v);
  ExpectVec(u, 0, 1, 0);
  ExpectVec(v, -0.8, 0, 0.6);
}

TEST_F(Snap, TheEnvironmentSettingsSetModeSpacingAndAngle) {
  LinkSnapToSettings();
  gSettingsLinks.setSnapMode(2);
  gSettingsLinks.setSnapSpacing(0.5);
  gSettingsLinks.setSnapAngle(30.0);
  EXPECT_EQ(GetSnapMode(), 2u);
  EXPECT_EQ(GetSnapSpacing(), 0.5);
  EXPECT_NEAR(GetSnapAngle(), 30.0, 1e-12);
}

TEST_F(Snap, AngleIsKeptInRadiansAndReturnedInDegrees) {
  SetSnapAngle(15.0);
  EXPECT_NEAR(GetSnapAngle(), 15.0, 1e-12);
  EXPECT_NEAR(gSnap.angleStep, 15.0 * kDeg, 1e-15);
  SetSnapSpacing(0.5);
  EXPECT_EQ(GetSnapSpacing(), 0.5);
}

}  // namespace
