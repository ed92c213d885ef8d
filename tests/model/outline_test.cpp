// Tool outlines: every shape against its analytic area and running counterclockwise, the extent of a
// rectangle, old tools, unknown codes, impossible sizes, the datum, turning a tool and refitting a nibble.
#include "document/tool_list.h"
#include "settings/environment.h"
#include "model/tool_outline.h"
#include "outline_shapes.h"

namespace {

using Outline = ModelTest;

// The area's sign carries the direction, so one stepped area checks both size and orientation. The
// tolerance leaves room for the chords that replace the arcs.
TEST_F(Outline, EveryShapeEnclosesItsAnalyticAreaCounterclockwise) {
  for (const ShapeCase& s : ToolShapeCases()) {
    ToolRecord tool = MakeTool(s.code, s.kind, s.sizes);
    Curve3D* c = BuildToolOutline(&tool, nullptr, nullptr, nullptr);
    ASSERT_NE(c, nullptr) << s.name;
    EXPECT_TRUE(CurveIsClosed(c)) << s.name;
    const double a = SteppedArea(c);
    EXPECT_GT(a, 0) << s.name << " runs clockwise";
    // A row with a negative area, such as the connector, is still checked for closing and for
    // direction.
    if (s.area > 0) {
      EXPECT_NEAR(a, s.area, 2e-6) << s.name;
    }
    CurveFree(c);
  }
}

TEST_F(Outline, RoundStartsTurnedAndConnectorSpansItsBox) {
  ToolRecord round = MakeTool(20300, 0, {10000});
  Curve3D* c = BuildToolOutline(&round, nullptr, nullptr, nullptr);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(c->type, kCurveArc) << "a round outline is one full circle, one wall";
  Vec3 s;
  CurveStartPoint(c, &s);
  // The circle does not start on the x axis but at this small angle, at radius 0.5 for the
  // diameter of 10000.
  EXPECT_NEAR(std::atan2(s.y, s.x), 0.0213451, 1e-12);
  EXPECT_NEAR(VecLength(&s), 0.5, 1e-12);
  CurveFree(c);
  ToolRecord conn = MakeTool(20307, 4, {10000, 5000, 500, 10});
  c = BuildToolOutline(&conn, nullptr, nullptr, nullptr);
  ASSERT_NE(c, nullptr);
  // Sizes 10000 x 5000 give half sizes 0.5 and 0.25, and the outline has to reach all four sides
  // of that box.
  EXPECT_NEAR(c->box.max.y, 0.25, 1e-9);
  EXPECT_NEAR(c->box.min.y, -0.25, 1e-9);
  EXPECT_NEAR(c->box.max.x, 0.5, 1e-9);
  EXPECT_NEAR(c->box.min.x, -0.5, 1e-9);
  // Narrower at the bottom than the box: the sides lean in.
  const double a = SteppedArea(c);
  EXPECT_LT(a, 0.5);
  // The lower bound takes two strips of width 0.4 tan(10 degrees) over the full height 0.5 off the
  // box, about 0.0705, and 0.01 more for the rounded corners: 0.4195.
  EXPECT_GT(a, 0.5 - 2 * 0.4 * std::tan(10 * kPi / 180) * 0.5 - 0.01);
  CurveFree(c);
}

TEST_F(Outline, ARectangleStretchesAlongItsExtent) {
  // The box of half sizes a = s1 / 2, b = s2 / 2 swept by the extent e: x from min(-a, ex - a) to
  // max(a, ex + a), y likewise; a size of 0 is a whole rectangle once the extent sweeps it.
  struct Case {
    const char* what;
    std::int32_t s1, s2;
    Vec2 extent;
    double minX, maxX, minY, maxY;  // all 0: no outline
  };
  const Case cases[] = {
      {"10000 x 5000 along (2, 0)", 10000, 5000, {2, 0}, -0.5, 2.5, -0.25, 0.25},
      {"a brake of radius 0.05 alone along (0, 3)", 1000, 0, {0, 3}, -0.05, 0.05, 0, 3},
      {"no width, swept across along (2, 0)", 0, 5000, {2, 0}, 0, 2, -0.25, 0.25},
      {"swept backwards along (0, -1)", 2000, 0, {0, -1}, -0.1, 0.1, -1, 0},
      {"no second size and no extent", 1000, 0, {0, 0}, 0, 0, 0, 0},
      {"no second size, swept along the first", 1000, 0, {2, 0}, 0, 0, 0, 0},
      {"no size at all, swept both ways", 0, 0, {1, 1}, 0, 1, 0, 1},
  };
  for (const Case& c : cases) {
    // Input fields that are not set here stay zero.
    ToolShapeInput in = {};
    in.sizes[0] = c.s1;
    in.sizes[1] = c.s2;
    in.extent = c.extent;
    Curve2D* r = RectOutline(&in);
    // Both x bounds at 0 mark a row that expects no outline. For the first row the bounds come
    // from min(-0.5, 2 - 0.5) = -0.5 and max(0.5, 2 + 0.5) = 2.5.
    if (c.minX == 0 && c.maxX == 0) {
      EXPECT_EQ(r, nullptr) << c.what;
      // An outline that should not exist is still freed, so this failure does not also show up as
      // leaked bytes.
      if (r) Curve2DFree(r);
      continue;
    }
    ASSERT_NE(r, nullptr) << c.what;
    EXPECT_NEAR(r->box.min.x, c.minX, 1e-12) << c.what;
    EXPECT_NEAR(r->box.max.x, c.maxX, 1e-12) << c.what;
    EXPECT_NEAR(r->box.min.y, c.minY, 1e-12) << c.what;
    EXPECT_NEAR(r->box.max.y, c.maxY, 1e-12) << c.what;
    // An area equal to that of the box means that the outline fills it, and its positive sign that
    // it runs counterclockwise. The first row gives 3 x 0.5 = 1.5.
    EXPECT_NEAR(SteppedArea(r), (c.maxX - c.minX) * (c.maxY - c.minY), 1e-9) << c.what;
    Curve2DFree(r);
  }
}

TEST_F(Outline, OldToolsUnknownCodesAndImpossibleSizes) {
  // For these two kinds the code and the size of 123 do not matter: the outline has the area of a
  // circle of diameter 1.
  for (std::uint32_t kind : {5u, 7u}) {
    ToolRecord old = MakeTool(20304, kind, {123});
    Curve3D* c = BuildToolOutline(&old, nullptr, nullptr, nullptr);
    ASSERT_NE(c, nullptr);
    EXPECT_NEAR(SteppedArea(c), kPi / 4, 1e-6) << "kind " << kind;
    CurveFree(c);
  }
  struct Bad {
    const char* what;
    std::uint32_t code, kind;
    std::vector<std::int32_t> sizes;
  };
  const Bad bad[] = {
      {"unknown special code", 20399, 4, {10000}},      {"polygon without sides", 20306, 3, {0, 10000}},
      {"flat deeper than the round", 20304, 4, {10000, 12000}}, {"flats wider than the round", 20305, 4, {10000, 11000}},
      {"negative diameter", 20300, 0, {-10000}},         {"key wider than the round", 20309, 4, {10000, 12000, 1000}},
      {"apex angle of 180", 20313, 4, {10000, 180}},
  };
  // Each row must give null, not a distorted curve. An apex of 180 degrees, for instance, has a
  // half angle of 90, whose tangent has no finite value.
  for (const Bad& b : bad) {
    ToolRecord t = MakeTool(b.code, b.kind, b.sizes);
    EXPECT_EQ(BuildToolOutline(&t, nullptr, nullptr, nullptr), nullptr) << b.what;
  }
}

TEST_F(Outline, DatumAndTranslationMoveTheOutline) {
  ToolRecord t = MakeTool(20300, 0, {10000});
  // Both datums are set once and the cases only switch between them. The outline moves by minus
  // the datum: with datum A the centre is (2 - 0.1, 1 + 0.2) = (1.9, 1.2), with datum B (2 - 0.3,
  // 1), and with 0 neither counts.
  t.size.datumA[0] = 1000;
  t.size.datumA[1] = -2000;
  t.size.datumB[0] = 3000;
  t.size.datumB[1] = 0;
  const Vec3 at = {2, 1, 0.06};
  struct Case {
    std::uint32_t datum;
    Vec2 centre;
  };
  const Case cases[] = {{0, {2, 1}}, {1, {1.9, 1.2}}, {2, {1.7, 1}}};
  for (const Case& c : cases) {
    t.size.datumInUse = c.datum;
    Curve3D* o = BuildToolOutline(&t, nullptr, &at, nullptr);
    ASSERT_NE(o, nullptr);
    Vec3 centre;
    ASSERT_TRUE(CurveArcCentre(o, &centre));
    EXPECT_TRUE(Near(centre, {c.centre.x, c.centre.y, 0.06}, 1e-12)) << "datum " << c.datum;
    CurveFree(o);
  }
}

TEST_F(Outline, TurningAToolWrapsItsRotationAndTurnsItsOutline) {
  ToolListStateReset();
  ToolRecord t = MakeTool(20303, 1, {10000, 2000});
  t.rotation = 170;
  t.id = 77;
  t.useCount = 4;
  // The outline is made here because the tool belongs to no list, and the test frees it at the
  // end.
  t.outline = BuildToolOutline(&t, nullptr, nullptr, nullptr);
  ASSERT_NE(t.outline, nullptr);
  RotateToolBy(&t, 20);
  // 170 + 20 = 190 wraps to -170. The turned tool counts as a new one, with another id and no uses
  // yet.
  EXPECT_NEAR(t.rotation, -170, 1e-12);
  EXPECT_NE(t.id, 77u);
  EXPECT_EQ(t.useCount, 0);
  // Built at 170 and turned by 20: ten degrees off the horizontal.
  const double lean = 10 * kPi / 180;
  EXPECT_NEAR(t.outline->box.max.y, 0.5 * std::sin(lean) + 0.1 * std::cos(lean), 1e-9);
  RotateToolBy(&t, -10);
  // -170 - 10 = -180 comes out as +180, so rotations lie above -180 and up to and including 180.
  // At half a turn the 1 x 0.2 rectangle lies flat again, with its top at 0.1.
  EXPECT_NEAR(t.rotation, 180, 1e-12);
  EXPECT_NEAR(t.outline->box.max.y, 0.1, 1e-9);
  CurveFree(t.outline);
}

}  // namespace

namespace {

TEST_F(Outline, TheOffsetRuleShapesTheExtent) {
  struct Case {
    const char* what;
    std::uint32_t rule, datum;
    Vec3 direction;
    double minX, maxX;  // of the outline
    Vec3 rewritten;     // the caller's direction afterwards
  };
  const Case cases[] = {
      {"rule 0 keeps the extent", 0, 0, {2, 0, 0}, -0.5, 2.5, {2, 0, 0}},
      {"rule 3 clips an extent against the datum", 3, 1, {2, 0, 0}, -0.75, 0.25, {-0.5, 0, 0}},
      {"rule 3 keeps one along the datum", 3, 1, {-2, 0, 0}, -2.25, 0.25, {-2, 0, 0}},
      {"rule 6 drops an extent against the datum", 6, 1, {2, 0, 0}, -0.75, 0.25, {2, 0, 0}},
  };
  for (const Case& c : cases) {
    // The tool is 1 wide and its datum moves it by -0.25, so without any sweep it spans -0.75 to
    // 0.25. The third row reaches 1.5 further, which is its extent of 2 less twice the offset. In
    // the second row the direction is cut back to -0.5, exactly twice the offset, so nothing is
    // left to sweep.
    ToolRecord t = MakeTool(20303, 1, {10000, 5000}, MachinePunch, c.rule);
    t.size.datumA[0] = 2500;  // offset (-0.25, 0)
    t.size.datumInUse = c.datum;
    // The call may rewrite the direction it is given, so it gets a copy and the table stays as it
    // is.
    Vec3 d = c.direction;
    Curve3D* o = BuildToolOutline(&t, &d, nullptr, nullptr);
    ASSERT_NE(o, nullptr) << c.what;
    EXPECT_NEAR(o->box.min.x, c.minX, 1e-12) << c.what;
    EXPECT_NEAR(o->box.max.x, c.maxX, 1e-12) << c.what;
    EXPECT_TRUE(Near(d, c.rewritten)) << c.what;
    CurveFree(o);
  }
}

}  // namespace

namespace {

// A placement nibbling along its extent, laid out earlier as 3 hits: the refit must replace that.
PlacementRecord NibblePlacement(Vec3 start, Vec3 end) {
  PlacementRecord p;
  // This clears the padding as well, because the tests below compare whole placements with memcmp.
  std::memset(&p, 0, sizeof p);
  p.patternKind = 2;
  p.patternSubKind = 2;
  p.patternWord = PackPatternWord(0, 3, 0, 1);
  p.uSpacing = 0.25;
  p.startPos = start;
  p.endPos = end;
  p.direction = {0, 0, -1};
  return p;
}

TEST_F(Outline, ANibbleRefitsItsCountAndPitchToItsExtent) {
  ResetEnvironmentForTest();  // the nibble overlap: 100 % of the 0.06 sheet
  struct Case {
    const char* what;
    std::uint32_t code, kind, rule;
    std::vector<std::int32_t> sizes;
    double rotation;
    Vec3 extent;  // end - start
    unsigned u, v;
    // A spacing is the extent divided by the steps between hits, one fewer than the hits: 7 hits
    // over a length of 1 give 1/6, and 5 hits over an arc of -pi/2 give -pi/8. It keeps the sign
    // of the extent, and a direction with one hit has spacing 0.
    double uSpacing, vSpacing;
  };
  const double pi = kPi;
  const Case cases[] = {
      // Pitch 0.25 - 0.06 = 0.19: 1 / 0.19 gives 5 whole steps, + 1, + 1 for the rest.
      {"square along U", 20301, 1, 3, {2500, 2500}, 0, {1, 0, 0}, 7, 1, 1.0 / 6, 0},
      // Turned by 90 the extent is (0, -1) in the tool: pitch 0.5 - 0.06 = 0.44, 2 steps + 1 + 1.
      {"turned rectangle along V", 20303, 1, 3, {2500, 5000}, 90, {1, 0, 0}, 1, 4, 0, -1.0 / 3},
      {"end back on the start", 20301, 1, 3, {2500, 2500}, 0, {0, 0, 0}, 1, 1, 0, 0},
      // Mean radius 1, half angle pi/12: tool arc pi/6 less the pitch of 523 (a tenth: 0.00523).
      // Within the radius the arc is -pi/2 (3 steps + 1 + 1), beyond it 3 pi/2 (9 + 1 + 1).
      {"arc nibble within its radius", 20310, 4, 5, {5000, 15000, 30}, 0, {0, 0.5, 0}, 1, 5, 0, -pi / 8},
      {"arc nibble beyond its radius", 20310, 4, 5, {5000, 15000, 30}, 0, {0, 2, 0}, 1, 11, 0, 3 * pi / 20},
      // Half the pitch of 0.5: 0.22, 4 steps + 1 + 1; U spacing = V spacing / 0.5 x 1.
      {"triangle along its length", 20312, 4, 6, {10000, 5000}, 0, {0, 1, 0}, 6, 6, 0.4, 0.2},
  };
  const Vec3 start = {1, 1, 0.06};
  for (const Case& c : cases) {
    // Starting from a reset pattern makes sure that the kind read back below was set by this refit
    // and not by the case before.
    PatternReset();
    ToolRecord tool = MakeTool(c.code, c.kind, c.sizes, MachinePunch, c.rule);
    tool.rotation = c.rotation;
    tool.useCount = 10;
    Vec3 end;
    VecAdd(&start, &c.extent, &end);
    PlacementRecord p = NibblePlacement(start, end);
    ASSERT_EQ(RefitNibblePattern(&tool, &p), 1) << c.what;
    EXPECT_EQ(p.patternKind, 2) << c.what;
    EXPECT_EQ(p.patternSubKind, 2) << c.what;
    EXPECT_EQ(p.patternWord, PackPatternWord(0, c.u, 0, c.v)) << c.what << ": " << PatternUCount(p.patternWord)
                                                              << " x " << PatternVCount(p.patternWord);
    EXPECT_NEAR(p.uSpacing, c.uSpacing, 1e-12) << c.what;
    EXPECT_NEAR(p.vSpacing, c.vSpacing, 1e-12) << c.what;
    // The 3 old hits are taken off and the new ones added: the first row gives 10 - 3 + 7 = 14,
    // and the triangle with 6 x 6 hits gives 43.
    EXPECT_EQ(tool.useCount, static_cast<std::int32_t>(10 - 3 + c.u * c.v)) << c.what;
    EXPECT_EQ(GetPatternKind(), 2u) << c.what << ": the operation's pattern is the current one";
    // Only the pattern is refitted; the end stays where the placement had it, and the spacing
    // adapts to reach it.
    EXPECT_TRUE(Near(p.endPos, end)) << c.what;
    EXPECT_EQ(tool.outline, nullptr) << c.what << ": the refit's outline is not kept";
  }
}

TEST_F(Outline, OnlyANibbleAlongItsExtentIsRefitted) {
  ToolRecord tool = MakeTool(20301, 1, {2500, 2500}, MachinePunch, 3);
  // These are the kinds from 0 to 6 except 2, the one that NibblePlacement sets and that is
  // refitted.
  for (std::uint16_t kind : {0, 1, 3, 4, 5, 6}) {
    PatternReset();
    // The snapshot is taken after the reset, so it is the state that a refused refit has to leave
    // behind in the shared pattern.
    const PatternSpec current = gPattern.current;
    tool.useCount = 10;
    PlacementRecord p = NibblePlacement({0, 0, 0}, {1, 0, 0});
    p.patternKind = kind;
    const PlacementRecord before = p;
    EXPECT_EQ(RefitNibblePattern(&tool, &p), 0) << "kind " << kind;
    // Comparing the whole record also catches a change to a field that no other test looks at.
    EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0) << "kind " << kind;
    EXPECT_EQ(tool.useCount, 10) << "kind " << kind;
    EXPECT_EQ(std::memcmp(&gPattern.current, &current, sizeof current), 0) << "kind " << kind;
  }
}

TEST_F(Outline, ANibbleWhoseOutlineCannotBeMadeKeepsItsPatternAndCount) {
  // A special tool of an unknown code: the pattern is laid out, but no outline follows.
  ToolRecord tool = MakeTool(20399, 4, {2500, 2500}, MachinePunch, 3);
  tool.useCount = 10;
  PlacementRecord p = NibblePlacement({0, 0, 0}, {1, 0, 0});
  const PlacementRecord before = p;
  // The result is left unchecked. What counts is that the placement and the use count change
  // together or not at all, since the count includes the placement's hits.
  RefitNibblePattern(&tool, &p);
  EXPECT_EQ(std::memcmp(&p, &before, sizeof p), 0);
  EXPECT_EQ(tool.useCount, 10) << "the count still matches the placement's 3 hits";
}

}  // namespace
