// The DISPLAY and PAN_ZOOM dialogs' windows: controls shown from and read into the fields, the
// speed bar, the Colors and Pan/Zoom buttons, and the messages handed to display_dialog.cpp's rules.
#include <iterator>

#include "platform/controls.h"
#include "platform/dialog.h"
#include "settings/colors_dialog.h"
#include "settings/dialog_helpers.h"
#include "settings/display.h"
#include "settings/display_dialog.h"
#include "settings/settings_links.h"

namespace {

// Runs the DISPLAY dialog and the PAN_ZOOM dialog it can open. DisplayMsgProc sets up through
// Init, then passes button and focus messages to Command and speed bar moves to Scroll. The typed
// values live in gDispWindow and gPanZoomFields, shared by every call, so two instances of the
// same dialog would overwrite each other. The controls have to be read into these structs before a
// rule function judges or stores them. Pan/Zoom and Colors report back with 1, which Command
// records in the dialog state.
const int kExempt[] = {IDOK, IDCANCEL, kDispColors, kDispSaveSettings, IDHELP};
const int kCheckedFields[] = {kDispGridSpacing, kDispLineThickness, kDispFontSize};
constexpr int kSpeedLine = 20;
constexpr int kSpeedPage = 200;

struct DisplayWindow {
  DisplayFields fields;
  DisplayDialogState state;
};
DisplayWindow gDispWindow;

void Check(HWND dlg, int id, int on) { CheckDlgButton(dlg, id, on ? BST_CHECKED : BST_UNCHECKED); }

HWND SpeedBar(HWND dlg) { return GetDlgItem(dlg, kDispSpeedBar); }

void ShowControls(HWND dlg, const DisplayFields& f) {
  Check(dlg, kDispShowGrid, f.gridOn);
  SetDlgItemText(dlg, kDispGridSpacing, f.gridSpacing);
  Check(dlg, kDispCoordinateFrame, f.coordinateFrame);
  Check(dlg, kDispTangent, f.tangent);
  Check(dlg, kDispCentroid, f.centroid);
  Check(dlg, kDispCrosshair, f.crosshair);
  SetDlgItemText(dlg, kDispLineThickness, f.lineThickness);
  SetDlgItemText(dlg, kDispFontSize, f.fontSize);
  Check(dlg, kDispWatchOnLoad, f.watchOnLoad);
  Check(dlg, kDispBrakesOnly, f.brakesOnly);
  // The range goes in before the position: Windows holds a position within the current range, and
  // a scroll bar control starts with an empty one. FALSE leaves the redraw to the next call.
  SetScrollRange(SpeedBar(dlg), SB_CTL, 0, kSpeedBarMax, FALSE);
  SetScrollPos(SpeedBar(dlg), SB_CTL, f.speed, TRUE);
  // Not CheckRadioButton: the boxes between the two ids (1128 to 1188) would be cleared with them.
  Check(dlg, kDispFolded, !f.unfolded);
  Check(dlg, kDispUnfolded, f.unfolded);
  SendDlgItemMessage(dlg, kDispViewCombo, CB_SETCURSEL, static_cast<WPARAM>(f.view), 0);
  Check(dlg, kDispCurrentOnly, f.currentOnly);
  ShowDialogItem(dlg, kDispSaveSettings, f.currentOnly);
}

void ReadControls(HWND dlg, DisplayFields* f) {
  f->gridOn = ReadDialogCheck(dlg, kDispShowGrid);
  // sizeof gives the capacity because the text members are arrays; turned into pointers, they
  // would pass the pointer's size.
  ReadDialogText(dlg, kDispGridSpacing, f->gridSpacing, sizeof f->gridSpacing);
  f->coordinateFrame = ReadDialogCheck(dlg, kDispCoordinateFrame);
  f->tangent = ReadDialogCheck(dlg, kDispTangent);
  f->centroid = ReadDialogCheck(dlg, kDispCentroid);
  f->crosshair = ReadDialogCheck(dlg, kDispCrosshair);
  ReadDialogText(dlg, kDispLineThickness, f->lineThickness, sizeof f->lineThickness);
  ReadDialogText(dlg, kDispFontSize, f->fontSize, sizeof f->fontSize);
  f->watchOnLoad = ReadDialogCheck(dlg, kDispWatchOnLoad);
  f->brakesOnly = ReadDialogCheck(dlg, kDispBrakesOnly);
  f->speed = GetScrollPos(SpeedBar(dlg), SB_CTL);
  // Reading one button of the pair is enough: Folded is drawn as its opposite, so nothing checked
  // reads as folded.
  f->unfolded = ReadDialogCheck(dlg, kDispUnfolded);
  LRESULT view = SendDlgItemMessage(dlg, kDispViewCombo, CB_GETCURSEL, 0, 0);
  // With no selection CB_GETCURSEL answers CB_ERR, which is -1; it becomes 0, the first view, so a
  // negative index cannot reach the rules.
  f->view = view < 0 ? 0 : static_cast<int>(view);
  f->currentOnly = ReadDialogCheck(dlg, kDispCurrentOnly);
}

// Reads everything first, then reports the one field id CheckDisplayFields returns, 0 meaning none
// is bad. Command calls it after Colors and Help, whose buttons are in the exempt list given to
// the focus check.
int ValidateAll(HWND dlg) {
  ReadControls(dlg, &gDispWindow.fields);
  int bad = CheckDisplayFields(gDispWindow.fields);
  if (bad) RejectDialogField(dlg, bad);
  return bad ? 0 : 1;
}

void Init(HWND dlg) {
  CenterOverFrame(dlg, 0);
  BeginDisplayDialog(&gDispWindow.fields, &gDispWindow.state);
  // The names go in before ShowControls selects one, since an empty combo has nothing to select.
  // f.view is the position in this list, so the order of kViewNames matters.
  for (const char* name : kViewNames) {
    SendDlgItemMessage(dlg, kDispViewCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  ShowControls(dlg, gDispWindow.fields);
}

// The speed bar does not move by itself: the new position is worked out here and set.
void Scroll(HWND dlg, int code, int thumb) {
  // Starting from the bar's own position, 500 becomes 520 on a line right and 300 on a page left.
  int pos = GetScrollPos(SpeedBar(dlg), SB_CTL);
  switch (code) {
    case SB_LINELEFT: pos -= kSpeedLine; break;
    case SB_LINERIGHT: pos += kSpeedLine; break;
    case SB_PAGELEFT: pos -= kSpeedPage; break;
    case SB_PAGERIGHT: pos += kSpeedPage; break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: pos = thumb; break;
    case SB_LEFT: pos = 0; break;
    case SB_RIGHT: pos = kSpeedBarMax; break;
    // Other codes, such as SB_ENDSCROLL when the mouse is released, leave the position already
    // set.
    default: return;
  }
  // pos may be outside the bar here: a line left at 10 gives -10. The bar is then set from the
  // stored speed, not from pos, so the two agree.
  SetDisplaySpeed(&gDispWindow.fields, pos);
  SetScrollPos(SpeedBar(dlg), SB_CTL, gDispWindow.fields.speed, TRUE);
}

void Command(HWND dlg, int id, int code) {
  DisplayFields& f = gDispWindow.fields;
  DisplayDialogState& s = gDispWindow.state;
  switch (id) {
    case kDispCurrentOnly:
      if (code == BN_CLICKED) {
        // The click writes to gDisplay at once, without waiting for OK, and the Save Settings
        // button follows the same flag.
        gDisplay.currentOnly = ReadDialogCheck(dlg, kDispCurrentOnly);
        ShowDialogItem(dlg, kDispSaveSettings, gDisplay.currentOnly);
      }
      return;
    case kDispColors:
      if (ColorsDialog(dlg) == 1) {
        // Only the caption changes. The button keeps the id IDCANCEL, so it still ends the dialog
        // through CancelDisplayDialog, which is handed the flag set here.
        SetDlgItemText(dlg, IDCANCEL, "&Close");
        s.colorsChanged = 1;
      }
      ValidateAll(dlg);
      return;
    case kDispPanZoom:
      if (PanZoomDialog(dlg) == 1) {
        SetDlgItemText(dlg, IDCANCEL, "&Close");
        s.panZoomChanged = 1;
        // The link is optional: when it is null the change is still recorded, but no view settings
        // are reloaded.
        if (gSettingsLinks.loadViewSettings) gSettingsLinks.loadViewSettings(1);
      }
      return;
    case IDOK: {
      ReadControls(dlg, &f);
      int bad = 0;
      // The call stands apart from EndDialogOrReject because C++ does not fix the order in which
      // arguments are evaluated: inside that call's list, bad could be passed while still 0.
      const int result = OkDisplayDialog(f, &s, &bad);  // sets bad
      EndDialogOrReject(dlg, result, bad);
      return;
    }
    case kDispSaveSettings: {
      ReadControls(dlg, &f);
      SavedOrReject(dlg, SaveDisplayFromDialog(f, &s));
      return;
    }
    case IDCANCEL: EndDialog(dlg, CancelDisplayDialog(&s)); return;
    case IDHELP:
      ShowDialogHelp(dlg, kDispHelpContext);
      ValidateAll(dlg);
      return;
    default: break;
  }
  // Everything not handled above arrives here, so the notification code is tested first;
  // CheckedFieldLeft is asked just for a lost focus.
  if (code != EN_KILLFOCUS || !CheckedFieldLeft(dlg, id, kCheckedFields, static_cast<int>(std::size(kCheckedFields)),
                                                 kExempt, static_cast<int>(std::size(kExempt))))
    return;
  ReadControls(dlg, &f);
  // All controls were read, but only the field being left is judged, so a half-filled neighbour
  // does not interrupt the user.
  if (!CheckDisplayField(f, id)) RejectDialogField(dlg, id);
}

PanZoomFields gPanZoomFields;

struct PanZoomField {
  int id;
  char* text;
};

// Pairs each edit control with its text in gPanZoomFields. The entries point into that struct, so
// reading a control through the table fills the struct directly; WM_INITDIALOG and IDOK share the
// one list.
void PanZoomFieldTable(PanZoomField (&out)[6]) {
  PanZoomFields& f = gPanZoomFields;
  out[0] = {kPanPageField, f.panPage};
  out[1] = {kPanScrollField, f.panScroll};
  out[2] = {kZoomPageField, f.zoomPage};
  out[3] = {kZoomIncrementField, f.zoomIncrement};
  out[4] = {kZoomBorderField, f.border};
  out[5] = {kZoomLimitField, f.limit};
}

}  // namespace

LRESULT DisplayMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Init(dlg); return TRUE;
    case WM_COMMAND: Command(dlg, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_HSCROLL:
      // lParam holds the scroll bar's handle, which keeps other bars from changing the speed. The
      // thumb position arrives in 16 bits, so a signed short carries at most 32767, and
      // kSpeedBarMax has to stay within that.
      if (reinterpret_cast<HWND>(lParam) == SpeedBar(dlg)) Scroll(dlg, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}

// Any result but 1 counts as 0, including a failed dialog; PanZoomDialog answers 2 in that case.
int DoDisplayOptions(HWND frame) { return RunDialog(frame, DisplayMsgProc, "DISPLAY", 0) == 1 ? 1 : 0; }

LRESULT PanZoomMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  PanZoomField fields[6];
  PanZoomFieldTable(fields);
  switch (message) {
    case WM_INITDIALOG:
      CenterOverFrame(dlg, 0);
      BeginPanZoomDialog(&gPanZoomFields);
      for (const PanZoomField& field : fields) SetDlgItemText(dlg, field.id, field.text);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case IDOK:
          // The size of panPage serves for all six texts, so none of them may be made smaller than
          // it.
          for (const PanZoomField& field : fields) ReadDialogText(dlg, field.id, field.text, sizeof gPanZoomFields.panPage);
          EndDialog(dlg, OkPanZoomDialog(gPanZoomFields));
          return TRUE;
        case IDCANCEL: EndDialog(dlg, 2); return TRUE;
        case IDHELP: ShowDialogHelp(dlg, kPanZoomHelpContext); return TRUE;
        default: return TRUE;
      }
    default: return DialogColorAnswer(message, wParam);
  }
}

int PanZoomDialog(HWND owner) {
  LRESULT r = RunDialog(owner, PanZoomMsgProc, "PAN_ZOOM", 0);
  return r == 1 ? 1 : 2;
}
