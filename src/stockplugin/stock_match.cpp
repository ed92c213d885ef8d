// The scores and the closest-material search over the stock section. Properties and counts come
// from outside files, so every sum is taken in 64 bits and held at the top of the 32-bit score.
#include "stockplugin/stock_match.h"

#include <cstring>

#include "filehelp/bounded_file.h"
#include "stockplugin/stock_fields.h"
#include "filehelp/stock_section.h"

namespace {

constexpr std::uint32_t kOtherMaterial = 0x80000000u;
constexpr std::uint32_t kOtherAlloy = 0x40000000u;
constexpr std::uint64_t kTopScore = 0xFFFFFFFFu;
constexpr std::uint64_t kPropertyWeights[8] = {50, 30, 20, 40, 10, 1, 1, 5};

std::uint64_t Difference(std::uint64_t a, std::uint64_t b) { return a > b ? a - b : b - a; }
std::uint32_t Saturated(std::uint64_t v) { return static_cast<std::uint32_t>(v > kTopScore ? kTopScore : v); }

// The name as the stock section reads it: up to the first NUL (or 31 characters), blank-padded.
void Padded(const char* name, char out[32]) {
  std::size_t n = 0;
  while (n < 31 && name[n] != '\0') ++n;
  std::memcpy(out, name, n);
  std::memset(out + n, ' ', 31 - n);
  out[31] = '\0';
}

bool SameName(const char* a, const char* b) {
  char pa[32], pb[32];
  Padded(a, pa);
  Padded(b, pb);
  return std::memcmp(pa, pb, 32) == 0;
}

}  // namespace

std::uint32_t ScoreMaterial(const MaterialRecord& requested, const MaterialRecord& candidate) {
  std::uint64_t score = SameName(requested.material, candidate.material) ? 0 : kOtherMaterial;
  if (!SameName(requested.alloy, candidate.alloy)) {
    score += kOtherAlloy;
    for (int i = 0; i < 8; ++i)
      score += kPropertyWeights[i] * Difference(requested.properties[i], candidate.properties[i]);
  }
  return Saturated(score);
}

std::uint32_t ScoreStockSize(const StockSizeEntry& c, const StockSizeEntry& r, double widthY, double lengthX) {
  std::uint64_t score = Difference(c.nominalThickness, r.nominalThickness) * 40960u;
  bool fits = (c.d2 >= widthY && c.d1 >= lengthX) || (c.d1 >= widthY && c.d2 >= lengthX);
  std::uint64_t candidateArea = static_cast<std::uint64_t>(c.d1) * c.d2;
  if (!fits) {
    double blank = widthY * lengthX;
    // A blank too large for the score's range misses by at least the whole range.
    std::uint64_t blankArea = blank >= 1.8e19 ? ~0ull : blank > 0 ? static_cast<std::uint64_t>(blank) : 0;
    std::uint64_t miss = Difference(blankArea, candidateArea);
    score += miss > kTopScore ? kTopScore * 256 : miss * 256;
  }
  score += Difference(candidateArea, static_cast<std::uint64_t>(r.d1) * r.d2);
  return Saturated(score);
}

int FindClosestMaterial(HWND, const MaterialRecord& requested, const StockSizeEntry&, MaterialRecord* out,
                        std::uint32_t stockSectionOffset, std::uint64_t* firstEntryPosition) {
  std::uint64_t best = kTopScore;
  bool scored = false, sameNameSeen = false;
  BoundedFile* file = OpenFabricatorForStock();
  if (!file) return 0;
  StockWalk walk;
  MaterialRecord group, kept{};
  BeginStockSection(&walk, file, stockSectionOffset);
  while (NextMaterialGroup(&walk, &group)) {
    if (walk.entriesLeft == 0) continue;
    if (sameNameSeen && !SameName(group.material, requested.material)) continue;
    std::uint32_t score = ScoreMaterial(requested, group);
    if (score < best) {
      best = score;
      kept = group;
      scored = true;
      if (firstEntryPosition) *firstEntryPosition = walk.firstEntryPosition;
    }
    if (score < kOtherAlloy) break;
    if (score < kOtherMaterial) sameNameSeen = true;
  }
  CloseBoundedFile(file);
  if (scored) *out = kept;
  return best < kOtherAlloy ? 1 : 0;
}
