// Where the two settings stores keep their files, and how a store file is read and replaced.
// Plain POSIX and no Qt, so that every copy of the store code (program, stock libraries) stands alone.
#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

// Test hook: every settings file (user.reg, machine.reg, VARENLOK.INI) lives in dir;
// nullptr puts them back in their usual places.
void SetSettingsDirectory(const char* dir);

// The per-user directory: the test override, else $XDG_CONFIG_HOME/varenlok, else ~/.config/varenlok.
std::string SettingsConfigDirectory();
// The directory of the machine-wide file: the test override, else the program's own directory
// (VARENLOK_PROGDIR when set, as for the program's path).
std::string SettingsMachineDirectory();

// What a file is and when it was last replaced. Every replacement makes a new file with a later
// modification time than the one it replaces, so an equal stamp means the same contents.
struct SettingsFileStamp {
  bool exists = false;
  std::uint64_t device = 0, inode = 0, size = 0;
  std::int64_t modifiedNs = 0, changedNs = 0;
  bool operator==(const SettingsFileStamp&) const = default;
};
// The stamp of the file as it is now; false when it exists and cannot be looked at.
bool StatSettingsFile(const std::string& path, SettingsFileStamp* stamp);

// The whole file into bytes, with the stamp of what was read when asked; a missing file reads as
// empty. False only when it exists and cannot be read.
bool ReadSettingsFile(const std::string& path, std::string* bytes, SettingsFileStamp* stamp = nullptr);

// Read-modify-write under an exclusive lock shared by every copy of the store code: edit gets the
// current bytes (empty for a missing file) and returns true when it changed them; the new bytes then
// replace the file through a temporary file that is flushed to disk, renamed over the old one and
// given the old one's permissions, so that neither a reader nor a crash ever sees half a file.
// Temporaries a killed writer left behind are removed. When edit returns false nothing is written.
// The lock is waited for at most a bounded time (a hung holder must not freeze the program).
// False when the directory, the lock, the read or the write fails. *written gets the new file's
// stamp after a write.
bool ReplaceSettingsFile(const std::string& path, const std::function<bool(std::string&)>& edit,
                         SettingsFileStamp* written = nullptr);

// Test hook: the longest wait for another writer's lock, in milliseconds; 0 or less puts back the default.
void SetSettingsLockWait(int milliseconds);

// ASCII case-insensitive equality, as both stores compare section, key and value names.
bool SettingsNameEqual(const std::string& a, const std::string& b);
// The name in ASCII lower case, as both stores index their names.
std::string SettingsNameKey(const std::string& name);

// Our clock in nanoseconds, as file times are kept.
std::int64_t SettingsClockNs();

// The parsed form of settings files, one per path, kept while a file's stamp stays the same, so
// that a call with an unchanged file is a lookup. A file changed so soon after it was read that
// the file system's coarse times may not tell (a hand edit in place) has its bytes compared until
// it is older. A store keeps one of these for its own files.
template <typename Parsed>
class ParsedSettingsFiles {
 public:
  struct Entry {
    std::string path;
    SettingsFileStamp stamp;
    std::shared_ptr<const Parsed> parsed;
    std::size_t hash = 0;
    bool racy = false;
  };
  // The file parsed as it is now: from the cache when unchanged, else read and parsed again.
  // Null when it exists and cannot be read.
  std::shared_ptr<const Parsed> Get(const std::string& path, Parsed (*parse)(const std::string& bytes)) {
    SettingsFileStamp now;
    Entry* e = Find(path);
    if (e && !e->racy && StatSettingsFile(path, &now) && now == e->stamp) return e->parsed;
    std::string bytes;
    SettingsFileStamp read;
    const std::int64_t readAt = SettingsClockNs();
    if (!ReadSettingsFile(path, &bytes, &read)) return nullptr;
    const std::size_t hash = std::hash<std::string>{}(bytes);
    if (e && read == e->stamp && hash == e->hash) {
      e->racy = Racy(read, readAt);
      return e->parsed;
    }
    auto parsed = std::make_shared<const Parsed>(parse(bytes));
    e = Put(path, read, parsed);
    e->hash = hash;
    e->racy = Racy(read, readAt);
    return parsed;
  }
  // What a write has just made of the file (its time is ours, so it is not racy).
  Entry* Put(const std::string& path, const SettingsFileStamp& stamp, std::shared_ptr<const Parsed> parsed) {
    Entry* e = Find(path);
    if (!e) {
      entries_.push_back(Entry{});
      e = &entries_.back();
      e->path = path;
    }
    e->stamp = stamp;
    e->parsed = std::move(parsed);
    e->hash = 0;
    e->racy = false;
    return e;
  }
  void Clear() { entries_.clear(); }

 private:
  // File times come from a coarse clock: a file changed within this much of the read might
  // change again with the same times.
  static constexpr std::int64_t kCoarseNs = 100000000;
  static bool Racy(const SettingsFileStamp& s, std::int64_t readAt) {
    return s.exists && (s.modifiedNs + kCoarseNs >= readAt || s.changedNs + kCoarseNs >= readAt);
  }
  Entry* Find(const std::string& path) {
    for (Entry& e : entries_)
      if (e.path == path) return &e;
    return nullptr;
  }
  std::vector<Entry> entries_;  // a handful: the user file, the machine file, an INI file or two
};
