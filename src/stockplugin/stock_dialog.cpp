// Select Stock: the part's stock chosen from the fabricator's inventory (type, material, alloy,
// a stocked size, the blank's width and length and the actual thickness), or kept as default.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "settings/dialog_helpers.h"
#include "filehelp/bounded_file.h"
#include "filehelp/trim_and_centre.h"
#include "stockplugin/stock_dialog.h"
#include "stockplugin/stock_fields.h"
#include "stockplugin/stock_library.h"
#include "stockplugin/stock_text_ids.h"
#include "filehelp/stock_section.h"

namespace {

constexpr std::uintptr_t kHelpTopic = 36;
constexpr double kMillimetresPerInch = 25.4;
// Factors on the nominal: an entry of 1250 is 0.125 inch, so an actual thickness from 0.11 to
// 0.13875 inch passes.
constexpr double kThinnest = 0.88, kThickest = 1.11;  // the actual thickness against the nominal

double Nominal(const StockRecord& r) { return r.size.nominalThickness * 0.0001; }

// A length in inches shown in the dialog's units and number format.
void ShowLength(HWND dialog, int id, double inches) {
  // The number format must already be set, which Initialise does before its first call here. Only
  // the text is converted: 2.5 inches reads 63.50 in millimetres, while the record stays in
  // inches.
  char text[64];
  std::snprintf(text, sizeof text, gStockLib.numberFormat, gStockFile.units ? inches * kMillimetresPerInch : inches);
  SetDlgItemText(dialog, id, text);
}

// Call this once the working size holds the newly chosen entry. A thickness typed for the previous
// entry could lie outside the new one's band, whereas the nominal itself is within it.
void ResetThickness(HWND dialog) {
  gStockLib.working.thickness = Nominal(gStockLib.working);
  ShowLength(dialog, kStockThicknessField, gStockLib.working.thickness);
}

// The actual thickness within its band about the nominal; a stock without a nominal thickness
// has no band and is refused.
int ValidateThickness(HWND dialog, double* thickness, int refocus) {
  double nominal = Nominal(gStockLib.working);
  // Without this test both bounds would be 0, and since a maximum of 0 means no bound, every
  // thickness from 0 up would pass.
  if (nominal <= 0.0) {
    RejectEditField(dialog, kStockThicknessField, refocus);
    return 0;
  }
  return ValidateEditValue(dialog, kStockThicknessField, nominal * kThinnest, nominal * kThickest, thickness, refocus);
}

// OK's and Save as Default's checks: the entry read again, the thickness, the blank's size.
bool CheckFields(HWND dialog) {
  StockRecord& w = gStockLib.working;
  // The size comes first because both later checks take their limits from it. The three dimensions
  // wait in locals, so a refused field leaves those in the working record as they were.
  if (!ReadSelectedSizeEntry(dialog, &w.size)) return false;
  double thickness = 0, width = 0, length = 0;
  if (!ValidateThickness(dialog, &thickness, 1)) return false;
  if (!ValidateBlankSize(dialog, Nominal(w), w.size.d2, w.size.d1, &width, &length, 1)) return false;
  w.thickness = thickness;
  w.width = width;
  w.length = length;
  return true;
}

// Runs `fill` over the fabricator file; false (nothing done) when it does not open.
template <typename Fill>
bool WithFabricator(Fill fill) {
  // A failed open has already shown its warning, so callers add none. The file is closed here once
  // fill returns; fill must neither close it nor keep the pointer.
  BoundedFile* file = OpenFabricatorForStock();
  if (!file) return false;
  fill(file);
  CloseBoundedFile(file);
  return true;
}

// The starting nominal stays the one from dialog start, so a change of material or alloy looks for
// the thickness nearest that one, not the last one picked.
void RefillInventory(HWND dialog, BoundedFile* file) {
  FillInventoryList(dialog, file, gStockLib.caller.stockSectionOffset, &gStockLib.working, gStockLib.startNominal);
}

BOOL Initialise(HWND dialog) {
  StockRecord& w = gStockLib.working;
  std::uint32_t offset = gStockLib.caller.stockSectionOffset;
  // Tries the file before any control is filled; when it does not open, the dialog ends with -1.
  if (!WithFabricator([](BoundedFile*) {})) {
    EndDialog(dialog, -1);
    return TRUE;
  }
  HWND type = GetDlgItem(dialog, kStockTypeList);
  char sheet[16], plate[16];
  // These two calls also fill the plate and sheet buffers, which the selection below compares
  // against.
  SendMessage(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StockString(kTextPlateName, plate, sizeof plate)));
  SendMessage(type, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(StockString(kTextSheetName, sheet, sizeof sheet)));
  SendMessage(type, CB_SELECTSTRING, static_cast<WPARAM>(-1),
              reinterpret_cast<LPARAM>(gStockLib.kind == kStockPlate ? plate : sheet));
  bool matched = true;
  if (gStockLib.caller.record->flags & StockSpecified) {
    // A stock already specified is taken as it is. Otherwise the defaults are read, and a result
    // of 0 still leaves the closest material in the working record.
    w = *gStockLib.caller.record;
  } else if (!ReadStockDefault(dialog, &w, offset)) {
    matched = false;
    char text[256], caption[64];
    MessageBox(dialog, StockString(kTextNoDefaultMatch, text, sizeof text),
               StockString(kTextWarningCaption, caption, sizeof caption), MB_OK | MB_ICONWARNING);
  }
  StockString(gStockFile.units ? kTextMillimetreNumberFormat : kTextInchNumberFormat, gStockLib.numberFormat,
              sizeof gStockLib.numberFormat);
  // Kept before the lists are filled, because filling the inventory overwrites the working size
  // with the entry it selects.
  gStockLib.startNominal = w.size.nominalThickness;
  bool filled = WithFabricator([&](BoundedFile* file) {
    ShowFabricatorName(file, GetDlgItem(dialog, kStockFabricatorText));
    // Material, then alloy, then inventory: the inventory lists the group of the chosen pair, and
    // the two combos may replace a name they do not have with their first line.
    FillMaterialCombo(dialog, file, offset, w.material.material);
    FillAlloyCombo(dialog, file, offset, w.material.alloy);
    RefillInventory(dialog, file);
    // The default's thickness need not suit the entry just selected, so its nominal replaces it,
    // after the refill has set the size.
    if (!matched) w.thickness = Nominal(w);
  });
  if (!filled) {
    EndDialog(dialog, -1);
    return TRUE;
  }
  ShowLength(dialog, kStockWidthField, w.width);
  ShowLength(dialog, kStockLengthField, w.length);
  ShowLength(dialog, kStockThicknessField, w.thickness);
  ComputeBlankValue(&w);
  // The caller's record gets this one value at once; its other fields change only in Confirm.
  gStockLib.caller.record->blankValue = w.blankValue;
  CenterDialog(dialog);
  return TRUE;
}

void Confirm(HWND dialog) {
  if (!CheckFields(dialog)) return;
  StockRecord* out = gStockLib.caller.record;
  *out = gStockLib.working;
  ComputeBlankValue(out);
  out->flags |= StockSpecified;
  // Taken from the current kind, since the type list may have changed it since the dialog opened.
  out->stockLibraryId = static_cast<std::uint16_t>(KindStockLibraryId(gStockLib.kind));
  EndDialog(dialog, 1);
}

void Command(HWND dialog, int id, int code) {
  StockRecord& w = gStockLib.working;
  std::uint32_t offset = gStockLib.caller.stockSectionOffset;
  switch (id) {
    case IDOK:
      if (code == BN_CLICKED) Confirm(dialog);
      return;
    case IDCANCEL:
      EndDialog(dialog, 2);
      return;
    case kStockSaveDefaultButton:
      // Saves only fields that pass the same checks as OK, and leaves the dialog open and the
      // caller's record alone.
      if (code == BN_CLICKED && CheckFields(dialog)) SaveStockDefault(&w);
      return;
    case IDHELP:
      if (code == BN_CLICKED) WinHelp(dialog, gStockLib.caller.helpPath, HELP_CONTEXT, kHelpTopic);
      return;
    case kStockMaterialList:
      if (code != CBN_SELCHANGE) return;
      TakeComboSelection(dialog, kStockMaterialList, w.material.material);
      if (WithFabricator([&](BoundedFile* file) {
            // The alloy list is rebuilt before the inventory, which depends on the alloy that ends
            // up chosen.
            FillAlloyCombo(dialog, file, offset, w.material.alloy);
            RefillInventory(dialog, file);
          }))
        ResetThickness(dialog);
      return;
    case kStockAlloyList:
      if (code != CBN_SELCHANGE) return;
      TakeComboSelection(dialog, kStockAlloyList, w.material.alloy);
      if (WithFabricator([&](BoundedFile* file) { RefillInventory(dialog, file); })) ResetThickness(dialog);
      return;
    case kStockInventoryList:
      if (code == LBN_SELCHANGE && ReadSelectedSizeEntry(dialog, &w.size)) ResetThickness(dialog);
      return;
    case kStockTypeList: {
      if (code != CBN_SELCHANGE) return;
      char plate[16];
      int kind = ComboSelection(dialog, kStockTypeList) == StockString(kTextPlateName, plate, sizeof plate) ? kStockPlate
                                                                                                        : kStockSheet;
      // Choosing the same type again keeps the selected entry and the typed thickness.
      if (kind == gStockLib.kind) return;
      // Set before the refill, whose filter depends on it: a nominal of 1500 is listed for sheet
      // only, 2000 for both, 3000 for plate only.
      gStockLib.kind = kind;
      WithFabricator([&](BoundedFile* file) { RefillInventory(dialog, file); });
      return;
    }
    case kStockWidthField:
    case kStockLengthField: {
      if (code != EN_KILLFOCUS) return;
      double v = 0;
      // A looser check than OK's, with a beep but no refocus as the focus is already moving. For a
      // 48 x 120 stock, 100 passes in either field here, but OK refuses 100 by 100. The value is
      // only shown again in the number format; CheckFields stores it.
      if (ValidateEditValue(dialog, id, w.thickness * 0.5, std::max(w.size.d1, w.size.d2), &v, 0))
        ShowLength(dialog, id, v);
      return;
    }
    case kStockThicknessField: {
      if (code != EN_KILLFOCUS) return;
      double v = 0;
      if (ValidateThickness(dialog, &v, 0)) ShowLength(dialog, id, v);
      return;
    }
  }
}

}  // namespace

LRESULT StockDimMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      return Initialise(dialog);
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      return DialogColorAnswer(message, wParam);
    case WM_COMMAND:
      Command(dialog, LOWORD(wParam), HIWORD(wParam));
      return TRUE;
  }
  (void)lParam;
  return FALSE;
}
