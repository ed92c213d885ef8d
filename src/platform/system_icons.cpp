// The platform's own message icons (hand, question, exclamation, asterisk), drawn here at 32 by
// 32 pixels, shared by the SUB_QUERY-style icon statics (LoadIcon) and the message boxes.
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <map>

#include "platform/cursor.h"
#include "platform/resource.h"
#include "platform/ui_internal.h"

namespace {

// Paints the message icons with Qt and keeps their handles by id. LoadSystemIcon looks in the
// shared map first; on a miss it has SystemIconImage paint the picture, makes a handle from the
// pixels and stores it. SystemIconImage itself caches nothing, and an unknown id gives a null
// image and so a null handle.
void Glyph(QPainter* p, const QString& text, QColor colour, int pixels, QRect box) {
  QFont f(QStringLiteral("Liberation Sans"));
  f.setPixelSize(pixels);
  f.setBold(true);
  p->setFont(f);
  p->setPen(colour);
  p->drawText(box, Qt::AlignCenter, text);
}

std::map<unsigned, HICON>& Shared() {
  static std::map<unsigned, HICON> icons;
  return icons;
}

}  // namespace

QImage SystemIconImage(unsigned id) {
  QImage img(32, 32, QImage::Format_ARGB32);
  // A new QImage has undefined pixels; clearing it keeps the area around the shape transparent.
  img.fill(Qt::transparent);
  QPainter p(&img);
  p.setRenderHint(QPainter::Antialiasing, true);
  QRect disc(2, 2, 27, 27);
  switch (id) {
    case kIconHand:
      p.setPen(QPen(QColor(128, 0, 0), 1));
      p.setBrush(QColor(255, 0, 0));
      p.drawEllipse(disc);
      p.setPen(QPen(Qt::white, 3.5, Qt::SolidLine, Qt::RoundCap));
      p.drawLine(10, 10, 21, 21);
      p.drawLine(21, 10, 10, 21);
      break;
    case kIconQuestion:
    case kIconAsterisk:
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(Qt::white);
      p.drawEllipse(disc);
      Glyph(&p, id == kIconQuestion ? QStringLiteral("?") : QStringLiteral("i"), QColor(0, 0, 255), 22, disc);
      break;
    case kIconExclamation: {
      QPainterPath tri;
      tri.moveTo(16, 2);
      tri.lineTo(30, 28);
      tri.lineTo(2, 28);
      tri.closeSubpath();
      p.setPen(QPen(Qt::black, 1));
      p.setBrush(QColor(255, 255, 0));
      p.drawPath(tri);
      // This box centres the mark near y 18, below the triangle's middle at 15, where there is
      // more width for it.
      Glyph(&p, QStringLiteral("!"), Qt::black, 20, QRect(2, 8, 28, 20));
      break;
    }
    default: p.end(); return QImage();
  }
  // The painter must release the image before it is returned.
  p.end();
  return img;
}

HICON LoadSystemIcon(unsigned id) {
  // Fonts need a QGuiApplication. Without one nothing is cached, so a later call can still
  // succeed.
  if (qobject_cast<QGuiApplication*>(QCoreApplication::instance()) == nullptr) return nullptr;
  auto it = Shared().find(id);
  if (it != Shared().end()) return it->second;
  QImage img = SystemIconImage(id);
  if (img.isNull()) return nullptr;
  // At 32 bits a pixel the rows have no padding, so the image can be passed as one array.
  HICON icon = CreateCursorFromPixels(img.width(), img.height(), reinterpret_cast<const std::uint32_t*>(img.constBits()),
                                      16, 16);
  if (icon != nullptr) Shared().emplace(id, icon);
  return icon;
}
