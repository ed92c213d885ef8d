// libFuzzer target: any bytes as an operations file, read into a document, validated against the
// shipped shop and, when it is small enough, rebuilt into a model; then everything cleared again.
#include <cstdint>
#include <string>

#include "document/opsfile.h"
#include "fuzz_part.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static bool ready = (StartPartTarget("fuzz_operations"), true);
  (void)ready;
  static const std::string path = FuzzDirectory() + "/part.qxo";
  if (!WriteFuzzInput(path, data, size)) return 0;
  QuietMessageBoxes();
  ChooseShippedShop();
  if (LoadFabricator() && ReadOperationsFile(path.c_str())) ValidateAndRebuild();
  ClearPart();
  return 0;
}
