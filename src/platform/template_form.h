// The form in which dialog templates, menus and accelerator tables are written: one file per owner,
// src/resources/templates/<owner>.inc (a stock library: its own templates/ folder), gathered at build time.
//
// Dialogs are measured in dialog units: a horizontal unit is a quarter of the dialog font's average
// character width (6 pixels), a vertical unit an eighth of its line height (13 pixels). Controls keep
// the order they are written in: it is the tab order and the order of radio groups (WS_GROUP starts
// a group; a static's "&x" gives the focus to the control written after it). Texts are
// Windows-1252 bytes as C escapes, as in the string files. Every line ends in a comma, so a file
// is a list of table lines:
//
//   DIALOG("ENVIRONMENT", 0, 0, 262, 186, "Environment Options")
//     LTEXT("&Measurement:", IDC_STATIC, 8, 10, 48, 8)
//     COMBOBOX(1131, 60, 8, 64, 48, CBS_DROPDOWNLIST | WS_VSCROLL)
//     EDITTEXT(1135, 60, 40, 40, 12, ES_AUTOHSCROLL)
//     AUTOCHECKBOX("&Snap On", 1134, 8, 60, 60, 10)
//     AUTORADIOBUTTON("R&ectangular", 1160, 8, 74, 60, 10, WS_GROUP)
//     DEFPUSHBUTTON("OK", IDOK, 204, 6, 50, 14)
//     PUSHBUTTON("Cancel", IDCANCEL, 204, 24, 50, 14)
//   END_DIALOG()
//
//   MENU("NO_FILE")
//     POPUP("&File")
//       MENUITEM("&New\tCtrl+N", 1050)
//       MENUITEM("&Print...", 1350, MF_GRAYED)
//       SEPARATOR()
//     END_POPUP()
//   END_MENU()
//
//   ACCELERATORS("MAIN")
//     ACCEL_KEY('N', 1050, FCONTROL)
//     ACCEL_KEY(VK_F5, 4500)
//   END_ACCELERATORS()
//
// The trailing arguments add styles (or item flags, or key modifiers) to the kind's own; CONTROL
// gives a control of any class with exactly the styles written (its trailing argument is the
// extended style). DIALOG_ID, MENU_ID and ACCELERATORS_ID name a
// resource by number. The generated file includes this header; nothing else should.
#pragma once
#include "platform/accel.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/input.h"
#include "platform/menu.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "resources/template_lines.h"

#define VL_TPL_MORE(...) __VA_OPT__(| (__VA_ARGS__))

// Dialogs: a modal frame with a caption and a system menu unless the trailing styles say more.
inline constexpr unsigned long kTplDialogStyle = DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU;
#define DIALOG(name, x, y, cx, cy, caption, ...) \
  {kTplDialog, name, 0, x, y, cx, cy, caption, kTplDialogStyle VL_TPL_MORE(__VA_ARGS__), 0},
#define DIALOG_ID(id, x, y, cx, cy, caption, ...) \
  {kTplDialog, nullptr, id, x, y, cx, cy, caption, kTplDialogStyle VL_TPL_MORE(__VA_ARGS__), 0},
// A dialog whose styles are exactly those given (a frameless popup, say).
#define DIALOG_STYLED(name, x, y, cx, cy, caption, style) {kTplDialog, name, 0, x, y, cx, cy, caption, style, 0},
#define FONT(points, face) {kTplFont, nullptr, points, 0, 0, 0, 0, face, 0, 0},
#define END_DIALOG() {kTplEndDialog, nullptr, 0, 0, 0, 0, 0, nullptr, 0, 0},

#define CONTROL(text, id, cls, style, x, y, cx, cy, ...) \
  {kTplControl, cls, id, x, y, cx, cy, text, (style) | WS_CHILD | WS_VISIBLE, 0 __VA_OPT__(| (__VA_ARGS__))},
#define VL_TPL_CONTROL(text, id, cls, style, x, y, cx, cy, ...) \
  {kTplControl, cls, id, x, y, cx, cy, text, (style) | WS_CHILD | WS_VISIBLE VL_TPL_MORE(__VA_ARGS__), 0},
#define LTEXT(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kStaticClass, SS_LEFT | WS_GROUP, x, y, cx, cy, __VA_ARGS__)
#define RTEXT(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kStaticClass, SS_RIGHT | WS_GROUP, x, y, cx, cy, __VA_ARGS__)
#define CTEXT(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kStaticClass, SS_CENTER | WS_GROUP, x, y, cx, cy, __VA_ARGS__)
#define ICON(name, id, x, y, ...) VL_TPL_CONTROL(name, id, kStaticClass, SS_ICON, x, y, 0, 0, __VA_ARGS__)
#define PUSHBUTTON(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kButtonClass, BS_PUSHBUTTON | WS_TABSTOP, x, y, cx, cy, __VA_ARGS__)
#define DEFPUSHBUTTON(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kButtonClass, BS_DEFPUSHBUTTON | WS_TABSTOP, x, y, cx, cy, __VA_ARGS__)
#define OWNERDRAWBUTTON(id, x, y, cx, cy, ...) VL_TPL_CONTROL("", id, kButtonClass, BS_OWNERDRAW | WS_TABSTOP, x, y, cx, cy, __VA_ARGS__)
#define AUTOCHECKBOX(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kButtonClass, BS_AUTOCHECKBOX | WS_TABSTOP, x, y, cx, cy, __VA_ARGS__)
#define CHECKBOX(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kButtonClass, BS_CHECKBOX | WS_TABSTOP, x, y, cx, cy, __VA_ARGS__)
#define AUTORADIOBUTTON(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kButtonClass, BS_AUTORADIOBUTTON, x, y, cx, cy, __VA_ARGS__)
#define RADIOBUTTON(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kButtonClass, BS_RADIOBUTTON, x, y, cx, cy, __VA_ARGS__)
#define GROUPBOX(text, id, x, y, cx, cy, ...) VL_TPL_CONTROL(text, id, kButtonClass, BS_GROUPBOX, x, y, cx, cy, __VA_ARGS__)
#define EDITTEXT(id, x, y, cx, cy, ...) VL_TPL_CONTROL("", id, kEditClass, ES_LEFT | WS_BORDER | WS_TABSTOP, x, y, cx, cy, __VA_ARGS__)
#define LISTBOX(id, x, y, cx, cy, ...) VL_TPL_CONTROL("", id, kListBoxClass, LBS_NOTIFY | WS_BORDER | WS_VSCROLL | WS_TABSTOP, x, y, cx, cy, __VA_ARGS__)
#define COMBOBOX(id, x, y, cx, cy, ...) VL_TPL_CONTROL("", id, kComboBoxClass, WS_TABSTOP, x, y, cx, cy, __VA_ARGS__)
#define SCROLLBAR(id, x, y, cx, cy, ...) VL_TPL_CONTROL("", id, kScrollBarClass, SBS_HORZ, x, y, cx, cy, __VA_ARGS__)

// Menus: a bar of popups (or of plain items); popups nest.
#define MENU(name) {kTplMenu, name, 0, 0, 0, 0, 0, nullptr, 0, 0},
#define MENU_ID(id) {kTplMenu, nullptr, id, 0, 0, 0, 0, nullptr, 0, 0},
#define POPUP(text, ...) {kTplPopup, nullptr, 0, 0, 0, 0, 0, text, MF_POPUP VL_TPL_MORE(__VA_ARGS__), 0},
#define END_POPUP() {kTplEndPopup, nullptr, 0, 0, 0, 0, 0, nullptr, 0, 0},
#define MENUITEM(text, id, ...) {kTplItem, nullptr, id, 0, 0, 0, 0, text, MF_STRING VL_TPL_MORE(__VA_ARGS__), 0},
#define SEPARATOR() {kTplItem, nullptr, 0, 0, 0, 0, 0, nullptr, MF_SEPARATOR, 0},
#define END_MENU() {kTplEndMenu, nullptr, 0, 0, 0, 0, 0, nullptr, 0, 0},

// Accelerators: a virtual key ('A'..'Z', '0'..'9', VK_xxx) with FCONTROL, FSHIFT, FALT.
#define ACCELERATORS(name) {kTplAccelerators, name, 0, 0, 0, 0, 0, nullptr, 0, 0},
#define ACCELERATORS_ID(id) {kTplAccelerators, nullptr, id, 0, 0, 0, 0, nullptr, 0, 0},
#define ACCEL_KEY(key, id, ...) {kTplAccel, nullptr, id, key, 0, 0, 0, nullptr, FVIRTKEY VL_TPL_MORE(__VA_ARGS__), 0},
#define END_ACCELERATORS() {kTplEndAccelerators, nullptr, 0, 0, 0, 0, 0, nullptr, 0, 0},
