// The help call. There is no help engine on Linux and the help file is not shipped, so every
// request shows the platform's "help file not found" message and fails.
#pragma once
#include <cstdint>

#include "platform/types.h"

constexpr UINT HELP_CONTEXT = 0x0001;
constexpr UINT HELP_QUIT = 0x0002;
constexpr UINT HELP_INDEX = 0x0003;
constexpr UINT HELP_CONTENTS = 0x0003;
constexpr UINT HELP_HELPONHELP = 0x0004;
constexpr UINT HELP_SETINDEX = 0x0005;
constexpr UINT HELP_CONTEXTPOPUP = 0x0008;
constexpr UINT HELP_KEY = 0x0101;
constexpr UINT HELP_COMMAND = 0x0102;
constexpr UINT HELP_PARTIALKEY = 0x0105;

// HELP_QUIT succeeds silently (there is no help window to close); every other command shows
// "The help file NAME is not available on this system." (NAME: the file's name without its
// directory, "VARENLOK.HLP" when none is given) in a box owned by `owner`, and returns FALSE.
BOOL WinHelp(HWND owner, const char* helpFile, UINT command, std::uintptr_t data);
