// A tool's closed outline, built by its shape from its sizes, placed in the construction frame.
#pragma once

#include "kernel/vec.h"

struct Curve3D;
struct PatternSpec;
struct ToolRecord;

// Null on failure.
Curve3D* BuildToolOutline(ToolRecord* tool, const Vec3* extent, const Vec3* translation, PatternSpec* pattern);
