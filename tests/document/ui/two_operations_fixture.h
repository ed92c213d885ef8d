// A part of two operations (a punch, then a drill) rebuilt once, with the document's modified
// marks collected and the dialog scripts forgotten after each test: for the dialog launchers.
#pragma once
#include <vector>

#include "dialog_play.h"
#include "ui_fixture.h"

class TwoOperationsUi : public DocumentUi {
 public:
  void SetUp() override {
    DocumentUi::SetUp();
    a_ = AddPunch(1, 1);
    b_ = AddPunch(2, 2, 2500, MachineDrill);
    ClearUndoHistory();
    RebuildModel(0, 1, 1);
    performed_.clear();
    gDocumentLinks.setDocumentSaved = [](int saved) { marks.push_back(saved); };
    marks.clear();
  }
  void TearDown() override {
    ForgetDialogScripts();
    DocumentUi::TearDown();
  }
  static inline std::vector<int> marks;
  ListNode *a_ = nullptr, *b_ = nullptr;
};
