// road_projection: prints the part view's client pixel of each model point, for the road's script.
// Usage: road_projection FILE.qxo VIEW UNFOLDED SCREEN_W SCREEN_H CLIENT_W CLIENT_H ROT ELEV X,Y,Z...
//   A point X,Y,Z@ID is a point of the flat sheet where the fold has moved the operation's face;
//   "box" prints the model's box ("MINX MINY MINZ MAXX MAXY MAXZ"), "background" a pixel that
//   shows the background (right of the whole part).
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "road/projection/road_projection.h"

int main(int argc, char** argv) {
  if (argc < 11) {
    std::fprintf(stderr,
                 "usage: %s FILE VIEW UNFOLDED SCREEN_W SCREEN_H CLIENT_W CLIENT_H ROTATION ELEVATION X,Y,Z|box...\n",
                 argv[0]);
    return 2;
  }
  RoadProjectionSetup setup = {argv[1], std::atoi(argv[2]), std::atoi(argv[3]), std::atoi(argv[4]), std::atoi(argv[5]),
                               std::atoi(argv[6]), std::atoi(argv[7]), std::atof(argv[8]), std::atof(argv[9])};
  int fake = 1;
  char name[] = "road_projection";
  char* fakeArgv[] = {name, nullptr};
  if (!RoadProjectionInit(fake, fakeArgv)) {
    std::fprintf(stderr, "road_projection: the window layer did not start\n");
    return 1;
  }
  BBox3 box;
  int status = 0;
  if (!RoadProjectionOpen(&setup, &box)) {
    std::fprintf(stderr, "road_projection: no camera for %s\n", argv[1]);
    status = 1;
  } else {
    for (int i = 10; i < argc; ++i) {
      if (std::strcmp(argv[i], "box") == 0) {
        std::printf("%.4f %.4f %.4f %.4f %.4f %.4f\n", box.min.x, box.min.y, box.min.z, box.max.x, box.max.y, box.max.z);
        continue;
      }
      POINT q;
      if (std::strcmp(argv[i], "background") == 0) {
        q = RoadBackgroundPixel(&box);
      } else {
        Vec3 p;
        unsigned id = 0;
        int n = std::sscanf(argv[i], "%lf,%lf,%lf@%u", &p.x, &p.y, &p.z, &id);
        if (n < 3 || (n == 4 && !RoadFoldedPoint(id, &p))) {
          std::fprintf(stderr, "road_projection: not a point of the part: %s\n", argv[i]);
          status = 2;
          break;
        }
        q = RoadProjectPoint(&p);
      }
      std::printf("%ld %ld\n", static_cast<long>(q.x), static_cast<long>(q.y));
    }
  }
  RoadProjectionShutdown();
  return status;
}
