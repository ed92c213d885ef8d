// The document as the readers leave it, for the file tests: operations files written by
// tools/opswrite, the stock library and status bar links recorded, the document reset around each test.
#pragma once
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "document/doc_header.h"
#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/opsfile.h"
#include "document/part_links.h"
#include "document/placement.h"
#include "document/tool_list.h"
#include "clear_document.h"
#include "fab_fixture.h"

namespace parttest {

// What the links were asked, in order.
struct LinkLog {
  std::vector<std::string> calls;
  std::string panes[8];
  // Handed back by the loadStockLibrary link. InstallLinks leaves it alone, so a test may change
  // it after SetUp and the next load returns the new value.
  int loadResult = 1;
  // Any value but 0 makes the checkStock link overwrite the caller's record with the substitute
  // before returning this value; at 0 the record stays as it was.
  int checkResult = 0;
  StockRecord substitute{};
};
inline LinkLog gLinkLog;

inline void InstallLinks() {
  gDocumentLinks = DocumentLinks{};
  gDocumentLinks.setStatusPane = [](int pane, const char* text) {
    // A later text for the same pane replaces the earlier one, and pane numbers outside 0 to 7 are
    // dropped without a trace.
    if (pane >= 0 && pane < 8) gLinkLog.panes[pane] = text;
  };
  gPartLinks = PartLinks{};
  gPartLinks.freeStockLibrary = [] { gLinkLog.calls.push_back("free"); };
  gPartLinks.loadStockLibrary = [](std::uint16_t id) {
    gLinkLog.calls.push_back("load " + std::to_string(id));
    return gLinkLog.loadResult;
  };
  gPartLinks.describeStock = [](const StockRecord* s, char* out, std::uint32_t size) {
    gLinkLog.calls.push_back("describe");
    // The precision in %.8s stops the read after eight characters, so a longer or unterminated
    // material field is cut: thickness 0.05 with "Aluminum" gives 0.0500" sheet Aluminum.
    std::snprintf(out, size, "%.4f\" sheet %.8s", s->thickness, s->material.material);
    return 1;
  };
  gPartLinks.checkStock = [](StockRecord* copy, std::uint32_t offset) {
    gLinkLog.calls.push_back("check " + std::to_string(offset));
    if (gLinkLog.checkResult) *copy = gLinkLog.substitute;
    return gLinkLog.checkResult;
  };
  gPartLinks.setCurrentStockLibraryId = [](std::uint16_t id) { gLinkLog.calls.push_back("library " + std::to_string(id)); };
  gPartLinks.setCurrentMachineCommand = [](std::uint32_t c) { gLinkLog.calls.push_back("machine " + std::to_string(c)); };
}

inline void ClearDocument() { ClearDocumentForTest(); }

class PartFileTest : public fabtest::FabricatorTest {
 protected:
  void SetUp() override {
    FabricatorTest::SetUp();
    // Emptied before the document is cleared, so a link call made during that clearing would stay
    // in the log a test sees.
    gLinkLog = LinkLog{};
    InstallLinks();
    ClearDocument();
  }
  void TearDown() override {
    // Clearing comes first, while the recording links are still installed; the link tables go back
    // to their defaults after it, and the base fixture is torn down last.
    ClearDocument();
    gDocumentLinks = DocumentLinks{};
    gPartLinks = PartLinks{};
    FabricatorTest::TearDown();
  }
  static std::string WritePart(const std::string& text, const std::string& name) {
    return fixtures::Write("opswrite", text, name);
  }
  static std::vector<std::string> Messages() {
    std::vector<std::string> texts;
    // Entries marked as beeps are left out, so an empty result means no message text, not silence.
    for (const MessageBoxRecord& r : MessageBoxLog())
      if (!r.beep) texts.push_back(r.text);
    return texts;
  }
  static int OperationCount() { return OperationList ? ListCount(OperationList) : 0; }
  static int ToolCount() { return ToolList ? ListCount(ToolList) : 0; }
  // Counts from 0 in list order, so Placement(2) is the third operation; the walk stops early when
  // the list runs out.
  static PlacementRecord* Placement(int i) {
    ListNode* n = OperationList ? ListHead(OperationList) : nullptr;
    while (n && i-- > 0) n = NodeNext(n);
    OperationRecord* op = OperationOf(n);
    return op ? op->placement : nullptr;
  }
};

// A small valid part: header, stock of the sample section, one round punch.
inline const char kSmallPart[] = R"(
header title "Small" snap 0.25 version 3
stock thickness 0.05 length 10 width 8 value 83 material "Aluminum" alloy "5052-H32" props 33000 0 0 28000 10200 0 0 970 0 3300 250 2 count 2 entry 500 96 48 150 "Flat Sheet"
tool id 0x5A5A0001 code 20300 type "Round punch" dims 1 sizes 2 size "0.250 dia" values 2500
op name "QX20000" start 1 1 0.05
end
)";

}  // namespace parttest
