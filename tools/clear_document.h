// For tests and fuzz targets: the part document emptied between cases, as a new part starts: the
// operation and tool lists and the notes freed, stock, header, information and current tool zeroed.
#pragma once
#include <cstring>

#include "document/doc_header.h"
#include "document/operation_list.h"
#include "document/placement.h"
#include "document/tool_list.h"

inline void ClearDocumentForTest() {
  if (OperationList) ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
  FreeNotes();
  FreeToolList();
  OperationListStateReset();
  std::memset(&gStock, 0, sizeof gStock);
  std::memset(&gDocumentHeader, 0, sizeof gDocumentHeader);
  std::memset(&gDocumentInfo, 0, sizeof gDocumentInfo);
  std::memset(&CurrentTool, 0, sizeof CurrentTool);
  PlacementStateReset();
}
