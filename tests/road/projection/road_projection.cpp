// The projection the road's script checks the screen against: the part read from its file and
// made again by the document's own rebuild, then the view's own camera set-up on a window.
#include "road/projection/road_projection.h"

#include <cstdlib>
#include <filesystem>
#include <string>

#include "clear_document.h"
#include "document/document_reset.h"
#include "document/opsfile.h"
#include "document/rebuild.h"
#include "model/face_pick.h"
#include "model/model_reset.h"
#include "model/part_model.h"
#include "platform/app.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/settings_files.h"
#include "platform/test_hooks.h"
#include "platform/window.h"
#include "settings/colors.h"
#include "settings/display.h"
#include "settings/store.h"
#include "view/custom_view.h"
#include "view/view_reset.h"
#include "view/view_setup.h"

namespace {

// Keeps one process-wide window, memory DC and bitmap, and aims the view's camera at a model
// rebuilt from an operations file, so that model points can be turned into client pixels.
// RoadProjectionInit comes first and readies the platform and a temporary settings directory.
// RoadProjectionOpen then makes the surface, the model and the camera, which the point functions
// use until RoadProjectionClose. An open begins with a close, so one projection is live at a time.
// RoadProjectionShutdown closes as well, then removes the directory.
struct ProjectionState {
  std::string settingsDir;
  HWND window;
  HDC windowDc, dc;
  HBITMAP bitmap;
  HGDIOBJ oldBitmap;
  int started;
};
ProjectionState gProjection;

// The old bitmap goes back into the DC first, because a bitmap still selected there cannot be
// deleted. The handles are cleared so that a second call does nothing.
void FreeSurface() {
  ProjectionState& s = gProjection;
  if (s.dc) {
    SelectObject(s.dc, s.oldBitmap);
    DeleteObject(s.bitmap);
    DeleteDC(s.dc);
  }
  if (s.windowDc) ReleaseDC(s.window, s.windowDc);
  if (s.window) DestroyWindow(s.window);
  s.window = nullptr;
  s.windowDc = s.dc = nullptr;
  s.bitmap = nullptr;
}

}  // namespace

int RoadProjectionInit(int argc, char** argv) {
  // Qt reads this variable when its application object is made, so it has to be set before
  // PlatformInit.
  setenv("QT_QPA_PLATFORM", "offscreen", 1);
  if (!PlatformInit(argc, argv)) return 0;
  std::string pattern = (std::filesystem::temp_directory_path() / "vl-road-XXXXXX").string();
  // mkdtemp writes the real name over the six X's, so pattern is the directory's path from here
  // on.
  if (!mkdtemp(pattern.data())) return 0;
  gProjection.settingsDir = pattern;
  // A fresh user's settings, as the road's program starts with: the defaults of every value.
  SetSettingsDirectory(pattern.c_str());
  ResetSettingsStoreForTest();
  ResetDisplayForTest();
  ResetColorsForTest();
  ChooseSettingsStore();
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
  gProjection.started = 1;
  return 1;
}

void RoadProjectionShutdown() {
  RoadProjectionClose();
  ResetMessageBoxesForTest();
  ResetSettingsStoreForTest();
  SetSettingsDirectory(nullptr);
  std::error_code ec;
  // The name is empty when Init stopped before making the directory.
  if (!gProjection.settingsDir.empty()) std::filesystem::remove_all(gProjection.settingsDir, ec);
  if (gProjection.started) PlatformShutdown();
  gProjection = {};
}

// A failed open leaves what it had made in place; the next open or close frees it.
int RoadProjectionOpen(const RoadProjectionSetup* setup, BBox3* box) {
  RoadProjectionClose();
  TestSetScreen(setup->screenWidth, setup->screenHeight, 96, 96);
  WNDCLASS wc = {};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "RoadProjection";
  RegisterClass(&wc);
  ProjectionState& s = gProjection;
  s.window = CreateWindow(wc.lpszClassName, "road", WS_POPUP, 0, 0, setup->clientWidth, setup->clientHeight, nullptr,
                          nullptr, nullptr, nullptr);
  if (!s.window) return 0;
  s.windowDc = GetDC(s.window);
  s.dc = CreateCompatibleDC(s.windowDc);
  s.bitmap = CreateCompatibleBitmap(s.windowDc, setup->clientWidth, setup->clientHeight);
  s.oldBitmap = SelectObject(s.dc, s.bitmap);

  // The fold state the rebuild asks through the view's links, as in the program.
  ResetViewForTest();
  RegisterViewLinks();
  LoadViewSettings(0);
  SetViewFoldState(setup->unfolded, 0);
  if (!ReadOperationsFile(setup->path) || !RebuildModel(0, 1, 1) || !gModel.box) return 0;
  if (setup->view == kViewCustom) ReadCustomViewAngles(setup->rotationDeg, setup->elevationDeg);
  SetViewSubject(setup->view, gModel.box);
  SetViewMetrics(s.window, s.dc);
  SetupViewCamera(s.dc);
  if (box) *box = *gModel.box;
  return gView.camera != nullptr;
}

POINT RoadProjectPoint(const Vec3* p) {
  // This far-off point is returned if ModelToView leaves q unwritten.
  POINT q = {-99999, -99999};
  ModelToView(p, &q);
  return q;
}

int RoadFoldedPoint(unsigned operationId, Vec3* p) {
  const ModelFace* face = FindFaceOfOperation(operationId, nullptr);
  if (!face) return 0;
  if (face->xform) XformPoint(p, face->xform, p);
  return 1;
}

POINT RoadBackgroundPixel(const BBox3* box) {
  POINT best = {-99999, -99999};
  // The three bits of corner pick max or min per axis: corner 5, binary 101, takes max x, min y,
  // max z.
  for (int corner = 0; corner < 8; ++corner) {
    Vec3 p = {corner & 1 ? box->max.x + 0.4 : box->min.x - 0.4, corner & 2 ? box->max.y + 0.4 : box->min.y - 0.4,
              corner & 4 ? box->max.z + 0.4 : box->min.z - 0.4};
    POINT q = RoadProjectPoint(&p);
    if (q.x > best.x) best = q;
  }
  return best;
}

// Has to work with nothing open, since both open and shutdown call it unconditionally.
void RoadProjectionClose() {
  ViewStateReset();
  ResetViewForTest();
  ClearDocumentForTest();
  FreeModel();
  ResetModelForTest();
  ResetDocumentForTest();
  FreeSurface();
}
