// The one check of an operation's tool and placement records from outside the program, shared by
// the operations file reader and the clipboard's paste so that both refuse the same records.
#include "document/operation_check.h"

#include <cmath>
#include <cstring>
#include <initializer_list>

#include "document/operation_list.h"
#include "document/pattern.h"

namespace {

constexpr unsigned kMaxDimensions = 6;      // the size values a tool has
constexpr std::uint16_t kMaxPatternKind = 6;  // 0 none to 6 array
// More instances than the PATTERN dialog can make (200 x 200) mean a damaged record.
constexpr int kMaxPatternInstances = 200 * 200;

bool Finite(double v) { return std::isfinite(v); }
bool Finite(const Vec3& v) { return Finite(v.x) && Finite(v.y) && Finite(v.z); }
bool Zero(const Vec3& v) { return v.x == 0.0 && v.y == 0.0 && v.z == 0.0; }

}  // namespace

bool IsPlacementPointFinite(const PlacementPoint& p) {
  for (int i = 0; i < 3; ++i)
    if (!Finite(p.offsets[i]) || !Finite(p.bendShifts[i])) return false;
  return true;
}

bool IsToolRecordSound(const ToolRecord& t) {
  return t.toolCode != 0 && t.tool.dimensionCount <= kMaxDimensions && Finite(t.direction) && !Zero(t.direction) &&
         Finite(t.rotation);
}

bool IsPlacementRecordSound(const PlacementRecord& p) {
  if (std::memchr(p.name, '\0', sizeof p.name) == nullptr || p.operationId < kFirstOperationId) return false;
  if (!Finite(p.startPos) || !Finite(p.endPos) || !Finite(p.direction) || Zero(p.direction)) return false;
  if (!Finite(p.rotation) || !Finite(p.uSpacing) || !Finite(p.vSpacing)) return false;
  for (const PlacementPoint* pt : {&p.start, &p.end, &p.third})
    if (!IsPlacementPointFinite(*pt)) return false;
  return p.patternKind <= kMaxPatternKind && GetPatternCount(&p) <= kMaxPatternInstances;
}
