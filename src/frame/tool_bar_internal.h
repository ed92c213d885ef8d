// What the tool bar's files share among themselves: the frame's menu items, the buttons and lists
// made and destroyed, the command handling and the presses of buttons by message.
#pragma once
#include <cstdint>

#include "platform/controls.h"
#include "platform/types.h"

// Brake tools have codes 20400 to 20498: they take angles, not patterns.
inline bool IsBrakeCode(std::uint32_t code) { return code >= 20400 && code <= 20498; }

// Menu items of the frame's menu by command id; the Select Pattern popup by its position.
void EnableFrameCommand(UINT id, bool enable);
void CheckFrameCommand(UINT id, bool check);
void EnablePatternPopup(bool enable);
// The menu item of a machine or pattern button (0 when it has none).
UINT MenuItemOf(UINT buttonId);

HWND CreateToolBarButton(HWND parent, UINT id, int x);
HWND CreateToolBarCombo(HWND parent, UINT id, int x, int y, int width);
void EmptyCombo(HWND combo);
void DestroyCombos();
int CreateStockButtons(HWND toolBar);
void CreateMachineButtons(HWND toolBar);
int CreateToolButtons(UINT machineCommand, int x);
void PageToolButtons(UINT machineCommand, int x, std::uint32_t toolCode);
void DestroyToolButtons();
void CreatePatternButtons(int x);
void DestroyPatternButtons();
void BuildPartToolBar(HWND toolBar);
void DrawToolBarButton(const DRAWITEMSTRUCT* dis);

void ToolBarCommand(HWND toolBar, UINT id, UINT notification, HWND control);
// A press as the user makes it: focus, pushed, the command, released. Posted (menu commands) or
// sent at once (Select Tool's OK, whose size must follow the press).
void PressButton(HWND button, bool post);
