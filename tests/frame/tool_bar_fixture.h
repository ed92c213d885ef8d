// The tool bar and status bar made on a bare parent window through the layer, over settings in a
// temporary directory: machine.reg lists the built stock libraries (or others), a shop written by
// fabwrite is the fabricator, the headless links stand for the frame, message boxes are logged.
#pragma once
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "document/document_reset.h"
#include "document/fabricator.h"
#include "document/undo.h"
#include "fixture_support.h"
#include "frame/frame_state.h"
#include "frame/frame_state.h"
#include "frame/tool_bar.h"
#include "frame/tool_bar_frame_links.h"
#include "kernel/curve3d.h"
#include "model/model_reset.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/library.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/resource.h"
#include "platform/settings_files.h"
#include "platform/test_hooks.h"
#include "platform/ui_test_hooks.h"
#include "platform/window.h"
#include "records/operation_record.h"
#include "settings/directories.h"
#include "settings/settings_reset.h"
#include "settings/store.h"
#include "support/headless_links.h"

namespace tbtest {

// A button or list of the tool bar: its id and place.
struct Child {
  UINT id;
  int x;
  bool operator==(const Child&) const = default;
};
inline std::ostream& operator<<(std::ostream& o, const Child& c) { return o << "{" << c.id << " at " << c.x << "}"; }

inline std::string ReadText(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

struct FrameStandIn {
  int promptMode = 50;
  int helpContext = 0;
  std::vector<int> menus;  // SetFrameMenu calls
  int feedbackRedraws = 0;
};
inline FrameStandIn gStandIn;

class ToolBarTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("varenlok-toolbar-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SetSettingsDirectory(dir_.c_str());
    ResetSettingsForTest();
    ResetDocumentForTest();
    ResetModelForTest();
    FrameStateReset();
    ResetToolBarForTest();
    gStock = StockRecord{};  // no part: the document's reset keeps the stock record
    CurrentTool = ToolRecord{};
    ResetMessageBoxesForTest();
    ResetDialogsForTest();
    SetMessageBoxHook([](const MessageBoxCall& call, void*) { return call.defaultButton; }, nullptr);
    ChooseSettingsStore();
    // Other fixtures unregister the program's classes as they end.
    UnregisterToolBarClasses(GetModuleHandle(nullptr));
    ASSERT_EQ(RegisterToolBarClasses(GetModuleHandle(nullptr)), 0);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "ToolBarTestFrame";
    RegisterClass(&wc);
    frame_ = CreateWindow("ToolBarTestFrame", "Varenlok", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600, nullptr, nullptr,
                          GetModuleHandle(nullptr), nullptr);
    SetMenu(frame_, MainMenu());
    InstallHeadlessLinks(frame_, nullptr);
    RegisterToolBarLinks();
    gStandIn = FrameStandIn{};
    gToolBarFrame = ToolBarFrameLinks{};
    gToolBarFrame.frameWindow = [] { return gHeadless.frame; };
    gToolBarFrame.promptMode = [] { return gStandIn.promptMode; };
    gToolBarFrame.setPromptMode = [](int mode) { gStandIn.promptMode = mode; };
    gToolBarFrame.setFrameMenu = [](HWND, int main) { gStandIn.menus.push_back(main); };
    gToolBarFrame.setHelpContextId = [](int id) { gStandIn.helpContext = id; };
    gToolBarFrame.redrawPlacementFeedback = [] { ++gStandIn.feedbackRedraws; };
  }

  void TearDown() override {
    if (IsWindow(frame_)) DestroyWindow(frame_);
    Pump();
    FreeStockLibrary();
    FreeFabTools();
    ResetFabricatorState();
    CurveFree(CurrentTool.outline);
    CurrentTool = ToolRecord{};
    ClearUndoHistory();
    gStock = StockRecord{};
    ResetDocumentForTest();
    ResetModelForTest();
    ResetToolBarForTest();
    FrameStateReset();
    ResetLibrariesForTest();
    ResetMessageBoxesForTest();
    ResetDialogsForTest();
    ClearHeadlessLinks();
    gToolBarFrame = ToolBarFrameLinks{};
    ResetSettingsStoreForTest();
    SetSettingsDirectory(nullptr);
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // The frame's menu as far as the tool bar touches it: Construct at bar position 3 of 7, with
  // Select Machine at its position 0 and Select Pattern (greyed) at its position 2.
  static HMENU MainMenu() {
    HMENU bar = CreateMenu();
    for (const char* name : {"&File", "&Edit", "&View"}) AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(CreatePopupMenu()), name);
    HMENU construct = CreatePopupMenu();
    HMENU machines = CreatePopupMenu();
    AppendMenu(machines, MF_STRING, 4105, "&Brake");
    AppendMenu(machines, MF_STRING, 4110, "&Drill");
    AppendMenu(machines, MF_STRING, 4115, "&Punch");
    AppendMenu(construct, MF_POPUP, reinterpret_cast<std::uintptr_t>(machines), "Select &Machine");
    AppendMenu(construct, MF_STRING | MF_GRAYED, 4200, "Select &Tool...");
    HMENU patterns = CreatePopupMenu();
    AppendMenu(patterns, MF_STRING, 4305, "&Single");
    AppendMenu(patterns, MF_STRING, 4310, "&Pair");
    AppendMenu(patterns, MF_STRING, 4315, "&Quad");
    AppendMenu(patterns, MF_STRING, 4320, "&Array");
    AppendMenu(construct, MF_POPUP | MF_GRAYED, reinterpret_cast<std::uintptr_t>(patterns), "Select &Pattern");
    AppendMenu(construct, MF_STRING | MF_GRAYED, 4250, "&Deselect Tool");
    AppendMenu(construct, MF_STRING | MF_GRAYED, 4400, "&Add Operation...");
    AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(construct), "&Construct");
    for (const char* name : {"&Options", "&Window", "&Help"}) AppendMenu(bar, MF_POPUP, reinterpret_cast<std::uintptr_t>(CreatePopupMenu()), name);
    return bar;
  }

  // machine.reg listing these paths as Stock1, Stock2, ... (an empty path ends the list there).
  void ListLibraries(const std::vector<std::string>& paths) {
    std::ofstream out(dir_ / "machine.reg", std::ios::binary | std::ios::trunc);
    out << "[SOFTWARE\\Varenlok\\Varenlok\\2.0\\stock]\n";
    for (std::size_t i = 0; i < paths.size(); ++i) out << "\"Stock" << i + 1 << "\"=\"" << paths[i] << "\"\n";
  }

  // The shop of this description (the shipped one when empty) as the current fabricator, loaded.
  bool UseShop(const std::string& description = "", const std::string& name = "Varenlok Sample Sheet Metal") {
    const std::string text = description.empty() ? ReadText(VL_DEFAULT_SHOP) : description;
    std::string path = fixtures::Write("fabwrite", text, std::to_string(::getpid()) + "-" + std::to_string(++shops_) + ".fab");
    if (path.empty()) return false;
    const std::size_t slash = path.rfind('/');
    PutStrSetting(kSectionDirectories, kKeyFabricator, path.substr(0, slash).c_str());
    LoadDirectories();
    std::string vendor = name;
    vendor.resize(32, ' ');
    PutStrSetting(kSectionVendors, 1505, (vendor + path.substr(slash + 1)).c_str());
    ReadVendorSetting();
    return LoadFabricator() == 1;
  }

  // Both bars on the frame, as the frame makes them.
  bool MakeBars() { return CreateToolBar(frame_) == 1 && CreateStatusBar(frame_) == 1; }

  static void Pump() {
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  // The tool bar's buttons and lists, left to right.
  static std::vector<Child> Children() {
    std::vector<Child> out;
    for (HWND c = GetWindow(gFrame.toolBarWindow, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      RECT r;
      GetWindowRect(c, &r);
      POINT p{r.left, r.top};
      ScreenToClient(gFrame.toolBarWindow, &p);
      out.push_back(Child{static_cast<UINT>(GetDlgCtrlID(c)), p.x});
    }
    std::sort(out.begin(), out.end(), [](const Child& a, const Child& b) { return a.x < b.x; });
    return out;
  }
  static HWND Button(UINT id) { return GetDlgItem(gFrame.toolBarWindow, static_cast<int>(id)); }
  // A click on a tool-bar button, as BN_CLICKED reaches the tool bar.
  static void Click(UINT id) {
    HWND b = Button(id);
    ASSERT_NE(b, nullptr) << "no button " << id;
    SendMessage(b, BM_CLICK, 0, 0);
  }
  static UINT MenuState(UINT id) { return GetMenuState(GetMenu(gHeadless.frame), id, MF_BYCOMMAND); }
  static bool Checked(UINT id) { return (MenuState(id) & MF_CHECKED) != 0; }
  static bool Greyed(UINT id) { return (MenuState(id) & MF_GRAYED) != 0; }
  static std::vector<std::string> ComboLines(HWND combo) {
    std::vector<std::string> lines;
    const int n = static_cast<int>(SendMessage(combo, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
      char text[128] = "";
      SendMessage(combo, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
      lines.push_back(text);
    }
    return lines;
  }
  static std::vector<std::string> Boxes() {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& r : MessageBoxLog())
      if (!r.beep) texts.push_back(r.text);
    return texts;
  }

 protected:
  std::filesystem::path dir_;
  HWND frame_ = nullptr;
  int shops_ = 0;
};

// Select Stock answered with its defaults (the shop's closest stock) and OK; the record it fills
// is the library's own choice.
inline void AnswerSelectStockWithOk() {
  SetDialogHook(
      [](const DialogCall& call, void*) {
        if (std::strcmp(call.name, "STOCKDIM") != 0) return;
        // The first material with an inventory of the library's kind, when the default has none.
        const int materials = static_cast<int>(SendDlgItemMessage(call.dialog, 101, CB_GETCOUNT, 0, 0));
        for (int i = 0; i < materials && !IsWindowEnabled(GetDlgItem(call.dialog, IDOK)); ++i)
          TestChooseItem(call.dialog, 101, i);
        TestPressButton(call.dialog, IDOK);
      },
      nullptr);
}

}  // namespace tbtest
