// The UI tests' fixture: the layer reset, the test templates standing as the program's own, and
// every scripted answer (message boxes, dialogs, menus) cleared before and after each case.
#pragma once
#include "layer_fixture.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/template_registry.h"
#include "platform/ui_test_hooks.h"

const ResourceTemplateLine* TestTemplates(std::size_t* count);

class UiTest : public LayerTest {
 protected:
  void SetUp() override {
    LayerTest::SetUp();
    std::size_t n = 0;
    const ResourceTemplateLine* t = TestTemplates(&n);
    RegisterModuleTemplates(nullptr, t, n);
    ResetDialogsForTest();
    ResetMessageBoxesForTest();
    ResetMenusForTest();
  }
  void TearDown() override {
    ResetDialogsForTest();
    ResetMessageBoxesForTest();
    LayerTest::TearDown();
    ResetMenusForTest();
    ResetTemplatesForTest();
  }
};

// A top-level window of the recording class, for owners and frames.
inline HWND OwnerWindow(const char* cls, DWORD style = WS_OVERLAPPEDWINDOW | WS_VISIBLE) {
  return CreateWindowEx(0, cls, "Owner", style, 50, 50, 500, 400, nullptr, nullptr, nullptr, nullptr);
}
