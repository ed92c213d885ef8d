// Bit array operations and the shop-rate scrambling: the rate block's bits are transposed as a
// 16 x 19 matrix. This file is the only place that knows the scheme (the reader and the writers).
#include "document/bitarray.h"

#include <algorithm>

#include "records/byte_image.h"

namespace {

// Used by the rate routines, as the one static instance of the class.
BitArray gRateBits;

constexpr std::uint32_t kRateBits = kRateBlockSize * 8;  // 304 = 16 x 19
constexpr std::uint32_t kRateRowWidth = 19;

// Rounds up twice, first to whole rows and then to whole bytes: 20 bits at width 19 make 2 rows,
// 38 bits and 5 bytes. The sum is 64-bit because n + width - 1 can pass 32 bits.
std::size_t BytesForBits(std::uint32_t n, std::uint32_t width) {
  std::uint64_t rows = (static_cast<std::uint64_t>(n) + width - 1) / width;
  return static_cast<std::size_t>((rows * width + 7) / 8);
}

}  // namespace

void BitArrayResize(BitArray& a, std::uint32_t n) {
  if (a.rowWidth == 0) a.rowWidth = 1;
  std::size_t bytes = BytesForBits(n, a.rowWidth);
  a.bits.resize(bytes, 0);
  // Bits beyond the new end must read as zero when the array grows again.
  for (std::uint64_t i = n; i < static_cast<std::uint64_t>(bytes) * 8; ++i)
    a.bits[i / 8] &= static_cast<std::uint8_t>(~(1u << (i % 8)));
  a.count = n;
}

// The count stays the same, but the resize is still needed: a wider row can need a longer buffer
// to hold its last row whole.
void BitArraySetRowWidth(BitArray& a, std::uint32_t width) {
  a.rowWidth = width == 0 ? 1 : width;
  BitArrayResize(a, a.count);
}

// Writing past the end grows the array, even when the value is false, so the count always covers
// the last index written.
void BitArraySet(BitArray& a, std::uint32_t i, bool value) {
  if (i >= a.count) {
    if (i == UINT32_MAX) return;  // i + 1 would not fit the count
    BitArrayResize(a, i + 1);
  }
  std::uint8_t mask = static_cast<std::uint8_t>(1u << (i % 8));
  if (value)
    a.bits[i / 8] |= mask;
  else
    a.bits[i / 8] &= static_cast<std::uint8_t>(~mask);
}

bool BitArrayGet(const BitArray& a, std::uint32_t i) {
  if (i >= a.count) return false;
  return (a.bits[i / 8] >> (i % 8)) & 1u;
}

// The range is checked before the first byte is written, so on 0 the caller's buffer is unchanged.
// Unused high bits of the last byte come out as zero.
int BitArrayRead(const BitArray& a, std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) {
  if (static_cast<std::uint64_t>(first) + count > a.count) return 0;
  for (std::uint32_t k = 0; k < count; ++k) {
    if (k % 8 == 0) bytes[k / 8] = 0;
    if (BitArrayGet(a, first + k)) bytes[k / 8] |= static_cast<std::uint8_t>(1u << (k % 8));
  }
  return 1;
}

// Resizes once up front so that the loop's BitArraySet calls find room. A range ending beyond the
// 32-bit count is dropped whole, without a partial write.
void BitArrayWrite(BitArray& a, const std::uint8_t* bytes, std::uint32_t first, std::uint32_t count) {
  if (count == 0) return;
  std::uint64_t end = static_cast<std::uint64_t>(first) + count;
  if (end > UINT32_MAX) return;
  if (end > a.count) BitArrayResize(a, static_cast<std::uint32_t>(end));
  for (std::uint32_t k = 0; k < count; ++k) BitArraySet(a, first + k, (bytes[k / 8] >> (k % 8)) & 1u);
}

void BitArrayAppend(BitArray& a, const std::uint8_t* bytes, std::uint32_t count) {
  BitArrayWrite(a, bytes, a.count, count);
}

// Reads from a copy, since targets overwrite bits that are still to be read. For the rate block (w
// 19, rows 16), forward gives result bit 1 from source bit 16 and result bit 19 from source bit 1.
// Its 304 bits fill the matrix exactly, so none is cut off by the count and backward restores
// them.
void BitArrayTranspose(BitArray& a, bool forward) {
  std::uint32_t w = a.rowWidth == 0 ? 1 : a.rowWidth;
  std::uint64_t rows = (static_cast<std::uint64_t>(a.count) + w - 1) / w;
  BitArray source;
  BitArrayAssign(source, a);
  std::fill(a.bits.begin(), a.bits.end(), 0);
  auto put = [&a](std::uint64_t i, bool v) {
    if (v && i < static_cast<std::uint64_t>(a.bits.size()) * 8)
      a.bits[i / 8] |= static_cast<std::uint8_t>(1u << (i % 8));
  };
  auto get = [&source](std::uint64_t i) { return i < source.count && BitArrayGet(source, static_cast<std::uint32_t>(i)); };
  for (std::uint64_t r = 0; r < rows; ++r) {
    for (std::uint64_t c = 0; c < w; ++c) {
      if (forward)
        put(w * r + c, get(rows * c + r));
      else
        put(rows * c + r, get(w * r + c));
    }
  }
  // Bits that land beyond the count are not part of the array.
  for (std::uint64_t i = a.count; i < static_cast<std::uint64_t>(a.bits.size()) * 8; ++i)
    a.bits[i / 8] &= static_cast<std::uint8_t>(~(1u << (i % 8)));
  a.transposeCount += forward ? 1 : -1;
}

void BitArrayAssign(BitArray& a, const BitArray& other) {
  a.bits = other.bits;
  a.count = other.count;
  a.rowWidth = other.rowWidth;
  a.transposeCount = other.transposeCount;
}

namespace {

// A buffer shorter than 38 bytes is left as it is; of a longer one just the first 38 bytes change.
// The work is done in the shared gRateBits, so two calls must not overlap.
void TransposeRateBlock(std::uint8_t* buffer, std::size_t size, bool forward) {
  if (size < kRateBlockSize) return;
  BitArray& b = gRateBits;
  // The array must be emptied before the append, which starts at the current count: bits left from
  // the last call would push the block behind them.
  b.rowWidth = 1;
  BitArrayResize(b, 0);
  BitArrayAppend(b, buffer, kRateBits);
  BitArraySetRowWidth(b, kRateRowWidth);
  BitArrayTranspose(b, forward);
  BitArrayRead(b, buffer, 0, kRateBits);
}

}  // namespace

void ScrambleRates(std::uint8_t* buffer, std::size_t size) { TransposeRateBlock(buffer, size, true); }

void DescrambleRates(std::uint8_t* buffer, std::size_t size) { TransposeRateBlock(buffer, size, false); }

// The nine rates are read whatever the count says, so plain must hold the full 38 bytes; the last
// rate starts at 2 + 4 * 8 = 34.
void DecodeShopRates(const std::uint8_t* plain, ShopRates* out) {
  out->count = std::min<std::uint16_t>(GetLE16(plain), kMaxShopRates);
  for (std::uint32_t i = 0; i < kMaxShopRates; ++i) out->rate[i] = GetLE32(plain + 2 + 4 * i);
}

void EncodeShopRates(const ShopRates& rates, std::uint8_t* plain) {
  PutLE16(plain, rates.count);
  for (std::uint32_t i = 0; i < kMaxShopRates; ++i) PutLE32(plain + 2 + 4 * i, rates.rate[i]);
}

// The second test keeps the index inside the array even if a caller filled in a count above 9.
std::uint32_t ShopRateForIndex(const ShopRates& rates, std::uint32_t index) {
  return index < rates.count && index < kMaxShopRates ? rates.rate[index] : 0;
}

void ResetRateBits() {
  gRateBits.bits.clear();
  gRateBits.count = 0;
  gRateBits.rowWidth = 1;
  gRateBits.transposeCount = 0;
}
