// The part view's "Modify" context menu: which popup opens where, its checks and greying for the
// item under the cursor or the selected operation, and the commands its items carry out.
#pragma once
#include "kernel/list.h"
#include "platform/menu.h"
#include "platform/types.h"

// The popups of the "Modify" menu by position; 3 is a plain item that is never shown.
enum : int { ModPopupOperation = 0, ModPopupStart = 1, ModPopupEnd = 2, ModPopupCenter = 3, ModPopupPart = 4 };
// Positions of the start popup's submenus.
inline constexpr int kModifyCenterPosition = 3, kModifyBendOffsetPosition = 4, kModifyDatumPosition = 8;

// The menu's command ids.
enum : UINT {
  kModifyLocalFrameStart = 185,
  kModifyOperationName = 187,
  kModifyProperties = 188,
  kModifyDatumStandard = 189,
  kModifyDatumA = 190,
  kModifyDatumB = 191,
  kModifyPattern = 192,
  kModifyPrimaryReference = 193,
  kModifyAlternateReference = 194,
  kModifyPolarStart = 195,
  kModifyPolarEnd = 197,
  kModifyLocalFrameEnd = 198,
  kModifyCut = 199,
  kModifyCopy = 200,
  kModifyPaste = 201,
  kModifyDelete = 202,
  kModifyOrigin = 204,
  kModifyEditSequence = 212,
  kModifyClearReferences = 221,
  kModifySelectStock = 222,
  kModifyBendNone = 223,
  kModifyBendInside = 224,
  kModifyBendOutside = 225,
  kModifySwapEnds = 227,
  kModifyCentreLength = 231,
  kModifyCentreWidth = 232,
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
