// Text and dialog helpers shared by the program and the stock libraries. Names in the files
// are fixed fields, blank- or NUL-padded and not always terminated.
#include "filehelp/trim_and_centre.h"

#include <cstring>

#include "platform/window.h"

char* TrimTrailingBlanks(char* text) {
  if (!text) return text;
  std::size_t n = std::strlen(text);
  while (n > 0 && text[n - 1] == ' ') text[--n] = '\0';
  return text;
}

char* FieldText(char* out, const char* field, std::size_t size) {
  std::size_t n = 0;
  while (n < size && field[n] != '\0') ++n;
  std::memcpy(out, field, n);
  out[n] = '\0';
  return TrimTrailingBlanks(out);
}

void CenterDialog(HWND dialog) {
  HWND over = GetParent(dialog);
  if (!over) over = GetDesktopWindow();
  RECT d, p;
  if (!GetWindowRect(dialog, &d)) return;
  // The desktop's rectangle is the screen.
  if (!over || !GetWindowRect(over, &p)) p = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  int x = p.left + ((p.right - p.left) - (d.right - d.left)) / 2;
  int y = p.top + ((p.bottom - p.top) - (d.bottom - d.top)) / 2;
  SetWindowPos(dialog, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}
