// The dialog code's shared record and helpers (never included outside src/platform).
#pragma once
#include <string>

#include "platform/dialog.h"
#include "platform/ui_internal.h"

struct DialogState : UiPart {
  bool modal = false;
  bool ended = false;
  bool initialising = false;
  bool closeGreyed = false;  // the system menu's Close is greyed: the user cannot close it
  LRESULT result = 0;
  HWND lastFocus = nullptr;  // the control that had the focus when the dialog was left
  int defId = 0;             // the default button: DM_SETDEFID, else the template's BS_DEFPUSHBUTTON
  HFONT font = nullptr;      // the template's font, when it names one
  QSize base;                // dialog base units in pixels
  HINSTANCE module = nullptr;
  std::string name;  // the template's name, or empty when named by id
  unsigned id = 0;
};

DialogState* Dialog(HWND hwnd);
// Puts the default frame on the focused push button, else on the dialog's default button.
void ShowDefaultFrame(HWND dialog);
// Gives a control the focus as the dialog's keys do (an edit's text is then all selected).
void FocusDialogControl(HWND dialog, HWND control);
// Runs the modal dialog's loop until EndDialog (or WM_QUIT); scripted answers play the user.
void RunModalLoop(HWND dialog);
// The test log of an answered dialog, just before it goes.
void NoteDialogAnswered(HWND dialog, LRESULT result);
// The system menu's Close of a dialog (PRINT_CANCEL greys it).
void GreyDialogClose(HWND dialog, bool greyed);
