// The calls on a dialog's items by id: text, integers, messages, check boxes and radio groups.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/dialog_internal.h"

// Finds a dialog's control by id and passes the work to the window text calls or to button
// messages, so the control itself holds the state. The integer calls are built on text: one parses
// what the control shows, the other formats a number into it. A missing item gives 0 or FALSE,
// while CheckRadioButton walks the children and returns TRUE even when no id matches.
UINT GetDlgItemText(HWND dialog, int id, char* buffer, int size) {
  if (buffer != nullptr && size > 0) buffer[0] = '\0';
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? static_cast<UINT>(GetWindowText(item, buffer, size)) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SetWindowText(item, text) : FALSE;
}

UINT GetDlgItemInt(HWND dialog, int id, BOOL* translated, BOOL isSigned) {
  // Cleared first, so each early return below reports failure; the returned 0 alone could also be
  // a real value.
  if (translated != nullptr) *translated = FALSE;
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return 0;
  std::string text(static_cast<std::size_t>(GetWindowTextLength(item)) + 1, '\0');
  GetWindowText(item, text.data(), static_cast<int>(text.size()));
  const char* p = text.c_str();
  while (*p == ' ' || *p == '\t') ++p;
  bool negative = *p == '-';
  if (negative && !isSigned) return 0;
  const char* digits = negative || *p == '+' ? p + 1 : p;
  // strtoull would itself skip blanks and take a sign, so "--5" and "- 5" must be refused here.
  if (*digits < '0' || *digits > '9') return 0;
  char* rest = nullptr;
  errno = 0;
  unsigned long long v = std::strtoull(digits, &rest, 10);
  while (*rest == ' ' || *rest == '\t') ++rest;
  if (*rest != '\0' || errno == ERANGE) return 0;
  // "-2147483648" passes and "2147483648" fails when signed; unsigned goes up to 4294967295.
  if (isSigned ? v > (negative ? 0x80000000ULL : 0x7FFFFFFFULL) : v > 0xFFFFFFFFULL) return 0;
  if (translated != nullptr) *translated = TRUE;
  return negative ? static_cast<UINT>(-static_cast<long long>(v)) : static_cast<UINT>(v);
}

BOOL SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
  char text[16];
  if (isSigned) std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
  else std::snprintf(text, sizeof text, "%u", value);
  return SetDlgItemText(dialog, id, text);
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wParam, LPARAM lParam) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? SendMessage(item, message, wParam, lParam) : 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr) return FALSE;
  SendMessage(item, BM_SETCHECK, check, 0);
  return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  return item != nullptr ? static_cast<UINT>(SendMessage(item, BM_GETCHECK, 0, 0)) : 0;
}

BOOL CheckRadioButton(HWND dialog, int first, int last, int check) {
  if (!LiveWindow(dialog)) return FALSE;
  for (HWND c : dialog->children) {
    auto id = static_cast<int>(c->id);
    // Ids outside the range keep their state; a `check` outside it clears the whole range.
    if (id >= first && id <= last) SendMessage(c, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
  }
  return TRUE;
}
