// The instances of an operation's pattern, one outline at a time, for performing it on the model.
#pragma once

struct Curve3D;
struct PlacementRecord;

// Start with *index 0 and the operation's working outline (for grids and arrays: the tool's
// outline at the origin); 1 while there is an instance, with *outline that instance's outline
// (owned by the walk) and *index its number. At the end (0) *outline is the working outline again.
// A single gives one instance, its outline unchanged. The current tool is the pattern's tool.
int NextPatternInstance(const PlacementRecord* placement, Curve3D** outline, int* index);
void PatternInstancesReset();  // tests
