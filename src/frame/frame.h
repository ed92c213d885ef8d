// The frame window: its procedure, the command map with the view and fold state machine, the
// menus' states, opening and closing documents.
#pragma once
#include <cstddef>

#include "platform/dialog.h"
#include "platform/types.h"
#include "view/add_operation.h"

LRESULT WndProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// The frame's commands (WM_COMMAND): the command map. Returns 0, or the default frame processing's
// answer for an id the map does not hold.
LRESULT DoFrameCommand(HWND frame, WPARAM wParam, LPARAM lParam);
// The view, fold, Shop Pattern and Design commands.
void ChooseView(HWND frame, int index);
void ToggleFold(HWND frame);
void EnterShopPattern(HWND frame);
void EnterDesign(HWND frame);

// Documents. OpenDocument: with path null the Open dialog asks; 1 when a part was opened.
int OpenDocument(HWND owner, const char* path);
int QueryCloseDocument();  // 0 while a rebuild runs (after saying so)
int CloseDocument(HWND frame);
void CloseAllMdiChildren();
int SetDocumentSaved(int saved);
// ClearPart, which discards the whole part, is the adding module's.
std::uintptr_t OpenDialogHook(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// Menus.
void SetFrameMenu(HWND frame, int mainMenu);
void EnableSelectionCommands();
void SetFoldMenuItem(HMENU menu);  // item 4500: the fold text while unfolded, else the unfold text
void InitFrameMenuPopup(HWND frame, HMENU popup, int position);
void NoteMenuSelect(HWND frame, WPARAM wParam, LPARAM lParam);

// The title of a path: what follows its last "\" or "/", the whole path when it has neither.
const char* TitleOfPath(const char* path);
