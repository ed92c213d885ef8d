// Tool list: merging equal tools (use counts, ids, outline ownership), forced appends, refusals,
// labels per machine kind, datum points, and the placement direction of the view.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "document/document_links.h"
#include "document/tool_list.h"
#include "kernel/alloc.h"
#include "kernel/curve3d.h"

namespace {

// The memset leaves both outline pointers null and the unset numbers at zero. It also supplies the
// NUL after the name, since strncpy copies at most one byte less than the array holds.
ToolRecord Tool(unsigned code, unsigned machine, const char* size, int useCount, std::uint32_t id = 0) {
  ToolRecord t;
  std::memset(&t, 0, sizeof t);
  t.toolCode = code;
  t.machineKind = machine;
  std::strncpy(t.size.name, size, sizeof t.size.name - 1);
  t.direction = {0, 0, -1};
  t.useCount = useCount;
  t.id = id;
  return t;
}

// Each test starts from a reset list and must give back every byte it allocated: the total noted
// in SetUp is compared again in TearDown, so a leaked record or outline fails the test that caused
// it.
class ToolListTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ToolListStateReset();
    baseline = AllocByteTotal();
  }
  // The list must be freed before the totals are compared, or its own records would count as a
  // leak. The links are cleared because a test may have installed its own view callbacks, which
  // would otherwise reach the next test.
  void TearDown() override {
    FreeToolList();
    gDocumentLinks = {};
    EXPECT_EQ(AllocByteTotal(), baseline);
  }
  std::uint32_t baseline = 0;
};

TEST_F(ToolListTest, EqualToolMergesWithTheListRecord) {
  ToolRecord a = Tool(20300, MachinePunch, "0.250 RD", 4, 111);
  int appended = 0;
  ToolRecord* first = MergeToolRecord(&a, 0, &appended);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(appended, 1);
  // Same code, machine, size name and direction, another rotation: merged, no new record.
  ToolRecord b = Tool(20300, MachinePunch, "0.250 RD", 2, 222);
  b.rotation = 45.0;
  // Only the pointer's value matters here: it is an address inside the test's stack, so a list
  // that took it over would hold something it must not free.
  Curve3D* outline = reinterpret_cast<Curve3D*>(&b);  // the caller's own outline, never the list's
  b.outline = outline;
  ToolRecord* merged = MergeToolRecord(&b, 0, &appended);
  EXPECT_EQ(merged, first);
  EXPECT_EQ(appended, 0);
  EXPECT_EQ(ListCount(ToolList), 1);
  // 4 uses already listed plus the 2 merged in.
  EXPECT_EQ(merged->useCount, 6);
  // The rotation plays no part in the match, and the listed record takes over the newcomer's.
  EXPECT_EQ(merged->rotation, 45.0);
  EXPECT_EQ(merged->id, 111u);
  EXPECT_EQ(b.id, 111u);  // the caller's record takes the list record's id
  EXPECT_EQ(merged->outline, nullptr);  // one owner: the caller
  EXPECT_EQ(b.outline, outline);
}

TEST_F(ToolListTest, DifferentToolsForcedCopiesAndRefusals) {
  // The rows run in order against one growing list, so each count includes the rows before it. A
  // refusal shows as a null result with the count still at 5.
  struct Case { ToolRecord t; int force; bool added; int count; } cases[] = {
      {Tool(20300, MachinePunch, "0.250 RD", 1, 1), 0, true, 1},
      {Tool(20300, MachinePunch, "0.375 RD", 1, 2), 0, true, 2},   // other size name
      {Tool(20300, MachineDrill, "0.250 RD", 1, 3), 0, true, 3},   // other machine
      {Tool(20301, MachinePunch, "0.250 RD", 1, 4), 0, true, 4},   // other code
      {Tool(20300, MachinePunch, "0.250 RD", 1, 5), 1, true, 5},   // equal, but forced
      {Tool(0, MachinePunch, "none", 1, 6), 0, false, 5},          // no tool code
      {Tool(20300, MachinePunch, "0.500 RD", 0, 7), 0, false, 5},  // not in use
  };
  for (auto& c : cases) {
    ToolRecord* r = MergeToolRecord(&c.t, c.force, nullptr);
    EXPECT_EQ(r != nullptr, c.added) << c.t.id;
    EXPECT_EQ(ListCount(ToolList), c.count) << c.t.id;
  }
  ToolRecord up = Tool(20300, MachinePunch, "0.250 RD", 1, 8);
  up.direction = {0, 0, 1};
  // A merge would have returned a listed record with its older id, so getting 8 back proves that a
  // record was appended.
  EXPECT_EQ(MergeToolRecord(&up, 0, nullptr)->id, 8u);  // other direction: a new record
  EXPECT_EQ(FindToolRecord(3)->machineKind, MachineDrill);
  EXPECT_EQ(FindToolRecord(99), nullptr);
}

TEST_F(ToolListTest, OutOfMemoryAddsNothing) {
  ToolRecord a = Tool(20300, MachinePunch, "0.250 RD", 1, 1);
  MergeToolRecord(&a, 0, nullptr);
  // This tool differs from the listed one in code and size, so it cannot merge and has to allocate
  // a record, which is where the failure strikes.
  ToolRecord b = Tool(20301, MachinePunch, "0.250 SQ", 1, 2);
  AllocFailAfter(0);
  AllocSetFailureHook(nullptr);
  EXPECT_EQ(MergeToolRecord(&b, 0, nullptr), nullptr);
  // The failure setting and the out-of-memory flag are global; both are put back so that later
  // tests do not inherit them.
  AllocFailAfter(-1, 0);
  gOutOfMemory = 0;
  EXPECT_EQ(ListCount(ToolList), 1);
}

TEST_F(ToolListTest, UseCountsClampAtZero) {
  ToolRecord a = Tool(20300, MachinePunch, "x", 3);
  EXPECT_EQ(AdjustToolUseCount(&a, -2), 1);
  // 1 - 5 would be -4 and is held at 0. The shortfall is not remembered, so adding 4 next gives 4.
  EXPECT_EQ(AdjustToolUseCount(&a, -5), 0);
  EXPECT_EQ(AdjustToolUseCount(&a, 4), 4);
  EXPECT_EQ(AdjustToolUseCount(nullptr, 1), -1);
}

TEST_F(ToolListTest, LabelsCountPerMachineKind) {
  const ToolRecord punchA = Tool(20300, MachinePunch, "a", 1, 10), punchB = Tool(20301, MachinePunch, "b", 1, 11);
  const ToolRecord brake = Tool(20400, MachineBrake, "x", 1, 12), drill = Tool(20202, MachineDrill, "d", 1, 13);
  const ToolRecord tap = Tool(20207, MachineDrill, "t", 1, 14);
  // A tool seen again keeps its label, and each machine kind counts for itself. The tap shares the
  // drill's machine kind and so becomes D2, yet it gets an alignment of its own.
  struct Step { const ToolRecord* tool; const char* label; int align; } steps[] = {
      {&punchA, "P1  ", 0}, {&punchA, "P1  ", 0}, {&brake, "B1  ", 8}, {&punchB, "P2  ", 0},
      {&drill, "D1  ", 0},  {&punchB, "P2  ", 0}, {&tap, "D2  ", 2},   {&brake, "B1  ", 8},
  };
  // Numbering persists between calls, so a null tool clears whatever an earlier walk left behind.
  MakeToolLabel(nullptr, nullptr);
  for (const auto& s : steps) {
    // Starting from -1, a value no step expects, shows that the call really writes the alignment.
    int align = -1;
    EXPECT_STREQ(MakeToolLabel(s.tool, &align), s.label);
    EXPECT_EQ(align, s.align) << s.label;
  }
  MakeToolLabel(nullptr, nullptr);  // a new walk starts again at 1
  EXPECT_STREQ(MakeToolLabel(&punchB, nullptr), "P1  ");
}

TEST_F(ToolListTest, DatumFlagsAndPoints) {
  PlacementRecord r;
  std::memset(&r, 0, sizeof r);
  SetOperationDatum(1, &r);
  EXPECT_EQ(r.flags, PlacementDatumA);
  // Choosing a datum replaces the previous one, so A's flag does not remain beside B's; a number
  // other than 1 or 2, such as 7, leaves neither.
  SetOperationDatum(2, &r);
  EXPECT_EQ(r.flags, PlacementDatumB);
  SetOperationDatum(7, &r);
  EXPECT_EQ(r.flags, 0u);

  FabricatorToolSize size;
  std::memset(&size, 0, sizeof size);
  // Datum coordinates are stored in ten-thousandths: 5000 comes out as 0.5 and -2500 as -0.25.
  size.datumA[0] = 5000;
  size.datumB[1] = -2500;
  const Vec3 down = {0, 0, 1};  // plane axes (1,0,0), (0,1,0)
  Vec3 p;
  // A stale value, so that the 0 expected below must have been written by the call.
  size.datumInUse = 9;
  EXPECT_EQ(GetDatumPoint(&r, &size, &down, &p), 0);
  EXPECT_EQ(size.datumInUse, 0u);
  EXPECT_EQ(p.x, 0.0);
  SetOperationDatum(1, &r);
  EXPECT_NE(GetDatumPoint(&r, &size, &down, &p), 0);
  EXPECT_EQ(size.datumInUse, 1u);
  EXPECT_NEAR(p.x, 0.5, 1e-15);
  EXPECT_NEAR(p.y, 0.0, 1e-15);
  // A quarter turn carries the datum from (0.5, 0) to (0, 0.5), so the point follows the
  // placement's rotation.
  r.rotation = 90.0;
  GetDatumPoint(&r, &size, &down, &p);
  EXPECT_NEAR(p.x, 0.0, 1e-12);
  EXPECT_NEAR(p.y, 0.5, 1e-12);
  SetOperationDatum(2, &r);
  r.rotation = 0.0;
  GetDatumPoint(&r, &size, &down, &p);
  EXPECT_EQ(size.datumInUse, 2u);
  EXPECT_NEAR(p.y, -0.25, 1e-15);
}

TEST_F(ToolListTest, PlacementDirectionFollowsTheView) {
  Vec3 d;
  GetToolPlacementDirection(&d);
  EXPECT_EQ(d.z, -1.0);
  gDocumentLinks.currentViewIndex = [] { return 2; };
  // The result is the view direction reversed and scaled to unit length: (0, -2, 0) gives (0, 1,
  // 0).
  gDocumentLinks.viewDirection = [](Vec3* out) { *out = {0, -2, 0}; };
  GetToolPlacementDirection(&d);
  EXPECT_NEAR(d.y, 1.0, 1e-15);
  EXPECT_NEAR(d.x, 0.0, 1e-15);
  gDocumentLinks.currentViewIndex = [] { return 0; };  // isometric: always from above
  GetToolPlacementDirection(&d);
  EXPECT_EQ(d.z, -1.0);
}

TEST_F(ToolListTest, IdsMadeInOneSecondDoNotCollide) {
  const std::uint32_t t = 0x65A1B2C3;
  const std::uint32_t first = NewToolRecordId(t);
  EXPECT_EQ(first, 0xB2C365A1u);  // the 16-bit halves swapped
  const std::uint32_t second = NewToolRecordId(t);
  EXPECT_NE(second, first);
  // Listing the number right after the second id puts an occupied id in the way of a simple count
  // upwards.
  ToolRecord a = Tool(20300, MachinePunch, "x", 1, second + 1);
  MergeToolRecord(&a, 1, nullptr);
  const std::uint32_t third = NewToolRecordId(t);  // skips the id a listed tool carries
  EXPECT_NE(third, second);
  EXPECT_NE(third, second + 1);
  EXPECT_EQ(FindToolRecord(third), nullptr);
}

TEST_F(ToolListTest, StampingGivesAFreshIdAndCanReleaseTheOutline) {
  ToolRecord a = Tool(20300, MachinePunch, "x", 5, 1);
  // A real curve this time, because the second stamp has to free it; merely nulling the pointer
  // would upset the byte total checked in TearDown.
  a.outline = CurveNew();
  StampToolRecord(&a, 0);
  EXPECT_EQ(a.useCount, 0);
  EXPECT_NE(a.outline, nullptr);
  const std::uint32_t first = a.id;
  StampToolRecord(&a, 1);  // the same second: still another id
  EXPECT_NE(a.id, first);
  EXPECT_EQ(a.outline, nullptr);
}

TEST_F(ToolListTest, CopyClearsTheSecondOutlineSlot) {
  ToolRecord a = Tool(20300, MachinePunch, "x", 2, 5), b;
  a.outline2 = reinterpret_cast<Curve3D*>(&a);
  EXPECT_EQ(CopyToolRecord(&a, &b), 0);
  EXPECT_EQ(b.outline2, nullptr);
  EXPECT_EQ(b.id, 5u);
  // The records still compare equal although only the source has a second outline, so that slot is
  // not part of equality.
  EXPECT_TRUE(ToolRecordsEqual(&a, &b));
  // A null source leaves the destination as it was.
  CopyToolRecord(nullptr, &b);
  EXPECT_EQ(b.id, 5u);
}

}  // namespace
