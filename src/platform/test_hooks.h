// Test hooks of the window and drawing core, inert unless a test calls them: read a window's
// surface or a bitmap as plain pixels, set the screen the layer reports, set the logical cursor.
#pragma once
#include <vector>

#include "platform/types.h"

struct TestPixels {
  int width = 0;
  int height = 0;
  std::vector<COLORREF> pixels;  // rows top down, 0x00bbggrr
  COLORREF At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
  bool operator==(const TestPixels& o) const = default;
};

BOOL TestReadWindowSurface(HWND hwnd, TestPixels* out);
BOOL TestReadBitmap(HBITMAP bitmap, TestPixels* out);
// Screen size and logical pixels per inch for GetDeviceCaps and GetSystemMetrics; zeros: the real screen.
void TestSetScreen(int width, int height, int dpiX, int dpiY);
// Moves the logical cursor position only (no warp, no message).
void TestSetLogicalCursor(int x, int y);
// Destroys every window and resets the queue, timers, hooks, cursors and screen to their start.
void TestResetLayer();
