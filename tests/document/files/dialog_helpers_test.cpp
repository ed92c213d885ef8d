// Centring a dialog over its owner or the desktop, and showing the fabricator's name, on the
// layer's windows.
#include <gtest/gtest.h>

#include "fixture_support.h"
#include "platform/window.h"
#include "filehelp/bounded_file.h"
#include "filehelp/trim_and_centre.h"
#include "filehelp/stock_section.h"

namespace {

// These tests drive the dialog helpers against real windows and check the outcome by asking the
// window system, not the helpers. MakeWindow supplies the owner, dialog, parent and control
// windows. The centring tests read the rectangle back after CenterDialog, and the last test
// carries a name from a file on disk through a BoundedFile into a control's text.
const char kClass[] = "VarenlokHelperTest";

// The owner argument becomes the parent when the style has WS_CHILD and the owner for the default
// WS_POPUP, so one helper serves both relations.
HWND MakeWindow(HWND owner, int x, int y, int w, int h, DWORD style = WS_POPUP) {
  // Registering a class name twice fails, so the static initialiser does it on the first call and
  // later calls reuse the result.
  static bool registered = [] {
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = kClass;
    return RegisterClass(&wc) != 0;
  }();
  EXPECT_TRUE(registered);
  return CreateWindow(kClass, "", style, x, y, w, h, owner, nullptr, nullptr, nullptr);
}

TEST(CenterDialog, OverItsOwnerWithoutResizing) {
  HWND owner = MakeWindow(nullptr, 100, 50, 400, 300, WS_OVERLAPPED);
  HWND dialog = MakeWindow(owner, 0, 0, 200, 100);
  ASSERT_TRUE(owner && dialog);
  CenterDialog(dialog);
  RECT r;
  ASSERT_TRUE(GetWindowRect(dialog, &r));
  // The expected left edge is 100 + 100 = 200, and the top edge below is 50 + 100 = 150.
  EXPECT_EQ(r.left, 100 + (400 - 200) / 2);
  EXPECT_EQ(r.top, 50 + (300 - 100) / 2);
  EXPECT_EQ(r.right - r.left, 200);
  EXPECT_EQ(r.bottom - r.top, 100);
  // Destroying an owner also destroys the windows it owns, so the dialog needs no call of its own.
  DestroyWindow(owner);
}

TEST(CenterDialog, OverTheDesktopWithoutAnOwner) {
  HWND dialog = MakeWindow(nullptr, 0, 0, 120, 80);
  ASSERT_TRUE(dialog);
  CenterDialog(dialog);
  RECT r;
  ASSERT_TRUE(GetWindowRect(dialog, &r));
  EXPECT_EQ(r.left, (GetSystemMetrics(SM_CXSCREEN) - 120) / 2);
  EXPECT_EQ(r.top, (GetSystemMetrics(SM_CYSCREEN) - 80) / 2);
  DestroyWindow(dialog);
}

TEST(ShowFabricatorName, FromTheHeaderIntoAControl) {
  std::string path = fixtures::Write("fabwrite", "fabricator name \"ABCDEFGHIJKLMNOPQRSTUVWXYZ012345\"\n", "named.fab");
  ASSERT_FALSE(path.empty());
  HWND parent = MakeWindow(nullptr, 0, 0, 300, 100, WS_OVERLAPPED);
  HWND control = MakeWindow(parent, 5, 5, 200, 20, WS_CHILD);
  BoundedFile* f = OpenFileForReading(path.c_str());
  ASSERT_NE(f, nullptr);
  ShowFabricatorName(f, control);
  CloseBoundedFile(f);
  // Twice the room the name needs, so extra characters would show in the comparison and not be cut
  // off by the buffer.
  char text[64] = "";
  GetWindowText(control, text, sizeof text);
  EXPECT_STREQ(text, "ABCDEFGHIJKLMNOPQRSTUVWXYZ012345") << "all 32 characters, no more";
  DestroyWindow(parent);
}

}  // namespace
