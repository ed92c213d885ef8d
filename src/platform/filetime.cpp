// FILETIME and SYSTEMTIME over POSIX time: 100 ns ticks since 1601, broken down with gmtime_r
// and localtime_r, so dates before 1970 and the local offset of each instant come out right.
#include "platform/filetime.h"

#include <ctime>

namespace {

constexpr std::int64_t kTicksPerSecond = 10000000;

std::int64_t FloorDiv(std::int64_t a, std::int64_t b) { return a / b - ((a % b != 0) && ((a < 0) != (b < 0))); }

FILETIME FromTicks(std::int64_t ticks) {
  auto u = static_cast<std::uint64_t>(ticks);
  return FILETIME{static_cast<DWORD>(u & 0xFFFFFFFFu), static_cast<DWORD>(u >> 32)};
}

// The UTC offset (seconds east) of the local zone at the UTC instant `unixSeconds`.
long LocalOffsetAt(std::int64_t unixSeconds) {
  std::time_t t = static_cast<std::time_t>(unixSeconds);
  std::tm tm{};
  if (localtime_r(&t, &tm) == nullptr) return 0;
  return tm.tm_gmtoff;
}

void FromTm(const std::tm& tm, long nanoseconds, SYSTEMTIME* out) {
  out->wYear = static_cast<WORD>(tm.tm_year + 1900);
  out->wMonth = static_cast<WORD>(tm.tm_mon + 1);
  out->wDayOfWeek = static_cast<WORD>(tm.tm_wday);
  out->wDay = static_cast<WORD>(tm.tm_mday);
  out->wHour = static_cast<WORD>(tm.tm_hour);
  out->wMinute = static_cast<WORD>(tm.tm_min);
  out->wSecond = static_cast<WORD>(tm.tm_sec);
  out->wMilliseconds = static_cast<WORD>(nanoseconds / 1000000);
}

// The present time, in UTC or local time.
void Now(bool local, SYSTEMTIME* out) {
  if (out == nullptr) return;
  timespec now{};
  clock_gettime(CLOCK_REALTIME, &now);
  std::tm tm{};
  if (local) localtime_r(&now.tv_sec, &tm);
  else gmtime_r(&now.tv_sec, &tm);
  FromTm(tm, now.tv_nsec, out);
}

bool Leap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

}  // namespace

std::int64_t FileTimeTicks(const FILETIME& t) {
  return static_cast<std::int64_t>((static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime);
}

FILETIME FileTimeFromUnix(std::int64_t seconds, long nanoseconds) {
  return FromTicks(kFileTimeUnixEpoch + seconds * kTicksPerSecond + nanoseconds / 100);
}

BOOL FileTimeToLocalFileTime(const FILETIME* utc, FILETIME* local) {
  if (utc == nullptr || local == nullptr) return FALSE;
  std::int64_t ticks = FileTimeTicks(*utc);
  if (ticks < 0) return FALSE;
  long offset = LocalOffsetAt(FloorDiv(ticks - kFileTimeUnixEpoch, kTicksPerSecond));
  *local = FromTicks(ticks + offset * kTicksPerSecond);
  return TRUE;
}

BOOL LocalFileTimeToFileTime(const FILETIME* local, FILETIME* utc) {
  if (local == nullptr || utc == nullptr) return FALSE;
  std::int64_t ticks = FileTimeTicks(*local);
  if (ticks < 0) return FALSE;
  std::int64_t localSeconds = FloorDiv(ticks - kFileTimeUnixEpoch, kTicksPerSecond);
  // The offset at the instant the local reading names: try the offset of the reading taken as
  // UTC, then correct once (enough for every zone, whose offset changes by at most a day).
  long offset = LocalOffsetAt(localSeconds);
  offset = LocalOffsetAt(localSeconds - offset);
  *utc = FromTicks(ticks - offset * kTicksPerSecond);
  return TRUE;
}

BOOL FileTimeToSystemTime(const FILETIME* time, SYSTEMTIME* out) {
  if (time == nullptr || out == nullptr) return FALSE;
  std::int64_t ticks = FileTimeTicks(*time);
  if (ticks < 0) return FALSE;
  std::int64_t since1970 = ticks - kFileTimeUnixEpoch;
  std::time_t seconds = static_cast<std::time_t>(FloorDiv(since1970, kTicksPerSecond));
  long rest = static_cast<long>(since1970 - static_cast<std::int64_t>(seconds) * kTicksPerSecond);
  std::tm tm{};
  if (gmtime_r(&seconds, &tm) == nullptr) return FALSE;
  FromTm(tm, rest * 100, out);
  return TRUE;
}

BOOL SystemTimeToFileTime(const SYSTEMTIME* time, FILETIME* out) {
  if (time == nullptr || out == nullptr) return FALSE;
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const SYSTEMTIME& t = *time;
  if (t.wYear < 1601 || t.wYear > 30827 || t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 ||
      t.wDay > kDays[t.wMonth - 1] + (t.wMonth == 2 && Leap(t.wYear)) || t.wHour > 23 || t.wMinute > 59 ||
      t.wSecond > 59 || t.wMilliseconds > 999)
    return FALSE;
  std::tm tm{};
  tm.tm_year = t.wYear - 1900;
  tm.tm_mon = t.wMonth - 1;
  tm.tm_mday = t.wDay;
  tm.tm_hour = t.wHour;
  tm.tm_min = t.wMinute;
  tm.tm_sec = t.wSecond;
  std::time_t seconds = timegm(&tm);
  *out = FileTimeFromUnix(seconds, static_cast<long>(t.wMilliseconds) * 1000000);
  return TRUE;
}

void GetSystemTime(SYSTEMTIME* out) { Now(false, out); }
void GetLocalTime(SYSTEMTIME* out) { Now(true, out); }
