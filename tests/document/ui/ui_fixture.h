// The document with its windows: a frame (with the message list) and a part view, the links the
// frame would register, punches, drills and brakes made the way the add road makes them, and a
// scripted stand-in for the machining that records what the rebuild performs.
#pragma once
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "document/document_links.h"
#include "document/edit_links.h"
#include "document/pattern.h"
#include "document/pattern_instances.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/reference_solver.h"
#include "document/selection.h"
#include "document/snap.h"
#include "document/tool_list.h"
#include "document/undo.h"
#include "kernel/alloc.h"
#include "kernel/curve3d.h"
#include "model/part_model.h"
#include "platform/clipboard.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/msgbox.h"
#include "platform/ui_test_hooks.h"
#include "platform/window.h"
#include "settings/display.h"
#include "support/headless_links.h"

struct Performed {
  std::uint32_t id;
  int instance;
  std::uint32_t toolCode;
};

// What the test sees of the frame: commands greyed or enabled, status panes.
using FrameSpy = HeadlessFrame;  // what the headless frame was asked to show

class DocumentUi : public ::testing::Test {
 public:
  void SetUp() override;
  void TearDown() override;

  // A punch (or drill) of a round tool of the given diameter (ten-thousandths) at (x, y), before
  // the first brake; a brake along x, appended. The tool goes through AddToolRecord.
  ListNode* AddPunch(double x, double y, std::int32_t size = 2500, std::uint32_t machine = MachinePunch);
  ListNode* AddBrake(double x);
  static OperationRecord* Op(ListNode* n) { return OperationOf(n); }
  static std::vector<std::uint32_t> ListIds();
  // The message list's lines and item data.
  std::vector<std::string> Lines() const;
  std::vector<std::uint32_t> LineIds() const;
  // The document as bytes, after a rebuild: the operations in order with their placements, the
  // tools in order, the stock.
  static std::string DocumentBytes();
  // The operations performed by the last rebuilds, and the results to give (by id, per instance).
  std::vector<std::uint32_t> PerformedIds() const;

  static DocumentUi* current;
  static RebuildMachining realMachining;  // the model's, put back after each case
  static FrameSpy& spy;
  HWND frame_ = nullptr;
  HWND view_ = nullptr;
  std::vector<Performed> performed_;
  std::map<std::uint32_t, std::vector<int>> results_;  // one per instance; missing: 0
  std::function<void(std::uint32_t id)> during_;     // runs inside the machining of each operation
};
