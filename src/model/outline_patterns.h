// The pattern families that follow a tool's shape: arc nibbling, hits fitted along a length and the
// triangular step. The pattern code calls them for the tools whose pattern class asks for them.
#pragma once
#include "document/pattern.h"

struct OutlinePatternState {
  int triangleRow, triangleRowEnd;  // TriangularPatternStep and NextArcNibbleHit, reset by index 1
};
extern OutlinePatternState gOutlinePatterns;

int ArcNibbleLayout(PatternSpec* spec, const Vec2* extent, const ToolRecord* tool);
int NextArcNibbleHit(const PlacementRecord* placement, const ToolRecord* tool, Vec2* out, double* rotation,
                     int* index);
int FitHitsAlongLength(PatternSpec* spec, const Vec2* extent, const ToolRecord* tool);
int TriangularPatternStep(const PlacementRecord* placement, const ToolRecord* tool, Vec2* out, int* index);
