// The loader: dlopen per library, a module record per loaded file, DllMain on first load and
// last free, functions by ordinal from the library's table or by name from dlsym.
#include "platform/library.h"

#include <dlfcn.h>
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/cp1252.h"
#include "platform/error.h"
#include "platform/module_internal.h"
#include "platform/resource.h"
#include "platform/sysinfo.h"

namespace {

// Local symbols keep the two stock libraries (the same names) apart. The file stays mapped after
// its last free, so that a window procedure or dialog procedure the layer still holds never
// points into unmapped code; a reload is therefore reset by its DllMain attach, not by mapping.
constexpr int kDlFlags = RTLD_NOW | RTLD_LOCAL | RTLD_NODELETE;

// Never destroyed: a library still loaded at exit keeps what it handed out reachable, and no
// destructor runs after the cursor code has gone.
struct LibraryState {
  std::vector<std::unique_ptr<ModuleObject>> loaded;
};
LibraryState& gLib = *new LibraryState;

std::string Slashed(const char* path) {
  std::string p = path;
  std::replace(p.begin(), p.end(), '\\', '/');
  return p;
}

std::string Directory(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string(".") : path.substr(0, slash);
}

std::string BaseName(const std::string& path) {
  std::size_t slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

DLLMAINPROC EntryOf(ModuleObject* m) {
  auto* table = static_cast<const LibraryOrdinalTable*>(dlsym(m->dl, VARENLOK_ORDINAL_SYMBOL));
  if (table != nullptr) {
    m->ordinals = table->entries;
    m->ordinalCount = table->entries ? table->count : 0;
    if (table->dllMain) return table->dllMain;
  }
  return reinterpret_cast<DLLMAINPROC>(dlsym(m->dl, "DllMain"));
}

void Unload(ModuleObject* m, bool detach) {
  if (detach) {
    if (DLLMAINPROC entry = EntryOf(m)) entry(m, DLL_PROCESS_DETACH, nullptr);
  }
  void* dl = m->dl;
  DropModuleObjects(m);
  auto it = std::find_if(gLib.loaded.begin(), gLib.loaded.end(), [m](const auto& p) { return p.get() == m; });
  if (it != gLib.loaded.end()) gLib.loaded.erase(it);  // the module's tables point into the image
  dlclose(dl);
}

}  // namespace

HMODULE GetModuleHandle(LPCSTR name) {
  if (name == nullptr) return ProgramModule();
  std::string wanted = Slashed(name);
  bool bare = wanted.find('/') == std::string::npos;
  for (const auto& m : gLib.loaded) {
    if (bare ? strcasecmp(BaseName(m->path).c_str(), wanted.c_str()) == 0 : m->path == wanted) return m.get();
  }
  return nullptr;
}

ModuleObject* FindModuleByPath(const char* path) {
  if (path == nullptr) return nullptr;
  std::string wanted = Slashed(path);
  if (wanted == GetProgramFilePath()) return ProgramModule();
  for (const auto& m : gLib.loaded)
    if (m->path == wanted) return m.get();
  return nullptr;
}

HMODULE LoadLibrary(LPCSTR path) {
  if (path == nullptr || path[0] == '\0') {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  std::string file = Slashed(path);
  void* dl = nullptr;
  // A bare name is first looked for beside the program, as the platform searches.
  if (file.find('/') == std::string::npos) {
    std::string beside = Directory(GetProgramFilePath()) + "/" + file;
    dl = dlopen(Cp1252ToUtf8(beside).c_str(), kDlFlags);
    if (dl) file = beside;
  }
  // The module keeps its path in the program's bytes; the system opens it by its UTF-8 name.
  if (dl == nullptr) dl = dlopen(Cp1252ToUtf8(file).c_str(), kDlFlags);
  if (dl == nullptr) {
    SetLastError(ERROR_MOD_NOT_FOUND);
    return nullptr;
  }
  for (const auto& m : gLib.loaded) {
    if (m->dl == dl) {  // already loaded: one more reference, no second attach
      dlclose(dl);
      ++m->refs;
      return m.get();
    }
  }
  gLib.loaded.push_back(std::make_unique<ModuleObject>());
  ModuleObject* m = gLib.loaded.back().get();
  m->path = file;
  m->dl = dl;
  m->refs = 1;
  if (DLLMAINPROC entry = EntryOf(m)) {
    if (!entry(m, DLL_PROCESS_ATTACH, nullptr)) {
      Unload(m, true);  // a refused attach is followed by the detach call, as on the platform
      SetLastError(ERROR_DLL_INIT_FAILED);
      return nullptr;
    }
  }
  return m;
}

BOOL FreeLibrary(HMODULE module) {
  auto it = std::find_if(gLib.loaded.begin(), gLib.loaded.end(), [module](const auto& p) { return p.get() == module; });
  if (module == nullptr || it == gLib.loaded.end()) {
    SetLastError(ERROR_INVALID_HANDLE);
    return FALSE;
  }
  if (--module->refs == 0) Unload(module, true);
  return TRUE;
}

FARPROC GetProcAddress(HMODULE module, LPCSTR name) {
  auto it = std::find_if(gLib.loaded.begin(), gLib.loaded.end(), [module](const auto& p) { return p.get() == module; });
  if (module == nullptr || name == nullptr || it == gLib.loaded.end()) {
    SetLastError(module == nullptr || it == gLib.loaded.end() ? ERROR_INVALID_HANDLE : ERROR_PROC_NOT_FOUND);
    return nullptr;
  }
  FARPROC proc = nullptr;
  if (IS_INTRESOURCE(name)) {
    auto ordinal = reinterpret_cast<std::uintptr_t>(name);
    if (ordinal > 0 && ordinal < module->ordinalCount)
      proc = module->ordinals[ordinal];
  } else {
    proc = reinterpret_cast<FARPROC>(dlsym(module->dl, name));
  }
  if (proc == nullptr) SetLastError(ERROR_PROC_NOT_FOUND);
  return proc;
}

DWORD GetModuleFileName(HMODULE module, char* buffer, DWORD size) {
  std::string path;
  if (module == nullptr || module == ProgramModule()) {
    path = GetProgramFilePath();
  } else {
    auto it = std::find_if(gLib.loaded.begin(), gLib.loaded.end(), [module](const auto& p) { return p.get() == module; });
    if (it == gLib.loaded.end()) {
      SetLastError(ERROR_INVALID_HANDLE);
      if (buffer && size) buffer[0] = '\0';
      return 0;
    }
    path = module->path;
  }
  if (buffer == nullptr || path.size() + 1 > size) {
    // A cut path would name another file: report the failure rather than a wrong directory.
    if (buffer && size) buffer[0] = '\0';
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return 0;
  }
  std::memcpy(buffer, path.c_str(), path.size() + 1);
  return static_cast<DWORD>(path.size());
}

void ResetLibrariesForTest() {
  while (!gLib.loaded.empty()) Unload(gLib.loaded.back().get(), true);
}
