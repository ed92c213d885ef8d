// Accelerator tables: loaded from a module's templates and translated by the layer with the
// platform's rule for the window's menu (initialised first; a greyed item swallows its key).
#pragma once
#include "platform/message.h"
#include "platform/types.h"

constexpr BYTE FVIRTKEY = 0x01;
constexpr BYTE FNOINVERT = 0x02;
constexpr BYTE FSHIFT = 0x04;
constexpr BYTE FCONTROL = 0x08;
constexpr BYTE FALT = 0x10;

struct ACCEL {
  BYTE fVirt;
  WORD key;  // a virtual key with FVIRTKEY, else a character
  WORD cmd;
};

HACCEL LoadAccelerators(HINSTANCE module, LPCSTR name);
HACCEL CreateAcceleratorTable(const ACCEL* entries, int count);
BOOL DestroyAcceleratorTable(HACCEL table);
int CopyAcceleratorTable(HACCEL table, ACCEL* out, int count);
// For a key message that matches an entry: when the command is an item of hwnd's menu, hwnd first
// gets WM_INITMENU and WM_INITMENUPOPUP for the popup that holds it, and the command is not sent
// while the item is greyed or disabled; a command not in the menu is always sent. The command
// arrives as WM_COMMAND with 1 in the high word. TRUE when the key matched (it is then used up).
int TranslateAccelerator(HWND hwnd, HACCEL table, MSG* msg);
