// The program's settings by section and key (named by string-table ids) over the registry store or
// the INI store, with the write-default protocol; and the message boxes by string id.
#include "settings/store.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "platform/msgbox.h"
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/resource.h"
#include "platform/sysinfo.h"
#include "settings/settings_links.h"
#include "resources/message_ids.h"

namespace {

constexpr int kNameSize = 128;                 // section and key texts

struct SettingsStoreState {
  int useIni;              // 1 the INI file, 0 the registry
  HKEY root;               // HKEY_CURRENT_USER, or HKEY_LOCAL_MACHINE around the stock-list reads
  std::string iniPath;     // empty: string 1001
  HINSTANCE module;        // whose string table names sections and keys
};
SettingsStoreState gStore = {0, HKEY_CURRENT_USER, {}, nullptr};

// The text of a string id, at most maxChars characters; empty when the id has none.
std::string Text(std::uint32_t id, int maxChars) {
  std::vector<char> buffer(static_cast<std::size_t>(maxChars) + 1);
  int n = LoadString(gStore.module, id, buffer.data(), maxChars + 1);
  return std::string(buffer.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
}

std::string IniPath() {
  if (!gStore.iniPath.empty()) return gStore.iniPath;
  std::string name = Text(kIniNameText, kNameSize - 1);
  return name.empty() ? "VARENLOK.INI" : name;
}

// The section and key texts of a call; false when either id names no text, so that a missing
// string can never read or write the version key itself.
bool Names(std::uint32_t sectionId, const char* keyText, std::uint32_t keyId, std::string* section,
           std::string* key) {
  *section = Text(sectionId, kNameSize - 1);
  if (keyText) {
    *key = keyText;
  } else {
    *key = Text(keyId, kNameSize - 1);
    if (key->empty()) return false;
  }
  return !section->empty();
}

HWND MessageOwner() { return gSettingsLinks.frameWindow ? gSettingsLinks.frameWindow() : nullptr; }

std::string KeyPath(const std::string& section) { return std::string(kSettingsKeyBase) + section; }

// ---- registry ----

// The value as a 4-byte integer; anything else (a string, another size) counts as missing.
bool QueryInt(HKEY key, const char* name, std::int32_t* value) {
  DWORD type = REG_NONE;
  BYTE bytes[4];
  DWORD size = sizeof bytes;
  if (RegQueryValueEx(key, name, nullptr, &type, bytes, &size) != ERROR_SUCCESS) return false;
  if (type != REG_DWORD || size != 4) return false;
  std::memcpy(value, bytes, 4);
  return true;
}

// The value as a string into buffer, cut to size - 1 bytes and a NUL; the bytes delivered with the
// NUL, 0 when missing or not a string (the buffer is then untouched).
std::uint32_t QueryString(HKEY key, const char* name, char* buffer, std::uint32_t size) {
  DWORD type = REG_NONE;
  DWORD needed = 0;
  if (RegQueryValueEx(key, name, nullptr, &type, nullptr, &needed) != ERROR_SUCCESS || type != REG_SZ) return 0;
  std::vector<char> bytes(static_cast<std::size_t>(needed) + 1, '\0');
  DWORD got = needed;
  if (RegQueryValueEx(key, name, nullptr, &type, reinterpret_cast<BYTE*>(bytes.data()), &got) != ERROR_SUCCESS ||
      type != REG_SZ)
    return 0;
  // A value written without its NUL still reads as a terminated string.
  std::size_t length = strnlen(bytes.data(), got);
  std::size_t n = length < size - 1 ? length : size - 1;
  std::memcpy(buffer, bytes.data(), n);
  buffer[n] = '\0';
  return static_cast<std::uint32_t>(n + 1);
}

// Creates the section's key when missing (the class names what is being read or written).
void CreateSectionKey(const std::string& path, const char* keyClass) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(gStore.root, path.c_str(), 0, keyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS, nullptr, &key,
                     nullptr) == ERROR_SUCCESS)
    RegCloseKey(key);
}

int SetRegistryValue(const std::string& section, const std::string& name, DWORD type, const void* data, DWORD size,
                     const char* keyClass) {
  HKEY key = nullptr;
  if (RegCreateKeyEx(gStore.root, KeyPath(section).c_str(), 0, keyClass, REG_OPTION_NON_VOLATILE, KEY_ALL_ACCESS,
                     nullptr, &key, nullptr) != ERROR_SUCCESS)
    return 0;
  LSTATUS s = RegSetValueEx(key, name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
  RegCloseKey(key);
  return s == ERROR_SUCCESS ? 1 : 0;
}

std::int32_t RegistryGetInt(const std::string& section, const std::string& name, std::int32_t defaultValue,
                            int writeDefault) {
  std::string path = KeyPath(section);
  std::int32_t value = -1;
  bool delivered = false;
  HKEY key = nullptr;
  if (RegOpenKeyEx(gStore.root, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    delivered = QueryInt(key, name.c_str(), &value);
    RegCloseKey(key);
  } else if (writeDefault) {
    CreateSectionKey(path, "REG_DWORD");
  }
  if (!delivered) value = -1;
  if (!delivered && writeDefault && RegOpenKeyEx(gStore.root, path.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    // Stored only when still missing when the store is locked for writing: a value another
    // process stored since the read above is the user's and stays.
    DWORD raw = static_cast<DWORD>(defaultValue);
    if (RegSetDefaultValue(key, name.c_str(), REG_DWORD, reinterpret_cast<const BYTE*>(&raw), 4) == ERROR_SUCCESS &&
        !QueryInt(key, name.c_str(), &value))
      value = -1;
    RegCloseKey(key);
  }
  return value;
}

std::uint32_t RegistryGetString(const std::string& section, const std::string& name, const char* defaultText,
                                char* buffer, std::uint32_t size, int writeDefault) {
  std::string path = KeyPath(section);
  std::uint32_t count = 0;
  HKEY key = nullptr;
  if (RegOpenKeyEx(gStore.root, path.c_str(), 0, KEY_READ, &key) == ERROR_SUCCESS) {
    count = QueryString(key, name.c_str(), buffer, size);
    RegCloseKey(key);
  } else if (writeDefault) {
    CreateSectionKey(path, "REG_SZ");
  }
  if (count == 0 && writeDefault && RegOpenKeyEx(gStore.root, path.c_str(), 0, KEY_ALL_ACCESS, &key) == ERROR_SUCCESS) {
    const char* text = defaultText ? defaultText : "";
    if (RegSetDefaultValue(key, name.c_str(), REG_SZ, reinterpret_cast<const BYTE*>(text),
                           static_cast<DWORD>(std::strlen(text) + 1)) == ERROR_SUCCESS)
      count = QueryString(key, name.c_str(), buffer, size);
    RegCloseKey(key);
  }
  return count;
}

// ---- INI file ----

std::int32_t IniGetInt(const std::string& section, const std::string& name, std::int32_t defaultValue,
                       int writeDefault) {
  std::string path = IniPath();
  std::int32_t value = GetPrivateProfileInt(section.c_str(), name.c_str(), -1, path.c_str());
  // A stored -1 and a missing value are the same here: both take the default. The default is
  // stored only when the value is still missing once the file is locked for writing: a value
  // another process stored since the read above is the user's, and it is what comes back.
  if (value == -1 && writeDefault) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(defaultValue));
    if (!WritePrivateProfileDefault(section.c_str(), name.c_str(), text, TRUE, path.c_str())) return defaultValue;
    value = GetPrivateProfileInt(section.c_str(), name.c_str(), -1, path.c_str());
    return value == -1 ? defaultValue : value;
  }
  return value;
}

std::uint32_t IniGetString(const std::string& section, const std::string& name, const char* defaultText, char* buffer,
                           std::uint32_t size, int writeDefault) {
  std::string path = IniPath();
  DWORD n = GetPrivateProfileString(section.c_str(), name.c_str(), "", buffer, size, path.c_str());
  if (n == 0 && writeDefault) {
    const char* text = defaultText ? defaultText : "";
    WritePrivateProfileDefault(section.c_str(), name.c_str(), text, FALSE, path.c_str());
    n = GetPrivateProfileString(section.c_str(), name.c_str(), text, buffer, size, path.c_str());
  }
  return n;
}

std::uint32_t GetString(std::uint32_t sectionId, const char* keyText, std::uint32_t keyId, const char* defaultText,
                        char* buffer, std::uint32_t size, int writeDefault) {
  std::string section, key;
  if (!buffer || size == 0 || !Names(sectionId, keyText, keyId, &section, &key)) return 0;
  if (gStore.useIni) return IniGetString(section, key, defaultText, buffer, size, writeDefault);
  return RegistryGetString(section, key, defaultText, buffer, size, writeDefault);
}

int PutString(std::uint32_t sectionId, const char* keyText, std::uint32_t keyId, const char* text) {
  std::string section, key;
  if (!Names(sectionId, keyText, keyId, &section, &key)) return 0;
  if (gStore.useIni) return WritePrivateProfileString(section.c_str(), key.c_str(), text, IniPath().c_str()) ? 1 : 0;
  if (!text) {
    HKEY k = nullptr;
    if (RegOpenKeyEx(gStore.root, KeyPath(section).c_str(), 0, KEY_ALL_ACCESS, &k) != ERROR_SUCCESS) return 0;
    LSTATUS s = RegDeleteValue(k, key.c_str());
    RegCloseKey(k);
    return s == ERROR_SUCCESS || s == ERROR_FILE_NOT_FOUND ? 1 : 0;
  }
  return SetRegistryValue(section, key, REG_SZ, text, static_cast<DWORD>(std::strlen(text) + 1), "REG_SZ");
}

// Empties the section: the INI section goes, the registry key keeps no value.
int ClearSection(std::uint32_t sectionId) {
  std::string section = Text(sectionId, kNameSize - 1);
  if (section.empty()) return 0;
  if (gStore.useIni) return WritePrivateProfileString(section.c_str(), nullptr, nullptr, IniPath().c_str()) ? 1 : 0;
  HKEY key = nullptr;
  LSTATUS s = RegOpenKeyEx(gStore.root, KeyPath(section).c_str(), 0, KEY_ALL_ACCESS, &key);
  if (s == ERROR_FILE_NOT_FOUND) return 1;  // nothing to delete
  if (s != ERROR_SUCCESS) return 0;
  s = RegDeleteTree(key, nullptr);
  RegCloseKey(key);
  return s == ERROR_SUCCESS ? 1 : 0;
}

}  // namespace

int ChooseSettingsStore() {
  OSVERSIONINFO info = {};
  info.dwOSVersionInfoSize = sizeof info;
  bool win32s = GetVersionEx(&info) && info.dwPlatformId == VER_PLATFORM_WIN32s;
  const char* ask = std::getenv("VARENLOK_SETTINGS");
  bool askIni = ask && (std::strcmp(ask, "ini") == 0 || std::strcmp(ask, "INI") == 0);
  gStore.useIni = win32s || askIni ? 1 : 0;
  return gStore.useIni ? 0 : 1;
}

std::int32_t GetIntSetting(std::uint32_t sectionId, std::uint32_t keyId, std::int32_t defaultValue, int writeDefault) {
  std::string section, key;
  if (!Names(sectionId, nullptr, keyId, &section, &key)) return -1;
  if (gStore.useIni) return IniGetInt(section, key, defaultValue, writeDefault);
  return RegistryGetInt(section, key, defaultValue, writeDefault);
}

std::uint32_t GetStrSetting(std::uint32_t sectionId, std::uint32_t keyId, const char* defaultText, char* buffer,
                            std::uint32_t size, int writeDefault) {
  return GetString(sectionId, nullptr, keyId, defaultText, buffer, size, writeDefault);
}

std::uint32_t GetStrSettingByName(std::uint32_t sectionId, const char* key, const char* defaultText, char* buffer,
                                  std::uint32_t size, int writeDefault) {
  if (!key) return 0;
  return GetString(sectionId, key, 0, defaultText, buffer, size, writeDefault);
}

int PutIntSetting(std::uint32_t sectionId, std::uint32_t keyId, std::int32_t value) {
  std::string section, key;
  if (!Names(sectionId, nullptr, keyId, &section, &key)) return 0;
  if (gStore.useIni) {
    char text[16];
    std::snprintf(text, sizeof text, "%d", static_cast<int>(value));
    return WritePrivateProfileString(section.c_str(), key.c_str(), text, IniPath().c_str()) ? 1 : 0;
  }
  DWORD raw = static_cast<DWORD>(value);
  return SetRegistryValue(section, key, REG_DWORD, &raw, 4, "REG_DWORD");
}

int PutStrSetting(std::uint32_t sectionId, std::uint32_t keyId, const char* text) {
  if (!text) return 0;
  return PutString(sectionId, nullptr, keyId, text);
}

int PutStrSettingByName(std::uint32_t sectionId, const char* key, const char* text) {
  if (!key) return text ? 0 : ClearSection(sectionId);
  return PutString(sectionId, key, 0, text);
}

int SetSettingsRoot(int machine) {
  int previous = gStore.root == HKEY_LOCAL_MACHINE ? 1 : 0;
  gStore.root = machine ? HKEY_LOCAL_MACHINE : HKEY_CURRENT_USER;
  return previous;
}

void SetSettingsFilePath(const char* path) { gStore.iniPath = path ? path : ""; }
void SetSettingsModule(HINSTANCE module) { gStore.module = module; }

int ShowErrorMessage(std::uint32_t textId) {
  std::string text = Text(textId, 256);
  std::string caption = Text(kAppTitleText, 31);
  MessageBox(MessageOwner(), text.c_str(), caption.empty() ? nullptr : caption.c_str(), MB_OK | MB_ICONEXCLAMATION);
  return 1;
}

int AskMessage(std::uint32_t titleId, std::uint32_t textId, std::uint32_t style) {
  std::string caption = titleId ? Text(titleId, 32) : std::string();
  std::string text = Text(textId, 512);
  // The question icon replaces the caller's icon bits: or-ing it into another icon would make a third.
  UINT type = (style & ~MB_ICONMASK) | MB_ICONQUESTION;
  return MessageBox(MessageOwner(), text.c_str(), titleId ? caption.c_str() : nullptr, type);
}

void ResetSettingsStoreForTest() {
  gStore = SettingsStoreState{0, HKEY_CURRENT_USER, {}, nullptr};
  ResetRegistryForTest();  // the stores' parsed files
  ResetProfileForTest();
}
