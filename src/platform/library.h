// Libraries loaded at run time (the stock libraries, NC posts): dlopen, the DllMain call on
// attach and detach, lookup by ordinal through an exported table, lookup by name through dlsym.
//
// ELF has no ordinals, so a library that is bound by ordinal exports one C symbol,
//   extern "C" const LibraryOrdinalTable VarenlokOrdinals = {count, entries, dllMain};
// where entries[n] is the function of ordinal n (entries[0] unused, null slots allowed). The
// loader calls dllMain(module, DLL_PROCESS_ATTACH, nullptr) at the first load of the library and
// dllMain(module, DLL_PROCESS_DETACH, nullptr) at its last free; a library without a table may
// export extern "C" DllMain instead. Every load after a full free calls attach again, even when
// the dynamic loader kept the file mapped, so a library must reset its state there.
#pragma once
#include <cstdint>

#include "platform/types.h"

using FARPROC = void (*)();  // cast to the function's own type before calling
using DLLMAINPROC = BOOL (*)(HINSTANCE module, DWORD reason, void* reserved);

constexpr DWORD DLL_PROCESS_DETACH = 0;
constexpr DWORD DLL_PROCESS_ATTACH = 1;

struct LibraryOrdinalTable {
  std::uint32_t count;     // entries in `entries`, slot 0 included
  const FARPROC* entries;  // entries[ordinal]
  DLLMAINPROC dllMain;     // may be null
};
#define VARENLOK_ORDINAL_SYMBOL "VarenlokOrdinals"

// Loads the library at `path` ("\" read as "/"; a bare file name is looked for in the program's
// directory first). Null on failure, with GetLastError ERROR_MOD_NOT_FOUND (no such file, or not
// a library) or ERROR_DLL_INIT_FAILED (its DllMain refused the attach). A library loaded twice
// gives the same handle and needs two frees.
HMODULE LoadLibrary(LPCSTR path);
BOOL FreeLibrary(HMODULE module);
// `name` is a function name, or an ordinal as MAKEINTRESOURCE(n). Null when the library has no
// such function (GetLastError ERROR_PROC_NOT_FOUND).
FARPROC GetProcAddress(HMODULE module, LPCSTR name);
// The module's file (NULL: the program's, see GetProgramFilePath) into buffer; the length without
// the NUL, or 0 when it does not fit (ERROR_INSUFFICIENT_BUFFER; the buffer holds "").
DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size);

// Frees every library still loaded (detach called), for tests.
void ResetLibrariesForTest();
