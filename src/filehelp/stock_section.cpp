// Reading the stock section. Group sizes are 116 + 48 M bytes; M and N come from the file, so
// every step checks them against the bytes left instead of trusting them.
#include "filehelp/stock_section.h"

#include <cstring>

#include "records/byte_image.h"
#include "platform/window.h"
#include "filehelp/bounded_file.h"

namespace {

// Up to the first NUL or 31 bytes, then blanks to 31 and a NUL.
void PadName(char* name) {
  std::size_t n = 0;
  while (n < 31 && name[n] != '\0') ++n;
  std::memset(name + n, ' ', 31 - n);
  name[31] = '\0';
}

}  // namespace

int ReadMaterialRecord(BoundedFile* file, MaterialRecord* record) {
  std::uint8_t image[MaterialImage::kSize];
  if (!ReadExactly(file, image, sizeof image)) return 0;
  ReadMaterialRecord(image, record);
  PadName(record->material);
  PadName(record->alloy);
  return 1;
}

int ReadStockSizeEntry(BoundedFile* file, StockSizeEntry* entry) {
  std::uint8_t image[StockSizeImage::kSize];
  if (!ReadExactly(file, image, sizeof image)) return 0;
  ReadStockSizeEntry(image, entry);
  return 1;
}

void ReadFabricatorName(BoundedFile* file, char name[33]) {
  std::memset(name, 0, 33);
  if (!SeekTo(file, 28) || !ReadExactly(file, name, 32)) std::memset(name, 0, 33);
}

void ShowFabricatorName(BoundedFile* file, HWND control) {
  char name[33];
  ReadFabricatorName(file, name);
  SetWindowText(control, name);
}

void BeginStockSection(StockWalk* walk, BoundedFile* file, std::uint32_t offset) {
  *walk = StockWalk{file, 0, 0, 0, 0, true};
  std::uint8_t count[4];
  if (!SeekTo(file, offset) || !ReadExactly(file, count, 4)) return;
  walk->groupsLeft = GetLE32(count);
  walk->ended = false;
}

int NextMaterialGroup(StockWalk* walk, MaterialRecord* record) {
  if (walk->ended) return 0;
  if (walk->entriesLeft != 0) {
    // Skipping is bounded: the count was checked against the bytes left when it was read.
    SkipBytes(walk->file, static_cast<std::uint64_t>(walk->entriesLeft) * StockSizeImage::kSize);
    walk->entriesLeft = 0;
  }
  if (walk->groupsLeft == 0 || !ReadMaterialRecord(walk->file, record)) {
    walk->ended = true;
    return 0;
  }
  --walk->groupsLeft;
  walk->firstEntryPosition = walk->file->position;
  // A group that claims more entries than the file holds is cut to what is there, and it is
  // the last group: what follows its claimed end is not in the file.
  std::uint64_t present = BytesLeft(walk->file) / StockSizeImage::kSize;
  walk->entriesLeft = record->sizeCount;
  if (record->sizeCount > present) {
    walk->entriesLeft = static_cast<std::uint32_t>(present);
    walk->groupsLeft = 0;
  }
  return 1;
}

int NextStockSizeEntry(StockWalk* walk, StockSizeEntry* entry) {
  if (walk->entriesLeft == 0) return 0;
  std::uint64_t at = walk->file->position;
  if (!ReadStockSizeEntry(walk->file, entry)) {
    walk->entriesLeft = 0;
    walk->ended = true;
    return 0;
  }
  --walk->entriesLeft;
  walk->lastEntryPosition = at;
  return 1;
}

int ReadStockSizeEntryAt(BoundedFile* file, std::uint64_t position, StockSizeEntry* entry) {
  return SeekTo(file, position) && ReadStockSizeEntry(file, entry);
}
