// Test hooks of the UI: modal dialogs and context menus answered by script (so that no test waits
// for a person), the user's moves on controls (typing, choosing, pressing, closing), and a log.
// Inert unless a test sets them; VARENLOK_AUTOANSWER answers every dialog with Cancel (env_hooks.h).
#pragma once
#include <string>
#include <vector>

#include "platform/test_hooks.h"
#include "platform/types.h"

// A modal dialog waiting for the user: after WM_INITDIALOG and the show (round 0), and again each
// time its loop has nothing left to do while it is still open (round 1, 2, ...).
struct DialogCall {
  HWND dialog;
  const char* name;  // the template's name; "" for one named by id
  unsigned id;       // the template's id; 0 for one named by name
  int round;
};
// The hook plays the user: it may set the dialog's controls and press its buttons with the calls
// below. A dialog still open after 100 rounds ends with -1 (a test that forgot to answer).
using DialogHook = void (*)(const DialogCall& call, void* context);
void SetDialogHook(DialogHook hook, void* context);
// Without a hook: the next dialogs press these buttons in turn; when the script is used up (or
// the pressed button left the dialog open), Cancel is pressed.
void ScriptDialogButtons(std::vector<int> buttons);

// A context menu waiting for the user (TrackPopupMenu): the command chosen, 0 for none. A greyed
// or absent command chooses nothing.
using PopupMenuHook = UINT (*)(HMENU menu, HWND owner, void* context);
void SetPopupMenuHook(PopupMenuHook hook, void* context);

struct DialogRecord {
  std::string name;     // the template's name ("#id" for one named by id)
  std::string caption;  // the dialog's title as it ended
  long result;
};
const std::vector<DialogRecord>& DialogLog();
void ResetDialogsForTest();  // hook, script and log

// The user's moves. Each goes the way the user's would: the focus moves first (so a field may
// refuse to let it go), then the control changes and notifies. FALSE when the move did not happen
// (no such control, disabled, or the focus was refused).
BOOL TestPressButton(HWND dialog, int id);
BOOL TestTypeText(HWND dialog, int id, const char* text);  // replaces an edit's (or combo's) text
BOOL TestChooseItem(HWND dialog, int id, int index);       // list box or combo box selection
BOOL TestSetFocus(HWND dialog, int id);                     // a click into the control
BOOL TestCloseWindow(HWND hwnd);                            // the title bar's close box
// The user opens the menu bar's popups down to item `id` and clicks it: WM_INITMENU,
// WM_INITMENUPOPUP and WM_MENUSELECT as the menu opens; the command is posted when the item is
// enabled. FALSE when it is not in the window's menu or is greyed.
BOOL TestChooseMenuItem(HWND hwnd, UINT id);
// Destroys every menu and accelerator table and clears the popup hook.
void ResetMenusForTest();

// The open-file dialog waiting for the user: TRUE with *path (the name typed or chosen, relative to
// the dialog's directory or absolute) for Open, FALSE for Cancel. The layer then completes the name
// as for a real choice (default extension, the file must exist, the caller's buffer sizes).
struct FileDialogCall {
  HWND dialog;                 // the dialog as the program's hook saw it
  const char* initialDir;      // as the dialog opens in it
  std::vector<std::string> patterns;  // the chosen filter's patterns as the dialog matches them
  const char* defaultExtension;
};
using FileDialogHook = BOOL (*)(const FileDialogCall& call, std::string* path, void* context);
void SetFileDialogHook(FileDialogHook hook, void* context);

// The print or print set-up dialog waiting for the user: TRUE for OK with the printer chosen
// (a PDF file stands for it when outputFile is set) and, for printing, the pages; FALSE for Cancel.
struct PrintDialogAnswer {
  std::string outputFile;
  bool pageRange = false;
  int fromPage = 1;
  int toPage = 1;
  int copies = 1;
  bool landscape = false;
};
using PrintDialogHook = BOOL (*)(HWND owner, bool setup, PrintDialogAnswer* answer, void* context);
void SetPrintDialogHook(PrintDialogHook hook, void* context);

// The page a printer DC draws into now (between StartPage and EndPage).
BOOL TestReadPrinterPage(HDC printer, TestPixels* out);
// Ends every print job and clears the file and print dialog hooks.
void ResetPrintForTest();
