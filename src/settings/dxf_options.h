// The DXF output options: decimal places, comments, text height and five output layers (exclude
// flag, name, colour), in settings section "DXF Output". Nothing else in the program reads them.
#pragma once
#include <cstddef>
#include <cstdint>

constexpr std::uint32_t kKeyDecimal = 1851;
constexpr std::uint32_t kKeyComments = 1852;
constexpr std::uint32_t kKeyDxfLayerFirst = 1853;  // "Wireframe" ... "Operation Targets": 1853 to 1857
constexpr std::uint32_t kKeyDxfTextHeight = 1858;
constexpr std::uint32_t kDxfColourNameFirst = 9000;  // "Red" ... "Light Grey": colours 1 to 9
constexpr int kDxfLayerCount = 5;
constexpr int kDxfColourCount = 9;

struct DxfLayerOption {
  std::int32_t exclude;  // 0/1
  char name[32];         // NUL-terminated, at most 31 characters, never empty
  std::int32_t colour;   // DXF colour number 1..9
};

struct DxfOptions {
  std::int32_t decimals;  // 4..15
  std::int32_t comments;  // exclude comments, 0/1
  double textHeight;      // inches
  DxfLayerOption layers[kDxfLayerCount];
};
extern DxfOptions gDxfOptions;

int LoadDxfOptions();
int SaveDxfOptions();
// "%d %s %d" into the layer: 1 when three fields were read (the name cut to 31 characters, the
// colour held within 1..9); otherwise the layer is left as it was.
int ParseDxfLayer(int index, const char* text);
// The layer as "exclude name colour"; 0 (and nothing written) when it would not fit into size - 1
// characters or the name is empty, which could not be read back.
int FormatDxfLayer(int index, char* buffer, std::size_t size);

void ResetDxfOptionsForTest();
