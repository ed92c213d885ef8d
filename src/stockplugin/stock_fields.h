// The stock library's side of the fabricator file and its edit fields: finding and opening the
// file from the settings, and the range checks of the Select Stock dialog's fields.
#pragma once
#include <cstdint>

#include "platform/types.h"

struct BoundedFile;

// What the library knows of its caller: its own instance (whose strings name the settings and
// messages; set at attach), the owner window and units of the last SpecifyStock or CheckStock.
struct StockFileContext {
  HINSTANCE module;
  HWND owner;   // the owner of the warnings; a window that no longer exists is not used
  UINT units;   // 0 inches, 1 millimetres
};
extern StockFileContext gStockFile;

// The fabricator file named by the settings "directories"/"fabricator" and "vendors"/"Vendor"
// (read without creating them), open for reading; null after the warning when a setting is
// missing or the file does not open. The caller closes it.
BoundedFile* OpenFabricatorForStock();

// Field checks of the Select Stock dialog. A maximum of 0 is no bound.
int ReadEditValueInRange(HWND dialog, int fieldId, double minimum, double maximum, double* value, int refocus);
int ValidateEditValue(HWND dialog, int fieldId, double minimumInches, double maximumInches, double* valueInches,
                      int refocus);
int ValidateBlankSize(HWND dialog, double nominalInches, std::uint32_t d2, std::uint32_t d1, double* widthY,
                      double* lengthX, int refocus);
void RejectEditField(HWND dialog, int fieldId, int refocus);
