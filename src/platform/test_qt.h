// Test hooks that hand out Qt objects (for tests of the layer itself, which may use Qt).
#pragma once
#include <QImage>
#include <QWidget>

#include "platform/types.h"

QImage TestWindowImage(HWND hwnd);    // a copy of the retained surface
QWidget* TestWindowWidget(HWND hwnd);  // the widget that shows the window
