// A report's text on paper: cut into paragraphs at each line feed, word-wrapped across the page,
// page by page with the header and footer, only the pages of the chosen range drawn.
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/gdi.h"
#include "platform/print.h"
#include "settings/store.h"
#include "view/print.h"
#include "view/print_internal.h"

namespace {

std::vector<std::string> Paragraphs(const char* text) {
  std::vector<std::string> out;
  std::string cur;
  for (const char* c = text ? text : ""; *c; ++c) {
    if (*c == '\n') {
      out.push_back(cur);
      cur.clear();
    } else {
      cur += *c;
    }
  }
  if (!cur.empty()) out.push_back(cur);
  // The report's CR before each line feed ends the paragraph; the advance below is the paragraph's
  // own height, so a text with bare line feeds does not print its lines over each other.
  for (std::string& p : out) {
    if (!p.empty() && p.back() == '\r') p.pop_back();
  }
  return out;
}

// Prints the pages; 0 when every page went out, else the failure was already reported (or the
// user cancelled).
int PrintPages(HDC dc, const std::vector<std::string>& paras, const RECT& page, int ranged, int from, int to) {
  const int line = gHeaderFooter.lineHeight > 0 ? gHeaderFooter.lineHeight : 1;
  std::size_t next = 0;
  for (int number = 1; next < paras.size(); ++number) {
    if (ranged && to != 0 && number > to) break;
    const int printed = PageInRange(number, ranged, from, to);
    if (printed) {
      if (StartPage(dc) <= 0) return 1;
      DrawHeaderFooter(dc, number);
    }
    int top = page.top;
    bool first = true;
    while (next < paras.size()) {
      const std::string& p = paras[next];
      RECT r = {page.left, top, page.right, top};
      DrawText(dc, p.c_str(), static_cast<int>(p.size()), &r, DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
      int h = r.bottom - r.top;
      if (h < line) h = line;  // an empty paragraph is a blank line
      if (top + h > page.bottom) {
        if (first) {
          if (printed) EndPage(dc);
          ShowErrorMessage(kTextLineTooLong);
          return 2;
        }
        break;
      }
      if (printed) {
        RECT d = {page.left, top, page.right, top + h};
        DrawText(dc, p.c_str(), static_cast<int>(p.size()), &d, DT_WORDBREAK | DT_NOPREFIX);
      }
      top += h;
      ++next;
      first = false;
    }
    if (printed && EndPage(dc) <= 0) return 1;
  }
  return 0;
}

}  // namespace

int PrintText(const char* text, const char* title) {
  if (!PrintDialog(PrintOwner(), 1)) return 0;
  HDC dc = gPrint.dlg.hDC;
  gPrint.dlg.hDC = nullptr;
  if (!dc) return 0;
  const int ranged = (gPrint.dlg.Flags & PD_PAGENUMS) != 0;
  const int from = gPrint.dlg.nFromPage, to = gPrint.dlg.nToPage;
  HFONT font = CreateFont(0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, FIXED_PITCH | FF_MODERN, nullptr);
  HGDIOBJ oldFont = SelectObject(dc, font);
  RECT page;
  SetupPrintPage(dc, &page, 0, nullptr, title);
  int failed = 1;
  if (!RefuseUnprintablePage(page, 0)) {
    BeginPrintJob(title);
    if (!StartPrintDoc(dc, title)) {
      if (!gPrint.aborted) ShowErrorMessage(kTextUnableToPrint);
    } else {
      int r = PrintPages(dc, Paragraphs(text), page, ranged, from, to);
      if (r == 1 && !gPrint.aborted) ShowErrorMessage(kTextUnableToPrint);
      if (gPrint.aborted || r == 1) {
        AbortDoc(dc);  // nothing of a broken or cancelled job is kept
      } else if (r == 2) {
        EndDoc(dc);  // the pages before the long line stay printed
      } else if (EndDoc(dc) <= 0) {
        ShowErrorMessage(kTextUnableToPrint);
      } else {
        failed = 0;
      }
    }
    EndPrintJob();
  }
  SelectObject(dc, oldFont);
  DeleteObject(font);
  DeleteDC(dc);
  return failed;
}
