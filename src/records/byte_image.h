// Little-endian access to the byte images of stored records (operations file, fabricator file,
// clipboard). Records live in memory as plain structs; only these helpers touch the bytes.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstring>

inline std::uint16_t GetLE16(const std::uint8_t* p) {
  return static_cast<std::uint16_t>(p[0] | (p[1] << 8));
}
inline std::uint32_t GetLE32(const std::uint8_t* p) {
  return static_cast<std::uint32_t>(p[0]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[2]) << 16) | (static_cast<std::uint32_t>(p[3]) << 24);
}
inline std::int32_t GetLEI32(const std::uint8_t* p) { return static_cast<std::int32_t>(GetLE32(p)); }
inline double GetLEF64(const std::uint8_t* p) {
  std::uint64_t bits = static_cast<std::uint64_t>(GetLE32(p)) | (static_cast<std::uint64_t>(GetLE32(p + 4)) << 32);
  double d;
  std::memcpy(&d, &bits, sizeof d);
  return d;
}

inline void PutLE16(std::uint8_t* p, std::uint16_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
}
inline void PutLE32(std::uint8_t* p, std::uint32_t v) {
  p[0] = static_cast<std::uint8_t>(v);
  p[1] = static_cast<std::uint8_t>(v >> 8);
  p[2] = static_cast<std::uint8_t>(v >> 16);
  p[3] = static_cast<std::uint8_t>(v >> 24);
}
inline void PutLEI32(std::uint8_t* p, std::int32_t v) { PutLE32(p, static_cast<std::uint32_t>(v)); }
inline void PutLEF64(std::uint8_t* p, double d) {
  std::uint64_t bits;
  std::memcpy(&bits, &d, sizeof bits);
  PutLE32(p, static_cast<std::uint32_t>(bits));
  PutLE32(p + 4, static_cast<std::uint32_t>(bits >> 32));
}

// Text fields and reserved areas are byte arrays in both forms: copied as they stand.
inline void GetBytes(const std::uint8_t* p, void* out, std::size_t n) { std::memcpy(out, p, n); }
inline void PutBytes(std::uint8_t* p, const void* in, std::size_t n) { std::memcpy(p, in, n); }
