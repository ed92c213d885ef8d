// The registry store: keys of typed, named values under two roots, kept in two files.
// Current user: user.reg in the config directory; local machine: machine.reg beside the program, read only.
#pragma once
#include <cstdint>

#include "platform/types.h"

// The two roots. They are not opened keys: closing them does nothing.
inline HKEY const HKEY_CURRENT_USER = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000001u));
inline HKEY const HKEY_LOCAL_MACHINE = reinterpret_cast<HKEY>(static_cast<std::uintptr_t>(0x80000002u));

using REGSAM = DWORD;
constexpr REGSAM KEY_QUERY_VALUE = 0x0001;
constexpr REGSAM KEY_SET_VALUE = 0x0002;
constexpr REGSAM KEY_CREATE_SUB_KEY = 0x0004;
constexpr REGSAM KEY_READ = KEY_QUERY_VALUE;
constexpr REGSAM KEY_WRITE = KEY_SET_VALUE | KEY_CREATE_SUB_KEY;
constexpr REGSAM KEY_ALL_ACCESS = KEY_READ | KEY_WRITE;

// Value types: a string with its terminating NUL, a 4-byte integer.
constexpr DWORD REG_NONE = 0;
constexpr DWORD REG_SZ = 1;
constexpr DWORD REG_DWORD = 4;

constexpr DWORD REG_OPTION_NON_VOLATILE = 0;
constexpr DWORD REG_CREATED_NEW_KEY = 1;
constexpr DWORD REG_OPENED_EXISTING_KEY = 2;

// Opens root\subKey (or an opened key's sub key); ERROR_FILE_NOT_FOUND when it does not exist.
// Asking for write access under the machine root gives ERROR_ACCESS_DENIED.
LSTATUS RegOpenKeyEx(HKEY key, const char* subKey, DWORD options, REGSAM access, HKEY* result);
// Opens root\subKey, creating it (and writing the file) when missing. The class text is accepted
// and not kept: nothing reads it. Refused under the machine root.
LSTATUS RegCreateKeyEx(HKEY key, const char* subKey, DWORD reserved, const char* keyClass, DWORD options,
                       REGSAM access, const void* security, HKEY* result, DWORD* disposition);
// A value's type and bytes, read from the file as it is now. data may be null to ask the size.
// A buffer smaller than the value gives ERROR_MORE_DATA and the needed size in *size, and its
// contents are unspecified. name null or "" is the key's unnamed value.
LSTATUS RegQueryValueEx(HKEY key, const char* name, DWORD* reserved, DWORD* type, BYTE* data, DWORD* size);
// Sets a value (type and exact bytes), written through to the file at once.
LSTATUS RegSetValueEx(HKEY key, const char* name, DWORD reserved, DWORD type, const BYTE* data, DWORD size);
// Ours: sets a value only when the key holds none of that type (a REG_DWORD of four bytes), looked
// for in the same locked edit that writes, so that a value another process stored since the caller
// read is kept. ERROR_SUCCESS when the value was set or kept.
LSTATUS RegSetDefaultValue(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD size);
LSTATUS RegDeleteValue(HKEY key, const char* name);
// Deletes subKey with its values and sub keys; a null subKey deletes the values and sub keys of
// key itself and keeps the key. One write.
LSTATUS RegDeleteTree(HKEY key, const char* subKey);
LSTATUS RegCloseKey(HKEY key);
// Forgets the parsed copies of the files (tests).
void ResetRegistryForTest();

// File format (user.reg and machine.reg; the build writes machine.reg in it):
//   ; comment
//   [SOFTWARE\Varenlok\Varenlok\2.0\stock]      one line per key, its full path under the root
//   "Stock1"="/usr/lib/varenlok/libsheet.so"    a string (REG_SZ; the NUL is implied)
//   "Units"=dword:00000001                      a 4-byte integer in hex
//   "Odd"=hex(1):41,00,42                       any other type or bytes, exactly
// Names and strings are in double quotes; \\, \", \n, \r, \t and \xHH escape a byte, and every byte
// below 0x20 or from 0x7F up is written \xHH, so the file keeps the exact Windows-1252 bytes.
