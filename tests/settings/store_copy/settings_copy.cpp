// A second copy of the settings store code, as a stock library compiles it in: its own store kind,
// root and module, over the layer's shared stores. The tests load it beside the program's copy.
#include "settings/store.h"
#include "settings_copy_api.h"


extern "C" __attribute__((visibility("default"))) const SettingsCopyApi* VlSettingsCopyApi() {
  static const SettingsCopyApi api = {ChooseSettingsStore, SetSettingsRoot, GetStrSettingByName, PutStrSettingByName,
                                      GetIntSetting};
  return &api;
}
