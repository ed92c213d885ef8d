// The one check of an operation's tool and placement records that come from outside the program
// (an operations file, the clipboard): what a record must hold before an operation is made of it.
#pragma once
#include "records/document_records.h"

// A tool: a tool code, at most six dimensions, a finite direction that is not zero, a finite
// rotation. Its texts are fields (read with their size), so they need not end in a NUL.
bool IsToolRecordSound(const ToolRecord& tool);
// A placement: a name that ends within its field, an operation id, finite positions and offsets,
// a direction that is not zero, a known pattern kind and a pattern no larger than the PATTERN
// dialog can make.
bool IsPlacementRecordSound(const PlacementRecord& placement);
// Every offset and bend shift of a point is a number (a stock's dimension points too).
bool IsPlacementPointFinite(const PlacementPoint& point);
