// Opening and closing the document: the Open dialog or a given path, the read, the checks against
// the fabricator, the main menu and the part view, the rebuild; the saved mark and the caption.
#include <cstring>
#include <string>

#include "document/fab_validate.h"
#include "document/opsfile.h"
#include "document/rebuild.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/tool_bar.h"
#include "view/part_view.h"
#include "frame/recent_files.h"
#include "platform/commdlg.h"
#include "platform/file.h"
#include "platform/gdi.h"
#include "platform/help.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "settings/dialog_helpers.h"
#include "settings/directories.h"
#include "settings/display.h"
#include "settings/store.h"
#include "view/view_setup.h"

namespace {

constexpr int kOpenHelpButton = 1038;
constexpr unsigned kOpenHelpTopic = 18;
constexpr DWORD kOpenFlags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;

// The Open dialog's filter: string 1000 cut after its first two separators (the string's last
// character), so that only the operations files are offered.
std::string OpenFilter() {
  std::string s = FindString(nullptr, kOpenFilterText) ? FindString(nullptr, kOpenFilterText) : "";
  if (s.empty()) return std::string("\0\0", 2);
  char separator = s.back();
  std::string out;
  int cuts = 0;
  for (char c : s) {
    if (c == separator) {
      out += '\0';
      if (++cuts == 2) break;
    } else {
      out += c;
    }
  }
  out += '\0';
  return out;
}

// The path the user chose in the Open dialog; empty when cancelled.
std::string AskForPath(HWND owner) {
  std::string filter = OpenFilter();
  char file[1024] = "";
  char title[1024] = "";
  char dir[1024] = "";
  if (!GetFilesDir(dir, sizeof dir)) dir[0] = '\0';
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = owner;
  ofn.hInstance = gFrame.appInstance;
  ofn.lpstrFilter = filter.c_str();
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = sizeof title;
  ofn.lpstrInitialDir = dir;
  ofn.lpstrDefExt = "QXO";
  ofn.Flags = kOpenFlags;
  ofn.lpfnHook = OpenDialogHook;
  if (!GetOpenFileName(&ofn)) return {};
  return file;
}

void ReadFileTime(const char* path) {
  gFrame.documentFileTime = FILETIME{};
  HANDLE f = CreateFile(path, 0, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  if (f == INVALID_HANDLE_VALUE) return;
  GetFileTime(f, nullptr, nullptr, &gFrame.documentFileTime);
  CloseHandle(f);
}

void ShowCaption() {
  if (gFrame.activePartView != nullptr) SetWindowText(gFrame.activePartView, gFrame.documentCaption.c_str());
}

}  // namespace

const char* TitleOfPath(const char* path) {
  const char* title = path;
  for (const char* p = path; *p != '\0'; ++p) {
    if (*p == '\\' || *p == '/') title = p + 1;
  }
  return title;
}

int QueryCloseDocument() { return RefuseWhileRebuilding() ? 0 : 1; }

int OpenDocument(HWND owner, const char* path) {
  if (!QueryCloseDocument()) return 0;
  std::string chosen;
  if (path == nullptr || *path == '\0') {
    chosen = AskForPath(owner);
    if (chosen.empty()) return 0;
  } else {
    chosen = path;
  }
  HWND frame = gFrame.frameWindow;
  gFrame.documentPath = chosen;
  gFrame.documentTitle = TitleOfPath(chosen.c_str());
  CloseDocument(frame);
  if (!ReadOperationsFile(chosen.c_str())) {
    // Whatever the failed read built is discarded, so that none of it flows into the next part.
    ClearPart();
    ShowErrorMessage(kCouldNotReadText);
    gFrame.documentTitle = gFrame.untitledText;
    return 0;
  }
  SetWatchingRebuild(GetWatchConstruction());
  AddRecentFile(frame, chosen.c_str());
  int changed = ValidateLoadedPart();
  gFrame.currentViewIndex = gDisplay.view;
  SetViewFoldState(gFrame.unfolded, gFrame.shopPatternMode);
  SetFrameMenu(frame, 1);
  // The part view is made here rather than in the frame's paint: the rebuild below draws into it.
  if (gFrame.activePartView == nullptr) CreatePartView(gFrame.documentTitle.c_str());
  InvalidateRect(frame, nullptr, TRUE);
  UpdateWindow(frame);
  gFrame.promptMode = kPromptOpeningPart;
  RebuildModel(0, 0, 1);
  // The view may have taken the focus while the part opened (the cursor was over it): the mode
  // settled here is the one its paints come back to.
  SettlePartViewMode(gFrame.currentMachineCommand != 0 ? kPromptSelect : kPromptNoMachine);
  gFrame.documentCaption = gFrame.documentTitle;
  ShowCaption();
  SetDocumentSaved(changed ? 0 : 1);
  ReadFileTime(chosen.c_str());
  EnableSelectionCommands();
  return 1;
}

void CloseAllMdiChildren() {
  HWND client = gFrame.mdiClientWindow;
  if (client == nullptr) return;
  for (HWND child = GetWindow(client, GW_CHILD); child != nullptr; child = GetWindow(client, GW_CHILD)) {
    while (child != nullptr && GetWindow(child, GW_OWNER) != nullptr) child = GetWindow(child, GW_HWNDNEXT);
    if (child == nullptr) break;
    SendMessage(client, WM_MDIDESTROY, reinterpret_cast<WPARAM>(child), 0);
  }
}

int CloseDocument(HWND frame) {
  if (!DocumentIsOpen()) return 0;
  // Back to the stock library buttons (every listed library loaded again) and empty panes.
  ResetToolBar(gFrame.toolBarWindow);
  ResetStatusPanes(gFrame.statusBarWindow, 1);
  // The windows go first: the part view's destruction still draws over the operations it marked.
  CloseAllMdiChildren();
  gFrame.activePartView = nullptr;
  ClearPart();
  gFrame.currentViewIndex = gDisplay.view;
  gFrame.shopPatternMode = 0;
  gFrame.unfolded = gDisplay.unfolded;
  SetViewFoldState(gFrame.unfolded, gFrame.shopPatternMode);
  HMENU menu = GetMenu(frame);
  CheckMenuItem(menu, kCmdShopPattern, MF_BYCOMMAND | MF_UNCHECKED);
  CheckMenuItem(menu, kCmdDesign, MF_BYCOMMAND | MF_CHECKED);
  // The next document starts saved, so that its first change shows its "*".
  gFrame.documentSaved = 1;
  gFrame.documentCaption.clear();
  SetFrameMenu(frame, 0);
  return 1;
}

int SetDocumentSaved(int saved) {
  gFrame.documentCaption = gFrame.documentTitle;
  if (!saved) {
    if (gFrame.documentSaved == 0) return 0;
    gFrame.documentSaved = 0;
    gFrame.documentCaption += '*';
    ShowCaption();
    return 1;
  }
  if (gFrame.documentSaved == 0) {
    gFrame.documentSaved = 1;
    EnableMenuItem(GetMenu(gFrame.frameWindow), kCmdSave, MF_BYCOMMAND | MF_GRAYED);
    ShowCaption();
  }
  return 1;
}

std::uintptr_t OpenDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: CenterOverFrame(dialog, 0); return TRUE;
    case WM_COMMAND:
      if (LOWORD(wParam) == kOpenHelpButton) {
        WinHelp(dialog, gFrame.helpFilePath.c_str(), HELP_CONTEXT, kOpenHelpTopic);
        return TRUE;
      }
      return FALSE;
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSTATIC: return static_cast<std::uintptr_t>(DialogColorAnswer(message, wParam));
    default: return FALSE;
  }
}
