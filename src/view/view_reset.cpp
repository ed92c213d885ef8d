// The view layer's one reset for tests, over the resets of its modules, so that a fixture makes one
// call per layer rather than one per module.
#include "view/view_reset.h"

#include "view/add_operation.h"
#include "view/dimension_view.h"
#include "view/part_view.h"
#include "view/placement_feedback.h"
#include "view/print.h"
#include "view/render.h"
#include "view/surface.h"
#include "view/view_frame_links.h"
#include "view/view_setup.h"

void ResetViewForTest() {
  ViewStateReset();
  RenderStateReset();
  DrawSurfaceReset();
  PartViewStateReset();
  ViewFrameLinksReset();
  PlacementFeedbackReset();
  AddOperationReset();
  gPlacingLinks = {};
  DimEditStateReset();
  ResetPrintingForTest();
}
