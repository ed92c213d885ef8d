// Byte images of the stored records: every field at its stored offset, every record unchanged
// through a read and a write, pointer slots never taken from or written to the bytes.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "records/document_records.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Fills n bytes from a generator seeded by the caller, so a failing seed gives the same image on
// every run. Only the low 8 bits of each 32-bit draw are kept. The bytes need not form sensible
// values: an eight-byte field may hold a NaN pattern, so tests on these images compare bytes and
// not field values.
Bytes RandomImage(std::size_t n, unsigned seed) {
  std::mt19937 gen(seed);
  Bytes b(n);
  for (auto& c : b) c = static_cast<std::uint8_t>(gen());
  return b;
}

// Clears the four bytes a pointer takes in the stored image. The width is fixed by the format and
// does not follow the host's pointer size. The caller must keep offset + 4 within the image, as
// nothing here checks it.
void ZeroSlot(Bytes* b, std::size_t offset) { std::memset(b->data() + offset, 0, 4); }

// Reads an image into a record, writes that record to a second buffer and compares the two byte
// for byte. It proves that reader and writer agree with each other, not that a field sits at the
// right place: if both used the same wrong offset the bytes would still match. The field tables
// further down settle the offsets.
template <class R>
void ExpectRoundTrip(Bytes image, void (*read)(const std::uint8_t*, R*), void (*write)(const R*, std::uint8_t*)) {
  R rec;
  // The fill is there to be seen. A field the reader leaves unset keeps 0xCC and comes out as such
  // in the written bytes. It also requires R to be plain data, since memset would destroy anything
  // with a constructor or a virtual table.
  std::memset(&rec, 0xCC, sizeof rec);
  read(image.data(), &rec);
  // A different fill from the record's: a byte the writer skips stays 0xEE, so a mismatch showing
  // 0xCC points to the reader and one showing 0xEE to the writer.
  Bytes out(image.size(), 0xEE);
  write(&rec, out.data());
  EXPECT_EQ(image, out);
}

TEST(RecordImages, EveryRecordRoundTripsUnchanged) {
  // A skipped byte goes unnoticed when the random byte happens to equal the fill, a chance of
  // about 1 in 256. Over five seeds the same byte would have to match each time.
  for (unsigned seed = 1; seed <= 5; ++seed) {
    ExpectRoundTrip<StockRecord>(RandomImage(StockImage::kSize, seed), ReadStockRecord, WriteStockRecord);
    Bytes tool = RandomImage(ToolImage::kSize, seed);
    // The writer stores zeros in a pointer slot whatever the image held, so random bytes left here
    // could never come back equal. Clearing both slots first lets the rest of the record be
    // compared whole.
    ZeroSlot(&tool, ToolImage::kOutline);
    ZeroSlot(&tool, ToolImage::kOutline2);
    ExpectRoundTrip<ToolRecord>(tool, ReadToolRecord, WriteToolRecord);
    ExpectRoundTrip<PlacementRecord>(RandomImage(PlacementImage::kSize, seed), ReadPlacementRecord,
                                     WritePlacementRecord);
    ExpectRoundTrip<PlacementPoint>(RandomImage(PlacementPointImage::kSize, seed), ReadPlacementPoint,
                                    WritePlacementPoint);
    Bytes header = RandomImage(HeaderImage::kSize, seed);
    // The header's list pointer needs the same clearing as the tool's outlines. The other records
    // in this loop go through with every byte random, so their reserved bytes must survive as
    // well.
    ZeroSlot(&header, HeaderImage::kNotes);
    ExpectRoundTrip<DocumentHeader>(header, ReadDocumentHeader, WriteDocumentHeader);
    ExpectRoundTrip<DocumentInfo>(RandomImage(InfoImage::kSize, seed), ReadDocumentInfo, WriteDocumentInfo);
    ExpectRoundTrip<DocumentNote>(RandomImage(NoteImage::kSize, seed), ReadDocumentNote, WriteDocumentNote);
    ExpectRoundTrip<FabricatorTool>(RandomImage(FabToolImage::kSize, seed), ReadFabricatorTool,
                                    WriteFabricatorTool);
    ExpectRoundTrip<FabricatorToolSize>(RandomImage(FabToolSizeImage::kSize, seed), ReadFabricatorToolSize,
                                        WriteFabricatorToolSize);
    ExpectRoundTrip<MaterialRecord>(RandomImage(MaterialImage::kSize, seed), ReadMaterialRecord,
                                    WriteMaterialRecord);
    ExpectRoundTrip<StockSizeEntry>(RandomImage(StockSizeImage::kSize, seed), ReadStockSizeEntry,
                                    WriteStockSizeEntry);
  }
}

// Checks both directions separately, which the round trip cannot do with its slots already
// cleared. The slots in these images stay random, so a reader that copied them would almost surely
// give a non-null pointer.
TEST(RecordImages, PointerSlotsAreNeitherReadNorWritten) {
  Bytes tool = RandomImage(ToolImage::kSize, 9);
  ToolRecord t;
  ReadToolRecord(tool.data(), &t);
  EXPECT_EQ(t.outline, nullptr);
  EXPECT_EQ(t.outline2, nullptr);
  // Any non-null address will do, and the record's own is at hand. It is never followed as a curve
  // here; it only has to differ from zero, so that a writer copying the pointer would be caught.
  t.outline = reinterpret_cast<Curve3D*>(&t);
  t.outline2 = reinterpret_cast<Curve3D*>(&t);
  Bytes out(ToolImage::kSize, 0xEE);
  WriteToolRecord(&t, out.data());
  // Runs from the first outline slot up to the reserved bytes that follow, so both slots are
  // covered in one pass. Zero can come neither from the 0xEE fill nor from a copied address; the
  // index is printed to show which byte failed.
  for (std::size_t i = ToolImage::kOutline; i < ToolImage::kReserved196; ++i) EXPECT_EQ(out[i], 0) << i;

  Bytes header = RandomImage(HeaderImage::kSize, 9);
  DocumentHeader h;
  ReadDocumentHeader(header.data(), &h);
  EXPECT_EQ(h.notes, nullptr);
  h.notes = reinterpret_cast<List*>(&h);
  Bytes hout(HeaderImage::kSize, 0xEE);
  WriteDocumentHeader(&h, hout.data());
  // The slot ends where the file version starts, so the loop takes its bounds from the two offsets
  // and needs no width of its own.
  for (std::size_t i = HeaderImage::kNotes; i < HeaderImage::kFileVersion; ++i) EXPECT_EQ(hout[i], 0) << i;
}

// One stored field: where it sits, how wide it is, and how to read it back from the record.
struct FieldCase {
  const char* name;
  std::size_t offset;
  int width;  // 2, 4 or 8 (an f64), or a text field's byte count
  // Tested before width, so an f64 must set it: width 8 alone would fall through to the text case
  // and place a single byte.
  bool isDouble;
  // A double can carry the result of every case exactly, as a 32-bit integer fits well within its
  // 53 bits of precision. One signature therefore serves integers, text bytes and f64 fields.
  std::function<double(const std::uint8_t*)> field;  // parses an image and returns the field
};

// Stores the value in the image without using the writer, so the reader is tested on its own. It
// copies with memcpy because fields need not be aligned: the placement's start offset x is an f64
// at 44, which is not a multiple of 8.
void PlaceValue(Bytes* b, const FieldCase& c, double value) {
  std::uint8_t* p = b->data() + c.offset;
  if (c.isDouble) {
    std::memcpy(p, &value, 8);
  } else if (c.width == 2) {
    auto v = static_cast<std::uint16_t>(value);
    std::memcpy(p, &v, 2);
  } else if (c.width == 4) {
    auto v = static_cast<std::uint32_t>(value);
    std::memcpy(p, &v, 4);
  } else {
    // Every width other than 2 and 4 ends here. A text field is therefore listed with width 1 in
    // the tables, whatever its real length, because 2 or 4 would place an integer.
    p[0] = static_cast<std::uint8_t>(value);  // first byte of a text field
  }
}

// Tests one field at a time: place a value at the stated offset, parse the whole image, and expect
// that value in the named field.
void RunFieldTable(std::size_t imageSize, const std::vector<FieldCase>& table) {
  for (const auto& c : table) {
    // A fresh zeroed image for each case leaves the placed value as the only non-zero bytes, so a
    // field read from elsewhere gives 0 and fails.
    Bytes b(imageSize, 0);
    // Values are chosen to expose wrong widths and signs. An f64 at 8 gets 1242.5, which is exact
    // in binary, so equality can be tested without a tolerance. A four-byte field at 4 gets
    // 0xA5A50004; its top bit is set, so a signed field would turn negative as a double, which is
    // why the tables pass such fields through uint32_t first. 0xBEEF likewise has the top bit of
    // its 16 set.
    const double value = c.isDouble ? 1234.5 + static_cast<double>(c.offset) : (c.width == 2 ? 0xBEEF : (c.width == 4 ? 0xA5A50000u + c.offset : 'Q'));
    PlaceValue(&b, c, value);
    EXPECT_EQ(c.field(b.data()), value) << c.name << " at " << c.offset;
  }
}

template <class R>
R Parse(const std::uint8_t* b, void (*read)(const std::uint8_t*, R*)) {
  R r;
  // Zero is never an expected value in the tables, so a field the reader does not set fails every
  // time instead of depending on what the stack held.
  std::memset(&r, 0, sizeof r);
  read(b, &r);
  return r;
}

// Offsets here are literal numbers and not the constants of the image structs, so changing a
// constant by mistake fails this test even though the round trip would still pass.
TEST(RecordImages, StockFieldsSitAtTheirOffsets) {
  // Parses the whole image again on each call. The table's lambdas hold this one by reference,
  // which is sound because the table is used up before the test returns.
  auto S = [](const std::uint8_t* b) { return Parse<StockRecord>(b, ReadStockRecord); };
  // The three dimension blocks are 64 bytes each, starting at 252, 316 and 380 and ending at 444.
  // Within a block the reference word is at +4, the primary reference at +8, the offsets from +16
  // and the bend shifts from +40, so the z shift of the third is 380 + 56 = 436. The material
  // properties are four-byte entries from 136: density is entry 7 at 164 and the gauge system
  // entry 11 at 180.
  RunFieldTable(508, {
      {"flags", 0, 4, false, [&](auto b) { return double(S(b).flags); }},
      {"library id", 4, 2, false, [&](auto b) { return double(S(b).stockLibraryId); }},
      {"thickness", 8, 8, true, [&](auto b) { return S(b).thickness; }},
      {"length", 16, 8, true, [&](auto b) { return S(b).length; }},
      {"width", 24, 8, true, [&](auto b) { return S(b).width; }},
      {"mass", 32, 8, true, [&](auto b) { return S(b).mass; }},
      {"centroid z", 56, 8, true, [&](auto b) { return S(b).centroid.z; }},
      {"blank value", 64, 4, false, [&](auto b) { return double(std::uint32_t(S(b).blankValue)); }},
      {"material", 72, 1, false, [&](auto b) { return double(S(b).material.material[0]); }},
      {"alloy", 104, 1, false, [&](auto b) { return double(S(b).material.alloy[0]); }},
      {"density", 136 + 4 * 7, 4, false, [&](auto b) { return double(S(b).material.properties[MatDensity]); }},
      {"gauge system", 180, 4, false, [&](auto b) { return double(S(b).material.properties[MatGaugeSystem]); }},
      {"group size count", 184, 4, false, [&](auto b) { return double(S(b).material.sizeCount); }},
      {"nominal thickness", 188, 4, false, [&](auto b) { return double(S(b).size.nominalThickness); }},
      {"d1", 192, 4, false, [&](auto b) { return double(S(b).size.d1); }},
      {"d2", 196, 4, false, [&](auto b) { return double(S(b).size.d2); }},
      {"value per sq ft", 200, 4, false, [&](auto b) { return double(S(b).size.valuePerSqFt); }},
      {"description", 204, 1, false, [&](auto b) { return double(S(b).size.description[0]); }},
      {"reserved 236", 236, 1, false, [&](auto b) { return double(S(b).reserved236[0]); }},
      {"length block word", 256, 4, false, [&](auto b) { return double(S(b).dims[0].refWord); }},
      {"width block primary", 316 + 8, 4, false, [&](auto b) { return double(S(b).dims[1].primaryRef); }},
      {"width block offset y", 316 + 24, 8, true, [&](auto b) { return S(b).dims[1].offsets[1]; }},
      {"thickness block shift z", 380 + 56, 8, true, [&](auto b) { return S(b).dims[2].bendShifts[2]; }},
      {"reserved 444", 444, 1, false, [&](auto b) { return double(S(b).reserved444[0]); }},
      {"last word", 504, 4, false, [&](auto b) { return double(S(b).lastWord); }},
  });
}

TEST(RecordImages, ToolFieldsSitAtTheirOffsets) {
  auto T = [](const std::uint8_t* b) { return Parse<ToolRecord>(b, ReadToolRecord); };
  // Array entries are checked away from the start to fix their spacing: size value 5 is at 124 + 4
  // * 5 = 144, and datum A follows at 148, which puts its y at 152. The two outline slots have no
  // row, since the reader never takes a value from them.
  RunFieldTable(252, {
      {"id", 0, 4, false, [&](auto b) { return double(T(b).id); }},
      {"use count", 4, 4, false, [&](auto b) { return double(std::uint32_t(T(b).useCount)); }},
      {"tool code", 8, 4, false, [&](auto b) { return double(T(b).toolCode); }},
      {"machine kind", 12, 4, false, [&](auto b) { return double(T(b).machineKind); }},
      {"direction x", 16, 8, true, [&](auto b) { return T(b).direction.x; }},
      {"direction z", 32, 8, true, [&](auto b) { return T(b).direction.z; }},
      {"rotation", 40, 8, true, [&](auto b) { return T(b).rotation; }},
      {"type name", 48, 1, false, [&](auto b) { return double(T(b).tool.name[0]); }},
      {"shape word", 80, 4, false, [&](auto b) { return double(T(b).tool.shapeWord); }},
      {"dimension count", 84, 4, false, [&](auto b) { return double(T(b).tool.dimensionCount); }},
      {"size count", 88, 4, false, [&](auto b) { return double(T(b).tool.sizeCount); }},
      {"size name", 92, 1, false, [&](auto b) { return double(T(b).size.name[0]); }},
      {"size value 0", 124, 4, false, [&](auto b) { return double(std::uint32_t(T(b).size.sizes[0])); }},
      {"size value 5", 144, 4, false, [&](auto b) { return double(std::uint32_t(T(b).size.sizes[5])); }},
      {"datum A y", 152, 4, false, [&](auto b) { return double(std::uint32_t(T(b).size.datumA[1])); }},
      {"datum B x", 156, 4, false, [&](auto b) { return double(std::uint32_t(T(b).size.datumB[0])); }},
      {"datum in use", 164, 4, false, [&](auto b) { return double(T(b).size.datumInUse); }},
      {"size reserved", 168, 1, false, [&](auto b) { return double(T(b).size.reserved[0]); }},
      {"reserved 196", 196, 1, false, [&](auto b) { return double(T(b).reserved196[0]); }},
      {"last word", 248, 4, false, [&](auto b) { return double(T(b).lastWord); }},
  });
}

TEST(RecordImages, PlacementFieldsSitAtTheirOffsets) {
  auto P = [](const std::uint8_t* b) { return Parse<PlacementRecord>(b, ReadPlacementRecord); };
  // The start, end and third points begin at 28, 92 and 156 and use the same 64-byte layout as the
  // stock's dimension blocks. The third ends at 220, where the flags begin, so a change in the
  // size of a point would move every later field.
  RunFieldTable(380, {
      {"pattern kind", 0, 2, false, [&](auto b) { return double(P(b).patternKind); }},
      {"pattern sub-kind", 2, 2, false, [&](auto b) { return double(P(b).patternSubKind); }},
      {"tool id", 4, 4, false, [&](auto b) { return double(P(b).toolId); }},
      {"operation id", 8, 4, false, [&](auto b) { return double(P(b).operationId); }},
      {"name", 12, 1, false, [&](auto b) { return double(P(b).name[0]); }},
      {"start resolved", 28, 4, false, [&](auto b) { return double(P(b).start.resolved); }},
      {"start word", 32, 4, false, [&](auto b) { return double(P(b).start.refWord); }},
      {"start primary", 36, 4, false, [&](auto b) { return double(P(b).start.primaryRef); }},
      {"start alternate", 40, 4, false, [&](auto b) { return double(P(b).start.alternateRef); }},
      {"start offset x", 44, 8, true, [&](auto b) { return P(b).start.offsets[0]; }},
      {"start shift z", 28 + 56, 8, true, [&](auto b) { return P(b).start.bendShifts[2]; }},
      {"end word", 96, 4, false, [&](auto b) { return double(P(b).end.refWord); }},
      {"end offset y", 92 + 24, 8, true, [&](auto b) { return P(b).end.offsets[1]; }},
      {"third primary", 164, 4, false, [&](auto b) { return double(P(b).third.primaryRef); }},
      {"flags", 220, 4, false, [&](auto b) { return double(P(b).flags); }},
      {"start x", 224, 8, true, [&](auto b) { return P(b).startPos.x; }},
      {"end y", 256, 8, true, [&](auto b) { return P(b).endPos.y; }},
      {"direction z", 288, 8, true, [&](auto b) { return P(b).direction.z; }},
      {"rotation", 296, 8, true, [&](auto b) { return P(b).rotation; }},
      {"reserved 304", 304, 4, false, [&](auto b) { return double(P(b).reserved304); }},
      {"pattern word", 308, 4, false, [&](auto b) { return double(P(b).patternWord); }},
      {"u spacing", 312, 8, true, [&](auto b) { return P(b).uSpacing; }},
      {"v spacing", 320, 8, true, [&](auto b) { return P(b).vSpacing; }},
      {"pattern extra", 328, 4, false, [&](auto b) { return double(P(b).patternExtra); }},
      {"k factor", 332, 4, false, [&](auto b) { return double(P(b).kFactor); }},
      {"reserved 336", 336, 1, false, [&](auto b) { return double(P(b).reserved336[0]); }},
  });
}

TEST(RecordImages, HeaderInfoAndNoteFieldsSitAtTheirOffsets) {
  auto H = [](const std::uint8_t* b) { return Parse<DocumentHeader>(b, ReadDocumentHeader); };
  // Several neighbours are only two bytes wide, from the tool count at 196 to the word at 202. A
  // reader taking four bytes for one of them would also pick up the next, which the 0xBEEF placed
  // there would reveal in the row of that neighbour.
  RunFieldTable(252, {
      {"product name", 0, 1, false, [&](auto b) { return double(H(b).productName[0]); }},
      {"product version", 12, 1, false, [&](auto b) { return double(H(b).productVersion[0]); }},
      {"title", 20, 1, false, [&](auto b) { return double(H(b).title[0]); }},
      {"description", 40, 1, false, [&](auto b) { return double(H(b).description[0]); }},
      {"series", 168, 1, false, [&](auto b) { return double(H(b).series[0]); }},
      {"number", 180, 1, false, [&](auto b) { return double(H(b).number[0]); }},
      {"sheet size", 188, 1, false, [&](auto b) { return double(H(b).sheetSize[0]); }},
      {"revision", 192, 1, false, [&](auto b) { return double(H(b).revision[0]); }},
      {"tool count", 196, 2, false, [&](auto b) { return double(H(b).toolCount); }},
      {"operation count", 198, 2, false, [&](auto b) { return double(H(b).operationCount); }},
      {"carried word", 200, 2, false, [&](auto b) { return double(H(b).carriedWord); }},
      {"word 202", 202, 2, false, [&](auto b) { return double(H(b).word202); }},
      {"snap spacing", 204, 8, true, [&](auto b) { return H(b).snapSpacing; }},
      {"word 216", 216, 4, false, [&](auto b) { return double(H(b).zero216); }},
      {"engineer", 220, 1, false, [&](auto b) { return double(H(b).engineer[0]); }},
      {"date", 236, 4, false, [&](auto b) { return double(H(b).date); }},
      {"file version", 244, 4, false, [&](auto b) { return double(H(b).fileVersion); }},
      {"last word", 248, 4, false, [&](auto b) { return double(H(b).lastWord); }},
  });
  auto I = [](const std::uint8_t* b) { return Parse<DocumentInfo>(b, ReadDocumentInfo); };
  // Each approval takes 20 bytes, a name and then a date at +16. From 132 the four names fall at
  // 132, 152, 172 and 192 and the dates at 148, 168, 188 and 208. Indexing by the enumerators also
  // fixes their order in the file.
  RunFieldTable(252, {
      {"revision word", 0, 2, false, [&](auto b) { return double(I(b).revisionWord); }},
      {"text", 4, 1, false, [&](auto b) { return double(I(b).text[0]); }},
      {"drawn", 132, 1, false, [&](auto b) { return double(I(b).approvals[ApprovalDrawn].name[0]); }},
      {"drawn date", 148, 4, false, [&](auto b) { return double(I(b).approvals[ApprovalDrawn].date); }},
      {"checked", 152, 1, false, [&](auto b) { return double(I(b).approvals[ApprovalChecked].name[0]); }},
      {"checked date", 168, 4, false, [&](auto b) { return double(I(b).approvals[ApprovalChecked].date); }},
      {"approved", 172, 1, false, [&](auto b) { return double(I(b).approvals[ApprovalApproved].name[0]); }},
      {"approved date", 188, 4, false, [&](auto b) { return double(I(b).approvals[ApprovalApproved].date); }},
      {"quality", 192, 1, false, [&](auto b) { return double(I(b).approvals[ApprovalQuality].name[0]); }},
      {"quality date", 208, 4, false, [&](auto b) { return double(I(b).approvals[ApprovalQuality].date); }},
      {"last word", 248, 4, false, [&](auto b) { return double(I(b).lastWord); }},
  });
  auto N = [](const std::uint8_t* b) { return Parse<DocumentNote>(b, ReadDocumentNote); };
  RunFieldTable(252, {
      {"text", 0, 1, false, [&](auto b) { return double(N(b).text[0]); }},
      {"flags", 248, 4, false, [&](auto b) { return double(N(b).flags); }},
  });
}

// The field tables place integers in the host's own byte order, so they cannot tell which order
// the format has. Here each byte is set by hand, least significant first, and the values must come
// out the same on any host.
TEST(RecordImages, MultiByteFieldsAreLittleEndian) {
  Bytes b(PlacementImage::kSize, 0);
  b[8] = 0x20;  // operation id 0x00004E20 = 20000
  b[9] = 0x4E;
  // The start point is at 28, its reference word at +4 and that word's highest byte at +3, so this
  // is byte 35. Read in the opposite order the word would be 0x00000083.
  b[28 + 4 + 3] = 0x83;  // end-style word's top byte on the start point
  const double one = 1.0;
  std::uint64_t bits;
  std::memcpy(&bits, &one, 8);
  // Shifting picks the bytes by significance and not by their place in memory. The bits of 1.0 are
  // 0x3FF0000000000000, so the first six bytes are 0, byte 230 gets 0xF0 and byte 231 gets 0x3F.
  for (int i = 0; i < 8; ++i) b[224 + i] = static_cast<std::uint8_t>(bits >> (8 * i));
  PlacementRecord r = Parse<PlacementRecord>(b.data(), ReadPlacementRecord);
  EXPECT_EQ(r.operationId, 20000u);
  EXPECT_EQ(r.start.refWord, 0x83000000u);
  EXPECT_EQ(r.startPos.x, 1.0);
}

}  // namespace
