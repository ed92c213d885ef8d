// What the drawing files of the part view share and nobody else needs: the pens of the edge
// colours, the model's coarser tessellation, and the saturating growth of a screen rectangle.
#pragma once
#include "platform/gdi.h"
#include "platform/types.h"
#include "settings/colors.h"
#include "view/camera.h"

// For its lifetime the live camera's chord tolerance is the model's (ten times the feedback's);
// the value is put back exactly.
struct ModelTessellation {
  ViewCamera* cam;
  double saved;
  ModelTessellation();
  ~ModelTessellation();
  ModelTessellation(const ModelTessellation&) = delete;
  ModelTessellation& operator=(const ModelTessellation&) = delete;
};

void InflateScreenRect(RECT* r, int d);

// The four pens of the edge colours, made once and picked per edge; the dc's pen, background
// mode and colour and raster mode are put back at the end.
struct EdgePens {
  COLORREF colour[4];
  HPEN pen[4];
  HPEN current;
  HDC dc;
  HGDIOBJ oldPen;
  int oldBkMode, oldRop;
  COLORREF oldBk;

  EdgePens(HDC d, int width);
  ~EdgePens();
  EdgePens(const EdgePens&) = delete;
  EdgePens& operator=(const EdgePens&) = delete;
  void Use(COLORREF c);   // the pen of that colour (the part edges' for any other)
  void Use(HPEN pen);     // a pen of the caller's, which the caller frees after this ends
};

struct ModelFace;
// A cylinder's two outline lines as the viewer sees it, in its own machine's colour.
void DrawFaceSilhouettes(const ModelFace* face, const Vec3* viewNormal, EdgePens* pens);
