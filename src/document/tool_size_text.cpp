// The texts of a tool size: one entry of a fabricator tool's size list, and the size a tool record
// keeps, in the display units; the document's records read through the settings' measures.
#include "document/tool_size_text.h"

#include <cstring>
#include <string>

#include "records/document_records.h"
#include "records/fab_records.h"
#include "settings/units.h"

namespace {

struct ToolSizeTextState {
  char sizeEntry[128];   // ToolSizeEntryText's result
  char sizeReport[128];  // ToolSizeText's result
};
ToolSizeTextState gToolSizeText;

std::string SizeName(const FabricatorToolSize* entry) {
  return std::string(entry->name, strnlen(entry->name, sizeof entry->name));
}

// The text of a size: its name, or its sizes in millimetres joined by sep (brakeSep for a brake).
const char* SizeText(char* out, std::size_t outSize, std::uint32_t shapeWord, std::uint32_t dimensionCount,
                     bool brake, const FabricatorToolSize* entry, int units, const char* sep, const char* brakeSep) {
  std::string text;
  if (units == 0 || (shapeWord & 0x80000000u)) {
    text = SizeName(entry);
  } else if (dimensionCount > 0) {
    char first[kMeasureTextSize], second[kMeasureTextSize];
    FormatMeasure(first, entry->sizes[0] * 0.0001, kUnitMillimetre, 1);
    FormatMeasure(second, entry->sizes[1] * 0.0001, kUnitMillimetre, 1);
    text = first;
    bool both = dimensionCount > 2 || (dimensionCount == 2 && entry->sizes[0] != entry->sizes[1]);
    if (both) text += std::string(brake ? brakeSep : sep) + second;
  }
  std::size_t n = text.size() < outSize - 1 ? text.size() : outSize - 1;
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
  return out;
}

}  // namespace

const char* ToolSizeEntryText(const FabricatorTool* tool, int units, const FabricatorToolSize* entry) {
  if (!tool || !entry) return "";
  // The fabricator's tool type knows no machine: its code (the shape word's low 16 bits) tells a
  // brake tool, 20400 to 20498.
  std::uint32_t code = tool->shapeWord & 0xFFFFu;
  bool brake = code >= 20400 && code <= 20498;
  return SizeText(gToolSizeText.sizeEntry, sizeof gToolSizeText.sizeEntry, tool->shapeWord, tool->dimensionCount, brake, entry,
                  units, "  x ", "ra");
}

const char* ToolSizeText(const ToolRecord* record, int units) {
  if (!record) return "";
  bool brake = (record->machineKind & MachineKindMask) == MachineBrake;
  return SizeText(gToolSizeText.sizeReport, sizeof gToolSizeText.sizeReport, record->tool.shapeWord, record->tool.dimensionCount,
                  brake, &record->size, units, "    x ", "    ra ");
}
