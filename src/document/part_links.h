// What opening and checking a part calls in the frame above the document: the current stock
// library (load by id, free, describe, check) and the frame's current library and machine.
#pragma once
#include <cstdint>

#include "records/document_records.h"

struct PartLinks {
  // Frees the current stock library (nothing when none is loaded).
  void (*freeStockLibrary)();
  // Loads the library of this StockLibraryId as the current one; 0 when it does not load.
  int (*loadStockLibrary)(std::uint16_t stockLibraryId);
  // GetStockDescr of the current library into out (size bytes with the NUL); 0 when none.
  int (*describeStock)(const StockRecord* stock, char* out, std::uint32_t size);
  // CheckStock of the current library on the copy, with the frame as owner, the copy's library
  // id, the stock section offset, the help file path and the units; 1 when it substituted.
  int (*checkStock)(StockRecord* copy, std::uint32_t stockSectionOffset);
  // The frame's state: the current stock library id and the current machine command.
  void (*setCurrentStockLibraryId)(std::uint16_t stockLibraryId);
  void (*setCurrentMachineCommand)(std::uint32_t command);
  // The help file the dialogs' Help buttons open.
  const char* (*helpFilePath)();
};

extern PartLinks gPartLinks;
