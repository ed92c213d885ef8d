// The stock library's functions as the program binds them by ordinal, and the module-internal
// calls of the tool bar's files on the listed libraries.
#pragma once
#include <cstdint>
#include <initializer_list>

#include "platform/types.h"

struct StockRecord;

enum : unsigned {
  kOrdinalSpecifyStock = 1,
  kOrdinalGetStockDescr = 4,
  kOrdinalGetStockId = 5,
  kOrdinalCheckStock = 7,
};
using SpecifyStockProc = int (*)(HWND, std::uint32_t, StockRecord*, std::uint32_t, const char*, std::uint32_t);
using GetStockDescrProc = int (*)(const StockRecord*, char*, std::uint32_t);
using GetStockIdProc = int (*)(std::uint32_t*, std::uint32_t*);
using CheckStockProc = int (*)(HWND, std::uint32_t, StockRecord*, std::uint32_t, const char*, std::uint32_t);

// The path listed under "Stock<slot>" of the machine's "stock" section; false when there is none.
bool ReadStockLibraryPath(int slot, char* out, std::uint32_t size);
// "Error reading stock libraries.\n<path>\n may have been moved or deleted." with the stop icon.
void ShowLibraryNotLoaded(HWND owner, const char* path);
// The library's GetStockID answer; 0 when it has no such function.
int AskStockId(HMODULE module, std::uint32_t* id, std::uint32_t* bitmapId);
// The current library (CurrentStockLibraryId) loaded as StockLibraryModule with every ordinal
// given, or refused with string 13 (null).
HMODULE LoadCurrentStockLibrary(HWND owner, std::initializer_list<unsigned> ordinals);
// GetStockDescr of the current library into out, terminated within size; 0 when none is loaded.
int DescribeStock(const StockRecord* stock, char* out, std::uint32_t size);
// CheckStock of the current library (owner the frame); 0 when none is loaded.
int CheckStockWithLibrary(StockRecord* copy, std::uint32_t stockSectionOffset);
// Pane 1 = the current library's description of the part's stock.
void ShowStockDescription();
