// The fabricator file's stock section: material groups, each a MaterialRecord and its size
// entries. Readers for the program and the stock libraries, with a walk bounded by the file.
#pragma once
#include <cstdint>

#include "records/fab_records.h"
#include "platform/types.h"

struct BoundedFile;

// 1 when the 116 bytes were read; the two names are then blank-padded to 31 characters with a
// terminating NUL (a name ends at its first NUL, or after 31 characters).
int ReadMaterialRecord(BoundedFile* file, MaterialRecord* record);
// 1 when the 48 bytes were read.
int ReadStockSizeEntry(BoundedFile* file, StockSizeEntry* entry);
// The fabricator's name at header offset 28 into 33 bytes, always NUL-terminated; empty when it
// could not be read.
void ReadFabricatorName(BoundedFile* file, char name[33]);
// Reads the fabricator's name and shows it in a static control.
void ShowFabricatorName(BoundedFile* file, HWND control);

// A walk over the groups. Counts from the file are bounded by the bytes present: the walk ends
// at the first short read, so a damaged or overstated count can neither loop nor run past the file.
struct StockWalk {
  BoundedFile* file;
  std::uint32_t groupsLeft;      // groups still to read
  std::uint32_t entriesLeft;     // entries of the current group still to read or skip
  std::uint64_t firstEntryPosition;  // file position of the current group's first entry
  std::uint64_t lastEntryPosition;   // file position of the entry NextStockSizeEntry returned last
  bool ended;
};

// Seeks to the section and reads its group count; a section that cannot be read has no groups.
void BeginStockSection(StockWalk* walk, BoundedFile* file, std::uint32_t offset);
// Skips what is left of the current group and reads the next group's record; 0 at the end.
int NextMaterialGroup(StockWalk* walk, MaterialRecord* record);
// The current group's next entry; 0 at the group's end or when the file ends.
int NextStockSizeEntry(StockWalk* walk, StockSizeEntry* entry);
// The entry at a file position remembered from the walk (a list's item data).
int ReadStockSizeEntryAt(BoundedFile* file, std::uint64_t position, StockSizeEntry* entry);
