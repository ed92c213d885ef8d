// The program's settings by section and key (named by string-table ids) over the registry store or
// the INI store, with the write-default protocol; and the message boxes by string id.
#pragma once
#include <cstdint>

#include "platform/types.h"

// Section ids (their texts are in the string table).
constexpr std::uint32_t kSectionDirectories = 1100;
constexpr std::uint32_t kSectionStock = 1400;
constexpr std::uint32_t kSectionSheet = 1402;
constexpr std::uint32_t kSectionSessions = 1488;
constexpr std::uint32_t kSectionVendors = 1504;
constexpr std::uint32_t kSectionDisplay = 1600;
constexpr std::uint32_t kSectionColors = 1605;
constexpr std::uint32_t kSectionPageSetup = 1700;
constexpr std::uint32_t kSectionWindows = 1750;
constexpr std::uint32_t kSectionEnvironment = 1800;
constexpr std::uint32_t kSectionDxfOutput = 1850;
constexpr std::uint32_t kSectionNotes = 1902;
constexpr std::uint32_t kSectionPosts = 1904;

// The registry path above every section: the section text follows it.
inline constexpr char kSettingsKeyBase[] = "SOFTWARE\\Varenlok\\Varenlok\\2.0\\";

// Which store: 1 the INI file, 0 the registry. Chosen once from the platform version (Win32s uses
// the INI file); the environment variable VARENLOK_SETTINGS=ini asks for the INI file too, as the
// command line cannot (all of it is the operations-file path). Returns 1 for the registry.
int ChooseSettingsStore();

// The stored integer; missing (or of another type) gives -1, or with writeDefault the default is
// stored, read back and returned.
std::int32_t GetIntSetting(std::uint32_t sectionId, std::uint32_t keyId, std::int32_t defaultValue, int writeDefault);
// The stored string into buffer (at most size bytes with the NUL; a longer one is cut); nonzero when
// a value was read (INI: characters read; registry: bytes read with the NUL). A missing value is
// stored with the default and read back when writeDefault is set; without it the registry leaves
// the buffer as it was and the INI store empties it.
std::uint32_t GetStrSetting(std::uint32_t sectionId, std::uint32_t keyId, const char* defaultText, char* buffer,
                            std::uint32_t size, int writeDefault);
std::uint32_t GetStrSettingByName(std::uint32_t sectionId, const char* key, const char* defaultText, char* buffer,
                                  std::uint32_t size, int writeDefault);
int PutIntSetting(std::uint32_t sectionId, std::uint32_t keyId, std::int32_t value);
int PutStrSetting(std::uint32_t sectionId, std::uint32_t keyId, const char* text);
// A null key with a null text deletes every value of the section; a null text alone deletes the key.
int PutStrSettingByName(std::uint32_t sectionId, const char* key, const char* text);

// The root the registry store reads and writes under: 1 the machine (read only; the stock library
// list), 0 the current user (the default). Returns the previous root.
int SetSettingsRoot(int machine);
// The INI file: a file name alone lives in the config directory. Default: string 1001, else
// "VARENLOK.INI".
void SetSettingsFilePath(const char* path);
// The module whose string table names the sections and keys (a stock library sets its own);
// null is the program.
void SetSettingsModule(HINSTANCE module);

// Message box owned by the frame: text = string textId (at most 256 characters), caption = the
// application title (string 1002), exclamation icon, OK. Returns 1.
int ShowErrorMessage(std::uint32_t textId);
// Question box owned by the frame: caption = string titleId (at most 32 characters; 0 gives the
// system's default caption), text = string textId (at most 512 characters), the caller's buttons
// with the question icon in place of any icon the style had. Returns the pressed button's id.
int AskMessage(std::uint32_t titleId, std::uint32_t textId, std::uint32_t style);

// Back to the state before ChooseSettingsStore (tests).
void ResetSettingsStoreForTest();
