// The settings layer's one reset for tests, over the resets of its modules, so that a fixture makes
// one call per layer rather than one per module.
#include "settings/settings_reset.h"

#include "platform/msgbox.h"
#include "settings/colors.h"
#include "settings/directories.h"
#include "settings/display.h"
#include "settings/dxf_options.h"
#include "settings/environment.h"
#include "settings/settings_links.h"
#include "settings/store.h"

void ResetSettingsForTest() {
  ResetSettingsStoreForTest();
  ResetEnvironmentForTest();
  ResetDisplayForTest();
  ResetColorsForTest();
  ResetDxfOptionsForTest();
  ResetDirectoriesForTest();
  ResetMessageBoxesForTest();
  gSettingsLinks = {};
}
