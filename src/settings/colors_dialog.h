// The SET_COLORS dialog's rules, apart from its controls: each slot's working swatch, the selected
// slots, the current swatch, Restore to Defaults, and what OK gives.
#pragma once
#include "settings/colors.h"

constexpr int kColorsList = 1105;
constexpr int kColorsSwatchFirst = 1059;  // 16 owner-drawn buttons, 1059 to 1074
constexpr int kColorsRestore = 3;
constexpr int kColorsHelpContext = 26;

struct ColorsDialogState {
  int swatch[kColorSlotCount];     // working palette index of each slot
  int selected[kColorSlotCount];   // 0/1: selected in the list
  int current;                     // the current swatch, -1 for none
};

// The working swatches from the colours in force (a colour outside the palette starts as swatch 0);
// the first slot selected and its swatch current.
void BeginColorsDialog(ColorsDialogState* state);
// The list's selection changed.
void SelectColorSlots(ColorsDialogState* state, const int* selected);
// A swatch was clicked: every selected slot takes it.
void PickColorSwatch(ColorsDialogState* state, int paletteIndex);
void RestoreDefaultColors(ColorsDialogState* state);
// OK: each slot takes its swatch's colour; 1 when one changed, else 2; all fourteen written.
int OkColorsDialog(const ColorsDialogState& state);

// Runs SET_COLORS: 1 when at least one slot changed, 2 otherwise (also after Cancel).
int ColorsDialog(HWND owner);
LRESULT ColorsMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
