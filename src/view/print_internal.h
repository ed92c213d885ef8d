// What the two printers share inside the view: the print state and the steps of a job.
#pragma once
#include <ctime>

#include "platform/commdlg.h"
#include "platform/types.h"

struct PrintState {
  PRINTDLG dlg;   // the one print dialog record, kept for the process
  int dlgReady;
  int aborted;    // set by the Printing dialog's Cancel
  HWND dialog;    // the Printing dialog while a job runs
  char jobTitle[80];
  std::time_t clock;  // tests: a fixed time for the header and footer
};
extern PrintState gPrint;

// The frame, which owns the print dialogs and is disabled while a job runs (null without one).
HWND PrintOwner();
// A page with no room between its margins, or a scale that is not above 0 (checkScale): refused
// with a message, 1.
int RefuseUnprintablePage(const RECT& page, int checkScale);
// The frame disabled, the abort flag cleared, the Printing dialog shown with the title.
void BeginPrintJob(const char* title);
// Unless cancelled: the frame enabled and the Printing dialog gone.
void EndPrintJob();
// The abort procedure installed and the job started with the title as its name; 0 on failure.
int StartPrintDoc(HDC dc, const char* title);
