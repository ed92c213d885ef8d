// The Select Stock dialog's field checks: a number read leniently, held to a range (in the
// dialog's units), and a rejected field beeps and takes the focus back with its text selected.
#include <algorithm>
#include <cmath>

#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "stockplugin/parse_field.h"
#include "stockplugin/stock_fields.h"

namespace {

constexpr int kWidthField = 103;
constexpr int kLengthField = 104;
constexpr double kMillimetresPerInch = 25.4;
constexpr double kInchesPerMillimetre = 0.03937007874015748;
// A blank has a size: a bound of nothing (from a nominal thickness of 0) still refuses 0.
constexpr double kSmallestBlankSide = 0.0001;

double FieldNumber(HWND dialog, int fieldId) {
  char text[64] = "";
  GetWindowText(GetDlgItem(dialog, fieldId), text, sizeof text);
  double v = 0.0;
  ParseField(text, "%f", &v, sizeof v);
  return v;
}

}  // namespace

void RejectEditField(HWND dialog, int fieldId, int refocus) {
  MessageBeep(MB_ICONEXCLAMATION);
  if (!refocus) return;
  HWND pressed = GetFocus();
  HWND field = GetDlgItem(dialog, fieldId);
  SetFocus(field);
  SendMessage(field, EM_SETSEL, 0, -1);
  // The button whose press moved the focus comes back up.
  if (pressed && pressed != field) SendMessage(pressed, BM_SETSTATE, FALSE, 0);
}

int ReadEditValueInRange(HWND dialog, int fieldId, double minimum, double maximum, double* value, int refocus) {
  double v = FieldNumber(dialog, fieldId);
  // A bound turned from inches into millimetres is off in its last bits (48 x 25.4 is just
  // below 1219.2): the bounds hold to a part in 10^12.
  double slackMin = std::fabs(minimum) * 1e-12, slackMax = std::fabs(maximum) * 1e-12;
  if (v >= minimum - slackMin && (maximum == 0.0 || v <= maximum + slackMax)) {
    *value = v;
    return 1;
  }
  RejectEditField(dialog, fieldId, refocus);
  return 0;
}

int ValidateEditValue(HWND dialog, int fieldId, double minimumInches, double maximumInches, double* valueInches,
                      int refocus) {
  bool metric = gStockFile.units != 0;
  double scale = metric ? kMillimetresPerInch : 1.0;
  double v = 0.0;
  if (!ReadEditValueInRange(dialog, fieldId, minimumInches * scale, maximumInches * scale, &v, refocus)) return 0;
  *valueInches = metric ? v * kInchesPerMillimetre : v;
  return 1;
}

int ValidateBlankSize(HWND dialog, double nominalInches, std::uint32_t d2, std::uint32_t d1, double* widthY,
                      double* lengthX, int refocus) {
  double minimum = std::max(nominalInches * 0.5, kSmallestBlankSide);
  double small, large;
  if (d2 == 0) {
    small = d1;
    large = 0.0;
  } else if (d1 == 0) {
    small = d2;
    large = 0.0;
  } else {
    small = std::min(d1, d2);
    large = std::max(d1, d2);
  }
  double width = FieldNumber(dialog, kWidthField);
  double length = FieldNumber(dialog, kLengthField);
  double widthMax = length >= width ? small : large;
  double lengthMax = length >= width ? large : small;
  return ValidateEditValue(dialog, kWidthField, minimum, widthMax, widthY, refocus) &&
         ValidateEditValue(dialog, kLengthField, minimum, lengthMax, lengthX, refocus);
}
