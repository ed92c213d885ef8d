// The page set-up with its dialog and settings, the Print and Print Setup dialogs, the header and
// footer, the two printers (a report's text and the part drawing), the Printing dialog and abort.
#pragma once
#include <ctime>

#include "platform/types.h"

constexpr int kPageLeft = 1116, kPageRight = 1117, kPageTop = 1118, kPageBottom = 1119;
constexpr int kPageHeader = 1114, kPageFooter = 1115;
constexpr int kPageFit = 1123, kPageScale = 1124, kPageScaleField = 1125, kPageScaleLabel = 1126;
constexpr int kPageCenter = 1120, kPagePrintSetup = 151;
constexpr int kPrintingText = 1058;
constexpr unsigned kTextUnableToPrint = 10014, kTextLineTooLong = 10015;
constexpr unsigned kTextNoRoomOnPage = 10070, kTextBadPrintScale = 10071;

struct PageSetup {
  double left, right, top, bottom;  // margins, inches
  char header[256], footer[256];
  int fit;
  double scale;
  int center;
};
extern PageSetup gPageSetup;

void LoadPageSetup();
void SavePageSetup();
int GetPageFit();
double GetPageLeftMargin();
double GetPageRightMargin();
double GetPageTopMargin();
double GetPageBottomMargin();
const char* GetPageHeader();
const char* GetPageFooter();

// File/Page Setup: 1 confirmed, 2 cancelled.
int DoPageSetup(HWND frame);
LRESULT PageSetupMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The process's one print dialog record; 0 when it cannot be made.
int InitPrintDlg();
// Print Setup (its DC in *dc when given, else deleted) and Print (page numbers offered or not):
// the common dialog's answer, 0 when cancelled.
int PrintSetupDialog(HWND owner, HDC* dc);
int PrintDialog(HWND owner, int pageNumbers);

// The six header and footer parts of at most 95 characters: header left, centre, right, footer
// left, centre, right. &L &C &R switch parts, &D &T the date and time, &F the title, &P the page.
enum { kHeaderLeft = 0, kHeaderCentre, kHeaderRight, kFooterLeft, kFooterCentre, kFooterRight, kHeaderParts };
struct HeaderFooterParts {
  char text[kHeaderParts][96];
  POINT anchor[kHeaderParts];
  int lineHeight;
};
extern HeaderFooterParts gHeaderFooter;
void ParseHeaderFooter(const char* title);
// The printable rectangle of the page in device units (or, mapped with an extent, in logical units
// 0..extent), the line height and the anchors; the header and footer parsed with the title.
void SetupPrintPage(HDC dc, RECT* out, int mapped, const SIZE* extent, const char* title);
void DrawHeaderFooter(HDC dc, int page);
// Whether a page is printed: all without a range, else from..to (to 0: to the end).
int PageInRange(int page, int ranged, int from, int to);

// 1 when printing failed or was cancelled, else 0 (also when the Print dialog was cancelled).
int PrintText(const char* text, const char* title);
int PrintPartDrawing(const char* title);

LRESULT PrintCancelMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
BOOL PrintAbortProc(HDC dc, int code);
HWND PrintingDialogWindow();  // the Printing dialog while a job runs, else null

// Tests: a fixed clock for &D and &T (0: the real one); back to the start-up state.
void SetPrintClockForTest(std::time_t when);
void ResetPrintingForTest();
