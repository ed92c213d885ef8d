// The document as its records would be stored, in one string: every operation (id, flags, tool id,
// placement image), every tool image and the stock image, after a rebuild. Equal strings: nothing changed.
#pragma once
#include <cstdint>
#include <string>

#include "document/operation_list.h"
#include "document/rebuild.h"
#include "document/tool_list.h"
#include "records/byte_image.h"
#include "records/document_records.h"
#include "records/placement_record.h"

inline std::string DocumentBytes() {
  RebuildModel(0, 1, 1);
  std::string bytes;
  std::uint8_t buffer[StockImage::kSize];
  for (ListNode* n = ListHead(OperationList); n; n = n->next) {
    const OperationRecord* op = OperationOf(n);
    PutLE32(buffer, op->operationId);
    PutLE32(buffer + 4, op->flags);
    PutLE32(buffer + 8, op->tool ? op->tool->id : 0);
    bytes.append(reinterpret_cast<char*>(buffer), 12);
    WritePlacementRecord(op->placement, buffer);
    bytes.append(reinterpret_cast<char*>(buffer), PlacementImage::kSize);
  }
  for (ListNode* n = ListHead(ToolList); n; n = n->next) {
    WriteToolRecord(static_cast<ToolRecord*>(n->data), buffer);
    bytes.append(reinterpret_cast<char*>(buffer), ToolImage::kSize);
  }
  WriteStockRecord(&gStock, buffer);
  bytes.append(reinterpret_cast<char*>(buffer), StockImage::kSize);
  return bytes;
}
