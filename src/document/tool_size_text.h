// The texts of a tool size in the display units: an entry of a fabricator tool's size list, and
// the size a tool record keeps, as the operations report shows it.
#pragma once

struct FabricatorTool;
struct FabricatorToolSize;
struct ToolRecord;

// The text of one size in a tool's size list (the size's name in English or for a named tool,
// else its one or two sizes in millimetres), and the same for the size a tool record keeps, as the
// operations report shows it. One static buffer each, valid until the next call.
const char* ToolSizeEntryText(const FabricatorTool* tool, int units, const FabricatorToolSize* entry);
const char* ToolSizeText(const ToolRecord* record, int units);
