// Bitmaps, icons and cursors from a module's embedded files, handed to the drawing and cursor
// code as objects that own their pixels (a library may be freed right after).
#include <QGuiApplication>
#include <QImage>

#include "platform/cursor.h"
#include "platform/gdi.h"
#include "platform/module_internal.h"
#include "platform/resource.h"
#include "platform/resource_image.h"
#include "platform/ui_internal.h"

namespace {

// Cursors and icons are Qt pixmaps, which need a Qt GUI; without one there is nothing to show.
bool HaveGui() { return qobject_cast<QGuiApplication*>(QCoreApplication::instance()) != nullptr; }

HCURSOR FromImage(const QImage& image, QPoint hot) {
  if (image.isNull() || !HaveGui()) return nullptr;
  return CreateCursorFromPixels(image.width(), image.height(), reinterpret_cast<const std::uint32_t*>(image.constBits()),
                                hot.x(), hot.y());
}

// One cursor or icon object per resource, as the platform shares a loaded resource cursor.
HCURSOR Shared(HINSTANCE module, LPCSTR name, ResourceKind kind) {
  ModuleObject* m = ModuleOrProgram(module);
  HRSRC res = FindResource(m, name, kind == kResourceIcon ? RT_ICON : RT_CURSOR);
  if (res == nullptr) return nullptr;
  auto it = m->cursors.find(res);
  if (it != m->cursors.end()) return it->second;
  QPoint hot;
  QImage image = ResourceImage(m, name, kind, &hot);
  if (kind == kResourceIcon) hot = QPoint(image.width() / 2, image.height() / 2);
  HCURSOR c = FromImage(image, hot);
  if (c != nullptr) m->cursors.emplace(res, c);
  return c;
}

HCURSOR LoadModuleCursor(HINSTANCE module, const char* name) { return Shared(module, name, kResourceCursor); }

}  // namespace

void InstallResourceCursorLoader() { SetResourceCursorLoader(&LoadModuleCursor); }

namespace {
[[maybe_unused]] const bool kLoaderInstalled = (InstallResourceCursorLoader(), true);
}

HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name) {
  if (module == nullptr) return nullptr;  // the platform's own bitmaps are not provided
  QImage image = ResourceImage(module, name, kResourceBitmap);
  if (image.isNull()) return nullptr;
  return CreateBitmap(image.width(), image.height(), 1, 32, image.constBits());
}

HICON LoadIcon(HINSTANCE module, LPCSTR name) {
  if (IS_INTRESOURCE(name) && name >= IDI_HAND && name <= IDI_ASTERISK) {
    return LoadSystemIcon(static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name)));
  }
  if (module == nullptr) return nullptr;
  return Shared(module, name, kResourceIcon);
}
