// The frame's wiring: what the settings, the document, undo and the clipboard, the part reader, the
// rebuild and the part view call above themselves, answered from the frame state, its menus and windows.
#include "frame/frame_links.h"

#include "document/document_links.h"
#include "document/edit_links.h"
#include "document/part_links.h"
#include "document/rebuild_links.h"
#include "document/snap.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/reports.h"
#include "view/part_view.h"
#include "kernel/alloc.h"
#include "platform/accel.h"
#include "platform/gdi.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "settings/settings_links.h"
#include "settings/store.h"
#include "view/view_frame_links.h"
#include "view/view_setup.h"

namespace {

// Fills the tables of function pointers through which the settings, the reports, the document,
// undo, the part reader, the rebuild and the view reach the frame. RegisterFrameLinks does this in
// one pass and has to run before those modules count on their links. The callbacks read gFrame
// when they are called, so they follow windows and modes that change later; the product name and
// version are taken at registration.
constexpr std::uint32_t kMachineCommandBase = 20100;  // a file's machine command is 20100 + its tool's kind

HWND Frame() { return gFrame.frameWindow; }

void EnableCommand(UINT id, int enable) {
  // The menu is asked for at each call rather than kept, so the change lands in whichever menu the
  // frame carries then.
  EnableMenuItem(GetMenu(gFrame.frameWindow), id, MF_BYCOMMAND | (enable ? MF_ENABLED : MF_GRAYED));
}

void UpdateMarkCommands(int primaryChecked, int alternateChecked, int clearEnabled) {
  HMENU menu = GetMenu(gFrame.frameWindow);
  CheckMenuItem(menu, kCmdMarkPrimary, MF_BYCOMMAND | (primaryChecked ? MF_CHECKED : MF_UNCHECKED));
  CheckMenuItem(menu, kCmdMarkAlternate, MF_BYCOMMAND | (alternateChecked ? MF_CHECKED : MF_UNCHECKED));
  EnableCommand(kCmdClearReferences, clearEnabled);
}

void RepaintMdiChildren() {
  if (gFrame.mdiClientWindow == nullptr) return;
  // Goes through the direct children of the MDI client and only marks them for repainting; the
  // drawing comes with a later WM_PAINT.
  for (HWND child = GetWindow(gFrame.mdiClientWindow, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT))
    InvalidateRect(child, nullptr, TRUE);
}

int TranslateFrameMessage(MSG* msg) {
  // The frame's own keys come before the MDI ones such as Ctrl+F4. An answer of 1 means the
  // message is used up, and the caller must not translate or dispatch it again.
  if (gFrame.frameWindow != nullptr && TranslateAccelerator(gFrame.frameWindow, gFrame.frameAccelerators, msg))
    return 1;
  return gFrame.mdiClientWindow != nullptr && TranslateMDISysAccel(gFrame.mdiClientWindow, msg) ? 1 : 0;
}

void AllocationFailed(unsigned textId) { ShowErrorMessage(textId); }

}  // namespace

void RegisterFrameLinks() {
  LinkSnapToSettings();
  RegisterViewLinks();

  // This setter and the next only store the value; menu checks and the picture do not follow from
  // them.
  gSettingsLinks.setUnfolded = [](int unfolded) { gFrame.unfolded = unfolded; };
  gSettingsLinks.setCurrentViewIndex = [](int view) { gFrame.currentViewIndex = view; };
  gSettingsLinks.frameWindow = Frame;
  gSettingsLinks.repaintMdiChildren = RepaintMdiChildren;
  gSettingsLinks.refreshReports = RefreshOpenReports;

  gReportLinks.frameWindow = Frame;
  gReportLinks.mdiClientWindow = [] { return gFrame.mdiClientWindow; };
  gReportLinks.documentSaved = [] { return gFrame.documentSaved ? 1 : 0; };
  // Copies into the caller's storage. The time is all zero when ReadFileTime could not open the
  // file.
  gReportLinks.documentFileTime = [](FILETIME* out) { *out = gFrame.documentFileTime; };

  gDocumentLinks.currentViewIndex = [] { return gFrame.currentViewIndex; };
  gDocumentLinks.promptMode = [] { return static_cast<int>(gFrame.promptMode); };
  gDocumentLinks.setDocumentSaved = [](int saved) { SetDocumentSaved(saved); };
  gDocumentLinks.enableSelectionCommands = EnableSelectionCommands;
  gDocumentLinks.updateMarkCommands = UpdateMarkCommands;
  gDocumentLinks.productName = gFrame.productName;
  gDocumentLinks.productVersion = gFrame.productVersion;

  gEditLinks.enableCommand = EnableCommand;

  gPartLinks.setCurrentStockLibraryId = [](std::uint16_t id) { gFrame.currentStockLibraryId = id; };
  // A file without a tool names machine 20100, which no machine has: that is no machine.
  gPartLinks.setCurrentMachineCommand = [](std::uint32_t command) {
    // A command of 20103 is kept, while 20100 becomes 0. OpenDocument tests for that 0 to settle
    // on kPromptNoMachine instead of kPromptSelect.
    gFrame.currentMachineCommand = command == kMachineCommandBase ? 0 : command;
  };
  // The pointer belongs to gFrame's string and holds only until that string is changed.
  gPartLinks.helpFilePath = [] { return gFrame.helpFilePath.c_str(); };

  gRebuildLinks.translateFrameMessage = TranslateFrameMessage;
  gRebuildLinks.setPromptMode = [](int mode) { gFrame.promptMode = static_cast<std::uint16_t>(mode); };

  gViewFrameLinks.promptMode = [] { return static_cast<int>(gFrame.promptMode); };
  gViewFrameLinks.setPromptMode = [](int mode) { gFrame.promptMode = static_cast<std::uint16_t>(mode); };
  gViewFrameLinks.frameWindow = Frame;
  gViewFrameLinks.mdiClientWindow = [] { return gFrame.mdiClientWindow; };
  gViewFrameLinks.setMdiClientWindow = [](HWND client) { gFrame.mdiClientWindow = client; };
  gViewFrameLinks.toolBarWindow = [] { return gFrame.toolBarWindow; };
  gViewFrameLinks.statusBarWindow = [] { return gFrame.statusBarWindow; };
  // OpenDocument makes a part view only while activePartView is null, so the value stored here
  // decides whether a new window is made.
  gViewFrameLinks.setActivePartView = [](HWND view) { gFrame.activePartView = view; };
  gViewFrameLinks.documentOpen = [] { return DocumentIsOpen() ? 1 : 0; };
  gViewFrameLinks.currentViewIndex = [] { return gFrame.currentViewIndex; };
  gViewFrameLinks.unfolded = [] { return gFrame.unfolded; };
  gViewFrameLinks.shopPatternMode = [] { return gFrame.shopPatternMode; };
  gViewFrameLinks.applicationActive = [] { return gFrame.appActive ? 1 : 0; };
  gViewFrameLinks.maximizeChildren = [] { return GetIntSetting(kSectionWindows, kMaximizeChildrenText, 1, 0) != 0 ? 1 : 0; };

  // From here on the allocator's failure hook shows the text it is given as an error message.
  AllocSetFailureHook(AllocationFailed);
  RegisterPartViewLinks();
}
