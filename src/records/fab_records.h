// The fabricator file's tool and stock records that the document's tool and stock records embed:
// plain in-memory structs, and their byte images (little-endian, packed) read and written field by field.
#pragma once
#include <cstddef>
#include <cstdint>

// A tool type of a machine.
struct FabricatorTool {
  char name[32];                 // type name, Windows-1252, NUL-padded (not always terminated)
  std::uint32_t shapeWord;       // bits 0-15 tool code, 24-27 pattern and offset class, 28-30 outline class
  std::uint32_t dimensionCount;  // how many size values are the tool's dimensions
  std::uint32_t sizeCount;       // number of sizes the fabricator lists for the type
};

// One size of a tool type; lengths in ten-thousandths of an inch.
struct FabricatorToolSize {
  char name[32];
  std::int32_t sizes[6];
  std::int32_t datumA[2];  // x, y
  std::int32_t datumB[2];
  std::uint32_t datumInUse;  // 0 standard, 1 A, 2 B; written by the system
  std::uint8_t reserved[20];
};

// A material group's head in the fabricator's stock section; copied whole into the stock record.
struct MaterialRecord {
  char material[32];
  char alloy[32];
  std::uint32_t properties[12];  // see the stock record for their meaning and scale
  std::uint32_t sizeCount;       // number of size entries of the group
};

// One stock size of a material group.
struct StockSizeEntry {
  std::uint32_t nominalThickness;  // ten-thousandths of an inch
  std::uint32_t d1;                // whole inches, pairs with the blank length X (0: not limited)
  std::uint32_t d2;                // whole inches, pairs with the blank width Y
  std::uint32_t valuePerSqFt;
  char description[32];
};

// Field offsets of the byte images.
namespace FabToolImage {
inline constexpr std::size_t kName = 0, kShapeWord = 32, kDimensionCount = 36, kSizeCount = 40, kSize = 44;
}
namespace FabToolSizeImage {
inline constexpr std::size_t kName = 0, kSizes = 32, kDatumA = 56, kDatumB = 64, kDatumInUse = 72, kReserved = 76,
                             kSize = 96;
}
namespace MaterialImage {
inline constexpr std::size_t kMaterial = 0, kAlloy = 32, kProperties = 64, kSizeCount = 112, kSize = 116;
}
namespace StockSizeImage {
inline constexpr std::size_t kNominalThickness = 0, kD1 = 4, kD2 = 8, kValuePerSqFt = 12, kDescription = 16,
                             kSize = 48;
}

static_assert(FabToolImage::kShapeWord == sizeof(FabricatorTool::name) && FabToolImage::kSizeCount + 4 == FabToolImage::kSize);
static_assert(FabToolSizeImage::kSizes + 6 * 4 == FabToolSizeImage::kDatumA &&
              FabToolSizeImage::kDatumB + 8 == FabToolSizeImage::kDatumInUse &&
              FabToolSizeImage::kReserved + sizeof(FabricatorToolSize::reserved) == FabToolSizeImage::kSize);
static_assert(MaterialImage::kProperties + 12 * 4 == MaterialImage::kSizeCount &&
              MaterialImage::kSizeCount + 4 == MaterialImage::kSize && MaterialImage::kSize == 116);
static_assert(StockSizeImage::kDescription + sizeof(StockSizeEntry::description) == StockSizeImage::kSize &&
              StockSizeImage::kSize == 48);

// Readers take exactly kSize bytes; writers fill exactly kSize bytes.
void ReadFabricatorTool(const std::uint8_t* bytes, FabricatorTool* out);
void WriteFabricatorTool(const FabricatorTool* tool, std::uint8_t* bytes);
void ReadFabricatorToolSize(const std::uint8_t* bytes, FabricatorToolSize* out);
void WriteFabricatorToolSize(const FabricatorToolSize* size, std::uint8_t* bytes);
void ReadMaterialRecord(const std::uint8_t* bytes, MaterialRecord* out);
void WriteMaterialRecord(const MaterialRecord* material, std::uint8_t* bytes);
void ReadStockSizeEntry(const std::uint8_t* bytes, StockSizeEntry* out);
void WriteStockSizeEntry(const StockSizeEntry* entry, std::uint8_t* bytes);
