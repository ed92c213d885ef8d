// The dimension list: records made from the builders' requests (the line normal, the dimension plane,
// the value and its sign), their set-off sides, the drag's remembered identity across rebuilds.
#include "document/dimension.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/document_links.h"
#include "kernel/alloc.h"
#include "platform/gdi.h"
#include "settings/environment.h"

// Builders pass a DimensionSpec to AddDimension, which works out the line normal, extension
// direction and value and appends a record to the list in gDims. ArrangeDimensions then compares
// neighbouring records of a point and turns line normals to suit. The list owns its records, and
// the dragged pointer leads into it. FreeDimensions therefore notes the dragged one's point, axis
// and mode before freeing, so that its identity outlives the list.
DimensionState gDims = {};

namespace {

constexpr double kDegPerRad = 57.29577951308231;
constexpr double kMillimetresPerInch = 25.4;

// Without a link the view is taken to be along Z.
Vec3 ViewingDirection() {
  Vec3 v = {0, 0, 1};
  if (gDocumentLinks.viewDirection) gDocumentLinks.viewDirection(&v);
  return v;
}

void FreeList() {
  ListFreeWith(gDims.list, FreeMemory);
  gDims.list = nullptr;
  gDims.dragged = nullptr;
  gDims.editing = nullptr;  // an open editor keeps what it needs of its dimension itself
}

// Whether the current one's measured-minus-first vector lies on the side the previous one's flag says.
void AgreeSides(DimensionRecord* previous, const DimensionRecord* current) {
  if (IsAngularDimension(previous)) return;
  const double dot = VecDot(&current->measuredMinusFirst, &previous->lineNormal);
  // With side 1 from AddDimension and a dot of -2, the normal is negated and side becomes 0; a dot
  // of 0 or more leaves both as they are.
  if ((previous->side == 0 && dot >= 0.0) || (previous->side == 1 && dot < 0.0)) {
    VecNegate(&previous->lineNormal, &previous->lineNormal);
    previous->side ^= 1u;
  }
}

}  // namespace

// The list must be freed before gDims is cleared, or its pointer would be lost.
void DimensionStateReset() {
  FreeList();
  gDims = {};
  gDims.decimals = kDimensionDecimals;
}

bool IsAngularDimension(const DimensionRecord* d) { return d->polar && d->axis == 1; }

// With the first point at 0, the measured point at X = 3, direction -X and offsets 0.5 and 0.25,
// this gives 0.5 + 3 - 0.25 = 3.25. The result can be negative.
double LinearDimensionValue(const DimensionRecord* d) {
  Vec3 diff;
  VecSub(&d->measuredPoint, &d->firstPoint, &diff);
  return d->firstOffset - VecDot(&diff, &d->measuringDirection) - d->secondOffset;
}

// Returns 0 without adding a record for axis 2, for a measuring direction along the line of sight,
// or when memory runs out.
int AddDimension(std::uint32_t kind, std::uint32_t polar, std::uint32_t draggable, DimensionSpec wanted) {
  if (wanted.axis == 2) return 0;
  const Vec3 view = ViewingDirection();
  if (VecParallel(&wanted.measuringDirection, &view)) return 0;
  auto* d = static_cast<DimensionRecord*>(AllocMemory(sizeof(DimensionRecord)));
  if (!d) return 0;
  std::memset(d, 0, sizeof *d);
  d->kind = static_cast<std::uint16_t>(kind);
  // Bit 7 is masked off, so 0x10 and 0x90 both count as centred.
  d->centred = (kind & 0x7F) == 0x10;
  d->polar = polar;
  d->draggable = draggable;
  d->pointIndex = wanted.pointIndex;
  d->axis = wanted.axis;
  d->firstPoint = wanted.firstPoint;
  d->secondVector = wanted.secondVector;
  d->firstOffset = wanted.firstOffset;
  d->fourthVector = wanted.fourthVector;
  d->secondOffset = wanted.secondOffset;
  d->colour = wanted.colour;
  d->shown = wanted.shown;
  if (!VecNormalize(&wanted.measuringDirection, &d->measuringDirection)) d->measuringDirection = wanted.measuringDirection;

  // A cosine above 0.5 means secondVector lies within 60 degrees of the line of sight, either way,
  // so a normal along it would be seen nearly end-on. Crossing it with the measuring direction
  // gives one across the view: Z and X give a normal along Y.
  Vec3 normal;
  if (IsAngularDimension(d)) {
    normal = wanted.angularReference;
  } else if (std::fabs(VecCosAngle(&wanted.secondVector, &view)) > 0.5) {
    VecCross(&wanted.secondVector, &d->measuringDirection, &normal);
  } else if (wanted.useViewNormal) {
    VecCross(&view, &d->measuringDirection, &normal);
  } else {
    normal = wanted.secondVector;
  }
  if (!VecNormalize(&normal, &d->lineNormal)) d->lineNormal = normal;

  Vec3 extension = wanted.secondVector;
  // Parallel vectors have a zero cross product, so secondVector is kept as the extension direction
  // in that case.
  if (!VecParallel(&d->measuringDirection, &d->lineNormal)) VecCross(&d->measuringDirection, &d->lineNormal, &extension);
  if (!VecNormalize(&extension, &d->extensionDirection)) d->extensionDirection = extension;
  // The plane passes through the first point, and the measured point is dropped onto it: with
  // extension Z, first point (0,0,1) and measured point (4,2,5), it becomes (4,2,1). The value
  // below uses this projected point, so the projection must come first.
  d->planeOffset = VecDot(&d->firstPoint, &d->extensionDirection);
  ProjectOnPlane(&wanted.measuredPoint, &d->extensionDirection, d->planeOffset, &d->measuredPoint);
  VecSub(&d->measuredPoint, &d->firstPoint, &d->measuredMinusFirst);
  d->side = 1;

  if (IsAngularDimension(d)) {
    double angle = VecAngle(&wanted.angularReference, &d->measuringDirection) * kDegPerRad;
    Vec3 turn;
    VecCross(&wanted.angularReference, &d->measuringDirection, &turn);
    // The sign comes from the turn: if its axis points along fourthVector, the angle counts as
    // negative.
    if (angle != 0.0 && VecDot(&turn, &d->fourthVector) > 0.0) angle = -angle;
    d->value = angle;
  } else {
    d->value = LinearDimensionValue(d);
  }
  // The stored value is a magnitude and the sign moves to flipped: -30 becomes 30 with flipped
  // set.
  if (d->value < 0.0) {
    d->flipped = 1;
    d->value = -d->value;
  }
  if (!gDims.list) gDims.list = ListNew();
  if (!gDims.list || !ListAppend(gDims.list, d)) {
    FreeMemory(d);
    return 0;
  }
  return 1;
}

// Works on one point at a time, as a ring: each record is set against the next, and the last
// against the first. A lone record is untouched. Run it once on a freshly built list, since a
// second run would turn flipped normals back.
void ArrangeDimensions() {
  for (std::uint32_t point = 0; point < 3; ++point) {
    DimensionRecord* first = nullptr;
    DimensionRecord* previous = nullptr;
    for (ListNode* n = ListHead(gDims.list); n; n = n->next) {
      auto* d = static_cast<DimensionRecord*>(n->data);
      if (d->pointIndex != point) continue;
      if (previous) AgreeSides(previous, d);
      if (!first) first = d;
      previous = d;
    }
    if (previous && previous != first) AgreeSides(previous, first);
  }
}

int IsDimensionListActive() { return gDims.list != nullptr; }

// The identity is saved first because FreeList clears the dragged pointer. If nothing is being
// dragged, an earlier remembered identity stays.
void FreeDimensions(HDC dc, int keepScreen) {
  if (gDims.dragged) {
    gDims.remembered = 1;
    gDims.rememberedPoint = gDims.dragged->pointIndex;
    gDims.rememberedAxis = gDims.dragged->axis;
    gDims.rememberedMode = gDims.dragged->dragMode;
  }
  if (!keepScreen && dc) SelectClipRgn(dc, nullptr);
  FreeList();
}

double DimensionDisplayValue(double inches) { return GetUnits() == 1 ? inches * kMillimetresPerInch : inches; }

// Angles are in degrees and skip the unit conversion; a length of 2 inches shows as 50.8 in
// millimetres. A decimals setting of 0 or less falls back to the default.
void FormatDimensionValue(const DimensionRecord* d, char* out, int size) {
  const double shown = IsAngularDimension(d) ? d->value : DimensionDisplayValue(d->value);
  std::snprintf(out, static_cast<std::size_t>(size), "%.*lf", gDims.decimals > 0 ? gDims.decimals : kDimensionDecimals,
                shown);
}

DimensionRecord* FindDimension(std::uint32_t pointIndex, std::uint32_t axis) {
  for (ListNode* n = ListHead(gDims.list); n; n = n->next) {
    auto* d = static_cast<DimensionRecord*>(n->data);
    if (d->pointIndex == pointIndex && d->axis == axis) return d;
  }
  return nullptr;
}

// Each output may be null, and none is written when nothing is dragged.
int GetDraggedDimension(std::uint32_t* pointIndex, std::uint32_t* axis, Vec3* reference) {
  const DimensionRecord* d = gDims.dragged;
  if (!d) return 0;
  if (pointIndex) *pointIndex = d->pointIndex;
  if (axis) *axis = d->axis;
  if (reference) *reference = d->measuringDirection;
  return 1;
}

int IsDimensionDragActive() { return gDims.dragged && gDims.dragged->dragMode != 0; }

// Also drops the remembered identity, so a drag ended here is not carried over to the next list.
void ClearDraggedDimension() {
  gDims.dragged = nullptr;
  gDims.remembered = 0;
}
