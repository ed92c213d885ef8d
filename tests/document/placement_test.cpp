// Placement records: codes and default references, stock dimension blocks, the dimension frame,
// measuring with bend shifts, the local frame, swapping ends, the user origin.
#include <gtest/gtest.h>

#include <cmath>

#include "document/snap.h"
#include "op_fixture.h"
#include "platform/msgbox.h"

namespace {

// Exercises placement records on a 10 x 8 x 0.06 sheet, with operations put at known points so
// that each offset, shift and rotation can be worked out by hand. A test sets reference codes in a
// record, has the dimension frame built from it, and then measures against that frame or converts
// the record into and out of its local frame. The stock, the placement and snap state and the
// operation list are shared by the tests, so they are reset on both sides of each one.
// GetDimensionFrame has to come before the measuring calls, because AxisDirectionInFrame takes no
// record and depends on the frame set up last.
class Placement : public ::testing::Test {
 protected:
  void SetUp() override {
    PlacementStateReset();
    SnapReset();
    gStock = {};
    gStock.length = 10;
    gStock.width = 8;
    gStock.thickness = 0.06;
  }
  void TearDown() override {
    FreeTestOperations();
    PlacementStateReset();
    SnapReset();
    // A test's hook carries the address of a vector local to that test, so it must not outlive the
    // test and be called with a dead pointer.
    SetMessageBoxHook(nullptr, nullptr);
  }
};

// A reference word packs three ten-bit axis codes at bits 0, 10 and 20, with flags in the two bits
// above. Setting one axis must leave the flags and the other codes alone.
TEST_F(Placement, CodesDefaultsAndReferenceIds) {
  PlacementPoint p = {};
  p.refWord = RefPolar | RefLocalFrame;
  SetAxisRefCode(1, &p, 0xFD2);  // only the low ten bits are kept
  EXPECT_EQ(GetAxisRefCode(1, &p), 0x3D2);
  EXPECT_EQ(p.refWord, RefPolar | RefLocalFrame | (0x3D2u << 10));
  SetAxisRefCode(0, &p, RefOpStart);
  p.primaryRef = 20001;
  p.alternateRef = 20002;
  EXPECT_EQ(GetPointReferenceId(&p, 1), 20001u);  // selector 1 is axis X
  EXPECT_EQ(GetPointReferenceId(&p, 0), 20002u);  // selector 0 is axis Y (alternate, 0xD2)
  // An edge code names no operation, so the id is 0 even though primaryRef still holds 20001.
  SetAxisRefCode(0, &p, RefFarEdge);
  EXPECT_EQ(GetPointReferenceId(&p, 1), 0u);

  PlacementRecord r = {};
  // The value is 0x30 (RefOwnStart) in each of the three code fields, plus the top flag bit.
  // Default references mean this word at the end and no codes at the start; a single bend bit or
  // one edge code is enough to lose that status.
  r.end.refWord = 0x8300C030u;
  EXPECT_EQ(GetAxisRefCode(2, &r.end), RefOwnStart);
  EXPECT_TRUE(HasDefaultReferences(&r));
  SetAxisRefCode(0, &r.end, RefOwnStart | RefBendOutside);
  EXPECT_FALSE(HasDefaultReferences(&r));
  r.end.refWord = 0x8300C030u;
  SetAxisRefCode(1, &r.start, RefOriginEdge);
  EXPECT_FALSE(HasDefaultReferences(&r));
}

TEST_F(Placement, DefaultNamesAndTheOriginName) {
  char name[16];
  DefaultOperationName(20000, name, sizeof name);
  EXPECT_STREQ(name, "QX20000");
  DefaultOperationName(7, name, sizeof name);
  // The number is padded with spaces to five places, so 7 gets four spaces while 20000 fills the
  // width.
  EXPECT_STREQ(name, "QX    7");
  LoadOriginName();
  EXPECT_STREQ(OriginName(), "ORIGIN");
}

// Block b measures along axis b only. Its word is the same code 0x41 moved up ten bits per axis:
// 0x41, 0x41 << 10 = 0x10400, 0x41 << 20 = 0x04100000.
TEST_F(Placement, DefaultStockBlocks) {
  // Both values are planted before the reset to tell apart what it keeps (resolved) and what it
  // clears (the bend shifts).
  gStock.dims[1].resolved = 7;
  gStock.dims[0].bendShifts[0] = 3;
  ResetStockReferences(&gStock, -1);
  struct Case { int b; std::uint32_t word, primary, alternate; double offset; } cases[] = {
      {0, 0x00000041, 4, 3, 10}, {1, 0x00010400, 6, 5, 8}, {2, 0x04100000, 1, 2, 0.06}};
  for (const auto& c : cases) {
    const PlacementPoint& p = gStock.dims[c.b];
    EXPECT_EQ(p.refWord, c.word) << c.b;
    EXPECT_EQ(p.primaryRef, c.primary);
    EXPECT_EQ(p.alternateRef, c.alternate);
    for (int a = 0; a < 3; ++a) {
      EXPECT_EQ(p.offsets[a], a == c.b ? c.offset : 0.0);
      EXPECT_EQ(p.bendShifts[a], 0.0);
    }
  }
  EXPECT_EQ(gStock.dims[1].resolved, 7u);  // left as it was
  const Vec3 alongX = {1, 0, 0}, alongY = {0, 1, 0};
  // The direction picks the block: X looks at block 0, which is still unresolved, and Y at block
  // 1, where the planted 7 counts as resolved.
  EXPECT_FALSE(AreStockDimensionsResolved(&alongX));
  EXPECT_TRUE(AreStockDimensionsResolved(&alongY));
  gStock.length = 12;
  // An index rebuilds that block from the current stock size, whereas -1 above rebuilt all three.
  ResetStockReferences(&gStock, 0);
  EXPECT_EQ(gStock.dims[0].offsets[0], 12.0);
}

TEST_F(Placement, UserOriginMovesTheSnapFrameOnlyWhenItChanges) {
  const Vec3 p = {1, 2, 0.06};
  EXPECT_EQ(SetUserOrigin(&p), 1);
  Vec3 o;
  GetSnapOrigin(&o);
  EXPECT_EQ(o.x, 1.0);
  const Vec3 elsewhere = {5, 5, 5};
  // Moving the snap origin away first shows whether the repeated call writes it. An unchanged user
  // origin returns 0 and must not undo a snap origin set since.
  SetSnapOriginAndUpdate(&elsewhere);
  EXPECT_EQ(SetUserOrigin(&p), 0);
  GetSnapOrigin(&o);
  EXPECT_EQ(o.x, 5.0);  // untouched
  // Null stands for the zero origin, which differs from (1, 2, 0.06) and so counts as a change.
  EXPECT_EQ(SetUserOrigin(nullptr), 1);
  EXPECT_EQ(gPlacement.userOrigin.x, 0.0);
}

// The shift is half the bend allowance less the distance to the chosen radius: inside 0.0625 -
// 0.06 = 0.0025, outside 0.0625 - (0.06 + 0.06) = -0.0575. The offset is the plain distance minus
// the shift, so the two always add up to the distance: from x = 5 to x = 7, 2.0575 - 0.0575 = 2.
TEST_F(Placement, MeasuringFromEdgesOperationsAndBends) {
  ToolRecord brakeTool = {};
  brakeTool.toolCode = 20400;
  brakeTool.machineKind = MachineBrake;
  AddTestOperation(20000, MachinePunch, nullptr, {2, 2, 0.06}, {6, 2, 0.0});
  PlacementRecord* b = AddTestOperation(20001, MachineBrake, &brakeTool, {5, 0, 0.06}, {5, 8, 0.06}, nullptr, kBrakeExtraSize);
  double* extra = OperationExtra(TestOperation(20001));
  extra[0] = 0.06;   // inside radius
  extra[1] = 0.125;  // bend allowance
  extra[2] = 0.06;   // thickness
  b->direction = {0, 0, 1};
  PlacementRecord* h = AddTestOperation(20002, MachinePunch, nullptr, {7, 3, 0.06}, {7, 3, 0.0});
  h->start.primaryRef = 20000;
  h->start.alternateRef = 20001;
  ASSERT_EQ(GetDimensionFrame(h, PointStart, nullptr), 1);
  Vec3 u;
  AxisDirectionInFrame(0, &u);
  struct Case { std::uint32_t code; double offset, shift; } cases[] = {
      {RefOpStart, 5.0, 0.0},    // from a's start (2, 2)
      {RefOpCentre, 3.0, 0.0},   // from the midpoint (4, 2)
      {RefOpEnd, 1.0, 0.0},      // from a's end (6, 2)
      {RefFarEdge, -3.0, 0.0},   // from x = 10
      {RefOpOutsideBend | RefAlternate, 2.0 + 0.0575, -0.0575},  // b's start, shifted to its outside radius
      {RefOpInsideBend | RefAlternate, 2.0 - 0.0025, 0.0025},
  };
  for (const auto& c : cases) {
    SetAxisRefCode(0, &h->start, c.code);
    double offset, shift;
    MeasurePointAxis(h, PointStart, 0, &h->startPos, &u, &offset, &shift);
    EXPECT_NEAR(offset, c.offset, 1e-12) << std::hex << c.code;
    EXPECT_NEAR(shift, c.shift, 1e-12) << std::hex << c.code;
  }
  // A brake measured with its own outside-radius bit from the origin edge.
  SetAxisRefCode(0, &b->start, RefOriginEdge | RefBendOutside);
  double offset, shift;
  // The frame must be rebuilt for b, since the one in force belongs to h. Here the bend bit refers
  // to the measured brake itself, and the same -0.0575 turns its distance of 5 into 5.0575.
  GetDimensionFrame(b, PointStart, nullptr);
  MeasurePointAxis(b, PointStart, 0, &b->startPos, &u, &offset, &shift);
  EXPECT_NEAR(shift, -0.0575, 1e-12);
  EXPECT_NEAR(offset, 5.0575, 1e-12);
}

// In world axes h lies 0 from the reference's start along X and 1 from its end along Y. After a
// quarter turn local X runs along world Y, so each code must move to the other axis to keep
// measuring the same distance.
TEST_F(Placement, LocalFrameOfAQuarterTurnedReferenceExchangesTheAxes) {
  PlacementRecord* a = AddTestOperation(20000, MachinePunch, nullptr, {2, 2, 0.06}, {6, 2, 0.0});
  PlacementRecord* h = AddTestOperation(20001, MachinePunch, nullptr, {2, 3, 0.06}, {2, 3, 0.0});
  h->start.primaryRef = 20000;
  SetAxisRefCode(0, &h->start, RefOpStart);
  SetAxisRefCode(1, &h->start, RefOpEnd);
  h->start.offsets[0] = 0.0;
  h->start.offsets[1] = 1.0;
  for (double rotation : {90.0, -90.0, 270.0}) {
    a->rotation = rotation;
    SetLocalFrame(h, PointStart);
    ASSERT_TRUE(h->start.refWord & RefLocalFrame) << rotation;
    EXPECT_EQ(GetAxisRefCode(0, &h->start), RefOpEnd) << rotation;
    EXPECT_EQ(GetAxisRefCode(1, &h->start), RefOpStart) << rotation;
    // X now runs along the reference's turned x axis (world +y or -y).
    const double s = std::sin(rotation * 3.14159265358979323846 / 180.0);
    EXPECT_NEAR(h->start.offsets[0], s * 1.0, 1e-12) << rotation;
    EXPECT_NEAR(h->start.offsets[1], 0.0, 1e-12) << rotation;
    // While the local frame is on, bendShifts[2] holds the reference's rotation. Both sides are
    // reduced because 270 and -90 are the same turn.
    EXPECT_NEAR(ReduceRotation(h->start.bendShifts[2]), ReduceRotation(rotation), 1e-12);
    // Leaving the frame must restore codes and offsets exactly, as the next rotation starts from
    // them.
    ClearLocalFrame(h, PointStart);
    EXPECT_FALSE(h->start.refWord & RefLocalFrame);
    EXPECT_EQ(GetAxisRefCode(0, &h->start), RefOpStart);
    EXPECT_EQ(GetAxisRefCode(1, &h->start), RefOpEnd);
    EXPECT_NEAR(h->start.offsets[0], 0.0, 1e-12);
    EXPECT_NEAR(h->start.offsets[1], 1.0, 1e-12);
    EXPECT_EQ(h->start.bendShifts[2], 0.0);
  }
  // These angles are not quarter turns, and the codes stay on their axes.
  for (double rotation : {30.0, 150.0}) {
    a->rotation = rotation;
    SetLocalFrame(h, PointStart);
    EXPECT_EQ(GetAxisRefCode(0, &h->start), RefOpStart) << rotation;
    EXPECT_EQ(GetAxisRefCode(1, &h->start), RefOpEnd) << rotation;
    ClearLocalFrame(h, PointStart);
  }
}

TEST_F(Placement, LocalFrameWaitsForAnUnresolvedReference) {
  PlacementRecord* a = AddTestOperation(20000, MachinePunch, nullptr, {2, 2, 0.06}, {6, 2, 0.0});
  PlacementRecord* h = AddTestOperation(20001, MachinePunch, nullptr, {2, 3, 0.06}, {2, 3, 0.0});
  // A start marked 3 is not resolved enough to supply a frame, so the call returns 0 and sets the
  // reference pointer to null.
  a->start.resolved = 3;
  h->start.primaryRef = 20000;
  h->start.refWord |= RefLocalFrame;
  const PlacementRecord* ref = a;
  EXPECT_EQ(GetDimensionFrame(h, PointStart, &ref), 0);
  EXPECT_EQ(ref, nullptr);
  h->start.refWord = 0;
  SetLocalFrame(h, PointStart);  // no frame to enter: the bit is cleared again
  EXPECT_FALSE(h->start.refWord & RefLocalFrame);
}

// Building the frame also repairs the record: the axis that used the missing operation becomes
// absolute with offset 0, the id is zeroed and the position stays. With the id gone, the second
// call has nothing to report, hence a single message.
TEST_F(Placement, AStartNamingAMissingOperationIsClearedOnce) {
  std::vector<std::string> shown;
  SetMessageBoxHook([](const MessageBoxCall& call, void* ctx) {
    static_cast<std::vector<std::string>*>(ctx)->push_back(call.text);
    return IDOK;
  }, &shown);
  PlacementRecord* h = AddTestOperation(20001, MachinePunch, nullptr, {2, 3, 0.06}, {2, 3, 0.0});
  h->start.primaryRef = 20099;
  SetAxisRefCode(0, &h->start, RefOpStart);
  h->start.offsets[0] = 1.5;
  SetAxisRefCode(1, &h->start, RefOriginEdge);
  h->start.offsets[1] = 3.0;
  // Starting from a non-null pointer proves that the call itself writes the null.
  const PlacementRecord* ref = h;
  EXPECT_EQ(GetDimensionFrame(h, PointStart, &ref), 1);
  EXPECT_EQ(ref, nullptr);
  EXPECT_EQ(h->start.primaryRef, 0u);
  EXPECT_EQ(GetAxisRefCode(0, &h->start), RefAbsolute);
  EXPECT_EQ(h->start.offsets[0], 0.0);
  EXPECT_EQ(GetAxisRefCode(1, &h->start), RefOriginEdge);  // other axes keep theirs
  EXPECT_EQ(h->startPos.x, 2.0);
  GetDimensionFrame(h, PointStart, &ref);
  ASSERT_EQ(shown.size(), 1u);
  EXPECT_EQ(shown[0], "References to deleted operation will be cleared.\nUndo will not restore references.");
  // A stock face id below 20000 is a display reference, not an operation.
  h->start.primaryRef = 3;
  GetDimensionFrame(h, PointStart, &ref);
  EXPECT_EQ(h->start.primaryRef, 3u);
  EXPECT_EQ(shown.size(), 1u);
}

// Other records that refer to a swapped end have start and end codes exchanged, so they still
// measure from the same physical point; the bend and alternate bits are kept and a centre code
// needs no change. The rotation turns by 180 degrees and stays within -180 to 180, so 180 becomes
// 0 and then -180, the same heading in another form.
TEST_F(Placement, SwappingEndsTwiceRestoresTheOperation) {
  PlacementRecord* a = AddTestOperation(20000, MachinePunch, nullptr, {2, 2, 0.06}, {6, 2, 0.0});
  PlacementRecord* other = AddTestOperation(20001, MachinePunch, nullptr, {3, 5, 0.06}, {3, 5, 0.0});
  other->start.primaryRef = 20000;
  other->start.alternateRef = 20000;
  SetAxisRefCode(0, &other->start, RefOpStart | RefBendOutside);
  SetAxisRefCode(1, &other->start, RefOpEnd | RefAlternate);
  SetAxisRefCode(2, &other->start, RefOpCentre);
  a->end.offsets[0] = 4.0;
  a->end.offsets[2] = -0.06;
  a->rotation = 180.0;
  SwapStartEnd(a);
  EXPECT_EQ(a->startPos.x, 6.0);
  EXPECT_EQ(a->endPos.x, 2.0);
  EXPECT_EQ(a->rotation, 0.0);
  EXPECT_EQ(GetAxisRefCode(0, &other->start), RefOpEnd | RefBendOutside);
  EXPECT_EQ(GetAxisRefCode(1, &other->start), RefOpStart | RefAlternate);
  EXPECT_EQ(GetAxisRefCode(2, &other->start), RefOpCentre);
  EXPECT_NEAR(a->end.offsets[0], -4.0, 1e-12);  // rotation 0: the end lies 4 to the start's -x
  SwapStartEnd(a);
  EXPECT_EQ(a->startPos.x, 2.0);
  EXPECT_EQ(a->endPos.x, 6.0);
  EXPECT_EQ(a->rotation, -180.0);
  EXPECT_NEAR(a->end.offsets[0], -4.0, 1e-12);  // a half-turned frame: +x of the world is its -x
  EXPECT_EQ(GetAxisRefCode(0, &other->start), RefOpStart | RefBendOutside);
  EXPECT_EQ(GetAxisRefCode(1, &other->start), RefOpEnd | RefAlternate);
  a->rotation = 90.0;
  SwapStartEnd(a);
  EXPECT_EQ(a->rotation, -90.0);
  SwapStartEnd(a);
  EXPECT_EQ(a->rotation, 90.0);
}

TEST_F(Placement, ReversingNegatesDirectionAndRotation) {
  PlacementRecord* a = AddTestOperation(20000, MachinePunch, nullptr, {2, 2, 0.06}, {6, 2, 0.0});
  // A half turn keeps its sign, since 180 and -180 are the same heading; the other angles are
  // negated.
  struct Case { double before, after; } cases[] = {{30, -30}, {0, 0}, {180, 180}, {-180, -180}, {-45, 45}};
  for (const auto& c : cases) {
    a->rotation = c.before;
    a->direction = {0, 0, -1};
    ReverseOperation(a);
    EXPECT_EQ(a->rotation, c.after);
    EXPECT_EQ(a->direction.z, 1.0);
    ReverseOperation(a);
  }
  // After ten reversals, two for each case, the start is where it began.
  EXPECT_EQ(a->startPos.x, 2.0);
}

}  // namespace
