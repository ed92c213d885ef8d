// Patterns: one operation standing for many hits of its tool (pair, quad, grid, array, nibbling
// along the extent). The pattern, its packing, the layout rules and the enumeration of instance positions.
#pragma once
#include <cstdint>

#include "document/records.h"
#include "kernel/vec.h"

// The current pattern is a global; a placement record holds the same fields at its pattern offsets.
struct PatternSpec {
  std::uint16_t kind;     // 0 none, 1 single, 2 single along the extent, 3 and 4 grid, 5 and 6 array
  std::uint16_t subKind;  // the button's variant (0 single, 1 pair, 2 quad and grid, 3 array); carried
  std::uint32_t word;     // counts and modes, PackPatternWord
  double uSpacing;        // signed: the sign gives the direction along the pattern's axis
  double vSpacing;
  std::uint32_t nibbleWord;  // nibble overlap overrides: bits 0-15 U, 16-31 V (0: the environment's)
};

// Modes per axis.
enum : unsigned { PatternByCount = 0, PatternBySpacing = 1, PatternByCountAndSpacing = 2 };
inline constexpr unsigned kPatternMaxCount = 0x3fff;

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

std::uint32_t PackPatternWord(unsigned uMode, unsigned uCount, unsigned vMode, unsigned vCount);
unsigned PatternUCount(std::uint32_t word);
unsigned PatternUMode(std::uint32_t word);
unsigned PatternVCount(std::uint32_t word);
unsigned PatternVMode(std::uint32_t word);

void SetPatternChoice(int choice);  // pattern button id - 21000
unsigned GetPatternKind();
void SetPatternFromOperation(const PlacementRecord* placement);
void CopyPatternToOperation(PlacementRecord* placement);
void PatternSpecOfPlacement(const PlacementRecord* placement, PatternSpec* out);
void PatternSpecToPlacement(const PatternSpec* pattern, PlacementRecord* placement);
// The number of instances GetPatternInstance yields for the placement worked by the tool (null: a
// tool without steps of its own). GetPatternCount asks it for the tool of the placement's operation.
int PatternInstanceCount(const PlacementRecord* placement, const ToolRecord* tool);
int GetPatternCount(const PlacementRecord* placement);

// Lays the current pattern out for the tool and the extent (lengths along U and V), which a grid's
// counts and spacings may change. A new grid (1 x 1) asks for its counts in the PATTERN dialog when
// the caller is interactive (the user placing an operation); for any other caller (a file, a
// rebuild) it is a single. 0 when the user cancelled the PATTERN dialog, else 1.
int ApplyPattern(PatternSpec* out, Vec2* extent, const ToolRecord* tool, int interactive);

void PatternCountsByPitch(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool);
void RadiusNibbleLayout(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool);
// Size in ten-thousandths; an overlap of 0 takes the environment's "Nibble" percentage.
double NibblePitch(std::int32_t size, int overlap);
double SpacingFromCount(unsigned count, double extent);
// Hits of a step along a length: whole steps + 1, and one more for a remainder that is not zero
// (within the distance tolerance); 1 when the step is not a positive number. At most kPatternMaxCount.
unsigned HitCountAlong(double length, double step);
unsigned CountFromSpacing(double spacing, double extent);
double ExtentFromCountAndSpacing(unsigned count, double spacing);

// The plane a placement's pattern lies in: through its start, perpendicular to its negated
// direction (the unit normal), with the axes U and V.
void PatternPlaneOf(const PlacementRecord* placement, Vec3* normal, Vec3* u, Vec3* v);

// Steps through the instances: the caller sets *n = 0 and *rotation to the placement's rotation
// and calls until the result is 0.
int GetPatternInstance(const PlacementRecord* placement, const ToolRecord* tool, Vec3* point, double* rotation,
                       int* n, int* orientation);
void InvertedTrianglePatternStep(const PlacementRecord* placement, Vec2* offset, int* n);
