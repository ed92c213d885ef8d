// The table of a second, private copy of the settings store code, loaded as a library by the tests.
// It stands for a stock library, which carries its own copy of the store in the same process.
#pragma once
#include "platform/types.h"

struct StoreCopyApi {
  void (*setSettingsDirectory)(const char* dir);
  LSTATUS (*regCreateKeyEx)(HKEY, const char*, DWORD, const char*, DWORD, DWORD, const void*, HKEY*, DWORD*);
  LSTATUS (*regQueryValueEx)(HKEY, const char*, DWORD*, DWORD*, BYTE*, DWORD*);
  LSTATUS (*regSetValueEx)(HKEY, const char*, DWORD, DWORD, const BYTE*, DWORD);
  LSTATUS (*regCloseKey)(HKEY);
  DWORD (*getPrivateProfileString)(const char*, const char*, const char*, char*, DWORD, const char*);
  BOOL (*writePrivateProfileString)(const char*, const char*, const char*, const char*);
};

extern "C" const StoreCopyApi* VlStoreCopyApi();
