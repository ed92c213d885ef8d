// The SET_COLORS dialog's rules, apart from its controls: each slot's working swatch, the selected
// slots, the current swatch, Restore to Defaults, and what OK gives.
#include "settings/colors_dialog.h"

namespace {

// One selected slot makes its swatch current; none or several leave no current swatch.
void UpdateCurrent(ColorsDialogState* s) {
  int count = 0, last = -1;
  for (int i = 0; i < kColorSlotCount; ++i) {
    if (s->selected[i]) {
      ++count;
      last = i;
    }
  }
  s->current = count == 1 ? s->swatch[last] : -1;
}

}  // namespace

void BeginColorsDialog(ColorsDialogState* s) {
  for (int i = 0; i < kColorSlotCount; ++i) {
    s->swatch[i] = PaletteIndexOf(ColorSlots[i]);
    s->selected[i] = i == 0;
  }
  UpdateCurrent(s);
}

void SelectColorSlots(ColorsDialogState* s, const int* selected) {
  for (int i = 0; i < kColorSlotCount; ++i) s->selected[i] = selected[i] ? 1 : 0;
  UpdateCurrent(s);
}

void PickColorSwatch(ColorsDialogState* s, int paletteIndex) {
  if (paletteIndex < 0 || paletteIndex >= kPaletteSize) return;
  for (int i = 0; i < kColorSlotCount; ++i) {
    if (s->selected[i]) s->swatch[i] = paletteIndex;
  }
  UpdateCurrent(s);
}

void RestoreDefaultColors(ColorsDialogState* s) {
  for (int i = 0; i < kColorSlotCount; ++i) s->swatch[i] = PaletteIndexOf(kDefaultColors[i]);
  UpdateCurrent(s);
}

int OkColorsDialog(const ColorsDialogState& s) {
  int changed = 0;
  for (int i = 0; i < kColorSlotCount; ++i) {
    COLORREF c = kColorPalette[s.swatch[i]];
    if (c != ColorSlots[i]) changed = 1;
    ColorSlots[i] = c;
  }
  SaveColors();
  return changed ? 1 : 2;
}
