// What the model calls in the part view above it, registered by the view at start-up; a null
// entry is skipped, so the model works on its own (and in tests).
#pragma once
#include <cstdint>

#include "kernel/list.h"
#include "kernel/vec.h"
#include "platform/types.h"

struct ModelViewLinks {
  // The current view's normal (towards the eye); 0 when no view is set up.
  int (*viewNormal)(Vec3* out);
  // The pixel rectangle of the faces of an operation (an id below 100: of every face); 0 when no
  // face matched or the view shows none.
  int (*operationScreenRect)(std::uint32_t id, RECT* out);
  // The frame's unfolded flag: bends only split the sheet, nothing is folded.
  int (*unfolded)();
  // A model point to a pixel of the part view's client; 0 when no view is set up.
  int (*modelToView)(const Vec3* p, POINT* out);
  // A point of the window's client from device to its display context's logical units.
  void (*deviceToLogical)(HWND window, POINT* p);
  // The hovered stock face's highlight moves to the face's node (null: erased only); the hovered
  // operation's highlight is erased and the hovered operation forgotten.
  void (*faceHighlight)(HWND window, ListNode* faceNode);
  void (*clearOperationHover)(HWND window);
};
extern ModelViewLinks gModelViewLinks;
