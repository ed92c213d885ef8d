// Where the part view's camera puts model points of an operations file: the part read and made
// again (folded or flat), the view set up as a render sets it up, on a window of the given size.
#pragma once
#include "kernel/vec.h"
#include "kernel/xform.h"
#include "platform/types.h"

struct RoadProjectionSetup {
  const char* path;           // the operations file
  int view;                   // the eight views by index (0 isometric ... 7 custom)
  int unfolded;               // the fold state: 1 while the part is shown flat
  int screenWidth, screenHeight;
  int clientWidth, clientHeight;  // the part view's client
  double rotationDeg, elevationDeg;  // the custom viewpoint as its dialog types them
};

// Starts the window layer offscreen with settings of a fresh user in a temporary directory;
// 1 when it did. Once per process, before the first projection.
int RoadProjectionInit(int argc, char** argv);
void RoadProjectionShutdown();

// Reads the part, makes its model in the fold state and sets up the view's camera; 1 when a
// camera came of it (the model's box is then *box when given).
int RoadProjectionOpen(const RoadProjectionSetup* setup, BBox3* box);
// The client pixel of a model point under the camera set up last.
POINT RoadProjectPoint(const Vec3* p);
// The flat sheet's point where the model has moved it: through the fold of the face the operation
// cut (its first face); 0 when the operation has no face. A face never moved leaves it as it is.
int RoadFoldedPoint(unsigned operationId, Vec3* p);
// A pixel that shows the background: of the box's eight corners pushed out by 0.4 in along each
// axis, the one the camera puts furthest right (right of every point of the part).
POINT RoadBackgroundPixel(const BBox3* box);
// The part, its model and the camera freed.
void RoadProjectionClose();
