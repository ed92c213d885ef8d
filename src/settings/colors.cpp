// The fourteen user colours the drawing code reads (palette-relative COLORREFs) and the fixed
// sixteen-swatch palette they are chosen from; settings section "colors".
#include "settings/colors.h"

#include "settings/loading.h"
#include "settings/store.h"

const COLORREF kDefaultColors[kColorSlotCount] = {
    0x02FFFFFF, 0x02000000, 0x02FFFFFF, 0x02000000, 0x02FF0000, 0x02008000, 0x02000080,
    0x02C0C0C0, 0x020000FF, 0x02FF0000, 0x0200FF00, 0x020000FF, 0x020000FF, 0x0200FF00,
};

const COLORREF kColorPalette[kPaletteSize] = {
    0x02FFFFFF, 0x02C0C0C0, 0x020000FF, 0x0200FFFF, 0x0200FF00, 0x02FFFF00, 0x02FF0000, 0x02FF00FF,
    0x02000000, 0x02808080, 0x02000080, 0x02008080, 0x02008000, 0x02808000, 0x02800000, 0x02800080,
};

COLORREF ColorSlots[kColorSlotCount] = {
    0x02FFFFFF, 0x02000000, 0x02FFFFFF, 0x02000000, 0x02FF0000, 0x02008000, 0x02000080,
    0x02C0C0C0, 0x020000FF, 0x02FF0000, 0x0200FF00, 0x020000FF, 0x020000FF, 0x0200FF00,
};

int LoadColors() {
  // Any stored value is a colour the drawing code can use; the dialog maps one outside the
  // palette to swatch 0 when it is confirmed.
  for (int i = 0; i < kColorSlotCount; ++i) {
    ColorSlots[i] = static_cast<COLORREF>(LoadInt(kSectionColors, kColorKeyFirst + static_cast<std::uint32_t>(i),
                                                  static_cast<std::int32_t>(kDefaultColors[i])));
  }
  return 1;
}

int SaveColors() {
  for (int i = 0; i < kColorSlotCount; ++i)
    PutIntSetting(kSectionColors, kColorKeyFirst + static_cast<std::uint32_t>(i),
                  static_cast<std::int32_t>(ColorSlots[i]));
  return 1;
}

int PaletteIndexOf(COLORREF colour) {
  for (int i = 0; i < kPaletteSize; ++i) {
    if (kColorPalette[i] == colour) return i;
  }
  return 0;
}

void ResetColorsForTest() {
  for (int i = 0; i < kColorSlotCount; ++i) ColorSlots[i] = kDefaultColors[i];
}
