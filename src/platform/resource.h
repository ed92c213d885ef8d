// Resources per module: the string table, embedded bitmaps, icons and cursors, and the raw
// resource calls. Every module (the program, each stock library) has its own tables.
//
// The program's module (GetModuleHandle(NULL), or a NULL instance) carries the tables of
// vl_resources from the start: LoadString(NULL, id, ...) works in every test and in the program
// with no registration. A stock library registers its own tables for its own instance when the
// loader calls its DllMain (attach), with RegisterModuleStrings and RegisterModuleBlobs.
#pragma once
#include <cstddef>
#include <cstdint>

#include "platform/types.h"
#include "resources/binary.h"
#include "resources/strings.h"

using LPSTR = char*;

// A resource named by a number travels in a name pointer below 0x10000.
inline LPCSTR MAKEINTRESOURCE(unsigned id) { return reinterpret_cast<LPCSTR>(static_cast<std::uintptr_t>(id & 0xFFFF)); }
inline bool IS_INTRESOURCE(LPCSTR p) { return (reinterpret_cast<std::uintptr_t>(p) >> 16) == 0; }

inline LPCSTR const RT_CURSOR = MAKEINTRESOURCE(kResourceCursor);
inline LPCSTR const RT_BITMAP = MAKEINTRESOURCE(kResourceBitmap);
inline LPCSTR const RT_ICON = MAKEINTRESOURCE(kResourceIcon);

// The module record of the program, or of a library by its file name (NULL: the program).
HMODULE GetModuleHandle(LPCSTR name);

// Registration (replaces what the module had). The tables must outlive the registration:
// a library's tables live in its own image, which stays mapped while it is loaded.
void RegisterModuleStrings(HINSTANCE module, const ResourceString* table, std::size_t count);
void RegisterModuleBlobs(HINSTANCE module, const ResourceBlob* table, std::size_t count);
void RegisterModuleVersion(HINSTANCE module, const ResourceVersion* version);

// String `id` of the module into buffer: at most size - 1 bytes and a NUL (the text is cut to
// fit); returns the number of bytes copied without the NUL, 0 when the string is missing (the
// buffer then holds an empty string) or the buffer is null or of size 0.
int LoadString(HINSTANCE module, UINT id, LPSTR buffer, int size);
// The whole text of string `id`, or null when the module has none.
const char* FindString(HINSTANCE module, UINT id);

// Bitmap `name` (a name or MAKEINTRESOURCE id) of the module as a new bitmap that owns its pixels,
// so it stays valid after a library is freed; null when the module has none ("BLANK" is absent
// on purpose: draw nothing). A NULL module asks for the platform's own bitmaps, which are none.
HBITMAP LoadBitmap(HINSTANCE module, LPCSTR name);
// The module's icon; one shared object per icon (DestroyIcon is not needed). NULL module: none,
// but for the platform's message icons below, which any module gives.
HICON LoadIcon(HINSTANCE module, LPCSTR name);
inline LPCSTR const IDI_HAND = MAKEINTRESOURCE(32513);
inline LPCSTR const IDI_QUESTION = MAKEINTRESOURCE(32514);
inline LPCSTR const IDI_EXCLAMATION = MAKEINTRESOURCE(32515);
inline LPCSTR const IDI_ASTERISK = MAKEINTRESOURCE(32516);
// The module's cursors are loaded by LoadCursor(module, id) (platform/cursor.h) through the
// loader the resources install with the cursor code.

// Raw resources. FindResource of an RT_BITMAP gives the device-independent bitmap as the
// platform stores it: the header, colour table and bits, without the file header.
using HRSRC = const ResourceBlob*;
HRSRC FindResource(HMODULE module, LPCSTR name, LPCSTR type);
HGLOBAL LoadResource(HMODULE module, HRSRC resource);  // owned by the module; never freed
void* LockResource(HGLOBAL resource);
DWORD SizeofResource(HMODULE module, HRSRC resource);

// Resets the program's tables to those of vl_resources (tests).
void ResetResourcesForTest();
