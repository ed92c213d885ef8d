// Placement records: per-axis reference codes, the dimension frame of a point, the user origin and
// the default stock dimension references.
#include "document/placement.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/snap.h"
#include "platform/resource.h"
#include "resources/message_ids.h"
#include "settings/store.h"

namespace {

// Works on the reference data of a placement's points: a code per axis that says what the axis is
// measured from, the ids of the operations it refers to, and a resolved bit per axis.
// GetDimensionFrame builds the frame of one point in the shared gPlacement, and
// AxisDirectionInFrame then reads it, so the frame must be built for the right point just before
// use. The same state holds the user origin and the origin's name. The rest compares references,
// resets those of the stock and reduces rotations.
constexpr double kRadPerDeg = 0.0174532925199433;

void WorldFrame() {
  VecZero(&gPlacement.frameOrigin);
  VecSet(1, 0, 0, &gPlacement.frameX);
  VecSet(0, 1, 0, &gPlacement.frameY);
}

// Derives both transforms from the origin and axes now in gPlacement, so it has to run after the
// last change to them. A frame that cannot be inverted gets an identity worldToFrame instead of
// one left from an earlier frame.
void BuildFrameXforms() {
  XformFromFrame(&gPlacement.frameOrigin, &gPlacement.frameX, &gPlacement.frameY, &gPlacement.frameToWorld);
  if (!XformInvert(&gPlacement.frameToWorld, &gPlacement.worldToFrame)) XformIdentity(&gPlacement.worldToFrame);
}

// The start point names an operation that no longer exists: its axes that use the id become
// absolute and the id is dropped (the stored position stays).
void DropStaleStartReference(PlacementRecord* record, std::uint32_t id) {
  PlacementPoint* p = &record->start;
  for (int a = 0; a < 3; ++a) {
    // The code picks which of the two ids this axis uses, so an axis measured from the other id
    // keeps its reference.
    const std::uint32_t code = GetAxisRefCode(a, p);
    const std::uint32_t kind = code & RefKindMask;
    const std::uint32_t used = (code & RefAlternate) ? p->alternateRef : p->primaryRef;
    if (kind >= RefOpStart && kind <= RefOpOutsideBend && used == id) {
      SetAxisRefCode(a, p, RefAbsolute);
      p->offsets[a] = 0.0;
      p->bendShifts[a] = 0.0;
    }
  }
  // The ids are cleared after the loop, because the loop compares them with id to find the axes
  // concerned.
  if (p->primaryRef == id) p->primaryRef = 0;
  if (p->alternateRef == id) p->alternateRef = 0;
  p->refWord &= ~RefLocalFrame;
}

constexpr PlacementState kPlacementInitial = {{0, 0, 0},
                                              {1, 0, 0},
                                              {0, 1, 0},
                                              {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
                                              {{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0}},
                                              {0, 0, 0},
                                              "ORIGIN"};

}  // namespace

PlacementState gPlacement = kPlacementInitial;

void PlacementStateReset() { gPlacement = kPlacementInitial; }

void LoadOriginName() {
  // An empty or missing string falls back to the name the state starts with, so the name is never
  // left empty.
  if (LoadString(nullptr, kOriginNameText, gPlacement.originName, sizeof gPlacement.originName) == 0)
    std::strcpy(gPlacement.originName, "ORIGIN");
}

const char* OriginName() { return gPlacement.originName; }

void DefaultOperationName(std::uint32_t id, char* name, std::size_t size) {
  char format[16];
  // The fallback pads the id to five places: id 12 gives "QX", three spaces and "12". A loaded
  // format has to take one int in the same way.
  if (LoadString(nullptr, kNameFormatText, format, sizeof format) == 0) std::strcpy(format, "QX%5d");
  std::snprintf(name, size, format, static_cast<int>(id));
}

PlacementPoint* PlacementPointOf(PlacementRecord* r, int i) {
  return i == PointStart ? &r->start : (i == PointEnd ? &r->end : &r->third);
}
const PlacementPoint* PlacementPointOf(const PlacementRecord* r, int i) {
  return i == PointStart ? &r->start : (i == PointEnd ? &r->end : &r->third);
}

// The three codes share refWord at ten-bit steps: X starts at bit 0, Y at bit 10 and Z at bit 20.
std::uint16_t GetAxisRefCode(int axis, const PlacementPoint* p) {
  return static_cast<std::uint16_t>((p->refWord >> (10 * axis)) & RefCodeMask);
}

void SetAxisRefCode(int axis, PlacementPoint* p, std::uint32_t code) {
  const int shift = 10 * axis;
  // The old code is cleared before the new one is merged in, and the mask keeps an oversized code
  // from spilling into the next axis.
  p->refWord = (p->refWord & ~(RefCodeMask << shift)) | ((code & RefCodeMask) << shift);
}

int IsAxisResolved(int axis, const PlacementPoint* p) { return (p->resolved >> axis) & 1; }

void MarkAxisResolved(int axis, PlacementPoint* p) { p->resolved |= 1u << axis; }

// Tests just the axes the direction has a part in. Z is not looked at, so a direction along Z, or
// a zero one, passes.
bool IsPointResolvedAlong(const Vec3* d, const PlacementPoint* p) {
  if (!IsZero(d->x) && !IsAxisResolved(0, p)) return false;
  if (!IsZero(d->y) && !IsAxisResolved(1, p)) return false;
  return true;
}

// Compares what defines the point: codes, ids and, within the distance tolerance, the measures.
// The resolved bits may differ.
bool PointBlocksEqual(const PlacementPoint* a, const PlacementPoint* b) {
  if (a->refWord != b->refWord || a->primaryRef != b->primaryRef || a->alternateRef != b->alternateRef) return false;
  for (int i = 0; i < 3; ++i)
    if (!IsZeroDist(a->offsets[i] - b->offsets[i]) || !IsZeroDist(a->bendShifts[i] - b->bendShifts[i])) return false;
  return true;
}

ListNode* FindReferenceNode(const PlacementPoint* p, std::uint32_t which, std::uint32_t* id) {
  // Only the alternate bit of which is tested, so a full axis code can be passed as it is.
  const std::uint32_t ref = (which & RefAlternate) ? p->alternateRef : p->primaryRef;
  ListNode* node = FindOperation(ref);
  if (id) *id = node ? ref : 0;
  return node;
}

bool ReferenceNodesDiffer(const ListNode* primaryNode, const ListNode* alternateNode, const OperationRecord* op,
                          int pointIndex) {
  // The nodes are stored in pairs per point: point 1 has its primary in slot 2 and its alternate
  // in slot 3. A null on either side counts as no difference.
  const ListNode* havePrimary = op->refNodes[2 * pointIndex];
  const ListNode* haveAlternate = op->refNodes[2 * pointIndex + 1];
  if (primaryNode && havePrimary && primaryNode != havePrimary) return true;
  if (alternateNode && haveAlternate && alternateNode != haveAlternate) return true;
  return false;
}

std::uint32_t GetPointReferenceId(const PlacementPoint* p, int axisSelector) {
  const std::uint32_t code = GetAxisRefCode(axisSelector == 0 ? 1 : 0, p);
  // Kinds below RefOpStart do not name an operation, so they give 0 even when the point still
  // stores an id.
  if ((code & RefKindMask) < RefOpStart) return 0;
  return (code & RefAlternate) ? p->alternateRef : p->primaryRef;
}

// The whole code is compared, so an alternate or bend bit on X or Y already makes the references
// non-default. Z is not considered.
bool HasDefaultReferences(const PlacementRecord* r) {
  return GetAxisRefCode(0, &r->start) == 0 && GetAxisRefCode(1, &r->start) == 0 &&
         GetAxisRefCode(0, &r->end) == RefOwnStart && GetAxisRefCode(1, &r->end) == RefOwnStart;
}

int SetUserOrigin(const Vec3* position) {
  Vec3 p = {0, 0, 0};
  if (position) p = *position;
  // An unchanged origin returns before the snap origin is updated.
  if (VecEqual(&p, &gPlacement.userOrigin)) return 0;
  gPlacement.userOrigin = p;
  SetSnapOriginAndUpdate(&p);
  return 1;
}

void ResetStockReferences(StockRecord* stock, int block) {
  static const std::uint32_t kPrimary[3] = {StockFaceXL, StockFaceYW, StockFaceTop};
  static const std::uint32_t kAlternate[3] = {StockFaceX0, StockFaceY0, StockFaceBottom};
  const double size[3] = {stock->length, stock->width, stock->thickness};
  for (int b = 0; b < 3; ++b) {
    if (block != -1 && block != b) continue;
    PlacementPoint* p = &stock->dims[b];
    // The resolved bits are carried across the clearing, so a reset changes the references without
    // making the dimension unresolved.
    const std::uint32_t resolved = p->resolved;
    std::memset(p, 0, sizeof *p);
    p->resolved = resolved;
    // Block b is measured along axis b alone: block 1 gets its code and the stock width on Y, and
    // its other axes stay zero.
    SetAxisRefCode(b, p, RefOriginEdge);
    p->primaryRef = kPrimary[b];
    p->alternateRef = kAlternate[b];
    p->offsets[b] = size[b];
  }
}

bool AreStockDimensionsResolved(const Vec3* d) {
  if (!IsZero(d->x) && gStock.dims[StockDimLength].resolved != 7) return false;
  if (!IsZero(d->y) && gStock.dims[StockDimWidth].resolved != 7) return false;
  return true;
}

// Folds into the half-open range: 270 becomes -90, and -180 becomes 180, so a half turn has one
// form.
double ReduceRotation(double degrees) {
  double r = std::fmod(degrees, 360.0);
  if (r <= -180.0) r += 360.0;
  if (r > 180.0) r -= 360.0;
  return r;
}

double RelativeRotation(const PlacementRecord* record, const PlacementRecord* reference) {
  double r = reference->rotation;
  // Opposed directions turn the opposite way, so the reference's rotation changes sign before the
  // difference is taken. With 90 for the reference and 45 for the record, the result is 45, or
  // -135 when the directions are opposed.
  if (VecDot(&reference->direction, &record->direction) < 0.0) r = -r;
  r -= record->rotation;
  return std::fmod(r - 180.0, 360.0) + 180.0;  // the stored range; tests reduce it with ReduceRotation
}

// Starts from the world frame, moves its origin to the reference's start, and turns its axes only
// for a point in local-frame mode. A start point hangs on its primary reference, the other points
// on their own record. A start without a usable operation keeps the world frame and still returns
// 1, with a null reference.
int GetDimensionFrame(PlacementRecord* record, int pointIndex, const PlacementRecord** reference) {
  WorldFrame();
  const PlacementRecord* ref = nullptr;
  int result = 1;
  if (pointIndex == PointStart) {
    const std::uint32_t id = record->start.primaryRef;
    if (id >= kFirstOperationId) {  // lower ids are stock faces, kept for display only
      const OperationRecord* op = OperationOf(FindOperation(id));
      if (op && op->placement) {
        ref = op->placement;
      } else {
        DropStaleStartReference(record, id);
        ShowErrorMessage(kReferencesClearedText);
      }
    }
  } else {
    ref = record;
  }
  if (ref) {
    gPlacement.frameOrigin = ref->startPos;
    if (PlacementPointOf(record, pointIndex)->refWord & RefLocalFrame) {
      // Without all three axes of the reference's start resolved, the origin just copied cannot be
      // used, so the world frame is put back before returning 0.
      if (ref->start.resolved != 7) {
        WorldFrame();
        ref = nullptr;
        result = 0;
      } else if (ref->rotation != 0.0) {
        const double a = -ref->rotation * kRadPerDeg;
        Vec3 x, y;
        // Both axes are turned into temporaries and stored together, so a failed rotation cannot
        // leave a frame with one axis turned.
        if (RotateVectorAboutAxis(&gPlacement.frameX, &ref->direction, a, &x) &&
            RotateVectorAboutAxis(&gPlacement.frameY, &ref->direction, a, &y)) {
          gPlacement.frameX = x;
          gPlacement.frameY = y;
        }
      }
    }
  }
  BuildFrameXforms();
  if (reference) *reference = ref;
  return result;
}

// The result is in world coordinates: the direction of the given frame axis, in the frame last
// built.
void AxisDirectionInFrame(int axis, Vec3* out) {
  const Vec3 unit = {axis == 0 ? 1.0 : 0.0, axis == 1 ? 1.0 : 0.0, axis == 2 ? 1.0 : 0.0};
  XformVector(&unit, &gPlacement.frameToWorld, out);
}

Vec3* PlacementPosition(PlacementRecord* record, int pointIndex) {
  return pointIndex == PointEnd ? &record->endPos : &record->startPos;
}

const Vec3* PlacementPosition(const PlacementRecord* record, int pointIndex) {
  return pointIndex == PointEnd ? &record->endPos : &record->startPos;
}
