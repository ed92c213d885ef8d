// Conversion of older operations-file records, on bodies built byte by byte at the offsets of
// each version's layout, so that the expected results do not come from the converters.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "records/byte_image.h"
#include "document/opsfile_convert.h"
#include "records/placement_record.h"

namespace {

// Feeds hand-built record bodies of several versions to the stock, tool and placement converters
// and checks the fields of the resulting current records. Each case starts from a zeroed body of
// the size its version needs, writes little-endian values at literal offsets, converts, and
// compares. Bytes left unwritten stay zero, so a field read from a wrong offset shows up as zero
// or as a neighbour's value. The target records are declared without initial values, so an
// expected zero or null has to be written by the converter.
std::vector<std::uint8_t> Body(std::size_t n) { return std::vector<std::uint8_t>(n, 0); }

// Types 100, 300 and 400 have the body sizes used below for stock, tool and placement records. The
// step from version 2 to 3 adds 12 bytes to stock (496 to 508) and to placements (368 to 380), one
// 4-byte word for each of three blocks.
TEST(OpsfileConvert, RequiredBodySizes) {
  struct Case {
    std::uint16_t type;
    std::uint32_t version;
    std::size_t size;
  } cases[] = {
      {0, 0, 252},   {10, 2, 252},  {200, 3, 252}, {100, 0, 124}, {100, 1, 252}, {100, 2, 496}, {100, 3, 508},
      {300, 0, 124}, {300, 1, 252}, {300, 3, 252}, {400, 0, 368}, {400, 2, 368}, {400, 3, 380}, {1, 3, 2},
      {500, 0, 2},   {700, 3, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(RequiredBodySize(c.type, c.version), c.size) << c.type << " v" << c.version;
}

TEST(OpsfileConvert, StockVersionZeroKeepsTheFirstSeventyTwoBytes) {
  auto b = Body(124);
  PutLE32(b.data(), 0xFFFFFFF3u);  // flags: only bits 0 and 1 stay
  PutLE16(b.data() + 4, 20001);
  // This value is there to be dropped: the two bytes after the library id must come out as zero
  // whatever the body holds.
  PutLE16(b.data() + 6, 0x1234);
  PutLEF64(b.data() + 8, 0.0598);
  PutLEF64(b.data() + 16, 10.0);
  PutLEF64(b.data() + 24, 8.0);
  PutLEI32(b.data() + 64, 4800);
  // The filler would show up in the material name if the converter read beyond byte 71. Those
  // fields must come out empty instead.
  std::memset(b.data() + 72, 'Z', 50);  // not used in version 0
  StockRecord s;
  ConvertStockRecord(0, b.data(), &s);
  EXPECT_EQ(s.flags, 3u);
  EXPECT_EQ(s.stockLibraryId, 20001);
  EXPECT_EQ(s.zero6, 0);
  EXPECT_EQ(s.thickness, 0.0598);
  EXPECT_EQ(s.blankValue, 4800);
  EXPECT_EQ(s.material.sizeCount, 0xFFFFFFFFu);
  EXPECT_EQ(s.material.material[0], '\0');
  EXPECT_EQ(s.size.nominalThickness, 0u);
  // The stock-dimension blocks take their defaults, as for version 1.
  EXPECT_EQ(s.dims[0].refWord, 0x41u);
  EXPECT_EQ(s.dims[0].primaryRef, 4u);
  EXPECT_EQ(s.dims[0].alternateRef, 3u);
  EXPECT_EQ(s.dims[0].offsets[0], 10.0);
  // Each axis has its own 10-bit field in the word, so the same code 0x41 moves up by 10 bits per
  // block and is 0x10400 here. The default offsets come from the body: 10.0 and 8.0 from bytes 16
  // and 24, and the thickness for the third.
  EXPECT_EQ(s.dims[1].refWord, 0x41u << 10);
  EXPECT_EQ(s.dims[1].offsets[1], 8.0);
  EXPECT_EQ(s.dims[2].refWord, 0x41u << 20);
  EXPECT_EQ(s.dims[2].primaryRef, 1u);
  EXPECT_EQ(s.dims[2].offsets[2], 0.0598);
}

TEST(OpsfileConvert, StockVersionOneScalesSmallPropertiesAndResetsBlocks) {
  auto b = Body(252);
  PutLE32(b.data(), 1);
  PutLEF64(b.data() + 16, 12.0);
  const std::uint32_t props[12] = {70, 499, 500, 42, 0, 13, 1, 85, 2, 3300, 250, 2};
  for (int i = 0; i < 12; ++i) PutLE32(b.data() + 136 + 4 * i, props[i]);
  StockRecord s;
  ConvertStockRecord(1, b.data(), &s);
  // Nonzero values below 500 are multiplied by 1000, so 499 becomes 499000 while 500 and 0 stay.
  // Entries 7, 10 and 11 are exempt: 85, 250 and 2 are small too, yet must come through unchanged.
  const std::uint32_t expected[12] = {70000, 499000, 500, 42000, 0, 13000, 1000, 85, 2000, 3300, 250, 2};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(s.material.properties[i], expected[i]) << "property " << i;
  EXPECT_EQ(s.dims[0].refWord, 0x41u);
  EXPECT_EQ(s.dims[0].offsets[0], 12.0);
}

TEST(OpsfileConvert, StockVersionTwoBlocksWithoutTheirFirstWord) {
  auto b = Body(496);
  PutLE32(b.data(), 1);
  for (int k = 0; k < 3; ++k) {
    std::uint8_t* block = b.data() + 252 + 60 * k;  // refWord, primary, alternate, offsets, shifts
    PutLE32(block, 0x100u + k);
    PutLE32(block + 4, 20000u + k);
    // The offset written moves with the block, byte 12 in the first, 20 in the second and 28 in
    // the third. A wrong stride or a mixed-up axis then gives a wrong number instead of a chance
    // match.
    PutLEF64(block + 12 + 8 * k, 1.5 + k);
    PutLEF64(block + 36, -2.0 - k);
  }
  // Three blocks of 60 bytes from 252 end at 432. In the current layout they take 64 bytes each
  // and end at 444, so what follows has to move by 12 bytes.
  PutLE32(b.data() + 432, 0xCAFEu);  // reserved 444
  StockRecord s;
  ConvertStockRecord(2, b.data(), &s);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(s.dims[k].resolved, 0u);
    EXPECT_EQ(s.dims[k].refWord, 0x100u + k);
    EXPECT_EQ(s.dims[k].primaryRef, 20000u + k);
    EXPECT_EQ(s.dims[k].offsets[k], 1.5 + k);
    EXPECT_EQ(s.dims[k].bendShifts[0], -2.0 - k);
  }
  EXPECT_EQ(GetLE32(s.reserved444), 0xCAFEu);
}

TEST(OpsfileConvert, StockVersionThreeIsTakenAsItIs) {
  auto b = Body(508);
  PutLE32(b.data(), 1);
  // In this version the block starts with the resolved word, and refWord follows at 256. The
  // defaults of version 1 would have set primaryRef to 4, so the zero shows that they were not
  // applied.
  PutLE32(b.data() + 252, 7);
  PutLE32(b.data() + 256, 0x41u);
  StockRecord s;
  ConvertStockRecord(3, b.data(), &s);
  EXPECT_EQ(s.dims[0].resolved, 7u);
  EXPECT_EQ(s.dims[0].primaryRef, 0u) << "no defaults for the current layout";
}

TEST(OpsfileConvert, ToolVersionZeroLayoutAndTypeTable) {
  struct Row {
    std::uint32_t code;
    const char* name;
    std::uint32_t pattern, outline, dims;
  } rows[] = {
      {20202, "Drill          ", 0, 0, 1}, {20207, "Standard tap   ", 0, 0, 1}, {20300, "Round punch    ", 0, 0, 1},
      {20301, "Square punch   ", 3, 1, 2}, {20302, "Oval punch     ", 2, 2, 2}, {20303, "Rect. punch    ", 3, 1, 2},
      {20304, "Single D punch ", 0, 5, 2}, {20306, "Hexagon punch  ", 0, 3, 1}, {20307, "Custom punch   ", 1, 4, 2},
      {20308, "Radius punch   ", 0, 6, 2}, {20400, "Angle brake    ", 2, 1, 2}, {20401, "Gooseneck      ", 2, 1, 2},
      {20402, "Flattening     ", 2, 1, 2}, {20403, "Hemming        ", 2, 1, 2}, {20404, "Offset brake   ", 2, 1, 2},
      {20305, "UNKNOWN TOOL   ", 0, 0, 2}, {12345, "UNKNOWN TOOL   ", 0, 0, 2},
  };
  for (const Row& r : rows) {
    auto b = Body(124);
    PutLE32(b.data(), 0x11112222u);
    PutLEI32(b.data() + 4, 3);
    PutLE32(b.data() + 8, r.code);
    PutLE32(b.data() + 12, 0x3000);
    PutLEF64(b.data() + 32, -1.0);  // direction z
    PutLEF64(b.data() + 40, 45.0);
    // The 24 bytes hold no terminator, and the sizes follow directly at byte 80. The converter has
    // to end the text itself, or reading the name would run on past the field.
    std::memset(b.data() + 56, 'S', 24);  // a size name that fills its field
    PutLEI32(b.data() + 80, 2500);
    PutLEI32(b.data() + 84, 1250);
    PutLEI32(b.data() + 88, 10);
    PutLEI32(b.data() + 92, 20);
    PutLEI32(b.data() + 96, 30);
    PutLEI32(b.data() + 100, 40);
    PutLE32(b.data() + 104, 1);
    ToolRecord t;
    ConvertToolRecord(0, b.data(), &t);
    EXPECT_EQ(t.id, 0x11112222u);
    EXPECT_EQ(t.useCount, 3);
    EXPECT_EQ(t.machineKind, 0x3000u);
    EXPECT_EQ(t.direction.z, -1.0);
    EXPECT_EQ(t.rotation, 45.0);
    EXPECT_EQ(std::string(t.size.name), std::string(23, 'S')) << "cut to 23 characters and a NUL";
    EXPECT_EQ(t.size.sizes[0], 2500);
    EXPECT_EQ(t.size.sizes[1], 1250);
    EXPECT_EQ(t.size.sizes[2], 0);
    EXPECT_EQ(t.size.datumA[0], 10);
    EXPECT_EQ(t.size.datumA[1], 20);
    EXPECT_EQ(t.size.datumB[0], 30);
    EXPECT_EQ(t.size.datumB[1], 40);
    EXPECT_EQ(t.size.datumInUse, 1u);
    EXPECT_EQ(t.tool.sizeCount, 0u);
    EXPECT_STREQ(t.tool.name, r.name) << r.code;
    // The low 16 bits carry the type code, bits 24 and up the pattern and bits 28 and up the
    // outline. For the square punch, 20301 is 0x4F4D, so pattern 3 and outline 1 give 0x13004F4D.
    // Codes missing from the table get zero for both.
    EXPECT_EQ(t.tool.shapeWord, (r.code & 0xFFFF) | r.pattern << 24 | r.outline << 28) << r.code;
    EXPECT_EQ(t.tool.dimensionCount, r.dims) << r.code;
    EXPECT_EQ(t.outline, nullptr);
  }
}

TEST(OpsfileConvert, ToolOfLaterVersionsHasNoOutline) {
  auto b = Body(252);
  PutLE32(b.data() + 8, 20300);
  // These stored words must not reach the record's pointers, since an address from a file means
  // nothing in the running program.
  PutLE32(b.data() + 188, 0xDEADBEEFu);
  PutLE32(b.data() + 192, 0xDEADBEEFu);
  std::memcpy(b.data() + 48, "Round punch", 11);
  ToolRecord t;
  ConvertToolRecord(2, b.data(), &t);
  EXPECT_EQ(t.outline, nullptr);
  EXPECT_EQ(t.outline2, nullptr);
  EXPECT_STREQ(t.tool.name, "Round punch");
}

TEST(OpsfileConvert, OldPlacementBlocksAndTheClearedThirdAxis) {
  for (std::uint32_t version : {0u, 2u, 3u}) {
    std::size_t n = version < 3 ? 368 : 380;
    // Before version 3 a block has no leading word, so its stride is 60 and refWord comes first;
    // from version 3 on it is 64 with 4 bytes to skip. Three blocks from byte 28 thus end at 208
    // or 220, where the tail starts, and the offsets within the tail are the same for both.
    std::size_t blocks = 28, stride = version < 3 ? 60 : 64, skip = version < 3 ? 0 : 4;
    std::size_t tail = version < 3 ? 208 : 220;
    auto b = Body(n);
    PutLE16(b.data(), 3);
    PutLE32(b.data() + 4, 0x5A5A0001u);
    PutLE32(b.data() + 8, 20004);
    std::memcpy(b.data() + 12, "QX20004", 7);
    for (int k = 0; k < 3; ++k) {
      std::uint8_t* p = b.data() + blocks + stride * k + skip;  // from refWord on
      PutLE32(p, 0x3FF00000u | 0x52u | (0x41u << 10));         // a third-axis code and X, Y codes
      PutLE32(p + 4, 20001);
      PutLEF64(p + 12, 1.0);
      PutLEF64(p + 20, 2.0);
      PutLEF64(p + 28, 3.0);  // third offset
    }
    PutLE32(b.data() + tail, 1);                 // flags: disabled
    PutLEF64(b.data() + tail + 4 + 16, 0.06);    // start z
    PutLEF64(b.data() + tail + 52 + 16, -1.0);   // direction z
    PutLE32(b.data() + tail + 88, 0x00020003u);  // pattern word
    PutLE32(b.data() + tail + 112, 4000);        // K factor
    PlacementRecord p;
    ConvertPlacementRecord(version, b.data(), &p);
    EXPECT_EQ(p.patternKind, 3);
    EXPECT_EQ(p.toolId, 0x5A5A0001u);
    EXPECT_EQ(p.operationId, 20004u);
    EXPECT_STREQ(p.name, "QX20004");
    const PlacementPoint* pts[3] = {&p.start, &p.end, &p.third};
    for (int k = 0; k < 3; ++k) {
      EXPECT_EQ(pts[k]->primaryRef, 20001u) << version << " " << k;
      EXPECT_EQ(pts[k]->offsets[0], 1.0);
      EXPECT_EQ(pts[k]->offsets[1], 2.0);
      bool cleared = k < 2;  // start and end lose their third axis, up to version 3
      // Clearing removes bits 20 to 29, so 0x3FF10452 becomes 0x10452 and the X and Y codes
      // survive. The third offset goes to zero along with its code, while the third point keeps
      // both.
      EXPECT_EQ(pts[k]->refWord, cleared ? 0x52u | 0x41u << 10 : 0x3FF00000u | 0x52u | 0x41u << 10) << version << " " << k;
      EXPECT_EQ(pts[k]->offsets[2], cleared ? 0.0 : 3.0) << version << " " << k;
    }
    EXPECT_EQ(p.flags, 1u);
    EXPECT_EQ(p.startPos.z, 0.06);
    EXPECT_EQ(p.direction.z, -1.0);
    EXPECT_EQ(p.patternWord, 0x00020003u);
    EXPECT_EQ(p.kFactor, 4000u);
  }
}

}  // namespace
