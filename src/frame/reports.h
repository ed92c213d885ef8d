// The three reports about the open part (operations listing, cost quotation, mechanical report),
// written as CR-LF text files beside the program and shown in "Report" MDI children.
#pragma once
#include <cstddef>
#include <cstdint>
#include <string>

#include "document/bitarray.h"
#include "platform/filetime.h"
#include "platform/message.h"
#include "platform/types.h"
#include "records/fabricator_records.h"
#include "resources/message_ids.h"

struct PlacementRecord;

// The report table.
inline constexpr int kReportCount = 3;
inline constexpr int kReportOperations = 0, kReportCost = 1, kReportMechanical = 2;
// Each report's title string; its file's string is the next id and its first line the one after.
inline constexpr UINT kReportTitleIds[kReportCount] = {kOperationsReportTitle, kCostReportTitle,
                                                       kMechanicalReportTitle};
inline constexpr UINT kReportCommands[kReportCount] = {7150, 7200, 7250};
inline constexpr UINT kCommandCascade = 7050, kCommandTile = 7100;

// What the reports read of the frame and the tool bar above them, registered by the frame; null
// entries read as "nothing" (no window, not saved, an empty stock pane).
struct ReportLinks {
  HWND (*frameWindow)();
  HWND (*mdiClientWindow)();
  int (*documentSaved)();
  void (*documentFileTime)(FILETIME* out);
  const char* (*stockPaneText)();  // status pane 1, the stock library's description of the stock
};
extern ReportLinks gReportLinks;

// One slot per report: its window and the text the window shows.
struct ReportView {
  HWND window;
  int firstLine;       // the scroll position
  int charWidth;       // of the window's font, measured at creation
  int lineHeight;
  int clientHeight;
  int lineCount;       // line feeds in the text
  std::string text;    // the file's text as last read (Windows-1252)
  std::string path;    // where the report was last written
  bool readFailureShown;  // the read failure has been reported since the last rewrite
};
struct ReportState {
  ReportView views[kReportCount];
};
extern ReportState gReports;
void ResetReportState();  // tests: forgets the windows and texts (destroys nothing)

// Writers: 1, or 0 when the report file (or, for the cost report, the fabricator file) cannot be
// opened, after saying so. With rewrite 0 and the window open, the window is only activated.
int WriteOperationsReport(HINSTANCE instance, int rewrite);
int WriteCostReport(HINSTANCE instance, int rewrite);
int WriteMechanicalReport(HINSTANCE instance, int rewrite);
int WriteReport(HINSTANCE instance, int index, int rewrite);  // by report index
// Every open report rewritten and repainted at once.
void RefreshReports(HINSTANCE instance);
void RefreshOpenReports();  // the same for the program's own instance (the links' form)

// The reports' texts, built in memory: the header (with the fabricator block when fab is given),
// and the bodies. reportTime is the report file's own time, fabTime the fabricator file's.
struct ReportFabricator {
  const FabricatorHeader* header;
  FILETIME fileTime;
};
std::string BuildReportHeader(int index, const FILETIME& reportTime, const ReportFabricator* fab);
std::string BuildOperationsReportBody();
std::string BuildCostReportBody(const FabricatorHeader& fabHeader);
std::string BuildMechanicalReportBody();

// The header written into a newly created report file: the open file positioned after it, with
// *total counting the bytes written; INVALID_HANDLE_VALUE when the file (or, with fabHeader, the
// fabricator file, whose header is read into *fabHeader) cannot be opened.
HANDLE WriteReportHeader(HINSTANCE instance, UINT fileId, DWORD* total, FabricatorHeader* fabHeader);
// path = the program's directory + the file string; created always (for writing) or opened
// existing (for reading); no sharing. A program directory that cannot take the file gives the
// user's data directory. *path receives the path used when given.
HANDLE OpenReportFile(HINSTANCE instance, UINT fileId, DWORD disposition, std::string* path = nullptr);

// " 0:00:00": hours, minutes, seconds.
char* FormatDuration(char* buffer, std::uint32_t seconds);
// "MM/DD/YYYY   HH:MM" in local time.
void FormatFileTime(const FILETIME* time, char* buffer);

// The shop's charge for a time: seconds x the hourly rate (cents) as money.
struct ShopCharge {
  double centsPerHour;
};
ShopCharge MachineCharge(const FabricatorMachine& machine, const ShopRates& rates);
ShopCharge LabourCharge(const ShopRates& rates);
double ChargeFor(const ShopCharge& charge, double seconds);

// Adds the operation's machine time (seconds) to *time and its cost to *cost; "first" starts a
// group (the running totals and the punch's last position reset). The instances it counts.
int EstimateOperation(const PlacementRecord* placement, const FabricatorHeader* header,
                      const FabricatorMachine* machine, double* time, double* cost, int first);
// The unit costs and times of the summary for the quantities 1, 10, 100 and 500.
void SummaryUnitCosts(double jobCharge, double pieceCost, double out[4]);
void SummaryUnitTimes(std::uint32_t jobMs, std::uint32_t pieceMs, std::uint32_t seconds[4]);

// The "Report" MDI child and its class (string 4592, ReportProc, 4 window bytes, icon "QXREPORT").
ATOM RegisterReportClass(HINSTANCE instance);
HWND CreateReportWindow(HWND mdiClient, HINSTANCE instance, UINT titleId, int index);
LRESULT ReportProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
