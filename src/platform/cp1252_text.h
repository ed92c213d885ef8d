// Windows-1252 text to and from UTF-8 for the system's boundary (file names, files for people),
// without Qt: the conversions of cp1252.h that code above the layer may call.
#pragma once
#include <string>
#include <string_view>

// Bytes of the UTF-8 text that are not UTF-8 are taken one by one.
std::string Cp1252ToUtf8(std::string_view text);
std::string Utf8ToCp1252(std::string_view text);
