// Two helpers shared by the program and the stock libraries (both link this library): removing
// trailing blanks from a text, and centring a dialog over its parent.
#pragma once
#include <cstddef>

#include "platform/types.h"

// Removes the blanks at the end of a NUL-terminated text in place; returns the text.
char* TrimTrailingBlanks(char* text);
// Copies at most size bytes of a fixed field (which need not hold a NUL) into out, which has
// room for size + 1, and trims its trailing blanks: the form the messages show names in.
char* FieldText(char* out, const char* field, std::size_t size);
// Centres the dialog over its parent, or over the desktop when it has none, without resizing.
void CenterDialog(HWND dialog);
