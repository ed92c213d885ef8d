// The operations file's record checksum; see record_checksum.h. The checksum word is the body's
// last whole 16-bit word, so in every fixed record it is the upper half of the final u32.
#include "document/record_checksum.h"

#include "records/byte_image.h"

std::uint16_t RecordChecksum(const std::uint8_t* body, std::size_t length) {
  std::size_t words = length / 2;
  std::uint16_t sum = 0;
  for (std::size_t i = 0; i + 1 < words; ++i) sum = static_cast<std::uint16_t>(sum + GetLE16(body + 2 * i));
  return sum;
}

bool CheckRecordBody(std::uint8_t* body, std::size_t length) {
  if (length < 2) return false;
  std::uint8_t* word = body + 2 * (length / 2 - 1);
  std::uint16_t stored = GetLE16(word);
  std::uint16_t sum = RecordChecksum(body, length);
  if (stored == 0) {
    PutLE16(word, sum);
    return true;
  }
  return stored == sum;
}

void SealRecordBody(std::uint8_t* body, std::size_t length) {
  if (length < 2) return;
  PutLE16(body + 2 * (length / 2 - 1), RecordChecksum(body, length));
}
