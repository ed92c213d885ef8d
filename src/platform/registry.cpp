// The registry store: keys of typed, named values under two roots, kept in two files.
// Every call sees the file as it is now (its parsed copy is kept while the file is unchanged);
// every change is written through at once.
#include "platform/registry.h"

#include <cstring>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/settings_files.h"

// An opened key. The handle names the key; the values always come from the file.
struct KeyObject {
  std::uint32_t magic;
  int root;  // 0 current user, 1 local machine
  std::string path;
  REGSAM access;
};

namespace {

constexpr std::uint32_t kKeyMagic = 0x4B455931u;
constexpr DWORD kMaxValueBytes = 1u << 20;  // far above anything the program stores
constexpr int kUserRoot = 0;
constexpr int kMachineRoot = 1;

struct RegValue {
  std::string name;
  DWORD type;
  std::string data;  // exact bytes
};
struct RegKey {
  std::string path;  // components joined by '\\', no leading or trailing '\\'
  std::vector<RegValue> values;
  std::unordered_map<std::string, std::size_t> byName;  // SettingsNameKey(name) -> first value
};
// The keys in file order, with indexes so that a lookup does not walk the file.
struct RegDocument {
  std::vector<RegKey> keys;
  std::unordered_map<std::string, std::size_t> byPath;  // SettingsNameKey(path) -> the first such key
  std::unordered_set<std::string> present;              // every listed key and every key above one
};

// The parsed user and machine files, by path and stamp.
struct RegistryState {
  ParsedSettingsFiles<RegDocument> files;
};
RegistryState gRegistry;

std::string RootFile(int root) {
  return root == kMachineRoot ? SettingsMachineDirectory() + "/machine.reg"
                              : SettingsConfigDirectory() + "/user.reg";
}

// ---- text form ----

void AppendEscaped(std::string& out, const std::string& bytes) {
  static const char hex[] = "0123456789ABCDEF";
  for (unsigned char c : bytes) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '"': out += "\\\""; break;
      case '\n': out += "\\n"; break;
      case '\r': out += "\\r"; break;
      case '\t': out += "\\t"; break;
      default:
        if (c < 0x20 || c >= 0x7F) {
          out += "\\x";
          out += hex[c >> 4];
          out += hex[c & 15];
        } else {
          out += static_cast<char>(c);
        }
    }
  }
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// Reads a quoted, escaped text starting at line[pos] == '"'; pos ends after the closing quote.
bool ReadQuoted(const std::string& line, std::size_t& pos, std::string* out) {
  if (pos >= line.size() || line[pos] != '"') return false;
  out->clear();
  for (++pos; pos < line.size(); ++pos) {
    char c = line[pos];
    if (c == '"') {
      ++pos;
      return true;
    }
    if (c != '\\') {
      *out += c;
      continue;
    }
    if (++pos >= line.size()) return false;
    switch (line[pos]) {
      case '\\': *out += '\\'; break;
      case '"': *out += '"'; break;
      case 'n': *out += '\n'; break;
      case 'r': *out += '\r'; break;
      case 't': *out += '\t'; break;
      case 'x': {
        if (pos + 2 >= line.size()) return false;
        int hi = HexDigit(line[pos + 1]), lo = HexDigit(line[pos + 2]);
        if (hi < 0 || lo < 0) return false;
        *out += static_cast<char>(hi * 16 + lo);
        pos += 2;
        break;
      }
      default: return false;
    }
  }
  return false;
}

bool ReadValueData(const std::string& text, DWORD* type, std::string* data) {
  data->clear();
  if (!text.empty() && text[0] == '"') {
    std::size_t pos = 0;
    if (!ReadQuoted(text, pos, data) || pos != text.size()) return false;
    *type = REG_SZ;
    *data += '\0';
    return true;
  }
  if (text.rfind("dword:", 0) == 0) {
    if (text.size() != 14) return false;
    std::uint32_t v = 0;
    for (std::size_t i = 6; i < 14; ++i) {
      int d = HexDigit(text[i]);
      if (d < 0) return false;
      v = v * 16 + static_cast<std::uint32_t>(d);
    }
    *type = REG_DWORD;
    for (int i = 0; i < 4; ++i) *data += static_cast<char>((v >> (8 * i)) & 0xFF);
    return true;
  }
  if (text.rfind("hex(", 0) == 0) {
    std::size_t close = text.find("):", 4);
    if (close == std::string::npos || close == 4) return false;
    DWORD t = 0;
    for (std::size_t i = 4; i < close; ++i) {
      if (text[i] < '0' || text[i] > '9' || t > 100000000u) return false;
      t = t * 10 + static_cast<DWORD>(text[i] - '0');
    }
    std::size_t pos = close + 2;
    while (pos < text.size()) {
      if (pos + 2 > text.size()) return false;
      int hi = HexDigit(text[pos]), lo = HexDigit(text[pos + 1]);
      if (hi < 0 || lo < 0) return false;
      *data += static_cast<char>(hi * 16 + lo);
      pos += 2;
      if (pos < text.size()) {
        if (text[pos] != ',') return false;
        ++pos;
      }
    }
    *type = t;
    return true;
  }
  return false;
}

bool JoinPath(const std::string& base, const char* sub, std::string* out);

RegKey* FindKey(RegDocument& doc, const std::string& path) {
  auto it = doc.byPath.find(SettingsNameKey(path));
  return it == doc.byPath.end() ? nullptr : &doc.keys[it->second];
}
const RegKey* FindKey(const RegDocument& doc, const std::string& path) {
  return FindKey(const_cast<RegDocument&>(doc), path);
}

RegValue* FindValue(RegKey& key, const std::string& name) {
  auto it = key.byName.find(SettingsNameKey(name));
  return it == key.byName.end() ? nullptr : &key.values[it->second];
}
const RegValue* FindValue(const RegKey& key, const std::string& name) {
  return FindValue(const_cast<RegKey&>(key), name);
}

void IndexValues(RegKey& key) {
  key.byName.clear();
  for (std::size_t i = 0; i < key.values.size(); ++i) key.byName.emplace(SettingsNameKey(key.values[i].name), i);
}

void AddValue(RegKey& key, RegValue value) {
  key.byName.emplace(SettingsNameKey(value.name), key.values.size());
  key.values.push_back(std::move(value));
}

// The key itself and every key above it exist.
void MarkPresent(RegDocument& doc, const std::string& path) {
  std::string name = SettingsNameKey(path);
  for (std::size_t cut = name.size(); cut != std::string::npos && cut > 0; cut = name.rfind('\\', cut - 1)) {
    if (!doc.present.insert(name.substr(0, cut)).second) break;  // its parents are in already
  }
}

RegKey& AddKey(RegDocument& doc, const std::string& path) {
  doc.byPath.emplace(SettingsNameKey(path), doc.keys.size());
  MarkPresent(doc, path);
  doc.keys.push_back(RegKey{path, {}, {}});
  return doc.keys.back();
}

void IndexDocument(RegDocument& doc) {
  doc.byPath.clear();
  doc.present.clear();
  for (std::size_t i = 0; i < doc.keys.size(); ++i) {
    doc.byPath.emplace(SettingsNameKey(doc.keys[i].path), i);
    MarkPresent(doc, doc.keys[i].path);
  }
}

// A hand-edited file may repeat a key or a value: the first one wins, as for every lookup.
RegDocument ParseDocument(const std::string& bytes) {
  RegDocument doc;
  RegKey* current = nullptr;
  std::size_t start = 0;
  while (start < bytes.size()) {
    std::size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    start = end + 1;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == ';' || line[0] == '#') continue;
    if (line[0] == '[') {
      std::size_t close = line.find_last_of(']');
      current = nullptr;
      if (close == std::string::npos || close == 1) continue;
      std::string path;
      if (!JoinPath("", line.substr(1, close - 1).c_str(), &path) || path.empty()) continue;
      current = FindKey(doc, path);
      if (!current) current = &AddKey(doc, path);
      continue;
    }
    if (!current || line[0] != '"') continue;
    std::size_t pos = 0;
    std::string name;
    if (!ReadQuoted(line, pos, &name) || pos >= line.size() || line[pos] != '=') continue;
    RegValue value{name, REG_NONE, {}};
    if (!ReadValueData(line.substr(pos + 1), &value.type, &value.data)) continue;
    if (!FindValue(*current, name)) AddValue(*current, std::move(value));
  }
  return doc;
}

std::string FormatDocument(const RegDocument& doc) {
  static const char hex[] = "0123456789abcdef";
  std::string out = "; Varenlok settings: [key path], then \"name\"=value lines\n";
  for (const RegKey& k : doc.keys) {
    out += "\n[" + k.path + "]\n";
    for (const RegValue& v : k.values) {
      out += '"';
      AppendEscaped(out, v.name);
      out += "\"=";
      const std::string& d = v.data;
      bool plainString = v.type == REG_SZ && !d.empty() && d.back() == '\0' &&
                         std::memchr(d.data(), '\0', d.size() - 1) == nullptr;
      if (plainString) {
        out += '"';
        AppendEscaped(out, d.substr(0, d.size() - 1));
        out += '"';
      } else if (v.type == REG_DWORD && d.size() == 4) {
        std::uint32_t x = 0;
        for (int i = 3; i >= 0; --i) x = x * 256 + static_cast<unsigned char>(d[static_cast<std::size_t>(i)]);
        out += "dword:";
        for (int i = 7; i >= 0; --i) out += hex[(x >> (4 * i)) & 15];
      } else {
        out += "hex(" + std::to_string(v.type) + "):";
        for (std::size_t i = 0; i < d.size(); ++i) {
          if (i) out += ',';
          unsigned char c = static_cast<unsigned char>(d[i]);
          out += hex[c >> 4];
          out += hex[c & 15];
        }
      }
      out += '\n';
    }
  }
  return out;
}

// ---- key paths and handles ----

// Joins base and sub into a normalised path; false when a component holds a control character.
bool JoinPath(const std::string& base, const char* sub, std::string* out) {
  *out = base;
  if (!sub) return true;
  std::string part;
  for (const char* p = sub;; ++p) {
    unsigned char c = static_cast<unsigned char>(*p);
    if (c == '\\' || c == '\0') {
      if (!part.empty()) {
        if (!out->empty()) *out += '\\';
        *out += part;
        part.clear();
      }
      if (c == '\0') break;
      continue;
    }
    if (c < 0x20 || c == 0x7F) return false;
    part += static_cast<char>(c);
  }
  return true;
}

// A key exists when it is listed or a listed key lies below it; the root always exists.
bool KeyExists(const RegDocument& doc, const std::string& path) {
  return path.empty() || doc.present.count(SettingsNameKey(path)) != 0;
}

bool IsBelow(const std::string& path, const std::string& top) {
  return path.size() > top.size() && path[top.size()] == '\\' && SettingsNameEqual(path.substr(0, top.size()), top);
}

// The root and path a handle names; false for a handle that is not a key.
bool ResolveHandle(HKEY key, int* root, std::string* path, REGSAM* access) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) {
    *root = key == HKEY_CURRENT_USER ? kUserRoot : kMachineRoot;
    path->clear();
    *access = KEY_ALL_ACCESS;
    return true;
  }
  if (!key || key->magic != kKeyMagic) return false;
  *root = key->root;
  *path = key->path;
  *access = key->access;
  return true;
}

// The root's file as it is now; null when it cannot be read.
std::shared_ptr<const RegDocument> LoadRoot(int root) { return gRegistry.files.Get(RootFile(root), ParseDocument); }

// Applies change to the user file under its lock; change returns the status of the operation and
// sets *changed when the document must be written.
template <typename Change>
LSTATUS EditUserRoot(Change change) {
  LSTATUS status = ERROR_SUCCESS;
  auto doc = std::make_shared<RegDocument>();
  const std::string path = RootFile(kUserRoot);
  SettingsFileStamp written;
  bool ok = ReplaceSettingsFile(
      path,
      [&](std::string& bytes) {
        *doc = ParseDocument(bytes);
        bool changed = false;
        status = change(*doc, &changed);
        if (status != ERROR_SUCCESS || !changed) return false;
        bytes = FormatDocument(*doc);
        return true;
      },
      &written);
  if (!ok) return ERROR_WRITE_FAULT;
  // A failed change may have left the document half changed: only what is in the file is kept.
  if (status == ERROR_SUCCESS) gRegistry.files.Put(path, written, doc);
  return status;
}

HKEY NewHandle(int root, const std::string& path, REGSAM access) {
  return new KeyObject{kKeyMagic, root, path, access};
}

}  // namespace

LSTATUS RegOpenKeyEx(HKEY key, const char* subKey, DWORD, REGSAM access, HKEY* result) {
  int root;
  std::string base, path;
  REGSAM baseAccess;
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!ResolveHandle(key, &root, &base, &baseAccess)) return ERROR_INVALID_HANDLE;
  if (!JoinPath(base, subKey, &path)) return ERROR_INVALID_PARAMETER;
  if (root == kMachineRoot && (access & KEY_WRITE)) return ERROR_ACCESS_DENIED;
  auto doc = LoadRoot(root);
  if (!doc || !KeyExists(*doc, path)) return ERROR_FILE_NOT_FOUND;
  *result = NewHandle(root, path, access);
  return ERROR_SUCCESS;
}

LSTATUS RegCreateKeyEx(HKEY key, const char* subKey, DWORD, const char*, DWORD, REGSAM access, const void*,
                       HKEY* result, DWORD* disposition) {
  int root;
  std::string base, path;
  REGSAM baseAccess;
  if (!result) return ERROR_INVALID_PARAMETER;
  *result = nullptr;
  if (!ResolveHandle(key, &root, &base, &baseAccess)) return ERROR_INVALID_HANDLE;
  if (!JoinPath(base, subKey, &path)) return ERROR_INVALID_PARAMETER;
  if (root == kMachineRoot) {
    // The machine file is the installer's: an existing key may be opened for reading only.
    if (access & KEY_WRITE) return ERROR_ACCESS_DENIED;
    auto doc = LoadRoot(root);
    if (!doc || !KeyExists(*doc, path)) return ERROR_ACCESS_DENIED;
    if (disposition) *disposition = REG_OPENED_EXISTING_KEY;
    *result = NewHandle(root, path, access);
    return ERROR_SUCCESS;
  }
  bool created = false;
  LSTATUS status = EditUserRoot([&](RegDocument& doc, bool* changed) {
    if (KeyExists(doc, path)) return ERROR_SUCCESS;
    AddKey(doc, path);
    created = *changed = true;
    return ERROR_SUCCESS;
  });
  if (status != ERROR_SUCCESS) return status;
  if (disposition) *disposition = created ? REG_CREATED_NEW_KEY : REG_OPENED_EXISTING_KEY;
  *result = NewHandle(root, path, access);
  return ERROR_SUCCESS;
}

LSTATUS RegQueryValueEx(HKEY key, const char* name, DWORD*, DWORD* type, BYTE* data, DWORD* size) {
  int root;
  std::string path;
  REGSAM access;
  if (!ResolveHandle(key, &root, &path, &access)) return ERROR_INVALID_HANDLE;
  if (!(access & KEY_QUERY_VALUE)) return ERROR_ACCESS_DENIED;
  if (data && !size) return ERROR_INVALID_PARAMETER;
  auto doc = LoadRoot(root);
  if (!doc) return ERROR_FILE_NOT_FOUND;
  const RegKey* k = FindKey(*doc, path);
  const RegValue* v = k ? FindValue(*k, name ? name : "") : nullptr;
  if (!v) return ERROR_FILE_NOT_FOUND;
  if (type) *type = v->type;
  DWORD needed = static_cast<DWORD>(v->data.size());
  if (!size) return ERROR_SUCCESS;
  if (data && *size < needed) {
    *size = needed;
    return ERROR_MORE_DATA;
  }
  if (data && needed) std::memcpy(data, v->data.data(), needed);
  *size = needed;
  return ERROR_SUCCESS;
}

namespace {

// Sets name in path to type and bytes; with onlyWhenAbsent, a value of that type (a REG_DWORD of
// four bytes) is kept, looked for in the same locked edit that would write.
LSTATUS SetValue(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD size, bool onlyWhenAbsent) {
  int root;
  std::string path;
  REGSAM access;
  if (!ResolveHandle(key, &root, &path, &access)) return ERROR_INVALID_HANDLE;
  if (root == kMachineRoot || !(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  if ((size && !data) || size > kMaxValueBytes) return ERROR_INVALID_PARAMETER;
  std::string bytes(reinterpret_cast<const char*>(data ? data : reinterpret_cast<const BYTE*>("")), size);
  std::string valueName = name ? name : "";
  return EditUserRoot([&](RegDocument& doc, bool* changed) {
    RegKey* k = FindKey(doc, path);
    if (!k) {
      if (!KeyExists(doc, path)) return ERROR_FILE_NOT_FOUND;  // deleted since it was opened
      k = &AddKey(doc, path);
    }
    if (RegValue* v = FindValue(*k, valueName)) {
      if (onlyWhenAbsent && v->type == type && (type != REG_DWORD || v->data.size() == 4)) return ERROR_SUCCESS;
      v->type = type;  // the name keeps the case it was first written with
      v->data = bytes;
    } else {
      AddValue(*k, RegValue{valueName, type, bytes});
    }
    *changed = true;
    return ERROR_SUCCESS;
  });
}

}  // namespace

LSTATUS RegSetValueEx(HKEY key, const char* name, DWORD, DWORD type, const BYTE* data, DWORD size) {
  return SetValue(key, name, type, data, size, false);
}

LSTATUS RegSetDefaultValue(HKEY key, const char* name, DWORD type, const BYTE* data, DWORD size) {
  return SetValue(key, name, type, data, size, true);
}

LSTATUS RegDeleteValue(HKEY key, const char* name) {
  int root;
  std::string path;
  REGSAM access;
  if (!ResolveHandle(key, &root, &path, &access)) return ERROR_INVALID_HANDLE;
  if (root == kMachineRoot || !(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  std::string valueName = name ? name : "";
  return EditUserRoot([&](RegDocument& doc, bool* changed) {
    RegKey* k = FindKey(doc, path);
    if (!k) return ERROR_FILE_NOT_FOUND;
    for (auto it = k->values.begin(); it != k->values.end(); ++it) {
      if (SettingsNameEqual(it->name, valueName)) {
        k->values.erase(it);
        IndexValues(*k);
        *changed = true;
        return ERROR_SUCCESS;
      }
    }
    return ERROR_FILE_NOT_FOUND;
  });
}

LSTATUS RegDeleteTree(HKEY key, const char* subKey) {
  int root;
  std::string base, path;
  REGSAM access;
  if (!ResolveHandle(key, &root, &base, &access)) return ERROR_INVALID_HANDLE;
  if (!JoinPath(base, subKey, &path)) return ERROR_INVALID_PARAMETER;
  if (root == kMachineRoot || !(access & KEY_SET_VALUE)) return ERROR_ACCESS_DENIED;
  bool keepKey = subKey == nullptr || path == base;
  return EditUserRoot([&](RegDocument& doc, bool* changed) {
    if (!KeyExists(doc, path)) return ERROR_FILE_NOT_FOUND;
    RegDocument kept;
    for (RegKey& k : doc.keys) {
      bool isKey = SettingsNameEqual(k.path, path);
      if (IsBelow(k.path, path) || (isKey && !keepKey)) continue;
      if (isKey) {
        k.values.clear();
        k.byName.clear();
      }
      kept.keys.push_back(std::move(k));
    }
    IndexDocument(kept);
    // A kept key that only existed through its sub keys stays as an empty key.
    if (keepKey && !path.empty() && !FindKey(kept, path)) AddKey(kept, path);
    doc = std::move(kept);
    *changed = true;
    return ERROR_SUCCESS;
  });
}

LSTATUS RegCloseKey(HKEY key) {
  if (key == HKEY_CURRENT_USER || key == HKEY_LOCAL_MACHINE) return ERROR_SUCCESS;
  if (!key || key->magic != kKeyMagic) return ERROR_INVALID_HANDLE;
  key->magic = 0;
  delete key;
  return ERROR_SUCCESS;
}

void ResetRegistryForTest() { gRegistry = RegistryState{}; }
