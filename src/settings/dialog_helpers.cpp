// What every dialog shares: the control-colour answer (transparent text on the button face) and
// the rejection of a bad field.
#include "settings/dialog_helpers.h"

#include "platform/gdi.h"

namespace {

struct DialogHelpersState {
  HBRUSH faceBrush;  // made once: every control of every dialog asks for it
};
DialogHelpersState gDialogHelpers = {nullptr};

}  // namespace

HBRUSH DialogCtlColor(HDC dc) {
  SetBkMode(dc, TRANSPARENT);
  if (!gDialogHelpers.faceBrush) gDialogHelpers.faceBrush = CreateSolidBrush(GetSysColor(COLOR_BTNFACE));
  return gDialogHelpers.faceBrush;
}
