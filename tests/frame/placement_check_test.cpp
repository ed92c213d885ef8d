// The saved frame placement brought back where the user can reach it: minimised becomes normal, a
// frame off the screen comes onto it, one already reachable stays where it was.
#include <gtest/gtest.h>

#include "frame/placement_check.h"

namespace {

TEST(PlacementCheck, MinimisedOrOffScreenPlacementsComeBackOnScreen) {
  const RECT screen = {0, 0, 1024, 768};
  struct Case {
    int show;
    RECT normal;
    int wantShow;
    RECT want;
    int changed;
  } cases[] = {
      {1, {17, 19, 958, 635}, 1, {17, 19, 958, 635}, 0},        // on screen: kept
      {3, {-4, -4, 1028, 772}, 3, {-4, -4, 1028, 772}, 0},      // maximised frame's borders: kept
      {2, {17, 19, 958, 635}, 1, {17, 19, 958, 635}, 1},        // minimised
      {6, {17, 19, 958, 635}, 1, {17, 19, 958, 635}, 1},
      {7, {17, 19, 958, 635}, 1, {17, 19, 958, 635}, 1},
      {1, {2000, 100, 2600, 500}, 1, {424, 100, 1024, 500}, 1},  // on a monitor since removed
      {1, {-900, -300, -100, 200}, 1, {0, 0, 800, 500}, 1},      // above and left
      {1, {100, -40, 500, 300}, 1, {100, 0, 500, 340}, 1},       // title bar above the screen
      {1, {0, 900, 3000, 2000}, 1, {0, 0, 1024, 768}, 1},        // larger than the screen, below it
  };
  for (const Case& c : cases) {
    int show = c.show;
    RECT r = c.normal;
    EXPECT_EQ(BringPlacementOnScreen(&show, &r, &screen), c.changed) << c.normal.left << "," << c.normal.top;
    EXPECT_EQ(show, c.wantShow);
    EXPECT_EQ(r.left, c.want.left) << c.normal.left << "," << c.normal.top;
    EXPECT_EQ(r.top, c.want.top);
    EXPECT_EQ(r.right, c.want.right);
    EXPECT_EQ(r.bottom, c.want.bottom);
  }
}

}  // namespace
