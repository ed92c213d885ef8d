// The kernel's one reset for tests: the allocator's total, flag and hooks, the tolerances and the
// curve pools' live counts back to their start-up state.
#pragma once

void ResetKernelForTest();  // every record must already be freed
