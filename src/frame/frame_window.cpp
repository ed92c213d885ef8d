// The frame window's procedure: its creation (menus, accelerators, settings, fabricator, MDI client
// and message list), painting, sizing, the cursor's focus posts, the close path and the broadcasts.
#include "frame/frame_window.h"

#include "document/doc_header.h"
#include "document/fabricator.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "frame/frame.h"
#include "frame/frame_settings.h"
#include "frame/frame_state.h"
#include "view/part_view.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/help.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/sysinfo.h"
#include "settings/dialog_helpers.h"
#include "settings/display.h"

namespace {

// Runs the frame window from creation to quit, with WndProc handing each message to its handler or
// to DefFrameProc. CreateFrame fills gFrame in dependency order: texts and paths, then the menu,
// the settings, and finally the child windows. Closing goes through RunClosePath, whose
// DestroyWindow brings WM_DESTROY and so Destroyed, which ends the message loop. Both use
// gFrame.frameWindow and the child handles, which must be null once their windows are gone.
std::string LoadText(UINT id) {
  const char* s = FindString(gFrame.appInstance, id);
  return s != nullptr ? s : "";
}

void Broadcast(UINT message) {
  if (message != 0) PostMessage(HWND_BROADCAST, message, 0, 0);
}

LRESULT Paint(HWND frame) {
  // An open document without a view gets its window here, on the next paint of the frame.
  if (gFrame.activePartView == nullptr && DocumentIsOpen()) CreatePartView(gFrame.documentTitle.c_str());
  // Painted (and so validated) with or without a part, or the paint would come back at once.
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(frame, &ps);
  SetBkMode(dc, TRANSPARENT);
  EndPaint(frame, &ps);
  return 0;
}

LRESULT SetCursorMessage(HWND frame, WPARAM wParam, LPARAM lParam) {
  HWND now = reinterpret_cast<HWND>(wParam);
  // Only a change of window matters; further moves over the same one go straight to the default
  // handling.
  if (now != gFrame.windowUnderCursor) {
    HWND before = gFrame.windowUnderCursor;
    // Always remembered: otherwise every move over the part view would post it the focus again.
    gFrame.windowUnderCursor = now;
    HWND view = gFrame.activePartView;
    // The pointer has just left the part view. The window it entered travels in wParam, where
    // WM_KILLFOCUS carries the window gaining the focus.
    if (view != nullptr && before == view) {
      PostMessage(view, WM_KILLFOCUS, wParam, 0);
      return 0;
    }
    // Entering the view posts the focus only while it is the active MDI child; otherwise the
    // default handling runs.
    if (view != nullptr && now == view &&
        reinterpret_cast<HWND>(SendMessage(gFrame.mdiClientWindow, WM_MDIGETACTIVE, 0, 0)) == view) {
      PostMessage(view, WM_SETFOCUS, 0, 0);
      return 0;
    }
  }
  return DefFrameProc(frame, gFrame.mdiClientWindow, WM_SETCURSOR, wParam, lParam);
}

void Destroyed(HWND frame) {
  HMENU menu = GetMenu(frame);
  // Detached before it is destroyed, so the window never holds a dead menu handle.
  SetMenu(frame, nullptr);
  if (menu != nullptr) DestroyMenu(menu);
  // After a failed creation frameWindow is already null, so destroying that window neither posts a
  // quit nor touches the shared handles.
  if (frame == gFrame.frameWindow) {
    PostQuitMessage(0);
    if (gFrame.frameAccelerators != nullptr) DestroyAcceleratorTable(gFrame.frameAccelerators);
    gFrame.frameAccelerators = nullptr;
    gFrame.frameWindow = nullptr;
    gFrame.mdiClientWindow = nullptr;
    gFrame.activePartView = nullptr;
  }
  WinHelp(frame, gFrame.helpFilePath.c_str(), HELP_QUIT, 0);
  Broadcast(gFrame.msgQuit);
}

}  // namespace

LRESULT CreateFrame(HWND frame) {
  // Set first because the steps below, and the helpers they call, may read the frame from the
  // shared state.
  gFrame.frameWindow = frame;
  gFrame.msgMinimized = RegisterWindowMessage("VarenlokMinimized");
  gFrame.msgRestored = RegisterWindowMessage("VarenlokRestored");
  gFrame.msgQuit = RegisterWindowMessage("VarenlokQuit");
  gFrame.arrowCursor = LoadCursor(nullptr, IDC_ARROW);
  gFrame.waitCursor = LoadCursor(nullptr, IDC_WAIT);
  gFrame.foldMenuText = LoadText(kFoldText);
  gFrame.unfoldMenuText = LoadText(kUnfoldText);
  LoadOriginName();
  gFrame.untitledText = LoadText(kUntitledText);
  gFrame.documentTitle = gFrame.untitledText;
  std::string program = GetProgramFilePath();
  // Keeps the trailing slash: "/opt/app/prog" gives "/opt/app/". Without a slash, npos + 1 wraps
  // to 0 and the directory is empty.
  gFrame.programDirectory = program.substr(0, program.find_last_of('/') + 1);
  gFrame.helpFilePath = gFrame.programDirectory + LoadText(kHelpFileText);
  char windows[1024] = "";
  GetWindowsDirectory(windows, sizeof windows);
  // Settled before LoadSettings below asks for the first setting.
  gFrame.settingsFilePath = std::string(windows) + "/" + LoadText(kIniNameText);

  // The menu has to be in place before LoadSettings, which appends the recent files and post
  // entries to it.
  SetMenu(frame, LoadMenu(gFrame.appInstance, "NO_FILE"));
  gFrame.frameAccelerators = LoadAccelerators(gFrame.appInstance, gFrame.frameClass.c_str());
  LoadSettings(frame);
  FreeNotes();
  NewDocumentHeader();
  NewDocumentInfo(0);
  LoadFabricator();
  RegisterOperationClipboardFormat();
  ClipCursor(nullptr);
  // Taken after LoadSettings, which loads the display settings; the fold item below then shows the
  // matching text.
  gFrame.currentViewIndex = gDisplay.view;
  gFrame.unfolded = gDisplay.unfolded;
  SetFoldMenuItem(GetMenu(frame));
  if (CreateMDIClient(frame, gFrame.appInstance) != 0 || gFrame.mdiClientWindow == nullptr) {
    gFrame.frameWindow = nullptr;
    // Answering -1 to WM_CREATE makes the window system destroy the window and fail its creation.
    return -1;
  }
  // The tool bar and the status bar come with the tool bar's own module; the frame refuses to be
  // made when the tool bar cannot be (no stock library loads) once that module is here.
  CreateMessageList(frame, gFrame.appInstance);
  gFrame.messageListWindow = gRebuild.messageList;
  return 0;
}

void RunClosePath(HWND frame, bool releaseClip) {
  // Saved while the frame and its MDI children still exist, and kept even if the close is then
  // refused.
  SaveWindowPlacement(frame);
  if (!QueryCloseDocument()) return;
  CloseDocument(frame);
  // Walks the addresses of the fields, so each handle is cleared in gFrame itself as its window
  // goes.
  for (HWND* child : {&gFrame.messageListWindow, &gFrame.statusBarWindow, &gFrame.toolBarWindow}) {
    if (*child != nullptr) DestroyWindow(*child);
    *child = nullptr;
  }
  // A second copy of the message list's handle, cleared with the first.
  gRebuild.messageList = nullptr;
  FreeFabMachines();
  FreeNotes();
  if (releaseClip) ClipCursor(nullptr);
  // Last, because it sends WM_DESTROY at once and Destroyed then clears the frame's handles.
  DestroyWindow(frame);
}

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: return CreateFrame(hwnd);
    case WM_PAINT: return Paint(hwnd);
    case WM_SIZE:
      SizeMessageList(hwnd);
      LayoutMDIClient(hwnd);
      return 0;
    case WM_SETCURSOR: return SetCursorMessage(hwnd, wParam, lParam);
    case WM_ACTIVATEAPP:
      gFrame.appActive = static_cast<std::uint32_t>(wParam);
      return 0;
    case WM_GETMINMAXINFO: {
      auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
      // Puts a maximised frame's border just outside the screen: with a border of 4 the corner is
      // at -4, -4, as in the default placement.
      info->ptMaxPosition = POINT{-GetSystemMetrics(SM_CXFRAME), -GetSystemMetrics(SM_CYFRAME)};
      return 0;
    }
    // The answer goes back to the system: 0 holds up the end of the session.
    case WM_QUERYENDSESSION: return QueryCloseDocument();
    case WM_ENDSESSION:
      // wParam is zero when the session end was called off, and then nothing is closed.
      if (wParam) RunClosePath(hwnd, true);
      return 0;
    case WM_CLOSE: RunClosePath(hwnd, true); return 0;
    case WM_DESTROY: Destroyed(hwnd); return 0;
    case WM_SYSCOMMAND: {
      // The system uses the low four bits itself, so they are masked off: 0xF012 compares as
      // 0xF010.
      WPARAM command = wParam & 0xFFF0;
      if (command == SC_MINIMIZE) Broadcast(gFrame.msgMinimized);
      else if (command == SC_MAXIMIZE || command == SC_RESTORE) Broadcast(gFrame.msgRestored);
      // Still passed on after the broadcast, since the default handling does the actual minimising
      // or restoring.
      return DefFrameProc(hwnd, gFrame.mdiClientWindow, message, wParam, lParam);
    }
    case WM_INITMENUPOPUP:
      InitFrameMenuPopup(hwnd, reinterpret_cast<HMENU>(wParam), LOWORD(lParam));
      return 0;
    case WM_MENUSELECT: NoteMenuSelect(hwnd, wParam, lParam); return 0;
    case WM_CTLCOLORMSGBOX: return reinterpret_cast<LRESULT>(DialogCtlColor(reinterpret_cast<HDC>(wParam)));
    case WM_COMMAND: return DoFrameCommand(hwnd, wParam, lParam);
    default: return DefFrameProc(hwnd, gFrame.mdiClientWindow, message, wParam, lParam);
  }
}
