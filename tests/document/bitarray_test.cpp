// The bit array under the shop-rate block, the rate scrambling, and the record checksum of the
// operations file.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "document/bitarray.h"
#include "document/record_checksum.h"

namespace {

// Writing index 10 grows the array to 11 bits, while reads outside the count give false, even on
// an empty array.
TEST(BitArray, SetGrowsAndGetBeyondTheEndIsZero) {
  BitArray a;
  EXPECT_EQ(a.rowWidth, 1u);
  EXPECT_FALSE(BitArrayGet(a, 0));
  BitArraySet(a, 10, true);
  EXPECT_EQ(a.count, 11u);
  EXPECT_TRUE(BitArrayGet(a, 10));
  EXPECT_FALSE(BitArrayGet(a, 9));
  EXPECT_FALSE(BitArrayGet(a, 11));
  EXPECT_FALSE(BitArrayGet(a, 1000000));
  BitArraySet(a, 10, false);
  EXPECT_FALSE(BitArrayGet(a, 10));
}

TEST(BitArray, ResizeKeepsWholeRowsAndZeroesNewBits) {
  BitArray a;
  BitArraySetRowWidth(a, 5);
  BitArrayResize(a, 7);  // two rows of five: ten bits, two bytes
  EXPECT_EQ(a.bits.size(), 2u);
  BitArraySet(a, 6, true);
  // Bit 6 shares byte 0 with the three bits that stay, so dropping whole bytes alone would leave
  // it set for the next resize to expose.
  BitArrayResize(a, 3);
  EXPECT_EQ(a.count, 3u);
  BitArrayResize(a, 12);
  EXPECT_FALSE(BitArrayGet(a, 6)) << "a bit cut off by shrinking must not come back";
  EXPECT_EQ(a.bits.size(), 2u);  // three rows of five: fifteen bits
}

TEST(BitArray, ReadPacksFromBitZeroAndClearsStartedBytes) {
  BitArray a;
  const std::uint8_t in[2] = {0xA5, 0x03};
  BitArrayAppend(a, in, 10);
  EXPECT_EQ(a.count, 10u);
  std::uint8_t out[2] = {0xFF, 0xFF};
  ASSERT_EQ(BitArrayRead(a, out, 2, 8), 1);
  // Bits 2..9 of 0x3A5 are 0b11101001.
  EXPECT_EQ(out[0], 0xE9);
  EXPECT_EQ(out[1], 0xFF) << "a byte not started is left alone";
  // Only two bits are read, yet out[0] still holds 0xE9 from the read above, so getting 0x03 shows
  // that the other six bits are cleared.
  ASSERT_EQ(BitArrayRead(a, out, 8, 2), 1);
  EXPECT_EQ(out[0], 0x03);
  EXPECT_EQ(BitArrayRead(a, out, 5, 6), 0) << "the array ends first";
}

TEST(BitArray, WriteAtAnOffsetAndAssign) {
  BitArray a;
  const std::uint8_t in[1] = {0x0F};
  // Offset 4 plus 8 bits grows the empty array to 12; the set low half of 0x0F lands on bits 4 to
  // 7, and the skipped bits 0 to 3 read as zero.
  BitArrayWrite(a, in, 4, 8);
  EXPECT_EQ(a.count, 12u);
  for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(BitArrayGet(a, i), i >= 4 && i < 8) << i;
  BitArray b;
  BitArraySetRowWidth(a, 3);
  a.transposeCount = 4;
  BitArrayAssign(b, a);
  EXPECT_EQ(b.count, 12u);
  EXPECT_EQ(b.rowWidth, 3u);
  EXPECT_EQ(b.transposeCount, 4);
  EXPECT_TRUE(BitArrayGet(b, 5));
}

TEST(BitArray, TransposeMovesBitsAsAMatrix) {
  // Three rows of four: forward puts source bit (rows * c + r) at (width * r + c).
  BitArray a;
  BitArraySetRowWidth(a, 4);
  BitArrayResize(a, 12);
  BitArraySet(a, 3 * 1 + 2, true);  // c = 1, r = 2 in the source
  // With three rows, source bit 3 * 1 + 2 = 5 moves to 4 * 2 + 1 = 9; the backward call returns it
  // to 5 and lowers transposeCount again.
  BitArrayTranspose(a, true);
  EXPECT_EQ(a.transposeCount, 1);
  for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(BitArrayGet(a, i), i == 4 * 2 + 1) << i;
  BitArrayTranspose(a, false);
  EXPECT_EQ(a.transposeCount, 0);
  for (std::uint32_t i = 0; i < 12; ++i) EXPECT_EQ(BitArrayGet(a, i), i == 5) << i;
}

// In rows one bit wide c can only be 0, so source bit r goes to 1 * r + 0, its own place.
TEST(BitArray, WidthOneTransposeIsTheIdentity) {
  BitArray a;
  const std::uint8_t in[2] = {0x5C, 0x01};
  BitArrayAppend(a, in, 9);
  BitArrayTranspose(a, true);
  std::uint8_t out[2] = {};
  BitArrayRead(a, out, 0, 9);
  EXPECT_EQ(out[0], 0x5C);
  EXPECT_EQ(out[1], 0x01);
}

TEST(ShopRates, ScrambleAndDescrambleAreInverses) {
  ShopRates rates{};
  rates.count = 3;
  rates.rate[0] = 6500;
  rates.rate[1] = 8250;
  rates.rate[2] = 123456;
  std::uint8_t plain[kRateBlockSize];
  EncodeShopRates(rates, plain);
  std::uint8_t block[kRateBlockSize];
  std::memcpy(block, plain, sizeof block);
  ScrambleRates(block, sizeof block);
  // Two functions that did nothing would also pass the round trip below, so this check is needed
  // beside it.
  EXPECT_NE(std::memcmp(block, plain, sizeof block), 0) << "the stored form differs from the plain one";
  DescrambleRates(block, sizeof block);
  EXPECT_EQ(std::memcmp(block, plain, sizeof block), 0);
  ShopRates back{};
  DecodeShopRates(block, &back);
  EXPECT_EQ(back.count, 3);
  EXPECT_EQ(back.rate[2], 123456u);
  EXPECT_EQ(ShopRateForIndex(back, 1), 8250u);
  EXPECT_EQ(ShopRateForIndex(back, 3), 0u) << "an index beyond the count has no rate";
}

TEST(ShopRates, ScrambledBitPositionsFollowTheSixteenByNineteenTranspose) {
  // The stored form takes plain bit 16 * c + r (r < 16, c < 19) to bit 19 * r + c.
  for (std::uint32_t p : {0u, 1u, 18u, 19u, 100u, 303u}) {
    std::uint8_t block[kRateBlockSize] = {};
    block[p / 8] = static_cast<std::uint8_t>(1u << (p % 8));
    ScrambleRates(block, sizeof block);
    // For p = 100, c = 6 and r = 4 give q = 19 * 4 + 6 = 82, while bits 0 and 303 keep their
    // places. With one bit set per pass, the loop also shows that no other bit appears.
    std::uint32_t c = p / 16, r = p % 16;
    std::uint32_t q = 19 * r + c;
    for (std::uint32_t i = 0; i < kRateBlockSize * 8; ++i)
      ASSERT_EQ((block[i / 8] >> (i % 8)) & 1, i == q ? 1 : 0) << "plain bit " << p << " stored bit " << i;
  }
}

TEST(ShopRates, CountAboveNineIsClamped) {
  std::uint8_t plain[kRateBlockSize] = {};
  // The count is read from the start of the plain block; a value too large for the rate table is
  // cut to kMaxShopRates on decoding.
  plain[0] = 0xFF;
  plain[1] = 0xFF;
  ShopRates r{};
  DecodeShopRates(plain, &r);
  EXPECT_EQ(r.count, kMaxShopRates);
}

TEST(RecordChecksum, SumOfTheWordsBeforeTheLast) {
  std::uint8_t body[6] = {0x01, 0x00, 0x02, 0x00, 0x00, 0x00};
  SealRecordBody(body, sizeof body);
  EXPECT_EQ(body[4], 0x03);
  EXPECT_EQ(body[5], 0x00);
  EXPECT_TRUE(CheckRecordBody(body, sizeof body));
  body[0] = 0x02;
  EXPECT_FALSE(CheckRecordBody(body, sizeof body));
}

TEST(RecordChecksum, WrapsAndIgnoresAnOddTrailingByte) {
  std::vector<std::uint8_t> body(9, 0);
  body[0] = 0xFF; body[1] = 0xFF;  // 0xFFFF
  body[2] = 0x02; body[3] = 0x00;  // + 2 wraps to 1
  body[4] = 0x00; body[5] = 0x00;
  body[8] = 0x77;                  // after the checksum word at 6..7
  // Nine bytes hold four whole words: the first three are summed modulo 65536 and the fourth is
  // the place of the checksum.
  EXPECT_EQ(RecordChecksum(body.data(), body.size()), 1);
  SealRecordBody(body.data(), body.size());
  EXPECT_EQ(body[6], 0x01);
  EXPECT_EQ(body[8], 0x77);
}

TEST(RecordChecksum, StoredZeroPassesAndReceivesTheSum) {
  std::uint8_t body[252] = {};
  body[10] = 0x34;
  body[11] = 0x12;
  // A stored 0 passes whatever the sum is, and the check then writes the sum into the last word,
  // here bytes 250 and 251. CheckRecordBody can therefore change the buffer it is given.
  ASSERT_TRUE(CheckRecordBody(body, sizeof body));
  EXPECT_EQ(body[250], 0x34);
  EXPECT_EQ(body[251], 0x12);
}

TEST(RecordChecksum, TinyBodies) {
  // Two bytes are just the checksum word, so the sum covers nothing and is 0.
  std::uint8_t two[2] = {0, 0};
  EXPECT_TRUE(CheckRecordBody(two, 2)) << "nothing summed, a stored 0 passes";
  std::uint8_t twoSet[3] = {1, 0, 9};
  EXPECT_FALSE(CheckRecordBody(twoSet, 3)) << "a non-zero word 0 cannot equal the empty sum";
  std::uint8_t one[1] = {0};
  EXPECT_FALSE(CheckRecordBody(one, 1)) << "no checksum word";
  EXPECT_FALSE(CheckRecordBody(one, 0));
}

}  // namespace
