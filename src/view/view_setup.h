// The part view's set-up: the one live camera of the current view (eight views), the screen and
// printer metrics, zoom, scroll bars and the previous view, and the view queries other code uses.
#pragma once
#include "kernel/vec.h"
#include "kernel/xform.h"
#include "platform/types.h"
#include "view/camera.h"

// The eight views by index.
enum ViewIndex : int {
  kViewIsometric = 0,
  kViewTop,
  kViewFront,
  kViewRight,
  kViewBottom,
  kViewBack,
  kViewLeft,
  kViewCustom,
};

// Scroll-bar codes as the part view's scroll messages carry them in the low word of wParam (the
// thumb's track position in the high word).
constexpr int kScrollLineUp = 0;
constexpr int kScrollLineDown = 1;
constexpr int kScrollPageUp = 2;
constexpr int kScrollPageDown = 3;
constexpr int kScrollThumbPosition = 4;
constexpr int kScrollThumbTrack = 5;
constexpr int kScrollTop = 6;
constexpr int kScrollBottom = 7;
constexpr int kScrollEnd = 8;

constexpr int kBarHorz = 0;
constexpr int kBarVert = 1;

// One scroll bar as the view keeps it: the range runs 0..range, the thumb covers page units from pos.
struct ViewScrollBar {
  int range;
  int page;
  int pos;
};

// What View/Zoom/Previous returns to.
struct SavedView {
  Vec3 centre;
  double width, height;
  double zoom;
  int centreMoved;
  ViewScrollBar bars[2];
  int valid;
};

// The values the comparisons of a render are made against (see SetupViewCamera).
struct RememberedView {
  Vec3 normal;
  double width, height;
  Vec3 centre;
};

// What the set-up frames: the model's box and the view to show. The part view hands it over
// before every render, from the model and the frame's view index; copied, so a rebuilt model
// leaves nothing dangling.
struct ViewSubject {
  int hasModel;
  BBox3 box;
  int viewIndex;
  int unfolded;         // the frame's fold state: 1 while the part is shown flat
  int shopPatternMode;  // the frame's shop-pattern mode (Window/Shop Pattern)
};

// Asks for the part image to be rendered again; the part view window installs it.
using ViewRefreshFn = int (*)(int repaint, int rectangles);

struct ViewState {
  ViewCamera* camera;   // the live camera; null while no part is shown
  HWND window;          // the part view, set by SetViewMetrics
  double zoom;          // 1.0: the whole model fits; larger values magnify
  double minZoom;       // 100 / ZoomMax
  double maxZoom;       // 1000, fixed
  double majorStep, minorStep;  // zoom factors per step, e.g. 1.1 for 10 percent
  double pagePan, linePan;      // fractions of a page
  double fitBorder;             // 1 + ZoomToFitOversize percent
  int zoomMaxPercent;           // the ZoomMax the range was made from
  int centreMoved;     // set by scrolling; while clear at zoom 1 every render recentres on the model
  int rectsStale;      // the face and operation rectangles must be recomputed
  Vec3 viewCentre;     // the camera's centre, kept in step with every change of it
  double viewWidth, viewHeight;  // the camera's size after the last render
  Vec3 viewNormal;     // the camera's viewing direction after the last render
  RememberedView remembered;
  SavedView previous;
  ViewScrollBar bars[2];  // horizontal, vertical
  int trackActive[2];     // a thumb drag is under way on this bar
  Vec3 trackCentre[2];    // the centre at its first track message
  double viewAspect;      // client height / client width of the surface being drawn; 0: no shape
  double windowExtent[2]; // the client's share of the device: (W / HORZRES, H / VERTRES), (1, 1) on paper
  ViewSubject subject;
  double customRotation;  // the custom viewpoint: azimuth about z from +x, radians
  double customElevation; // polar angle from +z, radians
  ViewRefreshFn refresh;
  struct {              // the screen's values while a printer page is current
    int saved;
    ViewCamera* camera;
    double windowExtent[2];
    double viewAspect;
    HDC dc;
  } screen;
};
extern ViewState gView;
void ViewStateReset();  // frees the camera; defaults as at start-up (tests)

// Points the document's and the settings' links to the view's queries (viewing direction, model
// point to pixel, reloading the pan and zoom steps); called once at start-up.
void RegisterViewLinks();

void SetViewSubject(int viewIndex, const BBox3* modelBox);  // NULL box: no model
void SetViewFoldState(int unfolded, int shopPatternMode);
void SetViewRefresh(ViewRefreshFn fn);

int LoadViewSettings(int keep);
void ReleaseViewCamera();

int GetViewNormal(Vec3* out);
int GetViewFrame(Vec3* normal, Vec3* u, Vec3* v);
int GetViewSize(double* w, double* h);
int ViewToModel(const POINT* pixel, Vec3* out);
int ModelToView(const Vec3* p, POINT* out);

void SetViewMetrics(HWND window, HDC dc);
int SetupViewCamera(HDC dc);

// Printing: maps the printable rectangle (device units) isotropically and makes dc current,
// keeping the screen's camera and metrics aside; 0 for an empty rectangle.
int SetPrintMetrics(HDC dc, int left, int top, int right, int bottom);
// The camera of the current view for the page: with fit, the screen view's size fitted to the
// model; otherwise scale drawing inches per model inch; without centre (and with the screen at
// zoom 1, unmoved) pushed to the page's lower left. The page set-up supplies scale, centre and fit.
int SetupPrintCamera(HDC dc, int left, int top, int right, int bottom, double scale, int centre, int fit);
// Frees the printer camera and puts the screen's camera and metrics back.
void RestoreScreenView();
// Width and height of the box's eight corners along the camera's unit axes.
void GetProjectedBoxSize(const ViewCamera* cam, const BBox3* box, double* w, double* h);

int ZoomStep(HWND window, int direction, int major);  // direction 1 in, 2 out; 0 when limited
int ZoomToWindow(HWND window, const RECT* rect);     // NULL: zoom to fit; 0 for a rejected rectangle
int ZoomPrevious(HWND window);
int ScrollView(HWND window, UINT message, WPARAM wParam);
void InitViewScrollBars(HWND window);
