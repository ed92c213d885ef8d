// Byte images of the stock, tool, header, information and note records, field by field.
// Reserved areas are carried as read; the in-memory pointer slots never reach the bytes.
#include "records/document_records.h"

#include "records/byte_image.h"

// Moves the document's five stored records between fixed-offset little-endian byte images and
// plain structs, and defines the globals for the stock, header and information records. The
// functions work on whatever struct the caller passes and do not touch those globals themselves.
// Each reader has a writer that uses the same offsets, and nested materials, sizes, tools and
// points go through the readers and writers of their own records. Values are neither checked nor
// recomputed on the way, so an unchanged record keeps its reserved areas and its last word. A new
// field needs its offset, its read and its write changed together.
StockRecord gStock;
DocumentHeader gDocumentHeader;
DocumentInfo gDocumentInfo;

// The buffer must hold 508 bytes, because the last word is taken from offset 504 and no length is
// passed in.
void ReadStockRecord(const std::uint8_t* b, StockRecord* out) {
  using namespace StockImage;
  out->flags = GetLE32(b + kFlags);
  out->stockLibraryId = GetLE16(b + kLibraryId);
  out->zero6 = GetLE16(b + kZero6);
  out->thickness = GetLEF64(b + kThickness);
  out->length = GetLEF64(b + kLength);
  out->width = GetLEF64(b + kWidth);
  out->mass = GetLEF64(b + kMass);
  ReadVec3Image(b + kCentroid, &out->centroid);
  // Taken as stored, not worked out from the length and width read above, so a later change to the
  // blank leaves this value stale until it is set again.
  out->blankValue = GetLEI32(b + kBlankValue);
  out->reserved68 = GetLE32(b + kReserved68);
  ReadMaterialRecord(b + kMaterial, &out->material);
  ReadStockSizeEntry(b + kSizeEntry, &out->size);
  GetBytes(b + kReserved236, out->reserved236, sizeof out->reserved236);
  // The three points fill bytes 252 to 443, 64 bytes each: length at 252, width at 316, thickness
  // at 380. The step is the image size, not sizeof(PlacementPoint), which may include padding.
  for (int i = 0; i < 3; ++i) ReadPlacementPoint(b + kDims + PlacementPointImage::kSize * i, &out->dims[i]);
  GetBytes(b + kReserved444, out->reserved444, sizeof out->reserved444);
  out->lastWord = GetLE32(b + kLastWord);
}

// Every byte from 0 to 507 is covered by some field, so the buffer need not be cleared first.
void WriteStockRecord(const StockRecord* s, std::uint8_t* b) {
  using namespace StockImage;
  PutLE32(b + kFlags, s->flags);
  PutLE16(b + kLibraryId, s->stockLibraryId);
  PutLE16(b + kZero6, s->zero6);
  PutLEF64(b + kThickness, s->thickness);
  PutLEF64(b + kLength, s->length);
  PutLEF64(b + kWidth, s->width);
  PutLEF64(b + kMass, s->mass);
  WriteVec3Image(&s->centroid, b + kCentroid);
  PutLEI32(b + kBlankValue, s->blankValue);
  PutLE32(b + kReserved68, s->reserved68);
  WriteMaterialRecord(&s->material, b + kMaterial);
  WriteStockSizeEntry(&s->size, b + kSizeEntry);
  PutBytes(b + kReserved236, s->reserved236, sizeof s->reserved236);
  for (int i = 0; i < 3; ++i) WritePlacementPoint(&s->dims[i], b + kDims + PlacementPointImage::kSize * i);
  PutBytes(b + kReserved444, s->reserved444, sizeof s->reserved444);
  // Copied from the struct, not computed from the bytes just written, so it describes the record
  // as it was when this word was last set.
  PutLE32(b + kLastWord, s->lastWord);
}

// Fills every field of the target, so it may start out uninitialised. Pointers it already held are
// overwritten without being freed.
void ReadToolRecord(const std::uint8_t* b, ToolRecord* out) {
  using namespace ToolImage;
  out->id = GetLE32(b + kId);
  out->useCount = GetLEI32(b + kUseCount);
  out->toolCode = GetLE32(b + kToolCode);
  out->machineKind = GetLE32(b + kMachineKind);
  ReadVec3Image(b + kDirection, &out->direction);
  out->rotation = GetLEF64(b + kRotation);
  // The embedded tool takes bytes 48 to 91 and its size bytes 92 to 187, which ends exactly where
  // the two pointer slots begin.
  ReadFabricatorTool(b + kTool, &out->tool);
  ReadFabricatorToolSize(b + kToolSize, &out->size);
  out->outline = nullptr;  // a stored pointer means nothing in this process
  out->outline2 = nullptr;
  GetBytes(b + kReserved196, out->reserved196, sizeof out->reserved196);
  out->lastWord = GetLE32(b + kLastWord);
}

void WriteToolRecord(const ToolRecord* t, std::uint8_t* b) {
  using namespace ToolImage;
  PutLE32(b + kId, t->id);
  PutLEI32(b + kUseCount, t->useCount);
  PutLE32(b + kToolCode, t->toolCode);
  PutLE32(b + kMachineKind, t->machineKind);
  WriteVec3Image(&t->direction, b + kDirection);
  PutLEF64(b + kRotation, t->rotation);
  WriteFabricatorTool(&t->tool, b + kTool);
  WriteFabricatorToolSize(&t->size, b + kToolSize);
  // Each slot is four bytes in the image, whatever the width of a pointer in memory. Writing the
  // zeros also keeps old buffer contents out of bytes 188 to 195.
  PutLE32(b + kOutline, 0);
  PutLE32(b + kOutline2, 0);
  PutBytes(b + kReserved196, t->reserved196, sizeof t->reserved196);
  PutLE32(b + kLastWord, t->lastWord);
}

// Text fields are copied at their full array size, so bytes after a terminator survive a read and
// write, and no terminator is added where the image has none.
void ReadDocumentHeader(const std::uint8_t* b, DocumentHeader* out) {
  using namespace HeaderImage;
  GetBytes(b + kProductName, out->productName, sizeof out->productName);
  GetBytes(b + kProductVersion, out->productVersion, sizeof out->productVersion);
  GetBytes(b + kTitle, out->title, sizeof out->title);
  GetBytes(b + kDescription, out->description, sizeof out->description);
  GetBytes(b + kSeries, out->series, sizeof out->series);
  GetBytes(b + kNumber, out->number, sizeof out->number);
  GetBytes(b + kSheetSize, out->sheetSize, sizeof out->sheetSize);
  // With no terminator, code that treats this as a C string would run on into the word that
  // follows; use exactly two characters.
  GetBytes(b + kRevision, out->revision, sizeof out->revision);
  out->zero194 = GetLE16(b + kZero194);
  // This count and the next are only carried here; neither is compared with the lists in memory.
  out->toolCount = GetLE16(b + kToolCount);
  out->operationCount = GetLE16(b + kOperationCount);
  out->carriedWord = GetLE16(b + kCarriedWord);
  out->word202 = GetLE16(b + kWord202);
  // Offset 204 is not a multiple of eight. A compiler that aligns doubles to eight bytes pads the
  // struct before this field, so the image cannot simply be copied over the struct.
  out->snapSpacing = GetLEF64(b + kSnapSpacing);
  out->zero212 = GetLE32(b + kZero212);
  out->zero216 = GetLE32(b + kZero216);
  GetBytes(b + kEngineer, out->engineer, sizeof out->engineer);
  out->date = GetLE32(b + kDate);
  // The notes are not part of these 252 bytes, so they have to be attached after this call; a list
  // attached before it would be lost from the header.
  out->notes = nullptr;
  out->fileVersion = GetLE32(b + kFileVersion);
  out->lastWord = GetLE32(b + kLastWord);
}

void WriteDocumentHeader(const DocumentHeader* h, std::uint8_t* b) {
  using namespace HeaderImage;
  PutBytes(b + kProductName, h->productName, sizeof h->productName);
  PutBytes(b + kProductVersion, h->productVersion, sizeof h->productVersion);
  PutBytes(b + kTitle, h->title, sizeof h->title);
  PutBytes(b + kDescription, h->description, sizeof h->description);
  PutBytes(b + kSeries, h->series, sizeof h->series);
  PutBytes(b + kNumber, h->number, sizeof h->number);
  PutBytes(b + kSheetSize, h->sheetSize, sizeof h->sheetSize);
  PutBytes(b + kRevision, h->revision, sizeof h->revision);
  PutLE16(b + kZero194, h->zero194);
  PutLE16(b + kToolCount, h->toolCount);
  PutLE16(b + kOperationCount, h->operationCount);
  PutLE16(b + kCarriedWord, h->carriedWord);
  PutLE16(b + kWord202, h->word202);
  PutLEF64(b + kSnapSpacing, h->snapSpacing);
  PutLE32(b + kZero212, h->zero212);
  PutLE32(b + kZero216, h->zero216);
  PutBytes(b + kEngineer, h->engineer, sizeof h->engineer);
  PutLE32(b + kDate, h->date);
  PutLE32(b + kNotes, 0);
  PutLE32(b + kFileVersion, h->fileVersion);
  PutLE32(b + kLastWord, h->lastWord);
}

void ReadDocumentInfo(const std::uint8_t* b, DocumentInfo* out) {
  using namespace InfoImage;
  // Little-endian, so the first stored byte becomes the low one: the characters "B2" read as
  // 0x3242.
  out->revisionWord = GetLE16(b + kRevisionWord);
  out->word2 = GetLE16(b + kWord2);
  GetBytes(b + kText, out->text, sizeof out->text);
  // Each approval takes 20 bytes, a 16-byte name and then its date. The fourth starts at 132 + 60
  // = 192 and has its date at 208, so the block ends at 212, where the reserved area begins.
  for (int i = 0; i < 4; ++i) {
    const std::uint8_t* a = b + kApprovals + kApprovalStride * i;
    GetBytes(a, out->approvals[i].name, sizeof out->approvals[i].name);
    out->approvals[i].date = GetLE32(a + kApprovalDate);
  }
  GetBytes(b + kReserved212, out->reserved212, sizeof out->reserved212);
  out->lastWord = GetLE32(b + kLastWord);
}

// The revision word is written from this struct alone; nothing here brings it into line with the
// revision characters of the document header.
void WriteDocumentInfo(const DocumentInfo* info, std::uint8_t* b) {
  using namespace InfoImage;
  PutLE16(b + kRevisionWord, info->revisionWord);
  PutLE16(b + kWord2, info->word2);
  PutBytes(b + kText, info->text, sizeof info->text);
  for (int i = 0; i < 4; ++i) {
    std::uint8_t* a = b + kApprovals + kApprovalStride * i;
    PutBytes(a, info->approvals[i].name, sizeof info->approvals[i].name);
    PutLE32(a + kApprovalDate, info->approvals[i].date);
  }
  PutBytes(b + kReserved212, info->reserved212, sizeof info->reserved212);
  PutLE32(b + kLastWord, info->lastWord);
}

// All 248 text bytes are taken, including those after the NUL, and the flags fill the last four of
// the 252.
void ReadDocumentNote(const std::uint8_t* b, DocumentNote* out) {
  GetBytes(b + NoteImage::kText, out->text, sizeof out->text);
  out->flags = GetLE32(b + NoteImage::kFlags);
}

// The text is not measured or terminated here, so the caller must leave a NUL within the array and
// no unwanted bytes after it.
void WriteDocumentNote(const DocumentNote* n, std::uint8_t* b) {
  PutBytes(b + NoteImage::kText, n->text, sizeof n->text);
  PutLE32(b + NoteImage::kFlags, n->flags);
}
