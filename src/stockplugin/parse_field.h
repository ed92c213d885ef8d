// The stock library's lenient field parser for settings values and edit fields: unsigned
// decimals with "%f", unsigned integers with "%i", and bounded text with "%s".
#pragma once
#include <cstddef>

// The conversion is the character after the first '%' of the format. "%f" stores a double,
// "%i" an unsigned 32-bit value, "%s" the whole text cut to valueSize - 1 characters and a NUL.
// Returns 1, or 0 when the format has no conversion (nothing is stored).
int ParseField(const char* text, const char* format, void* value, std::size_t valueSize);
