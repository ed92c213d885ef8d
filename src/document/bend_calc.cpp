// Bend calculator: recomputes the dependent compensation values whenever one is set.
// A hem (180 degrees) has an infinite tangent of A/2, so its deduction and setbacks are not defined.
#include "document/bend_calc.h"

#include <cmath>

namespace {
constexpr double kPiValue = 3.14159265358979323846;
constexpr double kTiny = 1e-12;  // angles and thicknesses this small leave nothing to divide by

bool IsHem() { return std::fabs(gBendCalc.angle - kPiValue) <= 1e-9; }

double OutsideTangentLength() { return 2.0 * std::tan(gBendCalc.angle / 2.0) * (gBendCalc.thickness + gBendCalc.radius); }

void DeductionFromAllowance() { gBendCalc.deduction = IsHem() ? 0.0 : OutsideTangentLength() - gBendCalc.allowance; }

void FromInvariants() {
  gBendCalc.allowance = (gBendCalc.kFactor * gBendCalc.thickness + gBendCalc.radius) * gBendCalc.angle;
  DeductionFromAllowance();
}

// K from BA, unless the angle or thickness is zero: then K stays and BA follows from it.
void KFactorFromAllowance() {
  if (std::fabs(gBendCalc.angle) <= kTiny || std::fabs(gBendCalc.thickness) <= kTiny) {
    FromInvariants();
    return;
  }
  gBendCalc.kFactor = (gBendCalc.allowance / gBendCalc.angle - gBendCalc.radius) / gBendCalc.thickness;
  DeductionFromAllowance();
}
}  // namespace

BendCalc gBendCalc = {kPiValue / 2.0, 0.125, 0.1, 0.4, 0.0, 0.0};

void BendCalcReset() { gBendCalc = {kPiValue / 2.0, 0.125, 0.1, 0.4, 0.0, 0.0}; }

void SetBendAngleDeg(double degrees) {
  gBendCalc.angle = degrees * kPiValue / 180.0;
  FromInvariants();
}

void SetInsideRadius(double r) {
  gBendCalc.radius = r;
  FromInvariants();
}

void SetThickness(double t) {
  gBendCalc.thickness = t;
  FromInvariants();
}

void SetKFactor(double k) {
  gBendCalc.kFactor = k;
  FromInvariants();
}

void SetBendAllowance(double ba) {
  gBendCalc.allowance = ba;
  KFactorFromAllowance();
}

void SetBendDeduction(double bd) {
  if (IsHem()) return;
  gBendCalc.deduction = bd;
  gBendCalc.allowance = OutsideTangentLength() - bd;
  KFactorFromAllowance();
}

void GetBendSetbacks(double* first, double* second) {
  if (IsHem()) {
    *first = *second = 0.0;
    return;
  }
  const double t = 2.0 * std::tan(gBendCalc.angle / 2.0);
  *first = (t - gBendCalc.angle) * (gBendCalc.thickness + gBendCalc.radius);
  *second = t * (gBendCalc.thickness + gBendCalc.radius) - gBendCalc.radius * gBendCalc.angle;
}

void GetBendArcLengths(double* inner, double* outer) {
  *inner = gBendCalc.radius * gBendCalc.angle;
  *outer = (gBendCalc.thickness + gBendCalc.radius) * gBendCalc.angle;
}

int GetBendValues(double* k, double* ba, double* bd) {
  *k = gBendCalc.kFactor;
  *ba = gBendCalc.allowance;
  *bd = IsHem() ? 0.0 : gBendCalc.deduction;
  return IsHem() ? 0 : 1;
}
