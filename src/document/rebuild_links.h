// What the rebuild and its REBUILD dialog call above the document, registered by the frame and the
// part view at start-up; a null entry is skipped.
#pragma once
#include <cstdint>

#include "platform/message.h"
#include "platform/types.h"

struct RebuildLinks {
  // The frame's accelerators, then the MDI system accelerators; 1 when the message was taken.
  int (*translateFrameMessage)(MSG* msg);
  // The MDI client laid out again around the message list; the status bar's top in frame client units.
  void (*layoutClient)();
  int (*statusBarTop)();
  // The tool bar's pattern button choice (pattern button id - 21000), saved and restored around a rebuild.
  int (*patternChoice)();
  void (*setPatternChoice)(int choice);
  // The frame's prompt mode (the status-bar prompt's string id), read and set by the REBUILD dialog.
  void (*setPromptMode)(int mode);
  // The part view's marker rectangles marked stale while the model is being made (the image itself
  // is refreshed through gDocumentLinks.refreshPartImage).
  void (*setMarkersStale)(int stale);
  // The machine kind of the frame's current machine command, 0 when none.
  std::uint32_t (*currentMachineKind)();
};
extern RebuildLinks gRebuildLinks;
