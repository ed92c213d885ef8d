// The document's stored records: stock, tool, header, information and design note, as plain
// in-memory structs (pointers only here), with their byte images exactly as the operations file holds them.
#pragma once
#include <cstddef>
#include <cstdint>

#include "records/fab_records.h"
#include "records/placement_record.h"
#include "kernel/vec.h"

struct Curve3D;
struct List;

// Machine kinds: bits 12 to 15 of a tool's kind word.
inline constexpr std::uint32_t MachineKindMask = 0xF000u;
inline constexpr std::uint32_t MachineBrake = 0x2000u;
inline constexpr std::uint32_t MachinePunch = 0x3000u;
inline constexpr std::uint32_t MachineDrill = 0x7000u;

// Stock flags.
inline constexpr std::uint32_t StockSpecified = 0x1u;      // a stock has been chosen; a part is open
inline constexpr std::uint32_t StockModelOutOfDate = 0x2u;  // a rebuild is due

// Indices of the stock's material properties (MaterialRecord::properties).
enum : int {
  MatUltimateStrength = 0,  // x 1000 of the value the mechanical report prints
  MatYieldStrength = 3,     // x 1000
  MatElasticModulus = 4,    // x 1000
  MatDensity = 7,           // x 10000
  MatKFactor = 9,           // default K factor x 10000
  MatPrice = 10,            // used when the size entry has no per-square-foot value
  MatGaugeSystem = 11,      // 0 none, 1 steel, 2 non-ferrous
};

// Stock dimension blocks of the stock record.
enum : int { StockDimLength = 0, StockDimWidth = 1, StockDimThickness = 2 };

struct StockRecord {
  std::uint32_t flags;
  std::uint16_t stockLibraryId;  // 20001 to 20005
  std::uint16_t zero6;
  double thickness;  // actual thickness
  double length;     // blank X
  double width;      // blank Y
  double mass;       // of the part, from the mass properties
  Vec3 centroid;
  std::int32_t blankValue;  // per-square-foot value x X x Y / 144, truncated
  std::uint32_t reserved68;
  MaterialRecord material;  // material, alloy, properties, number of size entries of the group
  StockSizeEntry size;      // the chosen size
  std::uint8_t reserved236[16];  // kept as read
  PlacementPoint dims[3];        // stock dimension references: length, width, thickness
  std::uint8_t reserved444[60];  // kept as read
  std::uint32_t lastWord;        // the file's record checksum in its upper 16 bits
};

struct ToolRecord {
  std::uint32_t id;  // calendar time at creation with its 16-bit halves swapped
  std::int32_t useCount;
  std::uint32_t toolCode;     // 20202 to 20406
  std::uint32_t machineKind;  // MachineBrake, MachinePunch, MachineDrill in bits 12-15
  Vec3 direction;             // unit vector along which the tool works
  double rotation;            // degrees
  FabricatorTool tool;
  FabricatorToolSize size;
  Curve3D* outline;   // in memory only; 0 in the file
  Curve3D* outline2;  // in memory only; copies clear it
  std::uint8_t reserved196[52];
  std::uint32_t lastWord;
};

struct DocumentHeader {
  char productName[12];
  char productVersion[8];
  char title[20];
  char description[128];
  char series[12];
  char number[8];
  char sheetSize[4];
  char revision[2];  // two bytes, not terminated
  std::uint16_t zero194;
  std::uint16_t toolCount;       // at the last stamp
  std::uint16_t operationCount;  // at the last stamp
  std::uint16_t carriedWord;     // carried from the last header read into the next new one
  std::uint16_t word202;         // 515
  double snapSpacing;
  std::uint32_t zero212;
  std::uint32_t zero216;
  char engineer[16];
  std::uint32_t date;  // MS-DOS date in the low 16 bits
  List* notes;         // the NoteList; in memory only, 0 in the file
  std::uint32_t fileVersion;
  std::uint32_t lastWord;
};

enum : int { ApprovalDrawn = 0, ApprovalChecked, ApprovalApproved, ApprovalQuality };
struct DocumentApproval {
  char name[16];
  std::uint32_t date;  // MS-DOS date
};

struct DocumentInfo {
  std::uint16_t revisionWord;  // the header's revision characters as one word
  std::uint16_t word2;
  char text[128];
  DocumentApproval approvals[4];  // drawn, checked, approved, quality assurance
  std::uint8_t reserved212[36];
  std::uint32_t lastWord;
};

struct DocumentNote {
  char text[248];  // CR LF line breaks, NUL-terminated
  std::uint32_t flags;
};

namespace StockImage {
inline constexpr std::size_t kFlags = 0, kLibraryId = 4, kZero6 = 6, kThickness = 8, kLength = 16, kWidth = 24,
                             kMass = 32, kCentroid = 40, kBlankValue = 64, kReserved68 = 68, kMaterial = 72,
                             kSizeEntry = 188, kReserved236 = 236, kDims = 252, kReserved444 = 444,
                             kLastWord = 504, kSize = 508;
}
namespace ToolImage {
inline constexpr std::size_t kId = 0, kUseCount = 4, kToolCode = 8, kMachineKind = 12, kDirection = 16,
                             kRotation = 40, kTool = 48, kToolSize = 92, kOutline = 188, kOutline2 = 192,
                             kReserved196 = 196, kLastWord = 248, kSize = 252;
}
namespace HeaderImage {
inline constexpr std::size_t kProductName = 0, kProductVersion = 12, kTitle = 20, kDescription = 40, kSeries = 168,
                             kNumber = 180, kSheetSize = 188, kRevision = 192, kZero194 = 194, kToolCount = 196,
                             kOperationCount = 198, kCarriedWord = 200, kWord202 = 202, kSnapSpacing = 204,
                             kZero212 = 212, kZero216 = 216, kEngineer = 220, kDate = 236, kNotes = 240,
                             kFileVersion = 244, kLastWord = 248, kSize = 252;
}
namespace InfoImage {
inline constexpr std::size_t kRevisionWord = 0, kWord2 = 2, kText = 4, kApprovals = 132, kApprovalStride = 20,
                             kApprovalDate = 16, kReserved212 = 212, kLastWord = 248, kSize = 252;
}
namespace NoteImage {
inline constexpr std::size_t kText = 0, kFlags = 248, kSize = 252;
}

static_assert(StockImage::kMaterial + MaterialImage::kSize == StockImage::kSizeEntry &&
              StockImage::kSizeEntry + StockSizeImage::kSize == StockImage::kReserved236 &&
              StockImage::kReserved236 + sizeof(StockRecord::reserved236) == StockImage::kDims &&
              StockImage::kDims + 3 * PlacementPointImage::kSize == StockImage::kReserved444 &&
              StockImage::kReserved444 + sizeof(StockRecord::reserved444) == StockImage::kLastWord &&
              StockImage::kLastWord + 4 == StockImage::kSize && StockImage::kSize == 508);
static_assert(ToolImage::kTool + FabToolImage::kSize == ToolImage::kToolSize &&
              ToolImage::kToolSize + FabToolSizeImage::kSize == ToolImage::kOutline &&
              ToolImage::kReserved196 + sizeof(ToolRecord::reserved196) == ToolImage::kLastWord &&
              ToolImage::kLastWord + 4 == ToolImage::kSize && ToolImage::kSize == 252);
static_assert(HeaderImage::kDescription + sizeof(DocumentHeader::description) == HeaderImage::kSeries &&
              HeaderImage::kRevision + sizeof(DocumentHeader::revision) == HeaderImage::kZero194 &&
              HeaderImage::kSnapSpacing + 8 == HeaderImage::kZero212 &&
              HeaderImage::kEngineer + sizeof(DocumentHeader::engineer) == HeaderImage::kDate &&
              HeaderImage::kLastWord + 4 == HeaderImage::kSize && HeaderImage::kSize == 252);
static_assert(InfoImage::kText + sizeof(DocumentInfo::text) == InfoImage::kApprovals &&
              InfoImage::kApprovals + 4 * InfoImage::kApprovalStride == InfoImage::kReserved212 &&
              InfoImage::kReserved212 + sizeof(DocumentInfo::reserved212) == InfoImage::kLastWord &&
              InfoImage::kSize == 252);
static_assert(sizeof(DocumentNote::text) == NoteImage::kFlags && NoteImage::kFlags + 4 == NoteImage::kSize);

// Readers take exactly kSize bytes; writers fill exactly kSize bytes. The pointer slots of the
// tool record and the header are written as 0; reading sets them to null.
void ReadStockRecord(const std::uint8_t* bytes, StockRecord* out);
void WriteStockRecord(const StockRecord* stock, std::uint8_t* bytes);
void ReadToolRecord(const std::uint8_t* bytes, ToolRecord* out);
void WriteToolRecord(const ToolRecord* tool, std::uint8_t* bytes);
void ReadDocumentHeader(const std::uint8_t* bytes, DocumentHeader* out);
void WriteDocumentHeader(const DocumentHeader* header, std::uint8_t* bytes);
void ReadDocumentInfo(const std::uint8_t* bytes, DocumentInfo* out);
void WriteDocumentInfo(const DocumentInfo* info, std::uint8_t* bytes);
void ReadDocumentNote(const std::uint8_t* bytes, DocumentNote* out);
void WriteDocumentNote(const DocumentNote* note, std::uint8_t* bytes);

// The document's records (one document at a time).
extern StockRecord gStock;
extern DocumentHeader gDocumentHeader;
extern DocumentInfo gDocumentInfo;
