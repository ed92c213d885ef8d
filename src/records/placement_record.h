// The placement record of an operation and its point descriptors with their reference codes:
// the in-memory records and their 380- and 64-byte images, as the operations file and clipboard hold them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kernel/vec.h"

// Per-axis reference code (10 bits): a 7-bit kind, the alternate bit and this point's bend offset.
enum : std::uint32_t {
  RefAbsolute = 0x00,
  RefCentred = 0x10,
  RefOwnStart = 0x30,
  RefNearerEdge = 0x40,
  RefOriginEdge = 0x41,
  RefFarEdge = 0x42,
  RefOpStart = 0x50,
  RefOpCentre = 0x51,
  RefOpEnd = 0x52,
  RefOpInsideBend = 0x53,
  RefOpOutsideBend = 0x54,
  RefKindMask = 0x7F,
  RefAlternate = 0x80,
  RefBendInside = 0x100,
  RefBendOutside = 0x200,
  RefBendMask = 0x300,
  RefCodeMask = 0x3FF,
};
// Bits of the reference word beside the three codes (X at bit 0, Y at 10, Z at 20).
inline constexpr std::uint32_t RefPolar = 0x40000000u;
inline constexpr std::uint32_t RefLocalFrame = 0x80000000u;

// Stock face ids, used as references below 20000.
enum : std::uint32_t { StockFaceTop = 1, StockFaceBottom, StockFaceX0, StockFaceXL, StockFaceY0, StockFaceYW };

// Placement flags.
inline constexpr std::uint32_t PlacementDisabled = 0x1u;
inline constexpr std::uint32_t PlacementDatumA = 0x40000000u;
inline constexpr std::uint32_t PlacementDatumB = 0x80000000u;

struct PlacementPoint {
  std::uint32_t resolved;      // bit 0 X, 1 Y, 2 Z; 7 when the whole point is resolved
  std::uint32_t refWord;       // three codes, RefPolar, RefLocalFrame
  std::uint32_t primaryRef;    // operation id (20000 and up), stock face id (1-6) or 0
  std::uint32_t alternateRef;  // same domain
  double offsets[3];           // dimension value per axis, less the bend shift
  double bendShifts[3];        // the start's Z slot holds the relative rotation in local-frame mode
};

struct PlacementRecord {
  std::uint16_t patternKind;
  std::uint16_t patternSubKind;
  std::uint32_t toolId;
  std::uint32_t operationId;
  char name[16];  // NUL-terminated
  PlacementPoint start;
  PlacementPoint end;
  PlacementPoint third;  // reserved; always cleared
  std::uint32_t flags;   // PlacementDisabled, PlacementDatumA, PlacementDatumB
  Vec3 startPos;
  Vec3 endPos;
  Vec3 direction;   // a brake's length is the bend angle / 90 degrees; z > 0 bends down
  double rotation;  // degrees about direction
  std::uint32_t reserved304;
  std::uint32_t patternWord;
  double uSpacing;
  double vSpacing;
  std::uint32_t patternExtra;  // nibble overlap overrides
  std::uint32_t kFactor;       // K x 10000; 0: the stock's default
  std::uint8_t reserved336[44];  // its last two bytes carry the record checksum in the file
};

namespace PlacementPointImage {
inline constexpr std::size_t kResolved = 0, kRefWord = 4, kPrimaryRef = 8, kAlternateRef = 12, kOffsets = 16,
                             kBendShifts = 40, kSize = 64;
}
namespace PlacementImage {
inline constexpr std::size_t kPatternKind = 0, kPatternSubKind = 2, kToolId = 4, kOperationId = 8, kName = 12,
                             kStart = 28, kEnd = 92, kThird = 156, kFlags = 220, kStartPos = 224, kEndPos = 248,
                             kDirection = 272, kRotation = 296, kReserved304 = 304, kPatternWord = 308,
                             kUSpacing = 312, kVSpacing = 320, kPatternExtra = 328, kKFactor = 332,
                             kReserved336 = 336, kSize = 380;
}

static_assert(PlacementPointImage::kBendShifts + 3 * 8 == PlacementPointImage::kSize);
static_assert(PlacementImage::kName + sizeof(PlacementRecord::name) == PlacementImage::kStart &&
              PlacementImage::kStart + PlacementPointImage::kSize == PlacementImage::kEnd &&
              PlacementImage::kEnd + PlacementPointImage::kSize == PlacementImage::kThird &&
              PlacementImage::kThird + PlacementPointImage::kSize == PlacementImage::kFlags &&
              PlacementImage::kDirection + 24 == PlacementImage::kRotation &&
              PlacementImage::kReserved336 + sizeof(PlacementRecord::reserved336) == PlacementImage::kSize &&
              PlacementImage::kSize == 380);

void ReadPlacementPoint(const std::uint8_t* bytes, PlacementPoint* out);
void WritePlacementPoint(const PlacementPoint* point, std::uint8_t* bytes);
void ReadPlacementRecord(const std::uint8_t* bytes, PlacementRecord* out);
void WritePlacementRecord(const PlacementRecord* record, std::uint8_t* bytes);

// Little-endian Vec3 image (three f64), shared by the record images.
void ReadVec3Image(const std::uint8_t* bytes, Vec3* out);
void WriteVec3Image(const Vec3* v, std::uint8_t* bytes);
