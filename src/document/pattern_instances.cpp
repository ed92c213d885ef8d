// Stepping through the instances of an operation's pattern with its outline: a single gives one
// instance as it stands; grids and arrays give the base outline moved to each instance position.
#include "document/pattern_instances.h"

#include "document/operation_list.h"
#include "document/pattern.h"
#include "kernel/curve3d.h"

namespace {

struct PatternWalk {
  Curve3D* base;    // the outline the instances are moved copies of
  int counter;      // GetPatternInstance's index
  const PlacementRecord* singleGiven;  // the single whose one instance was handed out
};
PatternWalk gWalk = {nullptr, 0, nullptr};

}  // namespace

void PatternInstancesReset() { gWalk = {nullptr, 0, nullptr}; }

int NextPatternInstance(const PlacementRecord* placement, Curve3D** outline, int* index) {
  if (placement->patternKind < 3) {
    // Keyed by the placement, so that a walk left half way cannot end the next one at once.
    if (gWalk.singleGiven == placement) {
      gWalk.singleGiven = nullptr;
      return 0;
    }
    gWalk.singleGiven = placement;
    return 1;
  }
  // Arrays (kinds 5 and 6) are laid out and counted like grids, so they are walked like them.
  if (*index == 0) {
    gWalk.counter = 0;
    gWalk.base = *outline;
  } else {
    CurveFree(*outline);
    *outline = nullptr;
  }
  Vec3 point;
  double rotation = placement->rotation;
  Curve3D* moved = nullptr;
  if (gWalk.base && GetPatternInstance(placement, &CurrentTool, &point, &rotation, &gWalk.counter, nullptr))
    moved = CurveTranslatedCopy(gWalk.base, &point);
  if (!moved) {
    *outline = gWalk.base;  // the end: the base goes back to the caller
    gWalk.base = nullptr;
    return 0;
  }
  *outline = moved;
  *index = gWalk.counter;
  return 1;
}
