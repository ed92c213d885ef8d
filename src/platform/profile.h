// The INI store: text values by section and key in one INI file, with the profile calls' rules.
// A file name without a directory lives in the config directory; "\" in a file name reads as "/".
#pragma once
#include "platform/types.h"

// The value of key in section into buffer, cut to size - 1 bytes and a NUL; the count of bytes
// copied, without the NUL. Sections and keys match without regard to case (the first match wins)
// and with blanks around them ignored; the value loses the blanks around it and one pair of
// surrounding quotes. A missing key, section or file copies defaultText (without trailing blanks;
// null reads as ""). A null section or key copies "" and gives 0.
DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultText, char* buffer,
                              DWORD size, const char* fileName);

// The leading decimal integer of the value ("0.25" gives 0, "abc" gives 0); defaultValue when the
// key is missing or its value is empty.
INT GetPrivateProfileInt(const char* section, const char* key, INT defaultValue, const char* fileName);

// Sets key to text (written as given, in a "key=text" line), creating the section and the file when
// missing; a null text deletes the key and a null key deletes the whole section. Written through at
// once. FALSE when the names or the text could not be stored as one line (a line break, a "=" in a
// key, a "]" in a section) or the file could not be written.
BOOL WritePrivateProfileString(const char* section, const char* key, const char* text, const char* fileName);

// Ours: writes text as key's value only when the key has none the caller would read: a missing or
// empty value, or with integer set one that reads as -1. It looks under the same lock as it writes,
// so that a value another process stored since the caller read is kept. TRUE when the value was
// written or kept.
BOOL WritePrivateProfileDefault(const char* section, const char* key, const char* text, BOOL integer,
                                const char* fileName);

// Forgets the parsed copies of the files (tests).
void ResetProfileForTest();
