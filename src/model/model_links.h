// What the model calls in the part view above it, registered by the view at start-up; a null
// entry is skipped, so the model works on its own (and in tests).
#pragma once
#include <cstdint>

#include "kernel/vec.h"
#include "platform/types.h"

struct ModelViewLinks {
  // The current view's normal (towards the eye); 0 when no view is set up.
  int (*viewNormal)(Vec3* out);
  // The pixel rectangle of the faces of an operation (an id below 100: of every face); 0 when no
  // face matched or the view shows none.
  int (*operationScreenRect)(std::uint32_t id, RECT* out);
};
extern ModelViewLinks gModelViewLinks;
