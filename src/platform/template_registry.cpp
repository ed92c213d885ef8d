// Lookup of a module's dialog templates, menus and accelerator tables in its flat table of lines.
#include "platform/template_registry.h"

#include <strings.h>

#include <cstdlib>

#include "platform/module_internal.h"
#include "platform/resource.h"

namespace {

// Finds templates in a module's flat array, where a begin line, its body and an end line follow
// one another. Registration stores just a pointer and a count; FindTemplate scans for the begin
// line and then its end, and returns pointers into that same array.
unsigned EndKindOf(unsigned kind) {
  switch (kind) {
    case kTplDialog: return kTplEndDialog;
    case kTplMenu: return kTplEndMenu;
    case kTplAccelerators: return kTplEndAccelerators;
    default: return 0;
  }
}

// The integer form must be ruled out first, since such a name cannot be read as a string. "#105"
// matches a nameless line with id 105, while "#" before a non-digit is compared as an ordinary
// name.
bool Named(const ResourceTemplateLine& line, const char* name) {
  if (IS_INTRESOURCE(name)) return line.name == nullptr && static_cast<unsigned>(line.id) == reinterpret_cast<std::uintptr_t>(name);
  if (name[0] == '#' && name[1] >= '0' && name[1] <= '9') {
    return line.name == nullptr && static_cast<unsigned long>(line.id) == std::strtoul(name + 1, nullptr, 10);
  }
  return line.name != nullptr && strcasecmp(line.name, name) == 0;
}

}  // namespace

void RegisterModuleTemplates(HINSTANCE module, const ResourceTemplateLine* table, std::size_t count) {
  ModuleObject* m = ModuleOrProgram(module);
  m->templates = table;
  m->templateCount = count;
  // Set even for an empty table, so that a lookup does not put the program's default one in its
  // place.
  m->templatesSet = true;
}

const ResourceTemplateLine* FindTemplate(HINSTANCE module, const char* name, unsigned kind,
                                         const ResourceTemplateLine** end) {
  if (name == nullptr) return nullptr;
  ModuleObject* m = ModuleOrProgram(module);
  if (!m->templatesSet && m == ProgramModule()) {
    m->templates = ProgramTemplates(&m->templateCount);
    m->templatesSet = true;
  }
  unsigned endKind = EndKindOf(kind);
  for (std::size_t i = 0; i < m->templateCount; ++i) {
    if (m->templates[i].kind != kind || !Named(m->templates[i], name)) continue;
    // The first end line of the right kind closes the template; nested popups have their own end
    // kind and do not stop the search early.
    for (std::size_t j = i + 1; j < m->templateCount; ++j) {
      if (m->templates[j].kind == endKind) {
        if (end != nullptr) *end = &m->templates[j];
        return &m->templates[i];
      }
    }
    return nullptr;  // a template without its end line is not one
  }
  return nullptr;
}

void ResetTemplatesForTest() {
  ModuleObject* m = ProgramModule();
  m->templates = nullptr;
  m->templateCount = 0;
  m->templatesSet = false;
}
