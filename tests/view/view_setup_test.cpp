// The camera of each of the eight views as a render sets it up, pinned pixel by pixel on the
// 10 x 5 x 0.1 blank; the custom viewpoint's angles; the snap frame; and the set-up's guards.
#include <cmath>
#include <limits>

#include "document/document_links.h"
#include "document/snap.h"
#include "settings/settings_links.h"
#include "settings/display.h"
#include "settings/store.h"
#include "view/view_setup.h"
#include "view_fixture.h"

namespace {

struct ViewCase {
  const char* name;
  int view;
  double rotationDeg, elevationDeg;  // the custom view only
  double w, h;                       // view size in inches
  POINT o, x, xy, y, zt;             // pixels of (0,0,0), (10,0,0), (10,5,0), (0,5,0), (0,0,0.1)
  Vec3 normal;
};

void PrintTo(const ViewCase& c, std::ostream* os) { *os << c.name; }

const double kS3 = 1 / std::sqrt(3.0);

// Screen 1024 x 768, client 800 x 600, 10 percent fit border, zoom 1. The surface aspect is
// a = (801 / 601) / ((800 / 1024) / (600 / 768)) = 1.3327787, the window 0.390625 inch each way.
// A view whose screen axes are u (right) and v (up) sees the blank 10 x 5 x 0.1 as wide as
// W = sum |u_i| ext_i and as high as H = sum |v_i| ext_i; when the width binds, as in the rows
// derived below, the view is w = 1.1 W (4/3) / a wide and h = w / a high, and a point p lands at
// x = trunc(1023 * 0.390625 (1 + u.(p - C) / (w/2)) + 0.5), y = trunc(767 * 0.390625 (1 - v.(p - C) / (h/2)) + 0.5)
// about the blank's middle C = (5, 2.5, 0.05).
// - isometric: u = (1, 1, 0)/sqrt 2, v = (-1, 1, 2)/sqrt 6: W = 15/sqrt 2 = 10.6066, H = 15.2/sqrt 6 =
//   6.2054; w = 11.6721, h = 8.7577. O: u.(O - C) = -7.5/sqrt 2, v.(O - C) = 2.4/sqrt 6: x = trunc(36.98) = 36,
//   y = trunc(233.07) = 233; the others alike.
// - custom 60, 60: u = (-sin 60, cos 60, 0), v = (-cos 60 cos 60, -cos 60 sin 60, sin 60): W = 8.6603 + 2.5
//   = 11.1603, H = 2.5 + 2.1651 + 0.0866 = 4.7517; w = 12.2814, h = 9.2149. O: u.(O - C) = 3.0801,
//   v.(O - C) = 2.2892: x = trunc(600.55) = 600, y = trunc(151.25) = 151; the others alike.
const ViewCase kViews[] = {
    {"isometric", 0, 0, 0, 11.6721, 8.7577, {36, 233}, {521, 512}, {763, 372}, {279, 93}, {36, 227}, {kS3, -kS3, kS3}},
    {"top", 1, 0, 0, 11.0, 8.2534, {36, 481}, {763, 481}, {763, 118}, {36, 118}, {36, 481}, {0, 0, 1}},
    {"front", 2, 0, 0, 11.0, 8.2534, {36, 303}, {763, 303}, {763, 303}, {36, 303}, {36, 296}, {0, -1, 0}},
    {"right", 3, 0, 0, 5.5, 4.1267, {36, 307}, {36, 307}, {763, 307}, {763, 307}, {36, 292}, {1, 0, 0}},
    {"bottom", 4, 0, 0, 11.0, 8.2534, {36, 118}, {763, 118}, {763, 481}, {36, 481}, {36, 118}, {0, 0, -1}},
    {"back", 5, 0, 0, 11.0, 8.2534, {763, 303}, {36, 303}, {36, 303}, {763, 303}, {763, 296}, {0, 1, 0}},
    {"left", 6, 0, 0, 5.5, 4.1267, {763, 307}, {763, 307}, {36, 307}, {36, 307}, {763, 292}, {-1, 0, 0}},
    {"custom 60 60", 7, 60, 60, 12.2814, 9.2149, {600, 151}, {36, 313}, {199, 454}, {763, 292}, {600, 145},
     {0.4330127, 0.75, 0.5}},
    // The custom viewpoint reproduces the fixed views it coincides with.
    {"custom as top", 7, 270, 0, 0, 0, {36, 481}, {763, 481}, {763, 118}, {36, 118}, {36, 481}, {0, 0, 1}},
    {"custom as front", 7, 270, 90, 0, 0, {36, 303}, {763, 303}, {763, 303}, {36, 303}, {36, 296}, {0, -1, 0}},
    {"custom from below", 7, 270, 180, 0, 0, {36, 118}, {763, 118}, {763, 481}, {36, 481}, {36, 118}, {0, 0, -1}},
    {"custom 0 0", 7, 0, 0, 0, 0, {263, 27}, {263, 572}, {536, 572}, {536, 27}, {263, 27}, {0, 0, 1}},
};

class ViewSetupTest : public ViewTest, public ::testing::WithParamInterface<ViewCase> {};

TEST_P(ViewSetupTest, PixelsOfTheBlankMatchThePinnedTable) {
  const ViewCase& c = GetParam();
  gView.customRotation = c.rotationDeg * kPi / 180;
  gView.customElevation = c.elevationDeg * kPi / 180;
  ASSERT_TRUE(RenderView(c.view));
  if (c.w > 0) {
    double w, h;
    ASSERT_TRUE(GetViewSize(&w, &h));
    EXPECT_NEAR(w, c.w, 1e-4);
    EXPECT_NEAR(h, c.h, 1e-4);
  }
  EXPECT_PIXEL_NEAR(ModelPixel({0, 0, 0}), c.o);
  EXPECT_PIXEL_NEAR(ModelPixel({10, 0, 0}), c.x);
  EXPECT_PIXEL_NEAR(ModelPixel({10, 5, 0}), c.xy);
  EXPECT_PIXEL_NEAR(ModelPixel({0, 5, 0}), c.y);
  EXPECT_PIXEL_NEAR(ModelPixel({0, 0, 0.1}), c.zt);
  EXPECT_PIXEL(ModelPixel({5, 2.5, 0.05}), 400, 300);
  Vec3 n;
  ASSERT_TRUE(GetViewNormal(&n));
  EXPECT_TRUE(Near3(n, c.normal, 1e-6));
  // Any pixel maps back onto the view plane and returns to itself within a pixel.
  for (POINT p : {POINT{100, 80}, POINT{400, 300}, POINT{700, 550}}) {
    Vec3 m;
    ASSERT_TRUE(ViewToModel(&p, &m));
    POINT q = ModelPixel(m);
    EXPECT_LE(std::abs(q.x - p.x), 1);
    EXPECT_LE(std::abs(q.y - p.y), 1);
  }
}

INSTANTIATE_TEST_SUITE_P(EightViews, ViewSetupTest, ::testing::ValuesIn(kViews),
                         [](const ::testing::TestParamInfo<ViewCase>& info) {
                           std::string s = info.param.name;
                           for (char& ch : s)
                             if (ch == ' ') ch = '_';
                           return s;
                         });

class CustomAngleTest : public ViewTest {};
class ViewSetupGuardTest : public ViewTest {};

TEST_F(CustomAngleTest, AnglesAreReducedAndStoredBackWithTheElevationClamped) {
  struct Case {
    double rotation, elevation;  // as stored
    double rotationOut, elevationOut;
  };
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const Case cases[] = {
      {2 * kPi + 0.5, 0.5, 0.5, 0.5},
      {-kPi / 2, kPi / 3, 3 * kPi / 2, kPi / 3},
      {0, kPi, 0, kPi},             // straight up from below stays the bottom view
      {0, 4.0, 0, kPi},             // beyond the bottom is the bottom
      {0, -0.25, 0, 0},             // beyond the top is the top
      {nan, nan, kPi / 3, kPi / 3}, // what cannot be read is the default viewpoint
  };
  for (const Case& c : cases) {
    gView.customRotation = c.rotation;
    gView.customElevation = c.elevation;
    ASSERT_TRUE(RenderView(kViewCustom)) << c.rotation << " " << c.elevation;
    EXPECT_NEAR(gView.customRotation, c.rotationOut, 1e-12);
    EXPECT_NEAR(gView.customElevation, c.elevationOut, 1e-12);
  }
}

TEST_F(ViewSetupGuardTest, SnapFrameFollowsTheViewNormal) {
  // The isometric view snaps in the sheet's plane; any other view in its own plane.
  ASSERT_TRUE(RenderView(kViewIsometric));
  Vec3 origin, x, y, n;
  GetSnapFrame(&origin, &x, &y);
  VecCross(&x, &y, &n);
  EXPECT_TRUE(Near3(n, {0, 0, 1}, 1e-9));
  ASSERT_TRUE(RenderView(kViewFront));
  GetSnapFrame(&origin, &x, &y);
  VecCross(&x, &y, &n);
  EXPECT_TRUE(Near3(n, {0, -1, 0}, 1e-9));
  EXPECT_TRUE(gView.rectsStale);
}

TEST_F(ViewSetupGuardTest, AZeroSizeClientGivesNoCameraAndQueriesAnswerNothing) {
  ASSERT_TRUE(RenderView(kViewTop));
  SetClientSize(0, 0);
  EXPECT_EQ(RenderView(kViewTop), 0);
  EXPECT_EQ(gView.camera, nullptr);
  Vec3 n;
  POINT p = {1, 1};
  double w;
  EXPECT_EQ(GetViewNormal(&n), 0);
  EXPECT_EQ(ViewToModel(&p, &n), 0);
  EXPECT_EQ(GetViewSize(&w, &w), 0);
  EXPECT_EQ(ZoomToWindow(window_, nullptr), 1) << "zoom to fit still resets the zoom";
  EXPECT_EQ(gView.camera, nullptr);
  // Restored, the view comes back as it was.
  SetClientSize(800, 600);
  ASSERT_TRUE(RenderView(kViewTop));
  EXPECT_PIXEL(ModelPixel({0, 0, 0}), 36, 481);
}

TEST_F(ViewSetupGuardTest, StoredPanAndZoomValuesOutsideTheDialogBoundsAreHeldToThem) {
  PutIntSetting(kSectionDisplay, kKeyZoomToFitOversize, -300);
  PutIntSetting(kSectionDisplay, kKeyPanPage, -50);
  PutIntSetting(kSectionDisplay, kKeyPanScroll, 500);
  PutIntSetting(kSectionDisplay, kKeyZoomMax, 0);
  LoadViewSettings(0);
  EXPECT_GE(gView.fitBorder, 1.0);
  EXPECT_GT(gView.pagePan, 0);
  EXPECT_LE(gView.linePan, 0.5);
  EXPECT_TRUE(std::isfinite(gView.minZoom));
  EXPECT_GT(gView.minZoom, 0);
  ASSERT_TRUE(RenderView(kViewTop));
  double w, h;
  ASSERT_TRUE(GetViewSize(&w, &h));
  EXPECT_TRUE(std::isfinite(w) && w >= 10);
}

TEST_F(ViewSetupGuardTest, TheDocumentAsksTheLiveCameraThroughItsLinks) {
  RegisterViewLinks();
  ASSERT_TRUE(RenderView(kViewFront));
  Vec3 eye = {0, 0, 0}, p = {10, 5, 0.1};
  gDocumentLinks.viewDirection(&eye);
  EXPECT_TRUE(Near3(eye, {0, -1, 0}, 1e-12));
  POINT q;
  ASSERT_TRUE(gDocumentLinks.modelToClient(&p, &q));
  EXPECT_PIXEL(q, 763, 296);
  PutIntSetting(kSectionDisplay, kKeyZoomMax, 400);
  gView.zoom = 3;
  gSettingsLinks.loadViewSettings(1);
  EXPECT_EQ(gView.minZoom, 0.25);
  EXPECT_EQ(gView.zoom, 3) << "kept";
  gDocumentLinks = DocumentLinks{};
  gSettingsLinks = SettingsLinks{};
}

}  // namespace
