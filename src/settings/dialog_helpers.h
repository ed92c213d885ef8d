// What every dialog shares: the control-colour answer (transparent text on the button face), the
// rejection of a bad field and the kill-focus rule, running a modal dialog over the frame, centring, help.
#pragma once
#include "platform/types.h"

// Sets the text background to transparent and returns the button-face brush, made on the first
// call and kept for the rest of the run.
HBRUSH DialogCtlColor(HDC dc);
// A dialog procedure's answer to a control-colour message: the button-face brush for the dialog,
// its statics and its buttons; 0 (the layer's own colours) for anything else, edits and lists included.
LRESULT DialogColorAnswer(UINT message, WPARAM wParam);
// The procedure of a dialog made of an initialisation (given the creation parameter) and a command
// handler (control id, notification code): WM_INITDIALOG and WM_COMMAND go to them, WM_CLOSE is
// Cancel, and the control colours are answered as above.
LRESULT AnswerDialogMessage(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, void (*init)(HWND, LPARAM),
                            void (*command)(HWND, int, int));

// A bad field: it gets the focus back, the button whose press led to the check is let go (so its
// click is not delivered), its whole text is selected and the exclamation beep sounds. Returns 1.
int RejectDialogField(HWND dialog, int id);
// Whether the field that just lost the focus is to be checked: not when the focus went nowhere or
// to one of the `count` exempt controls of the dialog (OK, Cancel, Help, Save Settings...), and not
// while a rejection is moving the focus back (two bad fields would else take it from each other).
int FieldCheckWanted(HWND dialog, const int* exempt, int count);
// Whether the control `id` that just lost the focus is one of the `count` checked fields and is to be
// checked now (by the rule above).
int CheckedFieldLeft(HWND dialog, int id, const int* checked, int count, const int* exempt, int exemptCount);

// OK's answer: a result below 0 rejects field `bad`, any other ends the dialog with it.
void EndDialogOrReject(HWND dialog, int result, int bad);
// Save Settings' answer: a bad field is rejected, else the settings are kept and Cancel reads Close.
void SavedOrReject(HWND dialog, int bad);

// Runs the program's dialog template `templateName` modally with `proc`, owned by `owner` or,
// without one, by the frame; the result exactly as the dialog ended (-1 when it could not be made).
// Every modal dialog of the program goes through it.
LRESULT RunDialog(HWND owner, DLGPROC proc, const char* templateName, LPARAM param);
// Moves the dialog, keeping its size and Z order and without repainting, so that its centre lies on
// the centre of the frame's client area shifted down by verticalOffset; without a frame, over its
// owner, else the screen. Every dialog calls it at its initialisation.
void CenterOverFrame(HWND dialog, int verticalOffset);
// The dialog's Help button: its own help context.
void ShowDialogHelp(HWND dialog, unsigned context);

// Small accessors for the procedures: an edit's text into a fixed buffer, a box's 0/1.
void ReadDialogText(HWND dialog, int id, char* out, int size);
int ReadDialogCheck(HWND dialog, int id);
// Copies text into a field of `size` bytes, cut to size - 1 and always terminated.
void CopyFieldText(char* out, int size, const char* text);
// Shows or hides a control.
void ShowDialogItem(HWND dialog, int id, int show);

void ResetDialogHelpersForTest();
