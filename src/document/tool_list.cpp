// Tool list records: equality, copies, unique ids, merging, labels and datum points.
// A merged or appended list record never shares the caller's outline, so each outline has one owner.
#include "document/tool_list.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "document/document_links.h"
#include "document/snap.h"
#include "kernel/alloc.h"
#include "kernel/curve3d.h"
#include "platform/resource.h"

// Shared by id stamping and labelling; a reset clears the last stamped id together with the label
// counters.
ToolListState gTools = {};

void ToolListStateReset() { gTools = {}; }

// Id, use count and outlines take no part, so records that differ only in these are merged. The
// bounded comparison also handles a name that fills its array without a terminator.
bool ToolRecordsEqual(const ToolRecord* a, const ToolRecord* b) {
  return a->toolCode == b->toolCode && a->machineKind == b->machineKind &&
         std::strncmp(a->size.name, b->size.name, sizeof a->size.name) == 0 && VecEqual(&a->direction, &b->direction);
}

// The copy is shallow: both records then point to the same outline, which must be freed through
// only one of them. The result is 0 on every path and tells nothing about success.
int CopyToolRecord(const ToolRecord* source, ToolRecord* target) {
  if (!source) return 0;
  *target = *source;
  target->outline2 = nullptr;
  return 0;
}

ToolRecord* FindToolRecord(std::uint32_t id) {
  for (ListNode* n = ListHead(ToolList); n; n = n->next)
    if (static_cast<ToolRecord*>(n->data)->id == id) return static_cast<ToolRecord*>(n->data);
  return nullptr;
}

std::uint32_t NewToolRecordId(std::uint32_t calendarTime) {
  // Swapping the halves puts the fast-changing low bits on top: 0x12345678 becomes 0x56781234.
  std::uint32_t id = (calendarTime << 16) | (calendarTime >> 16);
  // Two stamps in one second would give two tools one id; the next free id is taken instead.
  while (id == 0 || id == gTools.lastStampedId || FindToolRecord(id)) ++id;
  gTools.lastStampedId = id;
  return id;
}

void StampToolRecord(ToolRecord* tool, int freeOutline) {
  tool->id = NewToolRecordId(static_cast<std::uint32_t>(std::time(nullptr)));
  // With a count of 0, MergeToolRecord refuses the record until a use has been counted.
  tool->useCount = 0;
  if (freeOutline) {
    CurveFree(tool->outline);
    tool->outline = nullptr;
  }
}

// Returns the list's record, not the caller's. Null means there was nothing to add (no tool, no
// tool code or no use) or that memory ran out.
ToolRecord* MergeToolRecord(ToolRecord* tool, int force, int* appended) {
  if (appended) *appended = 0;
  if (!tool || tool->toolCode == 0 || tool->useCount < 1) return nullptr;
  if (!force) {
    for (ListNode* n = ListHead(ToolList); n; n = n->next) {
      ToolRecord* found = static_cast<ToolRecord*>(n->data);
      if (!ToolRecordsEqual(found, tool)) continue;
      // The caller's record is updated first and then copied whole over the list's, so both end
      // with the list's id and the summed count: 3 uses in the list and 2 here give 5 in both.
      tool->id = found->id;
      tool->useCount += found->useCount;
      *found = *tool;
      found->outline = nullptr;  // the caller keeps its outline
      found->outline2 = nullptr;
      return found;
    }
  }
  if (!ToolList && !(ToolList = ListNew())) return nullptr;
  ToolRecord* copy = static_cast<ToolRecord*>(AllocMemory(sizeof(ToolRecord)));
  if (!copy) return nullptr;
  *copy = *tool;
  copy->outline = nullptr;
  copy->outline2 = nullptr;
  if (!ListAppend(ToolList, copy)) {
    FreeMemory(copy);
    return nullptr;
  }
  // A forced copy reports 0, so AddToolRecord makes no undo entry for it.
  if (appended) *appended = !force;
  return copy;
}

void FreeToolList() {
  // Only the records themselves are freed, which relies on list records owning no outline.
  ListFreeWith(ToolList, FreeMemory);
  ToolList = nullptr;
  // Called last, so that the callback finds the list already gone.
  if (gDocumentLinks.forgetToolBarToolIds) gDocumentLinks.forgetToolBarToolIds();
}

void GetToolPlacementDirection(Vec3* out) {
  const int view = gDocumentLinks.currentViewIndex ? gDocumentLinks.currentViewIndex() : 0;
  Vec3 d = {0, 0, 1};
  if (view != 0 && gDocumentLinks.viewDirection) gDocumentLinks.viewDirection(&d);
  // View 0, a missing link and a direction that cannot be normalised all fall back to +Z, which
  // makes the placement direction (0, 0, -1).
  if (view == 0 || !VecNormalize(&d, &d)) d = {0, 0, 1};
  VecNegate(&d, out);
}

// The label lives in one shared buffer that the next call overwrites, so copy it to keep it.
const char* MakeToolLabel(const ToolRecord* tool, int* alignment) {
  if (!tool) {
    ToolListStateReset();
    if (alignment) *alignment = 0;
    return "";
  }
  const unsigned kind = (tool->machineKind >> 12) & 0xF;
  // The number rises only when the id differs from the last one of this kind: punch ids 5, 5, 9, 5
  // read P1, P1, P2, P3. The test for 0 starts the count even for a tool whose id equals the
  // cleared 0.
  if (gTools.labelLastId[kind] != tool->id || gTools.labelCounter[kind] == 0) {
    gTools.labelLastId[kind] = tool->id;
    gTools.labelCounter[kind] += 1;
  }
  // Each machine kind keeps its own counter, so a punch after a drill still reads as a punch.
  unsigned formatId = 1030;
  const char* fallback = "%6d";
  int align = 0;
  switch (kind << 12) {
    case MachineBrake: formatId = 1027; fallback = "B%-3u"; align = 8; break;
    case MachinePunch: formatId = 1026; fallback = "P%-3u"; break;
    case MachineDrill: formatId = 1028; fallback = "D%-3u"; align = tool->toolCode == 20207 ? 2 : 0; break;
    default: break;
  }
  char format[16];
  if (LoadString(nullptr, formatId, format, sizeof format) == 0) std::snprintf(format, sizeof format, "%s", fallback);
  // The argument type must match the conversion in the format: signed for the default label,
  // unsigned for the others. A loaded format must therefore keep a single conversion of that kind.
  if (formatId == 1030)
    std::snprintf(gTools.label, sizeof gTools.label, format, static_cast<int>(gTools.labelCounter[kind]));
  else
    std::snprintf(gTools.label, sizeof gTools.label, format, gTools.labelCounter[kind]);
  if (alignment) *alignment = align;
  return gTools.label;
}

void SetOperationDatum(int datum, PlacementRecord* placement) {
  // Clearing both flags first leaves at most one set; a datum other than 1 or 2 leaves none.
  placement->flags &= ~(PlacementDatumA | PlacementDatumB);
  if (datum == 1) placement->flags |= PlacementDatumA;
  if (datum == 2) placement->flags |= PlacementDatumB;
}

// Besides the offset, this writes the datum into size->datumInUse, even when there is none and the
// offset is zero. Datum A wins if both flags are set.
int GetDatumPoint(const PlacementRecord* placement, FabricatorToolSize* size, const Vec3* direction, Vec3* out) {
  const int datum = (placement->flags & PlacementDatumA) ? 1 : ((placement->flags & PlacementDatumB) ? 2 : 0);
  VecZero(out);
  size->datumInUse = static_cast<std::uint32_t>(datum);
  if (!datum) return 0;
  Vec3 u, v;
  PlaneAxesFromNormal(direction, &u, &v);
  const std::int32_t* d = datum == 1 ? size->datumA : size->datumB;
  // Stored values count ten-thousandths, so 12500 becomes 1.25. The offset is turned by the
  // placement's rotation, in degrees, while still flat, and only then carried into space along u
  // and v.
  Vec2 offset = {d[0] * 0.0001, d[1] * 0.0001};
  if (placement->rotation != 0.0) Vec2Rotate(&offset, placement->rotation * 0.0174532925199433, &offset);
  VectorFromPlane2D(&offset, &u, &v, out);
  return datum;
}
