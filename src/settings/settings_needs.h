// What the settings layer needs from the layers above it: the one link record, gSettingsLinks
// (settings_links.h). The frame fills its entries at start-up, in its one wiring file.
#pragma once
#include "settings/settings_links.h"
