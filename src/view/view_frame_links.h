// What the part view needs of the frame above it (the frame's state, its windows, its menus and
// commands), filled by the frame at start-up; a null entry is skipped or read as its default.
#pragma once
#include "platform/types.h"

struct ViewFrameLinks {
  // The interaction mode: the frame's prompt mode (the prompt's string id).
  int (*promptMode)();
  void (*setPromptMode)(int mode);
  // The frame's windows: the frame, its MDI client, the tool bar and status bar (null: none).
  HWND (*frameWindow)();
  HWND (*mdiClientWindow)();
  void (*setMdiClientWindow)(HWND client);  // the MDI client made at the frame's creation
  HWND (*toolBarWindow)();
  HWND (*statusBarWindow)();
  // The part view records itself as the frame's active part view (null when it goes).
  void (*setActivePartView)(HWND view);
  // Whether a document is open, and the frame's view state that every render is framed by.
  int (*documentOpen)();
  int (*currentViewIndex)();
  int (*unfolded)();
  int (*shopPatternMode)();
  // Whether the application is the active one (a click into an inactive one only activates).
  int (*applicationActive)();
  // "Maximize Children": part views open maximised (default on).
  int (*maximizeChildren)();
};
extern ViewFrameLinks gViewFrameLinks;
void ViewFrameLinksReset();  // all entries null (tests)
