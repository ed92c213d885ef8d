// The document's tool list: one record per distinct tool in use, merged by equality, with use
// counts, unique ids, the tool labels of the display and reports, and the datum of an operation.
#pragma once
#include <cstdint>

#include "document/operation_list.h"
// What the model calls of this module is declared in the model's narrow interface.
#include "model/from_document.h"

struct ToolListState {
  std::uint32_t lastStampedId;  // the id the last stamp handed out
  // Tool labels, per machine kind (bits 12-15 as an index).
  std::uint32_t labelLastId[16];
  unsigned labelCounter[16];
  char label[16];
};
extern ToolListState gTools;
void ToolListStateReset();  // tests

bool ToolRecordsEqual(const ToolRecord* a, const ToolRecord* b);
int CopyToolRecord(const ToolRecord* source, ToolRecord* target);
ToolRecord* FindToolRecord(std::uint32_t id);
// The id StampToolRecord gives for a calendar time: its halves swapped, or the next id that is not
// the last one handed out and not in the tool list.
std::uint32_t NewToolRecordId(std::uint32_t calendarTime);
// The tool-list side of AddToolRecord: merges with an equal record or appends a copy (either way
// the list record owns no outline). *appended tells whether a new copy was made without force.
ToolRecord* MergeToolRecord(ToolRecord* tool, int force, int* appended);
// Adds the tool, recording "tool added" for a new copy (the operation that uses it follows).
ToolRecord* AddToolRecord(ToolRecord* tool, int force);
// Unlinks the tool without freeing it (the undo entry owns it); unless noUndo, records "tool removed".
void RemoveToolRecord(ToolRecord* tool, int noUndo, int moreFollow);
void FreeToolList();

void GetToolPlacementDirection(Vec3* out);
int RebuildCurrentToolOutline();

// The label of an operation's tool ("P1  ", "B2  ", ...) and its alignment (0 top-left, 2 right,
// 8 bottom); a null tool resets the counters before a walk of the list.
const char* MakeToolLabel(const ToolRecord* tool, int* alignment);
void SetOperationDatum(int datum, PlacementRecord* placement);
int GetDatumPoint(const PlacementRecord* placement, FabricatorToolSize* size, const Vec3* direction, Vec3* out);
