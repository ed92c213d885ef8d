// The custom viewpoint: its two angles kept in the display settings, and the CUSTOM_VIEW dialog that
// types them, moves them with two scroll bars, takes them from the current view or applies them.
#pragma once
#include "platform/types.h"

constexpr int kCustomRotationField = 1152;
constexpr int kCustomElevationField = 1153;
constexpr int kCustomRotationBar = 1154;
constexpr int kCustomElevationBar = 1155;
constexpr int kCustomSetToCurrent = 1225;
constexpr int kCustomApply = 10;
constexpr int kCustomClose = 8;
constexpr unsigned kCustomViewCommand = 3008;  // the frame's View/Custom
constexpr unsigned kKeyCustomViewAngle = 1206;

// Reads "CustomViewAngle" (the default written when missing); a stored pair is used only when both
// numbers are there and finite. Writes the two angles "%6.4f %6.4f".
void LoadCustomViewAngle();
void SaveCustomViewAngle();

// The two fields' numbers (degrees) into the angles: the rotation reduced into [0, 2 pi), the
// typed elevation into [-90, 90] and stored as its polar angle 90 - e. Both texts must be valid.
void ReadCustomViewAngles(double rotationDegrees, double elevationDegrees);
// A scroll bar's new position in whole degrees from its code and thumb position, clamped to
// 0..limit (360 rotation, 180 elevation); the current value is rounded (fraction above .5 up).
int CustomScrollPosition(double currentDegrees, int code, int thumb, int limit);

// View/Custom Viewpoint: 1 after OK or Close (the frame then shows the custom view), 2 after Cancel.
int DoCustomViewpoint(HWND frame);
LRESULT CustomViewMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
