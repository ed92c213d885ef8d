// The headless set of link functions every fixture uses in place of the frame, the part view and
// the tool bar: windows the fixture made, and a record of what the layers above were asked to show.
#pragma once
#include <map>
#include <string>

#include "document/document_needs.h"
#include "model/model_needs.h"
#include "platform/types.h"
#include "settings/settings_needs.h"

struct HeadlessFrame {
  HWND frame = nullptr;             // the frame window: every message box's and dialog's owner
  HWND view = nullptr;              // the part view window
  std::map<UINT, int> enabled;      // commands greyed (0) or enabled (1), by id
  std::map<int, std::string> panes; // status-bar panes' texts, by pane
  int toolBarChoices = 0;           // tools chosen on the tool bar
};
inline HeadlessFrame gHeadless;

// Every link record of every layer back to empty (a null entry is skipped).
inline void ClearHeadlessLinks() {
  gSettingsLinks = {};
  gModelViewLinks = {};
  gDocumentLinks = {};
  gEditLinks = {};
  gPartLinks = {};
  gRebuildLinks = {};
  gHeadless = {};
}

// Clears every record, then fills the entries a headless frame answers: its windows, the status
// panes, command greying and the tool bar's choice, recorded in gHeadless.
inline void InstallHeadlessLinks(HWND frame, HWND view) {
  ClearHeadlessLinks();
  gHeadless.frame = frame;
  gHeadless.view = view;
  gSettingsLinks.frameWindow = [] { return gHeadless.frame; };
  gDocumentLinks.partViewWindow = [] { return gHeadless.view; };
  gDocumentLinks.setStatusPane = [](int pane, const char* text) { gHeadless.panes[pane] = text; };
  gDocumentLinks.chooseToolOnToolBar = [](const ToolRecord*) { ++gHeadless.toolBarChoices; };
  gEditLinks.enableCommand = [](UINT id, int enable) { gHeadless.enabled[id] = enable; };
}
