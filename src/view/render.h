// Drawing the part view's picture: the model's edges in machine colours with the grid, triad,
// shop-pattern marks and centroid marker, single curves through the camera, the screen rectangles
// of faces and operations, and the highlights drawn over the picture.
#pragma once
#include <cstdint>

#include "kernel/vec.h"
#include "platform/types.h"
#include "view/camera.h"

struct Curve3D;
struct CurvePosition;
struct ListNode;
struct ModelEdge;
struct ModelFace;
struct OperationRecord;

// The stock's screen rectangle lives in the document's marker state, where the picking reads it.
struct RenderState {
  int lineWidth;        // pen width in pixels for the current render
  Vec2 gridStep[2];     // pixel offsets of one grid spacing along the snap frame's x and y axes
  POINT triad[3];       // pixel offsets of a one-inch world x, y and z axis (screen y grows down)
  int gridWarningShown; // "Grid too dense to display." was shown since the grid last fitted
  Vec3 cursorPoint;     // the point the last cursor mark was drawn at
  // The operation drawn dotted under the cursor: its id (0: none), colour and selected state.
  std::uint32_t highlightId;
  COLORREF highlightColour;
  int highlightSelected;
  ListNode* highlightFace;  // the face node drawn dashed under the cursor; null: none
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

// The whole picture. flags bit 1 erases first, draws the grid and the triad when they are on, and
// forces bit 0, which draws every edge (otherwise only the dirty ones). screen 0 draws on paper
// (black marks). Records every face's screen rectangle. 0 without a camera or model edges.
int DrawPartModel(HDC dc, unsigned flags, int lineWidth, int screen, int fontHeight, HFONT font);
// The lines along a cylindrical face through the point parallel to its axis, between successive
// pairs of the points where they meet the face's edges, on the current drawing surface.
void DrawCylinderSilhouette(const ModelFace* face, const Vec3* point);
// Bend lines and operation targets of the operations in list order (the unfolded top view in
// shop-pattern mode), each kind as the display settings switch it.
void DrawShopPatternMarks(HDC dc, int fontHeight, HFONT font, int screen);

// The colour the picture gives an edge: that of the machine that made whichever of its two faces
// has the larger id (face B on a tie). Whether the picture shows it: tangent edges only with
// "Tangent" on or the part unfolded.
COLORREF EdgeColour(const ModelEdge* edge);
int EdgeShown(const ModelEdge* edge);

// Marker rectangles of every operation and the stock's, while the view says they are stale.
void RecomputeOperationRects();
// The pixel rectangle of the faces an operation made (an id below 100: of every face), grown by 2
// and clipped to the client; 0 when no face matched or there is no camera.
int GetOperationScreenRect(std::uint32_t id, RECT* out);

// Highlights, drawn in copy mode over the picture with the render's pens and tessellation, so that
// erasing one redraws exactly what the picture had.
// node: an operation's list node (shown dotted and remembered), 0 (the remembered one redrawn
// solid and forgotten) or the stock node (nothing).
void DrawOperationHighlight(HDC dc, ListNode* node);
// The selected operations from the first node of the selection on, thick.
void DrawSelectionHighlight(HDC dc, ListNode* first, int machineColours);
void DrawOperationSelection(HDC dc, const OperationRecord* op, int machineColours);
// face: a node of the model's face list (the hidden edges along it dotted) or 0 (redrawn solid).
void DrawFaceHighlight(HDC dc, ListNode* face);
