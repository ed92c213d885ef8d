// The model's one reset for tests, over the resets of its modules, so that a fixture makes one call
// per layer rather than one per module.
#include "model/model_reset.h"

#include "model/edge_chain.h"
#include "model/face_pick.h"
#include "model/mass.h"
#include "model/model_view_links.h"

void ResetModelForTest() {
  MassStateReset();
  PickStateReset();
  EdgeChainReset();
  gModelViewLinks = {};
}
