// Pattern rules and the instance enumerator. Counts come from magnitudes (a spacing's sign only
// gives its direction), and every count is kept within what the pattern word can hold.
#include "document/pattern.h"

#include <algorithm>
#include <cmath>

#include "document/operation_list.h"
#include "document/pattern_dialog.h"
#include "document/snap.h"
#include "settings/environment.h"
#include "model/outline_helpers.h"

namespace {

// Turns the pattern chosen on the buttons into counts and spacings, then yields the hits one
// position at a time. SetPatternChoice fills gPattern.current, ApplyPattern lays a copy of it out
// over an extent for a tool, and the converters carry a pattern to and from a placement record.
// GetPatternInstance reads the placement and keeps its place in gPattern between calls, so two
// walks cannot be interleaved. Both counts and their modes travel packed in one 32-bit word.
constexpr double kRadPerDeg = 0.0174532925199433;

constexpr PatternState kPatternInitial = {{1, 0, 0, 0.0, 0.0, 0}, {0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                          0.0, 1, 1, 1, 2, 5, 5};

unsigned PatternClass(const ToolRecord* tool) { return (tool->tool.shapeWord >> 24) & 0xF; }

// The limit is tested on the double because casting a value too large for unsigned is undefined. A
// NaN would slip through to the cast, so the callers test their inputs for finite values first.
unsigned ClampCount(double n) { return n >= kPatternMaxCount ? kPatternMaxCount : static_cast<unsigned>(n); }

}  // namespace

PatternState gPattern = kPatternInitial;

void PatternReset() { gPattern = kPatternInitial; }

// U takes the low 16 bits and V the high 16, each with the mode in the two bits above a 14-bit
// count: mode 1 with 3 along U and mode 0 with 2 along V give 0x00024003. A count above 16383
// would lose its high bits here, so it must be limited beforehand.
std::uint32_t PackPatternWord(unsigned uMode, unsigned uCount, unsigned vMode, unsigned vCount) {
  return (uCount & 0x3fffu) | ((uMode & 3u) << 14) | ((vCount & 0x3fffu) << 16) | ((vMode & 3u) << 30);
}
unsigned PatternUCount(std::uint32_t w) { return w & 0x3fffu; }
unsigned PatternUMode(std::uint32_t w) { return (w >> 14) & 3u; }
unsigned PatternVCount(std::uint32_t w) { return (w >> 16) & 0x3fffu; }
unsigned PatternVMode(std::uint32_t w) { return (w >> 30) & 3u; }

void SetPatternChoice(int choice) {
  PatternSpec& p = gPattern.current;
  // Clearing first leaves an unlisted choice with kind 0, which ApplyPattern lays out with a zero
  // word and zero spacings.
  p = {};
  switch (choice) {
    case 0: p.kind = 1; break;
    case 1: p.kind = 4; p.subKind = 1; p.word = PackPatternWord(0, 2, 0, 1); break;
    case 2: p.kind = 4; p.subKind = 2; p.word = PackPatternWord(0, 2, 0, 2); break;
    // 1 by 1 marks a grid whose counts are still open: ApplyPattern asks for them, or falls back
    // to a single hit when it is not interactive.
    case 3: p.kind = 4; p.subKind = 2; p.word = PackPatternWord(0, 1, 0, 1); break;
    case 4: p.kind = 6; p.subKind = 3; p.word = PackPatternWord(0, 8, 0, 1); break;
    default: break;  // none
  }
}

unsigned GetPatternKind() { return gPattern.current.kind; }

void PatternSpecOfPlacement(const PlacementRecord* r, PatternSpec* out) {
  *out = {r->patternKind, r->patternSubKind, r->patternWord, r->uSpacing, r->vSpacing, r->patternExtra};
}

void PatternSpecToPlacement(const PatternSpec* s, PlacementRecord* r) {
  r->patternKind = s->kind;
  r->patternSubKind = s->subKind;
  r->patternWord = s->word;
  r->uSpacing = s->uSpacing;
  r->vSpacing = s->vSpacing;
  r->patternExtra = s->nibbleWord;
}

void SetPatternFromOperation(const PlacementRecord* placement) { PatternSpecOfPlacement(placement, &gPattern.current); }

void CopyPatternToOperation(PlacementRecord* placement) { PatternSpecToPlacement(&gPattern.current, placement); }

namespace {

// Whether the tool steps through its instances in triangular rows of its own.
bool StepsInRows(const ToolRecord* tool) {
  return tool && PatternClass(tool) >= 4 && (tool->toolCode == 20312 || tool->toolCode == 20313);
}

}  // namespace

int PatternInstanceCount(const PlacementRecord* placement, const ToolRecord* tool) {
  if (placement->patternKind == 1) return 1;
  const unsigned u = PatternUCount(placement->patternWord);
  // Each count is at most 16383, so the product fits an int. A zero count on either axis gives 0
  // and ends as the one hit at the start.
  const int n = static_cast<int>(u * PatternVCount(placement->patternWord));
  if (n < 1) return 1;
  if (!StepsInRows(tool)) return n;
  // The start, then one instance a step; row k (k + 1 instances) ends at step k (k + 3) / 2, and
  // the step that ends row u - 1 (the first step when u < 2) ends the walk, unless U x V does first.
  const long long last = u < 2 ? 1 : static_cast<long long>(u - 1) * (u + 2) / 2;
  // For 4 by 4 in rows, last is 3 * 6 / 2 = 9, so 10 hits (rows of 1, 2, 3 and 4) win over 16. For
  // 4 by 1 the product 4 wins.
  return static_cast<int>(std::min<long long>(n, last + 1));
}

int GetPatternCount(const PlacementRecord* placement) {
  const ToolRecord* tool = nullptr;
  // The tool counts only when the operation holds this very record. For a copy it stays null, and
  // the count is plain U times V.
  if (ListNode* node = GetOperationNode(placement->operationId))
    if (OperationOf(node)->placement == placement) tool = OperationOf(node)->tool;
  return PatternInstanceCount(placement, tool);
}

double SpacingFromCount(unsigned count, double extent) { return count < 2 ? 0.0 : extent / (count - 1); }

unsigned CountFromSpacing(double spacing, double extent) {
  if (spacing == 0.0 || !std::isfinite(spacing) || !std::isfinite(extent)) return 1;
  // The 0.005 lets an extent slightly short of a whole number of spacings still reach its last
  // hit: 9.99 at 2.5 is 3.996, which becomes 4 steps and 5 hits.
  return ClampCount(std::trunc(std::fabs(extent) / std::fabs(spacing) + 0.005) + 1.0);
}

double ExtentFromCountAndSpacing(unsigned count, double spacing) { return count < 1 ? 0.0 : (count - 1.0) * spacing; }

unsigned HitCountAlong(double length, double step) {
  if (!(step > 0.0) || !std::isfinite(step) || !std::isfinite(length)) return 1;
  const double l = std::fabs(length);
  double n = std::trunc(l / step) + 1.0;
  const double rest = std::fmod(l, step);
  // A real remainder needs one more hit: 10 at step 3 gives 4 hits with 1 left over, so 5, which
  // SpacingFromCount then spreads at 2.5.
  if (rest > gTolDist && step - rest > gTolDist) n += 1.0;
  return ClampCount(n);
}

double NibblePitch(std::int32_t size, int overlap) {
  // Without a size the pitch is so large that a shorter length gets a hit at each end and none
  // between.
  if (size <= 0) return 999.0;
  const double s = size * 0.0001;
  const int percent = overlap ? overlap : GetNibbleOverlap();
  // Size 10000 with 50 percent and thickness 0.1 gives 1.0 - 0.05 = 0.95.
  const double p = s - percent * gStock.thickness * 0.01;
  // The floor of a tenth of the size keeps the pitch positive on thick stock; at zero or below,
  // HitCountAlong would answer one hit.
  return p < s * 0.1 ? s * 0.1 : p;
}

void PatternCountsByPitch(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool) {
  // The low half of nibbleWord is the U overlap and the high half the V overlap; a zero half makes
  // NibblePitch use GetNibbleOverlap.
  const unsigned u = HitCountAlong(extent->x, NibblePitch(tool->size.sizes[0], pattern->nibbleWord & 0xffff));
  const unsigned v = HitCountAlong(extent->y, NibblePitch(tool->size.sizes[1], pattern->nibbleWord >> 16));
  pattern->uSpacing = SpacingFromCount(u, extent->x);
  pattern->vSpacing = SpacingFromCount(v, extent->y);
  pattern->word = PackPatternWord(0, u, 0, v);
}

// A radius punch nibbles along V; each hit's chord sets how far the next can be.
void RadiusNibbleLayout(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool) {
  const double r = tool->size.sizes[0] * 0.0001;
  const double a = tool->size.sizes[1] / 2.0 * kRadPerDeg;
  const double c = 2.0 * r * std::tan(a);
  // c can be 0 here. The quotient is then infinite or NaN, and the test below discards it before t
  // is used.
  const double t = ((r - NibblePitch(tool->size.sizes[0], pattern->nibbleWord & 0xffff)) / c + 1.0) * r * 0.5;
  // A zero or right half angle or a zero radius leaves no chord to step by: one hit.
  const bool usable = r > 0.0 && std::cos(a) > 1e-9 && c > gTolDist && std::isfinite(t) && t > 0.0;
  const unsigned n = usable ? HitCountAlong(extent->y, t) : 1;
  if (n < 2) {
    pattern->uSpacing = pattern->vSpacing = 0.0;
  } else {
    pattern->vSpacing = extent->y / (n - 1);
    // Both axes get n hits, and U steps c / r times as far as V: with r 1 and a half angle of 45
    // degrees c is 2, so a V spacing of 0.5 goes with a U spacing of 1.
    pattern->uSpacing = pattern->vSpacing / r * c;
  }
  pattern->word = PackPatternWord(PatternUMode(pattern->word), n, PatternVMode(pattern->word), n);
}

int ApplyPattern(PatternSpec* out, Vec2* extent, const ToolRecord* tool, int interactive) {
  // This is the shared choice itself, not a copy, so the change to a single or to kind 2 below
  // outlasts the call.
  PatternSpec& cur = gPattern.current;
  if ((tool->machineKind & MachineKindMask) == MachineBrake) {
    SetPatternChoice(0);
  } else if (cur.kind == 1 && !IsZeroDist(Vec2Length(extent))) {
    cur.kind = 2;
    cur.subKind = 2;
  }
  *out = cur;
  out->nibbleWord = 0;
  unsigned u = PatternUCount(out->word), v = PatternVCount(out->word);
  unsigned um = PatternUMode(out->word), vm = PatternVMode(out->word);
  switch (out->kind) {
    case 2:
      switch (PatternClass(tool)) {
        case 1: case 2: case 3: PatternCountsByPitch(out, extent, tool); break;
        case 5: ArcNibbleLayout(out, extent, tool); break;
        case 6:
          if (tool->toolCode == 20312)
            FitHitsAlongLength(out, extent, tool);
          else
            RadiusNibbleLayout(out, extent, tool);
          break;
        default: break;
      }
      break;
    case 3:
    case 4:
      if (u <= 1 && v <= 1) {
        if (!interactive) {
          // Nobody is asked for the counts here (a file, a rebuild): the grid is a single.
          *out = {1, 0, 0, 0.0, 0.0, 0};
          break;
        }
        PatternDialogParam ask = {*extent, *out, 1};
        // On Cancel out already holds the unfinished pattern, so callers must look at the result
        // before using it.
        if (!RunPatternDialog(&ask)) return 0;
        *out = ask.pattern;
        out->nibbleWord = 0;
        *extent = ask.extent;
      } else if (u == 2 && v == 1) {
        // A pair takes the whole extent on both axes, because GetPatternInstance sets the second
        // hole off by both spacings. The general rule below would give the single V count a
        // spacing of 0.
        out->uSpacing = extent->x;
        out->vSpacing = extent->y;
        out->word = PackPatternWord(um, u, vm, v);
      } else {
        double* spacing[2] = {&out->uSpacing, &out->vSpacing};
        double* length[2] = {&extent->x, &extent->y};
        unsigned* count[2] = {&u, &v};
        const unsigned mode[2] = {um, vm};
        // Each mode works out one value from the other two. Over an extent of 10, count 5 gives
        // spacing 2.5; spacing 3 gives count 4 and leaves the extent at 10; count 4 with spacing 3
        // rewrites the extent to 9.
        for (int i = 0; i < 2; ++i) {
          if (mode[i] == PatternByCount)
            *spacing[i] = SpacingFromCount(*count[i], *length[i]);
          else if (mode[i] == PatternBySpacing)
            *count[i] = CountFromSpacing(*spacing[i], *length[i]);
          else
            *length[i] = ExtentFromCountAndSpacing(*count[i], *spacing[i]);
        }
        out->word = PackPatternWord(um, u, vm, v);
      }
      break;
    case 5:
    case 6:
      out->uSpacing = SpacingFromCount(u, extent->x);
      out->vSpacing = SpacingFromCount(v, extent->y);
      // The spacings have followed the counts whatever the modes said, so the modes go back as 0.
      out->word = PackPatternWord(0, u, 0, v);
      break;
    default:
      out->word = 0;
      out->uSpacing = out->vSpacing = 0.0;
      break;
  }
  return 1;
}

// Must be called with n running up from 1, since the row and its last index live in gPattern and
// are reset only at n 1.
void InvertedTrianglePatternStep(const PlacementRecord* placement, Vec2* offset, int* n) {
  if (*n == 1) {
    gPattern.triangleRow = 1;
    gPattern.triangleRowEnd = 2;
  }
  const int row = gPattern.triangleRow;
  offset->y = row * placement->vSpacing;
  // Centres row k, with its k + 1 hits, on the start: row 1 lies at +0.5 and -0.5 U spacings, row
  // 2 at +1, 0 and -1.
  offset->x = (gPattern.triangleRowEnd - *n) * placement->uSpacing - row * placement->uSpacing * 0.5;
  if (*n == gPattern.triangleRowEnd) {
    gPattern.triangleRow += 1;
    // The row ends run 2, 5, 9, as each row holds one hit more than the row before.
    gPattern.triangleRowEnd += gPattern.triangleRow + 1;
  }
  // Once the rows reach the U count, n jumps to U times V, so the next GetPatternInstance call
  // returns 0.
  if (gPattern.triangleRow >= static_cast<int>(PatternUCount(placement->patternWord)))
    *n = static_cast<int>(PatternUCount(placement->patternWord) * PatternVCount(placement->patternWord));
  else
    *n += 1;
}

void PatternPlaneOf(const PlacementRecord* placement, Vec3* normal, Vec3* u, Vec3* v) {
  Vec3 negated;
  VecNegate(&placement->direction, &negated);
  // A direction that cannot be normalized falls back to the Z axis, so the axes are still built
  // from a unit normal.
  if (!VecNormalize(&negated, normal)) VecSet(0, 0, 1, normal);
  PlaneAxesFromNormal(normal, u, v);
}

// Start with n at 0 and hand the same n back until the result is 0. The rotation is passed on only
// to NextArcNibbleHit, so callers must set it beforehand.
int GetPatternInstance(const PlacementRecord* placement, const ToolRecord* tool, Vec3* point, double* rotation,
                       int* n, int* orientation) {
  const unsigned u = PatternUCount(placement->patternWord), v = PatternVCount(placement->patternWord);
  const double us = placement->uSpacing, vs = placement->vSpacing;
  if (*n == 0) {
    *point = placement->startPos;
    PatternPlaneOf(placement, &gPattern.normal, &gPattern.u, &gPattern.v);
    VectorToPlane2D(&placement->startPos, &gPattern.u, &gPattern.v, &gPattern.origin);
    gPattern.planeOffset = VecDot(&gPattern.normal, &placement->startPos);
    gPattern.forward = 1;
    // Picks the fast axis: with a single row, the one with more hits; otherwise the one with the
    // closer spacing, U on a tie.
    if (u < 2 || v < 2)
      gPattern.orientation = v < u ? 1 : 0;
    else
      gPattern.orientation = std::fabs(vs) < std::fabs(us) && !IsZeroDist(std::fabs(vs) - std::fabs(us)) ? 0 : 1;
    *n = 1;
    if (orientation) *orientation = gPattern.orientation;
    return 1;
  }
  if (*n >= PatternInstanceCount(placement, tool)) return 0;

  Vec2 offset = {0, 0};
  const unsigned code = tool ? tool->toolCode : 0;
  if (tool && PatternClass(tool) >= 4 && (code == 20310 || code == 20312 || code == 20313)) {
    if (code == 20310)
      NextArcNibbleHit(placement, tool, &offset, rotation, n);
    else if (code == 20312)
      TriangularPatternStep(placement, tool, &offset, n);
    else
      InvertedTrianglePatternStep(placement, &offset, n);
  } else {
    const bool innerU = gPattern.orientation == 1;
    const int inner = static_cast<int>(innerU ? u : v), outer = static_cast<int>(innerU ? v : u);
    const double innerSpacing = innerU ? us : vs, outerSpacing = innerU ? vs : us;
    // Past the count check both counts are at least 1, so inner is a valid divisor. With inner 3
    // the offsets run 0, 1, 2 and then, with forward off, 2, 1, 0 in the next row, which avoids a
    // long way back.
    const int i = *n % inner;
    const double innerOffset = (gPattern.forward ? i : inner - i - 1) * innerSpacing;
    // The pair's second hole sits at both spacings.
    const double outerOffset =
        (*n == 1 && inner == 2 && outer == 1) ? outerSpacing : (*n / inner) * outerSpacing;
    offset = innerU ? Vec2{innerOffset, outerOffset} : Vec2{outerOffset, innerOffset};
    *n += 1;
    if (*n % inner == 0) gPattern.forward = !gPattern.forward;
  }
  // The offset is turned before the origin is added, so the pattern rotates about its start point.
  if (placement->rotation != 0.0) Vec2Rotate(&offset, placement->rotation * kRadPerDeg, &offset);
  Vec2 at;
  Vec2Add(&gPattern.origin, &offset, &at);
  VectorFromPlane2D(&at, &gPattern.u, &gPattern.v, point);
  // Plane coordinates carry no distance along the normal; planeOffset puts the point back at the
  // start's level.
  VecAddScaled(point, &gPattern.normal, gPattern.planeOffset, point);
  if (orientation) *orientation = gPattern.orientation;
  return 1;
}
