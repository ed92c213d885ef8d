// The print and print set-up dialogs over QPrintDialog and QPageSetupDialog: the printer chosen is
// kept in DEVMODE and DEVNAMES blocks from one call to the next, and PD_RETURNDC makes its DC.
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QPrinter>
#include <QApplication>
#include <cstring>

#include "platform/print.h"
#include "platform/print_internal.h"
#include "platform/ui_internal.h"
#include "platform/ui_test_hooks.h"

// Turns a PRINTDLG into a printer choice and writes the result back into it. PrintDlg starts from
// the caller's DEVMODE block or the defaults, takes an answer from the test hook or from the Qt
// dialogs, and merges it into a local DEVMODE. Only after acceptance does Store write the caller's
// blocks, and CreateDC then uses the same settings when a DC is wanted. The hook in gPrint is the
// only state kept here between calls.
bool DialogAnswering();

namespace {

struct PrintDialogState {
  PrintDialogHook hook = nullptr;
  void* context = nullptr;
};
PrintDialogState gPrint;

// The same values ConfigurePrinter falls back on without a mode. The names stay empty, which
// selects the default printer and no file.
DEVMODE DefaultMode() {
  DEVMODE dm{};
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_LETTER;
  dm.dmCopies = 1;
  dm.dmPrintQuality = 300;
  return dm;
}

// Cuts the text to fit and always ends it: with size 32, a text of 40 bytes keeps 31. size must be
// at least 1, as size - 1 would wrap around.
void CopyText(char* out, std::size_t size, const std::string& text) {
  std::size_t n = std::min(size - 1, text.size());
  std::memcpy(out, text.data(), n);
  out[n] = '\0';
}

// The blocks the caller keeps: written in place, or made when it has none yet.
void Store(PRINTDLG* pd, const DEVMODE& dm) {
  // A block too small for a DEVMODE is replaced, so the caller must read the handle again after
  // the call.
  if (pd->hDevMode == nullptr || GlobalSize(pd->hDevMode) < sizeof(DEVMODE)) {
    if (pd->hDevMode != nullptr) GlobalFree(pd->hDevMode);
    pd->hDevMode = GlobalAlloc(GHND, sizeof(DEVMODE));
  }
  if (void* p = GlobalLock(pd->hDevMode)) {
    std::memcpy(p, &dm, sizeof dm);
    GlobalUnlock(pd->hDevMode);
  }
  std::string driver = "winspool", device = dm.dmDeviceName, output = dm.dmOutput;
  // Three strings with their ends follow the header. With the device "Laser" and no output that is
  // 8 + 5 + 0 + 3 = 16 bytes: the driver at 0, the device at 9 and the output at 15, counted from
  // the header's end.
  std::size_t size = sizeof(DEVNAMES) + driver.size() + device.size() + output.size() + 3;
  // Made anew each time because its size depends on the names; the old handle is dead afterwards.
  if (pd->hDevNames != nullptr) GlobalFree(pd->hDevNames);
  pd->hDevNames = GlobalAlloc(GHND, size);
  if (auto* p = static_cast<char*>(GlobalLock(pd->hDevNames))) {
    DEVNAMES dn{};
    dn.wDriverOffset = sizeof(DEVNAMES);
    dn.wDeviceOffset = static_cast<WORD>(dn.wDriverOffset + driver.size() + 1);
    dn.wOutputOffset = static_cast<WORD>(dn.wDeviceOffset + device.size() + 1);
    dn.wDefault = device.empty() ? 1 : 0;
    std::memcpy(p, &dn, sizeof dn);
    std::memcpy(p + dn.wDriverOffset, driver.c_str(), driver.size() + 1);
    std::memcpy(p + dn.wDeviceOffset, device.c_str(), device.size() + 1);
    std::memcpy(p + dn.wOutputOffset, output.c_str(), output.size() + 1);
    GlobalUnlock(pd->hDevNames);
  }
}

// The reverse of the paper choice in ConfigurePrinter; a size other than these is recorded as
// Letter.
short PaperOf(const QPageSize& size) {
  switch (size.id()) {
    case QPageSize::A4: return DMPAPER_A4;
    case QPageSize::Legal: return DMPAPER_LEGAL;
    default: return DMPAPER_LETTER;
  }
}

// The user's answer from the real dialogs.
bool AskQt(PRINTDLG* pd, DEVMODE* dm, PrintDialogAnswer* answer, std::string* device) {
  QPrinter printer(QPrinter::PrinterResolution);
  // Loads the current settings into the printer, so that the dialog opens with them.
  ConfigurePrinter(&printer, nullptr, nullptr, dm);
  HWND owner = TopLevelOf(LiveWindow(pd->hwndOwner) ? pd->hwndOwner : nullptr);
  QWidget* parent = owner != nullptr ? owner->widget : nullptr;
  bool ok = false;
  if (pd->Flags & PD_PRINTSETUP) {
    QPageSetupDialog dialog(&printer, parent);
    ok = dialog.exec() == QDialog::Accepted;
  } else {
    QPrintDialog dialog(&printer, parent);
    QAbstractPrintDialog::PrintDialogOptions options = QAbstractPrintDialog::PrintToFile;
    if (!(pd->Flags & PD_NOPAGENUMS)) options |= QAbstractPrintDialog::PrintPageRange;
    if (!(pd->Flags & PD_NOSELECTION)) options |= QAbstractPrintDialog::PrintSelection;
    if (pd->Flags & PD_COLLATE) options |= QAbstractPrintDialog::PrintCollateCopies;
    dialog.setOptions(options);
    // Page limits that are zero or reversed are not passed on, and the dialog keeps its own.
    if (pd->nMaxPage >= pd->nMinPage && pd->nMaxPage > 0) dialog.setMinMax(pd->nMinPage, pd->nMaxPage);
    ok = dialog.exec() == QDialog::Accepted;
  }
  // Cancelled: neither answer nor dm has been changed yet.
  if (!ok) return false;
  answer->outputFile = printer.outputFormat() == QPrinter::PdfFormat ? ToCp1252(printer.outputFileName()) : "";
  answer->pageRange = printer.printRange() == QPrinter::PageRange;
  answer->fromPage = printer.fromPage();
  answer->toPage = printer.toPage();
  answer->copies = printer.copyCount();
  answer->landscape = printer.pageLayout().orientation() == QPageLayout::Landscape;
  *device = ToCp1252(printer.printerName());
  // The paper goes straight into dm, while the other choices travel back through answer and device
  // and are merged by PrintDlg.
  dm->dmPaperSize = PaperOf(printer.pageLayout().pageSize());
  return true;
}

}  // namespace

void SetPrintDialogHook(PrintDialogHook hook, void* context) {
  gPrint.hook = hook;
  gPrint.context = context;
}

void ResetPrintDialogHook() { gPrint = PrintDialogState{}; }

BOOL PrintDlg(PRINTDLG* pd) {
  // Without an application object nothing can be shown, and this holds for the hook as well.
  if (pd == nullptr || pd->lStructSize != sizeof(PRINTDLG) || qApp == nullptr) return FALSE;
  DEVMODE dm = DefaultMode();
  // A smaller block cannot hold a full DEVMODE, so it is passed over and the defaults stand.
  if (pd->hDevMode != nullptr && GlobalSize(pd->hDevMode) >= sizeof(DEVMODE)) {
    if (void* p = GlobalLock(pd->hDevMode)) {
      std::memcpy(&dm, p, sizeof dm);
      GlobalUnlock(pd->hDevMode);
    }
  }
  // With this flag nothing is asked: the settings just read, or the defaults, are stored as they
  // are.
  if (!(pd->Flags & PD_RETURNDEFAULT)) {
    PrintDialogAnswer answer;
    // The answer starts as the present settings, so a hook needs to change only what it cares
    // about.
    answer.outputFile = dm.dmOutput;
    answer.copies = dm.dmCopies;
    answer.landscape = dm.dmOrientation == DMORIENT_LANDSCAPE;
    answer.fromPage = pd->nFromPage;
    answer.toPage = pd->nToPage;
    std::string device = dm.dmDeviceName;
    bool setup = (pd->Flags & PD_PRINTSETUP) != 0;
    HWND owner = TopLevelOf(LiveWindow(pd->hwndOwner) ? pd->hwndOwner : nullptr);
    // Remembers whether the owner was enabled; one the program had disabled itself must not come
    // back enabled.
    bool disabled = LiveWindow(owner) && IsWindowEnabled(owner);
    if (disabled) EnableWindow(owner, FALSE);
    bool ok = false;
    // The hook comes first. With no hook but DialogAnswering true, no dialog opens and ok stays
    // false, which counts as a cancel.
    if (gPrint.hook != nullptr) ok = gPrint.hook(pd->hwndOwner, setup, &answer, gPrint.context) != 0;
    else if (!DialogAnswering()) ok = AskQt(pd, &dm, &answer, &device);
    // The owner may have been destroyed while the dialog was up.
    if (disabled && LiveWindow(owner)) EnableWindow(owner, TRUE);
    // A cancel leaves before anything is written, so the caller's flags and blocks stay as they
    // were.
    if (!ok) return FALSE;
    CopyText(dm.dmOutput, sizeof dm.dmOutput, answer.outputFile);
    // A file takes the printer's place, so the device name is emptied; Store then marks the device
    // as the default.
    CopyText(dm.dmDeviceName, sizeof dm.dmDeviceName, answer.outputFile.empty() ? device : std::string());
    dm.dmOrientation = answer.landscape ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // At least one copy: an answer of 0 becomes 1.
    dm.dmCopies = static_cast<short>(std::max(1, answer.copies));
    if (!setup) {
      // Cleared first, so that a page range set by an earlier call does not survive an answer
      // without one.
      pd->Flags &= ~(PD_PAGENUMS | PD_SELECTION);
      if (answer.pageRange && !(pd->Flags & PD_NOPAGENUMS)) {
        pd->Flags |= PD_PAGENUMS;
        pd->nFromPage = static_cast<WORD>(answer.fromPage);
        pd->nToPage = static_cast<WORD>(answer.toPage);
      }
      pd->nCopies = static_cast<WORD>(dm.dmCopies);
    }
  }
  // Stored before the DC is made: when CreateDC fails the call returns FALSE, but the blocks
  // already hold the new choice.
  Store(pd, dm);
  if (pd->Flags & PD_RETURNDC) {
    pd->hDC = CreateDC(nullptr, dm.dmDeviceName, dm.dmOutput, &dm);
    if (pd->hDC == nullptr) return FALSE;
  }
  return TRUE;
}
