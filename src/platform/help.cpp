// WinHelp without a help engine: the message a user sees when the help file is missing.
// Captioned "Help" with the exclamation icon, as a missing help file is reported.
#include "platform/help.h"

#include <string>

#include "platform/msgbox.h"

BOOL WinHelp(HWND owner, const char* helpFile, UINT command, std::uintptr_t /*data*/) {
  if (command == HELP_QUIT) return TRUE;
  std::string name = helpFile != nullptr && helpFile[0] != '\0' ? helpFile : "VARENLOK.HLP";
  std::size_t cut = name.find_last_of("/\\");
  if (cut != std::string::npos) name = name.substr(cut + 1);
  std::string text = "The help file " + name + " is not available on this system.";
  MessageBox(owner, text.c_str(), "Help", MB_OK | MB_ICONEXCLAMATION);
  return FALSE;
}
