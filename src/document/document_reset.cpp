// The document layer's one reset for tests, over the resets of its modules, so that a fixture makes
// one call per layer rather than one per module.
#include "document/document_reset.h"

#include "document/bend_calc.h"
#include "document/dimension.h"
#include "document/document_needs.h"
#include "document/fabricator.h"
#include "document/operation_list.h"
#include "document/op_dialogs.h"
#include "document/operation_marks.h"
#include "document/pattern.h"
#include "document/pattern_instances.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "document/snap.h"
#include "document/tool_list.h"

void ResetDocumentForTest() {
  PlacementStateReset();
  SnapReset();
  OperationListStateReset();
  ToolListStateReset();
  RebuildStateReset();
  SelectionStateReset();
  PatternReset();
  PatternInstancesReset();
  MarkerStateReset();
  BendCalcReset();
  DimensionStateReset();
  OpDialogsReset();
  ResetFabricatorState();
  gDocumentLinks = {};
  gEditLinks = {};
  gPartLinks = {};
  gRebuildLinks = {};
}
