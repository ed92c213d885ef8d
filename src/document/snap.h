// The construction frame and snap grid: points placed with the mouse are rounded in a local frame
// whose plane is perpendicular to the tool's direction, rectangularly or in polar form.
#pragma once
#include "kernel/vec.h"
#include "kernel/xform.h"
// What the model calls of this module is declared in the model's narrow interface.
#include "model/from_document.h"

struct SnapState {
  Vec3 origin;
  Vec3 xAxis;
  Vec3 yAxis;
  Xform frame;    // columns x, y, x cross y, origin: frame coordinates to world
  Xform inverse;  // world to frame coordinates
  int snapAxis[3];     // the lock component was 1: round this frame coordinate
  int flattenAxis[3];  // the lock component was 0: set it to 0
  unsigned mode;       // 1 rectangular, 2 polar, anything else no snapping
  double spacing, halfSpacing;      // inches
  double angleStep, halfAngleStep;  // radians
};
extern SnapState gSnap;

void SnapReset();  // world frame, all axes snapped, mode 1, spacing 0.25, 15 degrees
// Hands the snap setters to the environment settings, which set mode, spacing and angle on loading.
void LinkSnapToSettings();

// A null origin gives the world frame's origin and axes; the axes are then turned about the normal.
void SetSnapFrame(const Vec3* origin, const Vec3* normal, double angleDeg, const Vec3* lock);
void SetSnapOriginAndUpdate(const Vec3* origin);
void GetSnapOrigin(Vec3* out);
unsigned GetSnapMode();
unsigned SetSnapMode(unsigned mode);  // -> the previous mode
void SetSnapSpacing(double spacing);
double GetSnapSpacing();
void SetSnapAngle(double degrees);
double GetSnapAngle();  // degrees
// Rounds the point in place; 1. With the environment's "Snap On" off it rounds to 0.0001 in and
// 0.01 radian instead of the spacing and the angle step.
int SnapPoint(Vec3* point);
