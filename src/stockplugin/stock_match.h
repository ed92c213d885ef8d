// Matching a part's stock against the fabricator's inventory: the closest material group and
// the closest stocked size, by integer scores where lower is closer.
#pragma once
#include <cstdint>
#include <string>

#include "records/document_records.h"
#include "platform/types.h"

// 0 for the same material and alloy; 0x80000000 for another material name; 0x40000000 plus the
// weighted differences of properties 0 to 7 for another alloy. Saturates at 0xFFFFFFFF.
std::uint32_t ScoreMaterial(const MaterialRecord& requested, const MaterialRecord& candidate);
// 40960 per ten-thousandth of thickness apart, 256 per square inch the blank misses when it does
// not fit the candidate either way round, and the difference of the stock areas. Saturates.
std::uint32_t ScoreStockSize(const StockSizeEntry& candidate, const StockSizeEntry& requested, double widthY,
                             double lengthX);
// The fabricator's group closest to the requested one (groups without entries are passed over;
// once a group of the same material name is seen only those are scored) into *out, and the file
// position of its first entry; nothing is copied when no group was scored. 1 on an exact
// material and alloy match.
int FindClosestMaterial(HWND owner, const MaterialRecord& requested, const StockSizeEntry& requestedEntry,
                        MaterialRecord* out, std::uint32_t stockSectionOffset, std::uint64_t* firstEntryPosition);

// The check's verdict on a part's stock.
enum : int {
  kStockStocked = 0,         // stocked as it is
  kStockNoMaterial = 1,      // no group of the same material and alloy
  kStockOtherThickness = 2,  // the closest size has another thickness
  kStockOtherSize = 3,       // the closest size has the same thickness, other dimensions
};

// The check of a part's stock without the question: the status, the proposed stock (the
// record with the closest material part and size entry) and the message naming what is missing.
// 0 when the fabricator file does not open.
struct StockVerdict {
  int status;
  StockRecord proposal;
  std::string message;
};
int JudgeStock(const StockRecord& record, std::uint32_t stockSectionOffset, std::uint32_t units,
               StockVerdict* verdict);
