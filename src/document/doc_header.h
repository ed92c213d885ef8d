// The document header, its information record and the design notes: making them new, stamping
// the header, and the default notes read from the settings.
#pragma once
#include <cstdint>
#include <ctime>

#include "records/document_records.h"

inline constexpr std::uint16_t kHeaderWord202 = 515;
inline constexpr std::uint32_t kCurrentFileVersion = 3;
inline constexpr int kNoteTextLimit = 245;  // a note stops once this many characters are written

int NewDocumentHeader();
int StampDocumentHeader();
int NewDocumentInfo(std::uint16_t revisionWord);
int LoadDefaultNotes();
int FreeNotes();
// The notes value of the settings turned into one note's text ("|" becomes CR LF).
void NoteTextFromSetting(const char* value, char* text, std::size_t size);

// MS-DOS date: ((year - 1980) << 9) | (month << 5) | day.
std::uint16_t DosDateFromTm(const std::tm* t);
std::uint16_t TodayDosDate();
