// A small library loaded by the loader tests: an ordinal table with a hole, a function by
// name, its own string table, and a DllMain that reports to the test program and resets state.
#include "platform/library.h"
#include "platform/resource.h"

// Defined by the test program (exported from it), so events survive the library's unloading.
extern "C" void VlTestLibraryEvent(const char* event, HINSTANCE module);

namespace {

int gCalls = 0;  // reset by every attach, as a stock library resets its kind

const ResourceString kStrings[] = {{1, "Library string one"}, {1026, "Warning"}};
const ResourceVersion kVersion = {0x0409, 1252, "TESTLIB", "1.2", "Test DLL", "testlib"};

int Add(int a, int b) { return a + b; }
int Bump() { return ++gCalls; }

BOOL Main(HINSTANCE module, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) {
    gCalls = 0;
    RegisterModuleStrings(module, kStrings, 2);
    RegisterModuleVersion(module, &kVersion);
    VlTestLibraryEvent("attach", module);
#ifdef VL_TESTLIB_REFUSE
    return FALSE;
#endif
  } else if (reason == DLL_PROCESS_DETACH) {
    VlTestLibraryEvent("detach", module);
  }
  return TRUE;
}

const FARPROC kEntries[] = {
    nullptr,
    reinterpret_cast<FARPROC>(&Add),   // 1
    nullptr,                           // 2: a hole in the table
    reinterpret_cast<FARPROC>(&Bump),  // 3
    reinterpret_cast<FARPROC>(&Main),  // 4: the entry, also bound by ordinal as a stock library's is
};

}  // namespace

extern "C" {
__attribute__((visibility("default"))) extern const LibraryOrdinalTable VarenlokOrdinals;
const LibraryOrdinalTable VarenlokOrdinals = {5, kEntries, &Main};

__attribute__((visibility("default"))) int Describe(char* name, int size) {
  const char text[] = "Test post";
  int n = 0;
  for (; n < size - 1 && text[n]; ++n) name[n] = text[n];
  if (size > 0) name[n] = '\0';
  return n;
}
}
