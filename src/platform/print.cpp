// Printer DCs over QPrinter: the device caps of the chosen paper and resolution, and the job (StartDoc,
// pages drawn into an image by the layer's GDI and handed to the printer at EndPage, EndDoc, abort).
#include "platform/print.h"

#include <QFile>
#include <QPageLayout>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>
#include <cmath>
#include <cstring>
#include <memory>
#include <unordered_map>

#include "platform/error.h"
#include "platform/gdi_internal.h"
#include "platform/print_internal.h"
#include "platform/ui_test_hooks.h"

namespace {

// Ties a QPrinter and its state to each printer DC and walks it through a print job. CreateDC sets
// the printer up and files the job under the DC; StartDoc opens a painter on the printer;
// StartPage points the DC's external image at a blank page, and EndPage draws that page through
// the painter. The inDoc and inPage flags enforce this order, and a call out of turn ends in Fail.
// The functions find the job anew by its DC, because the abort procedure can end it in the middle
// of a call.
struct PrintJob {
  std::unique_ptr<QPrinter> printer;
  // Declared after the printer so that it is destroyed first; a painter must not outlive the
  // device it paints on.
  std::unique_ptr<QPainter> painter;
  QImage page;
  bool inDoc = false;
  bool inPage = false;
  // Pages finished in this document; StartPage uses it to tell the first page from the later ones.
  int pages = 0;
  ABORTPROC abort = nullptr;
  // The file being written, kept so that AbortDoc can remove it; empty for a real printer.
  QString output;
};

std::unordered_map<DcObject*, std::unique_ptr<PrintJob>>& Jobs() {
  static std::unordered_map<DcObject*, std::unique_ptr<PrintJob>> jobs;
  return jobs;
}

// Jobs whose DC was deleted go at the next look (the core frees DCs without telling us).
void Sweep() {
  auto& jobs = Jobs();
  for (auto it = jobs.begin(); it != jobs.end();) {
    DcObject* dc = LiveDC(it->first);
    // The pointer is read only once LiveDC has confirmed it. The kind is checked too, as the
    // address may by now belong to another sort of DC.
    if (dc == nullptr || dc->kind != DcKind::Printer) it = jobs.erase(it);
    else ++it;
  }
}

PrintJob* Job(HDC hdc) {
  DcObject* dc = LiveDC(hdc);
  if (dc == nullptr || dc->kind != DcKind::Printer) return nullptr;
  auto it = Jobs().find(dc);
  return it != Jobs().end() ? it->second.get() : nullptr;
}

QPageSize PaperOf(short paper) {
  switch (paper) {
    case DMPAPER_A4: return QPageSize(QPageSize::A4);
    case DMPAPER_LEGAL: return QPageSize(QPageSize::Legal);
    default: return QPageSize(QPageSize::Letter);
  }
}

// The resolution is the printer's own and the drawing area is the printable part of the paper.
// Letter at 300 per inch with quarter-inch margins is 2550x3300 on paper, 2400x3150 printable at
// offset 75,75, and 203 by 267 in millimetres.
void SetCaps(DcObject* dc, const QPrinter& printer) {
  int dpi = printer.resolution();
  QPageLayout layout = printer.pageLayout();
  QRect paper = layout.fullRectPixels(dpi);
  QRect page = layout.paintRectPixels(dpi);
  dc->caps[TECHNOLOGY] = DT_RASPRINTER;
  dc->caps[HORZRES] = page.width();
  dc->caps[VERTRES] = page.height();
  dc->caps[LOGPIXELSX] = dpi;
  dc->caps[LOGPIXELSY] = dpi;
  dc->caps[PHYSICALWIDTH] = paper.width();
  dc->caps[PHYSICALHEIGHT] = paper.height();
  dc->caps[PHYSICALOFFSETX] = page.x();
  dc->caps[PHYSICALOFFSETY] = page.y();
  dc->caps[HORZSIZE] = static_cast<int>(std::lround(page.width() * 25.4 / dpi));
  dc->caps[VERTSIZE] = static_cast<int>(std::lround(page.height() * 25.4 / dpi));
  dc->caps[RASTERCAPS] = RC_BITBLT;
  dc->caps[BITSPIXEL] = 24;
}

// Closes the document along with reporting the error: after a failure inside a job, StartDoc must
// be called again before another page. A null job only sets the error.
int Fail(PrintJob* job, DWORD error) {
  if (job != nullptr && job->painter && job->painter->isActive()) job->painter->end();
  if (job != nullptr) {
    job->inDoc = false;
    job->inPage = false;
  }
  SetLastError(error);
  return SP_ERROR;
}

}  // namespace

// An argument that is not empty wins over the same field of mode, and a file wins over a printer
// name, which is then ignored. A resolution of zero or less becomes 300.
void ConfigurePrinter(QPrinter* printer, const char* device, const char* output, const DEVMODE* mode) {
  int dpi = mode != nullptr && mode->dmPrintQuality > 0 ? mode->dmPrintQuality : 300;
  QString file = FromCp1252(output != nullptr && output[0] ? output : (mode != nullptr ? mode->dmOutput : ""));
  QString name = FromCp1252(device != nullptr && device[0] ? device : (mode != nullptr ? mode->dmDeviceName : ""));
  if (!file.isEmpty()) {
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(file);
  } else if (!name.isEmpty()) {
    printer->setPrinterName(name);
  }
  printer->setResolution(dpi);
  QPageLayout::Orientation o =
      mode != nullptr && mode->dmOrientation == DMORIENT_LANDSCAPE ? QPageLayout::Landscape : QPageLayout::Portrait;
  // A PDF stands for a printer: it keeps a printer's quarter inch that no printer can reach.
  QMarginsF margins = printer->outputFormat() == QPrinter::PdfFormat ? QMarginsF(0.25, 0.25, 0.25, 0.25)
                                                                     : printer->pageLayout().margins(QPageLayout::Inch);
  // Comes after the output is chosen, since a real printer's margins are read from the printer
  // just selected.
  printer->setPageLayout(QPageLayout(PaperOf(mode != nullptr ? mode->dmPaperSize : DMPAPER_LETTER), o, margins,
                                     QPageLayout::Inch));
  if (mode != nullptr && mode->dmCopies > 1) printer->setCopyCount(mode->dmCopies);
}

HDC CreateDC(const char*, const char* device, const char* output, const DEVMODE* mode) {
  Sweep();
  auto job = std::make_unique<PrintJob>();
  job->printer = std::make_unique<QPrinter>(QPrinter::PrinterResolution);
  ConfigurePrinter(job->printer.get(), device, output, mode);
  // A PDF needs no installed printer, so only real ones are checked. The DC is made afterwards, so
  // a failure leaves none behind.
  if (job->printer->outputFormat() != QPrinter::PdfFormat && !job->printer->isValid()) {
    SetLastError(ERROR_INVALID_NAME);
    return nullptr;  // no such printer, and no file to stand for it
  }
  HDC dc = NewDC(DcKind::Printer, nullptr);
  SetCaps(dc, *job->printer);
  job->output = job->printer->outputFileName();
  // Also replaces a job left under the same address by a DC deleted since.
  Jobs()[dc] = std::move(job);
  return dc;
}

int StartDoc(HDC hdc, const DOCINFO* info) {
  PrintJob* job = Job(hdc);
  if (job == nullptr || job->inDoc) return Fail(job, ERROR_INVALID_HANDLE);
  if (info != nullptr && info->lpszDocName != nullptr) job->printer->setDocName(FromCp1252(info->lpszDocName));
  if (info != nullptr && info->lpszOutput != nullptr && info->lpszOutput[0]) {
    job->printer->setOutputFormat(QPrinter::PdfFormat);
    job->printer->setOutputFileName(FromCp1252(info->lpszOutput));
    job->output = job->printer->outputFileName();
  }
  job->painter = std::make_unique<QPainter>();
  if (!job->painter->begin(job->printer.get())) return Fail(job, ERROR_WRITE_FAULT);
  // Set only once the painter has opened the output, so that a failed start leaves no open
  // document.
  job->inDoc = true;
  job->pages = 0;
  return 1;
}

int StartPage(HDC hdc) {
  PrintJob* job = Job(hdc);
  if (job == nullptr || !job->inDoc || job->inPage) return Fail(job, ERROR_INVALID_HANDLE);
  // Opening the painter already provides the first page; a new one is asked for only from the
  // second on.
  if (job->pages > 0 && !job->printer->newPage()) return Fail(job, ERROR_WRITE_FAULT);
  job->page = QImage(GetDeviceCaps(hdc, HORZRES), GetDeviceCaps(hdc, VERTRES), QImage::Format_RGB32);
  if (job->page.isNull()) return Fail(job, ERROR_NOT_ENOUGH_MEMORY);
  // A new QImage holds undefined pixels; white stands for bare paper where the program draws
  // nothing.
  job->page.fill(Qt::white);
  // The image lives in the heap-allocated job, so this address holds even when the job table
  // grows.
  hdc->external = &job->page;
  job->inPage = true;
  return 1;
}

int EndPage(HDC hdc) {
  PrintJob* job = Job(hdc);
  if (job == nullptr || !job->inPage) return Fail(job, ERROR_INVALID_HANDLE);
  // Detached before the image is released below, or the DC would draw into freed pixels.
  hdc->external = nullptr;
  job->inPage = false;
  job->painter->drawImage(QRect(QPoint(0, 0), job->page.size()), job->page);
  // Frees the pixels between pages: 2400x3150 at four bytes each is about 30 MB.
  job->page = QImage();
  ++job->pages;
  // The program's abort procedure runs between pages: it pumps messages and may stop the job.
  if (job->abort != nullptr && !job->abort(hdc, 0)) {
    AbortDoc(hdc);
    // Clears the last error, so that a stop by the program does not read as a failure.
    SetLastError(ERROR_SUCCESS);
    return SP_APPABORT;
  }
  return 1;
}

int EndDoc(HDC hdc) {
  PrintJob* job = Job(hdc);
  if (job == nullptr || !job->inDoc) return Fail(job, ERROR_INVALID_HANDLE);
  if (job->inPage) EndPage(hdc);
  // EndPage may have run an abort procedure that ended the job, so it is looked up again before
  // the painter is touched.
  if ((job = Job(hdc)) == nullptr || !job->inDoc) return SP_ERROR;
  bool ok = job->painter->end();
  job->inDoc = false;
  return ok ? 1 : Fail(job, ERROR_WRITE_FAULT);
}

int AbortDoc(HDC hdc) {
  PrintJob* job = Job(hdc);
  if (job == nullptr) return SP_ERROR;
  hdc->external = nullptr;
  // Read before the flags are cleared: only an open document loses its file. Calling this after a
  // successful EndDoc leaves the finished PDF in place.
  bool had = job->inDoc;
  job->inDoc = false;
  job->inPage = false;
  job->page = QImage();
  if (job->painter && job->painter->isActive()) {
    job->printer->abort();
    job->painter->end();
  }
  // Nothing of an aborted job is kept.
  if (had && !job->output.isEmpty()) QFile::remove(job->output);
  return 1;
}

// The procedure belongs to the DC's job and stays for later documents; null turns the check in
// EndPage off.
int SetAbortProc(HDC hdc, ABORTPROC proc) {
  PrintJob* job = Job(hdc);
  if (job == nullptr) return SP_ERROR;
  job->abort = proc;
  return 1;
}

// Works only between StartPage and EndPage, as the image is released after that.
BOOL TestReadPrinterPage(HDC hdc, TestPixels* out) {
  PrintJob* job = Job(hdc);
  if (job == nullptr || !job->inPage) return FALSE;
  return ReadImagePixels(job->page, out);
}

// The DCs themselves are not deleted; later calls on them find no job and fail.
void ResetPrintJobs() {
  for (auto& [dc, job] : Jobs()) {
    if (job->painter && job->painter->isActive()) job->painter->end();
  }
  Jobs().clear();
}
