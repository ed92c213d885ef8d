// The view layer's one reset for tests: the camera and view state, the render state and the drawing
// surface back to their start-up state.
#pragma once

void ResetViewForTest();
