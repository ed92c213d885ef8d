// The part view's "Modify" context menu shown at a client point: which popup a right click opens,
// and the popup tracked with the view's own tracking (the chosen command comes back to the view).
#include "view/modify_menu_view.h"

#include "document/modify_menu.h"
#include "document/operation_list.h"
#include "document/operation_marks.h"
#include "platform/menu.h"
#include "view/dimension_view.h"
#include "view/part_view.h"

UINT ShowModifyMenu(HWND window, int popupIndex, POINT client) {
  HMENU menu = LoadModifyMenu();
  HMENU popup = menu ? GetSubMenu(menu, popupIndex) : nullptr;
  if (!popup) {
    if (menu) DestroyMenu(menu);
    return 0;
  }
  SetOpenModifyPopup(popupIndex, popup);
  const UINT chosen = TrackPartViewMenu(window, popup, client);
  SetOpenModifyPopup(-1, nullptr);
  DestroyMenu(menu);
  return chosen;
}

int ModifyPopupAt(HWND window, POINT client) {
  // The handles are the selected operation's: the stock's own dimensions have none of its points
  // to take a start or end popup's commands.
  int slot = 3;
  if (OperationOf(gOps.selected) && HitTestDimensionHandle(client, &slot)) return slot == 1 ? ModPopupEnd : ModPopupStart;
  return PickOperation(window, client, OperationList) ? ModPopupOperation : ModPopupPart;
}
