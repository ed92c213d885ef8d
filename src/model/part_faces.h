// Taking one operation's faces out of the part model when it is deleted and the rest can stay.
#pragma once
#include <cstdint>

#include "kernel/vec.h"

int RemoveOperationFaces(std::uint32_t operationId, const Vec3* direction);
