// Printing to a PDF file through the layer and reading it back as pictures: the print dialog
// answered with a file (and a page range), the file rendered by pdftoppm at 100 per inch into
// grey pages at the printer's own 300 per inch, and a frame window whose enabled state and posted requests the tests watch.
#pragma once
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "platform/ui_test_hooks.h"
#include "view/print.h"
#include "view/view_frame_links.h"

struct GreyPage {
  int width = 0, height = 0;
  std::vector<unsigned char> px;
  bool Dark(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && px[y * width + x] < 160; }
  // Dark pixels in the box [x0, x1) x [y0, y1).
  int DarkIn(int x0, int y0, int x1, int y1) const {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += Dark(x, y) ? 1 : 0;
    return n;
  }
  // The leftmost and rightmost dark columns of a band of rows (-1 when none).
  std::pair<int, int> DarkSpan(int y0, int y1, int x0 = 0, int x1 = 100000) const {
    int lo = -1, hi = -1;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1 && x < width; ++x)
        if (Dark(x, y)) {
          if (lo < 0 || x < lo) lo = x;
          if (x > hi) hi = x;
        }
    return {lo, hi};
  }
};

// The pages of a PDF at 300 pixels per inch (one grey byte a pixel); empty when it cannot be read.
inline std::vector<GreyPage> RenderPdf(const std::string& pdf, const std::string& dir) {
  std::vector<GreyPage> pages;
  std::string prefix = dir + "/page";
  for (const auto& e : std::filesystem::directory_iterator(dir))  // no page of an earlier file
    if (e.path().extension() == ".pgm") std::filesystem::remove(e.path());
  std::string command = "pdftoppm -r 300 -gray '" + pdf + "' '" + prefix + "' 2>/dev/null";
  if (std::system(command.c_str()) != 0) return pages;
  for (int n = 1;; ++n) {
    std::ifstream in;
    for (const char* form : {"%s-%d.pgm", "%s-%02d.pgm", "%s-%03d.pgm"}) {
      char name[600];
      std::snprintf(name, sizeof name, form, prefix.c_str(), n);
      in.open(name, std::ios::binary);
      if (in) break;
    }
    if (!in) break;
    std::string magic;
    GreyPage p;
    int maxval = 0;
    in >> magic >> p.width >> p.height >> maxval;
    in.get();
    p.px.resize(static_cast<std::size_t>(p.width) * p.height);
    in.read(reinterpret_cast<char*>(p.px.data()), static_cast<std::streamsize>(p.px.size()));
    if (magic != "P5" || !in) break;
    pages.push_back(std::move(p));
  }
  return pages;
}

// What the Print dialog answers next: the file, and a range when from > 0.
struct PrintAnswer {
  std::string file;
  int from = 0, to = 0;
  bool cancel = false;
  HWND postTo = nullptr;  // a window posted WM_USER + 7 as the dialog closes
  int asked = 0;
};
inline PrintAnswer gPrintAnswer;

inline void AnswerPrintDialogs() {
  SetPrintDialogHook(
      [](HWND, bool, PrintDialogAnswer* a, void*) -> BOOL {
        ++gPrintAnswer.asked;
        if (gPrintAnswer.cancel) return FALSE;
        a->outputFile = gPrintAnswer.file;
        a->pageRange = gPrintAnswer.from > 0;
        a->fromPage = gPrintAnswer.from;
        a->toPage = gPrintAnswer.to;
        if (gPrintAnswer.postTo) PostMessage(gPrintAnswer.postTo, WM_USER + 7, 0, 0);
        return TRUE;
      },
      nullptr);
}

// The frame the print jobs disable; its WM_USER + 7 presses the Printing dialog's Cancel.
inline HWND MakePrintFrame() {
  WNDCLASS wc = {};
  wc.lpfnWndProc = [](HWND w, UINT m, WPARAM wp, LPARAM lp) -> LRESULT {
    // Until the job's Printing dialog is up (a dialog may pump messages before it), ask again.
    static int waits = 0;
    if (m == WM_USER + 7 && PrintingDialogWindow()) TestPressButton(PrintingDialogWindow(), IDCANCEL);
    else if (m == WM_USER + 7 && ++waits < 1000) PostMessage(w, m, wp, lp);
    return DefWindowProc(w, m, wp, lp);
  };
  wc.lpszClassName = "PrintTestFrame";
  RegisterClass(&wc);
  static HWND frame;
  frame = CreateWindow("PrintTestFrame", "frame", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, nullptr, nullptr);
  gViewFrameLinks.frameWindow = [] { return frame; };
  return frame;
}
