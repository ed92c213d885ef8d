// Byte images of the fabricator tool, tool-size, material and stock-size records.
// Field by field, little-endian, so that no in-memory padding or alignment reaches a file.
#include "records/fab_records.h"

#include "records/byte_image.h"

// Converts the tool, tool-size, material and stock-size records between memory and their packed
// images of 44, 96, 116 and 48 bytes. The stock and tool records of the document call these
// functions with a pointer to the embedded image, so offsets here count from the start of the
// nested record. Readers and writers mirror each other field by field, and the names are copied as
// full 32-byte arrays, which may lack a terminator.
void ReadFabricatorTool(const std::uint8_t* b, FabricatorTool* out) {
  using namespace FabToolImage;
  GetBytes(b + kName, out->name, sizeof out->name);
  out->shapeWord = GetLE32(b + kShapeWord);
  out->dimensionCount = GetLE32(b + kDimensionCount);
  out->sizeCount = GetLE32(b + kSizeCount);
}

void WriteFabricatorTool(const FabricatorTool* t, std::uint8_t* b) {
  using namespace FabToolImage;
  PutBytes(b + kName, t->name, sizeof t->name);
  PutLE32(b + kShapeWord, t->shapeWord);
  PutLE32(b + kDimensionCount, t->dimensionCount);
  PutLE32(b + kSizeCount, t->sizeCount);
}

void ReadFabricatorToolSize(const std::uint8_t* b, FabricatorToolSize* out) {
  using namespace FabToolSizeImage;
  GetBytes(b + kName, out->name, sizeof out->name);
  // Signed 32-bit values at offsets 32 to 52. All six are read, even when the tool type's
  // dimension count says fewer are dimensions.
  for (int i = 0; i < 6; ++i) out->sizes[i] = GetLEI32(b + kSizes + 4 * i);
  // One pass takes x for both datums and the next takes y, but in the image each datum is a
  // contiguous pair: A at 56 and 60, B at 64 and 68.
  for (int i = 0; i < 2; ++i) {
    out->datumA[i] = GetLEI32(b + kDatumA + 4 * i);
    out->datumB[i] = GetLEI32(b + kDatumB + 4 * i);
  }
  out->datumInUse = GetLE32(b + kDatumInUse);
  GetBytes(b + kReserved, out->reserved, sizeof out->reserved);
}

void WriteFabricatorToolSize(const FabricatorToolSize* s, std::uint8_t* b) {
  using namespace FabToolSizeImage;
  PutBytes(b + kName, s->name, sizeof s->name);
  for (int i = 0; i < 6; ++i) PutLEI32(b + kSizes + 4 * i, s->sizes[i]);
  for (int i = 0; i < 2; ++i) {
    PutLEI32(b + kDatumA + 4 * i, s->datumA[i]);
    PutLEI32(b + kDatumB + 4 * i, s->datumB[i]);
  }
  PutLE32(b + kDatumInUse, s->datumInUse);
  // Carried bytes complete the 96, so the tool record's next field starts right after them.
  PutBytes(b + kReserved, s->reserved, sizeof s->reserved);
}

void ReadMaterialRecord(const std::uint8_t* b, MaterialRecord* out) {
  using namespace MaterialImage;
  GetBytes(b + kMaterial, out->material, sizeof out->material);
  GetBytes(b + kAlloy, out->alloy, sizeof out->alloy);
  // Raw scaled integers; no scale is applied here. Property 9, for example, is read from 64 + 36 =
  // 100.
  for (int i = 0; i < 12; ++i) out->properties[i] = GetLE32(b + kProperties + 4 * i);
  out->sizeCount = GetLE32(b + kSizeCount);
}

void WriteMaterialRecord(const MaterialRecord* m, std::uint8_t* b) {
  using namespace MaterialImage;
  PutBytes(b + kMaterial, m->material, sizeof m->material);
  PutBytes(b + kAlloy, m->alloy, sizeof m->alloy);
  for (int i = 0; i < 12; ++i) PutLE32(b + kProperties + 4 * i, m->properties[i]);
  PutLE32(b + kSizeCount, m->sizeCount);
}

// Thickness stays in ten-thousandths of an inch while d1 and d2 stay in whole inches, so callers
// must convert before comparing them.
void ReadStockSizeEntry(const std::uint8_t* b, StockSizeEntry* out) {
  using namespace StockSizeImage;
  out->nominalThickness = GetLE32(b + kNominalThickness);
  out->d1 = GetLE32(b + kD1);
  out->d2 = GetLE32(b + kD2);
  out->valuePerSqFt = GetLE32(b + kValuePerSqFt);
  GetBytes(b + kDescription, out->description, sizeof out->description);
}

void WriteStockSizeEntry(const StockSizeEntry* e, std::uint8_t* b) {
  using namespace StockSizeImage;
  PutLE32(b + kNominalThickness, e->nominalThickness);
  PutLE32(b + kD1, e->d1);
  PutLE32(b + kD2, e->d2);
  PutLE32(b + kValuePerSqFt, e->valuePerSqFt);
  PutBytes(b + kDescription, e->description, sizeof e->description);
}
