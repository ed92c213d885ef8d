// The option dialogs run for real (offscreen), played by a script: the layer started once, the
// settings in a temporary store, and every scripted answer, beep and dialog log cleared per case.
#pragma once
#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

#include "platform/app.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/test_hooks.h"
#include "platform/ui_test_hooks.h"
#include "platform/window.h"
#include "settings/dialog_helpers.h"
#include "settings_fixture.h"

// What the user does in a dialog: called for every modal dialog round (nested ones included).
using DialogScript = std::function<void(const DialogCall& call)>;

inline DialogScript& CurrentDialogScript() {
  static DialogScript script;
  return script;
}

inline void PlayDialog(DialogScript script) {
  CurrentDialogScript() = std::move(script);
  SetDialogHook([](const DialogCall& call, void*) { CurrentDialogScript()(call); }, nullptr);
}

class OptionDialogTest : public SettingsStoreTest {
 protected:
  void SetUp() override {
    static bool started = false;
    if (!started) {
      static int argc = 1;
      static char name[] = "test_settings";
      static char* argv[] = {name, nullptr};
      PlatformInit(argc, argv);
      started = true;
    }
    SettingsStoreTest::SetUp();
    ResetDialogsForTest();
    ResetDialogHelpersForTest();
    ScriptMessageBoxAnswers({});  // beeps and boxes go to the log; boxes press their default
  }
  void TearDown() override {
    ResetDialogsForTest();
    CurrentDialogScript() = nullptr;
    TestResetLayer();
    SettingsStoreTest::TearDown();
  }
  static int Beeps() {
    int n = 0;
    for (const MessageBoxRecord& r : MessageBoxLog()) n += r.beep ? 1 : 0;
    return n;
  }
  static int Boxes() {
    int n = 0;
    for (const MessageBoxRecord& r : MessageBoxLog()) n += r.beep ? 0 : 1;
    return n;
  }
  static int FocusId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
  static std::string Text(HWND dlg, int id) {
    char text[300] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
  }
  // The selection of an edit as (start, end).
  static std::pair<DWORD, DWORD> Selection(HWND dlg, int id) {
    DWORD start = 99, end = 99;
    SendDlgItemMessage(dlg, id, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
    return {start, end};
  }
  // The keys of a section the store holds, by id, from a list of candidates.
  static std::vector<std::uint32_t> Written(std::uint32_t section, std::initializer_list<std::uint32_t> keys) {
    std::vector<std::uint32_t> found;
    for (std::uint32_t k : keys) {
      char buffer[128] = "";
      if (GetIntSetting(section, k, 77, 0) != -1 || GetStrSetting(section, k, "", buffer, sizeof buffer, 0) > 0)
        found.push_back(k);
    }
    return found;
  }
};
