// libFuzzer target: any bytes as the operations clipboard's data, pasted into a shipped sample part:
// the blocks read and checked, placed as the part view places them (new operations from the
// blocks' copies, references remapped), the part validated and, when small enough, rebuilt.
// With VARENLOK_FUZZ_SEED=<file> it writes the sample's operations as copied and exits (the seed).
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#include "document/opsfile.h"
#include "document/selection.h"
#include "fuzz_part.h"
#include "kernel/alloc.h"
#include "platform/clipboard.h"
#include "platform/global.h"

namespace {

bool OpenSample() {
  QuietMessageBoxes();
  ChooseShippedShop();
  return LoadFabricator() && ReadOperationsFile(VL_FUZZ_SAMPLE);
}

void Offer(const std::uint8_t* data, std::size_t size) {
  if (!OpenClipboard(nullptr)) return;
  EmptyClipboard();
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size ? size : 1)) {
    if (void* p = GlobalLock(block)) {
      if (size) std::memcpy(p, data, size);
      GlobalUnlock(block);
    }
    if (!SetClipboardData(gSelection.format, block)) GlobalFree(block);
  }
  CloseClipboard();
}

// Each pasted block becomes an operation of its own tool copy, as placing a paste makes it.
void PlacePasted() {
  int index = 0;
  ToolRecord* tool = nullptr;
  PlacementRecord* placement = nullptr;
  while (std::uint32_t id = NextPasteEntry(&index, &tool, &placement)) {
    auto* copy = static_cast<PlacementRecord*>(AllocMemory(sizeof(PlacementRecord)));
    if (!copy) return;
    *copy = *placement;
    copy->operationId = id;
    tool->useCount = 1;
    ToolRecord* listed = AddToolRecord(tool, 0);
    bool brake = (tool->machineKind & MachineKindMask) == MachineBrake;
    OperationRecord* op =
        listed ? CreateOperation(copy, tool->machineKind, listed, nullptr, brake ? kBrakeExtraSize : 0) : nullptr;
    if (!op) {
      FreeMemory(copy);
      return;
    }
    RemapPastedReferences(op, copy);
  }
}

void WriteSeed(const char* path) {
  if (!OpenSample()) std::exit(1);
  for (ListNode* n = ListHead(OperationList); n; n = NodeNext(n)) SelectOperation(n);
  if (!CopySelectionToClipboard() || !OpenClipboard(nullptr)) std::exit(1);
  auto* block = static_cast<HGLOBAL>(GetClipboardData(gSelection.format));
  const void* bytes = block ? GlobalLock(block) : nullptr;
  std::FILE* out = bytes ? std::fopen(path, "wb") : nullptr;
  bool ok = out && std::fwrite(bytes, 1, GlobalSize(block), out) == GlobalSize(block);
  if (out) ok = std::fclose(out) == 0 && ok;
  std::exit(ok ? 0 : 1);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  StartPartTarget("fuzz_clipboard");
  RegisterOperationClipboardFormat();
  if (const char* seed = std::getenv("VARENLOK_FUZZ_SEED")) WriteSeed(seed);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (OpenSample()) {
    Offer(data, size);
    // Only a paste brings fuzzed values into the part to validate and rebuild.
    if (PasteOperations()) {
      PlacePasted();
      ValidateAndRebuild();
    }
  }
  ClearPasteList();
  ClearSelection();
  ClearPart();
  return 0;
}
