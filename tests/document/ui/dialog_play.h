// Scripted users for the operation dialogs: one script per template name, run when that dialog
// first shows (so a dialog opened from inside another gets its own), and small readers of controls.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <map>
#include <string>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/ui_test_hooks.h"
#include "platform/window.h"

// Lets a test play the user of modal dialogs: PlayDialog files a script under a template name and
// installs one shared hook, which looks the script up when a dialog of that name comes up. Scripts
// must be filed before the code that opens the dialog runs. The table is static and lasts from
// test to test until ForgetDialogScripts empties it.
inline std::map<std::string, std::function<void(HWND)>>& DialogScripts() {
  static std::map<std::string, std::function<void(HWND)>> scripts;
  return scripts;
}

inline void PlayDialog(const char* name, std::function<void(HWND)> script) {
  DialogScripts()[name] = std::move(script);
  SetDialogHook(
      [](const DialogCall& c, void*) {
        // Later rounds of the same dialog are ignored, so a script runs once per showing.
        if (c.round != 0) return;
        auto it = DialogScripts().find(c.name);
        if (it == DialogScripts().end()) {
          ADD_FAILURE() << "no script for " << c.name;
          // Without a press the modal dialog would wait for a user who never comes.
          TestPressButton(c.dialog, IDCANCEL);
          return;
        }
        auto script = it->second;  // a script may replace itself
        script(c.dialog);
      },
      nullptr);
}

inline void ForgetDialogScripts() { DialogScripts().clear(); }

inline std::string ItemText(HWND dlg, int id) {
  char text[128] = "";
  GetDlgItemText(dlg, id, text, sizeof text);
  return text;
}
// Strips leading blanks only: "  6.0 " gives "6.0 ", and a field of blanks gives "".
inline std::string Trimmed(HWND dlg, int id) {
  std::string t = ItemText(dlg, id);
  const auto b = t.find_first_not_of(' ');
  return b == std::string::npos ? "" : t.substr(b);
}
inline bool ItemEnabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
inline bool ItemVisible(HWND dlg, int id) { return IsWindowVisible(GetDlgItem(dlg, id)) != 0; }
inline bool ItemChecked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
inline int FocusedId() { return GetFocus() ? GetDlgCtrlID(GetFocus()) : 0; }
// Counts since the log was last reset; take a difference for one step.
inline int BeepCount() {
  int n = 0;
  for (const MessageBoxRecord& r : MessageBoxLog()) n += r.beep ? 1 : 0;
  return n;
}
inline std::string WindowTitle(HWND dlg) {
  char text[128] = "";
  GetWindowText(dlg, text, sizeof text);
  return text;
}
