// The operations file's record checksum: a wrapping 16-bit sum of a body's little-endian words
// before its last whole word, which holds the sum (0 = not checked). Shared by reader and writers.
#pragma once
#include <cstddef>
#include <cstdint>

// The sum of the (length / 2 - 1) words before the checksum word; 0 for bodies under 4 bytes.
std::uint16_t RecordChecksum(const std::uint8_t* body, std::size_t length);
// Whether the body's stored checksum matches, or is 0 (then the sum is written into the body).
// Bodies under 2 bytes have no checksum word and never pass.
bool CheckRecordBody(std::uint8_t* body, std::size_t length);
// Stores the sum in the checksum word (writers). Bodies under 2 bytes are left alone.
void SealRecordBody(std::uint8_t* body, std::size_t length);
