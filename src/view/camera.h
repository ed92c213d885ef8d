// The view camera: an orthographic projection of the part model onto the drawing surface in view
// units (1.0 = the surface's full extent), its inverse onto the view plane, and curve drawing.
#pragma once
#include <cstdint>

#include "kernel/vec.h"
#include "kernel/xform.h"
#include "platform/types.h"

struct Curve3D;
struct CurvePosition;

struct ViewCamera {
  double row[2][4];       // view x, then view y: three linear terms and a translation
  double inverse[3][3];   // per model coordinate: factor of view x, factor of view y, constant
  double pixelScale;      // a model length of about a quarter pixel; the chord tolerance of curves
  Vec3 centre;            // the model point at the middle of the window
  Vec3 u;                 // half the window's width as a model vector, pointing right
  Vec3 v;                 // half the window's height as a model vector, pointing up
  double window[4];       // xmin, ymin, xmax, ymax in view units, kept in order
  std::uint16_t flags[2]; // as the creator was given them; nothing reads them
  std::int32_t lockCount; // 0 when unlocked
  Vec3 lastPoint;         // the last model point projected (the centre after every update)
};

// Creation: each gives the new camera, or NULL when memory runs out or the projection cannot be set
// up (no surface, a surface of zero extent or shape, axes that span no plane, values not finite).
ViewCamera* ViewCameraNew(const Vec3* centre, const Vec3* u, const Vec3* v, double xmin, double ymin, double xmax,
                          double ymax, std::uint16_t flag1, std::uint16_t flag2);
ViewCamera* ViewCameraNewTop(double cx, double cy, double cz, double w, double h, double xmin, double ymin,
                             double xmax, double ymax, std::uint16_t flag1, std::uint16_t flag2);
ViewCamera* ViewCameraNewFront(double cx, double cy, double cz, double w, double h, double xmin, double ymin,
                               double xmax, double ymax, std::uint16_t flag1, std::uint16_t flag2);
ViewCamera* ViewCameraNewSide(double cx, double cy, double cz, double w, double h, double xmin, double ymin,
                              double xmax, double ymax, std::uint16_t flag1, std::uint16_t flag2);
ViewCamera* ViewCameraNewIsometric(double cx, double cy, double cz, double w, double h, double xmin, double ymin,
                                   double xmax, double ymax, std::uint16_t flag1, std::uint16_t flag2);
// Looks from e towards c (the camera is centred on c, its normal points from c towards e); NULL when
// the points coincide or the up vector is parallel to the viewing direction.
ViewCamera* ViewCameraNewLookAt(const Vec3* c, const Vec3* e, const Vec3* up, double w, double h, double xmin,
                                double ymin, double xmax, double ymax, std::uint16_t flag1, std::uint16_t flag2);

// Puts the window in order, makes the centre the last point and recomputes the projection and the
// pixel scale; the camera, or NULL when the projection cannot be set up (the camera is then left
// as it was before the update, still usable for nothing but freeing).
ViewCamera* ViewCameraUpdate(ViewCamera* cam);
void ViewCameraFree(ViewCamera* cam);  // NULL-safe
void ViewCameraLock(ViewCamera* cam);
void ViewCameraUnlock(ViewCamera* cam);

void ViewCameraSize(const ViewCamera* cam, double* w, double* h);  // 2|u|, 2|v|; either may be NULL
// A size above the base tolerance rescales its half-axis keeping the direction; then update.
ViewCamera* ViewCameraSetSize(ViewCamera* cam, double w, double h);
void ViewCameraGetCentre(const ViewCamera* cam, Vec3* out);
ViewCamera* ViewCameraSetCentre(ViewCamera* cam, const Vec3* centre);
void ViewCameraGetAxes(const ViewCamera* cam, Vec3* centre, Vec3* u, Vec3* v);  // any may be NULL
ViewCamera* ViewCameraSetAxes(ViewCamera* cam, const Vec3* centre, const Vec3* u, const Vec3* v);
// Centres on the box and scales both half-axes by one factor so the box fills the binding window
// direction times border.
ViewCamera* ViewCameraZoomToFit(ViewCamera* cam, const BBox3* box, double border);
// The unit viewing direction u x v, from the model towards the viewer; 0 when the axes span nothing.
int ViewCameraNormal(const ViewCamera* cam, Vec3* out);

// Model point to view units (without the window origin while locked), and to a device pixel.
void ViewCameraProjectNormal(const Vec3* p, ViewCamera* cam, Vec2* out);
void ViewCameraProjectPoint(const Vec3* p, ViewCamera* cam, POINT* out);
// Device pixel to the model point on the view plane (the plane through the centre spanned by u, v).
void ViewCameraPixelToPlane(const POINT* pixel, const ViewCamera* cam, Vec3* out);

// Draws the curve between two positions (NULL: the curve's own limits) with the current pen.
void ViewCameraDrawCurve(const Curve3D* curve, const CurvePosition* from, const CurvePosition* to,
                         ViewCamera* cam);
// One tessellated batch as a polyline: fewer than two points draw nothing.
void ViewCameraDrawPolyline(const Vec3* points, int count, ViewCamera* cam);
