// Test program of the road's projection helper: the window layer started once, offscreen.
#include <gtest/gtest.h>

#include "road/projection/road_projection.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!RoadProjectionInit(argc, argv)) return 1;
  int result = RUN_ALL_TESTS();
  RoadProjectionShutdown();
  return result;
}
