// Reading the fabricator file. Every count read from the file is checked against the bytes
// present, so a truncated or damaged file ends the reading instead of looping or running past it.
#include "document/fabricator.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/bitarray.h"
#include "records/document_records.h"
#include "kernel/alloc.h"
#include "platform/msgbox.h"
#include "settings/settings_links.h"
#include "platform/resource.h"
#include "settings/directories.h"
#include "settings/store.h"
#include "filehelp/bounded_file.h"
#include "resources/message_ids.h"

FabricatorState gFab = {};

namespace {

BoundedFile gInvalidMarker = {};

constexpr UINT kWarningTitle = 496;
constexpr std::uint32_t kVendorsSection = 1504;
constexpr std::uint32_t kVendorKey = 1505;

bool Usable(BoundedFile* f) { return f && f != kFabFileInvalid; }

void ShowCannotFind(const std::string& path) {
  char format[512];
  char title[64];
  LoadString(nullptr, kCannotFindFabricatorText, format, sizeof format);
  LoadString(nullptr, kWarningTitle, title, sizeof title);
  std::string text(format);
  std::size_t at = text.find("%s");
  if (at != std::string::npos) text.replace(at, 2, path);
  MessageBox(gSettingsLinks.frameWindow ? gSettingsLinks.frameWindow() : nullptr, text.c_str(), title, MB_OK | MB_ICONEXCLAMATION);
}

// The file name of the Vendor setting: from character 32 on; empty when the value is shorter.
std::string VendorFileName() {
  std::size_t n = strnlen(gFab.vendor, kVendorSize);
  return n > kVendorNameLength ? std::string(gFab.vendor + kVendorNameLength, n - kVendorNameLength) : std::string();
}

void FreeToolTable() {
  for (FabToolEntry& t : gFab.tools) {
    FreeMemory(t.record);
    t = FabToolEntry{nullptr, 0};
  }
  gFab.toolCount = 0;
  gFab.toolKind = 0;
  gFab.selectedTool = -1;
}

void CloseSizeFile() {
  CloseFabricatorFile(gFab.sizeFile);
  gFab.sizeFile = nullptr;
  gFab.sizeFileOpen = false;
}

const FabMachineEntry* FindMachine(std::uint32_t kind) {
  for (const FabMachineEntry& m : gFab.machines) {
    if (!m.record) break;
    if ((m.record->kind & MachineKindMask) == kind) return &m;
  }
  return nullptr;
}

bool ReadU32(BoundedFile* f, std::uint32_t* v) {
  std::uint8_t b[4];
  if (!ReadExactly(f, b, 4)) return false;
  *v = static_cast<std::uint32_t>(b[0]) | static_cast<std::uint32_t>(b[1]) << 8 |
       static_cast<std::uint32_t>(b[2]) << 16 | static_cast<std::uint32_t>(b[3]) << 24;
  return true;
}

// Reads a tool type's record and passes its sizes. False when the file ends first: the sizes
// a count claims must all be present.
bool ReadToolAndSkipSizes(BoundedFile* f, FabricatorTool* tool, std::uint64_t* firstSize) {
  if (!ReadFabTool(f, tool)) return false;
  *firstSize = f->position;
  return SkipBytes(f, static_cast<std::uint64_t>(tool->sizeCount) * FabToolSizeImage::kSize);
}

}  // namespace

BoundedFile* const kFabFileInvalid = &gInvalidMarker;

void ResetFabricatorState() {
  CloseSizeFile();
  FreeFabTools();
  FreeFabMachines();
  gFab = FabricatorState{};
  gFab.selectedTool = -1;
}

void ReadVendorSetting() {
  std::memset(gFab.vendor, 0, sizeof gFab.vendor);
  GetStrSetting(kVendorsSection, kVendorKey, "", gFab.vendor, kVendorSize, 0);
  gFab.vendor[kVendorSize] = '\0';
}

int DoFabricatorOptions() { return 2; }

BoundedFile* OpenFabricatorFile() {
  if (strnlen(gFab.vendor, kVendorSize) < 2) return nullptr;
  char dir[512] = "";
  if (!GetFabricatorDir(dir, sizeof dir)) dir[0] = '\0';
  std::string path = JoinPath(dir, VendorFileName().c_str());
  BoundedFile* f = VendorFileName().empty() ? nullptr : OpenFileForReading(path.c_str());
  if (!f) {
    ShowCannotFind(path);
    return kFabFileInvalid;
  }
  return f;
}

void CloseFabricatorFile(BoundedFile* file) {
  if (Usable(file)) CloseBoundedFile(file);
}

bool ReadFabHeader(BoundedFile* file, FabricatorHeader* out) {
  std::uint8_t image[kFabricatorHeaderSize];
  if (!Usable(file) || !ReadExactly(file, image, sizeof image)) return false;
  ReadFabricatorHeaderImage(image, out);
  return true;
}

bool ReadFabMachine(BoundedFile* file, FabricatorMachine* out) {
  std::uint8_t image[kFabricatorMachineSize];
  if (!Usable(file) || !ReadExactly(file, image, sizeof image)) return false;
  ReadFabricatorMachineImage(image, out);
  return true;
}

bool ReadFabTool(BoundedFile* file, FabricatorTool* out) {
  std::uint8_t image[FabToolImage::kSize];
  if (!Usable(file) || !ReadExactly(file, image, sizeof image)) return false;
  ReadFabricatorTool(image, out);
  // Sizes are compared over the first dimension-count values, of which a size has six.
  out->dimensionCount = std::min<std::uint32_t>(out->dimensionCount, 6);
  return true;
}

void ReadFabRates(const FabricatorHeader* header, std::uint8_t out[38]) {
  std::memcpy(out, header->rates, kRateBlockSize);
  DescrambleRates(out, kRateBlockSize);
}

int LoadFabricator() {
  BoundedFile* f = OpenFabricatorFile();
  if (f == kFabFileInvalid) return 0;
  FreeFabMachines();
  std::memset(&gFab.header, 0, sizeof gFab.header);
  gFab.stockSectionOffset = 0;
  if (!f) return 1;  // no fabricator chosen: no machines

  // A header or machine table that ends early leaves the machines read so far and no stock
  // section (its offset is then the end of the file, where the library finds no groups).
  bool whole = ReadFabHeader(f, &gFab.header);
  if (!whole) std::memset(&gFab.header, 0, sizeof gFab.header);
  int kept = 0;
  for (std::uint32_t i = 0; whole && i < gFab.header.machineCount; ++i) {
    FabricatorMachine machine;
    if (!ReadFabMachine(f, &machine)) {
      whole = false;
      break;
    }
    // Only nine fit the table, but every machine is passed so that the stock section is found
    // where it really begins.
    if (kept < kMaxFabMachines) {
      auto* record = static_cast<FabricatorMachine*>(AllocMemory(sizeof(FabricatorMachine)));
      if (!record) {
        whole = false;
        break;
      }
      *record = machine;
      record->kind = MachineClass(machine);
      gFab.machines[kept++] = FabMachineEntry{record, f->position};
    }
    std::uint32_t toolCount = 0;
    whole = ReadU32(f, &toolCount);
    for (std::uint32_t t = 0; whole && t < toolCount; ++t) {
      FabricatorTool tool;
      std::uint64_t firstSize;
      whole = ReadToolAndSkipSizes(f, &tool, &firstSize);
    }
  }
  std::uint64_t end = whole ? f->position : f->size;
  gFab.stockSectionOffset = static_cast<std::uint32_t>(std::min<std::uint64_t>(end, UINT32_MAX));
  CloseFabricatorFile(f);
  return 1;
}

void FreeFabMachines() {
  for (FabMachineEntry& m : gFab.machines) {
    FreeMemory(m.record);
    m = FabMachineEntry{nullptr, 0};
  }
}

int GetFabMachine(std::uint32_t machineKind, FabricatorMachine* out) {
  const FabMachineEntry* m = FindMachine(machineKind & MachineKindMask);
  if (!m) return 0;
  if (out) *out = *m->record;
  return 1;
}

int LoadFabTools(std::uint32_t machineKind) {
  std::uint32_t kind = machineKind & MachineKindMask;
  const FabMachineEntry* m = FindMachine(kind);
  if (!m) {
    FreeFabTools();
    return 0;
  }
  BoundedFile* f = OpenFabricatorFile();
  if (!Usable(f)) return 0;
  FreeFabTools();
  std::uint32_t count = 0;
  if (SeekTo(f, m->toolCountOffset) && ReadU32(f, &count)) {
    for (std::uint32_t t = 0; t < count; ++t) {
      FabricatorTool tool;
      std::uint64_t firstSize = 0;
      bool whole = ReadToolAndSkipSizes(f, &tool, &firstSize);
      if (!whole) {
        // Sizes the file does not hold are not offered.
        if (firstSize == 0) break;
        tool.sizeCount = static_cast<std::uint32_t>((f->size - firstSize) / FabToolSizeImage::kSize);
      }
      // The table holds 29 tool types; the rest of the machine's list is passed over.
      if (gFab.toolCount < kMaxFabTools) {
        auto* record = static_cast<FabricatorTool*>(AllocMemory(sizeof(FabricatorTool)));
        if (!record) break;
        *record = tool;
        gFab.tools[gFab.toolCount++] = FabToolEntry{record, firstSize};
      }
      if (!whole) break;
    }
  }
  std::stable_sort(gFab.tools, gFab.tools + gFab.toolCount, [](const FabToolEntry& a, const FabToolEntry& b) {
    return (a.record->shapeWord & 0xFFFFu) < (b.record->shapeWord & 0xFFFFu);
  });
  gFab.toolKind = kind;
  CloseFabricatorFile(f);
  return 1;
}

void FreeFabTools() {
  // The count goes with the records: a table left behind by a failed load must not show them.
  CloseSizeFile();
  FreeToolTable();
}

bool GetFabTool(std::uint32_t i, const FabricatorTool** out) {
  bool inside = i < gFab.toolCount;
  if (out) *out = inside ? gFab.tools[i].record : nullptr;
  return inside;
}

bool FindFabTool(std::uint32_t toolCode, const FabricatorTool** out) {
  for (std::uint32_t i = 0; i < gFab.toolCount; ++i) {
    if ((gFab.tools[i].record->shapeWord & 0xFFFFu) == (toolCode & 0xFFFFu)) {
      if (out) *out = gFab.tools[i].record;
      return true;
    }
  }
  if (out) *out = nullptr;
  return false;
}

int SelectFabTool(std::uint32_t toolCode) {
  int found = -1;
  for (std::uint32_t i = 0; i < gFab.toolCount; ++i)
    if ((gFab.tools[i].record->shapeWord & 0xFFFFu) == (toolCode & 0xFFFFu)) {
      found = static_cast<int>(i);
      break;
    }
  if (found < 0) return 0;
  gFab.selectedTool = found;
  CloseSizeFile();
  BoundedFile* f = OpenFabricatorFile();
  if (f == kFabFileInvalid) return 0;
  gFab.sizeFile = f;
  gFab.sizeFileOpen = true;  // a null file (no fabricator chosen) is valid and reads nothing
  return 1;
}

int ReadFabToolSize(std::uint32_t i, FabricatorToolSize* out) {
  if (!gFab.sizeFileOpen || gFab.selectedTool < 0) return 0;
  const FabToolEntry& t = gFab.tools[gFab.selectedTool];
  if (!t.record || i >= t.record->sizeCount) {
    CloseSizeFile();
    return 0;
  }
  std::uint8_t image[FabToolSizeImage::kSize];
  std::uint64_t at = t.firstSizeOffset + static_cast<std::uint64_t>(i) * FabToolSizeImage::kSize;
  if (!Usable(gFab.sizeFile) || !SeekTo(gFab.sizeFile, at) || !ReadExactly(gFab.sizeFile, image, sizeof image))
    return 0;
  ReadFabricatorToolSize(image, out);
  return 1;
}

void CloseFabToolSizes() { CloseSizeFile(); }

void FabricatorName(char out[33]) {
  std::memcpy(out, gFab.header.name, 32);
  out[32] = '\0';
}
