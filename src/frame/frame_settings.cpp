// Loading every setting at the frame's creation, in the order the loaders depend on; the frame's
// placement kept in the "windows" settings; the default shop; the NC post libraries' menu texts.
#include "frame/frame_settings.h"

#include <cstdio>
#include <cstring>
#include <vector>

#include "document/fabricator.h"
#include "frame/frame_state.h"
#include "frame/recent_files.h"
#include "platform/library.h"
#include "platform/mdi.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "settings/colors.h"
#include "settings/directories.h"
#include "settings/display.h"
#include "settings/dxf_options.h"
#include "settings/environment.h"
#include "settings/store.h"
#include "view/custom_view.h"
#include "view/print.h"

namespace {

// Moves settings between the store and the running frame. LoadSettings runs once the frame has a
// menu, since the recent files and the post entries are appended to it. The vendor is read before
// ChooseDefaultShop, which acts only when none was found. Post libraries share one handle,
// gPostLibrary: GetPostDescr loads a library, asks for its texts and unloads it before the next is
// tried. SaveWindowPlacement writes the text that ParsePlacementText reads back at the next start.
constexpr int kExportPopup = 6;  // File/Export in the main menu
constexpr std::size_t kPostTextSize = 80;
using GetNCDescrFn = int (*)(char* name, int nameSize, char* description, int descriptionSize);

HMODULE gPostLibrary = nullptr;

bool FileExists(const std::string& path) {
  std::FILE* f = std::fopen(path.c_str(), "rb");
  if (f == nullptr) return false;
  std::fclose(f);
  return true;
}

std::string PostKey(int index) {
  const char* base = FindString(nullptr, kPostKeyText);
  // Indexes count from 0 but keys from 1: with the base "Post", index 0 reads "Post1".
  return std::string(base != nullptr ? base : "Post") + std::to_string(index + 1);
}

}  // namespace

bool ParsePlacementText(const char* text, WINDOWPLACEMENT* out) {
  // Read into a local array first, so a short or damaged text cannot leave the placement half
  // filled.
  int v[10];
  if (text == nullptr ||
      std::sscanf(text, "%d %d %d %d %d %d %d %d %d %d", &v[0], &v[1], &v[2], &v[3], &v[4], &v[5], &v[6], &v[7], &v[8],
                  &v[9]) != 10)
    return false;
  // The window calls need the structure's own size here; it is not part of the stored text.
  out->length = sizeof(WINDOWPLACEMENT);
  out->flags = static_cast<UINT>(v[0]);
  out->showCmd = static_cast<UINT>(v[1]);
  out->ptMinPosition = POINT{v[2], v[3]};
  out->ptMaxPosition = POINT{v[4], v[5]};
  out->rcNormalPosition = RECT{v[6], v[7], v[8], v[9]};
  return true;
}

std::string FormatPlacementText(const WINDOWPLACEMENT& p) {
  // Ten integers of at most 11 characters and nine blanks come to 119, so 160 holds the longest
  // text.
  char text[160];
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d %d %d", static_cast<int>(p.flags),
                static_cast<int>(p.showCmd), p.ptMinPosition.x, p.ptMinPosition.y, p.ptMaxPosition.x,
                p.ptMaxPosition.y, p.rcNormalPosition.left, p.rcNormalPosition.top, p.rcNormalPosition.right,
                p.rcNormalPosition.bottom);
  return text;
}

void ChooseDefaultShop() {
  // Fewer than two characters counts as no vendor; a longer value is the user's choice and stays.
  if (strnlen(gFab.vendor, kVendorSize) >= 2) return;
  char dir[1024] = "";
  if (!GetFabricatorDir(dir, sizeof dir)) return;
  std::string folder = dir;
  if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
  if (!FileExists(folder + kDefaultShopFile)) return;
  // The Vendor setting: the shop's name in 32 characters, then its file name.
  std::string vendor(kVendorNameLength, ' ');
  vendor += kDefaultShopFile;
  std::memset(gFab.vendor, 0, sizeof gFab.vendor);
  // The provisional value, with a blank name, is in place before the fabricator file is opened to
  // find the real name.
  std::memcpy(gFab.vendor, vendor.data(), std::min(vendor.size(), kVendorSize));
  BoundedFile* file = OpenFabricatorFile();
  FabricatorHeader header{};
  if (file != nullptr && file != kFabFileInvalid && ReadFabHeader(file, &header)) {
    std::size_t n = strnlen(header.name, sizeof header.name);
    // Replaces exactly n blanks with n characters, so the file name keeps its offset. A
    // 4-character name leaves 28 of the 32 blanks after it.
    vendor.replace(0, n, header.name, n);
  }
  CloseFabricatorFile(file);
  PutStrSetting(kSectionVendors, kVendorKeyText, vendor.c_str());
  // Read back through the usual loader, so the record in memory comes from the setting just
  // written.
  ReadVendorSetting();
}

int LoadSettings(HWND frame) {
  LoadPageSetup();
  LoadDirectories();
  LoadEnvironmentSettings();
  LoadDisplaySettings();
  LoadCustomViewAngle();
  LoadDxfOptions();
  ReadVendorSetting();
  ChooseDefaultShop();
  BuildRecentFileMenu(frame);
  AddPostMenuItems(GetMenu(frame));
  LoadColors();
  GetIntSetting(kSectionWindows, kMaximizeChildrenText, 1, 1);
  char text[160] = "";
  GetStrSetting(kSectionWindows, kPlacementKeyText, kDefaultPlacementText, text, sizeof text, 1);
  // A stored text without ten integers falls back to the default, so framePlacement is filled
  // either way.
  if (!ParsePlacementText(text, &gFrame.framePlacement)) ParsePlacementText(kDefaultPlacementText, &gFrame.framePlacement);
  return 1;
}

int SaveWindowPlacement(HWND frame) {
  if (!GetSaveWindowPositions()) return 1;
  BOOL maximised = FALSE;
  // With no active child the stored maximise setting is kept. The message also fills the flag
  // through its last parameter, so this has to run while the children still exist.
  if (gFrame.mdiClientWindow != nullptr &&
      SendMessage(gFrame.mdiClientWindow, WM_MDIGETACTIVE, 0, reinterpret_cast<LPARAM>(&maximised)) != 0)
    PutIntSetting(kSectionWindows, kMaximizeChildrenText, maximised ? 1 : 0);
  WINDOWPLACEMENT placement{};
  // GetWindowPlacement expects the size to be set before the call.
  placement.length = sizeof placement;
  if (!GetWindowPlacement(frame, &placement)) return 1;
  gFrame.framePlacement = placement;
  PutStrSetting(kSectionWindows, kPlacementKeyText, FormatPlacementText(placement).c_str());
  return 1;
}

int LoadPostDll(int index) {
  // A library already loaded is kept whatever the index, so UnloadPostDll must come between two
  // different posts.
  if (gPostLibrary != nullptr) return 1;
  char value[kPostTextSize + 1] = "";
  GetStrSettingByName(kSectionPosts, PostKey(index).c_str(), "", value, sizeof value, 0);
  value[kPostTextSize] = '\0';
  // An entry of two characters or fewer counts as absent and ends quietly; the message box is for
  // a listed library that will not load.
  if (std::strlen(value) <= 2) return 0;
  gPostLibrary = LoadLibrary(value);
  if (gPostLibrary != nullptr) return 1;
  const char* lead = FindString(nullptr, kPostMissingText);
  std::string text = std::string(lead != nullptr ? lead : "") + value;
  MessageBox(gFrame.frameWindow, text.c_str(), gFrame.frameTitle.c_str(), MB_OK | MB_ICONEXCLAMATION);
  return 0;
}

void UnloadPostDll() {
  if (gPostLibrary != nullptr) FreeLibrary(gPostLibrary);
  // Cleared so that the next LoadPostDll loads again instead of answering with a freed handle.
  gPostLibrary = nullptr;
}

int GetPostDescr(int index, char* name, std::size_t nameSize, char* description, std::size_t descriptionSize) {
  if (!LoadPostDll(index) || name == nullptr || description == nullptr || nameSize == 0 || descriptionSize == 0)
    return 0;
  auto fn = reinterpret_cast<GetNCDescrFn>(GetProcAddress(gPostLibrary, "GetNCDescr"));
  // A library without the GetNCDescr entry answers 0, the same as a missing post.
  int answer = fn != nullptr
                   ? fn(name, static_cast<int>(nameSize), description, static_cast<int>(descriptionSize))
                   : 0;
  // Outside code: its texts are terminated here whatever it wrote.
  name[nameSize - 1] = '\0';
  description[descriptionSize - 1] = '\0';
  // Unloaded only after the call, since the function's code lives in the library.
  UnloadPostDll();
  return answer;
}

void AddPostMenuItems(HMENU menu) {
  HMENU target = GetSubMenu(GetSubMenu(menu, 0), kExportPopup);
  for (int index = 0;; ++index) {
    char name[kPostTextSize] = "";
    char description[kPostTextSize] = "";
    // The first post that answers 0 ends the list, so a gap hides those after it: with Post1 and
    // Post3 set, only Post1 is shown.
    if (GetPostDescr(index, name, sizeof name, description, sizeof description) == 0) break;
    // The command id carries the index: the first post is 183, the second 184.
    if (target != nullptr) AppendMenu(target, MF_STRING, kCmdFirstPost + index, name);
  }
}
