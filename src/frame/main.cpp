// The program's entry: the command line (every argument after the program's name, joined by single
// blanks) is the operations file to open; the rest of the start-up is WinMain's.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "frame/startup.h"
#include "platform/app.h"
#include "platform/window.h"

namespace {

// Without a display the window system's start would abort the process with a page of text.
bool DisplayMissing() {
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (platform != nullptr && *platform != '\0' && std::strncmp(platform, "xcb", 3) != 0 &&
      std::strncmp(platform, "wayland", 7) != 0)
    return false;  // a platform that needs no display (offscreen, say)
  const char* x = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  return (x == nullptr || *x == '\0') && (wayland == nullptr || *wayland == '\0');
}

}  // namespace

int main(int argc, char** argv) {
  if (DisplayMissing()) {
    std::fprintf(stderr, "varenlok: no display to show its windows on (set DISPLAY to an X server)\n");
    return 1;
  }
  PlatformInit(argc, argv);
  int code = WinMain(nullptr, nullptr, GetCommandLineArgs(), SW_SHOWDEFAULT);
  PlatformShutdown();
  return code;
}
