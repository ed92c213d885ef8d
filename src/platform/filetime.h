// Times as the platform keeps them: FILETIME counts 100 ns ticks since 1601-01-01 UTC, SYSTEMTIME
// is a broken-down date. Local time follows the process's time zone (TZ), for the instant itself.
#pragma once
#include <cstdint>

#include "platform/types.h"

struct FILETIME {
  DWORD dwLowDateTime;
  DWORD dwHighDateTime;
};

struct SYSTEMTIME {
  WORD wYear;
  WORD wMonth;      // 1-12
  WORD wDayOfWeek;  // 0 Sunday
  WORD wDay;
  WORD wHour;
  WORD wMinute;
  WORD wSecond;
  WORD wMilliseconds;
};

// Ticks from 1601 to 1970.
constexpr std::int64_t kFileTimeUnixEpoch = 116444736000000000LL;

// Shifts a UTC file time by the local offset in force at that instant (daylight saving included).
BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local);
BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc);
// FALSE for times beyond the platform's range (the high bit set).
BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* out);
// FALSE for fields out of range.
BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* out);
void GetLocalTime(SYSTEMTIME* out);
void GetSystemTime(SYSTEMTIME* out);

// Conversions to and from POSIX time (seconds and nanoseconds since 1970 UTC).
FILETIME FileTimeFromUnix(std::int64_t seconds, long nanoseconds);
std::int64_t FileTimeTicks(const FILETIME& t);
