// The ENVIRONMENT dialog's window: its controls shown from and read into the dialog's fields, and
// its messages handed to the rules of environment_dialog.cpp.
#include <iterator>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "settings/dialog_helpers.h"
#include "settings/environment.h"
#include "settings/environment_dialog.h"

namespace {

// Moves values between the ENVIRONMENT window's controls and one shared gEnvWindow record, leaving
// checks and storing to the dialog rules. WM_INITDIALOG fills the record and the controls; later
// commands read the controls back into it before the rules use them. The result given to EndDialog
// comes back through RunDialog to DoEnvironmentOptions, which tells its caller whether to rebuild
// or redraw.
const char* const kUnitNames[] = {"English", "Metric"};
// The focus may go to these without the field it leaves being checked.
const int kExempt[] = {IDOK, IDCANCEL, kEnvSaveSettings, IDHELP};
// The fields whose text is checked when the focus leaves them; each has its own case in
// CheckEnvironmentField.
const int kCheckedFields[] = {kEnvNibble, kEnvLinearSnap, kEnvRadialSnap, kEnvMajorRotation, kEnvMinorRotation};

struct EnvironmentWindow {
  EnvironmentFields fields;
  EnvironmentDialogState state;
};
// A single record serves every run of the dialog; Init refills it, so nothing typed earlier
// carries over.
EnvironmentWindow gEnvWindow;

// Label and number are set together, because the number means nothing without the unit named
// beside it.
void ShowLinear(HWND dlg, const EnvironmentFields& f, int units) {
  char label[64];
  LinearSnapLabel(units, label, sizeof label);
  SetDlgItemText(dlg, kEnvLinearLabel, label);
  SetDlgItemText(dlg, kEnvLinearSnap, f.linearSnap);
}

void ShowControls(HWND dlg, const EnvironmentFields& f) {
  SendDlgItemMessage(dlg, kEnvUnitsCombo, CB_SETCURSEL, static_cast<WPARAM>(f.units), 0);
  SetDlgItemText(dlg, kEnvNibble, f.nibble);
  // CheckRadioButton clears the whole id range from first to last, so the two radio ids must stay
  // adjacent (1160 and 1161).
  CheckRadioButton(dlg, kEnvRectangular, kEnvPolar, f.polar ? kEnvPolar : kEnvRectangular);
  CheckDlgButton(dlg, kEnvSnapOn, f.snapOn ? BST_CHECKED : BST_UNCHECKED);
  ShowLinear(dlg, f, f.units);
  SetDlgItemText(dlg, kEnvRadialSnap, f.radialSnap);
  SetDlgItemText(dlg, kEnvMajorRotation, f.majorRotation);
  SetDlgItemText(dlg, kEnvMinorRotation, f.minorRotation);
  CheckDlgButton(dlg, kEnvSaveWindows, f.saveWindowPositions ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dlg, kEnvCurrentOnly, f.currentOnly ? BST_CHECKED : BST_UNCHECKED);
  CheckDlgButton(dlg, kEnvSmartReferences, f.smartReferences ? BST_CHECKED : BST_UNCHECKED);
  // Save Settings follows the session-only box, since OK writes the other values by itself when
  // the box is clear.
  ShowDialogItem(dlg, kEnvSaveSettings, f.currentOnly);
}

// Overwrites every field with what the controls hold now. A combo without a selection answers
// CB_ERR (-1), which is read as 0, English.
void ReadControls(HWND dlg, EnvironmentFields* f) {
  LRESULT units = SendDlgItemMessage(dlg, kEnvUnitsCombo, CB_GETCURSEL, 0, 0);
  f->units = units == 1 ? 1 : 0;
  ReadDialogText(dlg, kEnvNibble, f->nibble, sizeof f->nibble);
  f->polar = ReadDialogCheck(dlg, kEnvPolar);
  f->snapOn = ReadDialogCheck(dlg, kEnvSnapOn);
  ReadDialogText(dlg, kEnvLinearSnap, f->linearSnap, sizeof f->linearSnap);
  ReadDialogText(dlg, kEnvRadialSnap, f->radialSnap, sizeof f->radialSnap);
  ReadDialogText(dlg, kEnvMajorRotation, f->majorRotation, sizeof f->majorRotation);
  ReadDialogText(dlg, kEnvMinorRotation, f->minorRotation, sizeof f->minorRotation);
  f->saveWindowPositions = ReadDialogCheck(dlg, kEnvSaveWindows);
  f->currentOnly = ReadDialogCheck(dlg, kEnvCurrentOnly);
  f->smartReferences = ReadDialogCheck(dlg, kEnvSmartReferences);
}

// Every field again in the fixed order; the first bad one is rejected. 1 when all are good.
int ValidateAll(HWND dlg) {
  // Reads first, so the check sees what is on screen rather than the values of an earlier command.
  ReadControls(dlg, &gEnvWindow.fields);
  int bad = CheckEnvironmentFields(gEnvWindow.fields);
  if (bad) RejectDialogField(dlg, bad);
  return bad ? 0 : 1;
}

void Init(HWND dlg) {
  CenterOverFrame(dlg, 0);
  BeginEnvironmentDialog(&gEnvWindow.fields, &gEnvWindow.state);
  // The list position doubles as the units value: 0 English, 1 metric. The names must be in the
  // list before ShowControls selects one of them.
  for (const char* name : kUnitNames) {
    SendDlgItemMessage(dlg, kEnvUnitsCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  ShowControls(dlg, gEnvWindow.fields);
}

// Handles the buttons, the combo and the session-only box by id; other controls fall through to
// the check made when an edit loses the focus.
void Command(HWND dlg, int id, int code) {
  EnvironmentFields& f = gEnvWindow.fields;
  EnvironmentDialogState& s = gEnvWindow.state;
  switch (id) {
    case kEnvUnitsCombo:
      if (code == CBN_SELCHANGE) {
        // Picks up the linear text as edited so far, so that the switch converts the user's number
        // and not the one shown earlier.
        ReadControls(dlg, &f);
        SwitchEnvironmentUnits(&f, &s, f.units);
        ShowLinear(dlg, f, f.units);
      }
      return;
    case kEnvCurrentOnly:
      if (code == BN_CLICKED) {
        // Takes effect at once, ahead of OK; CancelEnvironmentDialog puts the saved flag back.
        gEnvironment.currentOnly = ReadDialogCheck(dlg, kEnvCurrentOnly);
        ShowDialogItem(dlg, kEnvSaveSettings, gEnvironment.currentOnly);
      }
      return;
    case IDOK: {
      ReadControls(dlg, &f);
      int bad = 0;
      // A result of -1 comes with the bad field's id; 0, 1 and 2 are the answers of a finished
      // dialog.
      const int result = OkEnvironmentDialog(f, &s, &bad);  // sets bad
      EndDialogOrReject(dlg, result, bad);
      return;
    }
    case kEnvSaveSettings: {
      ReadControls(dlg, &f);
      SavedOrReject(dlg, SaveEnvironmentFromDialog(f, &s));
      return;
    }
    // Fields are not read or checked here, so a bad entry cannot keep the dialog from closing.
    case IDCANCEL: EndDialog(dlg, CancelEnvironmentDialog(&s)); return;
    case IDHELP:
      ShowDialogHelp(dlg, kEnvHelpContext);
      // Help is exempt from the check on leaving a field, so all the fields are checked here once
      // help has been asked for.
      ValidateAll(dlg);
      return;
    default: break;
  }
  if (code != EN_KILLFOCUS || !CheckedFieldLeft(dlg, id, kCheckedFields, static_cast<int>(std::size(kCheckedFields)),
                                                 kExempt, static_cast<int>(std::size(kExempt))))
    return;
  // Only the field being left is judged; the others may still be half filled in.
  ReadControls(dlg, &f);
  if (!CheckEnvironmentField(f, id)) RejectDialogField(dlg, id);
}

}  // namespace

LRESULT EnvironmentMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  switch (message) {
    case WM_INITDIALOG: Init(dlg); return TRUE;
    // The low word of wParam is the control id and the high word its notification code.
    case WM_COMMAND: Command(dlg, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}

int DoEnvironmentOptions(HWND frame) {
  LRESULT r = RunDialog(frame, EnvironmentMsgProc, "ENVIRONMENT", 0);
  // Only 1 and 2 ask for work; any other answer, such as a failed dialog's -1, becomes 0.
  return r == 1 || r == 2 ? static_cast<int>(r) : 0;
}
