// Dialog templates, menus and accelerator tables of a module, as one flat table of lines gathered
// from templates/*.inc (the form is in platform/template_form.h); the layer builds them at run time.
#pragma once
#include <cstddef>

// What a line is. A dialog, a menu or an accelerator table starts with its begin line and runs to
// its end line; popups nest inside menus.
enum ResourceTemplateKind : unsigned {
  kTplDialog = 1,   // name or id, x, y, cx, cy (dialog units), text: caption, style, exStyle
  kTplFont,         // id: point size, text: face
  kTplControl,      // name: class, id, x, y, cx, cy, text, style, exStyle
  kTplEndDialog,
  kTplMenu,         // name or id
  kTplPopup,        // text, style: item flags
  kTplEndPopup,
  kTplItem,         // id, text, style: item flags (a separator has the separator flag)
  kTplEndMenu,
  kTplAccelerators, // name or id
  kTplAccel,        // id: command, x: key, style: flags
  kTplEndAccelerators,
};

struct ResourceTemplateLine {
  unsigned kind;
  const char* name;  // the resource's name (NULL when named by id) or a control's class
  int id;
  int x, y, cx, cy;
  const char* text;  // Windows-1252
  unsigned long style;
  unsigned long exStyle;
};

// The program's own templates (every templates/*.inc of src/resources, in file-name order).
const ResourceTemplateLine* ProgramTemplates(std::size_t* count);
