// The SET_COLORS dialog's window: the slot list, the sixteen owner-drawn swatches with the current
// one outlined thick and the focus drawn in the inverting mix, and the messages handed to the rules.
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/resource.h"
#include "settings/colors_dialog.h"
#include "settings/dialog_helpers.h"
#include "settings/settings_links.h"

namespace {

constexpr COLORREF kFocusGrey = 0x00C0C0C0;
constexpr int kFrameWidth = 3;  // the band the swatch leaves of the button's face

ColorsDialogState gColorsWindow;

HWND Swatch(HWND dlg, int index) { return GetDlgItem(dlg, kColorsSwatchFirst + index); }

void Repaint(HWND dlg, int index) {
  if (index >= 0 && index < kPaletteSize) InvalidateRect(Swatch(dlg, index), nullptr, FALSE);
}

// After the selection, a swatch or the defaults changed: the old and the new current swatch.
void RepaintCurrent(HWND dlg, int before) {
  if (before != gColorsWindow.current) {
    Repaint(dlg, before);
    Repaint(dlg, gColorsWindow.current);
  }
}

void Init(HWND dlg) {
  CenterOverFrame(dlg, 0);
  for (int i = 0; i < kColorSlotCount; ++i) {
    char name[64] = "";
    LoadString(nullptr, kColorKeyFirst + static_cast<unsigned>(i), name, sizeof name);
    SendDlgItemMessage(dlg, kColorsList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name));
  }
  BeginColorsDialog(&gColorsWindow);
  SendDlgItemMessage(dlg, kColorsList, LB_SETSEL, TRUE, 0);
}

void SelectionChanged(HWND dlg) {
  int selected[kColorSlotCount];
  for (int i = 0; i < kColorSlotCount; ++i) {
    selected[i] = SendDlgItemMessage(dlg, kColorsList, LB_GETSEL, static_cast<WPARAM>(i), 0) > 0 ? 1 : 0;
  }
  int before = gColorsWindow.current;
  SelectColorSlots(&gColorsWindow, selected);
  RepaintCurrent(dlg, before);
}

void DrawSwatch(const DRAWITEMSTRUCT* dis) {
  const int index = static_cast<int>(dis->CtlID) - kColorsSwatchFirst;
  if (index < 0 || index >= kPaletteSize) return;
  HDC dc = dis->hDC;
  const RECT r = dis->rcItem;
  HPEN face = CreatePen(PS_INSIDEFRAME, kFrameWidth, GetSysColor(COLOR_BTNFACE));
  HGDIOBJ oldPen = SelectObject(dc, face);
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, r.left, r.top, r.right, r.bottom);

  HBRUSH fill = CreateSolidBrush(kColorPalette[index]);
  HPEN outline = CreatePen(PS_SOLID, index == gColorsWindow.current ? 3 : 1, GetSysColor(COLOR_BTNTEXT));
  SelectObject(dc, fill);
  SelectObject(dc, outline);
  Rectangle(dc, r.left + kFrameWidth, r.top + kFrameWidth, r.right - kFrameWidth, r.bottom - kFrameWidth);

  HPEN grey = nullptr;
  if (dis->itemState & ODS_FOCUS) {
    // Inverting: drawn twice it is gone again. It lies in the band the frame clears, so a full
    // drawing without the focus takes it away too.
    grey = CreatePen(PS_SOLID, 1, kFocusGrey);
    SelectObject(dc, grey);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    SetROP2(dc, R2_NOTXORPEN);
    Rectangle(dc, r.left + 1, r.top + 1, r.right - 1, r.bottom - 1);
    SetROP2(dc, R2_COPYPEN);
  }
  SelectObject(dc, oldPen);
  SelectObject(dc, oldBrush);
  DeleteObject(face);
  DeleteObject(fill);
  DeleteObject(outline);
  if (grey) DeleteObject(grey);
}

void Command(HWND dlg, int id, int code) {
  int before = gColorsWindow.current;
  if (id >= kColorsSwatchFirst && id < kColorsSwatchFirst + kPaletteSize) {
    if (code != BN_CLICKED) return;
    PickColorSwatch(&gColorsWindow, id - kColorsSwatchFirst);
    RepaintCurrent(dlg, before);
    return;
  }
  switch (id) {
    case kColorsList:
      if (code == LBN_SELCHANGE) SelectionChanged(dlg);
      return;
    case kColorsRestore:
      RestoreDefaultColors(&gColorsWindow);
      RepaintCurrent(dlg, before);
      return;
    case IDOK: {
      int result = OkColorsDialog(gColorsWindow);
      if (gSettingsLinks.repaintMdiChildren) gSettingsLinks.repaintMdiChildren();
      EndDialog(dlg, result);
      return;
    }
    case IDCANCEL: EndDialog(dlg, 2); return;
    case IDHELP: ShowDialogHelp(dlg, kColorsHelpContext); return;
    default: return;
  }
}

}  // namespace

LRESULT ColorsMsgProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG: Init(dlg); return TRUE;
    case WM_COMMAND: Command(dlg, LOWORD(wParam), HIWORD(wParam)); return TRUE;
    case WM_DRAWITEM: DrawSwatch(reinterpret_cast<const DRAWITEMSTRUCT*>(lParam)); return TRUE;
    default: return DialogColorAnswer(message, wParam);
  }
}

int ColorsDialog(HWND owner) { return RunDialog(owner, ColorsMsgProc, "SET_COLORS", 0) == 1 ? 1 : 2; }
