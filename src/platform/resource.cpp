// Per-module resource tables: strings by id, embedded files by kind and name or id.
// The program's module is filled from vl_resources the first time it is asked for.
#include "platform/resource.h"

#include <strings.h>

#include <cstdlib>
#include <cstring>

#include "platform/internal.h"
#include "platform/module_internal.h"

namespace {

// The program's module lives as long as the process and is never destroyed, so that objects it
// hands out (shared cursors and icons) stay reachable to the very end.
struct ResourceState {
  ModuleObject* program = nullptr;
};
ResourceState gRes;

void FillProgram(ModuleObject* m) {
  std::size_t n = 0;
  const ResourceString* strings = ProgramStrings(&n);
  RegisterModuleStrings(m, strings, n);
  const ResourceBlob* blobs = ProgramBlobs(&n);
  RegisterModuleBlobs(m, blobs, n);
  RegisterModuleVersion(m, ProgramVersion());
}

// Where the platform's raw view of a resource starts: a bitmap without its file header.
void ResourceView(const ResourceBlob* blob, const unsigned char** bytes, std::size_t* size) {
  *bytes = blob->bytes;
  *size = blob->size;
  if (blob->kind == kResourceBitmap && blob->size >= 14 && blob->bytes[0] == 'B' && blob->bytes[1] == 'M') {
    *bytes += 14;
    *size -= 14;
  }
}

// An id from MAKEINTRESOURCE or from the text form "#123"; 0 for a name.
unsigned IdOf(LPCSTR name) {
  if (IS_INTRESOURCE(name)) return static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name));
  if (name[0] == '#' && name[1] >= '0' && name[1] <= '9') return static_cast<unsigned>(std::strtoul(name + 1, nullptr, 10));
  return 0;
}

}  // namespace

ModuleObject* ProgramModule() {
  if (gRes.program == nullptr) {
    gRes.program = new ModuleObject;
    FillProgram(gRes.program);
  }
  return gRes.program;
}

void RegisterModuleStrings(HINSTANCE module, const ResourceString* table, std::size_t count) {
  ModuleObject* m = ModuleOrProgram(module);
  m->strings.clear();
  for (std::size_t i = 0; i < count; ++i) m->strings.emplace(table[i].id, table[i].text);
}

void RegisterModuleBlobs(HINSTANCE module, const ResourceBlob* table, std::size_t count) {
  ModuleObject* m = ModuleOrProgram(module);
  DropModuleObjects(m);
  m->blobs.assign(table, table + count);
}

void RegisterModuleVersion(HINSTANCE module, const ResourceVersion* version) {
  ModuleObject* m = ModuleOrProgram(module);
  m->hasVersion = version != nullptr;
  if (version) m->version = *version;
}

const char* FindString(HINSTANCE module, UINT id) {
  ModuleObject* m = ModuleOrProgram(module);
  auto it = m->strings.find(id);
  return it == m->strings.end() ? nullptr : it->second;
}

int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size) {
  if (buffer == nullptr || size <= 0) return 0;
  const char* text = FindString(module, id);
  if (text == nullptr) {
    buffer[0] = '\0';
    return 0;
  }
  std::size_t n = std::strlen(text);
  if (n > static_cast<std::size_t>(size - 1)) n = static_cast<std::size_t>(size - 1);
  std::memcpy(buffer, text, n);
  buffer[n] = '\0';
  return static_cast<int>(n);
}

HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type) {
  if (name == nullptr || type == nullptr || !IS_INTRESOURCE(type)) return nullptr;
  ModuleObject* m = ModuleOrProgram(module);
  auto kind = static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(type));
  unsigned id = IdOf(name);
  for (const ResourceBlob& b : m->blobs) {
    if (b.kind != kind) continue;
    if (id != 0 ? (b.name == nullptr && b.id == id) : (b.name != nullptr && strcasecmp(b.name, name) == 0)) return &b;
  }
  return nullptr;
}

HGLOBAL LoadResource(HMODULE module, HRSRC resource) {
  if (resource == nullptr) return nullptr;
  ModuleObject* m = ModuleOrProgram(module);
  auto& slot = m->loaded[resource];
  if (!slot) {
    const unsigned char* bytes = nullptr;
    std::size_t size = 0;
    ResourceView(resource, &bytes, &size);
    // A copy, because the embedded bytes have no alignment and a bitmap's header starts 14 bytes
    // into its file; the records the program reads from a locked resource must be aligned.
    slot = std::make_unique<GlobalObject>();
    slot->bytes = static_cast<unsigned char*>(std::calloc(size ? size : 1, 1));
    if (slot->bytes == nullptr) {
      m->loaded.erase(resource);
      return nullptr;
    }
    std::memcpy(slot->bytes, bytes, size);
    slot->size = size;
    slot->resource = true;
  }
  return slot.get();
}

void* LockResource(HGLOBAL resource) { return resource ? resource->bytes : nullptr; }

DWORD SizeofResource(HMODULE /*module*/, HRSRC resource) {
  if (resource == nullptr) return 0;
  const unsigned char* bytes = nullptr;
  std::size_t size = 0;
  ResourceView(resource, &bytes, &size);
  return static_cast<DWORD>(size);
}

void DropModuleObjects(ModuleObject* m) {
  m->loaded.clear();
  for (auto& [blob, cursor] : m->cursors) DestroySharedCursor(cursor);
  m->cursors.clear();
}

void ResetResourcesForTest() {
  if (gRes.program == nullptr) return;
  DropModuleObjects(gRes.program);
  *gRes.program = ModuleObject{};
  FillProgram(gRes.program);
}
