// What the tool bar reads and calls of the frame beside it (its window, the MDI client, the prompt
// mode, the menu install and the placement feedback); the frame fills it, tests fill their own.
#pragma once
#include <cstdint>

#include "platform/types.h"

struct ToolBarFrameLinks {
  HWND (*frameWindow)();
  HWND (*mdiClientWindow)();
  int (*promptMode)();
  void (*setPromptMode)(int mode);
  // Installs the main menu (1) or the no-document menu (0).
  void (*setFrameMenu)(HWND frame, int mainMenu);
  // The help topic F1 opens: the tool bar sets 11 and the status bar 12 while the cursor is over them.
  void (*setHelpContextId)(int id);
  // Redraws the placement feedback after Select Tool (the part view's placing).
  void (*redrawPlacementFeedback)();
  // Placing or pasting ends here (the tool let go, another machine): the part view's outlines go.
  void (*endPlacing)();
};
extern ToolBarFrameLinks gToolBarFrame;

// Null-safe readers of the record.
HWND ToolBarFrame();
int ToolBarPromptMode();
void ToolBarSetPromptMode(int mode);
HWND TopmostMdiChild();

// The frame-state items the tool bar keeps (the frame's record holds them).
std::uint32_t& CurrentStockLibraryId();
HMODULE& StockLibraryModule();
std::uint32_t& CurrentMachineCommand();
std::uint32_t& CurrentMachineKind();
