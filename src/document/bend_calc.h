// The bend calculator behind a brake's Properties dialog: K factor, bend allowance and bend
// deduction of one bend kept coupled, with the setbacks and arc lengths that bound the entries.
#pragma once

// One bend at a time. After every setter BA = (K*T + R)*A and BD = 2*tan(A/2)*(T + R) - BA.
struct BendCalc {
  double angle;      // A, radians (set in degrees)
  double radius;     // R, inside radius, inches
  double thickness;  // T, inches
  double kFactor;    // K
  double allowance;  // BA, inches
  double deduction;  // BD, inches; 0 for a hem, which has none
};
extern BendCalc gBendCalc;

void BendCalcReset();  // the initial values: 90 degrees, 0.125, 0.1, 0.4, BA and BD 0

void SetBendAngleDeg(double degrees);
void SetInsideRadius(double r);
void SetThickness(double t);
void SetKFactor(double k);
// A zero angle or thickness leaves no K to solve for: K is kept and BA, BD follow from it.
void SetBendAllowance(double ba);
// Ignored for a hem (180 degrees), whose deduction is not defined.
void SetBendDeduction(double bd);

// For a hem both setbacks are 0 (no deduction to bound).
void GetBendSetbacks(double* first, double* second);
void GetBendArcLengths(double* inner, double* outer);
// 1, or 0 for a hem: its deduction is left empty (BD written as 0).
int GetBendValues(double* k, double* ba, double* bd);
