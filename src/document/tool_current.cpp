// The current tool's outline rebuilt for the view's placement direction, in a snap frame turned
// the same way; apart from the list code because the outline builder belongs to the part model.
#include "document/tool_list.h"
#include "document/placement.h"
#include "document/snap.h"
#include "kernel/curve3d.h"
#include "model/tool_outline.h"

int RebuildCurrentToolOutline() {
  if (CurrentTool.toolCode == 0) return 0;
  GetToolPlacementDirection(&CurrentTool.direction);
  Vec3 normal;
  VecNegate(&CurrentTool.direction, &normal);
  const Vec3 lock = {1, 1, 1};
  SetSnapFrame(&gPlacement.userOrigin, &normal, 0.0, &lock);
  CurveFree(CurrentTool.outline);
  CurrentTool.outline = BuildToolOutline(&CurrentTool, nullptr, nullptr, nullptr);
  return 1;
}
