// What every dialog shares: the control-colour answer (transparent text on the button face) and
// the rejection of a bad field.
#pragma once
#include "platform/types.h"

// Sets the text background to transparent and returns the button-face brush, made on the first
// call and kept for the rest of the run.
HBRUSH DialogCtlColor(HDC dc);
