// The picture of a real part on the off-screen bitmap: a punched hole as a closed ring of the punch
// colour in the top view and flattened by the projection in the isometric view, bend lines in the
// bend colour, tangent edges by the fold state, the order of erase, grid and edges, dirty edges.
#include <cmath>

#include "part_fixture.h"

namespace {

using Picture = PartTest;

// Pixels per inch across and down the window in the current view.
double PxX() { return 799 / gView.viewWidth; }
double PxY() { return 599 / gView.viewHeight; }

struct Bounds {
  LONG x0 = 1 << 30, y0 = 1 << 30, x1 = -1, y1 = -1;
  void Add(POINT p) {
    x0 = std::min(x0, p.x), y0 = std::min(y0, p.y), x1 = std::max(x1, p.x), y1 = std::max(y1, p.y);
  }
};
Bounds BoundsOf(const std::vector<POINT>& pts) {
  Bounds b;
  for (POINT p : pts) b.Add(p);
  return b;
}

TEST_F(Picture, APunchedHoleInTheTopViewIsAClosedRingOfThePunchColour) {
  ASSERT_EQ(Hole(&punch1_, 2, 2.5), 0);
  Draw(kViewTop);
  TestPixels px = Pixels();
  const COLORREF blue = Rgb(kColorPunchOperations);
  POINT c = ModelPixel({2, 2.5, kT});
  EXPECT_PIXEL(c, 182, 300);
  std::vector<POINT> ring = PixelsOf(px, blue);
  ASSERT_GT(ring.size(), 200u);
  // Every punch pixel lies on the circle of radius 1/2 inch about the centre, in pixels of each axis.
  const double rx = 0.5 * PxX(), ry = 0.5 * PxY();
  EXPECT_NEAR(rx, 36.3, 0.1);
  for (POINT p : ring) {
    double rho = std::hypot((p.x - c.x) / rx, (p.y - c.y) / ry);
    ASSERT_LE(std::fabs(rho - 1) * rx, 1.5) << p.x << ", " << p.y;
  }
  Bounds b = BoundsOf(ring);
  // The ring reaches a radius either side of the centre along each axis (to a pixel of rounding).
  EXPECT_NEAR(b.x0, c.x - rx, 1.5);
  EXPECT_NEAR(b.x1, c.x + rx, 1.5);
  EXPECT_NEAR(b.y0, c.y - ry, 1.5);
  EXPECT_NEAR(b.y1, c.y + ry, 1.5);
  EXPECT_FALSE(Escapes(px, c, blue)) << "the ring is closed";
  // The blank's outline stays in the part edge colour, and nothing else is drawn.
  Bounds k = BoundsOf(PixelsOf(px, Rgb(kColorPartEdges)));
  EXPECT_EQ(k.x0, 36);
  EXPECT_EQ(k.y0, 118);
  EXPECT_EQ(k.x1, 763);
  EXPECT_EQ(k.y1, 481);
  EXPECT_EQ(PixelsOf(px, Rgb(kColorPartEdges)).size() + ring.size() + PixelsOf(px, 0xFFFFFF).size(), 800u * 600u);
}

TEST_F(Picture, InTheIsometricViewTheHoleIsFlattenedAsTheProjectionSays) {
  ASSERT_EQ(Hole(&punch1_, 5, 2.5), 0);
  Draw(kViewIsometric);
  TestPixels px = Pixels();
  std::vector<POINT> blue = PixelsOf(px, Rgb(kColorPunchOperations));
  ASSERT_GT(blue.size(), 200u);
  // The circles of the top and bottom faces seen at the isometric angle: as wide as the hole, as
  // high as its diameter times sin(35.26 deg) = 1/sqrt 3, one above the other by the thickness
  // times cos(35.26 deg) = sqrt(2/3).
  Bounds b = BoundsOf(blue);
  EXPECT_NEAR(b.x1 - b.x0, 1.0 * PxX(), 1.5);
  EXPECT_NEAR(b.y1 - b.y0, 1.0 * PxY() / std::sqrt(3.0) + kT * std::sqrt(2.0 / 3) * PxY(), 1.5);
  // Left of the hole's centre by its radius; the top circle's top and the bottom circle's bottom.
  const POINT mid = ModelPixel({5, 2.5, kT / 2});
  EXPECT_NEAR(b.x0, mid.x - 0.5 * PxX(), 1.5);
  EXPECT_NEAR(b.y0, ModelPixel({5, 2.5, kT}).y - 0.5 * PxY() / std::sqrt(3.0), 1.5);
  EXPECT_NEAR(b.y1, ModelPixel({5, 2.5, 0}).y + 0.5 * PxY() / std::sqrt(3.0), 1.5);
  // Each pixel lies on one of the two projected circles, and each circle is traced whole.
  std::vector<POINT> expected[2];
  for (int i = 0; i < 720; ++i) {
    double t = i * kPi / 360;
    expected[0].push_back(ModelPixel({5 + 0.5 * std::cos(t), 2.5 + 0.5 * std::sin(t), kT}));
    expected[1].push_back(ModelPixel({5 + 0.5 * std::cos(t), 2.5 + 0.5 * std::sin(t), 0}));
  }
  auto nearest = [](POINT p, const std::vector<POINT>& set) {
    double best = 1e9;
    for (POINT q : set) best = std::fmin(best, std::hypot(p.x - q.x, p.y - q.y));
    return best;
  };
  for (POINT p : blue)
    ASSERT_LE(std::fmin(nearest(p, expected[0]), nearest(p, expected[1])), 1.5) << p.x << ", " << p.y;
  for (const auto& circle : expected)
    for (POINT q : circle) ASSERT_LE(nearest(q, blue), 1.5) << q.x << ", " << q.y;
}

TEST_F(Picture, ABendLineShowsInTheBendColourAcrossTheUnfoldedSheet) {
  SetViewFoldState(1, 0);
  gDisplay.tangent = 0;  // unfolded, the bend's edges show whatever "Tangent" says
  OperationRecord* bend = nullptr;
  ASSERT_EQ(BendAt(5, &bend), 0);
  const double allowance = OperationExtra(bend)[1];
  ASSERT_GT(allowance, 0.05);
  Draw(kViewTop);
  TestPixels px = Pixels();
  const COLORREF green = Rgb(kColorBrakeOperations);
  std::vector<POINT> lines = PixelsOf(px, green);
  // The two edges of the bend zone, half the allowance either side of the bend line, and the
  // stretch of the sheet's outline between them.
  const double cols[2] = {36 + (5 - allowance / 2) * PxX(), 36 + (5 + allowance / 2) * PxX()};
  for (POINT p : lines) {
    const bool onColumn = std::fmin(std::fabs(p.x - cols[0]), std::fabs(p.x - cols[1])) <= 1.0;
    const bool onOutline = (p.y == 118 || p.y == 481) && p.x >= cols[0] - 1 && p.x <= cols[1] + 1;
    ASSERT_TRUE(onColumn || onOutline) << p.x << ", " << p.y;
    ASSERT_TRUE(p.y >= 117 && p.y <= 482) << p.y;
  }
  for (double col : cols) {
    int rows = 0;
    for (int y = 120; y <= 480; ++y) {
      bool on = false;
      for (int dx = -1; dx <= 1; ++dx) on = on || Is(px, static_cast<int>(std::lround(col)) + dx, y, green);
      rows += on;
    }
    EXPECT_GE(rows, 361 * 95 / 100) << "column " << col;
  }
}

TEST_F(Picture, TangentEdgesFollowTheOptionOnlyWhileThePartIsFolded) {
  struct Case {
    int unfolded, tangent;
    bool shown;
  };
  const Case cases[] = {{0, 0, false}, {0, 1, true}, {1, 0, true}, {1, 1, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "unfolded " << c.unfolded << ", tangent " << c.tangent);
    FreeModel();
    ASSERT_TRUE(CreateModelLists());
    ASSERT_TRUE(CreateStockBlank(kL, kW, kT, 0));
    SetViewFoldState(c.unfolded, 0);
    gDisplay.tangent = c.tangent;
    ListFreeWith(OperationList, FreeOperation);
    OperationList = nullptr;
    ASSERT_EQ(BendAt(5), 0);
    RECT all = {0, 0, 1024, 768};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    Draw(kViewIsometric);
    TestPixels px = Pixels();
    int tangent = 0;
    for (ListNode* n = ListHead(gModel.edges); n; n = n->next) {
      auto* e = static_cast<ModelEdge*>(n->data);
      if (!e->curve || !e->tangent) continue;
      ++tangent;
      // The middle of the edge: its colour within a pixel when shown, background when hidden.
      CurvePosition mid = {(e->curve->start.t + e->curve->end.t) / 2, e->curve->start.span};
      Vec3 m;
      CurvePointAt(e->curve, &mid, &m);
      POINT p = ModelPixel(m);
      bool coloured = false;
      for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx) coloured = coloured || Is(px, p.x + dx, p.y + dy, EdgeColour(e) & 0xFFFFFF);
      EXPECT_EQ(coloured, c.shown) << "tangent edge at " << p.x << ", " << p.y;
    }
    if (!c.unfolded) {
      EXPECT_GE(tangent, 4) << "the bend's cylinders meet the flats smoothly";
    }
  }
}

TEST_F(Picture, TheLargerFaceIdGivesTheEdgeItsColour) {
  struct Case {
    std::uint32_t idA, kindA, idB, kindB;
    int slot;
  };
  const Case cases[] = {
      {1, 0, 20000, MachinePunch, kColorPunchOperations},           // blank and punch
      {20001, MachineBrake, 20000, MachinePunch, kColorBrakeOperations},  // the later brake
      {20000, MachineDrill, 20000, MachinePunch, kColorPunchOperations},  // a tie: face B
      {20003, MachineDrill, 104, 0, kColorDrillOperations},
      {1, 0, 2, 0, kColorPartEdges},
  };
  for (const Case& c : cases) {
    ModelFace a = {}, b = {};
    a.faceId = c.idA, a.machineKind = c.kindA, b.faceId = c.idB, b.machineKind = c.kindB;
    ModelEdge e = {};
    e.faceA = &a;
    e.faceB = &b;
    EXPECT_EQ(EdgeColour(&e), ColorSlots[c.slot]) << c.idA << " / " << c.idB;
  }
}

TEST_F(Picture, EraseGridAndTriadComeFirstAndTheEdgesOverThem) {
  gDisplay.gridOn = 1;
  gDisplay.showCoordinateFrame = 1;
  RECT all = {0, 0, 1024, 768};
  HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
  FillRect(dc_, &all, red);
  DeleteObject(red);
  Draw(kViewTop);
  TestPixels px = Pixels();
  EXPECT_TRUE(PixelsOf(px, 0x0000FF).empty()) << "the client was erased";
  EXPECT_TRUE(Is(px, 900, 700, 0x0000FF)) << "only the client";
  EXPECT_FALSE(PixelsOf(px, Rgb(kColorGrid)).empty());
  // The blank's left edge lies on the grid column of x = 0 and its lower edge on the triad's x arm:
  // the edges, drawn last, are whole there.
  for (int y = 120; y <= 480; ++y) ASSERT_TRUE(Is(px, 36, y, Rgb(kColorPartEdges))) << y;
  for (int x = 40; x <= 760; ++x) ASSERT_TRUE(Is(px, x, 481, Rgb(kColorPartEdges))) << x;
}

TEST_F(Picture, WithoutTheEraseFlagOnlyDirtyEdgesAreDrawn) {
  Draw(kViewTop);  // every edge drawn and cleaned
  RECT all = {0, 0, 1024, 768};
  FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  Draw(kViewTop, 0);
  EXPECT_EQ(CountPixels(0xFFFFFF), 1024 * 768) << "nothing dirty";
  ASSERT_EQ(Hole(&punch1_, 2, 2.5), 0);
  Draw(kViewTop, 0);
  TestPixels px = Pixels();
  EXPECT_GT(PixelsOf(px, Rgb(kColorPunchOperations)).size(), 200u) << "the new hole";
  Bounds k = BoundsOf(PixelsOf(px, Rgb(kColorPartEdges)));
  EXPECT_GE(k.x0, 140) << "the blank's untouched edges are not drawn again";
  Draw(kViewTop, 1);
  EXPECT_GT(CountPixels(Rgb(kColorPartEdges)), 2 * 700) << "bit 0 draws every edge";
}

TEST_F(Picture, TheCentroidMarkerSitsOnThePartsCentroid) {
  gDisplay.centroidMarker = 1;
  ASSERT_EQ(Hole(&punch1_, 2, 2.5), 0);
  Draw(kViewTop);
  // The hole moves the centroid right of the middle: (50 - pi/4 * 2) / (50 - pi/4) along x.
  const double cx = (kL * kW * 5 - kPi / 4 * 2) / (kL * kW - kPi / 4);
  EXPECT_NEAR(GetCentroidX(), cx, 1e-9);
  POINT c = ModelPixel({cx, 2.5, kT / 2});
  TestPixels px = Pixels();
  const COLORREF mark = Rgb(kColorCentroidMarker);
  EXPECT_TRUE(Is(px, c.x + 4, c.y - 4, mark)) << "upper right quarter";
  EXPECT_TRUE(Is(px, c.x - 4, c.y + 4, mark)) << "lower left quarter";
  EXPECT_FALSE(Is(px, c.x - 4, c.y - 4, mark));
}

TEST_F(Picture, NoCameraOrNoModelDrawsNothing) {
  EXPECT_EQ(DrawPartModel(dc_, 2, 0, 1, 16, nullptr), 0) << "no camera";
  SetViewSubject(kViewTop, gModel.box);
  SetViewMetrics(window_, dc_);
  SetupViewCamera(dc_);
  FreeModel();
  ASSERT_TRUE(CreateModelLists());
  EXPECT_EQ(DrawPartModel(dc_, 2, 0, 1, 16, nullptr), 0) << "no edges";
  EXPECT_EQ(CountPixels(0xFFFFFF), 1024 * 768);
}

}  // namespace
