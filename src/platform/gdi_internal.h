// The records behind GDI handles (objects and device contexts) and the drawing helpers the GDI files
// share: mapping to device pixels, the effective clip, and marking what changed on a window.
#pragma once
#include <QFont>
#include <QImage>
#include <QRegion>
#include <unordered_map>
#include <vector>

#include "platform/internal.h"

struct GdiObject {
  DWORD type = 0;  // OBJ_PEN, OBJ_BRUSH, OBJ_FONT, OBJ_BITMAP, OBJ_REGION, OBJ_PAL
  bool stock = false;
  int selections = 0;          // DCs (and saved DC states) that hold it
  bool deletePending = false;  // deleted while selected: freed when the last holder lets go
  int penStyle = PS_SOLID;
  int penWidth = 0;
  COLORREF color = 0;
  UINT brushStyle = BS_SOLID;
  int sysColor = -1;  // a system-colour brush follows the system colour
  LOGFONT logFont{};
  QImage image;  // bitmaps: RGB32
  QRegion region;
};

struct DcState {
  HPEN pen = nullptr;
  HBRUSH brush = nullptr;
  HFONT font = nullptr;
  HBITMAP bitmap = nullptr;
  COLORREF textColor = 0x000000;
  COLORREF bkColor = 0xFFFFFF;
  int bkMode = OPAQUE;
  int rop2 = R2_COPYPEN;
  UINT textAlign = TA_LEFT | TA_TOP;
  int polyFillMode = ALTERNATE;
  int mapMode = MM_TEXT;
  POINT windowOrg{0, 0};
  SIZE windowExt{1, 1};
  POINT viewportOrg{0, 0};
  SIZE viewportExt{1, 1};
  POINT current{0, 0};
  bool hasClip = false;
  QRegion clip;  // device coordinates
};

enum class DcKind { Window, Memory, Printer };

struct DcObject {
  DcKind kind = DcKind::Window;
  HWND hwnd = nullptr;  // window DCs (NULL: the screen, which draws nowhere)
  bool kept = false;    // a window's own or its class's DC: ReleaseDC leaves it alone
  bool hasSystemClip = false;
  QRegion systemClip;  // BeginPaint's update region, device coordinates
  DcState s;
  std::vector<DcState> saved;
  QImage* external = nullptr;         // the page of a printer DC
  std::unordered_map<int, int> caps;  // device caps that differ from the screen's (printers)
  HBITMAP defaultBitmap = nullptr;    // a memory DC's initial 1 x 1 bitmap
};

// A live DC, or NULL.
DcObject* LiveDC(HDC hdc);
HDC NewDC(DcKind kind, HWND hwnd);
// The image a DC draws into (NULL: nowhere, such as a destroyed window).
QImage* DcTarget(HDC hdc);
// Device clip: the target's bounds, BeginPaint's region and the application's clip region together.
QRegion DcClip(HDC hdc);
// Reports drawn device pixels: a window's widget shows them.
void DcTouched(HDC hdc, const QRect& device);

// Logical -> device.
QPoint ToDevice(HDC hdc, int x, int y);
QPointF ToDeviceF(HDC hdc, double x, double y);
QPoint ToLogical(HDC hdc, int x, int y);
double DeviceScaleX(HDC hdc);  // device units per logical unit (magnitude)
double DeviceScaleY(HDC hdc);
QRect DeviceRect(HDC hdc, int left, int top, int right, int bottom);  // normalised, right/bottom outside

GdiObject* LiveObject(HGDIOBJ obj);
// Objects made by other layer files (the resources' bitmaps, regions).
HBITMAP NewBitmapObject(const QImage& image);
HPALETTE NewPaletteObject();  // a logical palette (it changes nothing on a true-colour surface)
HRGN NewRegionObject(const QRegion& region);
void SetScreenOverride(QSize pixels, QSize dpi);  // empty sizes: the real screen
void ResetGdiObjects();
// At the end of the process, as the system frees what a program leaves: every DC and object.
void FreeAllDcs();
void FreeAllGdiObjects();
void HoldObject(HGDIOBJ obj);
void LetGoObject(HGDIOBJ obj);
// The colour of a brush handle, which may be a system-colour index + 1; false for hollow brushes.
bool BrushColor(HBRUSH brush, COLORREF* color);
inline QRgb ToRgb(COLORREF c) { return qRgb(GetRValue(c), GetGValue(c), GetBValue(c)); }
inline COLORREF FromRgb(QRgb p) { return RGB(qRed(p), qGreen(p), qBlue(p)); }
struct TestPixels;
// The test hooks' copy of an image's pixels (test_hooks.cpp); FALSE when out is NULL.
BOOL ReadImagePixels(const QImage& img, TestPixels* out);
// The font as Qt draws it on this DC (pixel size in device pixels, never antialiased).
QFont DeviceFont(HDC hdc);
QFont QtFontOf(const LOGFONT& lf, double scaleY);
// Binary raster operation on RGB; alpha stays opaque.
inline std::uint32_t Rop2(int rop, std::uint32_t pen, std::uint32_t dst) {
  unsigned code = static_cast<unsigned>(rop - 1) & 15u;
  std::uint32_t r = 0;
  if (code & 8u) r |= pen & dst;
  if (code & 4u) r |= pen & ~dst;
  if (code & 2u) r |= ~pen & dst;
  if (code & 1u) r |= ~pen & ~dst;
  return (r & 0x00FFFFFFu) | 0xFF000000u;
}
