// Modify Operation's value fields: each axis shown by its reference kind (in the display units,
// polar as angle and distance) and read back, moving the point or, for a held axis, the stock.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/modify_op_internal.h"
#include "document/placement.h"
#include "document/reference_solver.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "resources/message_ids.h"
#include "settings/dialog_helpers.h"
#include "settings/environment.h"
#include "settings/units.h"

namespace {

constexpr double kDegPerRad = 57.29577951308231;
constexpr double kRadPerDeg = 0.0174532925199433;
const int kValueIds[2] = {kModXValue, kModYValue};

double& Comp(Vec3& v, int axis) { return axis == 0 ? v.x : v.y; }

bool Local(HWND dlg) { return IsDlgButtonChecked(dlg, kModLocal) == BST_CHECKED; }

void FrameAxis(int axis, Vec3* out) { AxisDirectionInFrame(axis, out); }

// For kinds that measure from another operation: the point takes the chosen node's id when it has none.
void TakeChosenId(int axis) {
  PlacementPoint* p = Point();
  const std::uint32_t code = GetAxisRefCode(axis, p);
  const std::uint32_t kind = code & RefKindMask;
  if (kind < RefOpStart || kind > RefOpOutsideBend || !gModOp.chosen) return;
  std::uint32_t* slot = (code & RefAlternate) ? &p->alternateRef : &p->primaryRef;
  if (*slot == 0) *slot = OperationOf(gModOp.chosen)->operationId;
}

// The rectangular component, in frame coordinates (inches), that the kind measures along the axis.
double Component(HWND dlg, int axis, std::uint32_t code) {
  PlacementRecord* r = &gModOp.work;
  const Vec3& pos = gModOp.position;
  const std::uint32_t kind = code & RefKindMask;
  Vec3 u;
  FrameAxis(axis, &u);
  if (kind == RefAbsolute || (kind < RefOwnStart && kind != RefCentred) || (kind > RefFarEdge && kind < RefOpStart) ||
      kind > RefOpOutsideBend) {
    Vec3 v;
    if (Local(dlg)) {
      XformPoint(&pos, &gPlacement.worldToFrame, &v);
    } else {
      VecSub(&pos, &gPlacement.userOrigin, &v);
    }
    return Comp(v, axis);
  }
  if (kind == RefCentred) {
    double d1 = 0, d2 = 0;
    int order = 1;
    StockDistances(&pos, &u, &d1, &d2, &order);
    return 0.5 * std::fabs(d2 - d1);
  }
  if (kind >= RefNearerEdge && kind <= RefFarEdge) {
    int mode = kind == RefNearerEdge ? 0 : static_cast<int>(kind - RefNearerEdge);
    double v = 0;
    if (MeasureDimension(axis, gModOp.point, &pos, r, &mode, &v)) gModOp.edgeMode[axis] = mode;
    GetDimensionFrame(r, gModOp.point, nullptr);
    return v;
  }
  double offset = 0, shift = 0;
  MeasurePointAxis(r, gModOp.point, axis, &pos, &u, &offset, &shift);
  return offset;
}

void ShowText(HWND dlg, int axis, double value) {
  char format[16] = "%16.4lf";
  LoadString(nullptr, kValueFormatText, format, sizeof format);
  std::snprintf(gModOp.shownValue[axis], sizeof gModOp.shownValue[axis], format, value);
  SetDlgItemText(dlg, kValueIds[axis], gModOp.shownValue[axis]);
}

// What is shown is stored, unless the stored value already agrees: a point shown and left as it
// was keeps its record byte for byte. An absolute axis keeps its offset (choosing it clears it).
void StoreOffset(PlacementPoint* p, int axis, double value) {
  if (!IsZeroDist(p->offsets[axis] - value)) p->offsets[axis] = value;
}

double ShownLength(double inches) { return Metric() ? inches * 25.4 : inches; }

}  // namespace

bool Metric() { return GetUnits() == 1; }

void ShowAxisValue(HWND dlg, int axis) {
  PlacementPoint* p = Point();
  GetDimensionFrame(&gModOp.work, gModOp.point, nullptr);
  const bool polar = (p->refWord & RefPolar) != 0;
  // In polar mode both fields show the one vector measured by the X axis's reference.
  const std::uint32_t code = GetAxisRefCode(polar ? 0 : axis, p);
  TakeChosenId(polar ? 0 : axis);
  const std::uint32_t kind = code & RefKindMask;
  const bool absolute = kind == RefAbsolute;
  if (polar) {
    const double x = Component(dlg, 0, code), y = Component(dlg, 1, code);
    if (!absolute) {
      StoreOffset(p, 0, x);
      StoreOffset(p, 1, y);
    }
    ShowText(dlg, axis, axis == 0 ? std::atan2(y, x) * kDegPerRad : ShownLength(std::hypot(x, y)));
    return;
  }
  const double v = Component(dlg, axis, code);
  if (!absolute) StoreOffset(p, axis, v);
  ShowText(dlg, axis, ShownLength(v));
}

void ShowBothValues(HWND dlg) {
  ShowAxisValue(dlg, 0);
  ShowAxisValue(dlg, 1);
}

namespace {

// The axis's entered component against what the kind measures now; 1 when the point moved.
int ApplyComponent(HWND dlg, int axis, double entered) {
  PlacementPoint* p = Point();
  const std::uint32_t code = GetAxisRefCode(axis, p);
  const std::uint32_t kind = code & RefKindMask;
  DimensionMoveEntry& held = gModOp.move.axis[axis];
  Vec3 u;
  FrameAxis(axis, &u);
  if (kind == RefCentred) return 0;  // its field is not the user's
  if (kind == RefAbsolute) {
    const double current = Component(dlg, axis, code);
    if (IsZeroDist(entered - current)) return 0;
    if (held.active) {
      held.stockDelta = current - entered;
      held.stockChanged = 1;
      return 0;
    }
    if (Local(dlg)) {
      VecAddScaled(&gModOp.position, &u, entered - current, &gModOp.position);
    } else {
      Comp(gModOp.position, axis) = Comp(gPlacement.userOrigin, axis) + entered - Comp(gModOp.bendVector, axis);
    }
    return 1;
  }
  double current = p->offsets[axis];
  if (code & RefBendMask) current = current - Comp(gModOp.bendVector, axis) + p->bendShifts[axis];
  int moved = 0;
  if (!IsZeroDist(entered - current)) {
    if (held.active) {
      const double difference = current - entered;
      held.stockDelta = p->offsets[axis] > 0 ? -difference : difference;
      held.stockChanged = 1;
    } else {
      VecAddScaled(&gModOp.position, &u, entered - current, &gModOp.position);
      moved = 1;
    }
  }
  p->offsets[axis] = entered;
  p->bendShifts[axis] = Comp(gModOp.bendVector, axis);
  return moved;
}

// The field's value in inches (or degrees); 0 when it is not a number.
int FieldValue(HWND dlg, int axis, bool polar, double* out) {
  char text[32];
  ReadDialogText(dlg, kValueIds[axis], text, sizeof text);
  if (polar && axis == 0) return ParseAngleField(text, out);
  if (!ParseRealField(text, 0, 0, out)) return 0;
  if (Metric()) *out *= kMillimetreToInch;
  return 1;
}

bool Untouched(HWND dlg, int axis) {
  char text[32];
  ReadDialogText(dlg, kValueIds[axis], text, sizeof text);
  return std::strcmp(text, gModOp.shownValue[axis]) == 0;
}

}  // namespace

int ReadAxisField(HWND dlg, int axis) {
  PlacementRecord* r = &gModOp.work;
  PlacementPoint* p = Point();
  const bool polar = (p->refWord & RefPolar) != 0;
  // A field left as it was shown stands for the exact value behind it, not its rounded text.
  if (polar ? Untouched(dlg, 0) && Untouched(dlg, 1) : Untouched(dlg, axis)) return 0;
  const PlacementRecord* reference = nullptr;
  GetDimensionFrame(r, gModOp.point, &reference);
  if (gModOp.point == PointStart && Local(dlg) && reference && reference != r)
    gModOp.bendVector.z = RelativeRotation(r, reference);
  int moved = 0;
  if (polar) {
    double angle = 0, distance = 0;
    if (!FieldValue(dlg, 0, true, &angle) || !FieldValue(dlg, 1, true, &distance)) return 0;
    const double comps[2] = {distance * std::cos(angle * kRadPerDeg), distance * std::sin(angle * kRadPerDeg)};
    moved = ApplyComponent(dlg, 0, comps[0]);
    GetDimensionFrame(r, gModOp.point, nullptr);
    moved |= ApplyComponent(dlg, 1, comps[1]);
  } else {
    double v = 0;
    if (!FieldValue(dlg, axis, false, &v)) return 0;
    moved = ApplyComponent(dlg, axis, v);
  }
  if (moved) {
    *PlacementPosition(r, gModOp.point) = gModOp.position;
    SetRotationFromEnds(r, gModOp.op);
    gModOp.changed[gModOp.point] = true;
  }
  // What the field holds now is what it shows.
  for (int a = 0; a < 2; ++a) ReadDialogText(dlg, kValueIds[a], gModOp.shownValue[a], sizeof gModOp.shownValue[a]);
  return moved;
}

int ReadBothFields(HWND dlg) {
  if (Point()->refWord & RefPolar) return ReadAxisField(dlg, 0);
  const int x = ReadAxisField(dlg, 0);
  return ReadAxisField(dlg, 1) | x;
}
