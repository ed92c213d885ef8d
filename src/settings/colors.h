// The fourteen user colours the drawing code reads (palette-relative COLORREFs) and the fixed
// sixteen-swatch palette they are chosen from; settings section "colors".
#pragma once
#include <cstdint>

#include "platform/types.h"

constexpr int kColorSlotCount = 14;
constexpr int kPaletteSize = 16;
constexpr std::uint32_t kColorKeyFirst = 3500;  // slot i's name and key: string 3500 + i

// Slots by use.
enum ColorSlot : int {
  kColorReportBackground = 0,
  kColorReportText,
  kColorPartBackground,
  kColorPartEdges,
  kColorPunchOperations,
  kColorBrakeOperations,
  kColorDrillOperations,
  kColorGrid,
  kColorPrimaryReference,
  kColorAlternateReference,
  kColorEdgeReference,
  kColorOperationTargets,
  kColorCentroidMarker,
  kColorSelectedOperation,
};

extern COLORREF ColorSlots[kColorSlotCount];
extern const COLORREF kDefaultColors[kColorSlotCount];
extern const COLORREF kColorPalette[kPaletteSize];  // swatch buttons 1059 to 1074, in order

// Every slot to its default, then each read with write-default.
int LoadColors();
int SaveColors();
// The colour's place in the palette; 0 when it is not there.
int PaletteIndexOf(COLORREF colour);

// The defaults, without the store (tests).
void ResetColorsForTest();
