// The page set-up: margins, header, footer, fit or scale and centring, kept in the "page setup"
// settings, and the PAGESETUP dialog that edits them (margins shown in the display units).
#include <cstdio>
#include <cstring>
#include <iterator>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "settings/dialog_helpers.h"
#include "settings/environment.h"
#include "settings/store.h"
#include "settings/units.h"
#include "view/print.h"

// Keeps the page set-up in one global, which the dialog edits and the getters at the end hand out.
// LoadPageSetup fills it from the settings store and SavePageSetup writes it back, so the getters
// reflect the stored values only once it has been loaded. The dialog procedure copies the global
// into the controls at WM_INITDIALOG and passes commands on to Command. What is typed stays in the
// controls until OK has found every number valid; then the global is updated and saved in one go.
// Margins are held in inches whatever units the dialog shows.
PageSetup gPageSetup;

namespace {

constexpr unsigned kKeyLeft = 1701, kKeyRight = 1702, kKeyTop = 1703, kKeyBottom = 1704, kKeyHeader = 1705,
                   kKeyFooter = 1706, kKeyFit = 1707, kKeyScale = 1708, kKeyCenter = 1709;
constexpr unsigned kPageSetupHelp = 27;
const int kMarginIds[] = {kPageTop, kPageBottom, kPageLeft, kPageRight};  // the order OK checks them in
// OK, print set-up and help check the fields from their own commands, and Cancel drops the edits,
// so leaving a field for one of these needs no check of its own.
const int kExempt[] = {IDOK, IDCANCEL, kPagePrintSetup, IDHELP};

double ReadReal(unsigned key) {
  char text[64] = "";
  GetStrSetting(kSectionPageSetup, key, "1.0", text, sizeof text, 1);
  double v = 1.0;
  // Text that does not scan as a number gives 1.0, the same value as a missing key.
  return ScanDoubles(text, &v, 1) == 1 ? v : 1.0;
}

void WriteReal(unsigned key, double v) {
  char text[64];
  FormatFixed(text, sizeof text, v, 6, 4);
  PutStrSetting(kSectionPageSetup, key, text);
}

// Returns a pointer into the global, so a write through it takes effect at once. Any id other than
// left, right or top yields the bottom margin; pass margin ids only.
double* MarginOf(int id) {
  switch (id) {
    case kPageLeft: return &gPageSetup.left;
    case kPageRight: return &gPageSetup.right;
    case kPageTop: return &gPageSetup.top;
    default: return &gPageSetup.bottom;
  }
}

// One field's check: margins 0 to 100, the scale 0.001 to 1000.
int FieldGood(HWND dlg, int id, double* out) {
  char text[64] = "";
  ReadDialogText(dlg, id, text, sizeof text);
  double v = 0;
  // The limits apply to the number as typed, before Ok converts it: in metric units 100 means 100
  // mm, about 3.94 inches.
  int ok = id == kPageScaleField ? ParseRealField(text, 0.001, 1000, &v) : ParseRealField(text, 0, 100, &v);
  // Written even when the check fails, so a caller may use it only after a good result.
  if (out) *out = v;
  return ok;
}

// Stops at the first bad field and rejects that one alone. The scale is checked in fit mode too,
// because Ok stores it in either mode.
int ValidateAll(HWND dlg) {
  for (int id : {kPageTop, kPageBottom, kPageLeft, kPageRight, kPageScaleField}) {
    if (!FieldGood(dlg, id, nullptr)) {
      RejectDialogField(dlg, id);
      return 0;
    }
  }
  return 1;
}

void EnableScale(HWND dlg, int on) {
  EnableWindow(GetDlgItem(dlg, kPageScaleField), on);
  EnableWindow(GetDlgItem(dlg, kPageScaleLabel), on);
}

void Init(HWND dlg) {
  CenterOverFrame(dlg, 0);
  CheckDlgButton(dlg, kPageCenter, gPageSetup.center ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dlg, gPageSetup.fit ? kPageFit : kPageScale, BST_CHECKED);
  EnableScale(dlg, !gPageSetup.fit);
  for (int id : kMarginIds) {
    char text[64];
    if (GetUnits() == 1) {
      FormatMeasure(text, *MarginOf(id), kUnitMillimetre, 0);
    } else {
      FormatFixed(text, sizeof text, *MarginOf(id), 4, 2);
    }
    // Padding blanks at the front of the formatted number are skipped.
    const char* t = text;
    while (*t == ' ') ++t;
    SetDlgItemText(dlg, id, t);
  }
  SetDlgItemText(dlg, kPageHeader, gPageSetup.header);
  SetDlgItemText(dlg, kPageFooter, gPageSetup.footer);
  char scale[64];
  FormatFixed(scale, sizeof scale, gPageSetup.scale, 4, 2);
  SetDlgItemText(dlg, kPageScaleField, scale);
}

void Ok(HWND dlg) {
  // A bad field leaves the dialog open and the global untouched; past this point the results of
  // FieldGood need no second test.
  if (!ValidateAll(dlg)) return;
  // Brings margins back to inches: 25.4 typed in metric units is stored as 1.0.
  const double factor = GetUnits() == 1 ? kMillimetreToInch : 1.0;
  for (int id : kMarginIds) {
    double v = 0;
    FieldGood(dlg, id, &v);
    *MarginOf(id) = v * factor;
  }
  ReadDialogText(dlg, kPageHeader, gPageSetup.header, sizeof gPageSetup.header);
  ReadDialogText(dlg, kPageFooter, gPageSetup.footer, sizeof gPageSetup.footer);
  FieldGood(dlg, kPageScaleField, &gPageSetup.scale);
  gPageSetup.center = ReadDialogCheck(dlg, kPageCenter);
  gPageSetup.fit = ReadDialogCheck(dlg, kPageFit);
  SavePageSetup();
  EndDialog(dlg, 1);
}

void Command(HWND dlg, int id, int code) {
  switch (id) {
    case kPageLeft:
    case kPageRight:
    case kPageTop:
    case kPageBottom:
    case kPageScaleField:
      if (code == EN_KILLFOCUS && FieldCheckWanted(dlg, kExempt, static_cast<int>(std::size(kExempt))) &&
          !FieldGood(dlg, id, nullptr)) {
        RejectDialogField(dlg, id);
      }
      return;
    case kPageFit: EnableScale(dlg, 0); return;
    case kPageScale: EnableScale(dlg, 1); return;
    case kPagePrintSetup: {
      HDC dc = nullptr;
      if (PrintSetupDialog(dlg, &dc) && dc) {
        // The printer choice survives leaving this dialog, while the page fields are still dropped
        // by this button.
        SetDlgItemText(dlg, IDCANCEL, "&Close");
        DeleteDC(dc);  // only the printer choice is kept
      }
      ValidateAll(dlg);
      return;
    }
    case IDHELP:
      ShowDialogHelp(dlg, kPageSetupHelp);
      ValidateAll(dlg);
      return;
    case IDOK: Ok(dlg); return;
    case IDCANCEL: EndDialog(dlg, 2); return;
    default: return;
  }
}

}  // namespace

void LoadPageSetup() {
  PageSetup& p = gPageSetup;
  p.left = ReadReal(kKeyLeft);
  p.right = ReadReal(kKeyRight);
  p.top = ReadReal(kKeyTop);
  p.bottom = ReadReal(kKeyBottom);
  GetStrSetting(kSectionPageSetup, kKeyHeader, "", p.header, sizeof p.header, 1);
  GetStrSetting(kSectionPageSetup, kKeyFooter, "", p.footer, sizeof p.footer, 1);
  p.fit = GetIntSetting(kSectionPageSetup, kKeyFit, 0, 1);
  p.scale = ReadReal(kKeyScale);
  p.center = GetIntSetting(kSectionPageSetup, kKeyCenter, 1, 1);
}

// Margins go out in inches, so switching the display units leaves the stored values valid.
void SavePageSetup() {
  const PageSetup& p = gPageSetup;
  WriteReal(kKeyLeft, p.left);
  WriteReal(kKeyRight, p.right);
  WriteReal(kKeyTop, p.top);
  WriteReal(kKeyBottom, p.bottom);
  PutStrSetting(kSectionPageSetup, kKeyHeader, p.header);
  PutStrSetting(kSectionPageSetup, kKeyFooter, p.footer);
  PutIntSetting(kSectionPageSetup, kKeyFit, p.fit);
  WriteReal(kKeyScale, p.scale);
  PutIntSetting(kSectionPageSetup, kKeyCenter, p.center);
}

int GetPageFit() { return gPageSetup.fit; }
double GetPageLeftMargin() { return gPageSetup.left; }
double GetPageRightMargin() { return gPageSetup.right; }
double GetPageTopMargin() { return gPageSetup.top; }
double GetPageBottomMargin() { return gPageSetup.bottom; }
const char* GetPageHeader() { return gPageSetup.header; }
const char* GetPageFooter() { return gPageSetup.footer; }

// Gives 1 after OK and 2 after Cancel or the close box.
int DoPageSetup(HWND frame) { return static_cast<int>(RunDialog(frame, PageSetupMsgProc, "PAGESETUP", 0)); }

LRESULT PageSetupMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: Init(dlg); return TRUE;
    case WM_COMMAND: Command(dlg, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_CLOSE: EndDialog(dlg, 2); return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}
