// Test hooks of the window and drawing core (see test_hooks.h and test_qt.h).
#include "platform/test_hooks.h"

#include <QCoreApplication>

#include "platform/gdi_internal.h"
#include "platform/test_qt.h"

// Lets tests read pixels, set the screen and cursor, and reset the layer. Window and bitmap reads
// check the handle first, then share this copy routine, which turns Qt's colours into COLORREF
// values.
BOOL ReadImagePixels(const QImage& img, TestPixels* out) {
  if (out == nullptr) return FALSE;
  out->width = img.width();
  out->height = img.height();
  out->pixels.resize(static_cast<std::size_t>(img.width()) * img.height());
  for (int y = 0; y < img.height(); ++y) {
    // Rows are read as 32-bit pixels, so the image must have such a format. In an image 10 wide,
    // pixel (3, 2) lands at index 23.
    const auto* row = reinterpret_cast<const QRgb*>(img.constScanLine(y));
    for (int x = 0; x < img.width(); ++x) out->pixels[static_cast<std::size_t>(y) * img.width() + x] = FromRgb(row[x]);
  }
  return TRUE;
}

BOOL TestReadWindowSurface(HWND hwnd, TestPixels* out) {
  if (!LiveWindow(hwnd) || !hwnd->emulated) return FALSE;
  return ReadImagePixels(hwnd->surface, out);
}

BOOL TestReadBitmap(HBITMAP bitmap, TestPixels* out) {
  GdiObject* o = LiveObject(bitmap);
  if (o == nullptr || o->type != OBJ_BITMAP) return FALSE;
  return ReadImagePixels(o->image, out);
}

void TestSetScreen(int width, int height, int dpiX, int dpiY) {
  SetScreenOverride(QSize(width, height), QSize(dpiX, dpiY));
}

void TestSetLogicalCursor(int x, int y) { SetLogicalCursorPos(QPoint(x, y)); }

void TestResetLayer() {
  ResetWindows();
  ResetMessages();
  ResetFocus();
  ResetCursors();
  ResetInput();
  ResetGdi();
  // Runs pending deleteLater requests now, after the resets, so objects they left for deferred
  // deletion do not linger into the next test.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QImage TestWindowImage(HWND hwnd) { return LiveWindow(hwnd) ? hwnd->surface.copy() : QImage(); }
QWidget* TestWindowWidget(HWND hwnd) { return LiveWindow(hwnd) ? hwnd->widget : nullptr; }
