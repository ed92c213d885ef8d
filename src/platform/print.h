// Printer device contexts over QPrinter: each page is drawn by the layer's GDI into a page image
// (exact raster operations, as on the screen) and handed to the printer at EndPage. A PDF file stands
// for the printer when an output file is named (the tests print that way).
#pragma once
#include "platform/commdlg.h"
#include "platform/types.h"

struct DOCINFO {
  int cbSize;
  const char* lpszDocName;
  const char* lpszOutput;  // a PDF file in place of the printer, or NULL
  const char* lpszDatatype;
  DWORD fwType;
};

using ABORTPROC = BOOL (*)(HDC dc, int error);

constexpr int SP_ERROR = -1;
constexpr int SP_APPABORT = -2;
constexpr int SP_USERABORT = -3;

// A printer DC for `device` (NULL or "": the default printer) or, when `output` names a file, for a
// PDF printer writing it; the paper, orientation and resolution from `mode` when given (Letter,
// portrait, 300 per inch otherwise). GetDeviceCaps answers HORZRES/VERTRES (the printable area),
// LOGPIXELSX/Y, PHYSICALWIDTH/HEIGHT, PHYSICALOFFSETX/Y and HORZSIZE/VERTSIZE. NULL when there is no
// such printer.
HDC CreateDC(const char* driver, const char* device, const char* output, const DEVMODE* mode);
int StartDoc(HDC dc, const DOCINFO* info);  // > 0 on success
int StartPage(HDC dc);
int EndPage(HDC dc);  // calls the abort procedure; SP_APPABORT when it answers FALSE
int EndDoc(HDC dc);
int AbortDoc(HDC dc);  // nothing of the job is kept (a PDF file is removed)
int SetAbortProc(HDC dc, ABORTPROC proc);
