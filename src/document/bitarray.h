// A growable array of bits with a row width and a matrix transposition, and the shop-rate block
// of the fabricator header that is stored scrambled by transposing its bits.
#pragma once
#include <cstddef>
#include <cstdint>
#include <vector>

// Bit i lives in byte i / 8 at bit position i % 8. The buffer always holds whole rows.
struct BitArray {
  std::vector<std::uint8_t> bits;
  std::uint32_t count = 0;     // number of bits in use
  std::uint32_t rowWidth = 1;  // at least 1
  std::int32_t transposeCount = 0;

  BitArray() = default;
  ~BitArray() = default;
};

void BitArrayResize(BitArray& a, std::uint32_t n);
void BitArraySetRowWidth(BitArray& a, std::uint32_t width);  // 0 counts as 1; keeps the bits
void BitArraySet(BitArray& a, std::uint32_t i, bool value);
bool BitArrayGet(const BitArray& a, std::uint32_t i);
// Copies count bits from first into bytes (bit 0 of byte 0 upward, each started byte cleared
// first); 0 when the array ends before first + count.
int BitArrayRead(const BitArray& a, std::uint8_t* bytes, std::uint32_t first, std::uint32_t count);
void BitArrayWrite(BitArray& a, const std::uint8_t* bytes, std::uint32_t first, std::uint32_t count);
void BitArrayAppend(BitArray& a, const std::uint8_t* bytes, std::uint32_t count);
// The bits as rows x rowWidth, rows = ceil(count / rowWidth). Forward: result[w*r + c] =
// source[rows*c + r]; backward is its inverse.
void BitArrayTranspose(BitArray& a, bool forward);
void BitArrayAssign(BitArray& a, const BitArray& other);

// The shop-rate block: 38 bytes at header offset 480. Plain form: u16 rate count (at most 9),
// then nine u32 hourly rates in cents; a machine's rate index (machine offset 40) selects one.
constexpr std::size_t kRateBlockSize = 38;
constexpr std::uint32_t kMaxShopRates = 9;
struct ShopRates {
  std::uint16_t count;
  std::uint32_t rate[kMaxShopRates];
};

// The scrambled form is the plain block's 304 bits taken as 16 rows of 19 and transposed
// forward; the two routines are exact inverses. Both work in place on 38 bytes.
void ScrambleRates(std::uint8_t* buffer, std::size_t size);
void DescrambleRates(std::uint8_t* buffer, std::size_t size);
void DecodeShopRates(const std::uint8_t* plain, ShopRates* out);  // count clamped to 9
void EncodeShopRates(const ShopRates& rates, std::uint8_t* plain);
// The rate that applies to a machine's rate index: 0 when the index is beyond the count.
std::uint32_t ShopRateForIndex(const ShopRates& rates, std::uint32_t index);
void ResetRateBits();  // for tests: the static bit array back to its constructed state
