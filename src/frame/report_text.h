// What the report writers share inside the frame: string-table texts, printf-style formatting
// into strings, bounded record texts, the stock pane's description, messages and file writes.
#pragma once
#include <string>

#include "records/fabricator_records.h"
#include "platform/filetime.h"
#include "platform/types.h"

std::string ReportString(UINT id);
std::string ReportFormat(const char* format, ...) __attribute__((format(printf, 1, 2)));
// A fixed-size record text up to its first NUL or its size, whichever comes first.
std::string FixedText(const char* field, std::size_t size);
// Status pane 1 from its eighth character on; empty for a shorter pane.
std::string StockPaneTail();
void ShowReportMessage(const std::string& text, UINT captionId);
// The text written as UTF-8; *total gains the bytes written. False on a short write.
bool WriteReportBytes(HANDLE file, const std::string& cp1252, DWORD* total);
// The fabricator's header and its file's last-write time; 0, after saying so, when it cannot be read.
int ReadFabricatorForReport(FabricatorHeader* header, FILETIME* fileTime);
// The report file created anew (its path kept in the report's slot) and its own time; after
// saying so, INVALID_HANDLE_VALUE when it cannot be.
HANDLE CreateReportFile(int index, FILETIME* created);
// A length or coordinate in the display units (code 200 or 202), with or without its suffix.
std::string Measure(double value, int withSuffix = 0);
// A value in a unit pair: the English code in inches, the metric code in millimetres.
std::string MeasureIn(double value, int englishCode, int metricCode);
// "Stock: " and the stock pane's description; the stock origin's line (no line end).
std::string StockDescriptionLine();
std::string StockOriginText();
