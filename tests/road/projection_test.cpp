// The projection helper on a case worked out by hand: the top view of a flat 24 x 12 blank on a
// 1280 x 1024 screen in a 933 x 446 client, as the road's part view is.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "road/projection/road_projection.h"

namespace {

// Zoom to fit with the default 10 percent border asks for 26.4 x 13.2 in; the client's shape
// (446 / 933 < 13.2 / 26.4) widens that to w = 13.2 / (446 / 933) = 27.6135. The surface aspect
// a = (934 / 447) / ((933 / 1280) / (446 / 1024)) = 1.248537 keeps a circle round: h = w (446 / 1024)
// / (933 / 1280) / a = 13.2154. About the blank's middle (12, 6) a point lands at
// x = trunc(1279 (933 / 2560) (1 + dx / (w / 2)) + 0.5), y = trunc(1023 (446 / 2048) (1 - dy / (h / 2)) + 0.5).
struct Expected {
  Vec3 p;
  long x, y;
};
const Expected kTopOfFlatBlank[] = {
    {{0, 0, 0}, 61, 425},       // 466.1355 x 0.130856 + 0.5; 222.7852 x 1.908025 + 0.5
    {{24, 0, 0.063}, 871, 425}, // 466.1355 x 1.869144 + 0.5
    {{12, 6, 0.063}, 466, 223}, // the middle: 466.1355 + 0.5, 222.7852 + 0.5
    {{2, 2, 0.063}, 129, 358},  // 466.1355 x 0.275707 + 0.5; 222.7852 x 1.605357 + 0.5
    {{20, 10, 0}, 736, 88},     // 466.1355 x 1.579424 + 0.5; 222.7852 x 0.394643 + 0.5
};

std::string WriteBlank() {
  auto dir = std::filesystem::temp_directory_path();
  std::string text = (dir / "vl-road-blank.txt").string(), part = (dir / "vl-road-blank.qxo").string();
  std::ofstream(text) << "header title \"Blank\" snap 0.125 version 3\n"
                         "stock thickness 0.063 length 24 width 12 value 220 material \"Aluminum\" alloy \"5052-H32\""
                         " props 33000 20000 12 28000 10200 60 0 970 0 4000 84200000 2 count 29 entry 630 96 48 220"
                         " \".063 in 5052\"\nend\n";
  std::string command = std::string(VL_OPSWRITE) + " " + text + " " + part;
  EXPECT_EQ(std::system(command.c_str()), 0);
  return part;
}

TEST(RoadProjection, TheTopViewOfAFlatBlankPutsItsPointsWhereWorkedOut) {
  const std::string part = WriteBlank();
  RoadProjectionSetup setup = {part.c_str(), 1, 1, 1280, 1024, 933, 446, 0, 0};
  BBox3 box;
  ASSERT_EQ(RoadProjectionOpen(&setup, &box), 1);
  EXPECT_NEAR(box.max.x - box.min.x, 24, 1e-6);
  EXPECT_NEAR(box.max.y - box.min.y, 12, 1e-6);
  EXPECT_NEAR(box.max.z - box.min.z, 0.063, 1e-6);
  for (const Expected& e : kTopOfFlatBlank) {
    POINT q = RoadProjectPoint(&e.p);
    EXPECT_EQ(q.x, e.x) << "x of (" << e.p.x << ", " << e.p.y << ")";
    EXPECT_EQ(q.y, e.y) << "y of (" << e.p.x << ", " << e.p.y << ")";
  }
  RoadProjectionClose();
}

}  // namespace
