// Drilling and tapping. A tap cuts under the id of the hole it threads, so that the thread belongs
// to the hole; each tap instance is judged at its own position.
#include "model/drill.h"

#include "model/from_document.h"
#include "model/outline_helpers.h"
#include "model/punch.h"
#include "model/tool_outline.h"

namespace {

constexpr std::uint32_t kDrillCode = 20202;
constexpr std::uint32_t kTapCode = 20207;
constexpr std::uint32_t kRoundPunchCode = 20300;

std::uint32_t CodeOf(const ToolRecord* t) { return ToolCodeOf(t->tool.shapeWord); }

// The instance position the tap outline stands for: its centre, less the datum's offset.
bool OutlineInstancePoint(const OperationRecord* op, const Curve3D* outline, Vec3* out) {
  // Only an arc outline yields a position; after false the caller searches at the placement's
  // start position instead.
  if (!outline || outline->type != kCurveArc || !CurveArcCentre(outline, out)) return false;
  Vec3 offset;
  if (op->tool && GetToolOffsetVector(op->tool, op->tool->size.datumInUse, &offset)) VecSub(out, &offset, out);
  return true;
}

}  // namespace

// Walks the operations in list order and compares every pattern instance of each drill or round
// punch with the wanted point. A node comes back only with code 0; if no instance lies at the
// point, the code stays kNoTapHoleText.
ListNode* FindTapHole(const ToolRecord* tool, const OperationRecord* tap, const List* operations, int* code,
                      const Vec3* at) {
  *code = kNoTapHoleText;
  if (!tool || CodeOf(tool) != kTapCode || !tap || !tap->placement) return nullptr;
  const Vec3 point = at ? *at : tap->placement->startPos;
  for (ListNode* n = ListHead(operations); n; n = n->next) {
    const OperationRecord* op = OperationOf(n);
    if (!op || op == tap || !op->tool || !op->placement) continue;
    const std::uint32_t c = CodeOf(op->tool);
    if (OutlineKindOf(op->tool->tool.shapeWord) != 0 || (c != kDrillCode && c != kRoundPunchCode)) continue;
    Vec3 p;
    double rotation = op->placement->rotation;
    int k = 0, orientation = 0;
    while (GetPatternInstance(op->placement, op->tool, &p, &rotation, &k, &orientation)) {
      if (!VecEqual(&p, &point)) continue;
      const double D = op->tool->size.sizes[0] * 0.0001;
      const double d = tool->size.sizes[0] * 0.0001, pitch = tool->size.sizes[1] * 0.0001;
      // Sizes are stored in ten-thousandths: d 60000 and pitch 10000 give 6.0 and 1.0, so the hole
      // may measure from about 4.9175 to 5.3505, bounds included. A 5.0 hole passes, 4.5 is too
      // small and 5.5 too large.
      const double smallest = d - 1.0824567 * pitch, largest = d - 0.6495 * pitch;
      if (smallest > D) *code = kTapHoleSmallText;
      else if (largest < D) *code = kTapHoleLargeText;
      else *code = 0;
      // The first hole at the point decides: if its size does not fit, later operations there are
      // not tried.
      return *code == 0 ? n : nullptr;
    }
  }
  return nullptr;
}

int PerformDrillOperation(OperationRecord* op, const Curve3D* outline, SheetFacePair* pair, int* changed, List* ids) {
  if (!op || !op->tool) return kNoWorkText;
  const ToolRecord* tool = op->tool;
  switch (CodeOf(tool)) {
    case kDrillCode: return PunchThrough(outline, op, &tool->direction, pair, changed, ids);
    case kTapCode: {
      Vec3 at;
      const bool own = OutlineInstancePoint(op, outline, &at);
      int code = 0;
      ListNode* hole = FindTapHole(tool, op, OperationList, &code, own ? &at : nullptr);
      if (!hole) return code;
      const std::uint32_t ownId = op->operationId, holeId = OperationOf(hole)->operationId;
      // PunchThrough reads the id from the operation, so the hole's id is lent to the tap for this
      // call and put back before the result is looked at, on failure too.
      SetOperationId(op, holeId);
      const int r = PunchThrough(outline, op, &tool->direction, pair, changed, ids);
      SetOperationId(op, ownId);
      // Only a successful cut marks the tap as merged and reports the hole's id, once even if
      // several instances thread the same operation.
      if (r == 0) {
        op->flags |= OpMerged;
        if (ids) AppendUniqueId(ids, holeId);
      }
      return r;
    }
    default: return kNoWorkText;
  }
}
