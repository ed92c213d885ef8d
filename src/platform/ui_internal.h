// The layer's UI records shared by its control, dialog, menu and MDI files (never included outside
// src/platform): the per-window UI record, the control widgets' common base and helpers.
#pragma once
#include <QFont>
#include <QImage>
#include <QPalette>
#include <QPointer>
#include <QString>
#include <QWidget>
#include <memory>
#include <string>

#include "platform/controls.h"
#include "platform/cp1252.h"
#include "platform/internal.h"

// One part of a window's UI state; each UI file derives its own record from it.
struct UiPart {
  virtual ~UiPart() = default;
};

// The part of a window that the UI files keep: what the control is, and what dialog, MDI or
// scroll-bar state the window carries. Kept in WindowObject::extension, freed with the window.
struct UiWindow {
  std::unique_ptr<UiPart> control;     // the control's own record (controls_*.cpp)
  std::unique_ptr<UiPart> dialog;      // dialog.cpp
  std::unique_ptr<UiPart> mdi;         // mdi.cpp: the client's or a child's record
  std::unique_ptr<UiPart> scrollBars;  // controls_scroll.cpp: the window's own bars
  std::unique_ptr<UiPart> menuBar;     // menu_bar.cpp: the window's menu bar and system menu
  QMargins baseNonClient;    // the core's own margins (border, client edge) before ours were added
  bool baseKnown = false;
  int menuBarHeight = 0;     // the menu bar's strip at the top of the non-client area
  HFONT font = nullptr;      // WM_SETFONT
};

// The window's UI record, made on first use; NULL for a dead window.
UiWindow* Ui(HWND hwnd);
// The record when there is one.
UiWindow* FindUi(HWND hwnd);
// Lays the non-client area out again from the base margins, the menu bar and the scroll bars.
void UpdateUiNonClient(HWND hwnd);

// Sends a control's notification to its parent as WM_COMMAND (id, code), lParam the control.
void NotifyParent(HWND control, WORD code);
// The control colour request for a control's widget: WM_CTLCOLORxxx to the parent with a scratch DC;
// applies the answer to the widget's palette.
void ApplyControlColours(HWND control, UINT ctlColorMessage);
// Common set-up of a control's widget: font, focus policy from the style, the colour filter.
void SetUpControlWidget(HWND hwnd, QWidget* widget, UINT ctlColorMessage);
// The font a window's text is shown in (its WM_SETFONT font, else the dialog font).
QFont ControlFont(HWND hwnd);
// The dialog font as Qt draws it.
QFont DialogQtFont();
// The classic palette (the system colours) as Qt's.
QPalette ClassicPalette();
// The platform's message icons (IDI_HAND .. IDI_ASTERISK by number), drawn by the layer.
constexpr unsigned kIconHand = 32513, kIconQuestion = 32514, kIconExclamation = 32515, kIconAsterisk = 32516;
QImage SystemIconImage(unsigned id);
HICON LoadSystemIcon(unsigned id);
// One look for every window: the classic style, palette and dialog font, application-wide.
void InstallClassicLook();
// A text pointer that is really a small number (an id passed as a name), or NULL.
inline bool IsAtomText(const char* p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }
// The program text of a control's Qt string, and back.
inline QString QText(const std::string& s) { return FromCp1252(s.c_str(), s.size()); }
// Copies a program string into a caller's buffer of `size` bytes; returns the bytes copied.
LRESULT CopyOut(const std::string& text, char* buffer, int size);

// The platform's list order: case folded, symbols before digits before letters, hyphens and
// apostrophes ignored before anything else is compared. <0, 0, >0.
int CompareListText(const std::string& a, const std::string& b);
// Case-insensitive prefix test as list boxes and combo boxes search.
bool ListTextStartsWith(const std::string& text, const std::string& prefix);
// The index where a sorted list inserts `text`.
template <typename GetText>
int SortedInsertIndex(int count, const std::string& text, GetText at) {
  int lo = 0, hi = count;
  while (lo < hi) {
    int mid = (lo + hi) / 2;
    if (CompareListText(at(mid), text) <= 0) lo = mid + 1;
    else hi = mid;
  }
  return lo;
}
// Search in a list of `count` items from after `start` (−1: from the top), wrapping around.
template <typename GetText>
int FindListText(int count, int start, const std::string& text, bool exact, GetText at) {
  if (count <= 0) return -1;
  int first = (start < 0 || start >= count) ? 0 : start + 1;
  for (int n = 0; n < count; ++n) {
    int i = (first + n) % count;
    std::string item = at(i);
    bool hit = ListTextStartsWith(item, text) && (!exact || item.size() == text.size());
    if (hit) return i;
  }
  return -1;
}

// The margins a window's own scroll bars take at its right and bottom.
QMargins ScrollBarMargins(HWND hwnd);
// Shows the window's own scroll bars its WS_HSCROLL / WS_VSCROLL style asks for.
void ShowStyleScrollBars(HWND hwnd);
// The default handling every control shares: keys routed through the queue, fonts, enabling.
LRESULT ControlDefProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// Registers one of the layer's control classes (a Qt widget made by the factory).
void RegisterControlClass(const char* name, WNDPROC proc, WidgetFactory factory, UINT style = 0);
// Registers every control class once (called before the first window is made).
void EnsureControlClasses();
// The key router the controls give the core (keys to a control pass through the queue).
void InstallControlKeyRouting();
// Hands a routed key back to the control when its WM_KEYDOWN/WM_KEYUP is dispatched.
void DeliverRoutedKey(HWND hwnd, UINT message, WPARAM vk);

// A static's mnemonic gives the focus to `buddy` (the control after it in a dialog).
void SetStaticBuddy(HWND label, HWND buddy);

// Dialog units for a window inside a dialog (its dialog's base units, else the standard ones).
QSize DialogBaseUnits();
