// Text and dialog helpers shared by the program and the stock libraries. Names in the files
// are fixed fields, blank- or NUL-padded and not always terminated.
#include "stockplugin/dialog_helpers.h"

#include <cstring>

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
