// Files through handles, as the program reads operations and fabricator files and writes reports.
// POSIX underneath; "\" in a path reads as "/"; failures set GetLastError (platform/error.h).
#pragma once
#include "platform/filetime.h"
#include "platform/types.h"

constexpr DWORD GENERIC_READ = 0x80000000u;
constexpr DWORD GENERIC_WRITE = 0x40000000u;
// Share modes are accepted and not enforced: Linux has no mandatory locks.
constexpr DWORD FILE_SHARE_READ = 0x1;
constexpr DWORD FILE_SHARE_WRITE = 0x2;
constexpr DWORD CREATE_NEW = 1;
constexpr DWORD CREATE_ALWAYS = 2;
constexpr DWORD OPEN_EXISTING = 3;
constexpr DWORD OPEN_ALWAYS = 4;
constexpr DWORD TRUNCATE_EXISTING = 5;
constexpr DWORD FILE_ATTRIBUTE_NORMAL = 0x80;
constexpr DWORD FILE_BEGIN = 0;
constexpr DWORD FILE_CURRENT = 1;
constexpr DWORD FILE_END = 2;
constexpr DWORD INVALID_SET_FILE_POINTER = 0xFFFFFFFFu;
constexpr DWORD INVALID_FILE_SIZE = 0xFFFFFFFFu;
inline HANDLE const INVALID_HANDLE_VALUE = reinterpret_cast<HANDLE>(static_cast<std::intptr_t>(-1));

struct SECURITY_ATTRIBUTES;

// Opens or creates `path`. Access 0 opens for attributes only (GetFileTime, GetFileSize). A
// directory cannot be opened for reading or writing (ERROR_ACCESS_DENIED). When a file to open
// does not exist under its exact name, a file in the same directory whose name differs only in
// case is opened, as on the platform's file systems. INVALID_HANDLE_VALUE on failure.
HANDLE CreateFile(LPCSTR path, DWORD access, DWORD share, SECURITY_ATTRIBUTES* security, DWORD disposition,
                  DWORD flags, HANDLE templateFile);
// TRUE with *read 0 at the end of the file.
BOOL ReadFile(HANDLE file, void* buffer, DWORD bytes, DWORD* read, void* overlapped);
BOOL WriteFile(HANDLE file, const void* buffer, DWORD bytes, DWORD* written, void* overlapped);
// The new position's low 32 bits (high bits through `high` when given), or
// INVALID_SET_FILE_POINTER with ERROR_NEGATIVE_SEEK for a position before the start.
DWORD SetFilePointer(HANDLE file, LONG distance, LONG* high, DWORD method);
DWORD GetFileSize(HANDLE file, DWORD* high);
BOOL GetFileTime(HANDLE file, FILETIME* creation, FILETIME* lastAccess, FILETIME* lastWrite);
BOOL CloseHandle(HANDLE object);

// Test hook, inert unless a test sets it: a read of a file opened under path (as the caller named
// it) whose range reaches byte offset delivers the bytes before it and fails there with
// ERROR_READ_FAULT, as a disk with a bad block does. A null path turns it off.
void SetFileReadFaultForTest(const char* path, std::uint64_t offset);
