// libFuzzer target: any bytes as the fabricator file, read as the program and the stock
// libraries read it (machine and tool tables, every size, the whole stock section).
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "document/fabricator.h"
#include "settings/directories.h"
#include "filehelp/bounded_file.h"
#include "filehelp/stock_section.h"

namespace {

std::string gPath;

void Setup() {
  UseFuzzSettings();
  gPath = FuzzDirectory() + "/fuzzed.fab";
  std::snprintf(gDirectories.fabricator, sizeof gDirectories.fabricator, "%s", FuzzDirectory().c_str());
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
}

void ReadEverything() {
  if (!LoadFabricator()) return;
  for (std::uint32_t kind : {0x2000u, 0x3000u, 0x7000u, 0x5000u}) {
    if (!LoadFabTools(kind)) continue;
    const FabricatorTool* tool;
    for (std::uint32_t i = 0; GetFabTool(i, &tool); ++i) {
      if (!SelectFabTool(tool->shapeWord & 0xFFFF)) continue;
      FabricatorToolSize size;
      // A damaged count is cut to the sizes present, so this ends after at most the file's size / 96.
      for (std::uint32_t s = 0; ReadFabToolSize(s, &size); ++s) {
      }
    }
  }
  BoundedFile* f = OpenFileForReading(gPath.c_str());
  if (!f) return;
  StockWalk walk;
  BeginStockSection(&walk, f, gFab.stockSectionOffset);
  MaterialRecord m;
  StockSizeEntry e;
  while (NextMaterialGroup(&walk, &m))
    while (NextStockSizeEntry(&walk, &e)) {
    }
  char name[33];
  ReadFabricatorName(f, name);
  CloseBoundedFile(f);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  if (!WriteFuzzInput(gPath, data, size)) return 0;
  QuietMessageBoxes();
  ResetFabricatorState();
  std::string vendor = "Fuzzed fabricator";
  vendor.resize(kVendorNameLength, ' ');
  vendor += gPath.substr(gPath.rfind('/') + 1);
  std::snprintf(gFab.vendor, sizeof gFab.vendor, "%s", vendor.c_str());
  ReadEverything();
  ResetFabricatorState();
  return 0;
}
