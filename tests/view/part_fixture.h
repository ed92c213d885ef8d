// Fixture of the picture tests: the view fixture's screen, window and bitmap with a real part model
// of the 10 x 5 x 0.1 blank, punched, drilled and bent by the model's own machining, rendered with
// the grid, the triad and the centroid marker off and one-pixel pens.
#pragma once
#include <cstring>
#include <deque>
#include <vector>

#include "document/document_links.h"
#include "document/operation_list.h"
#include "document/pattern.h"
#include "document/rebuild.h"
#include "records/document_records.h"
#include "model/brake.h"
#include "model/drill.h"
#include "model/edge_chain.h"
#include "model/endpoints.h"
#include "model/mass.h"
#include "model/model_view_links.h"
#include "model/part_model.h"
#include "model/punch.h"
#include "model/tool_outline.h"
#include "settings/settings_links.h"
#include "support/headless_links.h"
#include "view_fixture.h"

inline ToolRecord PartTool(std::uint32_t code, std::uint32_t outlineKind, std::vector<std::int32_t> sizes,
                           std::uint32_t machine) {
  ToolRecord t;
  std::memset(&t, 0, sizeof t);
  t.toolCode = code;
  t.machineKind = machine;
  t.direction = {0, 0, -1};
  t.tool.shapeWord = code | (outlineKind << 28);
  for (std::size_t i = 0; i < sizes.size() && i < 6; ++i) t.size.sizes[i] = sizes[i];
  return t;
}

class PartTest : public ViewTest {
 protected:
  static constexpr double kL = 10, kW = 5, kT = 0.1;

  void SetUp() override {
    ViewTest::SetUp();
    CurvePoolsReset();
    PatternReset();
    MassStateReset();
    OperationListStateReset();
    std::memset(&gStock, 0, sizeof gStock);
    gStock.length = kL;
    gStock.width = kW;
    gStock.thickness = kT;
    gStock.material.properties[MatDensity] = 2830;
    gStock.material.properties[MatKFactor] = 4000;
    ASSERT_TRUE(CreateModelLists());
    ASSERT_TRUE(CreateStockBlank(kL, kW, kT, 0));
    UpdateMassProperties();
    gDisplay.gridOn = 0;
    gDisplay.showCoordinateFrame = 0;
    gDisplay.centroidMarker = 0;
    gDisplay.tangent = 1;
    SetViewFoldState(0, 0);
    gModelViewLinks = {};
    gModelViewLinks.unfolded = [] { return gView.subject.unfolded; };
  }
  void TearDown() override {
    // Links a test registered (RegisterViewLinks) go with it.
    ClearHeadlessLinks();
    ListFreeWith(OperationList, FreeOperation);
    OperationList = nullptr;
    OperationListStateReset();
    FreeModel();
    EdgeChainReset();
    ViewTest::TearDown();
  }

  OperationRecord* AddOperation(ToolRecord* tool, Vec3 start, Vec3 end, Vec3 direction, std::uint32_t extra = 0) {
    auto* p = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
    std::memset(p, 0, sizeof *p);
    p->operationId = TakeOperationId();
    p->startPos = start;
    p->endPos = end;
    p->direction = direction;
    p->patternKind = 1;
    p->patternWord = PackPatternWord(0, 1, 0, 1);
    p->start.resolved = p->end.resolved = 7;
    OperationRecord* op = CreateOperation(p, tool->machineKind, tool, nullptr, extra);
    op->flags |= OpResolved;
    return op;
  }
  // A round punch (or drill) of the diameter through the sheet at (x, y); the machining's result.
  int Hole(ToolRecord* tool, double x, double y, OperationRecord** out = nullptr) {
    const Vec3 at = {x, y, kT};
    OperationRecord* op = AddOperation(tool, at, at, tool->direction);
    if (out) *out = op;
    Curve3D* outline = BuildToolOutline(tool, nullptr, &at, nullptr);
    if (!outline) return -1;
    SheetFacePair pair = {};
    int changed = 0;
    int r = tool->machineKind == MachineDrill ? PerformDrillOperation(op, outline, &pair, &changed, nullptr)
                                              : PunchThrough(outline, op, &tool->direction, &pair, &changed, nullptr);
    CurveFree(outline);
    UpdateMassProperties();
    return r;
  }
  // A 90-degree bend up along y through x, the x < bend side lifted (as the fold state says).
  int BendAt(double x, OperationRecord** out = nullptr) {
    Vec3 dir = {0, 0, -1};
    OperationRecord* op = AddOperation(&brake_, {x, -0.5, kT}, {x, kW + 0.5, kT}, dir, kBrakeExtraSize);
    if (out) *out = op;
    UpdateOperationEndpoints(op, nullptr);
    AttachOperationEndpoints(op, nullptr, 0);
    Vec3 c[4] = {{x - 0.05, -0.5, kT}, {x + 0.05, -0.5, kT}, {x + 0.05, kW + 0.5, kT}, {x - 0.05, kW + 0.5, kT}};
    Curve3D* outline = ChainCurveStart(&c[0]);
    for (int k = 1; k < 4; ++k) outline = ChainCurveAddPoint(outline, &c[k]);
    outline = ChainCurveClose(outline);
    SheetFacePair pair = {};
    int r = PerformBrakeOperation(&brake_, outline, op, kPi / 2, 4000, &pair, nullptr);
    CurveFree(outline);
    UpdateMassProperties();
    return r;
  }

  // The screen render of the model in the view: camera, picture, operation rectangles.
  void Draw(int view, unsigned flags = 2) {
    SetViewSubject(view, gModel.box);
    SetViewMetrics(window_, dc_);
    SetupViewCamera(dc_);
    ASSERT_NE(gView.camera, nullptr);
    ASSERT_EQ(DrawPartModel(dc_, flags, 0, 1, 16, nullptr), 1);
  }

  static COLORREF Rgb(int slot) { return ColorSlots[slot] & 0xFFFFFF; }
  static bool Is(const TestPixels& px, int x, int y, COLORREF c) { return (px.At(x, y) & 0xFFFFFF) == c; }
  // The client's pixels of the colour.
  static std::vector<POINT> PixelsOf(const TestPixels& px, COLORREF c) {
    std::vector<POINT> out;
    for (int y = 0; y < 600; ++y)
      for (int x = 0; x < 800; ++x)
        if (Is(px, x, y, c)) out.push_back({x, y});
    return out;
  }
  // A flood fill from the seed over pixels not of the wall colour: whether it reaches the client's border.
  static bool Escapes(const TestPixels& px, POINT seed, COLORREF wall) {
    std::vector<char> seen(800 * 600, 0);
    std::deque<POINT> todo = {seed};
    seen[seed.y * 800 + seed.x] = 1;
    while (!todo.empty()) {
      POINT p = todo.front();
      todo.pop_front();
      if (p.x == 0 || p.y == 0 || p.x == 799 || p.y == 599) return true;
      const int d[4][2] = {{1, 0}, {-1, 0}, {0, 1}, {0, -1}};
      for (auto& s : d) {
        LONG nx = p.x + s[0], ny = p.y + s[1];
        if (seen[ny * 800 + nx] || Is(px, nx, ny, wall)) continue;
        seen[ny * 800 + nx] = 1;
        todo.push_back({nx, ny});
      }
    }
    return false;
  }

  ToolRecord punch1_ = PartTool(20300, 0, {10000}, MachinePunch);  // round, 1 inch
  ToolRecord drill_ = PartTool(20202, 0, {5000}, MachineDrill);    // round, 1/2 inch
  ToolRecord brake_ = PartTool(20400, 1, {1000, 10000}, MachineBrake);
};
