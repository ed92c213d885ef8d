// A module's dialog templates, menus and accelerator tables (written in platform/template_form.h's
// form): registration for a stock library's own tables, and lookup by name or id.
#pragma once
#include <cstddef>

#include "platform/types.h"
#include "resources/template_lines.h"

// Replaces the module's tables (NULL: the program). The table must outlive the registration.
// The program's module starts with ProgramTemplates(); a library registers its own at attach.
void RegisterModuleTemplates(HINSTANCE module, const ResourceTemplateLine* table, std::size_t count);
// The begin line of the module's template of `kind` (kTplDialog, kTplMenu, kTplAccelerators)
// named `name` (a name without case, MAKEINTRESOURCE(id) or "#id"); *end gets its end line.
const ResourceTemplateLine* FindTemplate(HINSTANCE module, const char* name, unsigned kind,
                                         const ResourceTemplateLine** end);
// The program module's tables back to ProgramTemplates() (tests).
void ResetTemplatesForTest();
