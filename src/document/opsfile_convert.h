// Conversion of the operations file's record bodies of file versions 0 to 3 into the current
// records, and the old tool-type table by tool code.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records/document_records.h"

enum : std::uint16_t {
  kRecordHeader = 0,
  kRecordIgnored1 = 1,
  kRecordInfo = 10,
  kRecordStock = 100,
  kRecordNote = 200,
  kRecordTool = 300,
  kRecordPlacement = 400,
  kRecordIgnored500 = 500,
  kRecordEnd = 65535,
};

// The body size a record of this type needs in this file version: the reader copies that many
// bytes. 2 (room for a checksum word) for the types it reads as any body; 0 for types it does
// not know.
std::size_t RequiredBodySize(std::uint16_t type, std::uint32_t version);

// Stock of versions 0 to 3. Version 0 keeps only bytes 0 to 71 (flags cut to bits 0 and 1);
// its material, alloy and properties come from the settings and are the caller's. Version 1
// scales properties 0 to 6 and 8 below 500 by 1000 and resets the stock-dimension blocks.
void ConvertStockRecord(std::uint32_t version, const std::uint8_t* body, StockRecord* out);
// Tool of versions 0 to 3; version 0 takes its type from the tool code. No outline is taken.
void ConvertToolRecord(std::uint32_t version, const std::uint8_t* body, ToolRecord* out);
// Placement of any version: below 3 the point blocks are stored without their first word; up to
// 3 the start and end points' third-axis code and offset are cleared.
void ConvertPlacementRecord(std::uint32_t version, const std::uint8_t* body, PlacementRecord* out);

// Type name, shape word and dimension count of an old tool code ("UNKNOWN TOOL" for others).
void SetToolTypeFromCode(ToolRecord* tool);
