// Test program of the reports: one Qt application for all cases, on the offscreen platform
// unless the environment names another; local times in UTC.
#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>

#include "platform/app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  setenv("TZ", "UTC", 1);
  tzset();
  PlatformInit(argc, argv);
  int result = RUN_ALL_TESTS();
  PlatformShutdown();
  return result;
}
