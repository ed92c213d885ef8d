// Drawing the part view's picture: the grid in the snap frame, the coordinate triad, the centroid
// marker, single curves through the camera, and the machine colours of the model's edges.
#pragma once
#include "kernel/vec.h"
#include "platform/types.h"
#include "view/camera.h"

struct Curve3D;
struct CurvePosition;
struct OperationRecord;

struct RenderState {
  int lineWidth;        // pen width in pixels for the current render
  Vec2 gridStep[2];     // pixel offsets of one grid spacing along the snap frame's x and y axes
  POINT triad[3];       // pixel offsets of a one-inch world x, y and z axis (screen y grows down)
  int gridWarningShown; // "Grid too dense to display." was shown since the grid last fitted
  Vec3 cursorPoint;     // the point the last cursor mark was drawn at
};
extern RenderState gRender;
void RenderStateReset();

// The brake, punch or drill colour, or the part edge colour for anything else (the blank).
COLORREF GetMachineKindColour(unsigned kind);

// Called by the view set-up once the camera of a render exists.
void ComputeTriadVectors(HDC dc, const ViewCamera* cam);
void ComputeGridSteps(HDC dc, const ViewCamera* cam, double width, double height);

// The grid over the model box (extended by the snap origin) in the snap frame: rectangular, or
// circles and radial lines in polar snap mode. Too dense a grid (more than 200 spacings along the
// box's diagonal) is skipped and reported once until it fits again. 0 when nothing was drawn.
int DrawGrid(HDC dc, const BBox3* modelBox);
// The world axes from the snap origin, one inch long at full length, labelled.
void DrawTriad(HDC dc);
// One curve of the model or of the feedback on dc: a line as one stroke; a circular arc that
// projects to an ellipse with screen-aligned axes as one arc of the device; anything else
// tessellated through the camera. rect (optional) spans the projected end points. 0 without a
// camera or a curve.
int DrawPartViewCurve(HDC dc, const Curve3D* curve, const CurvePosition* from, const CurvePosition* to, RECT* rect);
// With the full-screen crosshair on, two 200-inch lines through the point (NULL: the last point
// given) in the plane perpendicular to normal; then the curve, on the current drawing surface.
void DrawCursorMark(const Curve3D* curve, const Vec3* point, const Vec3* normal);
// Shop-pattern marks of one operation in the colour given: a brake's dashed bend line from the
// start to the end point, its tool label beyond the end (the font turned along the line) and its
// angle with "DOWN" or "UP" above the middle; for other tools a cross of the font's height with
// the tool label at every pattern instance, less the datum offset in use.
void DrawBendLine(HDC dc, const OperationRecord* op, int fontHeight, HFONT font, COLORREF colour);
void DrawOperationTargets(HDC dc, const OperationRecord* op, int fontHeight, COLORREF colour);
// A circle of radius 8 pixels with two opposite quarters filled, at the point's projection.
void DrawCentroidMarker(HDC dc, const Vec3* centroid);
