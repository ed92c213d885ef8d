// Process start and end for the layer: the Qt application (any Qt platform, offscreen included),
// LC_NUMERIC kept at "C", and the command line as the program reads it.
#pragma once
#include "platform/types.h"

// Creates the Qt application from the process arguments (they must outlive the layer) and keeps the
// command line. TRUE when the layer runs (also when it was started already).
BOOL PlatformInit(int argc, char** argv);
// Destroys every window that is left and ends the Qt application.
void PlatformShutdown();
// The arguments after the program name, joined by single blanks (Windows-1252 bytes).
const char* GetCommandLineArgs();
