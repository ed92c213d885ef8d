// A second, private copy of the settings store code (built with hidden symbols), as a stock library
// carries one: the tests load it beside the layer's own copy and check that both agree at once.
#include "platform/profile.h"
#include "platform/registry.h"
#include "platform/settings_files.h"
#include "store_copy_api.h"

extern "C" __attribute__((visibility("default"))) const StoreCopyApi* VlStoreCopyApi() {
  static const StoreCopyApi api = {SetSettingsDirectory, RegCreateKeyEx, RegQueryValueEx,          RegSetValueEx,
                                   RegCloseKey,          GetPrivateProfileString, WritePrivateProfileString};
  return &api;
}
