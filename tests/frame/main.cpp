// Test program of the frame: one Qt application for all cases, on the offscreen platform unless
// the environment names another.
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/app.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  PlatformInit(argc, argv);
  int result = RUN_ALL_TESTS();
  PlatformShutdown();
  return result;
}
