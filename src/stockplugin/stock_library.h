// The stock library's exports (bound by the program by ordinal) and the state one loaded
// library keeps: its stock kind, the Select Stock dialog's working record and its caller.
#pragma once
#include <cstdint>

#include "records/document_records.h"
#include "platform/types.h"

#define STOCK_EXPORT extern "C" __attribute__((visibility("default")))

// Ordinals 1 to 7, in the program's numbering.
STOCK_EXPORT int SpecifyStock(HWND owner, std::uint32_t stockLibraryId, StockRecord* record,
                              std::uint32_t stockSectionOffset, const char* helpPath, std::uint32_t units);
STOCK_EXPORT int ReadStockDefault(HWND owner, StockRecord* record, std::uint32_t stockSectionOffset);
STOCK_EXPORT int SaveStockDefault(const StockRecord* record);
STOCK_EXPORT int GetStockDescr(const StockRecord* record, char* buffer, std::uint32_t size);
STOCK_EXPORT int GetStockID(std::uint32_t* id, std::uint32_t* bitmapId);
STOCK_EXPORT BOOL DllMain(HINSTANCE module, DWORD reason, void* reserved);
STOCK_EXPORT int CheckStock(HWND owner, std::uint32_t stockLibraryId, StockRecord* record,
                            std::uint32_t stockSectionOffset, const char* helpPath, std::uint32_t units);

enum : int { kStockSheet = 0, kStockPlate = 1 };
#if defined(VL_STOCK_KIND_PLATE)
inline constexpr int kBuildStockKind = kStockPlate;
#else
inline constexpr int kBuildStockKind = kStockSheet;
#endif

// What SpecifyStock was given: the caller's record is replaced only on OK.
struct StockCaller {
  StockRecord* record;
  std::uint32_t stockLibraryId;
  const char* helpPath;
  std::uint32_t stockSectionOffset;
};

struct StockLibraryState {
  int kind;                      // 0 sheet, 1 plate; the Stock Type list changes it while loaded
  StockRecord working;           // the Select Stock dialog's record
  StockCaller caller;
  std::uint32_t startNominal;    // the working entry's nominal thickness at dialog start
  char numberFormat[16];         // "%8.4f" in inches, "%8.2f" in millimetres
};
extern StockLibraryState gStockLib;

// Back to a freshly attached library of this build: the build's kind, no dialog state, no
// module, owner or units (tests reset the library's code compiled into them with it).
void ResetStockLibrary();

// The kind's own values.
std::uint32_t KindStockLibraryId(int kind);  // 20001 sheet, 20002 plate
std::uint32_t KindSettingsSection(int kind); // string 18 "sheet" or 28 "plate"
std::uint32_t KindDimensionKey(int kind);    // string 22 "Sheet" or 27 "Plate"
bool KindListsThickness(int kind, std::uint32_t nominal);  // the Inventory's filter

// The blank's value: per-square-foot value x width Y x length X / 144, truncated into the
// record (held to the range of its field).
void ComputeBlankValue(StockRecord* record);

// The library's string `id` (its own table) into buffer.
const char* StockString(std::uint32_t id, char* buffer, int size);
