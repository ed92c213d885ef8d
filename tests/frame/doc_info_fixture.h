// The frame's small dialogs run for real (offscreen) and played by script: settings in a
// temporary store, the document's header, information and notes fresh, and whether the document
// was marked modified recorded.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <string>

#include "document/doc_header.h"
#include "document/document_links.h"
#include "frame/doc_info.h"
#include "kernel/alloc.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/settings_files.h"
#include "platform/test_hooks.h"
#include "platform/ui_test_hooks.h"
#include "settings/dialog_helpers.h"
#include "settings/environment.h"
#include "settings/store.h"

// Gives each dialog test a fresh settings directory, a zeroed document header and information, and
// reset layers. Play() installs a script that DialogCall hands the open dialog, and the helpers
// read back its controls, the notes and the stored defaults. marked_ counts how often the code
// under test reported the document as unsaved. TearDown() frees the notes and then requires that
// the allocator holds no bytes.
class DocInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-docinfo-XXXXXX").string();
    // mkdtemp() replaces the X's in place, so the path is valid only after this call.
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
    SetSettingsDirectory(dir_.c_str());
    ResetSettingsStoreForTest();
    ChooseSettingsStore();
    TestResetLayer();
    ResetDialogHelpersForTest();
    ResetMessageBoxesForTest();
    ResetEnvironmentForTest();
    AllocatorReset();
    std::memset(&gDocumentHeader, 0, sizeof gDocumentHeader);
    std::memset(&gDocumentInfo, 0, sizeof gDocumentInfo);
    gDocumentLinks = {};
    marked_ = 0;
    gDocumentLinks.setDocumentSaved = [](int saved) { marked_ += saved == 0 ? 1 : 0; };
  }
  void TearDown() override {
    SetDialogHook(nullptr, nullptr);
    // The notes come from AllocMemory() and would count as leaked bytes if they were not freed
    // before the next check.
    FreeNotes();
    EXPECT_EQ(AllocByteTotal(), 0u) << "bytes left allocated";
    gDocumentLinks = {};
    TestResetLayer();
    ResetSettingsStoreForTest();
    SetSettingsDirectory(nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
  }
  // The script plays the first round of the named dialog.
  static void Play(const char* name, std::function<void(HWND)> script) {
    static std::function<void(HWND)> current;
    static std::string wanted;
    current = std::move(script);
    wanted = name;
    SetDialogHook([](const DialogCall& c, void*) {
      if (c.round == 0 && strcasecmp(c.name, wanted.c_str()) == 0) current(c.dialog);
    }, nullptr);
  }
  static std::string Text(HWND dlg, int id) {
    char text[300] = "";
    GetDlgItemText(dlg, id, text, sizeof text);
    return text;
  }
  static void AddNote(const char* text) {
    if (!gDocumentHeader.notes) gDocumentHeader.notes = ListNew();
    // Allocated as document data, so that FreeNotes() can release it and the byte total covers it.
    auto* n = static_cast<DocumentNote*>(AllocMemory(sizeof(DocumentNote)));
    std::memset(n, 0, sizeof *n);
    std::snprintf(n->text, sizeof n->text, "%s", text);
    ListAppend(gDocumentHeader.notes, n);
  }
  static std::vector<std::string> DocumentNotes() {
    std::vector<std::string> out;
    for (ListNode* n = ListHead(gDocumentHeader.notes); n; n = NodeNext(n))
      out.push_back(static_cast<DocumentNote*>(NodeData(n))->text);
    return out;
  }
  static std::string Stored(const char* key) {
    char text[300] = "";
    GetStrSettingByName(kSectionNotes, key, "", text, sizeof text, 0);
    return text;
  }
  std::string dir_;
  // Rises by one for each setDocumentSaved(0); other values leave it alone.
  static inline int marked_ = 0;
};
