// The stock in the solve: distances of a point from the stock's corners, and the stock dimensions
// whose near or far side is a point of an operation, which resize the stock.
#include <cmath>

#include "document/placement.h"
#include "document/reference_solver.h"

namespace {

// Zero counts as negative, so the result is never 0, which would cancel the size change in
// ResolveStockDimensions.
double Sign(double x) { return x > 0.0 ? 1.0 : -1.0; }

const OperationRecord* OperationWithId(std::uint32_t id) { return OperationOf(FindOperation(id)); }

// Stock dimensions are measured in the world frame.
void UseWorldFrame() {
  // This frame is shared state and is not put back afterwards, so code that needs another frame
  // must set it again.
  VecZero(&gPlacement.frameOrigin);
  VecSet(1, 0, 0, &gPlacement.frameX);
  VecSet(0, 1, 0, &gPlacement.frameY);
  XformIdentity(&gPlacement.frameToWorld);
  XformIdentity(&gPlacement.worldToFrame);
}

// The resolved word holds one bit per axis, 7 meaning all three. A point in a local frame needs
// all of them, since each world coordinate may depend on every local one; otherwise only the asked
// axis counts, and z is taken as ready.
bool PointReadyAlong(const PlacementPoint* p, int axis) {
  if (p->refWord & RefLocalFrame) return p->resolved == 7;
  return axis > 1 || IsAxisResolved(axis, p);
}

}  // namespace

// Measures along d from the corner at zero and from the far corner in length and width. An order
// of 0 picks the nearer corner and writes the choice back: with length 10, d along x and p.x = 7,
// the distances are 7 and -3, so order becomes 2, first -3 and second 7.
int StockDistances(const Vec3* p, const Vec3* d, double* first, double* second, int* order) {
  *first = *second = 1000000.0;
  const Vec3 far = {gStock.length, gStock.width, 0.0};
  Vec3 q;
  VecSub(p, &far, &q);
  const double a = VecDot(p, d), b = VecDot(&q, d);
  const int asked = *order;
  if (asked == 0) *order = std::fabs(a) <= std::fabs(b) ? 1 : 2;
  if (*order == 1) {
    *first = a;
    *second = b;
  } else {
    *first = b;
    *second = a;
  }
  // Only a caller that asked for the far corner learns whether the stock's size is settled; an
  // automatic choice of that corner still returns 1.
  return asked == 2 ? AreStockDimensionsResolved(d) : 1;
}

bool IsReferenceAxisResolved(const PlacementRecord* ref, std::uint32_t code, int axis) {
  if (!ref) return false;
  switch (code & RefKindMask) {
    case RefOpEnd: return PointReadyAlong(&ref->end, axis);
    case RefOpCentre:
      // A centre depends on both ends, so one end in a local frame makes full resolution necessary
      // for both.
      if ((ref->start.refWord | ref->end.refWord) & RefLocalFrame) return ref->start.resolved == 7 && ref->end.resolved == 7;
      return PointReadyAlong(&ref->start, axis) && PointReadyAlong(&ref->end, axis);
    default: return PointReadyAlong(&ref->start, axis);
  }
}

bool StockDimensionRefersTo(const StockRecord* stock, const OperationRecord* op) {
  // Without the id test, a low id could match a dimension block that holds a stock face.
  if (!op || op->operationId < kFirstOperationId) return false;
  for (const PlacementPoint& b : stock->dims)
    if (b.primaryRef == op->operationId || b.alternateRef == op->operationId) return true;
  return false;
}

// The primary reference gives the far point and the alternate the near one. On 0 an operation is
// missing, unplaced or not yet resolved along the axis, and the outputs may be only partly set, so
// use them only on 1.
int GetStockDimensionReferences(const StockRecord* stock, int axis, Vec3* nearPoint, const OperationRecord** nearOp,
                                Vec3* farPoint, const OperationRecord** farOp) {
  const PlacementPoint* block = &stock->dims[axis];
  const std::uint32_t code = GetAxisRefCode(axis, block);
  *nearOp = *farOp = nullptr;
  if (block->primaryRef < kFirstOperationId) {
    VecSet(stock->length, stock->width, stock->thickness, farPoint);
  } else {
    const OperationRecord* op = OperationWithId(block->primaryRef);
    if (!op || !op->placement) return 0;
    const std::uint32_t bend = code & RefBendMask;
    // The far side takes its reference kind from the bend bits alone and falls back to the start
    // point; the code's own kind serves the near side.
    const std::uint32_t refCode = bend == RefBendInside ? RefOpInsideBend : (bend == RefBendOutside ? RefOpOutsideBend : RefOpStart);
    if (!IsReferenceAxisResolved(op->placement, refCode, axis)) return 0;
    GetOperationReferencePoint(op->placement, refCode, farPoint);
    *farOp = op;
  }
  // The far point must be known first, because a near side on the stock is that point with this
  // axis set to 0. For a 10 by 4 stock, axis 0 pairs (10, 4) with (0, 4).
  if (block->alternateRef < kFirstOperationId) {
    *nearPoint = *farPoint;
    *VecComponentPtr(nearPoint, axis) = 0.0;
  } else {
    const OperationRecord* op = OperationWithId(block->alternateRef);
    if (!op || !op->placement) return 0;
    if (!IsReferenceAxisResolved(op->placement, code, axis)) return 0;
    GetOperationReferencePoint(op->placement, code, nearPoint);
    *nearOp = op;
  }
  return 1;
}

bool ResolveStockDimensions(StockRecord* stock, const OperationRecord*, std::uint32_t status[3]) {
  bool resized = false;
  UseWorldFrame();
  for (int a = 0; a < 3; ++a) {
    if (status[a] != 0) continue;
    Vec3 nearPoint, farPoint;
    const OperationRecord *nearOp, *farOp;
    // The status stays 0 when a reference is not ready, so a later call can try this dimension
    // again.
    if (!GetStockDimensionReferences(stock, a, &nearPoint, &nearOp, &farPoint, &farOp)) continue;
    PlacementPoint* block = &stock->dims[a];
    const std::uint32_t code = GetAxisRefCode(a, block);
    const double s = Sign(block->offsets[a]);
    Vec3 shift = {0, 0, 0}, v;
    if (nearOp && GetBendReferencePoint(nearOp->placement, nearOp, code, a, s, &v)) VecAdd(&shift, &v, &shift);
    if (farOp) {
      BendOffsetVector(farOp->placement, farOp, code & RefBendMask, a, s, &v);
      VecAdd(&shift, &v, &shift);
    }
    // This is how far the wanted size differs from the present one. With both sides on a stock of
    // length 10 and an offset of 12, it is 0 + 12 - 10 = 2 and the length becomes 12. The
    // thickness is never changed here.
    const double total = VecComponent(&shift, a) + VecComponent(&nearPoint, a) - VecComponent(&farPoint, a) + block->offsets[a];
    if (!IsZero(total) && a < 2) {
      double* size = a == 0 ? &stock->length : &stock->width;
      // A size that would not stay positive cannot be built: the stock keeps its size.
      if (*size + s * total > 0.0) {
        *size += s * total;
        block->bendShifts[a] = VecComponent(&shift, a);
        if (farOp) stock->flags |= StockModelOutOfDate;
        resized = true;
      }
    }
    // The axis counts as settled even when nothing changed or the new size was refused, so it is
    // not tried again while its status stands.
    status[a] = 7;
    block->resolved = 7;
  }
  return resized;
}
