// The program's start: the splash window with its picture, the window classes, the frame made and
// placed, the command line's part opened, and the one message loop of the process.
#include "frame/startup.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "frame/frame.h"
#include "frame/frame_links.h"
#include "frame/frame_state.h"
#include "frame/reports.h"
#include "view/part_view.h"
#include "platform/accel.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/global.h"
#include "platform/library.h"
#include "platform/mdi.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/sysinfo.h"
#include "platform/version.h"
#include "platform/window.h"
#include "settings/store.h"

namespace {

// Brings the process up in a fixed order: WinMain resets the frame state and creates the splash
// window, whose creation message already chooses the settings store, and only then is the frame
// made. RunMainWindow opens a part named on the command line and enters the message loop. The
// splash has no loop of its own: it stays up beside the frame until its timer, a key or a mouse
// button ends it through that same loop. gFrame carries the instance, names and window handles
// between the steps, and gSplash holds the picture.
constexpr DWORD kFrameStyle = 0x02CF0000;  // overlapped window with clip-children
constexpr char kPartViewClass[] = "PartView";

// Both handles belong to the splash from loading until its WM_DESTROY; either may be null by
// itself.
struct SplashState {
  HBITMAP bitmap;
  HPALETTE palette;
  int width, height;
};
SplashState gSplash;

// A window class takes a system colour as its index plus one, because 0 means no brush: index 12
// is passed as 13. The result is not a real brush and needs no deleting.
HBRUSH SysBrush(int index) { return reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(index + 1)); }

// A missing string gives an empty text, and a longer one is cut to its first limit bytes. It reads
// gFrame.appInstance, which must be set before the call.
std::string LoadText(UINT id, std::size_t limit) {
  const char* s = FindString(gFrame.appInstance, id);
  std::string text = s != nullptr ? s : "";
  return text.substr(0, limit);
}

// Needs no owner window, so it can report failures that come before the frame exists.
void ShowInternalError(UINT id) {
  const char* text = FindString(nullptr, id);
  MessageBox(nullptr, text != nullptr ? text : "", nullptr, MB_OK | MB_ICONEXCLAMATION);
}

void SplashCreate(HWND hwnd) {
  // The settings store is chosen before anything reads a setting.
  char windows[1024] = "";
  GetWindowsDirectory(windows, sizeof windows);
  // The path has to be in gFrame before the store is chosen, as the call below takes no argument.
  gFrame.settingsFilePath = std::string(windows) + "/" + LoadText(kIniNameText, 127);
  ChooseSettingsStore();
  // Only the topmost order changes here; the two flags make the zero position and size ignored.
  SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetTimer(hwnd, kSplashTimer, kSplashMilliseconds, nullptr);
  HDC screen = GetDC(nullptr);
  unsigned id = GetDeviceCaps(screen, SIZEPALETTE) < 256 ? kSplashLowColour : kSplashHighColour;
  ReleaseDC(nullptr, screen);
  gSplash.bitmap = LoadSplashBitmap(gFrame.appInstance, id, &gSplash.palette);
  BITMAP info{};
  // Centres the window on the screen at the picture's size: a 500 x 400 picture on a 1024 x 768
  // screen goes to 262, 184. Without a picture the window keeps the place and size WinMain gave
  // it.
  if (gSplash.bitmap != nullptr && GetObject(gSplash.bitmap, sizeof info, &info) != 0) {
    gSplash.width = info.bmWidth;
    gSplash.height = info.bmHeight;
    MoveWindow(hwnd, (GetSystemMetrics(SM_CXSCREEN) - info.bmWidth) / 2,
               (GetSystemMetrics(SM_CYSCREEN) - info.bmHeight) / 2, info.bmWidth, info.bmHeight, TRUE);
  }
}

void SplashPaint(HWND hwnd) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd, &ps);
  if (gSplash.bitmap != nullptr) {
    HDC memory = CreateCompatibleDC(dc);
    if (gSplash.palette != nullptr) {
      // The palette goes into both contexts before the copy, so the picture's colours mean the
      // same in each.
      SelectPalette(dc, gSplash.palette, FALSE);
      RealizePalette(dc);
      SelectPalette(memory, gSplash.palette, FALSE);
      RealizePalette(memory);
    }
    HGDIOBJ old = SelectObject(memory, gSplash.bitmap);
    BitBlt(dc, 0, 0, gSplash.width, gSplash.height, memory, 1, 1, SRCCOPY);
    // The bitmap must be out of the memory context before that is deleted, as it is used again by
    // the next paint.
    SelectObject(memory, old);
    DeleteDC(memory);
  }
  // The bitmap and the palette stay until the splash is destroyed: a later paint (an expose) shows
  // the picture again.
  EndPaint(hwnd, &ps);
}

void SplashDestroyed() {
  if (gSplash.bitmap != nullptr) DeleteObject(gSplash.bitmap);
  if (gSplash.palette != nullptr) DeleteObject(gSplash.palette);
  // Clearing the handles keeps a later paint or destroy from using deleted objects.
  gSplash = SplashState{};
}

}  // namespace

// Makes a palette from the colour table that follows the header. The number of colours comes from
// the bit depth: 4 bits give 16, 8 bits give 256, and 24 bits give 0 and no palette. The caller
// owns the palette returned.
HPALETTE CreateDibPalette(const BITMAPINFOHEADER* header, int* colours) {
  *colours = header->biBitCount < 9 ? (1 << header->biBitCount) : 0;
  if (*colours == 0) return nullptr;
  // LOGPALETTE already contains one entry, so this leaves room for one more than is needed.
  std::vector<BYTE> storage(sizeof(LOGPALETTE) + sizeof(PALETTEENTRY) * static_cast<std::size_t>(*colours));
  auto* palette = reinterpret_cast<LOGPALETTE*>(storage.data());
  palette->palVersion = 0x300;
  palette->palNumEntries = static_cast<WORD>(*colours);
  const auto* table = reinterpret_cast<const RGBQUAD*>(reinterpret_cast<const BYTE*>(header) + header->biSize);
  for (int i = 0; i < *colours; ++i) {
    // The table stores blue first and the palette red first, so the fields are matched by name
    // rather than copied as a block.
    palette->palPalEntry[i] = PALETTEENTRY{table[i].rgbRed, table[i].rgbGreen, table[i].rgbBlue, 0};
  }
  return CreatePalette(palette);
}

// A bitmap resource has no file header: it begins with the BITMAPINFOHEADER, then the colour
// table, then the pixels. The palette can be set even when the bitmap returned is null, so the
// caller must release each separately.
HBITMAP LoadSplashBitmap(HINSTANCE instance, unsigned bitmapId, HPALETTE* palette) {
  *palette = nullptr;
  HRSRC found = FindResource(instance, MAKEINTRESOURCE(bitmapId), RT_BITMAP);
  if (found == nullptr) return nullptr;
  const void* resource = LockResource(LoadResource(instance, found));
  DWORD size = SizeofResource(instance, found);
  if (resource == nullptr || size < sizeof(BITMAPINFOHEADER)) return nullptr;
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* header = static_cast<BITMAPINFOHEADER*>(GlobalLock(memory));
  if (header == nullptr) return nullptr;
  std::memcpy(header, resource, size);
  int colours = 0;
  *palette = CreateDibPalette(header, &colours);
  HBITMAP bitmap = nullptr;
  // The pixels must start within the resource. With a 40-byte header, 8 bits per pixel put them at
  // 40 + 4 x 256 = 1064, and 24 bits at 40.
  if (header->biSize + 4u * static_cast<unsigned>(colours) <= size) {
    HDC screen = GetDC(nullptr);
    // The conversion below matches colours against the palette of this context, so it has to be
    // selected and realized first.
    if (*palette != nullptr) {
      SelectPalette(screen, *palette, FALSE);
      RealizePalette(screen);
    }
    bitmap = CreateDIBitmap(screen, header, CBM_INIT, reinterpret_cast<BYTE*>(header) + header->biSize + 4 * colours,
                            reinterpret_cast<const BITMAPINFO*>(header), DIB_RGB_COLORS);
    ReleaseDC(nullptr, screen);
  }
  // The bitmap has its own copy of the pixels by now, so the working memory can go.
  GlobalUnlock(memory);
  GlobalFree(memory);
  return bitmap;
}

LRESULT SplashProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_CREATE: SplashCreate(hwnd); return 0;
    case WM_PAINT: SplashPaint(hwnd); return 0;
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
    case WM_TIMER:
    case WM_LBUTTONDOWN:
    case WM_RBUTTONDOWN:
      // The timer, a key and a mouse button all end the splash the same way. DestroyWindow sends
      // WM_DESTROY before it returns, and that frees the picture.
      KillTimer(hwnd, kSplashTimer);
      DestroyWindow(hwnd);
      return 0;
    // Posts no quit message: the loop is shared with the frame and must go on after the splash.
    case WM_DESTROY: SplashDestroyed(); return 0;
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

// Returns 1 on each path, so the result tells nothing about success; a name or version that was
// not found is left as an empty string.
int ReadVersionInfo() {
  std::memset(gFrame.productName, 0, sizeof gFrame.productName);
  std::memset(gFrame.productVersion, 0, sizeof gFrame.productVersion);
  char path[1024] = "";
  if (GetModuleFileName(nullptr, path, sizeof path) == 0) return 1;
  DWORD handle = 0;
  DWORD size = GetFileVersionInfoSize(path, &handle);
  if (size == 0) return 1;
  std::vector<BYTE> block(size);
  if (!GetFileVersionInfo(path, handle, size, block.data())) return 1;
  // US English and code page 1252 are used when the block lists no translation.
  unsigned language = 0x0409, codePage = 1252;
  void* value = nullptr;
  UINT length = 0;
  if (VerQueryValue(block.data(), "\\VarFileInfo\\Translation", &value, &length) && length >= 4) {
    DWORD translation;
    std::memcpy(&translation, value, sizeof translation);
    // The language is the low word and the code page the high one: 0x04E40409 gives 0409 and 04e4,
    // so the query becomes \StringFileInfo\040904e4\ProductName.
    language = translation & 0xFFFF;
    codePage = translation >> 16;
  }
  char query[64];
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\ProductName", language, codePage);
  // The copy stops one byte short of the field, and the zero fill above supplies the terminator.
  if (VerQueryValue(block.data(), query, &value, &length) && value != nullptr)
    std::strncpy(gFrame.productName, static_cast<const char*>(value), sizeof gFrame.productName - 1);
  std::snprintf(query, sizeof query, "\\StringFileInfo\\%04x%04x\\ProductVersion", language, codePage);
  if (VerQueryValue(block.data(), query, &value, &length) && value != nullptr)
    std::strncpy(gFrame.productVersion, static_cast<const char*>(value), sizeof gFrame.productVersion - 1);
  return 1;
}

// Stops at the first class that fails and returns -1. The frame's class name must already be
// loaded into gFrame.
int RegisterWindowClasses() {
  // The tool bar, status bar and dimension-editor classes come with their own modules.
  WNDCLASS frame{};
  frame.style = CS_HREDRAW | CS_VREDRAW;
  frame.lpfnWndProc = WndProc;
  frame.hInstance = gFrame.appInstance;
  frame.hIcon = LoadIcon(gFrame.appInstance, FindString(nullptr, kLogoIconText));
  frame.hCursor = LoadCursor(nullptr, IDC_ARROW);
  frame.hbrBackground = SysBrush(COLOR_APPWORKSPACE);
  frame.lpszClassName = gFrame.frameClass.c_str();
  if (RegisterClass(&frame) == 0) return -1;
  // The background brush stays null, so default processing does not erase the view before it is
  // painted.
  WNDCLASS view{};
  view.style = CS_BYTEALIGNWINDOW | CS_CLASSDC | CS_DBLCLKS;
  view.lpfnWndProc = PartViewProc;
  view.hInstance = gFrame.appInstance;
  view.hIcon = frame.hIcon;
  view.lpszClassName = kPartViewClass;
  if (RegisterClass(&view) == 0) return -1;
  if (RegisterReportClass(gFrame.appInstance) == 0) return -1;
  return 0;
}

// A class can be removed only when none of its windows remain, so this runs after the message loop
// or when no frame could be made.
void UnregisterWindowClasses() {
  UnregisterClass(gFrame.frameClass.c_str(), gFrame.appInstance);
  UnregisterClass(kPartViewClass, gFrame.appInstance);
  UnregisterClass(FindString(nullptr, kReportClassText), gFrame.appInstance);
}

int RunMessageLoop() {
  MSG msg{};
  while (GetMessage(&msg, nullptr, 0, 0)) {
    // Each translator that takes a message ends its handling; passing it on would let the same key
    // act twice. The frame's accelerators are asked before the MDI ones.
    if (gFrame.frameWindow != nullptr && TranslateAccelerator(gFrame.frameWindow, gFrame.frameAccelerators, &msg))
      continue;
    if (gFrame.mdiClientWindow != nullptr && TranslateMDISysAccel(gFrame.mdiClientWindow, &msg)) continue;
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  // The message that ends the loop is WM_QUIT, which carries the exit code in wParam.
  return static_cast<int>(msg.wParam);
}

// Returns 0 with *frame set, -1 when the classes cannot be registered, or 2 when the window cannot
// be created. The names are loaded before registration because both the class and the window use
// them.
int CreateMainWindow(HINSTANCE instance, HINSTANCE previous, HWND* frame) {
  *frame = nullptr;
  gFrame.appInstance = instance;
  ReadVersionInfo();
  gFrame.frameTitle = LoadText(kAppTitleText, 20);
  gFrame.frameClass = LoadText(kFrameClassText, 20);
  RegisterFrameLinks();
  if (previous == nullptr && RegisterWindowClasses() != 0) {
    ShowErrorMessage(kClassRegistrationText);
    return -1;
  }
  *frame = CreateWindowEx(0, gFrame.frameClass.c_str(), gFrame.frameTitle.c_str(), kFrameStyle, CW_USEDEFAULT,
                          CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr, instance, nullptr);
  if (*frame == nullptr) {
    UnregisterWindowClasses();
    return 2;
  }
  gFrame.frameWindow = *frame;
  // The frame's style has no visible bit, so it is this placement that shows the window, at its
  // stored position and state.
  SetWindowPlacement(*frame, &gFrame.framePlacement);
  UpdateWindow(*frame);
  return 0;
}

// The last parameter, the show command, is unnamed because the stored placement decides how the
// frame appears.
int RunMainWindow(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int) {
  HWND frame = nullptr;
  if (int code = CreateMainWindow(instance, previous, &frame); code != 0) return code;
  // The whole command line is passed as the name of the part; an empty one opens nothing.
  if (commandLine != nullptr && *commandLine != '\0') OpenDocument(frame, commandLine);
  int code = RunMessageLoop();
  UnregisterWindowClasses();
  return code;
}

int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand) {
  FrameStateReset();
  // Set after the reset, so the reset cannot clear it, and before the splash, whose creation loads
  // strings and the picture from this instance.
  gFrame.appInstance = instance;
  WNDCLASS splash{};
  splash.style = CS_OWNDC;
  splash.lpfnWndProc = SplashProc;
  splash.hInstance = instance;
  splash.hCursor = LoadCursor(nullptr, IDC_ARROW);
  splash.hbrBackground = SysBrush(COLOR_BTNSHADOW);
  splash.lpszClassName = kSplashClass;
  if (RegisterClass(&splash) == 0) {
    ShowInternalError(kClassRegistrationText);
    return -1;
  }
  // WM_CREATE is handled inside this call, so the settings store is already chosen when the frame
  // is made. The size given here holds only if no picture loads.
  HWND window = CreateWindowEx(0, kSplashClass, nullptr, WS_POPUP | WS_VISIBLE | WS_DLGFRAME, 0, 0, 495, 383,
                               nullptr, nullptr, instance, nullptr);
  if (window == nullptr) {
    ShowInternalError(kWindowCreationText);
    return -1;
  }
  // Paints the splash now, since the message loop starts only after the frame is made and the part
  // opened.
  UpdateWindow(window);
  return RunMainWindow(instance, previous, commandLine, showCommand);
}
