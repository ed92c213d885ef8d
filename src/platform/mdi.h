// The multiple-document interface over QMdiArea: the "MDICLIENT" window that a frame makes and lays
// out itself, its child windows with the WM_MDI* messages, and the default frame and child procedures.
#pragma once
#include "platform/message.h"
#include "platform/types.h"
#include "platform/window.h"

inline constexpr const char kMdiClientClass[] = "MDICLIENT";

// The client's creation parameter (CreateWindow's last argument).
struct CLIENTCREATESTRUCT {
  HMENU hWindowMenu;  // NULL: no window list
  UINT idFirstChild;  // the children's ids count up from it
};

// WM_MDICREATE's lParam; it reaches the child's WM_CREATE as CREATESTRUCT::lpCreateParams.
struct MDICREATESTRUCT {
  const char* szClass;
  const char* szTitle;
  HINSTANCE hOwner;
  int x;  // CW_USEDEFAULT: the next cascade place
  int y;
  int cx;  // CW_USEDEFAULT: a default size
  int cy;
  DWORD style;
  LPARAM lParam;
};

constexpr WPARAM MDITILE_VERTICAL = 0x0000;
constexpr WPARAM MDITILE_HORIZONTAL = 0x0001;
constexpr WPARAM MDITILE_SKIPDISABLED = 0x0002;
constexpr WPARAM SC_NEXTWINDOW = 0xF040;
constexpr WPARAM SC_PREVWINDOW = 0xF050;

// WM_MDICREATE returns the child; WM_MDIDESTROY(child); WM_MDIACTIVATE(child): both the old and the
// new active child get WM_MDIACTIVATE(old, new); WM_MDIGETACTIVE returns the active child and, when
// lParam points to a BOOL, whether it is maximised; WM_MDINEXT(child, previous); WM_MDICASCADE;
// WM_MDITILE(MDITILE_*); WM_MDIMAXIMIZE(child); WM_MDIRESTORE(child).

// The frame's default: WM_COMMAND it does not handle goes to the active child; WM_SIZE leaves the
// client where the frame put it; the focus goes to the active child.
LRESULT DefFrameProc(HWND frame, HWND client, UINT message, WPARAM wParam, LPARAM lParam);
// A child's default: closing destroys it through the client; the system commands; its caption.
LRESULT DefMDIChildProc(HWND child, UINT message, WPARAM wParam, LPARAM lParam);
// The children's system keys: Ctrl+F4 closes the active child, Ctrl+F6 (Shift: backwards) moves on.
BOOL TranslateMDISysAccel(HWND client, MSG* msg);
