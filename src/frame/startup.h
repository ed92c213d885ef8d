// The program's start: the splash (which chooses the settings store first of all), the window
// classes, the frame with its saved placement, the part named on the command line, the main loop.
#pragma once
#include "platform/dib.h"
#include "platform/types.h"

inline constexpr char kSplashClass[] = "QXBannerClass";
inline constexpr int kSplashTimer = 1;
inline constexpr unsigned kSplashMilliseconds = 5000;
inline constexpr unsigned kSplashLowColour = 3;   // for a screen whose palette has fewer than 256 entries
inline constexpr unsigned kSplashHighColour = 4;

// The entry: the splash, then RunMainWindow. The exit code: 0, -1 when a class or the splash
// cannot be made, 2 when the frame is not made.
int WinMain(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
// The frame's part of the start: version, classes, the frame made and placed; 0, -1 or 2.
int CreateMainWindow(HINSTANCE instance, HINSTANCE previous, HWND* frame);
int RunMainWindow(HINSTANCE instance, HINSTANCE previous, const char* commandLine, int showCommand);
int ReadVersionInfo();
int RegisterWindowClasses();  // 0, or -1 when one failed
void UnregisterWindowClasses();
LRESULT SplashProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
HBITMAP LoadSplashBitmap(HINSTANCE instance, unsigned bitmapId, HPALETTE* palette);
HPALETTE CreateDibPalette(const BITMAPINFOHEADER* header, int* colours);
// The message loop with the frame's accelerators, then the MDI system keys; the quit code.
int RunMessageLoop();
