// The rebuild driver and its message list: the model made anew from the operation list, and the
// lines that name the operations which failed.
#pragma once
#include <cstdint>

// 1 when it ran; 0 when a rebuild already runs, Auto Rebuild is off without force, or the model
// cannot be made.
int RebuildModel(int solverFlag, int noWatching, int force);
int IsRebuilding();  // whether the REBUILD dialog exists
// 1 when the operation's line was deleted; an emptied list is hidden.
int DeleteMessageListEntry(std::uint32_t operationId);
