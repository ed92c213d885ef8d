// The module record behind HINSTANCE/HMODULE: the program, or a library loaded by LoadLibrary.
// Internal to the layer; resource.cpp and library.cpp share it.
#pragma once
#include <cstddef>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/global_internal.h"
#include "platform/types.h"
#include "resources/binary.h"
#include "resources/strings.h"

struct ModuleObject {
  std::string path;        // the file the module came from
  void* dl = nullptr;      // dlopen handle; null for the program
  int refs = 0;            // LoadLibrary count; the program's is never used
  void (*const* ordinals)() = nullptr;  // the library's exported ordinal table
  std::size_t ordinalCount = 0;
  // Resources the module registered (the program's come from vl_resources).
  std::unordered_map<unsigned, const char*> strings;
  std::vector<ResourceBlob> blobs;
  ResourceVersion version{};
  bool hasVersion = false;
  // Dialog templates, menus and accelerator tables (template_registry.cpp); the program's are its own
  // from the first time they are asked for.
  const struct ResourceTemplateLine* templates = nullptr;
  std::size_t templateCount = 0;
  bool templatesSet = false;
  // Blocks handed out by LoadResource, one per resource, freed with the module.
  std::unordered_map<const ResourceBlob*, std::unique_ptr<GlobalObject>> loaded;
  // Cursor and icon objects made from the module's files, one per resource (they are shared
  // objects of the cursor code and outlive the module).
  std::unordered_map<const ResourceBlob*, HCURSOR> cursors;
};

// The program's module, with its resources in place.
ModuleObject* ProgramModule();
// NULL means the program, as the platform reads a null instance.
inline ModuleObject* ModuleOrProgram(HINSTANCE h) { return h ? h : ProgramModule(); }
// Frees what the module's resources handed out (resource blocks, shared cursors and icons);
// called before its tables are replaced or the module goes.
void DropModuleObjects(ModuleObject* m);
// The module (program or a loaded library) whose file is `path`, or null.
ModuleObject* FindModuleByPath(const char* path);
