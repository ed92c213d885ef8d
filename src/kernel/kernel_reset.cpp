// The kernel's one reset for tests, over the resets of its modules, so that a fixture makes one
// call per layer rather than one per module.
#include "kernel/kernel_reset.h"

#include "kernel/alloc.h"
#include "kernel/vec.h"

void ResetKernelForTest() {
  ToleranceReset();
  AllocatorReset();
  CurvePoolsReset();
}
