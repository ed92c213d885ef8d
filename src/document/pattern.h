// Patterns: one operation standing for many hits of its tool (pair, quad, grid, array, nibbling
// along the extent). The pattern, its packing, the layout rules and the enumeration of instance positions.
#pragma once
#include <cstdint>

#include "records/document_records.h"
#include "kernel/vec.h"
// What the model calls of this module is declared in the model's narrow interface.
#include "model/from_document.h"

struct PatternState {
  PatternSpec current;
  // The instance enumerator, kept between calls of GetPatternInstance.
  Vec2 origin;         // the start point in the pattern plane
  Vec3 u, v, normal;   // the plane's axes and normal
  double planeOffset;  // normal . start
  int forward;         // serpentine direction
  int orientation;     // 1: the inner (fast) axis is U
  int triangleRow, triangleRowEnd;  // the inverted-triangle step
  unsigned lastCountU, lastCountV;  // the counts last confirmed in the PATTERN dialog (5 at start)
};
extern PatternState gPattern;
void PatternReset();  // single, last counts 5 (tests)

void SetPatternChoice(int choice);  // pattern button id - 21000
void CopyPatternToOperation(PlacementRecord* placement);
void PatternSpecOfPlacement(const PlacementRecord* placement, PatternSpec* out);
void PatternSpecToPlacement(const PatternSpec* pattern, PlacementRecord* placement);
// The number of instances GetPatternInstance yields for the placement worked by the tool (null: a
// tool without steps of its own). GetPatternCount asks it for the tool of the placement's operation.
int PatternInstanceCount(const PlacementRecord* placement, const ToolRecord* tool);

void PatternCountsByPitch(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool);
void RadiusNibbleLayout(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool);
double SpacingFromCount(unsigned count, double extent);
unsigned CountFromSpacing(double spacing, double extent);
double ExtentFromCountAndSpacing(unsigned count, double spacing);

// The plane a placement's pattern lies in: through its start, perpendicular to its negated
// direction (the unit normal), with the axes U and V.
void PatternPlaneOf(const PlacementRecord* placement, Vec3* normal, Vec3* u, Vec3* v);

void InvertedTrianglePatternStep(const PlacementRecord* placement, Vec2* offset, int* n);
