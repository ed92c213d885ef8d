// The Document Information dialog (the header's title block and the information record's names)
// and the About box with the program's version.
#include <cstdio>
#include <cstring>

#include "document/doc_header.h"
#include "document/document_links.h"
#include "frame/doc_info.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "resources/binary.h"
#include "settings/dialog_helpers.h"
#include "settings/environment.h"

namespace {

// Moves the document's title block between the global records and a dialog, and shows the program
// version in an About box. InfoFields supplies one table of control ids and record buffers that
// Init reads and Ok writes, so plain text needs no code of its own for each field. Revision and
// sheet size are converted separately in both. The records stay untouched by these fields until Ok
// runs.
constexpr unsigned kInfoHelp = 65;
constexpr unsigned kSizesInches = 3000, kSizesMillimetres = 3001;

struct InfoField {
  int id;
  char* text;
  int size;
};

// The plain text fields and where they live.
int InfoFields(InfoField (&out)[9]) {
  // The table points straight into the global header and approvals, so writing through an entry
  // changes the document at once.
  DocumentHeader& h = gDocumentHeader;
  DocumentApproval* a = gDocumentInfo.approvals;
  InfoField f[9] = {{kInfoTitle, h.title, sizeof h.title},
                    {kInfoDescription, h.description, sizeof h.description},
                    {kInfoSeries, h.series, sizeof h.series},
                    {kInfoNumber, h.number, sizeof h.number},
                    {kInfoDrawn, a[ApprovalDrawn].name, sizeof a[0].name},
                    {kInfoChecked, a[ApprovalChecked].name, sizeof a[0].name},
                    {kInfoApproval, a[ApprovalApproved].name, sizeof a[0].name},
                    {kInfoQuality, a[ApprovalQuality].name, sizeof a[0].name},
                    {kInfoEngineer, h.engineer, sizeof h.engineer}};
  std::memcpy(out, f, sizeof f);
  // Both callers loop to this count, so it must match the rows above and the array bound in the
  // signature.
  return 9;
}

void Init(HWND dlg) {
  CenterOverFrame(dlg, 0);
  InfoField f[9];
  for (int i = 0, n = InfoFields(f); i < n; ++i) {
    char text[256];
    std::snprintf(text, sizeof text, "%.*s", f[i].size, f[i].text);  // a full field has no terminator
    SetDlgItemText(dlg, f[i].id, text);
  }
  const char* rev = gDocumentHeader.revision;
  char revision[3] = {rev[0], rev[1], '\0'};
  // Two zero bytes mean no revision was set; the dialog then shows "OI", which is also the text Ok
  // reads back.
  SetDlgItemText(dlg, kInfoRevision, rev[0] == 0 && rev[1] == 0 ? "OI" : revision);
  char sizes[512] = "";
  LoadString(nullptr, GetUnits() == 1 ? kSizesMillimetres : kSizesInches, sizes, sizeof sizes);
  // strtok cuts the loaded string in place at each bar, and neighbouring bars produce no empty
  // line.
  for (char* line = std::strtok(sizes, "|"); line; line = std::strtok(nullptr, "|")) {
    SendDlgItemMessage(dlg, kInfoSize, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
  }
  char size[5] = "";
  std::snprintf(size, sizeof size, "%.*s", static_cast<int>(sizeof gDocumentHeader.sheetSize), gDocumentHeader.sheetSize);
  // LB_FINDSTRING matches by prefix from the top of the list, so a stored "B" selects the first
  // line that begins with B. An empty size selects nothing.
  LRESULT at = size[0] ? SendDlgItemMessage(dlg, kInfoSize, LB_FINDSTRING, static_cast<WPARAM>(-1),
                                            reinterpret_cast<LPARAM>(size))
                       : -1;
  if (at >= 0) SendDlgItemMessage(dlg, kInfoSize, LB_SETCURSEL, static_cast<WPARAM>(at), 0);
}

void Ok(HWND dlg) {
  InfoField f[9];
  for (int i = 0, n = InfoFields(f); i < n; ++i) ReadDialogText(dlg, f[i].id, f[i].text, f[i].size);
  LRESULT at = SendDlgItemMessage(dlg, kInfoSize, LB_GETCURSEL, 0, 0);
  if (at >= 0) {  // no line chosen: the old size stays
    char line[128] = "";
    SendDlgItemMessage(dlg, kInfoSize, LB_GETTEXT, static_cast<WPARAM>(at), reinterpret_cast<LPARAM>(line));
    // Cleared first so that a shorter size leaves no old characters behind: "B" over "A4" must not
    // become "B4".
    std::memset(gDocumentHeader.sheetSize, 0, sizeof gDocumentHeader.sheetSize);
    // Only the part before the tab is stored, at most three characters; a line "B", tab,
    // dimensions gives "B".
    for (int i = 0; i < 3 && line[i] && line[i] != '\t'; ++i) gDocumentHeader.sheetSize[i] = line[i];
  }
  char revision[16] = "";
  ReadDialogText(dlg, kInfoRevision, revision, sizeof revision);
  gDocumentHeader.revision[0] = revision[0];
  // An empty entry zeroes both bytes, which Init treats as no revision.
  gDocumentHeader.revision[1] = revision[0] ? revision[1] : '\0';
  // The date is stamped on every OK, even when no field was edited.
  gDocumentHeader.date = TodayDosDate();
  EndDialog(dlg, 1);
  // EndDialog only marks the dialog for closing, so this still runs; the link is optional and may
  // be null.
  if (gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
}

}  // namespace

int DoDocumentInfo(HWND frame) { return static_cast<int>(RunDialog(frame, DocInfoMsgProc, "PART_INFO", 0)); }

LRESULT DocInfoMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: Init(dlg); return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: Ok(dlg); break;
        case IDCANCEL: EndDialog(dlg, 0); break;
        case IDHELP: ShowDialogHelp(dlg, kInfoHelp); break;
        // Opens the notes with this dialog as owner; fields edited here remain in their controls
        // meanwhile.
        case kInfoNotes: DoDocumentNotes(dlg); break;
        default: break;
      }
      return TRUE;
    case WM_CLOSE: EndDialog(dlg, 0); return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}

int DoAbout(HWND frame) { return static_cast<int>(RunDialog(frame, AboutMsgProc, "AboutQX", 0)); }

LRESULT AboutMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterOverFrame(dlg, 0);
      // A non-empty linked version takes precedence over the program's own.
      const char* version = gDocumentLinks.productVersion && gDocumentLinks.productVersion[0]
                                ? gDocumentLinks.productVersion
                                : ProgramVersion()->productVersion;
      char text[128] = "";
      GetDlgItemText(dlg, kAboutVersion, text, sizeof text);
      std::size_t n = std::strlen(text);
      // The control's existing text serves as the prefix: the version is appended after its n
      // characters and cut if the buffer fills.
      std::snprintf(text + n, sizeof text - n, "%s", version);
      SetDlgItemText(dlg, kAboutVersion, text);
      return TRUE;
    }
    case WM_COMMAND:
      if (LOWORD(wParam) == IDOK) EndDialog(dlg, 1);
      if (LOWORD(wParam) == IDCANCEL) EndDialog(dlg, 2);
      return TRUE;
    // Closing goes through the Cancel command, so both end the dialog with 2.
    case WM_CLOSE: PostMessage(dlg, WM_COMMAND, IDCANCEL, 0); return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}
