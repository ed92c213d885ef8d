// The tool-outline helpers the document calls: the pattern families that follow a tool's shape (arc
// nibbling, hits fitted along a length, the triangular step) and the offset of a tool's datum.
#pragma once
#include "model/from_document.h"

struct OutlinePatternState {
  int triangleRow, triangleRowEnd;  // TriangularPatternStep and NextArcNibbleHit, reset by index 1
};
extern OutlinePatternState gOutlinePatterns;

int ArcNibbleLayout(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool);
int NextArcNibbleHit(const PlacementRecord* placement, const ToolRecord* tool, Vec2* out, double* rotation,
                     int* index);
int FitHitsAlongLength(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool);
// The datum's offset from the tool's centre, inches: 0 standard, 1 datum A, else datum B, each
// negated. 1 when the datum in use is not 0.
int GetToolOffsetVector(const ToolRecord* tool, std::uint32_t datumInUse, Vec3* out);
int TriangularPatternStep(const PlacementRecord* placement, const ToolRecord* tool, Vec2* out, int* index);
