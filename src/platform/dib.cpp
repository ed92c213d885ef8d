// DIBs through Qt's BMP reader: the header, colour table and bits are put behind a file header
// and decoded, so every depth and the RLE forms the reader knows are read the same way.
#include "platform/dib.h"

#include <QByteArray>
#include <QImage>

#include <cstring>
#include <unordered_map>

#include "platform/gdi_internal.h"

namespace {

// The palette each DC has selected, by DC handle. A palette changes no pixel on these surfaces,
// so this only serves what SelectPalette answers.
struct PaletteState {
  std::unordered_map<HDC, HPALETTE> selected;
};
PaletteState gPal;

std::size_t ColorTableBytes(const BITMAPINFOHEADER& h) {
  if (h.biBitCount <= 8) {
    std::size_t n = h.biClrUsed != 0 ? h.biClrUsed : (std::size_t{1} << h.biBitCount);
    return n * 4;
  }
  if (h.biCompression == BI_BITFIELDS && h.biSize == 40) return 12;
  return h.biClrUsed * 4;
}

}  // namespace

HBITMAP CreateDIBitmap(HDC /*hdc*/, const BITMAPINFOHEADER* header, DWORD init, const void* bits, const BITMAPINFO* info,
                       UINT usage) {
  if (header == nullptr || header->biSize < 40 || header->biWidth <= 0 || header->biHeight == 0) return nullptr;
  const LONG width = header->biWidth;
  const LONG height = header->biHeight < 0 ? -header->biHeight : header->biHeight;
  if (width > 32767 || height > 32767) return nullptr;
  if (!(init & CBM_INIT) || bits == nullptr || info == nullptr || usage != DIB_RGB_COLORS) {
    QImage black(width, height, QImage::Format_RGB32);
    black.fill(0xFF000000u);
    return NewBitmapObject(black);
  }
  const BITMAPINFOHEADER& h = info->bmiHeader;
  if (h.biSize < 40 || h.biSize > 124) return nullptr;
  std::size_t table = ColorTableBytes(h);
  std::size_t stride = ((static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32) * 4;
  std::size_t rows = static_cast<std::size_t>(h.biHeight < 0 ? -h.biHeight : h.biHeight);
  std::size_t image = (h.biCompression == BI_RGB || h.biCompression == BI_BITFIELDS) ? stride * rows : h.biSizeImage;
  if (image == 0) return nullptr;
  std::size_t offset = 14 + h.biSize + table;
  QByteArray file(static_cast<qsizetype>(offset + image), '\0');
  char* p = file.data();
  auto put32 = [](char* at, std::uint32_t v) { std::memcpy(at, &v, 4); };
  p[0] = 'B';
  p[1] = 'M';
  put32(p + 2, static_cast<std::uint32_t>(file.size()));
  put32(p + 10, static_cast<std::uint32_t>(offset));
  std::memcpy(p + 14, info, h.biSize + table);  // the header and the colour table that follows it
  std::memcpy(p + offset, bits, image);
  QImage decoded = QImage::fromData(file, "BMP");
  if (decoded.isNull()) return nullptr;
  return NewBitmapObject(decoded.convertToFormat(QImage::Format_RGB32));
}

HPALETTE CreatePalette(const LOGPALETTE* palette) {
  if (palette == nullptr || palette->palNumEntries == 0) return nullptr;
  return NewPaletteObject();
}

HPALETTE SelectPalette(HDC hdc, HPALETTE palette, BOOL /*forceBackground*/) {
  if (LiveDC(hdc) == nullptr || LiveObject(palette) == nullptr) return nullptr;
  auto it = gPal.selected.find(hdc);
  HPALETTE old = it != gPal.selected.end() && LiveObject(it->second) ? it->second
                                                                     : static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE));
  gPal.selected[hdc] = palette;
  return old;
}

UINT RealizePalette(HDC hdc) { return LiveDC(hdc) ? 0 : static_cast<UINT>(-1); }
