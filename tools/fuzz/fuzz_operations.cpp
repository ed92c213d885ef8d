// libFuzzer target: any bytes as an operations file, read into a document against a small
// fabricator and checked against it, then the document cleared again.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "fuzz_input.h"
#include "document/doc_header.h"
#include "document/fab_validate.h"
#include "document/fabricator.h"
#include "document/operation_list.h"
#include "document/opsfile.h"
#include "document/placement.h"
#include "document/tool_list.h"
#include "platform/app.h"
#include "platform/settings_files.h"

namespace {

std::string gPath;

void Setup() {
  static int argc = 1;
  static char name[] = "fuzz_operations";
  static char* argv[] = {name, nullptr};
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  PlatformInit(argc, argv);  // the reader shows the wait cursor
  const char* tmp = std::getenv("TMPDIR");
  std::string dir = std::string(tmp && *tmp ? tmp : "/tmp") + "/varenlok-fuzz-" + std::to_string(getpid());
  std::string mk = "mkdir -p '" + dir + "'";
  if (std::system(mk.c_str()) != 0) std::abort();
  SetSettingsDirectory(dir.c_str());  // version 0 stock writes the default sheet stock there
  gPath = dir + "/part.qxo";
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
}

void ClearDocument() {
  if (OperationList) ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
  FreeNotes();
  FreeToolList();
  OperationListStateReset();
  std::memset(&gStock, 0, sizeof gStock);
  std::memset(&gDocumentHeader, 0, sizeof gDocumentHeader);
  std::memset(&CurrentTool, 0, sizeof CurrentTool);
  PlacementStateReset();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (Setup(), true);
  (void)ready;
  if (!WriteFuzzInput(gPath, data, size)) return 0;
  // No fabricator is chosen: validation then deletes every machined operation, which walks
  // the deletion of operations, references and tools on whatever the file held.
  QuietMessageBoxes();
  ResetFabricatorState();
  LoadFabricator();
  if (ReadOperationsFile(gPath.c_str())) ValidateLoadedPart();
  ClearDocument();
  return 0;
}
