// The rebuild's state between calls: whether one runs (and what every edit must then refuse),
// where a cancelled one goes on, Auto Rebuild, and the machine-kind filters with their dialog.
#include <cstring>

#include "document/edit_links.h"
#include "document/rebuild.h"
#include "records/document_records.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "settings/dialog_helpers.h"
#include "settings/store.h"
#include "filehelp/trim_and_centre.h"

namespace {

// Help topic passed to WinHelp by the dialog's Help button.
constexpr int kFiltersHelpTopic = 47;

// Pairs a check box with the filter bit it stands for. The dialog walks the same table to set its
// boxes and to read them back, so a further filter needs an entry here, a case in
// IsMachineFiltered and its bit in the mask DoOperationFilters keeps.
struct FilterBox {
  int id;
  unsigned mask;
};
constexpr FilterBox kFilterBoxes[] = {
    {kFilterBrake, kFilterMaskBrake}, {kFilterDrill, kFilterMaskDrill}, {kFilterPunch, kFilterMaskPunch}};

}  // namespace

RebuildState gRebuild = {RebuildIdle, nullptr, nullptr, 1, 0, nullptr, 0, 0, nullptr, nullptr};

void RebuildStateReset() {
  // The list window's handle is carried over the reset; the assignment below would otherwise
  // replace it with null.
  const HWND list = gRebuild.messageList;
  gRebuild = {RebuildIdle, nullptr, nullptr, 1, 0, list, 0, 0, nullptr, nullptr};
}

// The dialog handle is the test, not the state value, so a paused rebuild still counts as running.
int IsRebuilding() { return gRebuild.dialog != nullptr; }

int RefuseWhileRebuilding() {
  if (!IsRebuilding()) return 0;
  ShowErrorMessage(kMessageRebuilding);
  return 1;
}

void ForgetCancelledRebuild() {
  // Other states are left as they are, but the resume node is dropped in every case so that no
  // later call goes on from it.
  if (gRebuild.state == RebuildCancelled) gRebuild.state = RebuildIdle;
  gRebuild.resumeNode = nullptr;
}

int GetAutoRebuild() { return static_cast<int>(gRebuild.autoRebuild); }

void SetAutoRebuild(int flag) { gRebuild.autoRebuild = flag ? 1 : 0; }

void ClearOperationFilters() { gRebuild.filters = 0; }

int IsMachineFiltered(std::uint32_t machineKind) {
  switch (machineKind & MachineKindMask) {
    case MachineBrake: return (gRebuild.filters & kFilterMaskBrake) != 0;
    case MachineDrill: return (gRebuild.filters & kFilterMaskDrill) != 0;
    case MachinePunch: return (gRebuild.filters & kFilterMaskPunch) != 0;
    default: return 0;
  }
}

LRESULT FiltersMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: {
      CenterDialog(dialog);
      const auto mask = static_cast<unsigned>(lParam);
      // The starting mask is kept with the dialog so that Cancel can return it unchanged.
      SetWindowLongPtr(dialog, DWLP_USER, lParam);
      for (const FilterBox& b : kFilterBoxes) CheckDlgButton(dialog, b.id, (mask & b.mask) ? BST_CHECKED : BST_UNCHECKED);
      return TRUE;
    }
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK: {
          unsigned mask = 0;
          for (const FilterBox& b : kFilterBoxes)
            if (IsDlgButtonChecked(dialog, b.id) == BST_CHECKED) mask |= b.mask;
          EndDialog(dialog, static_cast<LRESULT>(mask));
          return TRUE;
        }
        case IDCANCEL: EndDialog(dialog, static_cast<LRESULT>(GetWindowLongPtr(dialog, DWLP_USER))); return TRUE;
        case IDHELP: WinHelp(dialog, nullptr, HELP_CONTEXT, kFiltersHelpTopic); return TRUE;
        default: return FALSE;
      }
    // Closing goes through the Cancel command, so it too ends with the starting mask.
    case WM_CLOSE: PostMessage(dialog, WM_COMMAND, IDCANCEL, 0); return TRUE;
    default:
      if (message >= WM_CTLCOLOR_FIRST && message <= WM_CTLCOLORSTATIC)
        return reinterpret_cast<LRESULT>(DialogCtlColor(reinterpret_cast<HDC>(wParam)));
      return FALSE;
  }
}

unsigned DoOperationFilters(HWND owner) {
  const unsigned before = gRebuild.filters;
  const LRESULT result = DialogBoxParam(nullptr, "FILTERS", owner, FiltersMsgProc, static_cast<LPARAM>(before));
  // A negative result means the dialog could not be shown, and the filters stay as they were.
  if (result >= 0) gRebuild.filters = static_cast<unsigned>(result) & (kFilterMaskBrake | kFilterMaskDrill | kFilterMaskPunch);
  // Only a real change with a stock specified is worth a rebuild; OK with the same boxes ticked
  // does nothing.
  if (gRebuild.filters != before && (gStock.flags & StockSpecified)) RebuildModel(0, 0, 1);
  return gRebuild.filters;
}
