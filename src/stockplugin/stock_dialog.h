// The stock library's dialogs: Select Stock (STOCKDIM) with its lists, and the substitution
// question (SUB_QUERY) of a part whose stock the fabricator does not carry.
#pragma once
#include <cstdint>
#include <string>

#include "records/document_records.h"
#include "platform/types.h"

struct BoundedFile;

// Control ids of Select Stock.
enum : int {
  kStockMaterialList = 101,
  kStockInventoryList = 102,
  kStockWidthField = 103,
  kStockLengthField = 104,
  kStockSaveDefaultButton = 108,
  kStockAlloyList = 109,
  kStockFabricatorText = 1006,
  kStockTypeList = 1007,
  kStockThicknessField = 1009,
};

LRESULT StockDimMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The lists of Select Stock, filled from the stock section. The material and the alloy are
// chosen as given when the list has them, else the first line; the chosen text is written back
// (into a 32-byte field).
void FillMaterialCombo(HWND dialog, BoundedFile* file, std::uint32_t offset, char* material);
void FillAlloyCombo(HWND dialog, BoundedFile* file, std::uint32_t offset, char* alloy);
// Lists the entries of the first group of the chosen material and alloy that the stock kind
// admits, selects the one nearest the starting nominal thickness and copies the group's
// material record and that entry into the working record; an empty list disables OK.
void FillInventoryList(HWND dialog, BoundedFile* file, std::uint32_t offset, StockRecord* working,
                       std::uint32_t startNominal);
// The entry of the selected Inventory line, read again from the file; 0 when nothing is
// selected or the file does not open.
int ReadSelectedSizeEntry(HWND dialog, StockSizeEntry* entry);

// The selected line of a combo box, or "" when none.
std::string ComboSelection(HWND dialog, int id);
// The selected line into a 32-byte name field (31 characters and a NUL); nothing when none is.
void TakeComboSelection(HWND dialog, int id, char* field);

// An Inventory line: the thickness (and gauge when the group's gauge system names one), then
// the stock's size, d2 first, in inches or millimetres.
std::string InventoryLineText(const StockSizeEntry& entry, std::uint32_t gaugeSystem, std::uint32_t units);
// A stock size as "%d%s x %d%s" of d2 and d1 (or the one that is not 0), in the units.
std::string StockSizeText(std::uint32_t d2, std::uint32_t d1, std::uint32_t units);

// SUB_QUERY: 1 substitute (the proposal as it stands or as edited), 2 use anyway.
struct StockQuery {
  const char* message;
  StockRecord* proposal;
  std::uint32_t stockLibraryId;
  std::uint32_t stockSectionOffset;
  const char* helpPath;
  std::uint32_t units;
};
int QueryStockSubstitution(HWND owner, StockQuery* query);
LRESULT StockSubQueryMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
