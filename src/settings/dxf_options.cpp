// The DXF output options: decimal places, comments, text height and five output layers (exclude
// flag, name, colour), in settings section "DXF Output". Nothing else in the program reads them.
#include "settings/dxf_options.h"

#include <cstdio>
#include <cstring>

#include "settings/environment.h"
#include "settings/loading.h"
#include "settings/store.h"

namespace {

// Keeps the DXF output options in gDxfOptions and moves them to and from the settings store.
// LoadDxfOptions bounds the numbers it reads and hands each layer's text to ParseDxfLayer;
// SaveDxfOptions writes the same form through FormatDxfLayer. The default text height depends on
// GetUnits, so the environment settings have to be loaded first.
const DxfOptions kInitialDxf = {4,
                                0,
                                0.1,
                                {{0, "WIREFRAME", 5}, {0, "MESH", 1}, {0, "QX_NOTES", 5}, {0, "QX_INFO", 7},
                                 {0, "QX_OPS", 1}}};
// The text form of the layers in kInitialDxf; a default changed in one place has to be changed in
// the other.
const char* const kLayerDefaults[kDxfLayerCount] = {"0 WIREFRAME 5", "0 MESH 1", "0 QX_NOTES 5", "0 QX_INFO 7",
                                                    "0 QX_OPS 1"};
constexpr double kMetricTextHeight = 3.0 / 25.4;  // 3 mm

bool IsSpace(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// "%d": blanks, a sign, digits; false when there are none or the number overflows an i32.
bool ReadInt(const char*& p, std::int32_t* out) {
  while (IsSpace(*p)) ++p;
  bool negative = false;
  if (*p == '+' || *p == '-') negative = *p++ == '-';
  if (*p < '0' || *p > '9') return false;
  long long v = 0;
  for (; *p >= '0' && *p <= '9'; ++p) {
    v = v * 10 + (*p - '0');
    // Stopping here keeps a long run of digits from overflowing v. 2147483648 itself passes, since
    // with a minus sign it is the smallest i32; without one, the check after the sign refuses it.
    if (v > 2147483648LL) return false;
  }
  if (negative) v = -v;
  if (v > 2147483647LL) return false;
  *out = static_cast<std::int32_t>(v);
  return true;
}

}  // namespace

DxfOptions gDxfOptions = kInitialDxf;

// Reads all three parts into locals before touching the layer, so a bad text changes nothing. "0
// MESH 1" gives exclude 0, name MESH, colour 1. A name cannot hold a blank: in "0 MY MESH 1" the
// name ends at MY, and MESH fails as the colour.
int ParseDxfLayer(int index, const char* text) {
  if (index < 0 || index >= kDxfLayerCount || !text) return 0;
  const char* p = text;
  std::int32_t exclude = 0, colour = 0;
  if (!ReadInt(p, &exclude)) return 0;
  while (IsSpace(*p)) ++p;
  const char* name = p;
  while (*p && !IsSpace(*p)) ++p;
  std::size_t length = static_cast<std::size_t>(p - name);
  if (length == 0 || !ReadInt(p, &colour)) return 0;
  DxfLayerOption& layer = gDxfOptions.layers[index];
  layer.exclude = exclude;
  if (length > sizeof layer.name - 1) length = sizeof layer.name - 1;
  std::memcpy(layer.name, name, length);
  layer.name[length] = '\0';
  // The colour selects one of nine names: keep it within them.
  layer.colour = ClampInt(colour, 1, kDxfColourCount);
  return 1;
}

int FormatDxfLayer(int index, char* buffer, std::size_t size) {
  if (index < 0 || index >= kDxfLayerCount || !buffer || size == 0) return 0;
  const DxfLayerOption& layer = gDxfOptions.layers[index];
  if (layer.name[0] == '\0') return 0;
  int n = std::snprintf(buffer, size, "%d %s %d", static_cast<int>(layer.exclude), layer.name,
                        static_cast<int>(layer.colour));
  // snprintf returns the length it needed, so anything above size - 1 was cut. The buffer is
  // emptied, because a cut line could lose its colour.
  if (n < 0 || static_cast<std::size_t>(n) > size - 1) {
    buffer[0] = '\0';
    return 0;
  }
  return 1;
}

int LoadDxfOptions() {
  DxfOptions& d = gDxfOptions;
  d.comments = LoadFlag(kSectionDxfOutput, kKeyComments, 0);
  d.decimals = ClampInt(LoadInt(kSectionDxfOutput, kKeyDecimal, 4), 4, 15);
  char metric[64];
  // LoadReal takes its default as text, so the 3 mm, about 0.118 inch, are formatted first.
  FormatFixed(metric, sizeof metric, kMetricTextHeight, -16, 16);
  const char* heightDefault = GetUnits() == 1 ? metric : "0.1";
  // A NaN would fail both comparisons below and so take the default too.
  double height = LoadReal(kSectionDxfOutput, kKeyDxfTextHeight, heightDefault);
  // A hand-edited height that is not a positive size falls back to the default.
  d.textHeight = height > 0 && height <= 200.0 ? height : TextToDouble(heightDefault);
  for (int i = 0; i < kDxfLayerCount; ++i) {
    char text[128] = "";
    // When no text comes back or it does not parse, the layer keeps the values it already has.
    if (GetStrSetting(kSectionDxfOutput, kKeyDxfLayerFirst + static_cast<std::uint32_t>(i), kLayerDefaults[i], text,
                      sizeof text, 1))
      ParseDxfLayer(i, text);
  }
  return 1;
}

int SaveDxfOptions() {
  const DxfOptions& d = gDxfOptions;
  PutIntSetting(kSectionDxfOutput, kKeyComments, d.comments);
  PutIntSetting(kSectionDxfOutput, kKeyDecimal, d.decimals);
  PutRealSetting(kSectionDxfOutput, kKeyDxfTextHeight, d.textHeight, -16, 16);
  for (int i = 0; i < kDxfLayerCount; ++i) {
    // Two numbers of up to 11 characters, a 31-character name and two blanks make 55, so 64 is
    // enough; a layer is skipped here just for an empty name, and its stored text then stays.
    char text[64];
    if (FormatDxfLayer(i, text, sizeof text))
      PutStrSetting(kSectionDxfOutput, kKeyDxfLayerFirst + static_cast<std::uint32_t>(i), text);
  }
  return 1;
}

void ResetDxfOptionsForTest() { gDxfOptions = kInitialDxf; }
