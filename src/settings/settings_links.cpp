// What the settings code calls in the layers above it, registered by those layers at start-up.
// Empty until then: every caller skips a null entry.
#include "settings/settings_links.h"

SettingsLinks gSettingsLinks = {};
