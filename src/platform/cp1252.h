// Text at the Qt boundary: the program's bytes are Windows-1252, Qt's strings are UTF-16.
// Internal to the layer (includes Qt); every place that hands text to or from Qt converts here.
#pragma once
#include <QString>
#include <string>
#include <string_view>

// Bytes 0x80-0x9F that Windows-1252 leaves undefined map to the same code points (as C1 controls),
// so that conversion back gives the original bytes.
QString FromCp1252(const char* text);
QString FromCp1252(const char* text, std::size_t length);
// Characters outside Windows-1252 become '?'.
std::string ToCp1252(const QString& text);

// The same conversions for paths at the system's boundary (file names on Linux are UTF-8), for
// files, libraries and directories the program names in its own bytes.
#include "platform/cp1252_text.h"
