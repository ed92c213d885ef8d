// The frame made as the program makes it, over settings in a temporary directory, with every
// message box answered by its default button and logged; the whole program state reset around each case.
#pragma once
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "document/document_links.h"
#include "document/edit_links.h"
#include "document/document_reset.h"
#include "document/fabricator.h"
#include "document/operation_list.h"
#include "document/part_links.h"
#include "document/rebuild.h"
#include "document/rebuild_links.h"
#include "document/selection.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "frame/startup.h"
#include "kernel/alloc.h"
#include "model/model_reset.h"
#include "platform/menu.h"
#include "platform/message.h"
#include "platform/msgbox.h"
#include "platform/settings_files.h"
#include "platform/test_hooks.h"
#include "settings/colors.h"
#include "settings/directories.h"
#include "settings/display.h"
#include "settings/dxf_options.h"
#include "settings/environment.h"
#include "settings/settings_links.h"
#include "settings/settings_reset.h"
#include "settings/store.h"
#include "view/view_reset.h"
#include "view/view_setup.h"

namespace frametest {

// The shipped sample parts, written by the build beside the program.
inline std::string SamplePath(const char* name) {
  return std::string(VL_BINARY_DIR) + "/bin/data/samples/" + name + ".qxo";
}
inline const std::vector<std::string> kSamples = {"angle-bracket", "cover-plate", "tapped-strap"};

// Every layer back to its start, the top first; the frame's state and the links it filled.
inline void ResetProgramState() {
  FrameStateReset();
  ResetViewForTest();
  ResetDocumentForTest();
  ResetModelForTest();
  ResetSettingsForTest();
  gDocumentLinks = DocumentLinks{};
  gEditLinks = EditLinks{};
  gPartLinks = PartLinks{};
  gRebuildLinks = RebuildLinks{};
  gSettingsLinks = SettingsLinks{};
  AllocSetFailureHook(nullptr);
}

class FrameTest : public ::testing::Test {
 public:
  void SetUp() override {
    dir_ = std::filesystem::temp_directory_path() /
           ("varenlok-frame-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    SetSettingsDirectory(dir_.c_str());
    ResetProgramState();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    ChooseSettingsStore();
  }

  void TearDown() override {
    gRebuild.dialog = nullptr;
    if (IsWindow(frame_)) DestroyWindow(frame_);
    Drain();
    UnregisterWindowClasses();
    ClearPart();
    FreeFabMachines();
    TestResetLayer();
    ResetProgramState();
    ResetMessageBoxesForTest();
    SetSettingsDirectory(nullptr);
    std::filesystem::remove_all(dir_);
  }

  // The frame as the start-up makes it; the test fails when it is not made.
  HWND StartFrame() {
    EXPECT_EQ(CreateMainWindow(nullptr, nullptr, &frame_), 0);
    Drain();
    return frame_;
  }

  // Every posted message handled, as the main loop would (accelerators aside).
  static void Drain() {
    MSG msg;
    for (int i = 0; i < 1000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++i) {
      if (msg.message == WM_QUIT) continue;
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    }
  }

  LRESULT Command(UINT id, LPARAM lParam = 0) {
    LRESULT r = SendMessage(frame_, WM_COMMAND, id, lParam);
    Drain();
    return r;
  }

  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    for (const MessageBoxRecord& r : MessageBoxLog())
      if (!r.beep) texts.push_back(r.text);
    return texts;
  }

  HMENU Menu() const { return GetMenu(frame_); }
  bool Checked(UINT id) const { return (GetMenuState(Menu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }
  bool Greyed(UINT id) const { return (GetMenuState(Menu(), id, MF_BYCOMMAND) & MF_GRAYED) != 0; }
  bool HasItem(UINT id) const { return GetMenuState(Menu(), id, MF_BYCOMMAND) != 0xFFFFFFFFu; }
  std::string ItemText(UINT id) const {
    char text[512] = "";
    GetMenuString(Menu(), id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }

  std::filesystem::path dir_;
  HWND frame_ = nullptr;
};

}  // namespace frametest
