// The part view's "Modify" context menu: which popup opens where, its checks and greying for the
// item under the cursor or the selected operation, and the commands its items carry out.
#pragma once
#include "kernel/list.h"
#include "platform/menu.h"
#include "platform/types.h"

// The popups of the "Modify" menu by position; 3 is a plain item that is never shown.
enum : int { ModPopupOperation = 0, ModPopupStart = 1, ModPopupEnd = 2, ModPopupCenter = 3, ModPopupPart = 4 };
// Positions of the start popup's submenus.
inline constexpr int kModCenterPosition = 3, kModBendOffsetPosition = 4, kModDatumPosition = 8;

// The menu's command ids.
enum : UINT {
  kModLocalFrameStart = 185,
  kModOperationName = 187,
  kModProperties = 188,
  kModDatumStandard = 189,
  kModDatumA = 190,
  kModDatumB = 191,
  kModPattern = 192,
  kModPrimaryReference = 193,
  kModAlternateReference = 194,
  kModPolarStart = 195,
  kModPolarEnd = 197,
  kModLocalFrameEnd = 198,
  kModCut = 199,
  kModCopy = 200,
  kModPaste = 201,
  kModDelete = 202,
  kModOrigin = 204,
  kModEditSequence = 212,
  kModClearReferences = 221,
  kModSelectStock = 222,
  kModBendNone = 223,
  kModBendInside = 224,
  kModBendOutside = 225,
  kModSwapEnds = 227,
  kModCentreLength = 231,
  kModCentreWidth = 232,
};

struct ModifyMenuState {
  int popupIndex;  // the popup open now, or -1
  HMENU popup;     // that popup (its submenus announce themselves too)
};
extern ModifyMenuState gModifyMenu;
void ModifyMenuStateReset();  // tests

// "Modify" and the popup at the index; the part view shows it (ShowModifyMenu) and destroys the menu.
HMENU LoadModifyMenu();
// The popup opened from now on (-1 and null when none): InitModifyMenu initialises it by this index.
void SetOpenModifyPopup(int popupIndex, HMENU popup);
// Checks and greying of the open popup (WM_INITMENUPOPUP); other menus are left alone.
void InitModifyMenu(HWND window, HMENU popup);
// The checks and greying of one popup of "Modify" by its index, from the selection and the frame state.
void InitModifyPopup(HMENU popup, int popupIndex);
// Carries out a chosen item on the selected operation (or the operation under the cursor, for the
// reference marks). 1 when the operation or the document changed.
int ModifyMenuCommand(HWND window, UINT id);
