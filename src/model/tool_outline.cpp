// Building a tool's outline: the extent by the tool's offset rule, the pattern laid out, the shape by
// outline kind or tool code, then datum, rotation and the construction frame; rotation and refits.
#include "model/tool_outline.h"

#include <cmath>
#include <cstring>

#include "model/from_document.h"
#include "kernel/curve2d.h"
#include "kernel/curve3d.h"
#include "model/outline_helpers.h"

namespace {

// Turns a tool record and an optional drag into a closed 3-D outline. The drag is brought into the
// tool's unrotated frame, reduced by the offset rule and handed to the pattern; then either the
// tool's box is swept along it or the shape builder draws with it. The pattern kind is shared
// state, read through GetPatternKind, so RefitNibblePattern sets it before it builds. The outline
// kept in the tool record already carries the rotation, which is why later turns apply only the
// difference.
constexpr double kDegree = 0.0174532925199433;

// Makes a negative zero a plain one.
double Rotation(const ToolRecord* tool) { return tool->rotation == 0.0 ? 0.0 : tool->rotation; }

// The tool's own frame: from minus its direction, origin at zero.
void ToolFrame(const ToolRecord* tool, Vec3* u, Vec3* v) {
  Vec3 n;
  VecNegate(&tool->direction, &n);
  PlaneAxesFromNormal(&n, u, v);
}

// The way back from the tool frame: extent (2, 0) at rotation 90 becomes (0, 2), that is 2 along
// y.
void ExtentToDirection(const Vec2* e, double rotation, const Vec3* x, const Vec3* y, Vec3* out) {
  Vec2 t;
  Vec2Rotate(e, rotation * kDegree, &t);
  Vec3 a, b;
  VecScale(x, t.x, &a);
  VecScale(y, t.y, &b);
  VecAdd(&a, &b, out);
}

void FillShapeInput(const ToolRecord* tool, const Vec3* offset, const Vec2* extent, ToolShapeInput* in) {
  // Clearing first is what puts the centre at (0, 0); no later line sets it.
  std::memset(in, 0, sizeof *in);
  std::memcpy(in->sizeName, tool->size.name, sizeof in->sizeName);
  std::memcpy(in->sizes, tool->size.sizes, sizeof in->sizes);
  std::memcpy(in->datumA, tool->size.datumA, sizeof in->datumA);
  std::memcpy(in->datumB, tool->size.datumB, sizeof in->datumB);
  in->datumInUse = tool->size.datumInUse;
  std::memcpy(in->toolWords, tool->size.reserved, sizeof in->toolWords);
  in->offset = {offset->x, offset->y};
  in->extent = *extent;
}

Curve2D* ShapeByKind(const ToolRecord* tool, const ToolShapeInput* in) {
  // The field holds 0 to 7, so kinds 5 and 7 also take the default.
  switch (OutlineKindOf(tool->tool.shapeWord)) {
    case 0: return RoundOutline(in);
    case 1: return RectOutline(in);
    case 2: return ObroundOutline(in);
    case 3: return PolygonOutline(in);
    case 4: return SpecialToolOutline(tool, in);
    case 6: return RadiusPunchOutline(in);
    default: return CircleCurve2D(&in->centre, 0.5);  // an old tool without a shape of its own
  }
}

// The box of the tool's outline swept along the extent, as a closed four-point outline.
Curve3D* ExtentOutline(ToolRecord* tool, const Vec2* extent) {
  if (GetPatternKind() >= 5) return nullptr;
  // Without a direction the call cannot come back here, so the recursion is one deep. The result
  // stays in the tool record for later use.
  if (!tool->outline && !(tool->outline = BuildToolOutline(tool, nullptr, nullptr, nullptr))) return nullptr;
  Vec3 u, v;
  const Vec3 o = {0, 0, 0};
  ToolFrame(tool, &u, &v);
  Curve2D* flat = CurveTo2D(tool->outline, &o, &u, &v);
  if (!flat) return nullptr;
  const Vec2 zero = {0, 0};
  const double rot = Rotation(tool);
  // Unturned first, so that the box lies along the tool's own sides; the finished profile is
  // turned back below.
  if (rot != 0) Curve2DRotate(flat, &zero, -rot * kDegree);
  BBox2 box = flat->box;
  Curve2DFree(flat);
  Vec2 a, b;
  Vec2Add(&box.min, extent, &a);
  Vec2Add(&box.max, extent, &b);
  // Union of the box and its shifted copy: x from -1 to 1 with an extent of 4 gives -1 to 5.
  Box2Extend(&box, &a);
  Box2Extend(&box, &b);
  const Vec2 pts[5] = {{box.min.x, box.min.y}, {box.max.x, box.min.y}, {box.max.x, box.max.y},
                       {box.min.x, box.max.y}, {box.min.x, box.min.y}};
  Curve2D* prof = ProfileCurveThroughPoints(pts, 5);
  if (!prof) return nullptr;
  if (rot != 0) Curve2DRotate(prof, &zero, rot * kDegree);
  Curve3D* out = CurveFrom2D(prof, &o, &u, &v);
  Curve2DFree(prof);
  return out;
}

}  // namespace

// The caller owns the result. A null direction gives the bare tool without any sweep; a given one
// is rewritten when the extent is clipped, and always in extent mode once the pattern has been
// accepted.
Curve3D* BuildToolOutline(ToolRecord* tool, Vec3* direction, const Vec3* translation, PatternSpec* pattern,
                          int interactive) {
  if (!tool) return nullptr;
  const bool extentMode = GetPatternKind() > 2 && direction;
  Vec3 origin, x, y;
  GetSnapFrame(&origin, &x, &y);
  Vec3 offset;
  GetToolOffsetVector(tool, tool->size.datumInUse, &offset);
  const Vec2 off = {offset.x, offset.y};
  const double rot = Rotation(tool);
  Vec2 extent = {0, 0};
  if (direction && !VecIsZero(direction)) {
    const Vec2 inFrame = {VecDot(direction, &x), VecDot(direction, &y)};
    Vec2Rotate(&inFrame, -rot * kDegree, &extent);
    const std::uint32_t rule = OffsetRuleOf(tool->tool.shapeWord);
    if (rule >= 1 && rule <= 3) {
      // The shape adds its own width to the sweep, so twice the offset comes off. A tool 1 wide
      // with offset 0.5, dragged 3, keeps 2: from 0 to 1 it sweeps on to 3.
      Vec2AddScaled(&extent, &off, -2, &extent);
      if (!extentMode) {
        bool clipped = false;
        double* e[2] = {&extent.x, &extent.y};
        const double o[2] = {off.x, off.y};
        // A drag shorter than the tool leaves an extent against the offset: 0.6 - 1 = -0.4 becomes
        // 0, and the direction is rewritten as 0 + 1 = 1, the tool's full width.
        for (int i = 0; i < 2; ++i)
          if ((o[i] > 0 && *e[i] < 0) || (o[i] < 0 && *e[i] > 0)) {
            *e[i] = 0;
            clipped = true;
          }
        if (clipped) {
          Vec2 back;
          Vec2AddScaled(&extent, &off, 2, &back);
          ExtentToDirection(&back, rot, &x, &y, direction);
        }
      }
    } else if (rule == 4 || rule == 5) {
      if (tool->size.datumInUse != 1) {
        Vec2Sub(&extent, &off, &extent);
        // datumA is in ten-thousandths, so 2500 takes off 0.25.
        extent.x -= tool->size.datumA[0] * 0.0001;
        extent.y -= tool->size.datumA[1] * 0.0001;
      }
    } else if (rule == 6) {
      if (tool->size.datumInUse == 1) Vec2Sub(&extent, &off, &extent);
      // What is left points back against the offset, so no sweep remains.
      if (Vec2Dot(&extent, &off) < 0) extent = {0, 0};
    }
  }
  // Runs after the offset rule and before any drawing, since it works on the reduced extent
  // through the pointer.
  if (pattern && !ApplyPattern(pattern, &extent, tool, interactive)) return nullptr;
  if (extentMode) {
    Curve3D* out = ExtentOutline(tool, &extent);
    ExtentToDirection(&extent, rot, &x, &y, direction);
    if (out && translation) CurveTranslate(out, translation);
    return out;
  }
  ToolShapeInput in;
  FillShapeInput(tool, &offset, &extent, &in);
  Curve2D* flat = ShapeByKind(tool, &in);
  if (!flat) return nullptr;
  // Shift before turning, so that the datum turns with the tool: offset (0.5, 0) at rotation 90
  // puts the centre at (0, 0.5).
  if (tool->size.datumInUse != 0) Curve2DTranslate(flat, &off);
  const Vec2 zero = {0, 0};
  if (rot != 0) Curve2DRotate(flat, &zero, rot * kDegree);
  const Vec3 o = {0, 0, 0};
  Curve3D* out = CurveFrom2D(flat, &o, &x, &y);
  Curve2DFree(flat);
  if (out && translation) CurveTranslate(out, translation);
  return out;
}

// Reached for outline kind 4 only. An unlisted code gives null, not the default circle of
// ShapeByKind.
Curve2D* SpecialToolOutline(const ToolRecord* tool, const ToolShapeInput* in) {
  switch (ToolCodeOf(tool->tool.shapeWord)) {
    case 20304: return RoundFlatOutline(in);
    case 20305: return RoundTwoFlatsOutline(in);
    case 20307: return ConnectorOutline(in);
    case 20308: return RadiusPunchOutline(in);
    case 20309: return KeyedRoundOutline(in);
    case 20310: return ArcSlotOutline(in);
    case 20311: return RoundedRectOutline(in);
    case 20312: return RightTriangleOutline(in);
    case 20313: return ApexTriangleOutline(in);
    default: return nullptr;
  }
}

int RotateToolBy(ToolRecord* tool, double degrees) {
  StampToolRecord(tool, 0);
  double r = tool->rotation + degrees;
  // One correction keeps the angle above -180 and up to 180: 170 + 20 = 190 becomes -170. It
  // suffices while the sum is above -540 and at most 540.
  if (r > 180) r -= 360;
  else if (r <= -180) r += 360;
  tool->rotation = r;
  if (tool->outline) {
    Vec3 u, v;
    const Vec3 o = {0, 0, 0};
    ToolFrame(tool, &u, &v);
    if (Curve2D* flat = CurveTo2D(tool->outline, &o, &u, &v)) {
      const Vec2 zero = {0, 0};
      // By the step asked for, not the new total: the outline already has the old rotation in it.
      Curve2DRotate(flat, &zero, degrees * kDegree);
      if (Curve3D* turned = CurveFrom2D(flat, &o, &u, &v)) {
        CurveFree(tool->outline);
        tool->outline = turned;
      }
      Curve2DFree(flat);
    }
  }
  return 1;
}

int RefitNibblePattern(ToolRecord* tool, PlacementRecord* placement) {
  if (placement->patternKind != 2) return 0;
  // The old count must come off before the placement's pattern fields change, because
  // GetPatternCount reads them. If no outline can be built they stay as they were and the same
  // count goes back on.
  AdjustToolUseCount(tool, -GetPatternCount(placement));
  SetPatternFromOperation(placement);
  Vec3 extent;
  VecSub(&placement->endPos, &placement->startPos, &extent);
  PatternSpec pattern = {};
  // Built only for the pattern it fills in; the curve itself is thrown away.
  Curve3D* outline = BuildToolOutline(tool, &extent, nullptr, &pattern);
  if (outline) {
    placement->patternKind = pattern.kind;
    placement->patternSubKind = pattern.subKind;
    placement->patternWord = pattern.word;
    placement->uSpacing = pattern.uSpacing;
    placement->vSpacing = pattern.vSpacing;
    placement->patternExtra = pattern.nibbleWord;
    CurveFree(outline);
  }
  AdjustToolUseCount(tool, GetPatternCount(placement));
  return 1;
}
