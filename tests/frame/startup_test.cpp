// The start-up: the splash (settings store first, the good picture on a true-colour screen, kept for
// every paint, ended by a key, a click or its timer), the classes, and the frame's placement loaded,
// restored, kept on the screen and saved on the way out.
#include <cstring>
#include <fstream>
#include <iterator>

#include "frame/frame_settings.h"
#include "frame_fixture.h"
#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/input.h"
#include "platform/window.h"

namespace frametest {
namespace {

// A pixel of the 8-bit splash picture as its file holds it: 0x00bbggrr.
COLORREF BitmapPixel(const std::string& bytes, int x, int y) {
  // Reads four bytes, lowest first: 68 01 00 00 gives 0x168, or 360. Each byte goes through
  // uint8_t because a signed char above 0x7F would otherwise spread its sign into the upper bits.
  auto u32 = [&](std::size_t at) {
    return static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at])) |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 1])) << 8 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 2])) << 16 |
           static_cast<std::uint32_t>(static_cast<std::uint8_t>(bytes[at + 3])) << 24;
  };
  // Header fields at fixed places in the file: the start of the pixels, the width, the height and
  // the number of palette entries.
  std::uint32_t offset = u32(10), width = u32(18), height = u32(22), colours = u32(46);
  // Each row is padded to a multiple of four bytes: a width of 361 takes 364 bytes, while 360
  // stays 360.
  std::size_t stride = (width + 3) / 4 * 4;
  std::size_t row = height - 1 - static_cast<std::size_t>(y);  // rows are stored bottom up
  auto index = static_cast<std::uint8_t>(bytes[offset + row * stride + static_cast<std::size_t>(x)]);
  EXPECT_LT(index, colours);
  // The palette follows the 14-byte file header and the 40-byte info header, four bytes to an
  // entry, so index 3 starts at 66. RGB takes red first, hence the descending offsets below.
  std::size_t entry = 54 + 4u * index;  // blue, green, red, 0
  return RGB(static_cast<std::uint8_t>(bytes[entry + 2]), static_cast<std::uint8_t>(bytes[entry + 1]),
             static_cast<std::uint8_t>(bytes[entry]));
}

class StartupTest : public FrameTest {
 public:
  // Makes the splash on its own, without the frame. Registering again while the class exists
  // merely fails, so a test may call this repeatedly. The size given here is not the picture's,
  // which lets a test see that the window resizes itself.
  HWND MakeSplash() {
    WNDCLASS wc{};
    wc.style = CS_OWNDC;
    wc.lpfnWndProc = SplashProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(COLOR_BTNSHADOW + 1));
    wc.lpszClassName = kSplashClass;
    RegisterClass(&wc);
    HWND splash = CreateWindowEx(0, kSplashClass, nullptr, WS_POPUP | WS_VISIBLE | WS_DLGFRAME, 0, 0, 495, 383,
                                 nullptr, nullptr, nullptr, nullptr);
    // Forces the first paint now, so that the surface can be read as soon as this returns.
    UpdateWindow(splash);
    return splash;
  }
  void TearDown() override {
    // A class cannot be unregistered while one of its windows exists, so the tests destroy their
    // splash before they end.
    UnregisterClass(kSplashClass, nullptr);
    FrameTest::TearDown();
  }
  std::string Stored(UINT key) {
    char text[160] = "";
    GetStrSetting(kSectionWindows, key, "", text, sizeof text, 0);
    return text;
  }
  // The frame's normal rectangle, which GetWindowPlacement reports even while the frame is
  // maximised. The length has to be filled in before the call.
  RECT WindowRect() {
    WINDOWPLACEMENT p{};
    p.length = sizeof p;
    GetWindowPlacement(frame_, &p);
    return p.rcNormalPosition;
  }
};

TEST_F(StartupTest, TheSplashShowsTheGoodPictureAtItsSizeAtEveryPaint) {
  std::ifstream in(std::string(VL_SOURCE_DIR) + "/src/resources/bitmaps/3.bmp", std::ios::binary);
  std::string picture(std::istreambuf_iterator<char>(in), {});
  // 1078 is 54 bytes of headers plus 256 palette entries of 4 bytes. A missing file reads as an
  // empty string and stops here, before BitmapPixel indexes into it.
  ASSERT_GT(picture.size(), 1078u);
  HDC screen = GetDC(nullptr);
  ASSERT_LT(GetDeviceCaps(screen, SIZEPALETTE), 256);  // a true-colour screen has no palette
  ReleaseDC(nullptr, screen);
  HWND splash = MakeSplash();
  ASSERT_TRUE(IsWindow(splash));
  EXPECT_NE(gFrame.settingsFilePath.find("VARENLOK.INI"), std::string::npos);
  RECT r;
  GetWindowRect(splash, &r);
  EXPECT_EQ(r.right - r.left, 360);  // the picture's size, centred
  EXPECT_EQ(r.bottom - r.top, 220);
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 360) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 220) / 2);
  // The first round reads the paint made by MakeSplash, the second the repaint forced at the end
  // of the first.
  for (int paint = 0; paint < 2; ++paint) {
    SCOPED_TRACE(paint);
    TestPixels shown;
    ASSERT_TRUE(TestReadWindowSurface(splash, &shown));
    // The picture is drawn from its pixel (1, 1): the name's letters, the sheet and the sky.
    for (POINT p : {POINT{10, 10}, POINT{150, 60}, POINT{75, 180}, POINT{100, 130}, POINT{300, 205}}) {
      EXPECT_EQ(shown.At(p.x, p.y), BitmapPixel(picture, p.x + 1, p.y + 1)) << p.x << "," << p.y;
    }
    InvalidateRect(splash, nullptr, TRUE);  // an expose: the picture must come back
    UpdateWindow(splash);
  }
  DestroyWindow(splash);
}

TEST_F(StartupTest, AKeyAClickOrTheTimerEndsTheSplashAndAMoveDoesNot) {
  struct Line {
    UINT message;
    WPARAM wParam;
    bool ends;
  };
  for (const Line& l : {Line{WM_MOUSEMOVE, 0, false}, Line{WM_KEYDOWN, 'A', true}, Line{WM_SYSKEYDOWN, VK_MENU, true},
                        Line{WM_TIMER, kSplashTimer, true}, Line{WM_LBUTTONDOWN, 0, true},
                        Line{WM_RBUTTONDOWN, 0, true}}) {
    // Every message gets a new splash, because most of them destroy it; the one that survives the
    // mouse move is destroyed by hand.
    HWND splash = MakeSplash();
    SendMessage(splash, l.message, l.wParam, 0);
    EXPECT_EQ(!IsWindow(splash), l.ends) << l.message;
    if (IsWindow(splash)) DestroyWindow(splash);
  }
}

TEST_F(StartupTest, AFirstRunStoresTheDefaultPlacementAndOpensTheFrameMaximised) {
  StartFrame();
  // The numbers are the flags, the show command (3 is maximised), the minimised and maximised
  // positions, and the normal rectangle as left, top, right, bottom.
  EXPECT_EQ(Stored(kPlacementKeyText), "2 3 495 690 -4 -4 17 19 958 635");
  // The fallback of -1 differs from the expected 1, so the value must really have been stored.
  EXPECT_EQ(GetIntSetting(kSectionWindows, kMaximizeChildrenText, -1, 0), 1);
  EXPECT_TRUE(IsZoomed(frame_));
  EXPECT_TRUE(IsWindowVisible(frame_));
}

TEST_F(StartupTest, ASavedPlacementIsRestoredAndKeptOnTheScreen) {
  struct Line {
    const char* stored;
    bool zoomed;
    RECT expected;  // left < 0: only "inside the screen"
  };
  const Line lines[] = {
      {"0 1 -1 -1 -1 -1 100 80 700 580", false, RECT{100, 80, 700, 580}},
      {"0 2 -1 -1 -1 -1 120 90 520 390", false, RECT{120, 90, 520, 390}},  // minimised: opens normal
      {"0 1 -1 -1 -1 -1 5000 4000 5400 4300", false, RECT{-1, 0, 0, 0}},   // off the screen
      {"0 1 -1 -1 -1 -1 ruined", true, RECT{-1, 0, 0, 0}},                  // unreadable: the default
  };
  for (const Line& l : lines) {
    SCOPED_TRACE(l.stored);
    PutStrSetting(kSectionWindows, kPlacementKeyText, l.stored);
    StartFrame();
    EXPECT_EQ(IsZoomed(frame_) != 0, l.zoomed);
    EXPECT_FALSE(IsIconic(frame_));
    RECT r = WindowRect();
    if (l.expected.left >= 0) {
      EXPECT_EQ(r.left, l.expected.left);
      EXPECT_EQ(r.top, l.expected.top);
      EXPECT_EQ(r.right, l.expected.right);
      EXPECT_EQ(r.bottom, l.expected.bottom);
    } else if (!l.zoomed) {
      EXPECT_GE(r.left, 0);
      EXPECT_GE(r.top, 0);
      EXPECT_LE(r.right, GetSystemMetrics(SM_CXSCREEN));
      EXPECT_LE(r.bottom, GetSystemMetrics(SM_CYSCREEN));
      // The stored rectangle runs from 5000 to 5400, so the frame must be moved onto the screen
      // with its width of 400 kept.
      EXPECT_EQ(r.right - r.left, 400);
    }
    // Ends this run as a program exit would, so that the next StartFrame begins anew. The classes
    // must go because registering them twice fails, and the store is chosen again before the next
    // round writes its placement into it.
    DestroyWindow(frame_);
    Drain();
    UnregisterWindowClasses();
    ResetProgramState();
    ChooseSettingsStore();
  }
}

TEST_F(StartupTest, ClosingSavesThePlacementOnlyWithSaveWindowPositions) {
  PutStrSetting(kSectionWindows, kPlacementKeyText, "0 1 -1 -1 -1 -1 100 80 700 580");
  StartFrame();
  ASSERT_EQ(OpenDocument(frame_, SamplePath("cover-plate").c_str()), 1);
  Drain();
  MoveWindow(frame_, 60, 50, 500, 400, TRUE);
  PutIntSetting(kSectionEnvironment, 1812, 0);  // "Save Window positions" off
  // The program is already running, so the changed setting has to be loaded again before
  // GetSaveWindowPositions reports it. The second half stores it before StartFrame instead.
  LoadEnvironmentSettings();
  ASSERT_EQ(GetSaveWindowPositions(), 0);
  SendMessage(frame_, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(frame_));
  // The frame was moved, yet the text is still the one stored at the top.
  EXPECT_EQ(Stored(kPlacementKeyText), "0 1 -1 -1 -1 -1 100 80 700 580");
  Drain();
  UnregisterWindowClasses();
  ResetProgramState();
  ChooseSettingsStore();
  PutIntSetting(kSectionEnvironment, 1812, 1);
  StartFrame();
  ASSERT_EQ(OpenDocument(frame_, SamplePath("cover-plate").c_str()), 1);
  Drain();
  // MoveWindow takes a width and a height, so the saved right and bottom edges are 60 + 500 = 560
  // and 50 + 400 = 450.
  MoveWindow(frame_, 60, 50, 500, 400, TRUE);
  SendMessage(frame_, WM_CLOSE, 0, 0);
  ASSERT_FALSE(IsWindow(frame_));
  WINDOWPLACEMENT saved{};
  ASSERT_TRUE(ParsePlacementText(Stored(kPlacementKeyText).c_str(), &saved));
  EXPECT_EQ(saved.showCmd, static_cast<UINT>(SW_SHOWNORMAL));
  EXPECT_EQ(saved.rcNormalPosition.left, 60);
  EXPECT_EQ(saved.rcNormalPosition.top, 50);
  EXPECT_EQ(saved.rcNormalPosition.right, 560);
  EXPECT_EQ(saved.rcNormalPosition.bottom, 450);
  EXPECT_EQ(GetIntSetting(kSectionWindows, kMaximizeChildrenText, -1, 0), 1);  // the part view was maximised
  // The next start comes back there.
  Drain();
  UnregisterWindowClasses();
  ResetProgramState();
  ChooseSettingsStore();
  // Nothing has written the placement since the close, so the rectangle can only come from what
  // that close saved.
  StartFrame();
  RECT r = WindowRect();
  EXPECT_EQ(r.left, 60);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right, 560);
  EXPECT_EQ(r.bottom, 450);
}

TEST_F(StartupTest, ASecondRegistrationOfTheClassesFailsWithItsMessage) {
  StartFrame();
  HWND second = nullptr;
  // The classes from StartFrame are still registered, so this call fails at registration, before
  // any window is made, and leaves the handle null.
  EXPECT_EQ(CreateMainWindow(nullptr, nullptr, &second), -1);
  EXPECT_EQ(second, nullptr);
  EXPECT_EQ(Messages(), std::vector<std::string>{"Internal error:\nClass registration failed"});
  EXPECT_EQ(std::string(gFrame.productName), "Varenlok");
  EXPECT_STREQ(gDocumentLinks.productName, "Varenlok");
  EXPECT_GT(std::strlen(gFrame.productVersion), 0u);
}

TEST_F(StartupTest, TheFramesPaintValidatesWithOrWithoutAPart) {
  StartFrame();
  // The first round paints the empty frame, the second the frame with a part open.
  for (int open = 0; open < 2; ++open) {
    if (open) {
      ASSERT_EQ(OpenDocument(frame_, SamplePath("cover-plate").c_str()), 1);
      Drain();
    }
    InvalidateRect(frame_, nullptr, TRUE);
    UpdateWindow(frame_);
    RECT pending;
    // GetUpdateRect returns zero once nothing is left to paint. A paint handler that did not
    // validate would leave the area pending, and WM_PAINT would keep coming.
    EXPECT_FALSE(GetUpdateRect(frame_, &pending, FALSE)) << open;
  }
}

}  // namespace
}  // namespace frametest
