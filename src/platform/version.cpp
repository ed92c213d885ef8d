// Version blocks: a small self-contained record (magic, size, translation, name/value texts)
// built from the module's registered version, so pointers from VerQueryValue point into it.
#include "platform/version.h"

#include <strings.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "platform/error.h"
#include "platform/module_internal.h"

namespace {

// Answers version queries from a block that BuildBlock assembles afresh on each call out of a
// module's ResourceVersion. A caller asks for the size, provides that much memory, has the block
// copied in and then queries it. VerQueryValue works from the block alone, with no module lookup,
// so the pointers it returns last just as long as the caller's buffer.
constexpr char kMagic[4] = {'V', 'L', 'V', 'I'};

// magic, u32 size, u32 translation, then "name\0value\0" pairs and a final "\0".
std::string BuildBlock(const ResourceVersion& v) {
  std::string b(kMagic, 4);
  b.append(4, '\0');
  // Language 0x0409 with code page 0x04E4 gives 0x04E40409.
  DWORD translation = v.language | (static_cast<DWORD>(v.codePage) << 16);
  b.append(reinterpret_cast<const char*>(&translation), 4);
  auto add = [&b](const char* name, const char* value) {
    if (value == nullptr) return;
    b += name;
    b += '\0';
    b += value;
    b += '\0';
  };
  add("ProductName", v.productName);
  add("ProductVersion", v.productVersion);
  add("FileDescription", v.fileDescription);
  add("InternalName", v.internalName);
  b += '\0';
  // The size is known only once the texts are in, so it is patched over the four placeholder
  // bytes. It counts the header and the final NUL: 13 when no text is present.
  auto size = static_cast<DWORD>(b.size());
  std::memcpy(&b[4], &size, 4);
  return b;
}

const ModuleObject* VersionedModule(LPCSTR path) {
  ModuleObject* m = FindModuleByPath(path);
  return m != nullptr && m->hasVersion ? m : nullptr;
}

}  // namespace

DWORD GetFileVersionInfoSize(LPCSTR path, DWORD* handle) {
  if (handle) *handle = 0;
  const ModuleObject* m = VersionedModule(path);
  if (m == nullptr) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return 0;
  }
  return static_cast<DWORD>(BuildBlock(m->version).size());
}

BOOL GetFileVersionInfo(LPCSTR path, DWORD /*handle*/, DWORD size, void* data) {
  const ModuleObject* m = VersionedModule(path);
  if (m == nullptr || data == nullptr) {
    SetLastError(ERROR_FILE_NOT_FOUND);
    return FALSE;
  }
  std::string block = BuildBlock(m->version);
  if (block.size() > size) {
    SetLastError(ERROR_INSUFFICIENT_BUFFER);
    return FALSE;
  }
  std::memcpy(data, block.data(), block.size());
  return TRUE;
}

BOOL VerQueryValue(const void* block, LPCSTR subBlock, void** buffer, UINT* length) {
  if (block == nullptr || subBlock == nullptr || buffer == nullptr) return FALSE;
  const char* b = static_cast<const char*>(block);
  if (std::memcmp(b, kMagic, 4) != 0) return FALSE;
  DWORD size = 0, translation = 0;
  std::memcpy(&size, b + 4, 4);
  std::memcpy(&translation, b + 8, 4);
  if (strcasecmp(subBlock, "\\VarFileInfo\\Translation") == 0) {
    *buffer = const_cast<char*>(b + 8);
    if (length) *length = 4;
    return TRUE;
  }
  char prefix[32];
  // For 0x04E40409 this gives \StringFileInfo\040904e4\, 25 characters, so 32 bytes are enough. A
  // query for another translation fails the comparison below.
  std::snprintf(prefix, sizeof prefix, "\\StringFileInfo\\%04x%04x\\", translation & 0xFFFF, translation >> 16);
  std::size_t n = std::strlen(prefix);
  if (strncasecmp(subBlock, prefix, n) != 0) return FALSE;
  const char* wanted = subBlock + n;
  // Pairs start after the 12 header bytes. An empty name, which is the closing NUL, ends the walk;
  // an empty value does not, because p steps over name and value together.
  for (const char* p = b + 12; p < b + size && *p;) {
    const char* value = p + std::strlen(p) + 1;
    if (strcasecmp(p, wanted) == 0) {
      *buffer = const_cast<char*>(value);
      if (length) *length = static_cast<UINT>(std::strlen(value) + 1);
      return TRUE;
    }
    p = value + std::strlen(value) + 1;
  }
  return FALSE;
}
