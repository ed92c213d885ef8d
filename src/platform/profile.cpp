// The INI store: text values by section and key in one INI file, with the profile calls' rules.
// Every call sees the file as it is now (its parsed copy is kept while the file is unchanged);
// every write keeps the other lines as they were.
#include "platform/profile.h"

#include <climits>
#include <cstring>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/settings_files.h"

namespace {

enum LineKind { kOther, kSection, kEntry };

struct IniLine {
  std::string raw;
  LineKind kind;
  std::string name;   // trimmed section or key name
  std::string value;  // for an entry: the text after '=', as written
};

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

std::string Trim(const std::string& s) {
  std::size_t b = 0, e = s.size();
  while (b < e && IsBlank(s[b])) ++b;
  while (e > b && IsBlank(s[e - 1])) --e;
  return s.substr(b, e - b);
}

bool HasLineBreak(const char* s) { return std::strpbrk(s, "\r\n") != nullptr; }

std::string ResolveFileName(const char* fileName) {
  std::string name = fileName ? fileName : "";
  for (char& c : name) {
    if (c == '\\') c = '/';
  }
  if (name.find('/') == std::string::npos) return SettingsConfigDirectory() + "/" + name;
  return name;
}

IniLine ParseLine(const std::string& raw) {
  IniLine line{raw, kOther, {}, {}};
  std::string t = Trim(raw);
  if (!t.empty() && t[0] == '[') {
    std::size_t close = t.find(']');
    line.kind = kSection;
    line.name = Trim(t.substr(1, close == std::string::npos ? std::string::npos : close - 1));
    return line;
  }
  std::size_t eq = raw.find('=');
  if (eq != std::string::npos) {
    line.kind = kEntry;
    line.name = Trim(raw.substr(0, eq));
    line.value = raw.substr(eq + 1);
  }
  return line;
}

std::vector<IniLine> ParseFile(const std::string& bytes) {
  std::vector<IniLine> lines;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string raw = bytes.substr(start, end - start);
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    lines.push_back(ParseLine(raw));
    start = end + 1;
  }
  return lines;
}

std::string FormatFile(const std::vector<IniLine>& lines) {
  std::string out;
  for (const IniLine& l : lines) out += l.raw + "\n";
  return out;
}

// Index of the first header of section, or npos; *end gets the index after its last line.
std::size_t FindSection(const std::vector<IniLine>& lines, const std::string& section, std::size_t* end) {
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].kind != kSection || !SettingsNameEqual(lines[i].name, section)) continue;
    std::size_t j = i + 1;
    while (j < lines.size() && lines[j].kind != kSection) ++j;
    *end = j;
    return i;
  }
  return std::string::npos;
}

std::size_t FindEntry(const std::vector<IniLine>& lines, std::size_t from, std::size_t to, const std::string& key) {
  for (std::size_t i = from; i < to; ++i) {
    if (lines[i].kind == kEntry && SettingsNameEqual(lines[i].name, key)) return i;
  }
  return std::string::npos;
}

// The value as the profile calls give it: blanks around it and one pair of quotes removed.
std::string ValueOf(const IniLine& line) {
  std::string v = Trim(line.value);
  if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) v = v.substr(1, v.size() - 2);
  return v;
}

std::string IndexKey(const std::string& section, const std::string& key) {
  return SettingsNameKey(section) + '\n' + SettingsNameKey(key);  // no name holds a line break
}

// Every value a lookup can find: in the first block of each section, the first line of each key.
struct IniIndex {
  std::unordered_map<std::string, std::string> values;  // IndexKey -> value
};

IniIndex IndexFile(const std::string& bytes) {
  IniIndex index;
  std::unordered_set<std::string> seen;
  bool inFirstBlock = false;
  std::string section;
  for (const IniLine& line : ParseFile(bytes)) {
    if (line.kind == kSection) {
      section = line.name;
      inFirstBlock = seen.insert(SettingsNameKey(section)).second;
    } else if (line.kind == kEntry && inFirstBlock) {
      index.values.emplace(IndexKey(section, line.name), ValueOf(line));
    }
  }
  return index;
}

// The parsed INI files, by path and stamp.
struct ProfileState {
  ParsedSettingsFiles<IniIndex> files;
};
ProfileState gProfile;

bool LookUp(const char* section, const char* key, const char* fileName, std::string* value) {
  auto index = gProfile.files.Get(ResolveFileName(fileName), IndexFile);
  if (!index) return false;
  auto it = index->values.find(IndexKey(Trim(section), Trim(key)));
  if (it == index->values.end()) return false;
  *value = it->second;
  return true;
}

// The leading decimal integer of a value, as GetPrivateProfileInt reads it.
INT LeadingInteger(const std::string& value) {
  std::size_t i = 0;
  bool negative = false;
  if (i < value.size() && (value[i] == '-' || value[i] == '+')) negative = value[i++] == '-';
  long long n = 0;
  for (; i < value.size() && value[i] >= '0' && value[i] <= '9'; ++i) {
    n = n * 10 + (value[i] - '0');
    if (n > static_cast<long long>(INT_MAX) + 1) n = static_cast<long long>(INT_MAX) + 1;  // saturate
  }
  if (negative) n = -n;
  if (n > INT_MAX) n = INT_MAX;
  return static_cast<INT>(n);
}

DWORD CopyOut(const std::string& text, char* buffer, DWORD size) {
  std::size_t n = text.size() < size - 1 ? text.size() : size - 1;
  std::memcpy(buffer, text.data(), n);
  buffer[n] = '\0';
  return static_cast<DWORD>(n);
}

}  // namespace

DWORD GetPrivateProfileString(const char* section, const char* key, const char* defaultText, char* buffer,
                              DWORD size, const char* fileName) {
  if (!buffer || size == 0) return 0;
  if (!section || !key) {
    buffer[0] = '\0';
    return 0;
  }
  std::string value;
  if (LookUp(section, key, fileName, &value)) return CopyOut(value, buffer, size);
  std::string fallback = defaultText ? defaultText : "";
  while (!fallback.empty() && IsBlank(fallback.back())) fallback.pop_back();
  return CopyOut(fallback, buffer, size);
}

INT GetPrivateProfileInt(const char* section, const char* key, INT defaultValue, const char* fileName) {
  std::string value;
  if (!section || !key || !LookUp(section, key, fileName, &value) || value.empty()) return defaultValue;
  return LeadingInteger(value);
}

namespace {

// What a write may leave as it is: nothing, or (a default) a value the caller would read as present.
enum class Keep { Nothing, NonEmpty, Integer };

BOOL WriteEntry(const char* section, const char* key, const char* text, const char* fileName, Keep keep) {
  if (!section || !fileName) return FALSE;
  std::string sectionName = Trim(section);
  if (HasLineBreak(section) || sectionName.find(']') != std::string::npos) return FALSE;
  if (key && (HasLineBreak(key) || std::strchr(key, '=') || Trim(key).rfind('[', 0) == 0)) return FALSE;
  if (key && text && HasLineBreak(text)) return FALSE;
  bool ok = ReplaceSettingsFile(ResolveFileName(fileName), [&](std::string& bytes) {
    std::vector<IniLine> lines = ParseFile(bytes);
    std::size_t end = 0;
    std::size_t head = FindSection(lines, sectionName, &end);
    if (!key) {  // delete the section
      if (head == std::string::npos) return false;
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(head), lines.begin() + static_cast<std::ptrdiff_t>(end));
      bytes = FormatFile(lines);
      return true;
    }
    std::string keyName = Trim(key);
    std::size_t at = head == std::string::npos ? std::string::npos : FindEntry(lines, head + 1, end, keyName);
    if (!text) {  // delete the key
      if (at == std::string::npos) return false;
      lines.erase(lines.begin() + static_cast<std::ptrdiff_t>(at));
      bytes = FormatFile(lines);
      return true;
    }
    if (at != std::string::npos && keep != Keep::Nothing) {
      // Looked at under the same lock as the write: a value stored since the caller read stays.
      std::string value = ValueOf(lines[at]);
      if (!value.empty() && (keep == Keep::NonEmpty || LeadingInteger(value) != -1)) return false;
    }
    if (at != std::string::npos) {
      lines[at] = ParseLine(lines[at].name + "=" + text);
    } else if (head != std::string::npos) {
      // After the section's last non-empty line, so that a blank line before the next section stays.
      std::size_t put = end;
      while (put > head + 1 && Trim(lines[put - 1].raw).empty()) --put;
      lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(put), ParseLine(keyName + "=" + text));
    } else {
      if (!lines.empty() && !Trim(lines.back().raw).empty()) lines.push_back(ParseLine(""));
      lines.push_back(ParseLine("[" + sectionName + "]"));
      lines.push_back(ParseLine(keyName + "=" + text));
    }
    bytes = FormatFile(lines);
    return true;
  });
  return ok ? TRUE : FALSE;
}

}  // namespace

BOOL WritePrivateProfileString(const char* section, const char* key, const char* text, const char* fileName) {
  return WriteEntry(section, key, text, fileName, Keep::Nothing);
}

BOOL WritePrivateProfileDefault(const char* section, const char* key, const char* text, BOOL integer,
                                const char* fileName) {
  if (!key || !text) return FALSE;
  return WriteEntry(section, key, text, fileName, integer ? Keep::Integer : Keep::NonEmpty);
}

void ResetProfileForTest() { gProfile = ProfileState{}; }
