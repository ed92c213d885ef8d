// The custom viewpoint's angles and the CUSTOM_VIEW dialog: fields in degrees, two coloured scroll
// bars, Set To Current View, Apply (which swaps Cancel for Close), and a compass of the directions.
#include "view/custom_view.h"

#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/document_links.h"
#include "kernel/vec.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/message.h"
#include "platform/window.h"
#include "settings/dialog_helpers.h"
#include "settings/store.h"
#include "settings/units.h"
#include "view/view_frame_links.h"
#include "view/view_setup.h"

namespace {

// Lets the user choose a viewing direction held in gView as two angles in radians: the rotation,
// and an elevation measured down from the top, while the field shows 90 minus that in degrees.
// Typing, scrolling and Set To Current View write gView at once, and ShowAngles then refreshes
// fields and bars from it. Cancel therefore has to put back the angles saved at opening. Apply and
// OK read the fields again and cause a command to be posted to the frame, but only OK and Close
// store the angles in the settings. The dialog's state is one static record, so one dialog at a
// time can use it.
constexpr double kDegree = kPi / 180;
// Radians in the order SaveCustomViewAngle writes them: about 60 degrees of rotation and 60 down
// from the top, which the elevation field shows as 30.
constexpr char kDefaultAngleText[] = "1.0472 1.0472";
constexpr unsigned kCustomViewHelp = 23;

// The record outlives the dialog, so Init sets every field again at each opening.
struct CustomViewDialog {
  double openRotation, openElevation;  // what Cancel puts back
  int applied;
  // Owned by the dialog: created in Init and deleted on WM_DESTROY.
  HBRUSH rotationBrush, elevationBrush;
};
CustomViewDialog gCustomDialog;

// The elevation field and its bar run in opposite senses. An angle of 60 degrees from the top
// shows 30 in the field and 60 on the bar, so the bar's start means straight down from above.
void ShowAngles(HWND dlg) {
  char text[32];
  double r = gView.customRotation / kDegree, e = 90 - gView.customElevation / kDegree;
  FormatFixed(text, sizeof text, r, 5, 1);
  SetDlgItemText(dlg, kCustomRotationField, text);
  FormatFixed(text, sizeof text, e, 5, 1);
  SetDlgItemText(dlg, kCustomElevationField, text);
  SetScrollPos(GetDlgItem(dlg, kCustomRotationBar), SB_CTL, static_cast<int>(std::trunc(r)), TRUE);
  SetScrollPos(GetDlgItem(dlg, kCustomElevationBar), SB_CTL,
               static_cast<int>(std::trunc(gView.customElevation / kDegree)), TRUE);
}

// The first bad field is rejected; 1 when both hold one number each.
int ValidateCustomViewFields(HWND dlg) {
  for (int id : {kCustomRotationField, kCustomElevationField}) {
    char text[64] = "";
    double v = 0;
    // The parsed number is dropped: checking both fields before storing anything keeps a bad
    // second field from leaving gView half changed.
    ReadDialogText(dlg, id, text, sizeof text);
    if (!ParseAngleField(text, &v)) {
      RejectDialogField(dlg, id);
      return 0;
    }
  }
  return 1;
}

// Does not look at the parse results; Apply and OK call ValidateCustomViewFields first.
void ReadCustomViewFields(HWND dlg) {
  char r[64] = "", e[64] = "";
  double rv = 0, ev = 0;
  ReadDialogText(dlg, kCustomRotationField, r, sizeof r);
  ReadDialogText(dlg, kCustomElevationField, e, sizeof e);
  ParseAngleField(r, &rv);
  ParseAngleField(e, &ev);
  ReadCustomViewAngles(rv, ev);
}

void Scroll(HWND dlg, HWND bar, int code, int thumb) {
  // The two bars are told apart by window handle, and a message from any other control is ignored.
  bool rotation = bar == GetDlgItem(dlg, kCustomRotationBar);
  if (!rotation && bar != GetDlgItem(dlg, kCustomElevationBar)) return;
  double& angle = rotation ? gView.customRotation : gView.customElevation;
  // The step is worked out in degrees within the same limits as the ranges set in Init. ShowAngles
  // then moves the thumb, which a scroll bar does not do by itself.
  angle = CustomScrollPosition(angle / kDegree, code, thumb, rotation ? 360 : 180) * kDegree;
  ShowAngles(dlg);
}

void Label(HDC dc, int x, int y, const char* degrees, const char* name, COLORREF colour) {
  SetTextColor(dc, RGB(0, 0, 0));
  TextOut(dc, x, y, degrees, static_cast<int>(std::strlen(degrees)));
  SetTextColor(dc, colour);
  // With y pointing up, subtracting 60 puts the name below its number.
  TextOut(dc, x, y - 60, name, static_cast<int>(std::strlen(name)));
}

// The compass: a flat dark-blue ellipse of the rotation and an upright teal one of the elevation,
// drawn in a logical 1600 x -1000 window (y up) in the dialog's lower left.
void PaintCompass(HWND dlg) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(dlg, &ps);
  RECT c;
  GetClientRect(dlg, &c);
  // In this mode the window extent must be set before the viewport extent, which Windows then
  // shrinks in one direction to keep both scales equal. The negative height makes y point up, so
  // the drawing hangs from 0 down to -1000.
  SetMapMode(dc, MM_ISOTROPIC);
  SetWindowExtEx(dc, 1600, -1000, nullptr);
  SetViewportExtEx(dc, static_cast<int>(0.4 * c.right), static_cast<int>(0.52 * c.bottom), nullptr);
  SetViewportOrgEx(dc, static_cast<int>(0.04 * c.right), static_cast<int>(0.6 * c.bottom), nullptr);
  SetBkMode(dc, TRANSPARENT);
  const COLORREF blue = RGB(0, 0, 128), teal = RGB(0, 128, 128);
  // The hollow brush keeps the frame and the ellipses from being filled.
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  HGDIOBJ oldPen = SelectObject(dc, GetStockObject(BLACK_PEN));
  Rectangle(dc, 0, 0, 1600, -1000);
  HPEN bluePen = CreatePen(PS_SOLID, 0, blue), tealPen = CreatePen(PS_SOLID, 0, teal);
  SelectObject(dc, bluePen);
  Ellipse(dc, 150, -380, 1050, -620);
  SelectObject(dc, tealPen);
  Ellipse(dc, 1200, -100, 1450, -900);
  // The old pen goes back first, because a pen must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, oldPen);
  DeleteObject(bluePen);
  DeleteObject(tealPen);
  SelectObject(dc, oldBrush);
  Label(dc, 1060, -440, "0\xB0", "RIGHT", blue);
  Label(dc, 900, -300, "90\xB0", "BACK", blue);
  Label(dc, 60, -300, "180\xB0", "LEFT", blue);
  Label(dc, 200, -700, "270\xB0", "FRONT", blue);
  // These are elevations as the field shows them; TOP at 90 is 0 in gView.customElevation and
  // BOTTOM at -90 is 180 degrees there.
  Label(dc, 1220, -20, "90\xB0", "TOP", teal);
  Label(dc, 1220, -920, "-90\xB0", "BOTTOM", teal);
  EndPaint(dlg, &ps);
}

void Init(HWND dlg) {
  CustomViewDialog& d = gCustomDialog;
  d.rotationBrush = CreateSolidBrush(RGB(0, 0, 128));
  d.elevationBrush = CreateSolidBrush(RGB(0, 128, 128));
  d.applied = 0;
  ShowDialogItem(dlg, kCustomClose, 0);  // Close takes Cancel's place after the first Apply
  HWND view = gDocumentLinks.partViewWindow ? gDocumentLinks.partViewWindow() : nullptr;
  if (view) {
    // The dialog opens at the top left of the view; SetWindowPos needs that corner in screen
    // coordinates.
    POINT origin = {0, 0};
    ClientToScreen(view, &origin);
    SetWindowPos(dlg, nullptr, origin.x, origin.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW);
  } else {
    CenterOverFrame(dlg, 0);  // before the first part view exists
  }
  d.openRotation = gView.customRotation;
  d.openElevation = gView.customElevation;
  // The ranges have to be set before ShowAngles, since a scroll position is limited to the current
  // range.
  SetScrollRange(GetDlgItem(dlg, kCustomRotationBar), SB_CTL, 0, 360, FALSE);
  SetScrollRange(GetDlgItem(dlg, kCustomElevationBar), SB_CTL, 0, 180, FALSE);
  ShowAngles(dlg);
}

// Posting returns at once, so the caller can finish with the dialog before the frame handles the
// command.
void PostCustomView() {
  HWND frame = gViewFrameLinks.frameWindow ? gViewFrameLinks.frameWindow() : nullptr;
  if (frame) PostMessage(frame, WM_COMMAND, kCustomViewCommand, 0);
}

void Command(HWND dlg, int id, int code) {
  CustomViewDialog& d = gCustomDialog;
  // OK and Help check the fields in their own branches and Cancel discards them, so these buttons
  // need no check when a field loses focus.
  static const int kExempt[] = {IDOK, IDCANCEL, IDHELP};
  switch (id) {
    case kCustomRotationField:
    case kCustomElevationField:
      if (code != EN_KILLFOCUS || !FieldCheckWanted(dlg, kExempt, 3)) return;
      {
        char text[64] = "";
        double v = 0;
        ReadDialogText(dlg, id, text, sizeof text);
        if (!ParseAngleField(text, &v)) {
          RejectDialogField(dlg, id);
          return;
        }
      }
      // Writes the reduced values back, so a typed rotation of 450 turns into 90 and the bars
      // follow.
      ReadCustomViewFields(dlg);
      ShowAngles(dlg);
      return;
    case kCustomSetToCurrent: {
      Vec3 n;
      // Without a view normal the angles stay as they are.
      if (GetViewNormal(&n)) {
        double length, azimuth, polar;
        VecToSpherical(&n, &length, &azimuth, &polar);
        // Brings a negative azimuth into the range of the bar: -90 degrees becomes 270.
        if (azimuth < 0) azimuth += 2 * kPi;
        gView.customRotation = azimuth;
        gView.customElevation = polar;
      }
      ShowAngles(dlg);
      return;
    }
    case kCustomApply:
      if (!ValidateCustomViewFields(dlg)) return;
      // What counts is the text in the fields, so angles taken from the current view are applied
      // as displayed, with the display's rounding.
      ReadCustomViewFields(dlg);
      PostCustomView();
      if (!d.applied) {
        ShowDialogItem(dlg, IDCANCEL, 0);
        // A hidden button can still be enabled, so it is disabled as well.
        EnableWindow(GetDlgItem(dlg, IDCANCEL), FALSE);
        ShowDialogItem(dlg, kCustomClose, 1);
        EnableWindow(GetDlgItem(dlg, kCustomClose), TRUE);
        d.applied = 1;
      }
      return;
    // Close does the same as OK, so edits made after the last Apply are also taken and saved.
    // Result 1 makes DoCustomViewpoint post the view command.
    case IDOK:
    case kCustomClose:
      if (!ValidateCustomViewFields(dlg)) return;
      ReadCustomViewFields(dlg);
      SaveCustomViewAngle();
      EndDialog(dlg, 1);
      return;
    case IDCANCEL:
      gView.customRotation = d.openRotation;
      gView.customElevation = d.openElevation;
      EndDialog(dlg, 2);
      return;
    case IDHELP:
      ShowDialogHelp(dlg, kCustomViewHelp);
      // Leaving a field for Help skipped its check, so a bad entry is pointed out here.
      ValidateCustomViewFields(dlg);
      return;
    default: return;
  }
}

}  // namespace

// The pair is taken as stored, in radians and without reduction to one turn.
void LoadCustomViewAngle() {
  char text[64] = "";
  GetStrSetting(kSectionDisplay, kKeyCustomViewAngle, kDefaultAngleText, text, sizeof text, 1);
  double a[2];
  if (ScanDoubles(text, a, 2) == 2) {  // a partial or non-finite pair keeps what the view has
    gView.customRotation = a[0];
    gView.customElevation = a[1];
  }
}

void SaveCustomViewAngle() {
  char r[32], e[32], text[80];
  FormatFixed(r, sizeof r, gView.customRotation, 6, 4);
  FormatFixed(e, sizeof e, gView.customElevation, 6, 4);
  // Each part holds at most 31 characters, so both with the space fit in 80.
  std::snprintf(text, sizeof text, "%s %s", r, e);
  PutStrSetting(kSectionDisplay, kKeyCustomViewAngle, text);
}

void ReadCustomViewAngles(double rotationDegrees, double elevationDegrees) {
  // Reduced in one step: a huge typed value must not be worked down a turn at a time.
  double r = rotationDegrees * kDegree;
  // fmod keeps the sign, so -90 degrees stays negative here and the next line makes it 270. A
  // value of exactly 2 pi is kept, which is the far end of the bar.
  if (r > 2 * kPi || r < 0) r = std::fmod(r, 2 * kPi);
  if (r < 0) r += 2 * kPi;
  double e = elevationDegrees;
  // Elevation wraps by half turns: 135 becomes -45, 270 becomes 90 and -100 becomes 80.
  if (e > 90) e -= 180 * std::ceil((e - 90) / 180);
  if (e < -90) e += 180 * std::ceil((-90 - e) / 180);
  // Adding 0.0 turns a negative zero, such as fmod gives for -360 degrees, into plain zero, so no
  // minus sign is shown.
  gView.customRotation = r + 0.0;
  gView.customElevation = (90 - e) * kDegree;
}

int CustomScrollPosition(double currentDegrees, int code, int thumb, int limit) {
  double whole = std::trunc(currentDegrees);
  // Rounds to a whole degree with exact halves going down: 12.5 gives 12 and 12.6 gives 13.
  int v = static_cast<int>(whole) + (currentDegrees - whole > 0.5 ? 1 : 0);
  switch (code) {
    case SB_LINEUP: v -= 1; break;
    case SB_LINEDOWN: v += 1; break;
    // Goes to the next lower multiple of 15: 31 gives 30, 30 gives 15, and 0 gives -15, which the
    // last line brings back to 0.
    case SB_PAGEUP: v = static_cast<int>(std::floor((v - 1) / 15.0)) * 15; break;
    // Goes to the next higher multiple, so both 30 and 31 give 45.
    case SB_PAGEDOWN: v = (static_cast<int>(std::floor(v / 15.0)) + 1) * 15; break;
    case SB_THUMBTRACK: v = thumb; break;
    case SB_TOP: v = 0; break;
    case SB_BOTTOM: v = limit; break;
    // Other codes, such as the end of scrolling, keep the rounded position.
    default: break;
  }
  return v < 0 ? 0 : v > limit ? limit : v;
}

int DoCustomViewpoint(HWND frame) {
  LRESULT r = RunDialog(frame, CustomViewMsgProc, "CUSTOM_VIEW", 0);
  // By now the dialog has stored its angles in gView; a cancelled run returns 2 and posts nothing.
  if (r == 1 && frame) PostMessage(frame, WM_COMMAND, kCustomViewCommand, 0);
  return static_cast<int>(r);
}

LRESULT CustomViewMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  CustomViewDialog& d = gCustomDialog;
  switch (message) {
    case WM_INITDIALOG: Init(dlg); return TRUE;
    case WM_PAINT: PaintCompass(dlg); return TRUE;
    case WM_HSCROLL:
    case WM_VSCROLL:
      Scroll(dlg, reinterpret_cast<HWND>(lParam), LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
      return TRUE;
    case WM_COMMAND: Command(dlg, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    // Closing from the title bar acts as Cancel before the first Apply and as Close afterwards,
    // when a bad field keeps the dialog open.
    case WM_CLOSE: PostMessage(dlg, WM_COMMAND, d.applied ? kCustomClose : IDCANCEL, 0); return TRUE;
    // Windows paints the bar with the returned brush but does not take ownership of it, so both
    // brushes must last until WM_DESTROY.
    case WM_CTLCOLORSCROLLBAR:
      return reinterpret_cast<LRESULT>(reinterpret_cast<HWND>(lParam) == GetDlgItem(dlg, kCustomRotationBar)
                                           ? d.rotationBrush
                                           : d.elevationBrush);
    case WM_DESTROY:
      DeleteObject(d.rotationBrush);
      DeleteObject(d.elevationBrush);
      d.rotationBrush = d.elevationBrush = nullptr;
      return FALSE;
    default: return DialogColorAnswer(message, wParam);
  }
}
