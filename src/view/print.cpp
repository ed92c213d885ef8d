// The print dialog record shared by Print and Print Setup, the header and footer codes, the
// printable page, the Printing dialog with its abort procedure, and the part drawing on one page.
#include "view/print.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "document/document_links.h"
#include "platform/commdlg.h"
#include "platform/dialog.h"
#include "platform/error.h"
#include "platform/gdi.h"
#include "platform/global.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/print.h"
#include "platform/window.h"
#include "settings/dialog_helpers.h"
#include "settings/display.h"
#include "settings/store.h"
#include "view/print_internal.h"
#include "view/render.h"
#include "view/view_frame_links.h"
#include "view/view_setup.h"

// Carries out the printing steps shared by the report printer and the part drawing, and prints the
// part drawing itself. Two globals hold the state: gPrint has the dialog record, the Printing
// dialog and the abort flag, and gHeaderFooter has the parsed texts, their anchors and the line
// height. A job takes its DC from PrintDialog, and SetupPrintPage must run before
// DrawHeaderFooter, which only reads what it left behind. BeginPrintJob precedes StartPrintDoc,
// whose abort procedure feeds messages to the dialog just created. EndPrintJob closes up, unless a
// cancel has already done so.
HeaderFooterParts gHeaderFooter;
PrintState gPrint;

namespace {

// Stops at n characters, at the terminator or when the part holds 95, so an overlong text is cut
// and does not run into the next part.
void AppendPart(char* part, const char* text, std::size_t n) {
  std::size_t len = std::strlen(part);
  while (n-- > 0 && *text && len < sizeof gHeaderFooter.text[0] - 1) part[len++] = *text++;
  part[len] = '\0';
}

// One of the two texts into its three parts (left, centre, right at first), date and time from
// the standard library's text of the local time ("Sat Jan  2 10:04:05 1998\n").
void ParseInto(const char* text, int first, const char* title, const char* stamp) {
  // Text that comes before any switch code goes to the centre part.
  int part = first + 1;
  for (const char* c = text; c && *c; ++c) {
    // An ampersand at the very end has no code after it and is kept as an ordinary character.
    if (*c != '&' || c[1] == '\0') {
      AppendPart(gHeaderFooter.text[part], c, 1);
      continue;
    }
    char code = *++c;
    // Lower case codes are folded to upper case, so &d works like &D.
    switch (code >= 'a' && code <= 'z' ? code - 32 : code) {
      case 'L': part = first; break;
      case 'C': part = first + 1; break;
      case 'R': part = first + 2; break;
      case 'D': {
        // Day, month and year are cut from fixed columns: the stamp shown above gives " 2 Jan
        // 1998".
        std::string date = std::string(stamp + 8, 2) + " " + std::string(stamp + 4, 3) + " " + std::string(stamp + 20, 4);
        AppendPart(gHeaderFooter.text[part], date.c_str(), date.size());
        break;
      }
      case 'T': AppendPart(gHeaderFooter.text[part], stamp + 11, 8); break;
      case 'F': AppendPart(gHeaderFooter.text[part], title ? title : "", 255); break;
      // The page number is not known while parsing, so a marker stays in the text for WithPage to
      // fill in as each page is drawn.
      case 'P': AppendPart(gHeaderFooter.text[part], "&p", 2); break;
      // An unknown code leaves its own character without the ampersand, so "&&" prints one "&".
      default: AppendPart(gHeaderFooter.text[part], c, 1); break;
    }
  }
}

// A part with "&p" replaced by the page number.
std::string WithPage(const char* text, int page, int replace) {
  std::string s = text;
  if (!replace) return s;
  for (std::size_t at = s.find("&p"); at != std::string::npos; at = s.find("&p", at)) {
    std::string n = std::to_string(page);
    s.replace(at, 2, n);
    at += n.size();
  }
  return s;
}

}  // namespace

HWND PrintOwner() { return gViewFrameLinks.frameWindow ? gViewFrameLinks.frameWindow() : nullptr; }

int InitPrintDlg() {
  // Filled only once, so the printer handles the common dialog leaves in the record carry over
  // from Print Setup to the next Print.
  if (!gPrint.dlgReady) {
    std::memset(&gPrint.dlg, 0, sizeof gPrint.dlg);
    gPrint.dlg.lStructSize = sizeof gPrint.dlg;  // the layer's record
    gPrint.dlg.nFromPage = gPrint.dlg.nMinPage = 1;
    gPrint.dlg.nToPage = gPrint.dlg.nMaxPage = 9999;
    gPrint.dlg.nCopies = 1;
    gPrint.dlgReady = 1;
  }
  return 1;
}

int PrintSetupDialog(HWND owner, HDC* dc) {
  if (!InitPrintDlg()) return 0;
  gPrint.dlg.hwndOwner = owner;
  gPrint.dlg.hDC = nullptr;
  gPrint.dlg.Flags = PD_PRINTSETUP | PD_RETURNDC;
  int r = PrintDlg(&gPrint.dlg);
  // With dc given, the caller becomes the owner of the DC and has to delete it.
  if (dc) {
    *dc = gPrint.dlg.hDC;
  } else if (gPrint.dlg.hDC) {
    DeleteDC(gPrint.dlg.hDC);
  }
  gPrint.dlg.hDC = nullptr;
  return r;
}

// Leaves the DC in gPrint.dlg.hDC; the caller takes it out, clears the field and deletes the DC
// when done.
int PrintDialog(HWND owner, int pageNumbers) {
  if (!InitPrintDlg()) return 0;
  PRINTDLG& pd = gPrint.dlg;
  pd.hwndOwner = owner;
  pd.hDC = nullptr;
  // The dialog writes the user's range back into the record, so the range is reset for each call;
  // nCopies is left as it was.
  pd.nFromPage = pd.nMinPage = 1;
  pd.nToPage = pd.nMaxPage = 9999;
  pd.Flags = PD_RETURNDC | PD_COLLATE | PD_NOSELECTION | (pageNumbers ? 0 : PD_NOPAGENUMS);
  return PrintDlg(&pd);
}

void ParseHeaderFooter(const char* title) {
  // AppendPart adds to what is already there, so without this a second call for the same job would
  // double the texts.
  std::memset(gHeaderFooter.text, 0, sizeof gHeaderFooter.text);
  std::time_t now = gPrint.clock ? gPrint.clock : std::time(nullptr);
  char stamp[32] = "";
  std::strftime(stamp, sizeof stamp, "%a %b %e %H:%M:%S %Y", std::localtime(&now));  // asctime's form
  ParseInto(GetPageHeader(), kHeaderLeft, title, stamp);
  ParseInto(GetPageFooter(), kFooterLeft, title, stamp);
}

void SetupPrintPage(HDC dc, RECT* out, int mapped, const SIZE* extent, const char* title) {
  RECT r;
  if (mapped && extent) {
    r = {0, 0, extent->cx, extent->cy};
  } else {
    int px = GetDeviceCaps(dc, LOGPIXELSX), py = GetDeviceCaps(dc, LOGPIXELSY);
    int ox = GetDeviceCaps(dc, PHYSICALOFFSETX), oy = GetDeviceCaps(dc, PHYSICALOFFSETY);
    // Margins count from the paper's edge but device coordinates from the corner of the printable
    // area, hence the offset taken off. At 600 dpi with an offset of 100, a 1 inch margin puts top
    // at 500.
    r.top = static_cast<LONG>(GetPageTopMargin() * py) - oy;
    r.bottom = GetDeviceCaps(dc, PHYSICALHEIGHT) - static_cast<LONG>(GetPageBottomMargin() * py) - oy;
    r.left = static_cast<LONG>(GetPageLeftMargin() * px) - ox;
    r.right = GetDeviceCaps(dc, PHYSICALWIDTH) - static_cast<LONG>(GetPageRightMargin() * px) - ox;
  }
  // Measures the font selected at this moment, so a caller that changes the font has to call this
  // function again.
  TEXTMETRIC tm{};
  GetTextMetrics(dc, &tm);
  gHeaderFooter.lineHeight = tm.tmHeight + tm.tmExternalLeading;
  LONG mid = (r.left + r.right) / 2;
  const POINT anchors[kHeaderParts] = {{r.left, r.top},    {mid, r.top},    {r.right, r.top},
                                       {r.left, r.bottom}, {mid, r.bottom}, {r.right, r.bottom}};
  std::memcpy(gHeaderFooter.anchor, anchors, sizeof anchors);
  ParseHeaderFooter(title);
  SetBkMode(dc, TRANSPARENT);
  *out = r;
}

void DrawHeaderFooter(HDC dc, int page) {
  // Header text stands on the top edge and footer text hangs from the bottom edge, which puts both
  // outside the body rectangle.
  static const UINT kAlign[kHeaderParts] = {TA_BOTTOM | TA_LEFT, TA_BOTTOM | TA_CENTER, TA_BOTTOM | TA_RIGHT,
                                            TA_TOP | TA_LEFT,    TA_TOP | TA_CENTER,    TA_TOP | TA_RIGHT};
  UINT old = SetTextAlign(dc, TA_TOP | TA_LEFT);
  for (int i = 0; i < kHeaderParts; ++i) {
    if (!gHeaderFooter.text[i][0]) continue;
    std::string s = WithPage(gHeaderFooter.text[i], page, i != kHeaderLeft || page != 0);
    SetTextAlign(dc, kAlign[i]);
    TextOut(dc, gHeaderFooter.anchor[i].x, gHeaderFooter.anchor[i].y, s.c_str(), static_cast<int>(s.size()));
  }
  SetTextAlign(dc, old);
}

// For a range of 2 to 4, pages 1 and 5 give 0; from 3 to 0 accepts page 3 and all after it.
int PageInRange(int page, int ranged, int from, int to) {
  if (!ranged) return 1;
  return page >= from && (to == 0 || page <= to);
}

LRESULT PrintCancelMsgProc(HWND dlg, UINT message, WPARAM, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterOverFrame(dlg, 0);
      char text[80] = "";
      GetDlgItemText(dlg, kPrintingText, text, sizeof text);
      std::size_t n = std::strlen(text);
      std::snprintf(text + n, sizeof text - n, "%s", gPrint.jobTitle);  // cut at 79 characters
      SetDlgItemText(dlg, kPrintingText, text);
      EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
      return TRUE;
    }
    case WM_COMMAND:
      // Any command counts as a cancel, whatever its id. The frame is enabled before the dialog is
      // destroyed, because Windows will not activate a disabled owner and could bring another
      // program's window forward.
      gPrint.aborted = 1;
      if (HWND frame = PrintOwner()) EnableWindow(frame, TRUE);
      DestroyWindow(dlg);
      gPrint.dialog = nullptr;
      return TRUE;
    default: return FALSE;
  }
}

// GDI calls this during the job. The Printing dialog is modeless, so its messages have to be
// pumped here for Cancel to get through. The flag is tested before each message, which ends the
// loop right after a cancel, and returning FALSE tells GDI to stop the job.
BOOL PrintAbortProc(HDC, int) {
  MSG msg;
  while (!gPrint.aborted && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (gPrint.dialog && IsDialogMessage(gPrint.dialog, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  return !gPrint.aborted;
}

HWND PrintingDialogWindow() { return gPrint.dialog; }

int RefuseUnprintablePage(const RECT& r, int checkScale) {
  unsigned text = 0;
  if (r.right <= r.left || r.bottom <= r.top) text = kTextNoRoomOnPage;
  // The scale does not matter when the drawing is fitted to the page. The negated comparison also
  // refuses a scale that is not a number.
  if (!text && checkScale && !GetPageFit() && !(gPageSetup.scale > 0)) text = kTextBadPrintScale;
  if (!text) return 0;
  ShowErrorMessage(text);
  return 1;
}

void BeginPrintJob(const char* title) {
  if (HWND frame = PrintOwner()) EnableWindow(frame, FALSE);
  gPrint.aborted = 0;
  // Has to be filled before CreateDialog, which sends WM_INITDIALOG, where the title is read,
  // before it returns.
  std::snprintf(gPrint.jobTitle, sizeof gPrint.jobTitle, "%s", title ? title : "");
  gPrint.dialog = CreateDialog(nullptr, "Print_Cancel", PrintOwner(), PrintCancelMsgProc);
}

// The abort flag stays set after a cancel, so callers can still test it afterwards; the next
// BeginPrintJob clears it.
void EndPrintJob() {
  if (gPrint.aborted) return;  // the Printing dialog has gone and given the frame back
  if (HWND frame = PrintOwner()) EnableWindow(frame, TRUE);
  if (gPrint.dialog) DestroyWindow(gPrint.dialog);
  gPrint.dialog = nullptr;
}

int StartPrintDoc(HDC dc, const char* title) {
  SetAbortProc(dc, PrintAbortProc);
  DOCINFO info{};
  info.cbSize = sizeof info;
  info.lpszDocName = title;
  return StartDoc(dc, &info) > 0;
}

int PrintPartDrawing(const char* title) {
  if (!PrintDialog(PrintOwner(), 0)) return 0;
  HDC dc = gPrint.dlg.hDC;
  // The DC leaves the record here; from now on this function owns it and deletes it on each way
  // out.
  gPrint.dlg.hDC = nullptr;
  if (!dc) return 0;
  RECT page;
  // This first pass serves the margin check, so a page without room is refused before a dialog
  // opens or a job starts.
  SetupPrintPage(dc, &page, 0, nullptr, title);
  if (RefuseUnprintablePage(page, 1)) {
    DeleteDC(dc);
    return 1;
  }
  std::string shown = title ? title : "";
  if (!shown.empty() && shown.back() == '*') shown.pop_back();  // the modified mark
  BeginPrintJob(shown.c_str());
  int failed = 0;
  HFONT font = nullptr;
  HGDIOBJ oldFont = nullptr;
  if (!StartPrintDoc(dc, title)) {
    failed = 1;
  } else {
    font = CreateFont(0, 0, 0, 0, 400, 0, 0, 0, 0, OUT_DEVICE_PRECIS, 0, PROOF_QUALITY, VARIABLE_PITCH | FF_SWISS,
                      nullptr);
    oldFont = SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    // Repeated because the new font changes the line height; the rectangle is still in device
    // units, as the camera set-up below takes it.
    SetupPrintPage(dc, &page, 0, nullptr, title);
    SetPrintMetrics(dc, page.left, page.top, page.right, page.bottom);
    SetupPrintCamera(dc, page.left, page.top, page.right, page.bottom, gPageSetup.scale, gPageSetup.center,
                     gPageSetup.fit);
    // From here on positions are logical: the window extent serves as the clip rectangle for the
    // model and then as the frame for the header and footer anchors.
    SIZE extent{};
    GetWindowExtEx(dc, &extent);
    IntersectClipRect(dc, 0, 0, extent.cx, extent.cy);
    SetupPrintPage(dc, &page, 1, &extent, title);
    if (StartPage(dc) <= 0) {
      failed = 1;
    } else {
      TEXTMETRIC tm{};
      GetTextMetrics(dc, &tm);
      int width = static_cast<int>(gDisplay.lineThickness * 0.0254 / GetDeviceCaps(dc, HORZSIZE) * extent.cy);
      DrawPartModel(dc, 1, width, 0, tm.tmHeight + tm.tmExternalLeading, font);
      // The header and footer lie outside the clip rectangle and would be cut away if it were
      // still in force.
      SelectClipRgn(dc, nullptr);
      DrawHeaderFooter(dc, 0);
      if (EndPage(dc) <= 0) failed = 1;
    }
    SelectClipRgn(dc, nullptr);
    if (!failed && EndDoc(dc) <= 0) failed = 1;
  }
  // What the user cancelled is no printer error.
  if (failed && !gPrint.aborted) {
    char text[64];
    std::snprintf(text, sizeof text, "Printer error 0x%08X occurred.", static_cast<unsigned>(GetLastError()));
    MessageBox(PrintOwner(), text, "Print", MB_OK);
  }
  EndPrintJob();
  RestoreScreenView();
  // The font is null when the job never started. Otherwise it must be deselected before it can be
  // deleted, and the DC has to outlive that step.
  if (font) {
    SelectObject(dc, oldFont);
    DeleteObject(font);
  }
  DeleteDC(dc);
  if (HWND view = gDocumentLinks.partViewWindow ? gDocumentLinks.partViewWindow() : nullptr) {
    InvalidateRect(view, nullptr, TRUE);
    UpdateWindow(view);
  }
  return failed || gPrint.aborted;
}

void SetPrintClockForTest(std::time_t when) { gPrint.clock = when; }

// The two handles are freed first, since clearing the record would lose them. Clearing also resets
// dlgReady, so the next InitPrintDlg fills the record afresh.
void ResetPrintingForTest() {  // the layer's reset has taken the windows
  if (gPrint.dlg.hDevMode) GlobalFree(gPrint.dlg.hDevMode);
  if (gPrint.dlg.hDevNames) GlobalFree(gPrint.dlg.hDevNames);
  gPrint = PrintState{};
  gHeaderFooter = HeaderFooterParts{};
  gPageSetup = PageSetup{1, 1, 1, 1, "", "", 0, 1, 1};
}
