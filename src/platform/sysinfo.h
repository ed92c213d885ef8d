// The system the program asks about: the platform version, the "Windows directory" (the user's
// configuration directory here) and the program's own file.
#pragma once
#include <string>

#include "platform/types.h"

constexpr DWORD VER_PLATFORM_WIN32s = 0;
constexpr DWORD VER_PLATFORM_WIN32_WINDOWS = 1;
constexpr DWORD VER_PLATFORM_WIN32_NT = 2;

struct OSVERSIONINFO {
  DWORD dwOSVersionInfoSize;  // the caller sets sizeof(OSVERSIONINFO)
  DWORD dwMajorVersion;
  DWORD dwMinorVersion;
  DWORD dwBuildNumber;
  DWORD dwPlatformId;
  char szCSDVersion[128];
};

// Reports a platform that is not Win32s (VER_PLATFORM_WIN32_NT), so the settings code of the
// program and of every stock library chooses the registry store. FALSE when the size field is
// not sizeof(OSVERSIONINFO) (ERROR_INSUFFICIENT_BUFFER).
BOOL GetVersionEx(OSVERSIONINFO* info);

// The configuration directory, $XDG_CONFIG_HOME/varenlok (default ~/.config/varenlok, or the
// settings stores' test directory), created when missing; the INI store keeps VARENLOK.INI there. Returns the length without the NUL, or the
// size needed (with the NUL) when the buffer is too small, as the platform does.
UINT GetWindowsDirectory(char* buffer, UINT size);

// The program's file: /proc/self/exe, or a file of the same name in VARENLOK_PROGDIR when that is
// set. Report files are written beside it. Like every path the layer hands the program, it is in
// Windows-1252 (the system's UTF-8 name converted).
std::string GetProgramFilePath();
