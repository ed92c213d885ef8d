// The version resource of a module file, read as the program reads its product name and version.
// The block's layout is the layer's own; only VerQueryValue looks inside it.
#pragma once
#include "platform/types.h"

// Size of the version block of the file at `path` (the program's file, or a loaded library's),
// 0 when the file is none of those or has no version record. *handle is set to 0.
DWORD GetFileVersionInfoSize(LPCSTR path, DWORD* handle);
// Copies the block into data (size bytes, as GetFileVersionInfoSize gave); FALSE when it does not fit.
BOOL GetFileVersionInfo(LPCSTR path, DWORD handle, DWORD size, void* data);
// "\VarFileInfo\Translation": one DWORD, language in the low 16 bits, code page in the high 16.
// "\StringFileInfo\llllcccc\Name" (hex, either case) for ProductName, ProductVersion,
// FileDescription, InternalName: the text, its length in characters with the NUL.
BOOL VerQueryValue(const void* block, LPCSTR subBlock, void** buffer, UINT* length);
