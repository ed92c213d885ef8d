// The design notes: the working list the DOC_NOTES dialog walks (empty notes dropped as the user
// moves past them), what OK makes of it, and the dialog's window.
#include <cstdio>
#include <cstring>

#include "document/doc_header.h"
#include "document/document_links.h"
#include "frame/doc_info.h"
#include "kernel/alloc.h"
#include "kernel/list.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "settings/dialog_helpers.h"
#include "settings/store.h"

namespace {

// Edits the document's notes in a working copy and writes them back only on OK. BeginNotesWalk
// copies the header's list into gNotesWalk and closes it with an empty note, so the vector has an
// entry even for a document without notes. Command moves through the copy with NotesPrevious and
// NotesNext, after TakeEdit has stored the edit control's text in the shown note. EndNotesWalk
// rebuilds the header's list when something changed; Cancel just clears the copy.
constexpr unsigned kNotesHelp = 73;
NotesWalk gNotesWalk;
bool gShowingNote = false;  // the dialog's own SetDlgItemText is no change by the user

bool Empty(const WorkingNote& n) { return n.note.text[0] == '\0'; }

void AppendEmpty(NotesWalk* w) { w->notes.push_back(WorkingNote{}); }

void Show(HWND dlg) {
  NotesWalk& w = gNotesWalk;
  const WorkingNote& n = w.notes[w.shown];
  gShowingNote = true;
  SetDlgItemText(dlg, kNotesEdit, n.note.text);
  gShowingNote = false;
  CheckDlgButton(dlg, kNotesDefault, (n.dialogFlags & kNoteSaveAsDefault) ? BST_CHECKED : BST_UNCHECKED);
  EnableWindow(GetDlgItem(dlg, kNotesNext), w.shown + 1 < w.notes.size());
  EnableWindow(GetDlgItem(dlg, kNotesPrevious), w.shown > 0);
  SendDlgItemMessage(dlg, kNotesEdit, EM_SETMODIFY, FALSE, 0);
}

// The edit's text into the shown note when the user changed it.
void TakeEdit(HWND dlg) {
  // The modify flag makes a second call do nothing. Clicking Next first takes the focus from the
  // edit, which stores the text through EN_KILLFOCUS, and the button's own TakeEdit then finds
  // nothing new.
  if (!SendDlgItemMessage(dlg, kNotesEdit, EM_GETMODIFY, 0, 0)) return;
  char text[sizeof(DocumentNote::text)] = "";
  GetDlgItemText(dlg, kNotesEdit, text, sizeof text);
  SetShownNoteText(&gNotesWalk, text);
  SendDlgItemMessage(dlg, kNotesEdit, EM_SETMODIFY, FALSE, 0);
}

void Command(HWND dlg, int id, int code) {
  NotesWalk& w = gNotesWalk;
  switch (id) {
    case kNotesEdit:
      if (code == EN_SETFOCUS) {
        SendDlgItemMessage(dlg, kNotesEdit, EM_SETMODIFY, FALSE, 0);
        SendDlgItemMessage(dlg, kNotesEdit, EM_LIMITTEXT, kNoteEditLimit, 0);
      } else if (code == EN_KILLFOCUS) {
        TakeEdit(dlg);
      } else if (code == EN_CHANGE && !gShowingNote) {
        EnableWindow(GetDlgItem(dlg, kNotesNext), TRUE);
        // Typing in the last note adds the empty one behind it at once, so that Next, just
        // enabled, has a note to move to. SetShownNoteText then finds the shown note no longer
        // last and adds no second one.
        if (w.shown + 1 == w.notes.size()) AppendEmpty(&w);
      }
      return;
    case kNotesPrevious:
    case kNotesNext:
      TakeEdit(dlg);
      if (id == kNotesPrevious) {
        NotesPrevious(&w);
      } else {
        NotesNext(&w);
      }
      Show(dlg);
      SetFocus(GetDlgItem(dlg, kNotesEdit));
      SendDlgItemMessage(dlg, kNotesEdit, EM_SETSEL, static_cast<WPARAM>(-1), 0);
      return;
    case kNotesDefault:
      if (ReadDialogCheck(dlg, kNotesDefault)) {
        // kNoteChanged goes along because EndNotesWalk writes nothing unless a note is changed or
        // one was dropped.
        w.notes[w.shown].dialogFlags |= kNoteSaveAsDefault | kNoteChanged;
      } else {
        w.notes[w.shown].dialogFlags &= ~kNoteSaveAsDefault;
      }
      return;
    case IDOK:
      TakeEdit(dlg);
      EndNotesWalk(&w);
      EndDialog(dlg, 1);
      return;
    case IDCANCEL:
      w.notes.clear();
      EndDialog(dlg, 0);
      return;
    case IDHELP: ShowDialogHelp(dlg, kNotesHelp); return;
    default: return;
  }
}

}  // namespace

// Works in place, since the result is never longer than the input: "a\r\nb\r" becomes "a|b". A CR
// at the very end, half of a cut line break, is dropped; a CR before another character stays.
void CrLfToBar(char* text) {
  char* out = text;
  for (const char* c = text; *c; ++c) {
    if (c[0] == '\r' && c[1] == '\n') {
      *out++ = '|';
      ++c;
    } else if (c[0] == '\r' && c[1] == '\0') {
      break;
    } else {
      *out++ = *c;
    }
  }
  *out = '\0';
}

void BeginNotesWalk(NotesWalk* w) {
  w->notes.clear();
  w->shown = 0;
  w->changed = 0;
  for (ListNode* n = ListHead(gDocumentHeader.notes); n; n = NodeNext(n)) {
    WorkingNote note{};
    std::memcpy(&note.note, NodeData(n), sizeof note.note);
    note.note.text[sizeof note.note.text - 1] = '\0';
    w->notes.push_back(note);
  }
  AppendEmpty(w);
}

void NotesPrevious(NotesWalk* w) {
  if (w->shown == 0) return;
  std::size_t left = w->shown--;
  // left is the index just moved away from. With A, empty, C and the closing empty note, going
  // back from 1 shows 0 and erases 1. The last note is spared even when empty, being the place for
  // new text.
  if (Empty(w->notes[left]) && left + 1 < w->notes.size()) {
    w->notes.erase(w->notes.begin() + static_cast<long>(left));
    w->changed = 1;
  }
}

void NotesNext(NotesWalk* w) {
  if (w->shown + 1 == w->notes.size()) {
    AppendEmpty(w);
    ++w->shown;
    return;
  }
  std::size_t left = w->shown++;
  if (Empty(w->notes[left])) {
    w->notes.erase(w->notes.begin() + static_cast<long>(left));
    // The erase moved the following notes down by one, so the index goes back too: leaving an
    // empty note 1 for 2 shows the old note 2, now at 1.
    --w->shown;
    w->changed = 1;
  }
}

void SetShownNoteText(NotesWalk* w, const char* text) {
  WorkingNote& n = w->notes[w->shown];
  CopyFieldText(n.note.text, kNoteEditLimit + 1, text);
  n.dialogFlags |= kNoteChanged;
  // push_back may move the vector's storage, so n must not be used after this call.
  if (w->shown + 1 == w->notes.size() && !Empty(n)) AppendEmpty(w);
}

int EndNotesWalk(NotesWalk* w) {
  for (const WorkingNote& n : w->notes) w->changed |= (n.dialogFlags & kNoteChanged) ? 1 : 0;
  if (w->changed) {
    FreeNotes();
    bool anyDefault = false;
    for (const WorkingNote& n : w->notes) anyDefault |= !Empty(n) && (n.dialogFlags & kNoteSaveAsDefault);
    // Keys left from an earlier, longer save would else come back into every new part.
    if (anyDefault) PutStrSettingByName(kSectionNotes, nullptr, nullptr);
    unsigned key = 0;
    for (const WorkingNote& n : w->notes) {
      if (Empty(n)) continue;
      if (!gDocumentHeader.notes && !(gDocumentHeader.notes = ListNew())) break;
      DocumentNote* note = static_cast<DocumentNote*>(AllocMemory(sizeof(DocumentNote)));
      if (!note) break;
      *note = n.note;
      if (!ListAppend(gDocumentHeader.notes, note)) {
        FreeMemory(note);
        break;
      }
      if (n.dialogFlags & kNoteSaveAsDefault) {
        char name[16], text[sizeof n.note.text];
        // Keys count from 1 over the saved notes alone and are padded to two places: " 1", " 2",
        // then "10" for the tenth.
        std::snprintf(name, sizeof name, "%2u", ++key);
        std::memcpy(text, n.note.text, sizeof text);
        CrLfToBar(text);
        PutStrSettingByName(kSectionNotes, name, text);
      }
    }
    // A single empty note ticked as default means that no defaults are wanted. The loop above
    // skips it for being empty, so the stored section is removed here.
    if (w->notes.size() == 1 && Empty(w->notes[0]) && (w->notes[0].dialogFlags & kNoteSaveAsDefault)) {
      PutStrSettingByName(kSectionNotes, nullptr, nullptr);
    }
  }
  w->notes.clear();
  if (w->changed && gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
  return 1;
}

int DoDocumentNotes(HWND owner) { return static_cast<int>(RunDialog(owner, DocNotesMsgProc, "DOC_NOTES", 0)); }

LRESULT DocNotesMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG:
      CenterOverFrame(dlg, 0);
      BeginNotesWalk(&gNotesWalk);
      Show(dlg);
      EnableWindow(GetDlgItem(dlg, kNotesDefault), TRUE);
      return TRUE;
    case WM_COMMAND: Command(dlg, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_CLOSE:
      gNotesWalk.notes.clear();
      EndDialog(dlg, 0);
      return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}
