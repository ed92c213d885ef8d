// The default stock in the settings: read with the built-in defaults written where a value is
// missing, and saved from the Select Stock dialog. Values are text the user may have edited.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "settings/store.h"
#include "stockplugin/parse_field.h"
#include "stockplugin/stock_library.h"
#include "stockplugin/stock_match.h"
#include "stockplugin/stock_text_ids.h"

namespace {

constexpr std::size_t kNameLength = 31;  // a name as the stock section reads it: 31 characters and a NUL

// The built-in defaults of the kind: material, properties, size, dimensions.
struct KindDefaults {
  std::uint32_t material, properties, size, dimensions;
};
KindDefaults Defaults(int kind) {
  if (kind == kStockPlate)
    return {kTextPlateDefaultMaterial, kTextPlateDefaultProperties, kTextPlateDefaultSize, kTextPlateDefaultDimensions};
  return {kTextSheetDefaultMaterial, kTextSheetDefaultProperties, kTextSheetDefaultSize, kTextSheetDefaultDimensions};
}

// The setting's text, the default written where it is missing.
std::string Setting(std::uint32_t section, std::uint32_t key, std::uint32_t defaultText, std::size_t size) {
  std::vector<char> fallback(512, '\0'), value(size + 1, '\0');
  StockString(defaultText, fallback.data(), static_cast<int>(fallback.size()));
  GetStrSetting(section, key, fallback.data(), value.data(), static_cast<std::uint32_t>(value.size()), 1);
  return value.data();
}

// Characters [from, from + 31) of the text, blank-padded to 31 and terminated; a short value
// gives blanks where it has no characters.
void PaddedName(const std::string& text, std::size_t from, char* name) {
  std::memset(name, ' ', kNameLength);
  name[kNameLength] = '\0';
  if (from < text.size()) text.copy(name, std::min(kNameLength, text.size() - from), from);
}

// The blank-separated words of a value.
std::vector<std::string> Words(const std::string& text) {
  std::vector<std::string> words;
  std::size_t at = 0;
  while ((at = text.find_first_not_of(' ', at)) != std::string::npos) {
    std::size_t end = text.find(' ', at);
    words.push_back(text.substr(at, end == std::string::npos ? std::string::npos : end - at));
    at = end;
  }
  return words;
}

std::uint32_t Integer(const std::vector<std::string>& words, std::size_t i) {
  std::uint32_t v = 0;
  if (i < words.size()) ParseField(words[i].c_str(), "%i", &v, sizeof v);
  return v;
}

double Real(const std::vector<std::string>& words, std::size_t i) {
  double v = 0;
  if (i < words.size()) ParseField(words[i].c_str(), "%f", &v, sizeof v);
  return v;
}

// A bounded name field as text (names need not hold a NUL within their 32 bytes).
std::string Name(const char* field) { return std::string(field, strnlen(field, 32)); }

}  // namespace

int ReadStockDefault(HWND owner, StockRecord* record, std::uint32_t stockSectionOffset) {
  if (!record) return 0;
  std::memset(static_cast<void*>(record), 0, sizeof *record);
  int kind = gStockLib.kind;
  KindDefaults d = Defaults(kind);
  std::uint32_t section = KindSettingsSection(kind);
  std::string material = Setting(section, kTextMaterialKey, d.material, 64);
  PaddedName(material, 0, record->material.material);
  PaddedName(material, 32, record->material.alloy);
  std::vector<std::string> properties = Words(Setting(section, kTextPropertiesKey, d.properties, 255));
  for (std::size_t i = 0; i < 12; ++i) record->material.properties[i] = Integer(properties, i);
  record->material.sizeCount = 0xFFFFFFFFu;
  std::vector<std::string> size = Words(Setting(section, kTextSizeKey, d.size, 255));
  record->size.nominalThickness = Integer(size, 0);
  record->size.d1 = Integer(size, 1);
  record->size.d2 = Integer(size, 2);
  record->size.valuePerSqFt = Integer(size, 3);
  if (size.size() > 4)
    ParseField(size[4].c_str(), "%s", record->size.description, sizeof record->size.description);
  std::vector<std::string> dims = Words(Setting(kTextDimensionSection, KindDimensionKey(kind), d.dimensions, 255));
  record->thickness = Real(dims, 0);
  record->width = Real(dims, 1);
  record->length = Real(dims, 2);
  MaterialRecord closest = record->material;
  int exact = FindClosestMaterial(owner, record->material, record->size, &closest, stockSectionOffset, nullptr);
  record->material = closest;
  record->flags &= ~StockSpecified;
  record->mass = 0.0;
  return exact;
}

int SaveStockDefault(const StockRecord* record) {
  if (!record) return 1;
  int kind = gStockLib.kind;
  std::uint32_t section = KindSettingsSection(kind);
  char text[512];
  std::snprintf(text, sizeof text, "%-32s%-32s", Name(record->material.material).c_str(),
                Name(record->material.alloy).c_str());
  PutStrSetting(section, kTextMaterialKey, text);
  const std::uint32_t* p = record->material.properties;
  std::snprintf(text, sizeof text, "%u %u %u %u %u %u %u %u %u %u %u %u", p[0], p[1], p[2], p[3], p[4], p[5], p[6],
                p[7], p[8], p[9], p[10], p[11]);
  PutStrSetting(section, kTextPropertiesKey, text);
  const StockSizeEntry& s = record->size;
  std::snprintf(text, sizeof text, "%u %u %u %u %s ", s.nominalThickness, s.d1, s.d2, s.valuePerSqFt,
                Name(s.description).c_str());
  PutStrSetting(section, kTextSizeKey, text);
  std::snprintf(text, sizeof text, "%.4f %.4f %.4f", record->thickness, record->width, record->length);
  PutStrSetting(kTextDimensionSection, KindDimensionKey(kind), text);
  return 1;
}
