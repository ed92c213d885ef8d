// Text on device contexts: TextOut/ExtTextOut with alignment, escapement and the opaque background,
// extents and metrics, and DrawText's layout (line breaks at CR, LF and CRLF, word breaks, prefixes, tabs).
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/gdi_internal.h"

namespace {

// Metrics as text drawn on an image measures (96 dpi, pixel-sized fonts).
QFontMetrics Metrics(const QFont& font) {
  // One shared pixel is enough, as only the device's resolution affects the metrics. Measuring
  // therefore works on a DC that has no image to draw into.
  static QImage device(1, 1, QImage::Format_RGB32);
  return QFontMetrics(font, &device);
}

// A negative length means the text is NUL-terminated. Null text counts as empty whatever length
// was given.
int Length(const char* text, int length) {
  if (text == nullptr) return 0;
  return length < 0 ? static_cast<int>(std::strlen(text)) : length;
}

struct TextTarget {
  QImage* img = nullptr;
  QRegion clip;
};

// False covers both having no image and having nothing visible inside the clip; callers treat
// either as nothing to draw, not as an error.
bool OpenText(HDC hdc, TextTarget* t) {
  t->img = DcTarget(hdc);
  if (t->img == nullptr) return false;
  t->clip = DcClip(hdc);
  return !t->clip.isEmpty();
}

// One run of text with its left end at device x and its baseline at device y, rotated by the font's
// escapement about the reference point; the opaque cell is filled first.
void DrawRun(HDC hdc, TextTarget& t, QPoint ref, double left, double baseline, const QString& text,
             const QRegion& extraClip, bool opaque) {
  QFont font = DeviceFont(hdc);
  QFontMetrics fm = Metrics(font);
  GdiObject* fo = LiveObject(hdc->s.font);
  // Escapement is in tenths of a degree, so 900 is a quarter turn.
  double angle = fo != nullptr ? fo->logFont.lfEscapement / 10.0 : 0.0;
  QPainter p(t.img);
  p.setRenderHint(QPainter::Antialiasing, false);
  p.setRenderHint(QPainter::TextAntialiasing, false);
  // An empty extraClip means no further limit. The clip is set before the painter is moved and
  // turned, because it is in device pixels.
  p.setClipRegion(extraClip.isEmpty() ? t.clip : (t.clip & extraClip));
  // Moving first and turning second makes ref the centre of rotation, which is why the coordinates
  // below are relative to it. Qt turns clockwise for positive angles and escapement runs
  // counter-clockwise, hence the minus sign.
  p.translate(ref);
  if (angle != 0.0) p.rotate(-angle);
  double width = fm.horizontalAdvance(text);
  QRectF cell(left - ref.x(), baseline - ref.y() - fm.ascent(), width, fm.ascent() + fm.descent());
  if (opaque) p.fillRect(cell, QColor::fromRgb(ToRgb(hdc->s.bkColor)));
  p.setFont(font);
  p.setPen(QColor::fromRgb(ToRgb(hdc->s.textColor)));
  p.drawText(QPointF(left - ref.x(), baseline - ref.y()), text);
  // The cell is mapped back to its upright bounding box on the device, then widened by 2 pixels
  // for glyph parts that reach beyond the cell.
  QRect touched = p.transform().mapRect(cell).toAlignedRect().adjusted(-2, -2, 2, 2);
  // The painter is closed first so the pixels are finished when they are reported.
  p.end();
  DcTouched(hdc, touched & t.img->rect());
}

// Expands tabs to the next multiple of eight average characters from the line's start.
double TabbedWidth(const QFontMetrics& fm, const QString& line, bool expandTabs) {
  if (!expandTabs || !line.contains('\t')) return fm.horizontalAdvance(line);
  double tab = 8.0 * fm.averageCharWidth();
  QStringList parts = line.split('\t');
  double x = 0;
  for (int i = 0; i < parts.size(); ++i) {
    x += fm.horizontalAdvance(parts[i]);
    // Adding 1 before multiplying means a tab moves on even from an exact stop: with stops every
    // 48, both 48 and 50 go to 96.
    if (i + 1 < parts.size()) x = std::floor(x / tab + 1) * tab;
  }
  return x;
}

}  // namespace

// The DC must be live. If its font is gone, a zeroed LOGFONT stands in, which gives the 16-pixel
// default sans face.
QFont DeviceFont(HDC hdc) {
  GdiObject* o = LiveObject(hdc->s.font);
  LOGFONT lf = o != nullptr ? o->logFont : LOGFONT{};
  QFont f = QtFontOf(lf, DeviceScaleY(hdc));
  // The default size is the screen's twelve points (16 pixels at 96 per inch) on every device: a
  // printer's pixels are smaller, so its default font takes as many more of them.
  if (lf.lfHeight == 0 && GetDeviceCaps(hdc, TECHNOLOGY) == DT_RASPRINTER) {
    // At 600 per inch the default becomes 16 * 600 / 96 = 100 pixels.
    const int dpi = GetDeviceCaps(hdc, LOGPIXELSY);
    if (dpi > 0) f.setPixelSize(std::max(1, static_cast<int>(std::lround(16.0 * dpi / 96.0))));
  }
  return f;
}

// Fills the rectangle first and draws the text over it, with all placement done in device pixels.
// A live DC that has nowhere to draw still returns TRUE. The spacing array is ignored.
BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, const char* text, UINT length, const int*) {
  if (!LiveDC(hdc)) return FALSE;
  TextTarget t;
  if (!OpenText(hdc, &t)) return TRUE;
  QRegion clipRect;
  if (rect != nullptr) {
    QRect d = DeviceRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
    // Happens before the text is looked at, so an empty string with this option serves to fill a
    // rectangle.
    if (options & ETO_OPAQUE) {
      QPainter p(t.img);
      p.setClipRegion(t.clip);
      p.fillRect(d, QColor::fromRgb(ToRgb(hdc->s.bkColor)));
      p.end();
      DcTouched(hdc, d & t.img->rect());
    }
    if (options & ETO_CLIPPED) clipRect = QRegion(d);
  }
  QString s = FromCp1252(text, length);
  if (s.isEmpty()) return TRUE;
  QFontMetrics fm = Metrics(DeviceFont(hdc));
  UINT align = hdc->s.textAlign;
  bool useCurrent = (align & TA_UPDATECP) != 0;
  // With TA_UPDATECP the DC's current position replaces x and y.
  QPoint ref = useCurrent ? ToDevice(hdc, hdc->s.current.x, hdc->s.current.y) : ToDevice(hdc, x, y);
  double width = fm.horizontalAdvance(s);
  double left = ref.x();
  // TA_CENTER contains the TA_RIGHT bit, so the full value has to be tested first or centred text
  // would be placed as right-aligned. TA_BASELINE and TA_BOTTOM overlap in the same way below.
  if ((align & TA_CENTER) == TA_CENTER) left -= width / 2;
  else if (align & TA_RIGHT) left -= width;
  // By default ref marks the top of the cell, so the baseline lies one ascent lower.
  double baseline = ref.y() + fm.ascent();
  if ((align & TA_BASELINE) == TA_BASELINE) baseline = ref.y();
  else if (align & TA_BOTTOM) baseline = ref.y() - fm.descent();
  DrawRun(hdc, t, ref, left, baseline, s, clipRect, hdc->s.bkMode == OPAQUE);
  if (useCurrent) {
    // The position moves to the far end of the text: right for left-aligned, left for
    // right-aligned, nowhere for centred. The width is in device pixels and is scaled back to
    // logical units.
    double advance = ((align & TA_CENTER) == TA_CENTER) ? 0 : (align & TA_RIGHT) ? -width : width;
    hdc->s.current.x += static_cast<LONG>(std::lround(advance / DeviceScaleX(hdc)));
  }
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, const char* text, int length) {
  // A negative length has to be resolved before the cast, or it would become a huge unsigned
  // count.
  return ExtTextOut(hdc, x, y, 0, nullptr, text, static_cast<UINT>(Length(text, length)), nullptr);
}

BOOL GetTextExtentPoint32(HDC hdc, const char* text, int length, SIZE* size) {
  if (!LiveDC(hdc) || size == nullptr) return FALSE;
  QFontMetrics fm = Metrics(DeviceFont(hdc));
  QString s = FromCp1252(text, static_cast<std::size_t>(Length(text, length)));
  // Measured in device pixels and reported in logical units: 50 pixels at 2 per unit gives 25. The
  // height is the font's own, so empty text still has one.
  size->cx = static_cast<LONG>(std::lround(fm.horizontalAdvance(s) / DeviceScaleX(hdc)));
  size->cy = static_cast<LONG>(std::lround((fm.ascent() + fm.descent()) / DeviceScaleY(hdc)));
  return TRUE;
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC* tm) {
  if (!LiveDC(hdc) || tm == nullptr) return FALSE;
  QFont font = DeviceFont(hdc);
  QFontMetrics fm = Metrics(font);
  double sy = DeviceScaleY(hdc), sx = DeviceScaleX(hdc);
  auto ly = [&](double v) { return static_cast<LONG>(std::lround(v / sy)); };
  auto lx = [&](double v) { return static_cast<LONG>(std::lround(v / sx)); };
  *tm = TEXTMETRIC{};
  tm->tmAscent = ly(fm.ascent());
  tm->tmDescent = ly(fm.descent());
  // Summed from the two rounded parts, so height equals ascent plus descent exactly; rounding the
  // total by itself could differ by one.
  tm->tmHeight = tm->tmAscent + tm->tmDescent;
  // The part of the cell that exceeds the character height, held at zero or above.
  tm->tmInternalLeading = std::max<LONG>(0, tm->tmHeight - ly(font.pixelSize()));
  tm->tmExternalLeading = std::max<LONG>(0, ly(fm.leading()));
  tm->tmAveCharWidth = lx(fm.averageCharWidth());
  tm->tmMaxCharWidth = lx(fm.maxWidth());
  tm->tmWeight = font.weight();
  tm->tmItalic = font.italic() ? 1 : 0;
  tm->tmUnderlined = font.underline() ? 1 : 0;
  tm->tmStruckOut = font.strikeOut() ? 1 : 0;
  tm->tmFirstChar = 0x20;
  tm->tmLastChar = 0xFF;
  tm->tmDefaultChar = '?';
  tm->tmBreakChar = ' ';
  tm->tmDigitizedAspectX = tm->tmDigitizedAspectY = GetDeviceCaps(hdc, LOGPIXELSX);
  // The family name is checked too, so Liberation Mono counts as fixed even if the flag on the
  // QFont is not set.
  bool fixed = font.fixedPitch() || font.family().contains("Mono");
  // As the platform reports it, the low bit is set for a variable-pitch font.
  tm->tmPitchAndFamily = static_cast<BYTE>((fixed ? 0 : 1) | (fixed ? FF_MODERN : FF_SWISS));
  return TRUE;
}

// Returns the name the font was created with, not the family Qt draws with. A null buffer gets the
// length including the NUL; otherwise the count excludes it. "Arial" into 4 bytes gives "Ari" and
// 3.
int GetTextFace(HDC hdc, int size, char* face) {
  GdiObject* o = LiveDC(hdc) ? LiveObject(hdc->s.font) : nullptr;
  if (o == nullptr) return 0;
  int n = static_cast<int>(std::strlen(o->logFont.lfFaceName));
  if (face == nullptr) return n + 1;
  if (size <= 0) return 0;
  n = std::min(n, size - 1);
  std::memcpy(face, o->logFont.lfFaceName, static_cast<std::size_t>(n));
  face[n] = '\0';
  return n;
}

namespace {

struct Line {
  QString text;      // prefixes removed
  int underline = -1;  // index of the character a single '&' marked
};

// Lines as DrawText lays them out: hard breaks at CR, LF or CRLF (unless single-line), then word
// breaks where a line is wider than the rectangle; a word wider than the rectangle stays whole.
std::vector<Line> Layout(const QString& text, UINT format, const QFontMetrics& fm, double width) {
  std::vector<QString> paragraphs;
  if (format & DT_SINGLELINE) {
    QString one = text;
    // Line ends are removed without a space in their place: "a\r\nb" becomes "ab".
    one.remove('\r');
    one.remove('\n');
    paragraphs.push_back(one);
  } else {
    QString cur;
    for (int i = 0; i < text.size(); ++i) {
      QChar ch = text[i];
      if (ch == '\r' || ch == '\n') {
        paragraphs.push_back(cur);
        cur.clear();
        if (ch == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
      } else {
        cur += ch;
      }
    }
    // Added even when empty, so empty text still makes one line and a trailing line end adds a
    // blank one.
    paragraphs.push_back(cur);
  }
  bool tabs = (format & DT_EXPANDTABS) != 0;
  std::vector<Line> lines;
  for (const QString& para : paragraphs) {
    Line base;
    if (format & DT_NOPREFIX) {
      base.text = para;
    } else {
      for (int i = 0; i < para.size(); ++i) {
        if (para[i] == '&' && i + 1 < para.size()) {
          ++i;
          // The index is taken before the character is appended, so it points into the cleaned
          // text. "&File" gives "File" with 0, and "A&&B" gives "A&B" with no mark. If several
          // characters are marked, the last one wins.
          if (para[i] != '&') base.underline = static_cast<int>(base.text.size());
        } else if (para[i] == '&') {
          // A lone '&' at the very end marks nothing and is dropped.
          continue;
        }
        base.text += para[i];
      }
    }
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) || TabbedWidth(fm, base.text, tabs) <= width) {
      lines.push_back(base);
      continue;
    }
    int start = 0, n = static_cast<int>(base.text.size());
    while (start < n) {
      // lastFit is the end of the last word accepted; -1 means none yet.
      int end = start, lastFit = -1;
      while (end < n) {
        int wordEnd = end;
        while (wordEnd < n && base.text[wordEnd] == ' ') ++wordEnd;
        while (wordEnd < n && base.text[wordEnd] != ' ') ++wordEnd;
        // Measures from the line's start through the candidate word. With room for "one two" out
        // of "one two three", lastFit goes 3, 7, then 13 is too wide and the line ends at 7. The
        // first word is accepted at any width, which also guarantees the outer loop moves on.
        if (TabbedWidth(fm, base.text.mid(start, wordEnd - start), tabs) > width && lastFit >= 0) break;
        lastFit = wordEnd;
        end = wordEnd;
      }
      Line l;
      l.text = base.text.mid(start, lastFit - start);
      while (l.text.endsWith(' ')) l.text.chop(1);
      // Shifts the mark to this line's own numbering: index 8 on a line starting at 8 becomes 0.
      // Lines without the marked character keep -1.
      if (base.underline >= start && base.underline < lastFit) l.underline = base.underline - start;
      lines.push_back(l);
      start = lastFit;
      while (start < n && base.text[start] == ' ') ++start;
    }
  }
  return lines;
}

// Draws each piece between tabs as a separate run, so the gaps get no background fill. The steps
// mirror TabbedWidth, which DrawText uses to align the line; the two must change together.
void DrawTabbed(HDC hdc, TextTarget& t, QPoint origin, double x, double baseline, const Line& line, bool tabs,
                const QFontMetrics& fm, const QRegion& clip) {
  double tab = 8.0 * fm.averageCharWidth();
  double pos = x;
  QStringList parts = tabs ? line.text.split('\t') : QStringList{line.text};
  for (int i = 0; i < parts.size(); ++i) {
    if (!parts[i].isEmpty()) DrawRun(hdc, t, origin, pos, baseline, parts[i], clip, hdc->s.bkMode == OPAQUE);
    pos += fm.horizontalAdvance(parts[i]);
    // Stops are counted from the line's start x, not from the window's edge, so centred lines keep
    // their own columns.
    if (i + 1 < parts.size()) pos = x + std::floor((pos - x) / tab + 1) * tab;
  }
  // The position comes from a plain advance over the preceding text, which would be wrong after an
  // expanded tab, so lines with tabs get no mark. The size check covers a mark on a trimmed space.
  if (line.underline >= 0 && line.underline < line.text.size() && !line.text.contains('\t')) {
    double ux = x + fm.horizontalAdvance(line.text.left(line.underline));
    double uw = fm.horizontalAdvance(line.text.mid(line.underline, 1));
    QPainter p(t.img);
    p.setClipRegion(clip.isEmpty() ? t.clip : (t.clip & clip));
    int uy = static_cast<int>(std::lround(baseline)) + 1;
    p.fillRect(QRect(static_cast<int>(std::lround(ux)), uy, std::max(1, static_cast<int>(std::lround(uw))), 1),
               QColor::fromRgb(ToRgb(hdc->s.textColor)));
    p.end();
    DcTouched(hdc, QRect(static_cast<int>(ux), uy, static_cast<int>(uw) + 1, 1) & t.img->rect());
  }
}

}  // namespace

// Lays out and measures in device pixels, then converts the returned height to logical units.
// Failure returns 0.
int DrawText(HDC hdc, const char* text, int length, RECT* rect, UINT format) {
  if (!LiveDC(hdc) || rect == nullptr) return 0;
  QString s = FromCp1252(text, static_cast<std::size_t>(Length(text, length)));
  QFontMetrics fm = Metrics(DeviceFont(hdc));
  QRect box = DeviceRect(hdc, rect->left, rect->top, rect->right, rect->bottom);
  double width = std::max(0, box.width());
  std::vector<Line> lines = Layout(s, format, fm, width);
  bool tabs = (format & DT_EXPANDTABS) != 0;
  int lineHeight = fm.ascent() + fm.descent() + ((format & DT_EXTERNALLEADING) ? std::max(0, fm.leading()) : 0);
  int total = lineHeight * static_cast<int>(lines.size());
  double scaleY = DeviceScaleY(hdc), scaleX = DeviceScaleX(hdc);
  // Only right and bottom change and nothing is drawn. Word breaks still use the width passed in.
  // The new width is rounded up so the text fits when the rectangle is used again: 101 pixels at 2
  // per unit gives 51.
  if (format & DT_CALCRECT) {
    double widest = 0;
    for (const Line& l : lines) widest = std::max(widest, TabbedWidth(fm, l.text, tabs));
    rect->right = rect->left + static_cast<LONG>(std::ceil(widest / scaleX));
    rect->bottom = rect->top + static_cast<LONG>(std::lround(total / scaleY));
    return static_cast<int>(std::lround(total / scaleY));
  }
  // When the mapping runs upwards, rect->top can be the lower edge on the device, so the smaller y
  // of the two corners is taken.
  int top = std::min(ToDevice(hdc, rect->left, rect->top).y(), ToDevice(hdc, rect->right, rect->bottom).y());
  int y = top;
  if (format & DT_SINGLELINE) {
    // Vertical placement applies to single lines only. A box 40 high with a 16-pixel line starts
    // 12 pixels down.
    if (format & DT_VCENTER) y = top + (box.height() - lineHeight) / 2;
    else if (format & DT_BOTTOM) y = top + box.height() - lineHeight;
  }
  TextTarget t;
  if (OpenText(hdc, &t)) {
    QRegion clip = (format & DT_NOCLIP) ? QRegion() : QRegion(box);
    // An empty region means no limit to DrawRun, so an empty box must be stopped here unless the
    // caller asked for no clipping.
    if ((format & DT_NOCLIP) || !box.isEmpty()) {
      int lineY = y;
      for (const Line& l : lines) {
        double w = TabbedWidth(fm, l.text, tabs);
        double x = box.left();
        if (format & DT_CENTER) x = box.left() + (box.width() - w) / 2;
        else if (format & DT_RIGHT) x = box.left() + box.width() - w;
        // The left edge is floored so a centred line starts on a whole pixel.
        DrawTabbed(hdc, t, QPoint(0, 0), std::floor(x), lineY + fm.ascent(), l, tabs, fm, clip);
        lineY += lineHeight;
      }
    }
  }
  // Counts from the top of the box to the end of the text, including the offset from centring: 12
  // + 16 = 28. It is returned even if nothing could be drawn.
  int bottom = (y - top) + total;
  return static_cast<int>(std::lround(bottom / scaleY));
}
