// Older record layouts moved byte for byte into the current images, which the document's
// record readers then take field by field.
#include "document/opsfile_convert.h"

#include <cstring>
#include <initializer_list>

#include "records/byte_image.h"
#include "records/placement_record.h"
#include "document/placement.h"

namespace {

// Turns a record body of an older or the current file version into the current record: the bytes
// are laid into a zeroed image of the current layout, the record reader takes that image, and
// corrections that depend on the version follow on the result. The converters copy fixed byte
// counts without knowing the body's length, so it must be checked against RequiredBodySize first.
// Version 0 tools get their name and shape from a table, by tool code.
struct OldToolType {
  std::uint32_t code;
  const char* name;  // padded with blanks to 15 characters
  std::uint32_t patternClass;
  std::uint32_t outlineClass;
  std::uint32_t dimensions;
};

const OldToolType kOldToolTypes[] = {
    {20202, "Drill          ", 0, 0, 1}, {20207, "Standard tap   ", 0, 0, 1}, {20300, "Round punch    ", 0, 0, 1},
    {20301, "Square punch   ", 3, 1, 2}, {20302, "Oval punch     ", 2, 2, 2}, {20303, "Rect. punch    ", 3, 1, 2},
    {20304, "Single D punch ", 0, 5, 2}, {20306, "Hexagon punch  ", 0, 3, 1}, {20307, "Custom punch   ", 1, 4, 2},
    {20308, "Radius punch   ", 0, 6, 2}, {20400, "Angle brake    ", 2, 1, 2}, {20401, "Gooseneck      ", 2, 1, 2},
    {20402, "Flattening     ", 2, 1, 2}, {20403, "Hemming        ", 2, 1, 2}, {20404, "Offset brake   ", 2, 1, 2},
};
const OldToolType kUnknownTool = {0, "UNKNOWN TOOL   ", 0, 0, 2};

// Copies the blocks of a layout that stores each 64-byte point without its first word.
void ExpandBlocks(const std::uint8_t* from, std::uint8_t* to, int blocks) {
  // Block 1 goes from byte 60 to byte 68; the word before each block keeps what the image held,
  // here zero.
  for (int i = 0; i < blocks; ++i) std::memcpy(to + 64 * i + 4, from + 60 * i, 60);
}

}  // namespace

std::size_t RequiredBodySize(std::uint16_t type, std::uint32_t version) {
  switch (type) {
    case kRecordHeader:
    case kRecordInfo:
    case kRecordNote:
      return 252;
    case kRecordStock:
      // Version 2 is 252 + 3 x 60 + 64 = 496 bytes; the full blocks of version 3 add three words,
      // 508. Too small a number here would let the converter read past the body.
      return version == 0 ? 124 : version == 1 ? 252 : version == 2 ? 496 : 508;
    case kRecordTool:
      return version == 0 ? 124 : 252;
    case kRecordPlacement:
      return version < 3 ? 368 : 380;
    case kRecordIgnored1:
    case kRecordIgnored500:
      return 2;
    default:
      return 0;
  }
}

void ConvertStockRecord(std::uint32_t version, const std::uint8_t* body, StockRecord* out) {
  std::uint8_t image[StockImage::kSize] = {};
  switch (version) {
    case 0:
      std::memcpy(image, body, 72);
      // Only the two low bits of the first word are kept: 0x17 becomes 3. The material part is
      // filled from the settings by ReadRecords afterwards.
      PutLE32(image, GetLE32(image) & 3u);
      PutLE16(image + 6, 0);
      break;
    case 1:
      std::memcpy(image, body, 252);
      break;
    case 2:
      std::memcpy(image, body, 252);
      ExpandBlocks(body + 252, image + StockImage::kDims, 3);
      std::memcpy(image + StockImage::kReserved444, body + 432, 64);
      break;
    default:
      std::memcpy(image, body, StockImage::kSize);
      break;
  }
  ReadStockRecord(image, out);
  if (version == 0) {
    out->material.sizeCount = 0xFFFFFFFFu;
  } else if (version == 1) {
    // Values under 500 are taken as thousands: 58 becomes 58000, while 500 stays. Index 7 is left
    // out and keeps its value as read.
    for (int i : {0, 1, 2, 3, 4, 5, 6, 8})
      if (out->material.properties[i] < 500) out->material.properties[i] *= 1000;
  }
  // Older records carry no usable stock-dimension blocks: both take the defaults.
  if (version <= 1) ResetStockReferences(out, -1);
}

void ConvertToolRecord(std::uint32_t version, const std::uint8_t* body, ToolRecord* out) {
  std::uint8_t image[ToolImage::kSize] = {};
  if (version == 0) {
    std::memcpy(image, body, 48);  // id, use count, code, kind, direction, rotation
    std::memcpy(image + ToolImage::kToolSize, body + 56, 23);  // size name, 24 bytes: keep a NUL
    // Sizes and datums have their own places in the image, so each is moved separately; body bytes
    // 48 to 55 are not taken.
    std::memcpy(image + ToolImage::kToolSize + FabToolSizeImage::kSizes, body + 80, 8);
    std::memcpy(image + ToolImage::kToolSize + FabToolSizeImage::kDatumA, body + 88, 20);  // datums, in use
  } else {
    std::memcpy(image, body, ToolImage::kSize);
  }
  ReadToolRecord(image, out);
  out->outline = nullptr;
  out->outline2 = nullptr;
  // Must follow the reader, which puts the tool code into the record for the lookup.
  if (version == 0) SetToolTypeFromCode(out);
}

void ConvertPlacementRecord(std::uint32_t version, const std::uint8_t* body, PlacementRecord* out) {
  std::uint8_t image[PlacementImage::kSize] = {};
  if (version < 3) {
    std::memcpy(image, body, 28);
    ExpandBlocks(body + 28, image + PlacementImage::kStart, 3);
    std::memcpy(image + PlacementImage::kFlags, body + 208, 160);
  } else {
    std::memcpy(image, body, PlacementImage::kSize);
  }
  ReadPlacementRecord(image, out);
  if (version <= 3) {
    for (PlacementPoint* p : {&out->start, &out->end}) {
      // The field from bit 20 and the third offset are cleared together; the word's other bits
      // stay.
      p->refWord &= ~(static_cast<std::uint32_t>(RefCodeMask) << 20);
      p->offsets[2] = 0.0;
    }
  }
}

void SetToolTypeFromCode(ToolRecord* tool) {
  // A code that is not in the table keeps this fallback, with two dimensions.
  const OldToolType* type = &kUnknownTool;
  for (const OldToolType& t : kOldToolTypes)
    if (t.code == tool->toolCode) type = &t;
  std::memset(tool->tool.name, 0, sizeof tool->tool.name);
  std::memcpy(tool->tool.name, type->name, 15);
  // Code 20301 is 0x4F4D and has classes 3 and 1, which gives 0x13004F4D. A class must stay below
  // 16 to fit its four bits.
  tool->tool.shapeWord = (tool->toolCode & 0xFFFFu) | type->patternClass << 24 | type->outlineClass << 28;
  tool->tool.dimensionCount = type->dimensions;
}
