// Document header, information record and notes. Texts from outside (the version resource, the
// settings) are copied with bounds, so every stored text field keeps its terminating NUL.
#include "document/doc_header.h"

#include <cstdio>
#include <cstring>

#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/snap.h"
#include "kernel/alloc.h"
#include "kernel/list.h"
#include "settings/store.h"

namespace {

constexpr std::uint32_t kNotesSection = 1902;

// Clears the whole field first, so no tail of a longer old text remains and the last byte stays 0;
// a null text leaves the field empty.
void CopyBounded(char* field, std::size_t size, const char* text) {
  std::memset(field, 0, size);
  if (text) std::strncpy(field, text, size - 1);
}

}  // namespace

// Years before 1980 are stored as year 0. A tm_year of 124, tm_mon of 2 and tm_mday of 15 give (44
// << 9) | (3 << 5) | 15 = 22639.
std::uint16_t DosDateFromTm(const std::tm* t) {
  const int year = t->tm_year + 1900 - 1980;
  return static_cast<std::uint16_t>(((year < 0 ? 0 : year) << 9) | ((t->tm_mon + 1) << 5) | t->tm_mday);
}

std::uint16_t TodayDosDate() {
  const std::time_t now = std::time(nullptr);
  std::tm local;
  if (!localtime_r(&now, &local)) return 0;
  return DosDateFromTm(&local);
}

// Product texts are replaced only when the links supply them; list counts are cut to 16 bits.
int StampDocumentHeader() {
  DocumentHeader& h = gDocumentHeader;
  if (gDocumentLinks.productName) CopyBounded(h.productName, sizeof h.productName, gDocumentLinks.productName);
  if (gDocumentLinks.productVersion)
    CopyBounded(h.productVersion, sizeof h.productVersion, gDocumentLinks.productVersion);
  h.zero194 = 0;
  h.date = TodayDosDate();
  h.toolCount = static_cast<std::uint16_t>(ListCount(ToolList));
  h.operationCount = static_cast<std::uint16_t>(ListCount(OperationList));
  h.snapSpacing = GetSnapSpacing();
  return 1;
}

int NewDocumentHeader() {
  // This word outlives the clearing of the header, so it is read first.
  const std::uint16_t carried = gDocumentHeader.carriedWord;
  std::memset(&gDocumentHeader, 0, sizeof gDocumentHeader);
  DocumentHeader& h = gDocumentHeader;
  h.sheetSize[0] = 'C';
  h.word202 = kHeaderWord202;
  h.carriedWord = carried;
  h.snapSpacing = GetSnapSpacing();
  h.notes = nullptr;  // the caller has freed them
  h.fileVersion = kCurrentFileVersion;
  StampDocumentHeader();
  LoadDefaultNotes();
  return 1;
}

int NewDocumentInfo(std::uint16_t revisionWord) {
  std::memset(&gDocumentInfo, 0, sizeof gDocumentInfo);
  gDocumentInfo.revisionWord = revisionWord;
  // Taken once, so that the approvals share one date even around midnight.
  const std::uint16_t today = TodayDosDate();
  for (auto& a : gDocumentInfo.approvals) a.date = today;
  return 1;
}

void NoteTextFromSetting(const char* value, char* text, std::size_t size) {
  std::size_t n = 0;
  // The n + 2 bound leaves room for a CR LF pair and the terminator; a pair begun at 244
  // characters is still written whole and ends at 246.
  for (const char* c = value; *c && n < kNoteTextLimit && n + 2 < size; ++c) {
    if (*c == '|') {
      text[n++] = '\r';
      text[n++] = '\n';
    } else {
      text[n++] = *c;
    }
  }
  text[n] = '\0';
}

int LoadDefaultNotes() {
  int read = 0;
  // Keys run from 1 and reading ends at the first missing or empty one: with 1, 2 and 4 set, only
  // two notes are read.
  for (unsigned i = 1;; ++i) {
    char key[16], value[1024];
    std::snprintf(key, sizeof key, "%2u", i);
    value[0] = '\0';
    if (!GetStrSettingByName(kNotesSection, key, "", value, sizeof value, 0) || value[0] == '\0') break;
    if (!gDocumentHeader.notes && !(gDocumentHeader.notes = ListNew())) break;
    DocumentNote* note = static_cast<DocumentNote*>(AllocMemory(sizeof(DocumentNote)));
    if (!note) break;
    std::memset(note, 0, sizeof *note);
    NoteTextFromSetting(value, note->text, sizeof note->text);
    // Until the list has taken it, the note belongs to this function and must be freed here.
    if (!ListAppend(gDocumentHeader.notes, note)) {
      FreeMemory(note);
      break;
    }
    ++read;
  }
  return read > 0 ? 1 : 0;
}

int FreeNotes() {
  ListFreeWith(gDocumentHeader.notes, FreeMemory);
  gDocumentHeader.notes = nullptr;
  return 1;
}
