// The brake's bend radius and allowance, as the display and the placement code need them.
#pragma once
#include <cstdint>

struct PlacementRecord;
struct ToolRecord;

// tail: the operation's extra data (radius, allowance, thickness). 1.
int ComputeBendAllowance(const PlacementRecord* placement, double* tail, double thickness,
                         std::uint32_t defaultKFactor, const ToolRecord* tool);
