// Decoding of embedded .bmp, .ico/.png and .cur files with Qt's image readers. A cursor's hot
// spot is read from its directory entry, which Qt's reader does not report.
#include "platform/resource_image.h"

#include <QByteArray>

namespace {

LPCSTR TypeOf(ResourceKind kind) {
  switch (kind) {
    case kResourceBitmap: return RT_BITMAP;
    case kResourceIcon: return RT_ICON;
    default: return RT_CURSOR;
  }
}

const ResourceBlob* Find(HINSTANCE module, LPCSTR name, ResourceKind kind) {
  return FindResource(module, name, TypeOf(kind));
}

}  // namespace

QImage ResourceImage(HINSTANCE module, LPCSTR name, ResourceKind kind, QPoint* hotSpot) {
  const ResourceBlob* blob = Find(module, name, kind);
  if (blob == nullptr) return {};
  // fromRawData would keep pointing into the module: decode from a copy of the bytes instead.
  QByteArray bytes(reinterpret_cast<const char*>(blob->bytes), static_cast<qsizetype>(blob->size));
  const char* format = kind == kResourceBitmap ? "BMP" : nullptr;
  QImage image = QImage::fromData(bytes, format);
  if (image.isNull()) return {};
  if (kind == kResourceCursor && hotSpot != nullptr) {
    // Directory (6 bytes), then the first entry: its planes and bit-count words hold x and y.
    *hotSpot = QPoint(0, 0);
    if (blob->size >= 22) {
      const unsigned char* e = blob->bytes + 6;
      *hotSpot = QPoint(e[4] | (e[5] << 8), e[6] | (e[7] << 8));
    }
  }
  return image.convertToFormat(kind == kResourceBitmap ? QImage::Format_RGB32 : QImage::Format_ARGB32);
}
