// The automatic references of a new operation on the 10 x 8 stock: the defaults with Smart
// References off, the stock edges, centring, the marked primary, and a brake from a brake.
#include <cmath>

#include "document/auto_references.h"
#include "document/edit_links.h"
#include "settings/environment.h"
#include "solver_fixture.h"

namespace {

class AutoReferences : public SolverPart {
 protected:
  void SetUp() override {
    SolverPart::SetUp();
    gEnvironment.smartReferences = 1;
    hits_ = ListNew();
  }
  void TearDown() override {
    ListFree(hits_);
    SolverPart::TearDown();
  }
  // A new punch's record from start to end (not in the list), direction (0, 0, -1).
  static PlacementRecord NewRecord(Vec3 start, Vec3 end, double rotation = 0) {
    PlacementRecord r;
    std::memset(&r, 0, sizeof r);
    r.operationId = 20100;
    r.startPos = start;
    r.endPos = end;
    r.direction = {0, 0, -1};
    r.rotation = rotation;
    return r;
  }
  static std::uint32_t Code(const PlacementPoint& p, int axis) { return GetAxisRefCode(axis, &p); }

  ToolRecord round_ = {};  // shape class 0
  List* hits_ = nullptr;   // present and empty: nothing near
};

TEST_F(AutoReferences, SmartReferencesOffGiveAnAbsoluteStartAndAnEndFromItInItsOwnTurnedFrame) {
  gEnvironment.smartReferences = 0;
  // Turned 90 degrees about (0, 0, -1): the own frame's x runs along world +y, its y along world -x.
  PlacementRecord r = NewRecord({3, 3, 0}, {2, 5, 0.06}, 90);
  ASSERT_EQ(InitPlacementReferences(&r, nullptr, nullptr, hits_, &round_), 1);
  EXPECT_EQ(r.start.refWord, 0u);
  EXPECT_EQ(r.start.primaryRef, 0u);
  EXPECT_EQ(r.end.refWord, 0x8300C030u);
  EXPECT_NEAR(r.end.offsets[0], 2, 1e-9);
  EXPECT_NEAR(r.end.offsets[1], 1, 1e-9);
  EXPECT_NEAR(r.end.offsets[2], 0.06, 1e-9);
  EXPECT_EQ(r.start.resolved, 7u);
  EXPECT_EQ(r.end.resolved, 7u);
  EXPECT_TRUE(HasDefaultReferences(&r));
}

// One table: where a new hole or slot lies, and the codes and values its X axis gets with Smart
// References on and nothing near (an empty hit list).
TEST_F(AutoReferences, NothingNearMeasuresFromTheNearerStockEdgeOrCentresOnTheStock) {
  struct Case {
    const char* what;
    double x0, x1;  // start and end x, at y = 3
    std::uint32_t startCode;
    double startValue;
    std::uint32_t endCode;
    double endValue;
  } cases[] = {
      {"hole 1 from the origin edge", 1, 1, RefOriginEdge, 1, RefOwnStart, 0},
      {"hole 1 from the far edge", 9, 9, RefFarEdge, -1, RefOwnStart, 0},
      // Middle 5 on length 10: d1 = 3, d2 = -7, extent 4, |3 d1| = 9 > 4: centred, half the length.
      // Its end lies 3 from the far edge, nearer than the 4 from its own start.
      {"slot 3..7 centred", 3, 7, RefCentred, 5, RefFarEdge, -3},
      // |3 x 0.5| < 9: not centred; the end lies nearer the far edge than its own start.
      {"slot 0.5..9.5 by the edges", 0.5, 9.5, RefOriginEdge, 0.5, RefFarEdge, -0.5},
      // |3 x 2| = 6 is not more than 6: the strict rule keeps the edge.
      {"slot 2..8 on the boundary", 2, 8, RefOriginEdge, 2, RefFarEdge, -2},
  };
  for (const Case& c : cases) {
    PlacementRecord r = NewRecord({c.x0, 3, 0}, {c.x1, 3, 0.06});
    InitPlacementReferences(&r, nullptr, nullptr, hits_, &round_);
    EXPECT_EQ(Code(r.start, 0), c.startCode) << c.what;
    EXPECT_NEAR(r.start.offsets[0], c.startValue, 1e-9) << c.what;
    EXPECT_EQ(Code(r.end, 0), c.endCode) << c.what;
    EXPECT_NEAR(r.end.offsets[0], c.endValue, 1e-9) << c.what;
    // Y: 3 from the origin edge of the 8-inch width; no reference operation is named.
    EXPECT_EQ(Code(r.start, 1), RefOriginEdge) << c.what;
    EXPECT_NEAR(r.start.offsets[1], 3, 1e-9) << c.what;
    EXPECT_EQ(r.start.primaryRef, 0u) << c.what;
  }
}

TEST_F(AutoReferences, AMarkedPrimaryIsTheOnlyCandidateWhileAHitAlsoLetsTheEdgesCompete) {
  SlotA();  // (2, 2) to (6, 2)
  // At (0.5, 5): from A's start -1.5 along X (the origin edge, 0.5 away, is nearer) and 3 along Y
  // (start and end are equally far along Y; the start is nearer in a straight line).
  PlacementRecord marked = NewRecord({0.5, 5, 0}, {0.5, 5, 0.06});
  InitPlacementReferences(&marked, FindOperation(kIdA), nullptr, nullptr, &round_);
  EXPECT_EQ(Code(marked.start, 0), RefOpStart);
  EXPECT_NEAR(marked.start.offsets[0], -1.5, 1e-9);
  EXPECT_EQ(Code(marked.start, 1), RefOpStart);
  EXPECT_NEAR(marked.start.offsets[1], 3, 1e-9);
  EXPECT_EQ(marked.start.primaryRef, kIdA);

  // The same place found through the hit list: the nearer origin edge wins X; Y stays on A (the
  // far edge is 3 away too, and only a strictly nearer edge wins).
  std::uint32_t id = kIdA;
  ListAppend(hits_, &id);
  PlacementRecord hit = NewRecord({0.5, 5, 0}, {0.5, 5, 0.06});
  InitPlacementReferences(&hit, nullptr, nullptr, hits_, &round_);
  EXPECT_EQ(Code(hit.start, 0), RefOriginEdge);
  EXPECT_NEAR(hit.start.offsets[0], 0.5, 1e-9);
  EXPECT_EQ(Code(hit.start, 1), RefOpStart);
  EXPECT_NEAR(hit.start.offsets[1], 3, 1e-9);
  EXPECT_EQ(hit.start.primaryRef, kIdA);
  ListRemoveHead(hits_);
}

TEST_F(AutoReferences, ABrakeFromABrakeMovesToTheOutsideRadiiAndSolvingKeepsItInPlace) {
  BrakeB();  // along x = 5
  PlacementRecord* h = AddTestOperation(kIdH, MachineBrake, nullptr, {8, 0, 0}, {8, 8, 0}, nullptr, kBrakeExtraSize);
  double* extra = OperationExtra(TestOperation(kIdH));
  extra[0] = 0.06;
  extra[1] = 0.125;
  extra[2] = 0.06;
  InitPlacementReferences(h, FindOperation(kIdB), nullptr, nullptr, &round_);
  ASSERT_EQ(Code(h->start, 0), RefOpStart);
  ASSERT_NEAR(h->start.offsets[0], 3, 1e-9);
  SetOutsideRadiusReferences(TestOperation(kIdH));
  // Each brake's outside radius shift: r_in + t = 0.12 less half the allowance, 0.0575, against
  // the positive offset; the two together 0.115.
  EXPECT_EQ(Code(h->start, 0), RefOpOutsideBend | RefBendOutside);
  EXPECT_NEAR(h->start.offsets[0], 3.115, 1e-9);
  EXPECT_NEAR(h->start.bendShifts[0], -0.115, 1e-9);
  ASSERT_EQ(Solve(), 0);
  EXPECT_NEAR(h->startPos.x, 8, 1e-9);
  ASSERT_EQ(Solve(), 0);
  EXPECT_NEAR(h->startPos.x, 8, 1e-9);
}

// An axis measured from the alternate reference, a brake, goes to its outside radius and still
// measures from that brake, not from the primary: solving leaves the punch where it was.
TEST_F(AutoReferences, AnAlternateBrakeKeepsNamingTheBrakeAtItsOutsideRadius) {
  SlotA();
  BrakeB();
  PlacementRecord* h = Punch(kIdH, 8, 3);
  h->start.primaryRef = kIdA;
  h->start.alternateRef = kIdB;
  SetAxisRefCode(0, &h->start, RefOpStart | RefAlternate);
  h->start.offsets[0] = 3;  // from B's start at x = 5
  SetAxisRefCode(1, &h->start, RefOpStart);
  h->start.offsets[1] = 1;  // from A's start at y = 2
  SetOutsideRadiusReferences(TestOperation(kIdH));
  EXPECT_EQ(Code(h->start, 0), RefOpOutsideBend | RefAlternate);
  EXPECT_NEAR(h->start.offsets[0], 3.0575, 1e-9);
  ASSERT_EQ(Solve(), 0);
  EXPECT_NEAR(h->startPos.x, 8, 1e-9);
  EXPECT_NEAR(h->startPos.y, 3, 1e-9);
}

TEST_F(AutoReferences, ThePastesStepIsRegisteredAsTheEditLink) {
  gEditLinks.setPointReferences = nullptr;
  RegisterAutoReferenceLinks();
  ASSERT_NE(gEditLinks.setPointReferences, nullptr);
  PlacementRecord r = NewRecord({9, 3, 0}, {9, 3, 0.06});
  gEditLinks.setPointReferences(&r, PointStart, 0);
  EXPECT_EQ(Code(r.start, 0), RefFarEdge);
  EXPECT_NEAR(r.start.offsets[0], -1, 1e-9);
  gEditLinks.setPointReferences = nullptr;
}

}  // namespace
