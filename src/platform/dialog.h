// Dialogs built from a module's templates (platform/template_form.h): modal with a nested loop and
// the exact result of EndDialog, modeless with IsDialogMessage, and the calls on their items.
#pragma once
#include "platform/controls.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/types.h"
#include "platform/window.h"

// Template styles.
constexpr DWORD DS_ABSALIGN = 0x01;
constexpr DWORD DS_SYSMODAL = 0x02;
constexpr DWORD DS_SETFONT = 0x40;
constexpr DWORD DS_MODALFRAME = 0x80;
constexpr DWORD DS_NOIDLEMSG = 0x100;
constexpr DWORD DS_SETFOREGROUND = 0x200;
constexpr DWORD DS_CENTER = 0x800;

// More button ids.
constexpr int IDCLOSE = 8;
constexpr int IDHELP = 9;
constexpr int IDC_STATIC = -1;

// The dialog's window words (Get/SetWindowLongPtr): the result of a handled message, the dialog
// procedure, and a word for the program.
constexpr int DWLP_MSGRESULT = 0;
constexpr int DWLP_DLGPROC = 8;
constexpr int DWLP_USER = 16;
constexpr int DLGWINDOWEXTRA = 24;

constexpr UINT DM_GETDEFID = WM_USER + 0;
constexpr UINT DM_SETDEFID = WM_USER + 1;
constexpr WORD DC_HASDEFID = 0x534B;

// Runs the dialog of template `name` (a name or MAKEINTRESOURCE id) of `module` modally: the owner
// is disabled, the nested loop runs until EndDialog, and its result is returned exactly; -1 when
// the template is missing or the dialog could not be made. WM_INITDIALOG carries `param`.
LRESULT DialogBoxParam(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
inline LRESULT DialogBox(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc) {
  return DialogBoxParam(module, name, owner, proc, 0);
}
// Makes the dialog modeless (shown when its template says WS_VISIBLE); NULL when it cannot.
HWND CreateDialogParam(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param);
inline HWND CreateDialog(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc) {
  return CreateDialogParam(module, name, owner, proc, 0);
}
// Ends a modal dialog with `result` once its procedure returns (a modeless one is hidden).
BOOL EndDialog(HWND dialog, LRESULT result);
// The dialog's keys (Tab, Enter, Escape, arrows in a group) for a message of the dialog or its
// controls; dispatches the message and returns TRUE when it was the dialog's, FALSE otherwise.
BOOL IsDialogMessage(HWND dialog, MSG* msg);
// The dialog class's procedure: calls the dialog procedure, then does the default handling.
LRESULT DefDlgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// The item's text as a decimal number; *translated FALSE when it is not one (or out of range).
UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned);
BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
// Checks `check` and clears the others of first..last.
BOOL CheckRadioButton(HWND dialog, int first, int last, int check);
HWND GetNextDlgTabItem(HWND dialog, HWND control, BOOL previous);
HWND GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
// Dialog units to pixels for this dialog.
BOOL MapDialogRect(HWND dialog, RECT* rect);
LONG GetDialogBaseUnits();
