// The common dialogs: the open-file dialog (over a non-native QFileDialog, so that the program's hook
// can centre it and answer its Help button), and the print and print set-up dialogs over QPrinter.
#pragma once
#include "platform/global.h"
#include "platform/types.h"

using LPOFNHOOKPROC = std::uintptr_t (*)(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

struct OPENFILENAME {
  DWORD lStructSize;
  HWND hwndOwner;
  HINSTANCE hInstance;
  const char* lpstrFilter;  // pairs "text\0pattern;pattern\0", ending in an empty text
  char* lpstrCustomFilter;
  DWORD nMaxCustFilter;
  DWORD nFilterIndex;  // 1-based
  char* lpstrFile;     // in: the initial name; out: the chosen path
  DWORD nMaxFile;
  char* lpstrFileTitle;  // out: the name without its directory
  DWORD nMaxFileTitle;
  const char* lpstrInitialDir;
  const char* lpstrTitle;
  DWORD Flags;
  WORD nFileOffset;
  WORD nFileExtension;
  const char* lpstrDefExt;  // appended (after a dot) to a name given without one
  LPARAM lCustData;
  LPOFNHOOKPROC lpfnHook;
  const char* lpTemplateName;
};

constexpr DWORD OFN_READONLY = 0x00000001;
constexpr DWORD OFN_OVERWRITEPROMPT = 0x00000002;
constexpr DWORD OFN_HIDEREADONLY = 0x00000004;
constexpr DWORD OFN_NOCHANGEDIR = 0x00000008;
constexpr DWORD OFN_SHOWHELP = 0x00000010;
constexpr DWORD OFN_ENABLEHOOK = 0x00000020;
constexpr DWORD OFN_NOVALIDATE = 0x00000100;
constexpr DWORD OFN_PATHMUSTEXIST = 0x00000800;
constexpr DWORD OFN_FILEMUSTEXIST = 0x00001000;
constexpr DWORD OFN_CREATEPROMPT = 0x00002000;
// The open dialog's Help button; the hook gets WM_COMMAND with it.
constexpr int pshHelp = 1038;

// CommDlgExtendedError.
constexpr DWORD CDERR_GENERALCODES = 0x0000;
constexpr DWORD CDERR_STRUCTSIZE = 0x0001;
constexpr DWORD CDERR_INITIALIZATION = 0x0002;
constexpr DWORD PDERR_NODEFAULTPRN = 0x1008;
constexpr DWORD FNERR_INVALIDFILENAME = 0x3002;
constexpr DWORD FNERR_BUFFERTOOSMALL = 0x3003;

// TRUE when a file was chosen (the path and title filled in); FALSE for Cancel or an error
// (CommDlgExtendedError tells which). The filter's patterns match names without regard to case.
BOOL GetOpenFileName(OPENFILENAME* ofn);
DWORD CommDlgExtendedError();

// Print and print set-up. hDevMode and hDevNames carry the chosen printer from one call to the next
// (DEVMODE and DEVNAMES blocks of GlobalAlloc memory); PD_RETURNDC gives a printer DC for it.
struct PRINTDLG {
  DWORD lStructSize;
  HWND hwndOwner;
  HGLOBAL hDevMode;
  HGLOBAL hDevNames;
  HDC hDC;
  DWORD Flags;
  WORD nFromPage;
  WORD nToPage;
  WORD nMinPage;
  WORD nMaxPage;
  WORD nCopies;
  HINSTANCE hInstance;
  LPARAM lCustData;
};

constexpr DWORD PD_ALLPAGES = 0x00000000;
constexpr DWORD PD_SELECTION = 0x00000001;
constexpr DWORD PD_PAGENUMS = 0x00000002;
constexpr DWORD PD_NOSELECTION = 0x00000004;
constexpr DWORD PD_NOPAGENUMS = 0x00000008;
constexpr DWORD PD_COLLATE = 0x00000010;
constexpr DWORD PD_PRINTTOFILE = 0x00000020;
constexpr DWORD PD_PRINTSETUP = 0x00000040;
constexpr DWORD PD_NOWARNING = 0x00000080;
constexpr DWORD PD_RETURNDC = 0x00000100;
constexpr DWORD PD_RETURNDEFAULT = 0x00000400;
constexpr DWORD PD_SHOWHELP = 0x00000800;

// The printer a DEVMODE block names: our own record.
constexpr short DMORIENT_PORTRAIT = 1;
constexpr short DMORIENT_LANDSCAPE = 2;
constexpr short DMPAPER_LETTER = 1;
constexpr short DMPAPER_LEGAL = 5;
constexpr short DMPAPER_A4 = 9;
struct DEVMODE {
  char dmDeviceName[64];  // the printer's name; empty: the default printer
  short dmOrientation;
  short dmPaperSize;
  short dmCopies;
  short dmPrintQuality;  // pixels per inch of the printer DC (0: 300)
  char dmOutput[260];    // when set, the printer writes a PDF file here
};
struct DEVNAMES {
  WORD wDriverOffset;
  WORD wDeviceOffset;
  WORD wOutputOffset;
  WORD wDefault;
};

BOOL PrintDlg(PRINTDLG* pd);
