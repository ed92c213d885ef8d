// The document's title block (PART_INFO), its design notes (DOC_NOTES) with the default drawing
// notes, and the About box: the frame's smaller dialogs.
#pragma once
#include <cstdint>
#include <vector>

#include "platform/types.h"
#include "records/document_records.h"

constexpr int kInfoTitle = 1006, kInfoDescription = 1007, kInfoSeries = 1008, kInfoNumber = 1009;
constexpr int kInfoRevision = 1010, kInfoSize = 1011, kInfoDrawn = 1015, kInfoChecked = 1016;
constexpr int kInfoEngineer = 1017, kInfoApproval = 1018, kInfoQuality = 1019, kInfoNotes = 151;
constexpr int kNotesEdit = 1176, kNotesPrevious = 1178, kNotesNext = 1179, kNotesDefault = 1182;
constexpr int kAboutVersion = 6205;
constexpr int kNoteEditLimit = 247;  // the note's 248 bytes keep room for the terminator

// Replaces each CR LF pair of the text in place by "|"; a CR at the very end is dropped.
void CrLfToBar(char* text);

// The Design Notes dialog's working notes: every note of the document and one empty one after them.
enum : std::uint32_t { kNoteSaveAsDefault = 1, kNoteChanged = 2 };
struct WorkingNote {
  std::uint32_t dialogFlags;
  DocumentNote note;
};
struct NotesWalk {
  std::vector<WorkingNote> notes;
  std::size_t shown;
  int changed;
};
void BeginNotesWalk(NotesWalk* walk);
void NotesPrevious(NotesWalk* walk);
void NotesNext(NotesWalk* walk);
// The shown note's text (cut to the edit's limit), marked changed.
void SetShownNoteText(NotesWalk* walk, const char* text);
// OK: when anything changed the document's notes are built anew from the non-empty working notes
// and those marked are written as the default drawing notes (the section cleared first); the
// document is marked modified. Returns 1.
int EndNotesWalk(NotesWalk* walk);

// Edit/Document Info, Edit/Design Notes and Help/About: the dialog's result.
int DoDocumentInfo(HWND frame);
int DoDocumentNotes(HWND owner);
int DoAbout(HWND frame);
LRESULT DocInfoMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT DocNotesMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT AboutMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
