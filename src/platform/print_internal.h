// Shared by the printer DCs and the print dialogs (never included outside src/platform).
#pragma once
#include "platform/commdlg.h"

class QPrinter;

// Sets up a QPrinter for a printer name or a PDF file (the file wins) and a DEVMODE's paper,
// orientation, resolution and copies.
void ConfigurePrinter(QPrinter* printer, const char* device, const char* output, const DEVMODE* mode);
