// GDI objects: pens, brushes, fonts, bitmaps and regions, the stock objects, the system colours,
// and the screen's device caps (settable by tests).
#include <QFontMetricsF>
#include <QGuiApplication>
#include <QScreen>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <unordered_set>

#include "platform/gdi_internal.h"

namespace {

// A handle is the GdiObject pointer itself and counts as valid only while live contains it. The
// stock and sysBrushes arrays hold second pointers to objects that are in live as well, so freeing
// everything means walking live once and then nulling both arrays.
struct ObjectState {
  std::unordered_set<GdiObject*> live;
  // Indexed by the stock constants. A slot that MakeStock does not fill stays null, and
  // GetStockObject hands that null back.
  GdiObject* stock[18] = {};
  GdiObject* sysBrushes[25] = {};
  QSize screenOverride;   // empty: the real screen
  QSize dpiOverride;      // empty: the real logical resolution
};

// The state is built on the first call, so it is ready even when another file's static initialiser
// asks for an object.
ObjectState& O() {
  static ObjectState state;
  return state;
}

// The classic desktop palette: fixed so that drawing looks the same on every machine.
const COLORREF kSysColors[25] = {
    RGB(192, 192, 192),  // scroll bar
    RGB(0, 128, 128),    // background
    RGB(0, 0, 128),      // active caption
    RGB(128, 128, 128),  // inactive caption
    RGB(192, 192, 192),  // menu
    RGB(255, 255, 255),  // window
    RGB(0, 0, 0),        // window frame
    RGB(0, 0, 0),        // menu text
    RGB(0, 0, 0),        // window text
    RGB(255, 255, 255),  // caption text
    RGB(192, 192, 192),  // active border
    RGB(192, 192, 192),  // inactive border
    RGB(128, 128, 128),  // application workspace
    RGB(0, 0, 128),      // highlight
    RGB(255, 255, 255),  // highlight text
    RGB(192, 192, 192),  // button face
    RGB(128, 128, 128),  // button shadow
    RGB(128, 128, 128),  // grey text
    RGB(0, 0, 0),        // button text
    RGB(192, 192, 192),  // inactive caption text
    RGB(255, 255, 255),  // button highlight
    RGB(64, 64, 64),     // 3-D dark shadow
    RGB(223, 223, 223),  // 3-D light
    RGB(0, 0, 0),        // tooltip text
    RGB(255, 255, 225),  // tooltip background
};

// Putting the pointer in live is what turns it into a usable handle; until then LiveObject would
// reject it.
GdiObject* NewObject(DWORD type) {
  auto* o = new GdiObject;
  o->type = type;
  O().live.insert(o);
  return o;
}

GdiObject* NewStock(DWORD type) {
  GdiObject* o = NewObject(type);
  o->stock = true;
  return o;
}

// Does not look at selections or stock, so callers must have settled both. Once the pointer has
// left live, the handle is refused instead of being followed.
void FreeObject(GdiObject* o) {
  O().live.erase(o);
  delete o;
}

// The struct starts zeroed and the copy stops one byte short, so a long face name still ends in a
// NUL.
LOGFONT MakeLogFont(int height, int weight, BYTE pitchAndFamily, const char* face) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWeight = weight;
  lf.lfPitchAndFamily = pitchAndFamily;
  std::strncpy(lf.lfFaceName, face, sizeof lf.lfFaceName - 1);
  return lf;
}

// Slot 0 doubles as the flag for the whole table: it is filled first, and a non-null value means
// there is nothing to do. After FreeAllGdiObjects has nulled the table, the next request builds it
// again.
void MakeStock() {
  auto& s = O().stock;
  if (s[0] != nullptr) return;
  const COLORREF brushColors[5] = {RGB(255, 255, 255), RGB(192, 192, 192), RGB(128, 128, 128), RGB(64, 64, 64),
                                   RGB(0, 0, 0)};
  // Slots 0 to 4 are the brushes from white to black, so the order of brushColors must match the
  // stock constants.
  for (int i = 0; i < 5; ++i) {
    s[i] = NewStock(OBJ_BRUSH);
    s[i]->color = brushColors[i];
  }
  s[NULL_BRUSH] = NewStock(OBJ_BRUSH);
  s[NULL_BRUSH]->brushStyle = BS_NULL;
  s[WHITE_PEN] = NewStock(OBJ_PEN);
  s[WHITE_PEN]->color = RGB(255, 255, 255);
  // The GdiObject defaults already describe this pen: solid, width 0, colour 0.
  s[BLACK_PEN] = NewStock(OBJ_PEN);
  s[NULL_PEN] = NewStock(OBJ_PEN);
  s[NULL_PEN]->penStyle = PS_NULL;
  const int fonts[] = {OEM_FIXED_FONT, ANSI_FIXED_FONT, ANSI_VAR_FONT, SYSTEM_FONT, DEVICE_DEFAULT_FONT,
                       SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT};
  for (int f : fonts) {
    bool fixed = f == OEM_FIXED_FONT || f == ANSI_FIXED_FONT || f == SYSTEM_FIXED_FONT;
    bool bold = f == SYSTEM_FONT || f == DEVICE_DEFAULT_FONT || f == SYSTEM_FIXED_FONT;
    s[f] = NewStock(OBJ_FONT);
    // The sign matters to QtFontOf: -11 asks for characters 11 pixels high, while 16 asks for a
    // cell whose ascent and descent together make 16.
    s[f]->logFont = MakeLogFont(f == ANSI_VAR_FONT || f == DEFAULT_GUI_FONT ? -11 : 16, bold ? FW_BOLD : FW_NORMAL,
                                fixed ? (FIXED_PITCH | FF_MODERN) : (VARIABLE_PITCH | FF_SWISS),
                                fixed ? "Courier New" : "Arial");
  }
  s[DEFAULT_PALETTE] = NewStock(OBJ_PAL);
}

}  // namespace

// Compares pointers without reading through them, so it can be given a freed handle, a DC or a
// small colour index and simply answers null.
GdiObject* LiveObject(HGDIOBJ obj) { return (obj != nullptr && O().live.count(obj) != 0) ? obj : nullptr; }

// Each hold needs one matching LetGoObject, or a deleted object would stay allocated until the
// final cleanup.
void HoldObject(HGDIOBJ obj) {
  if (GdiObject* o = LiveObject(obj)) ++o->selections;
}

void LetGoObject(HGDIOBJ obj) {
  GdiObject* o = LiveObject(obj);
  if (o == nullptr) return;
  // With two holders and a DeleteObject in between, the first release leaves a count of 1 and
  // keeps the object; the second reaches 0 and frees it. Without deletePending the object lives on
  // unselected.
  if (--o->selections <= 0 && o->deletePending) FreeObject(o);
}

HGDIOBJ GetStockObject(int index) {
  // Runs on every call, so no separate set-up step is needed before the first stock handle is
  // requested.
  MakeStock();
  if (index < 0 || index >= 18) return nullptr;
  return O().stock[index];
}

BOOL DeleteObject(HGDIOBJ obj) {
  GdiObject* o = LiveObject(obj);
  if (o == nullptr) return FALSE;
  // Success is reported but nothing is freed, because the same handle is shared by all who ask for
  // it. System-colour brushes are covered too, as they are made by NewStock.
  if (o->stock) return TRUE;
  if (o->selections > 0) {
    // The object stays in live while the deletion waits, so the DCs that hold it can still draw
    // with it.
    o->deletePending = true;
    return TRUE;
  }
  FreeObject(o);
  return TRUE;
}

DWORD GetObjectType(HGDIOBJ obj) {
  if (GdiObject* o = LiveObject(obj)) return o->type;
  // The cast only produces a pointer for LiveDC to look up. Window and printer DCs both report
  // OBJ_DC.
  if (DcObject* dc = LiveDC(reinterpret_cast<HDC>(obj))) return dc->kind == DcKind::Memory ? OBJ_MEMDC : OBJ_DC;
  return 0;
}

// The handled types share one contract: a null buffer asks for the size needed, a buffer that is
// too small gets nothing and yields 0, and otherwise the number of bytes copied is returned.
// Regions and palettes yield 0.
int GetObject(HGDIOBJ obj, int size, void* buffer) {
  GdiObject* o = LiveObject(obj);
  if (o == nullptr) return 0;
  switch (o->type) {
    case OBJ_BITMAP: {
      // Rows are four bytes per pixel, so a bitmap 10 wide reports 40 bytes per row. The pixel
      // pointer is null: this call does not expose the bits.
      BITMAP bm{0, o->image.width(), o->image.height(), o->image.width() * 4, 1, 32, nullptr};
      if (buffer == nullptr) return sizeof bm;
      if (size < static_cast<int>(sizeof bm)) return 0;
      std::memcpy(buffer, &bm, sizeof bm);
      return sizeof bm;
    }
    case OBJ_PEN: {
      LOGPEN lp{static_cast<UINT>(o->penStyle), POINT{o->penWidth, 0}, o->color};
      if (buffer == nullptr) return sizeof lp;
      if (size < static_cast<int>(sizeof lp)) return 0;
      std::memcpy(buffer, &lp, sizeof lp);
      return sizeof lp;
    }
    case OBJ_BRUSH: {
      // BrushColor leaves its output alone for a hollow brush, so this initial 0 is the colour
      // then reported.
      COLORREF c = 0;
      BrushColor(o, &c);
      LOGBRUSH lb{o->brushStyle, c, 0};
      if (buffer == nullptr) return sizeof lb;
      if (size < static_cast<int>(sizeof lb)) return 0;
      std::memcpy(buffer, &lb, sizeof lb);
      return sizeof lb;
    }
    case OBJ_FONT:
      if (buffer == nullptr) return sizeof(LOGFONT);
      if (size < static_cast<int>(sizeof(LOGFONT))) return 0;
      std::memcpy(buffer, &o->logFont, sizeof(LOGFONT));
      return sizeof(LOGFONT);
    default: return 0;
  }
}

HPEN CreatePen(int style, int width, COLORREF color) {
  if (style < PS_SOLID || style > PS_INSIDEFRAME) style = PS_SOLID;
  GdiObject* o = NewObject(OBJ_PEN);
  o->penStyle = style;
  o->penWidth = std::max(0, width);
  // Keeps only the three colour bytes; whatever the caller put in the top byte is dropped.
  // CreateSolidBrush does the same.
  o->color = color & 0x00FFFFFF;
  return o;
}

HPEN CreatePenIndirect(const LOGPEN* lp) {
  return lp != nullptr ? CreatePen(static_cast<int>(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

HBRUSH CreateSolidBrush(COLORREF color) {
  GdiObject* o = NewObject(OBJ_BRUSH);
  o->color = color & 0x00FFFFFF;
  return o;
}

HBRUSH CreateBrushIndirect(const LOGBRUSH* lb) {
  if (lb == nullptr) return nullptr;
  // Only the hollow style is kept. Every other style becomes a solid brush of lbColor.
  if (lb->lbStyle == BS_NULL) {
    GdiObject* o = NewObject(OBJ_BRUSH);
    o->brushStyle = BS_NULL;
    return o;
  }
  return CreateSolidBrush(lb->lbColor);
}

HFONT CreateFont(int height, int width, int escapement, int orientation, int weight, DWORD italic, DWORD underline,
                 DWORD strikeOut, DWORD charSet, DWORD outPrecision, DWORD clipPrecision, DWORD quality,
                 DWORD pitchAndFamily, const char* faceName) {
  LOGFONT lf{};
  lf.lfHeight = height;
  lf.lfWidth = width;
  lf.lfEscapement = escapement;
  lf.lfOrientation = orientation;
  lf.lfWeight = weight;
  // Compared with zero before narrowing: a flag of 0x100 is true, yet a plain cast to BYTE would
  // make it 0.
  lf.lfItalic = static_cast<BYTE>(italic != 0);
  lf.lfUnderline = static_cast<BYTE>(underline != 0);
  lf.lfStrikeOut = static_cast<BYTE>(strikeOut != 0);
  lf.lfCharSet = static_cast<BYTE>(charSet);
  lf.lfOutPrecision = static_cast<BYTE>(outPrecision);
  lf.lfClipPrecision = static_cast<BYTE>(clipPrecision);
  lf.lfQuality = static_cast<BYTE>(quality);
  lf.lfPitchAndFamily = static_cast<BYTE>(pitchAndFamily);
  // A null name leaves the face empty, and QtFontOf then chooses by pitch and family.
  if (faceName != nullptr) std::strncpy(lf.lfFaceName, faceName, sizeof lf.lfFaceName - 1);
  return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT* lf) {
  if (lf == nullptr) return nullptr;
  GdiObject* o = NewObject(OBJ_FONT);
  o->logFont = *lf;
  // The caller's array may be full with no terminator, while GetTextFace runs strlen over this
  // copy.
  o->logFont.lfFaceName[sizeof o->logFont.lfFaceName - 1] = '\0';
  return o;
}

QFont QtFontOf(const LOGFONT& lf, double scaleY) {
  // Faces the Parts name map to metric-compatible families that the system ships.
  QString face = QString::fromLatin1(lf.lfFaceName);
  // The high four bits hold the family and the low two the pitch, so each is masked out before
  // comparing.
  BYTE family = lf.lfPitchAndFamily & 0xF0;
  bool fixed = (lf.lfPitchAndFamily & 0x03) == FIXED_PITCH || family == FF_MODERN;
  QString qtFamily;
  if (face.compare("Arial", Qt::CaseInsensitive) == 0 || face.compare("Helvetica", Qt::CaseInsensitive) == 0 ||
      face.compare("MS Sans Serif", Qt::CaseInsensitive) == 0) {
    qtFamily = "Liberation Sans";
  } else if (face.compare("Courier New", Qt::CaseInsensitive) == 0 || face.compare("Courier", Qt::CaseInsensitive) == 0) {
    qtFamily = "Liberation Mono";
  } else if (face.compare("Times New Roman", Qt::CaseInsensitive) == 0) {
    qtFamily = "Liberation Serif";
  } else if (!face.isEmpty()) {
    // Any other name goes to Qt as it is, and Qt's own matching finds a substitute if the family
    // is not installed. Pitch and family decide only when the name is empty.
    qtFamily = face;
  } else if (fixed) {
    qtFamily = "Liberation Mono";
  } else if (family == FF_ROMAN) {
    qtFamily = "Liberation Serif";
  } else {
    qtFamily = "Liberation Sans";
  }
  QFont f(qtFamily);
  f.setStyleHint(fixed ? QFont::TypeWriter : family == FF_ROMAN ? QFont::Serif : QFont::SansSerif);
  f.setStyleStrategy(QFont::StyleStrategy(QFont::NoAntialias | QFont::NoSubpixelAntialias));
  f.setHintingPreference(QFont::PreferFullHinting);
  int weight = lf.lfWeight <= 0 ? 400 : std::clamp<int>(lf.lfWeight, 100, 900);
  // The integer division comes first and rounds down to a whole hundred: 650 becomes 600. Zero or
  // negative weights were already turned into 400.
  f.setWeight(static_cast<QFont::Weight>(weight / 100 * 100));
  f.setItalic(lf.lfItalic != 0);
  f.setUnderline(lf.lfUnderline != 0);
  f.setStrikeOut(lf.lfStrikeOut != 0);
  f.setKerning(false);
  // Negative heights are the character height, positive ones the cell height (ascent + descent).
  double h = std::abs(static_cast<double>(lf.lfHeight)) * scaleY;
  // A zero height ignores scaleY and gives 16 pixels; DeviceFont enlarges that for printers.
  if (lf.lfHeight == 0) h = 16;
  if (lf.lfHeight > 0) {
    QFont probe = f;
    // Qt sizes fonts by character height, so a cell height has to be converted. The ratio is
    // measured at 100 pixels: if the cell there is 115, a wanted cell of 16 gives 16 * 100 / 115 =
    // 13.9, rounded to 14.
    probe.setPixelSize(100);
    QFontMetricsF fm(probe);
    double cell = fm.ascent() + fm.descent();
    if (cell > 0) h = h * 100.0 / cell;
  }
  // Qt refuses a pixel size below 1, which a small height on a reduced scale could round to.
  f.setPixelSize(std::max(1, static_cast<int>(std::lround(h))));
  return f;
}

HBITMAP CreateCompatibleBitmap(HDC, int width, int height) {
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return nullptr;
  GdiObject* o = NewObject(OBJ_BITMAP);
  o->image = QImage(width, height, QImage::Format_RGB32);
  // QImage comes back null when its memory cannot be had. The object is already registered by
  // then, so it must be freed here.
  if (o->image.isNull()) {
    FreeObject(o);
    return nullptr;
  }
  // QImage leaves new pixels uninitialised, so the fill gives the bitmap a defined start.
  o->image.fill(Qt::black);
  return o;
}

// Builds on the black bitmap and then copies pixels for 32 and 1 bits per pixel. With null bits or
// another depth the bitmap stays black.
HBITMAP CreateBitmap(int width, int height, UINT, UINT bitsPerPixel, const void* bits) {
  HBITMAP b = CreateCompatibleBitmap(nullptr, width, height);
  if (b == nullptr) return nullptr;
  if (bits != nullptr && bitsPerPixel == 32) {
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(b->image.scanLine(y));
      const auto* src = static_cast<const std::uint32_t*>(bits) + static_cast<std::size_t>(y) * width;
      // Source rows are packed, width values each. The top byte is forced to 0xFF, as RGB32
      // expects.
      for (int x = 0; x < width; ++x) row[x] = src[x] | 0xFF000000u;
    }
  } else if (bits != nullptr && bitsPerPixel == 1) {
    // A width of 16 gives 2 bytes per row, and 17 gives (32 / 16) * 2 = 4.
    int stride = ((width + 15) / 16) * 2;  // monochrome rows are word-aligned
    for (int y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<QRgb*>(b->image.scanLine(y));
      const auto* src = static_cast<const BYTE*>(bits) + static_cast<std::size_t>(y) * stride;
      // The highest bit is the leftmost pixel: pixel 10 is in byte 1 under mask 0x80 >> 2 = 0x20.
      // Set bits become white, clear bits black.
      for (int x = 0; x < width; ++x) row[x] = (src[x / 8] & (0x80 >> (x % 8))) ? 0xFFFFFFFFu : 0xFF000000u;
    }
  }
  return b;
}

HPALETTE NewPaletteObject() { return NewObject(OBJ_PAL); }

HBITMAP NewBitmapObject(const QImage& image) {
  if (image.isNull()) return nullptr;
  GdiObject* o = NewObject(OBJ_BITMAP);
  // Converting here keeps every bitmap in RGB32, which GetObject relies on when it reports 32 bits
  // and width * 4.
  o->image = image.convertToFormat(QImage::Format_RGB32);
  return o;
}

HRGN NewRegionObject(const QRegion& region) {
  GdiObject* o = NewObject(OBJ_REGION);
  o->region = region;
  return o;
}

COLORREF GetSysColor(int index) { return (index >= 0 && index < 25) ? kSysColors[index] : 0; }

HBRUSH GetSysColorBrush(int index) {
  if (index < 0 || index >= 25) return nullptr;
  // A reference to the slot, so the assignment below also fills the cache and later calls return
  // the same handle.
  GdiObject*& b = O().sysBrushes[index];
  if (b == nullptr) {
    b = NewStock(OBJ_BRUSH);
    b->sysColor = index;
    b->color = kSysColors[index];
  }
  return b;
}

// Callers may pass a colour index plus one in place of a brush: 16 means index 15. A null brush
// gives -1, as do real pointers, which lie far above 25.
int SysColorIndexOfBrush(HBRUSH brush) {
  auto v = reinterpret_cast<std::uintptr_t>(brush);
  return (v >= 1 && v <= 25) ? static_cast<int>(v - 1) : -1;
}

bool BrushColor(HBRUSH brush, COLORREF* color) {
  // Tested before LiveObject, since such a value is a number and not a pointer. The output is
  // written only when the function returns true.
  int sys = SysColorIndexOfBrush(brush);
  if (sys >= 0) {
    *color = GetSysColor(sys);
    return true;
  }
  GdiObject* o = LiveObject(brush);
  if (o == nullptr || o->type != OBJ_BRUSH || o->brushStyle == BS_NULL) return false;
  *color = o->sysColor >= 0 ? GetSysColor(o->sysColor) : o->color;
  return true;
}

int MulDiv(int number, int numerator, int denominator) {
  if (denominator == 0) return -1;
  // The product of two 32-bit values fits in 64 bits, so only the final quotient can be out of
  // range.
  long long p = static_cast<long long>(number) * numerator;
  long long d = denominator;
  if (d < 0) {
    d = -d;
    p = -p;
  }
  // The sign is handled apart because integer division truncates towards zero. For 7 * 1 / 2 this
  // is (7 + 1) / 2 = 4, and for -7 it is -4.
  long long q = p >= 0 ? (p + d / 2) / d : -((-p + d / 2) / d);  // halves round away from zero
  // Overflow gives -1, the same answer as a zero denominator, so callers cannot tell either from a
  // true result of -1.
  if (q > 0x7FFFFFFF || q < -0x7FFFFFFFLL - 1) return -1;
  return static_cast<int>(q);
}

QSize ScreenPixels() {
  // A size counts as empty if either side is zero or less, so an override takes effect only with
  // both set. Next comes the whole virtual desktop, then a fixed size when there is no screen.
  if (!O().screenOverride.isEmpty()) return O().screenOverride;
  if (QScreen* s = QGuiApplication::primaryScreen()) return s->virtualSize();
  return QSize(1024, 768);
}

QSize LogicalPixelsPerInch() {
  if (!O().dpiOverride.isEmpty()) return O().dpiOverride;
  if (QScreen* s = QGuiApplication::primaryScreen()) {
    return QSize(static_cast<int>(std::lround(s->logicalDotsPerInchX())),
                 static_cast<int>(std::lround(s->logicalDotsPerInchY())));
  }
  return QSize(96, 96);
}

void SetScreenOverride(QSize pixels, QSize dpi) {
  O().screenOverride = pixels;
  O().dpiOverride = dpi;
}

int GetDeviceCaps(HDC hdc, int index) {
  // A value stored on the DC wins. A null or dead DC falls through and gets the screen's figures.
  if (DcObject* dc = LiveDC(hdc)) {
    auto it = dc->caps.find(index);
    if (it != dc->caps.end()) return it->second;
  }
  QSize px = ScreenPixels();
  QSize dpi = LogicalPixelsPerInch();
  switch (index) {
    case DRIVERVERSION: return 0x400;
    case TECHNOLOGY: return DT_RASDISPLAY;
    case HORZRES: return px.width();
    case VERTRES: return px.height();
    // Pixels over dots per inch gives inches, times 25.4 gives millimetres: 1024 at 96 is 270.9,
    // reported as 271.
    case HORZSIZE: return static_cast<int>(std::lround(px.width() * 25.4 / dpi.width()));
    case VERTSIZE: return static_cast<int>(std::lround(px.height() * 25.4 / dpi.height()));
    case LOGPIXELSX: return dpi.width();
    case LOGPIXELSY: return dpi.height();
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case ASPECTX:
    case ASPECTY: return 36;
    // The diagonal of the 36 by 36 aspect above: 36 times the root of 2 is 50.9.
    case ASPECTXY: return 51;
    case SIZEPALETTE:
    case NUMRESERVED: return 0;
    case COLORRES: return 24;
    case RASTERCAPS: return RC_BITBLT;
    default: return 0;
  }
}

void FreeAllGdiObjects() {
  // DCs go first, while the objects selected into them still exist.
  FreeAllDcs();
  // Takes every object whatever its selection count or stock flag, so no handle is valid
  // afterwards.
  std::vector<GdiObject*> all(O().live.begin(), O().live.end());
  for (GdiObject* o : all) delete o;
  O().live.clear();
  // Both tables would otherwise keep freed pointers; nulled, they are filled afresh on the next
  // request.
  std::fill(std::begin(O().stock), std::end(O().stock), nullptr);
  std::fill(std::begin(O().sysBrushes), std::end(O().sysBrushes), nullptr);
}

// Only the screen overrides are dropped; existing objects and their handles stay as they are.
void ResetGdiObjects() {
  O().screenOverride = QSize();
  O().dpiOverride = QSize();
}
