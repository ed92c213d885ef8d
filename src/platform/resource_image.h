// Embedded images decoded for the layer's bitmaps, icons and cursors. Internal (includes Qt).
// Every image returned owns its pixels, so it outlives the module it came from.
#pragma once
#include <QImage>
#include <QPoint>

#include "platform/resource.h"

// The module's image `name` (a name or MAKEINTRESOURCE id) of `kind`, as 32-bit ARGB with the
// file's alpha (bitmaps opaque); null when the module has no such resource or it does not decode.
// For a cursor, *hotSpot receives the hot spot stored in the file.
QImage ResourceImage(HINSTANCE module, LPCSTR name, ResourceKind kind, QPoint* hotSpot = nullptr);
