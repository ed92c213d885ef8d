// Byte images of the placement record and its point descriptors.
// Field by field: the stored doubles sit at offsets that are not multiples of eight.
#include "records/placement_record.h"

#include "records/byte_image.h"

// Converts vectors, placement points and whole placement records between memory and little-endian
// images. A placement record is built from the smaller parts: three points and three vectors, each
// handed to its own function at its offset, with the plain fields between them. The vector and
// point functions also serve the stock and tool records, so a change to their layout alters those
// images too. Every field is found by its own offset, so the order of the statements does not
// affect the result.
void ReadVec3Image(const std::uint8_t* b, Vec3* out) {
  out->x = GetLEF64(b);
  out->y = GetLEF64(b + 8);
  out->z = GetLEF64(b + 16);
}

void WriteVec3Image(const Vec3* v, std::uint8_t* b) {
  PutLEF64(b, v->x);
  PutLEF64(b + 8, v->y);
  PutLEF64(b + 16, v->z);
}

void ReadPlacementPoint(const std::uint8_t* b, PlacementPoint* out) {
  using namespace PlacementPointImage;
  out->resolved = GetLE32(b + kResolved);
  out->refWord = GetLE32(b + kRefWord);
  out->primaryRef = GetLE32(b + kPrimaryRef);
  out->alternateRef = GetLE32(b + kAlternateRef);
  // The loop handles an offset and a bend shift together, but the image keeps them as two separate
  // runs of three doubles, each stepping by 8 bytes.
  for (int i = 0; i < 3; ++i) {
    out->offsets[i] = GetLEF64(b + kOffsets + 8 * i);
    out->bendShifts[i] = GetLEF64(b + kBendShifts + 8 * i);
  }
}

// Must stay the mirror of the reader: the stock record places three of these images back to back
// and relies on each filling exactly 64 bytes.
void WritePlacementPoint(const PlacementPoint* p, std::uint8_t* b) {
  using namespace PlacementPointImage;
  PutLE32(b + kResolved, p->resolved);
  PutLE32(b + kRefWord, p->refWord);
  PutLE32(b + kPrimaryRef, p->primaryRef);
  PutLE32(b + kAlternateRef, p->alternateRef);
  for (int i = 0; i < 3; ++i) {
    PutLEF64(b + kOffsets + 8 * i, p->offsets[i]);
    PutLEF64(b + kBendShifts + 8 * i, p->bendShifts[i]);
  }
}

// References and ids are kept as numbers; finding the tool or operation they name is left to the
// caller.
void ReadPlacementRecord(const std::uint8_t* b, PlacementRecord* out) {
  using namespace PlacementImage;
  // The pattern's fields are split in the image: kind and variant come first, while the packed
  // word, spacings and extra word come after the rotation.
  out->patternKind = GetLE16(b + kPatternKind);
  out->patternSubKind = GetLE16(b + kPatternSubKind);
  out->toolId = GetLE32(b + kToolId);
  out->operationId = GetLE32(b + kOperationId);
  GetBytes(b + kName, out->name, sizeof out->name);
  ReadPlacementPoint(b + kStart, &out->start);
  ReadPlacementPoint(b + kEnd, &out->end);
  ReadPlacementPoint(b + kThird, &out->third);
  out->flags = GetLE32(b + kFlags);
  ReadVec3Image(b + kStartPos, &out->startPos);
  ReadVec3Image(b + kEndPos, &out->endPos);
  ReadVec3Image(b + kDirection, &out->direction);
  out->rotation = GetLEF64(b + kRotation);
  out->reserved304 = GetLE32(b + kReserved304);
  out->patternWord = GetLE32(b + kPatternWord);
  // The sign is meaningful, as it gives the direction along the pattern's axis, so it must not be
  // dropped.
  out->uSpacing = GetLEF64(b + kUSpacing);
  out->vSpacing = GetLEF64(b + kVSpacing);
  out->patternExtra = GetLE32(b + kPatternExtra);
  out->kFactor = GetLE32(b + kKFactor);
  GetBytes(b + kReserved336, out->reserved336, sizeof out->reserved336);
}

// Writes the three points whatever their resolved word says, so unresolved references are stored
// as they stand.
void WritePlacementRecord(const PlacementRecord* r, std::uint8_t* b) {
  using namespace PlacementImage;
  PutLE16(b + kPatternKind, r->patternKind);
  PutLE16(b + kPatternSubKind, r->patternSubKind);
  PutLE32(b + kToolId, r->toolId);
  PutLE32(b + kOperationId, r->operationId);
  PutBytes(b + kName, r->name, sizeof r->name);
  WritePlacementPoint(&r->start, b + kStart);
  WritePlacementPoint(&r->end, b + kEnd);
  WritePlacementPoint(&r->third, b + kThird);
  PutLE32(b + kFlags, r->flags);
  WriteVec3Image(&r->startPos, b + kStartPos);
  WriteVec3Image(&r->endPos, b + kEndPos);
  WriteVec3Image(&r->direction, b + kDirection);
  PutLEF64(b + kRotation, r->rotation);
  PutLE32(b + kReserved304, r->reserved304);
  PutLE32(b + kPatternWord, r->patternWord);
  PutLEF64(b + kUSpacing, r->uSpacing);
  PutLEF64(b + kVSpacing, r->vSpacing);
  PutLE32(b + kPatternExtra, r->patternExtra);
  PutLE32(b + kKFactor, r->kFactor);
  // Carried through from the read; a record built in memory should have these bytes set, or
  // leftover memory would reach the image.
  PutBytes(b + kReserved336, r->reserved336, sizeof r->reserved336);
}
