// Operation Properties: an operation's tool size and rotation and, for a brake, its bend angle, hem
// and bend compensation (K factor, deduction or allowance through the bend calculator).
#include <cmath>
#include <cstdio>
#include <cstring>

#include "document/bend_calc.h"
#include "document/document_links.h"
#include "document/fabricator.h"
#include "document/op_dialogs.h"
#include "document/placement.h"
#include "document/reference_solver.h"
#include "document/tool_size_text.h"
#include "model/brake.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
#include "settings/dialog_helpers.h"
#include "settings/environment.h"
#include "settings/units.h"

namespace {

// Runs the dialog on a block supplied by the caller. Init copies the values into gProps and, for a
// brake, loads the bend calculator, which keeps K factor, deduction and allowance consistent.
// Edits change gProps, the calculator and the controls; the tool and placement are written from
// Ok, once the fields have passed. There size and rotation come first, then bend angle and
// compensation, and last the brake data computed from them. The result tells the caller whether
// anything changed.
constexpr double kRadPerDeg = 0.0174532925199433;
// Tool codes with their own rules: kHemBrake can be hemmed and have its angle edited,
// kFreeAngleBrake can have its angle edited, and kThirdSizeBrake takes its inside radius from the
// third size.
constexpr std::uint32_t kHemBrake = 20400, kFreeAngleBrake = 20406, kThirdSizeBrake = 20404;
const int kExempt[] = {IDOK, IDCANCEL, IDHELP};
const int kChecked[] = {kParmRotation, kParmAngle, kParmK, kParmDeduction, kParmAllowance};

// The texts each value field showed last: a field left as shown stands for the exact value.
enum : int { ShownRotation, ShownAngle, ShownK, ShownDeduction, ShownAllowance, ShownCount };

// One shared state, so one such dialog can be open at a time. The block belongs to the caller and
// must outlive the dialog.
struct PropertiesWindow {
  PropertiesBlock* block;
  bool brake;
  int initialSize;        // the combo's line at opening, -1 without one
  int lastCompensation;   // kParmK, kParmDeduction or kParmAllowance: the last focused; 0 none
  double rotation;        // degrees, the value behind the rotation field
  double angle;           // degrees, behind the angle field
  std::uint32_t defaultK;  // the stock's, x 10000
  char shown[ShownCount][32];
};
PropertiesWindow gProps;

bool Metric() { return GetUnits() == 1; }
double Length(double inches) { return Metric() ? inches * 25.4 : inches; }

// Remembers the text it puts up. A rotation of 33.3333 is shown as 33.33, and while that text
// stands the field still means 33.3333.
void Show(HWND dlg, int id, int slot, const char* format, double value) {
  std::snprintf(gProps.shown[slot], sizeof gProps.shown[slot], format, value);
  SetDlgItemText(dlg, id, gProps.shown[slot]);
}
void ShowLength(HWND dlg, int id, int slot, double inches) {
  Show(dlg, id, slot, Metric() ? "%12.3lf" : "%12.4lf", Length(inches));
}

bool Enabled(HWND dlg, int id) { return IsWindowEnabled(GetDlgItem(dlg, id)) != 0; }
bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
bool Hem(HWND dlg) { return Checked(dlg, kParmHem); }

// The field's text, and whether it is still what was shown.
bool AsShown(HWND dlg, int id, int slot, char* text, int size) {
  ReadDialogText(dlg, id, text, size);
  return std::strcmp(text, gProps.shown[slot]) == 0;
}

// Any id not listed maps to the allowance, so only the ids in kChecked may be passed.
int SlotOf(int id) {
  switch (id) {
    case kParmRotation: return ShownRotation;
    case kParmAngle: return ShownAngle;
    case kParmK: return ShownK;
    case kParmDeduction: return ShownDeduction;
    default: return ShownAllowance;
  }
}

void ShowBendCompensation(HWND dlg) {
  double k = 0, ba = 0, bd = 0;
  const int hasDeduction = GetBendValues(&k, &ba, &bd);
  Show(dlg, kParmK, ShownK, "%12.4lf", k);
  if (hasDeduction && !Hem(dlg)) {
    ShowLength(dlg, kParmDeduction, ShownDeduction, bd);
  } else {
    // The remembered text is blanked along with the field, so an empty deduction counts as
    // untouched and not as bad input.
    gProps.shown[ShownDeduction][0] = '\0';
    SetDlgItemText(dlg, kParmDeduction, "");
  }
  ShowLength(dlg, kParmAllowance, ShownAllowance, ba);
}

void EnableCompensation(HWND dlg) {
  // The fields open only for a brake with its own K factor. The deduction also needs an open bend,
  // so a hem keeps it closed.
  const BOOL own = gProps.brake && !Checked(dlg, kParmDefault) ? TRUE : FALSE;
  for (int id : {kParmK, kParmKLabel, kParmAllowance, kParmAllowanceLabel}) EnableWindow(GetDlgItem(dlg, id), own);
  const BOOL deduction = own && !Hem(dlg) ? TRUE : FALSE;
  EnableWindow(GetDlgItem(dlg, kParmDeduction), deduction);
  EnableWindow(GetDlgItem(dlg, kParmDeductionLabel), deduction);
}

// The sign stays in the dialog, where a minus asks for a reversed bend. The calculator gets the
// size of the angle.
void SetAngle(HWND dlg, double degrees) {
  gProps.angle = degrees;
  Show(dlg, kParmAngle, ShownAngle, "%12.2lf", degrees);
  SetBendAngleDeg(std::fabs(degrees));
}

void FillSizes(HWND dlg, const ToolRecord* tool) {
  gProps.initialSize = -1;
  const FabricatorTool* fab = nullptr;
  if (FindFabTool(tool->toolCode, &fab) && SelectFabTool(tool->toolCode)) {
    FabricatorToolSize size;
    // Combo line i stands for size i of the list. ReadChosenSize uses the line as that index, so
    // the order must stay the same.
    for (std::uint32_t i = 0; ReadFabToolSize(i, &size); ++i) {
      SendDlgItemMessage(dlg, kParmSize, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(ToolSizeEntryText(fab, GetUnits(), &size)));
      // The first exact match wins. Without a match initialSize stays -1 and no line is selected.
      if (gProps.initialSize < 0 && std::memcmp(size.sizes, tool->size.sizes, sizeof size.sizes) == 0)
        gProps.initialSize = static_cast<int>(i);
    }
    CloseFabToolSizes();
  }
  // Without the fabricator's list the tool's own size is the one choice.
  if (SendDlgItemMessage(dlg, kParmSize, CB_GETCOUNT, 0, 0) <= 0) {
    SendDlgItemMessage(dlg, kParmSize, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(ToolSizeText(tool, GetUnits())));
    gProps.initialSize = 0;
  }
  if (gProps.initialSize >= 0) SendDlgItemMessage(dlg, kParmSize, CB_SETCURSEL, static_cast<WPARAM>(gProps.initialSize), 0);
}

// The size chosen in the combo, read from the fabricator's list; 0 when it cannot be read.
int ReadChosenSize(HWND dlg, FabricatorToolSize* out) {
  const auto index = static_cast<int>(SendDlgItemMessage(dlg, kParmSize, CB_GETCURSEL, 0, 0));
  const ToolRecord* tool = gProps.block->tool;
  // Also 0 when the line from the opening is still selected, so an unchanged size is not written
  // back.
  if (index < 0 || index == gProps.initialSize || !SelectFabTool(tool->toolCode)) return 0;
  const int ok = ReadFabToolSize(static_cast<std::uint32_t>(index), out);
  CloseFabToolSizes();
  return ok;
}

void Init(HWND dlg, PropertiesBlock* b) {
  CenterOverFrame(dlg, 0);
  // Clears what an earlier run left: shown texts, last focused field and angle.
  gProps = PropertiesWindow{};
  gProps.block = b;
  const ToolRecord* tool = b->tool;
  const PlacementRecord* r = b->placement;
  char text[96], label[48] = "";
  GetDlgItemText(dlg, kParmTool, label, sizeof label);
  std::snprintf(text, sizeof text, "%s %.32s", label, tool->tool.name);
  SetDlgItemText(dlg, kParmTool, text);
  GetDlgItemText(dlg, kParmUses, label, sizeof label);
  std::snprintf(text, sizeof text, "%s %5u", label, static_cast<unsigned>(tool->useCount));
  SetDlgItemText(dlg, kParmUses, text);
  FillSizes(dlg, tool);
  gProps.rotation = r->rotation;
  Show(dlg, kParmRotation, ShownRotation, "%12.2lf", r->rotation);
  // When start and end share X and Y, the swap is not offered.
  const bool sameXY = IsZeroDist(r->startPos.x - r->endPos.x) && IsZeroDist(r->startPos.y - r->endPos.y);
  EnableWindow(GetDlgItem(dlg, kParmSwap), sameXY ? FALSE : TRUE);

  // Brake data is required as well as the kind, because the inside radius is read from it below.
  gProps.brake = (tool->machineKind & MachineKindMask) == MachineBrake && b->brakeData;
  gProps.defaultK = gStock.material.properties[MatKFactor];
  bool down = false;
  if (gProps.brake && gDocumentLinks.viewDirection) {
    Vec3 view;
    gDocumentLinks.viewDirection(&view);
    // The bend counts as down when its direction points the same way as the view. Without a view
    // direction it is not marked.
    down = VecDot(&view, &r->direction) > 0;
  }
  ShowDialogItem(dlg, kParmBendDown, down);
  for (int id : {kParmAngle, kParmAngleLabel, kParmHem, kParmReverse, kParmDefault})
    EnableWindow(GetDlgItem(dlg, id), gProps.brake ? TRUE : FALSE);
  if (!gProps.brake) {
    EnableCompensation(dlg);
    return;
  }
  // The length of the direction carries the bend angle: length 1 is 90 degrees and length 2 is
  // 180, a hem.
  const double angle = VecLength(&r->direction) * 90.0;
  // The calculator is reset and given thickness, radius, angle and K factor before its results are
  // shown.
  BendCalcReset();
  SetThickness(gStock.thickness);
  SetInsideRadius(b->brakeData[0]);
  SetAngle(dlg, angle);
  CheckDlgButton(dlg, kParmHem, IsZero(angle - 180.0) ? BST_CHECKED : BST_UNCHECKED);
  // Narrows what the loop above enabled for brakes in general: the hem box and the angle depend on
  // the tool code.
  EnableWindow(GetDlgItem(dlg, kParmHem), tool->toolCode == kHemBrake ? TRUE : FALSE);
  const BOOL angleEditable = tool->toolCode == kHemBrake || tool->toolCode == kFreeAngleBrake ? TRUE : FALSE;
  EnableWindow(GetDlgItem(dlg, kParmAngle), angleEditable);
  EnableWindow(GetDlgItem(dlg, kParmAngleLabel), angleEditable);
  CheckDlgButton(dlg, kParmDefault, r->kFactor == 0 ? BST_CHECKED : BST_UNCHECKED);
  // A stored K factor of 0 stands for the stock's default, and others are kept times 10000: 4400
  // is 0.44.
  SetKFactor((r->kFactor ? r->kFactor : gProps.defaultK) * 0.0001);
  ShowBendCompensation(dlg);
  EnableCompensation(dlg);
}

// Checks one field; on success *value gets it (degrees, a ratio, inches). A field left as shown
// passes with the value behind it.
int ReadField(HWND dlg, int id, double* value) {
  char text[64];
  const bool shown = AsShown(dlg, id, SlotOf(id), text, sizeof text);
  switch (id) {
    case kParmRotation:
      if (shown) return *value = gProps.rotation, 1;
      return ParseAngleField(text, value);
    case kParmAngle:
      if (shown) return *value = gProps.angle, 1;
      return ParseAngleField(text, value);
    case kParmK:
      if (shown) return *value = gBendCalc.kFactor, 1;
      return ParseRealField(text, 0.01, 1.0, value);
    case kParmDeduction: {
      if (shown) return *value = gBendCalc.deduction, 1;
      double lo = 0, hi = 0, v = 0;
      // The limits depend on the present bend and may come in either order, hence the fmin and
      // fmax below. Typed millimetres become inches before the test. The value is stored even when
      // it is out of range, so callers have to check the result.
      GetBendSetbacks(&lo, &hi);
      if (!ParseRealField(text, 0, 0, &v)) return 0;
      v = Metric() ? v * kMillimetreToInch : v;
      *value = v;
      return v >= std::fmin(lo, hi) && v <= std::fmax(lo, hi);
    }
    default: {
      if (shown) return *value = gBendCalc.allowance, 1;
      double lo = 0, hi = 0, v = 0;
      // The allowance has to lie between the two arc lengths, compared in inches like the
      // deduction.
      GetBendArcLengths(&lo, &hi);
      if (!ParseRealField(text, 0, 0, &v)) return 0;
      v = Metric() ? v * kMillimetreToInch : v;
      *value = v;
      return v >= lo && v <= hi;
    }
  }
}

void FieldLeft(HWND dlg, int id) {
  // Decides first whether leaving this field calls for a check, from the list of checked fields
  // and the exempt buttons.
  if (!CheckedFieldLeft(dlg, id, kChecked, static_cast<int>(std::size(kChecked)), kExempt,
                        static_cast<int>(std::size(kExempt))))
    return;
  double v = 0;
  if (!ReadField(dlg, id, &v)) {
    RejectDialogField(dlg, id);
    return;
  }
  char text[64];
  // Going on with untouched text would recompute the bend without need.
  if (AsShown(dlg, id, SlotOf(id), text, sizeof text)) return;  // untouched: nothing to work out
  switch (id) {
    // The typed text becomes the shown text, so from now on the field stands for the value just
    // parsed.
    case kParmRotation: gProps.rotation = v; CopyFieldText(gProps.shown[ShownRotation], sizeof gProps.shown[0], text); return;
    case kParmAngle:
      SetAngle(dlg, v);
      // The hem box follows the angle: 180 or -180 ticks it, any other angle clears it.
      CheckDlgButton(dlg, kParmHem, IsZero(std::fabs(v) - 180.0) ? BST_CHECKED : BST_UNCHECKED);
      break;
    case kParmK: SetKFactor(v); break;
    case kParmDeduction: SetBendDeduction(v); break;
    default: SetBendAllowance(v); break;
  }
  // K factor, deduction and allowance depend on each other and on the angle, so a change to one
  // shows all three again.
  ShowBendCompensation(dlg);
  EnableCompensation(dlg);
}

void HemClicked(HWND dlg) {
  const double own = VecLength(&gProps.block->placement->direction) * 90.0;
  // Clearing the hem goes back to the placement's own angle, but to 150 at most: a placement
  // opened at 180 would otherwise stay a hem.
  SetAngle(dlg, Hem(dlg) ? 180.0 : std::fmin(own, 150.0));
  ShowBendCompensation(dlg);
  EnableCompensation(dlg);
}

void DefaultClicked(HWND dlg) {
  // Ticking the box brings back the stock's K factor. Clearing it keeps the present value and
  // opens the fields for editing.
  if (Checked(dlg, kParmDefault)) SetKFactor(gProps.defaultK * 0.0001);
  ShowBendCompensation(dlg);
  EnableCompensation(dlg);
}

void SizeChosen(HWND dlg) {
  if (!gProps.brake || Hem(dlg)) return;
  FabricatorToolSize size;
  if (!ReadChosenSize(dlg, &size)) return;
  const std::int32_t across = gProps.block->tool->toolCode == kThirdSizeBrake ? size.sizes[2] : size.sizes[0];
  // Halves the size and scales it in one step: 5000 gives an inside radius of 0.25.
  SetInsideRadius(across * 0.5e-4);
  ShowBendCompensation(dlg);
}

// Changes the sign in the dialog; the placement is reversed on OK. An angle that cannot be read
// leaves everything as it was.
void ReverseClicked(HWND dlg) {
  double v = 0;
  if (!ReadField(dlg, kParmAngle, &v)) return;
  SetAngle(dlg, -v);
}

void SwapClicked(HWND dlg) {
  double v = 0;
  if (!ReadField(dlg, kParmRotation, &v)) return;
  // The same half turn as in SwapStartEnd, so the field already shows the rotation the swap will
  // give: 30 becomes -150, and a second click returns to 30.
  gProps.rotation = std::fmod(v + 360.0, 360.0) - 180.0;
  Show(dlg, kParmRotation, ShownRotation, "%12.2lf", gProps.rotation);
}

// The first bad field, or 0. The K factor is held to the same range as when its field is left.
int ValidatePropertiesFields(HWND dlg) {
  double v = 0;
  if (!ReadField(dlg, kParmRotation, &v)) return kParmRotation;
  // Disabled fields are passed over, since the user could not correct them.
  if (Enabled(dlg, kParmAngle) && !ReadField(dlg, kParmAngle, &v)) return kParmAngle;
  if (Enabled(dlg, kParmK) && !ReadField(dlg, kParmK, &v)) return kParmK;
  return 0;
}

void ApplyRotation(HWND dlg) {
  PropertiesBlock* b = gProps.block;
  PlacementRecord* r = b->placement;
  double rotation = 0;
  // The result can be ignored here because Ok has already validated this field.
  ReadField(dlg, kParmRotation, &rotation);
  if (IsZero(rotation - r->rotation)) return;
  // Old minus new: going from 30 to 45 gives -15.
  const double turn = r->rotation - rotation;  // degrees
  if (Checked(dlg, kParmSwap)) {
    // Must run while the record still has its old rotation, which the swap needs to leave the
    // local frames. The dialog's rotation is stored afterwards.
    SwapStartEnd(r);
    b->swapped = 1;
  } else {
    // The end's offsets are kept in the turning frame, so the end is turned about the start and
    // its offsets remain true.
    if ((r->end.refWord & RefLocalFrame) && (GetAxisRefCode(0, &r->end) & RefKindMask) == RefOwnStart)
      RotatePointAboutAxis(&r->endPos, &r->startPos, &r->direction, turn * kRadPerDeg, &r->endPos);
    if (r->start.refWord & RefLocalFrame) {
      // The relative rotation is the reference's minus this one's, so it changes by the same turn:
      // with a reference at 90, going from 30 to 45 takes it from 60 to 45.
      const double z = r->start.bendShifts[2] + turn;
      r->start.bendShifts[2] = std::fmod(z - 180.0, 360.0) + 180.0;
    }
  }
  r->rotation = rotation;
  b->pointsChanged = 1;
}

// Returns 1 when the direction changed. The angle is compared with the one the direction's length
// carries, so an untouched field gives 0.
int ApplyBendAngle(HWND dlg) {
  PropertiesBlock* b = gProps.block;
  PlacementRecord* r = b->placement;
  double angle = 0;
  if (!ReadField(dlg, kParmAngle, &angle)) return 0;
  // An angle under 5 degrees, of either sign, is ignored unless the hem box is ticked.
  if (std::fabs(angle) < 5.0 && !Hem(dlg)) return 0;
  const double current = VecLength(&r->direction) * 90.0;
  if (IsZero(angle - current)) return 0;
  if (angle < 0) {
    // A minus reverses the operation, and the rest works with the plain angle. With a current 90,
    // -90 reverses it and leaves the length alone.
    ReverseOperation(r);
    b->reversed = 1;
    angle = -angle;
  }
  if (IsZero(angle - current)) return 1;  // reversed only
  Vec3 unit;
  if (!VecNormalize(&r->direction, &unit)) return 0;
  // Radians times two over pi is the angle divided by 90: 135 degrees gives a direction of length
  // 1.5.
  VecScale(&unit, angle * kRadPerDeg * 0.6366197723675812, &r->direction);
  return 1;
}

int ApplyBendCompensation(HWND dlg) {
  PlacementRecord* r = gProps.block->placement;
  // Stays 0 when the default box is ticked, which the record keeps as "use the stock's K factor".
  std::uint32_t k = 0;
  if (!Checked(dlg, kParmDefault)) {
    // The field last focused decides which of the three values leads. If it has been disabled
    // since, such as the deduction under a hem, the K factor is used.
    int id = gProps.lastCompensation ? gProps.lastCompensation : kParmK;
    if (!Enabled(dlg, id)) id = kParmK;
    char text[64];
    double v = 0;
    // Takes text that was typed but not yet worked in, as when OK comes from the keyboard while
    // the field has the focus.
    if (!AsShown(dlg, id, SlotOf(id), text, sizeof text) && ReadField(dlg, id, &v)) {
      if (id == kParmK) SetKFactor(v);
      else if (id == kParmDeduction) SetBendDeduction(v);
      else SetBendAllowance(v);
    }
    // Rounded, not truncated: 0.57 is kept as 5700.
    k = static_cast<std::uint32_t>(std::lround(gBendCalc.kFactor * 10000.0));
  }
  if (k == r->kFactor) return 0;
  r->kFactor = k;
  return 1;
}

void Ok(HWND dlg) {
  // Validation comes before any write, so a rejected field leaves the tool and the placement as
  // they were.
  const int bad = ValidatePropertiesFields(dlg);
  if (bad) {
    RejectDialogField(dlg, bad);
    return;
  }
  PropertiesBlock* b = gProps.block;
  FabricatorToolSize size;
  if (ReadChosenSize(dlg, &size)) {
    b->tool->size = size;
    b->toolChanged = 1;
  }
  ApplyRotation(dlg);
  if (gProps.brake) {
    const int angle = ApplyBendAngle(dlg);
    const int compensation = ApplyBendCompensation(dlg);
    if (angle || compensation || b->toolChanged) {
      // Runs after angle, K factor and tool size have been stored, as it works from all of them.
      ComputeBendAllowance(b->placement, b->brakeData, gStock.thickness, gProps.defaultK, b->tool);
      // Reversing exchanged the references of start and end, so the reference nodes are looked up
      // again.
      if (b->reversed) ResolveReferenceNodes(b->placement, b->op, -1);
      if (angle || compensation) b->pointsChanged = b->brakeDataChanged = 1;
    }
  }
  if ((b->toolChanged || b->pointsChanged) && gDocumentLinks.setDocumentSaved) gDocumentLinks.setDocumentSaved(0);
  // Returns 1 only if something was changed, which Modify_Parms passes on.
  EndDialog(dlg, b->toolChanged || b->pointsChanged ? 1 : 0);
}

void Command(HWND dlg, int id, int code) {
  // Remembers which compensation field was used last, for ApplyBendCompensation.
  if (code == EN_SETFOCUS && (id == kParmK || id == kParmDeduction || id == kParmAllowance)) {
    gProps.lastCompensation = id;
    return;
  }
  if (code == EN_KILLFOCUS) {
    FieldLeft(dlg, id);
    return;
  }
  switch (id) {
    // Buttons answer to clicks and the combo to a new selection; their other notifications are
    // dropped here.
    case kParmHem: if (code == BN_CLICKED) HemClicked(dlg); return;
    case kParmDefault: if (code == BN_CLICKED) DefaultClicked(dlg); return;
    case kParmReverse: if (code == BN_CLICKED) ReverseClicked(dlg); return;
    case kParmSwap: if (code == BN_CLICKED) SwapClicked(dlg); return;
    case kParmSize: if (code == CBN_SELCHANGE) SizeChosen(dlg); return;
    case IDOK: Ok(dlg); return;
    case IDCANCEL: EndDialog(dlg, 0); return;
    case IDHELP: {
      ShowDialogHelp(dlg, kPropertiesHelpTopic);
      // The fields are checked after the help as well, and a bad one is rejected as on OK.
      const int bad = ValidatePropertiesFields(dlg);
      if (bad) RejectDialogField(dlg, bad);
      return;
    }
    default: return;
  }
}

}  // namespace

// The dialog parameter is the block from Modify_Parms, handed to Init when the dialog is set up.
LRESULT OpPropertiesMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  return AnswerDialogMessage(dlg, message, wParam, lParam,
                             [](HWND d, LPARAM p) { Init(d, reinterpret_cast<PropertiesBlock*>(p)); }, Command);
}

int Modify_Parms(PropertiesBlock* block) {
  // Tool and placement are required. Brake data may be null, and the operation is then treated as
  // no brake.
  if (!block || !block->tool || !block->placement) return 0;
  return RunDialog(nullptr, OpPropertiesMsgProc, "Modify_Parms", reinterpret_cast<LPARAM>(block)) == 1 ? 1 : 0;
}

// Also drops the pointer to the caller's block, which stays in gProps after the dialog closes.
void ResetPropertiesDialog() { gProps = PropertiesWindow{}; }
