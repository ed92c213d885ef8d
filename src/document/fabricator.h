// The selected fabricator: its file (chosen by the Vendor setting), the machine table read at
// start-up, one machine's tool table at a time, tool sizes on demand, and the stock section offset.
#pragma once
#include <cstdint>

#include "records/fab_records.h"
#include "records/fabricator_records.h"
#include "platform/types.h"

struct BoundedFile;

constexpr int kMaxFabMachines = 9;   // the machine table's entries (plus its end entry)
constexpr int kMaxFabTools = 29;     // a tool table's entries (plus its end entry)
constexpr std::size_t kVendorSize = 128;
constexpr std::size_t kVendorNameLength = 32;  // the fabricator's name; the file name follows

struct FabMachineEntry {
  FabricatorMachine* record;       // null ends the table
  std::uint64_t toolCountOffset;   // file offset of the machine's tool count
};

struct FabToolEntry {
  FabricatorTool* record;          // null ends the table
  std::uint64_t firstSizeOffset;   // file offset of its first size entry
};

// Module state: one fabricator at a time.
struct FabricatorState {
  char vendor[kVendorSize + 1];     // the Vendor setting
  FabricatorHeader header;          // read at start-up
  FabMachineEntry machines[kMaxFabMachines + 1];
  std::uint32_t stockSectionOffset; // where the stock section begins; passed to the stock library
  FabToolEntry tools[kMaxFabTools + 1];
  std::uint32_t toolCount;
  std::uint32_t toolKind;           // machine kind of the loaded tool table, 0 for none
  int selectedTool;                 // index into tools, -1 for none
  BoundedFile* sizeFile;            // open while the selected tool's sizes are read
  bool sizeFileOpen;                // also true for the null file of "no fabricator chosen"
};
extern FabricatorState gFab;
void ResetFabricatorState();  // frees the tables and forgets the Vendor setting (tests, exit)

// The "could not open" result of OpenFabricatorFile, after its warning.
extern BoundedFile* const kFabFileInvalid;

void ReadVendorSetting();
int DoFabricatorOptions();  // Options/Fabricator...: no action; 2
// Null when no fabricator is chosen (Vendor shorter than 2 characters), kFabFileInvalid after
// the warning when the file does not open, else the open file.
BoundedFile* OpenFabricatorFile();
void CloseFabricatorFile(BoundedFile* file);  // null and kFabFileInvalid are no-ops

// True only when exactly 524, 112 or 44 bytes were read; nothing is read from a null file.
bool ReadFabHeader(BoundedFile* file, FabricatorHeader* out);
bool ReadFabMachine(BoundedFile* file, FabricatorMachine* out);
bool ReadFabTool(BoundedFile* file, FabricatorTool* out);
// The plain 38-byte rate block of a header (bitarray.h gives its layout).
void ReadFabRates(const FabricatorHeader* header, std::uint8_t out[38]);

int LoadFabricator();  // 1, or 0 when the file cannot be opened
void FreeFabMachines();
// 1 when a machine of that kind (class & 0xF000) exists, after copying the first such one.
int GetFabMachine(std::uint32_t machineKind, FabricatorMachine* out);

int LoadFabTools(std::uint32_t machineKind);
void FreeFabTools();
// out = record i (null at the end); true while i < count.
bool GetFabTool(std::uint32_t i, const FabricatorTool** out);
bool FindFabTool(std::uint32_t toolCode, const FabricatorTool** out);
int SelectFabTool(std::uint32_t toolCode);
int ReadFabToolSize(std::uint32_t i, FabricatorToolSize* out);
void CloseFabToolSizes();  // done with the selected tool's sizes

// The fabricator's name (header offset 28) as text: at most 32 characters and a NUL.
void FabricatorName(char out[33]);
