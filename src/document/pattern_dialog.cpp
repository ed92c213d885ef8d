// The PATTERN dialog: each axis's count and spacing shown and checked (in the display units), the
// dependent value worked out by the axis's mode, and OK giving back the pattern and the extent.
#include "document/pattern_dialog.h"

#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "document/document_links.h"
#include "kernel/xform.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "settings/dialog_helpers.h"
#include "settings/environment.h"
#include "settings/units.h"

namespace {

// Lets the user edit a pattern's counts and spacings and hands back the confirmed pattern with its
// extent. RunPatternDialog passes the parameter block to PatternMsgProc, Init copies it into
// gPatWindow, the handlers edit that copy, and only Ok writes it back, so Cancel leaves the
// caller's block as it was. Complete refills whichever of count, spacing and extent the axis's
// mode leaves open. The working copy is one global, so two of these dialogs cannot run at once.
// ModifyPattern wraps it all for an existing placement.
constexpr double kRadPerDeg = 0.0174532925199433;

// The three mode buttons of an axis need consecutive ids in this order, because the mode is
// computed as the id minus byCount, and the button as byCount plus the mode.
struct AxisIds {
  int byCount, bySpacing, both;
  int count, countLabel, spacing, spacingLabel;
};
constexpr AxisIds kAxes[2] = {
    {kPatUByCount, kPatUBySpacing, kPatUBoth, kPatUCount, kPatUCountLabel, kPatUSpacing, kPatUSpacingLabel},
    {kPatVByCount, kPatVBySpacing, kPatVBoth, kPatVCount, kPatVCountLabel, kPatVSpacing, kPatVSpacingLabel}};
// Handed to the check made when a field loses focus. OK and Help run ValidatePatternFields
// themselves, and Cancel needs no valid fields.
const int kExempt[] = {IDOK, IDCANCEL, IDHELP};

// The dialog works on magnitudes; the extent's signs go back on at OK.
struct PatternWindow {
  // Belongs to the caller and must stay valid until the dialog ends, as Ok writes through it.
  PatternDialogParam* param;
  double sign[2];
  double extent[2];
  unsigned count[2];
  double spacing[2];  // inches
  unsigned mode[2];
  char shownSpacing[2][64];  // a spacing text left as shown stands for the exact value
};
PatternWindow gPatWindow;

bool Metric() { return GetUnits() == 1; }

void ShowCount(HWND dlg, int axis) {
  char text[32];
  std::snprintf(text, sizeof text, "%u", gPatWindow.count[axis]);
  SetDlgItemText(dlg, kAxes[axis].count, text);
}

void ShowSpacing(HWND dlg, int axis) {
  char* text = gPatWindow.shownSpacing[axis];
  FormatGeneral(text, sizeof gPatWindow.shownSpacing[axis], gPatWindow.spacing[axis] * (Metric() ? 25.4 : 1.0), 12);
  SetDlgItemText(dlg, kAxes[axis].spacing, text);
}

// A count is typed in mode 0 and 2, a spacing in mode 1 and 2.
void Enable(HWND dlg, int axis) {
  const AxisIds& a = kAxes[axis];
  const BOOL count = gPatWindow.mode[axis] != PatternBySpacing, spacing = gPatWindow.mode[axis] != PatternByCount;
  EnableWindow(GetDlgItem(dlg, a.count), count);
  EnableWindow(GetDlgItem(dlg, a.countLabel), count);
  EnableWindow(GetDlgItem(dlg, a.spacing), spacing);
  EnableWindow(GetDlgItem(dlg, a.spacingLabel), spacing);
}

// The axis's dependent value by its mode, as the layout does it.
void Complete(int axis) {
  PatternWindow& w = gPatWindow;
  switch (w.mode[axis]) {
    case PatternByCount: w.spacing[axis] = SpacingFromCount(w.count[axis], w.extent[axis]); break;
    case PatternBySpacing: w.count[axis] = CountFromSpacing(w.spacing[axis], w.extent[axis]); break;
    // Here the extent gives way: 4 hits at spacing 3 make it 9.
    default: w.extent[axis] = ExtentFromCountAndSpacing(w.count[axis], w.spacing[axis]); break;
  }
}

int ReadCount(HWND dlg, int axis, unsigned* out) {
  char text[64];
  ReadDialogText(dlg, kAxes[axis].count, text, sizeof text);
  std::int32_t v = 0;
  // The upper limit of 200 is far below the 14 bits of the pattern word, so packing at OK loses
  // nothing.
  if (!ParseIntField(text, 1, static_cast<std::int32_t>(kPatternDialogMaxCount), &v)) return 0;
  *out = static_cast<unsigned>(v);
  return 1;
}

int ReadSpacing(HWND dlg, int axis, double* out) {
  char text[64];
  ReadDialogText(dlg, kAxes[axis].spacing, text, sizeof text);
  // Untouched text returns the stored spacing, since reading back formatted and converted digits
  // could shift it a little each time.
  if (std::strcmp(text, gPatWindow.shownSpacing[axis]) == 0) {
    *out = gPatWindow.spacing[axis];
    return 1;
  }
  double v = 0;
  if (!ParseRealField(text, 0, 0, &v)) return 0;
  // A typed minus sign is dropped; the direction comes from the extent's sign at OK.
  v = std::fabs(v);
  *out = Metric() ? v * kMillimetreToInch : v;
  return 1;
}

int AxisOf(int id, bool* isCount) {
  for (int axis = 0; axis < 2; ++axis) {
    if (id == kAxes[axis].count || id == kAxes[axis].spacing) {
      *isCount = id == kAxes[axis].count;
      return axis;
    }
  }
  return -1;
}

int CheckField(HWND dlg, int id) {
  bool isCount = false;
  const int axis = AxisOf(id, &isCount);
  if (axis < 0) return 1;
  if (isCount) {
    unsigned c = 0;
    return ReadCount(dlg, axis, &c);
  }
  double s = 0;
  // By spacing, a readable number can still fail: an extent of 10 at spacing 0.04 means 251 hits,
  // more than the 200 allowed.
  if (!ReadSpacing(dlg, axis, &s)) return 0;
  // By spacing the count follows, and it must be one the count field would take.
  return gPatWindow.mode[axis] != PatternBySpacing || CountFromSpacing(s, gPatWindow.extent[axis]) <= kPatternDialogMaxCount;
}

void FieldLeft(HWND dlg, int id) {
  bool isCount = false;
  const int axis = AxisOf(id, &isCount);
  if (axis < 0 || !FieldCheckWanted(dlg, kExempt, static_cast<int>(std::size(kExempt)))) return;
  if (!CheckField(dlg, id)) {
    RejectDialogField(dlg, id);
    return;
  }
  PatternWindow& w = gPatWindow;
  if (isCount) {
    ReadCount(dlg, axis, &w.count[axis]);
  } else {
    // The spacing must be read before the new text is remembered. The other way round the text
    // would match shownSpacing, and ReadSpacing would return the old value.
    ReadSpacing(dlg, axis, &w.spacing[axis]);
    ReadDialogText(dlg, kAxes[axis].spacing, w.shownSpacing[axis], sizeof w.shownSpacing[axis]);
  }
  Complete(axis);
  // Only the worked-out field is rewritten, so the text the user typed stays as it is.
  if (w.mode[axis] == PatternByCount) ShowSpacing(dlg, axis);
  if (w.mode[axis] == PatternBySpacing) ShowCount(dlg, axis);
}

void ModeChosen(HWND dlg, int axis, unsigned mode) {
  gPatWindow.mode[axis] = mode;
  CheckRadioButton(dlg, kAxes[axis].byCount, kAxes[axis].both, kAxes[axis].byCount + static_cast<int>(mode));
  Enable(dlg, axis);
  // Works from the values last stored in gPatWindow, not from the field texts.
  Complete(axis);
  if (mode == PatternByCount) ShowSpacing(dlg, axis);
  if (mode == PatternBySpacing) ShowCount(dlg, axis);
}

void Init(HWND dlg, PatternDialogParam* p) {
  CenterOverFrame(dlg, 0);
  PatternWindow& w = gPatWindow;
  // Clears what an earlier run left, including its remembered spacing texts.
  w = PatternWindow{};
  w.param = p;
  const std::uint32_t word = p->pattern.word;
  const unsigned counts[2] = {PatternUCount(word), PatternVCount(word)};
  const unsigned modes[2] = {PatternUMode(word), PatternVMode(word)};
  const double extent[2] = {p->extent.x, p->extent.y};
  const double spacing[2] = {p->pattern.uSpacing, p->pattern.vSpacing};
  // The same test as in ApplyPattern: 1 by 1 means no counts were chosen yet, so the last
  // confirmed ones are offered.
  const bool newGrid = counts[0] <= 1 && counts[1] <= 1;
  const unsigned last[2] = {gPattern.lastCountU, gPattern.lastCountV};
  for (int axis = 0; axis < 2; ++axis) {
    // A mode the word cannot name (3) is laid out by count and spacing, as the layout does.
    w.mode[axis] = modes[axis] > PatternByCountAndSpacing ? PatternByCountAndSpacing : modes[axis];
    w.sign[axis] = extent[axis] < 0 ? -1.0 : 1.0;
    w.extent[axis] = std::isfinite(extent[axis]) ? std::fabs(extent[axis]) : 0.0;
    if (newGrid) {
      // An axis without length gets one hit: an extent of 10 by 0 with last counts 5 and 5 opens
      // as 5 by 1 with a U spacing of 2.5.
      w.count[axis] = IsZeroDist(w.extent[axis]) ? 1 : last[axis];
      w.spacing[axis] = SpacingFromCount(w.count[axis], w.extent[axis]);
    } else {
      w.count[axis] = counts[axis] < 2 ? 1 : counts[axis];
      w.spacing[axis] = std::isfinite(spacing[axis]) ? std::fabs(spacing[axis]) : 0.0;
      // Brings the three values into line by the mode, so by count a stored spacing is replaced by
      // the one the extent gives.
      Complete(axis);
    }
    const AxisIds& a = kAxes[axis];
    // Only the button is disabled: a pattern that arrives in count-and-spacing mode keeps that
    // mode.
    EnableWindow(GetDlgItem(dlg, a.both), p->countAndSpacing ? TRUE : FALSE);
    CheckRadioButton(dlg, a.byCount, a.both, a.byCount + static_cast<int>(w.mode[axis]));
    ShowCount(dlg, axis);
    ShowSpacing(dlg, axis);
    Enable(dlg, axis);
  }
}

void Ok(HWND dlg) {
  // All editable fields are checked before any is read, so a bad entry leaves both the stored
  // values and the caller's block untouched.
  const int bad = ValidatePatternFields(dlg);
  if (bad) {
    RejectDialogField(dlg, bad);
    return;
  }
  PatternWindow& w = gPatWindow;
  for (int axis = 0; axis < 2; ++axis) {
    // Only fields the mode lets the user edit are read; Complete then fills in the rest, even if
    // no field reported losing focus.
    if (w.mode[axis] != PatternBySpacing) ReadCount(dlg, axis, &w.count[axis]);
    if (w.mode[axis] != PatternByCount) ReadSpacing(dlg, axis, &w.spacing[axis]);
    Complete(axis);
  }
  PatternSpec& s = w.param->pattern;
  s.word = PackPatternWord(w.mode[0], w.count[0], w.mode[1], w.count[1]);
  // An extent of -10 with 5 hits was edited as 10 at 2.5, and goes back as spacing -2.5 and extent
  // -10.
  s.uSpacing = w.sign[0] * w.spacing[0];
  s.vSpacing = w.sign[1] * w.spacing[1];
  w.param->extent = {w.sign[0] * w.extent[0], w.sign[1] * w.extent[1]};
  // Remembered only on OK, so a cancelled dialog does not change what the next new grid offers.
  gPattern.lastCountU = w.count[0];
  gPattern.lastCountV = w.count[1];
  EndDialog(dlg, 1);
}

void Command(HWND dlg, int id, int code) {
  for (int axis = 0; axis < 2; ++axis) {
    const AxisIds& a = kAxes[axis];
    if ((id == a.byCount || id == a.bySpacing || id == a.both) && code == BN_CLICKED) {
      ModeChosen(dlg, axis, static_cast<unsigned>(id - a.byCount));
      return;
    }
  }
  switch (id) {
    case IDOK: Ok(dlg); return;
    case IDCANCEL: EndDialog(dlg, 0); return;
    case IDHELP: {
      ShowDialogHelp(dlg, kPatternHelpTopic);
      // Checks the fields once help has been called, since they may hold text not yet accepted.
      const int bad = ValidatePatternFields(dlg);
      if (bad) RejectDialogField(dlg, bad);
      return;
    }
    default:
      if (code == EN_KILLFOCUS) FieldLeft(dlg, id);
      return;
  }
}

}  // namespace

int ValidatePatternFields(HWND dlg) {
  for (int axis = 0; axis < 2; ++axis) {
    // The order decides which bad field is reported first: U count, U spacing, V count, V spacing.
    for (int id : {kAxes[axis].count, kAxes[axis].spacing}) {
      // A field the mode fills in holds a worked-out value, not the user's.
      if (IsWindowEnabled(GetDlgItem(dlg, id)) && !CheckField(dlg, id)) return id;
    }
  }
  return 0;
}

LRESULT PatternMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Init(dlg, reinterpret_cast<PatternDialogParam*>(lParam)); return TRUE;
    case WM_COMMAND: Command(dlg, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}

int RunPatternDialog(PatternDialogParam* param) {
  HWND owner = gDocumentLinks.partViewWindow ? gDocumentLinks.partViewWindow() : nullptr;
  // Any result other than 1 counts as Cancel.
  return RunDialog(owner, PatternMsgProc, "PATTERN", reinterpret_cast<LPARAM>(param)) == 1 ? 1 : 0;
}

int ModifyPattern(PlacementRecord* placement, Vec3* offset) {
  PatternDialogParam p{};
  PatternSpecOfPlacement(placement, &p.pattern);
  const unsigned u = PatternUCount(p.pattern.word), v = PatternVCount(p.pattern.word);
  // The first and last hits lie count - 1 spacings apart, so 5 hits at -2.5 give -10, and the sign
  // carries the direction into the dialog. A count of 0 or 1 has no length.
  p.extent = {(u < 2 ? 0.0 : u - 1.0) * placement->uSpacing, (v < 2 ? 0.0 : v - 1.0) * placement->vSpacing};
  p.countAndSpacing = offset != nullptr;
  // On Cancel neither the placement nor the offset is written.
  if (!RunPatternDialog(&p)) return 0;
  PatternSpecToPlacement(&p.pattern, placement);
  if (offset) {
    Vec2 e = p.extent;
    // Turned by the placement's rotation as GetPatternInstance turns its offsets, so that the
    // result points along the pattern as worked.
    if (placement->rotation != 0.0) Vec2Rotate(&e, placement->rotation * kRadPerDeg, &e);
    Vec3 normal, u3, v3;
    PatternPlaneOf(placement, &normal, &u3, &v3);
    // The result is a displacement from the start point, not a position, so no start or plane
    // offset is added.
    VectorFromPlane2D(&e, &u3, &v3, offset);
  }
  return 1;
}
