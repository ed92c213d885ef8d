// Arc nibbling, hits fitted along a length, the triangular step and a tool's datum offset.
// Degenerate sizes (zero radius or step) give a single hit rather than a division by zero.
#include "model/outline_helpers.h"

#include <cmath>

// Lays out hits for patterns that follow a tool's shape and gives a tool's datum offset. The
// layout functions write spacings and hit counts into a PatternSpec; the step functions turn a
// placement's spacings and a running index into the next hit. The triangle's row is kept in
// gOutlinePatterns between calls, so one triangular pattern has to finish before the next begins.
OutlinePatternState gOutlinePatterns = {1, 2};

namespace {

constexpr double kPiValue = 3.14159265358979323846;

// Sizes are stored in units of 0.0001 inch: 10000 and 20000 give a mean radius of 1.5.
double MeanArcRadius(const ToolRecord* tool) { return (tool->size.sizes[0] + tool->size.sizes[1]) / 2.0 * 0.0001; }

}  // namespace

int ArcNibbleLayout(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool) {
  const double m = MeanArcRadius(tool);
  const double s = tool->size.sizes[2] * kPiValue / 360.0;
  const Vec2 p = {-m, 0.0};
  double g = Vec2Angle(extent, &p);
  if (Vec2IsZero(extent) || tool->size.datumInUse != 2)
    g = Vec2Length(extent) <= m ? -g : 2.0 * kPiValue - g;
  else
    g = std::fmod(2.0 * kPiValue - g - s, 2.0 * kPiValue);
  // s is half the tool's angle in radians, so t is its arc length: 90 degrees at radius 1.5 gives
  // about 2.356.
  const double t = 2.0 * s * m;
  const double step = t - NibblePitch(static_cast<std::int32_t>(t * 1000.0), pattern->nibbleWord & 0xffff);
  const double arc = g * m;
  const unsigned hits = HitCountAlong(arc, step);
  pattern->vSpacing = hits >= 2 ? arc / (hits - 1) : 0.0;
  pattern->uSpacing = 0.0;
  pattern->word = PackPatternWord(PatternUMode(pattern->word), 1, PatternVMode(pattern->word), hits);
  return 1;
}

int NextArcNibbleHit(const PlacementRecord* placement, const ToolRecord* tool, Vec2* out, double* rotation,
                     int* index) {
  const double m = MeanArcRadius(tool);
  const double a = m > 0.0 ? placement->vSpacing / m : 0.0;
  if (*index == 1) {
    gOutlinePatterns.triangleRow = 1;
    gOutlinePatterns.triangleRowEnd = 2;
  }
  // The turn is added in degrees to what the caller holds, so the same variable must be passed for
  // each hit.
  if (rotation) *rotation += a * 57.29577951308231;
  const Vec2 start = {-m, 0.0};
  Vec2 turned;
  // Index 0 would land on the origin, so index 1 is already one step along the arc.
  Vec2Rotate(&start, *index * a, &turned);
  *out = {m + turned.x, turned.y};
  *index += 1;
  return 1;
}

int FitHitsAlongLength(PatternSpec* pattern, const Vec2* extent, const ToolRecord* tool) {
  const double a = tool->size.sizes[0] * 0.0001;
  const double b = tool->size.sizes[1] * 0.0001;
  const double step = NibblePitch(tool->size.sizes[1], pattern->nibbleWord & 0xffff) * 0.5;
  const unsigned n = b > 0.0 ? HitCountAlong(extent->y, step) : 1;
  if (n < 2) {
    pattern->uSpacing = pattern->vSpacing = 0.0;
  } else {
    pattern->vSpacing = extent->y / (n - 1);
    // u keeps the ratio of a to b: length 3 with n 4, a 0.5 and b 1 gives v 1 and u 0.5.
    pattern->uSpacing = pattern->vSpacing / b * a;
  }
  pattern->word = PackPatternWord(PatternUMode(pattern->word), n, PatternVMode(pattern->word), n);
  return 1;
}

int TriangularPatternStep(const PlacementRecord* placement, const ToolRecord*, Vec2* out, int* index) {
  if (*index == 1) {
    gOutlinePatterns.triangleRow = 1;
    gOutlinePatterns.triangleRowEnd = 2;
  }
  // Row r holds r + 1 hits, from x = r steps down to 0: indexes 1 and 2 fill row 1, then rowEnd
  // becomes 5 and indexes 3 to 5 fill row 2.
  out->x = (gOutlinePatterns.triangleRowEnd - *index) * placement->uSpacing;
  out->y = gOutlinePatterns.triangleRow * placement->vSpacing;
  if (*index == gOutlinePatterns.triangleRowEnd) {
    gOutlinePatterns.triangleRow += 1;
    gOutlinePatterns.triangleRowEnd += gOutlinePatterns.triangleRow + 1;
  }
  const unsigned u = PatternUCount(placement->patternWord);
  // Past the last row the index jumps to the full u by v count, since the triangle uses fewer hits
  // than the grid.
  if (gOutlinePatterns.triangleRow >= static_cast<int>(u))
    *index = static_cast<int>(u * PatternVCount(placement->patternWord));
  else
    *index += 1;
  return 1;
}

int GetToolOffsetVector(const ToolRecord* tool, std::uint32_t datumInUse, Vec3* out) {
  if (datumInUse == 0) {
    VecZero(out);
    return 0;
  }
  const std::int32_t* d = datumInUse == 1 ? tool->size.datumA : tool->size.datumB;
  VecSet(-d[0] * 0.0001, -d[1] * 0.0001, 0.0, out);
  return 1;
}
