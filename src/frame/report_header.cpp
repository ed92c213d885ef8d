// The reports' common header (drawing title, number, revision, the fabricator block of the cost
// report), their files beside the program, and the duration and file-time texts they print.
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <sys/stat.h>

#include "document/doc_header.h"
#include "document/fabricator.h"
#include "records/document_records.h"
#include "frame/report_text.h"
#include "frame/reports.h"
#include "platform/cp1252_text.h"
#include "platform/error.h"
#include "platform/file.h"
#include "platform/library.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "settings/environment.h"
#include "settings/units.h"
#include "filehelp/bounded_file.h"

// Supplies the text helpers the report bodies share and brings a report file to the point where
// its header is written. WriteReportHeader reads the fabricator first, if one is wanted, then
// creates the file and writes the header, so a failed fabricator read leaves the earlier report
// file untouched. The caller gets the open handle, appends the body and closes it. Texts keep the
// program's code page until WriteReportBytes converts them. The callbacks in gReportLinks start
// out null, so each is tested before it is called.
ReportLinks gReportLinks = {};

namespace {


// The user's data directory for reports when the program's own directory takes no file.
std::string DataDirectory() {
  // An empty variable counts as unset. With HOME=/home/u and no XDG_DATA_HOME the result is
  // /home/u/.local/share/varenlok; with neither set it is relative to the current directory.
  const char* xdg = std::getenv("XDG_DATA_HOME");
  std::string base;
  if (xdg && *xdg) {
    base = xdg;
  } else {
    const char* home = std::getenv("HOME");
    base = std::string(home && *home ? home : ".") + "/.local/share";
  }
  // Each mkdir makes a single level, so base must come before dir. The results are ignored because
  // an existing directory fails too; opening the file shows whether the directory can be used.
  std::string dir = base + "/varenlok";
  ::mkdir(base.c_str(), 0777);
  ::mkdir(dir.c_str(), 0777);
  return dir;
}

std::string ProgramDirectory() {
  char module[1024] = "";
  // A length that reaches the buffer size means a cut path. It is treated like a failure's 0: the
  // path stays empty and the function returns ".".
  DWORD n = GetModuleFileName(nullptr, module, sizeof module);
  std::string path(module, n < sizeof module ? n : 0);
  // For a program directly under the root, "/prog", the slash is at 0 and the result is empty; the
  // "/" that OpenReportFile adds still makes a right path.
  std::size_t slash = path.find_last_of("/\\");
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

void AppendFileTime(std::string& out, const char* format, const FILETIME& time) {
  char when[64];
  FormatFileTime(&time, when);
  out += ReportFormat(format, when);
}

}  // namespace

std::string ReportString(UINT id) {
  // Starts empty, so an id for which nothing is loaded gives an empty text. Longer texts are cut
  // to 1023 characters.
  char text[1024] = "";
  LoadString(nullptr, id, text, sizeof text);
  return text;
}

std::string ReportFormat(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list again;
  // The measuring pass uses up args, so the writing pass needs a copy of its own, taken before the
  // first vsnprintf.
  va_copy(again, args);
  int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  std::string out;
  // A formatting error (negative) and an empty result (0) both return an empty string.
  if (n > 0) {
    // One byte more for the NUL that vsnprintf writes, taken off again afterwards: a text of 2
    // characters is resized to 3, then to 2.
    out.resize(static_cast<std::size_t>(n) + 1);
    std::vsnprintf(out.data(), out.size(), format, again);
    out.resize(static_cast<std::size_t>(n));
  }
  va_end(again);
  return out;
}

std::string Measure(double value, int withSuffix) {
  char text[kMeasureTextSize];
  FormatMeasure(text, value, GetUnits() == 1 ? kUnitMillimetre : kUnitInch, withSuffix);
  return text;
}

std::string MeasureIn(double value, int englishCode, int metricCode) {
  char text[kMeasureTextSize];
  // When FormatMeasure returns false the buffer is not used and the text is empty.
  return FormatMeasure(text, value, GetUnits() == 1 ? metricCode : englishCode, 1) ? text : "";
}

std::string FixedText(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }

std::string StockPaneTail() {
  const char* pane = gReportLinks.stockPaneText ? gReportLinks.stockPaneText() : nullptr;
  if (!pane) return {};
  // The pane begins with the thickness ("0.0598\""); the description follows from its eighth
  // character. A shorter pane has no description.
  std::size_t n = std::strlen(pane);
  return n > 7 ? std::string(pane + 7, n - 7) : std::string();
}

void ShowReportMessage(const std::string& text, UINT captionId) {
  HWND owner = gReportLinks.frameWindow ? gReportLinks.frameWindow() : nullptr;
  MessageBox(owner, text.c_str(), ReportString(captionId).c_str(), MB_OK | MB_ICONEXCLAMATION);
}

// The buffer must hold 16 bytes. 3725 seconds give " 1:02:05", and the largest 32-bit value gives
// 1193046:28:15, 13 characters and the NUL. The buffer is returned so that the call can stand as
// an argument of ReportFormat.
char* FormatDuration(char* buffer, std::uint32_t seconds) {
  std::snprintf(buffer, 16, "%2u:%02u:%02u", seconds / 3600u, seconds / 60u % 60u, seconds % 60u);
  return buffer;
}

void FormatFileTime(const FILETIME* time, char* buffer) {
  FILETIME local = {};
  SYSTEMTIME t = {};
  // If either conversion fails, all fields are set to zero, so a half-filled time is never
  // printed.
  if (!FileTimeToLocalFileTime(time, &local) || !FileTimeToSystemTime(&local, &t)) t = SYSTEMTIME{};
  // The buffer must hold 32 bytes: five 16-bit fields of at most 5 digits and 6 separators make 31
  // characters and the NUL.
  std::snprintf(buffer, 32, "%02u/%02u/%2u   %02u:%02u", static_cast<unsigned>(t.wMonth),
                static_cast<unsigned>(t.wDay), static_cast<unsigned>(t.wYear), static_cast<unsigned>(t.wHour),
                static_cast<unsigned>(t.wMinute));
}

std::string BuildReportHeader(int index, const FILETIME& reportTime, const ReportFabricator* fab) {
  const DocumentHeader& h = gDocumentHeader;
  const std::string end = ReportString(kReportLineEnd);
  // Each report has three string ids in a row: the window title, the file name at + 1 and this
  // heading at + 2. A new report must keep that order.
  std::string out = ReportString(kReportTitleIds[index] + 2) + end;
  out += ReportFormat(ReportString(kReportDrawingTitle).c_str(), FixedText(h.title, sizeof h.title).c_str()) + end;
  out += FixedText(h.description, sizeof h.description) + end + end;
  // A sheet size that is not given prints as a blank, never as a NUL in the text.
  char sheet = h.sheetSize[0] ? h.sheetSize[0] : ' ';
  out += ReportFormat(ReportString(kReportDrawingNumber).c_str(), FixedText(h.series, sizeof h.series).c_str(), sheet,
                      FixedText(h.number, sizeof h.number).c_str());
  // The revision is its two characters, as the document shows it.
  FILETIME revised = reportTime;
  // The document's own file time replaces the report's only when the document counts as saved and
  // both callbacks are set; otherwise the revision carries the time of the report file.
  if (gReportLinks.documentSaved && gReportLinks.documentSaved() && gReportLinks.documentFileTime)
    gReportLinks.documentFileTime(&revised);
  char when[64];
  FormatFileTime(&revised, when);
  out += ReportFormat(ReportString(kReportRevision).c_str(), FixedText(h.revision, sizeof h.revision).c_str(), when) +
         end;
  out += ReportFormat(ReportString(kReportGeneratedBy).c_str(), FixedText(h.productName, sizeof h.productName).c_str(),
                      FixedText(h.productVersion, sizeof h.productVersion).c_str()) +
         end;
  if (!fab) return out;
  // The header must be filled already; WriteReportHeader reads it before it calls here.
  const FabricatorHeader& f = *fab->header;
  AppendFileTime(out, ReportString(kFabUpdatedText).c_str(), fab->fileTime);
  out += end + ReportString(kFabSelectionText) + end + end;
  out += FixedText(f.name, sizeof f.name) + end;
  out += FixedText(f.name2, sizeof f.name2) + ReportString(kFabContactText) + end;
  out += FixedText(f.contact, sizeof f.contact) + end + end;
  out += ReportString(kFabPhoneText) + FixedText(f.phone, sizeof f.phone) + end;
  out += ReportString(kFabPhoneText) + FixedText(f.phone2, sizeof f.phone2) + end;
  out += ReportString(kFabFaxText) + FixedText(f.fax, sizeof f.fax) + end;
  out += ReportString(kFabModemText) + FixedText(f.modem, sizeof f.modem) + end + end + end;
  return out;
}

HANDLE OpenReportFile(HINSTANCE, UINT fileId, DWORD disposition, std::string* usedPath) {
  const std::string name = ReportString(fileId);
  // Only CREATE_ALWAYS writes; any other disposition opens an existing file for reading.
  const bool write = disposition == CREATE_ALWAYS;
  const DWORD access = write ? GENERIC_WRITE : GENERIC_READ;
  std::string path = ProgramDirectory() + "/" + name;
  HANDLE file = CreateFile(path.c_str(), access, 0, nullptr, write ? CREATE_ALWAYS : OPEN_EXISTING, 0, nullptr);
  // The data directory is looked up, and made if need be, only after the program's own directory
  // has failed.
  if (file == INVALID_HANDLE_VALUE) {
    path = DataDirectory() + "/" + name;
    file = CreateFile(path.c_str(), access, 0, nullptr, write ? CREATE_ALWAYS : OPEN_EXISTING, 0, nullptr);
  }
  // The path is handed back after a failure too: it is then the last one tried, which the error
  // message names.
  if (usedPath) *usedPath = path;
  return file;
}

bool WriteReportBytes(HANDLE file, const std::string& cp1252, DWORD* total) {
  // People read the report files: they are UTF-8, whatever the program's own bytes are.
  const std::string text = Cp1252ToUtf8(cp1252);
  DWORD written = 0;
  BOOL ok = WriteFile(file, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
  // Counted before success is judged, so a short write still adds what reached the file.
  if (total) *total += written;
  // Compared with the converted length, since one byte of the code page can become several in
  // UTF-8.
  return ok && written == text.size();
}

int ReadFabricatorForReport(FabricatorHeader* header, FILETIME* fileTime) {
  BoundedFile* f = OpenFabricatorFile();
  // This value is a marker and not a file, so it must be caught before f is used.
  if (f == kFabFileInvalid) return 0;  // already reported
  if (!f) {
    // No fabricator chosen: the cost report has no shop to quote from.
    std::string text = ReportString(kCannotFindFabricatorText);
    // There is no file name to put in, so the placeholder is cut out and the text is shown as it
    // stands.
    std::size_t at = text.find("%s");
    if (at != std::string::npos) text.replace(at, 2, "");
    ShowReportMessage(text, kWarningText);
    return 0;
  }
  *fileTime = FILETIME{};
  // The result is not checked; on failure the zero time set above remains.
  GetFileTime(f->handle, nullptr, nullptr, fileTime);
  bool whole = ReadFabHeader(f, header);
  // Closed before the result is judged, so that both outcomes release the file.
  CloseFabricatorFile(f);
  if (!whole) {
    ShowReportMessage(ReportString(kCannotReadFabricatorText), kWarningText);
    return 0;
  }
  return 1;
}

HANDLE CreateReportFile(int index, FILETIME* created) {
  ReportView& view = gReports.views[index];
  HANDLE file = OpenReportFile(nullptr, kReportTitleIds[index] + 1, CREATE_ALWAYS, &view.path);
  if (file == INVALID_HANDLE_VALUE) {
    ShowReportMessage(ReportFormat(ReportString(kCannotWriteReportText).c_str(), view.path.c_str()), kWarningText);
    return file;
  }
  *created = FILETIME{};
  // This time becomes the revision time of a document that is not saved.
  GetFileTime(file, nullptr, nullptr, created);
  return file;
}

HANDLE WriteReportHeader(HINSTANCE, UINT fileId, DWORD* total, FabricatorHeader* fabHeader) {
  int index = -1;
  for (int i = 0; i < kReportCount; ++i)
    if (kReportTitleIds[i] + 1 == fileId) index = i;
  // An id that belongs to no report fails without a message, before anything is read or created.
  if (index < 0) return INVALID_HANDLE_VALUE;
  ReportFabricator fab = {fabHeader, {}};
  if (fabHeader && !ReadFabricatorForReport(fabHeader, &fab.fileTime)) return INVALID_HANDLE_VALUE;
  FILETIME created = {};
  HANDLE file = CreateReportFile(index, &created);
  if (file == INVALID_HANDLE_VALUE) return file;
  if (!WriteReportBytes(file, BuildReportHeader(index, created, fabHeader ? &fab : nullptr), total)) {
    // The handle is closed here because the caller gets only INVALID_HANDLE_VALUE and has nothing
    // left to close.
    CloseHandle(file);
    ShowReportMessage(ReportFormat(ReportString(kCannotWriteReportText).c_str(), gReports.views[index].path.c_str()),
                      kWarningText);
    return INVALID_HANDLE_VALUE;
  }
  return file;
}
