// The rebuild driver's own pieces shared between its files: the REBUILD dialog, the waits, and
// the machining calls it makes on the model.
#pragma once
#include <cstdint>

#include "platform/types.h"

struct Curve3D;
struct OperationRecord;
struct ToolRecord;
struct Vec3;

HWND OpenRebuildDialog();
void CloseRebuildDialog(std::uint32_t state);  // as the dialog's OK (state 0) or Cancel (99)
void WaitWhilePaused();      // pumps until the state is no longer paused
void WaitForRebuildTick();   // takes the part view's timer message out of the queue, sets it again
