// What undo, the selection, the clipboard and the rebuild call in the frame and the part view above
// the document, registered by those layers at start-up; a null entry is skipped.
#pragma once
#include "records/placement_record.h"
#include "platform/types.h"

// Frame command ids that the document greys and enables.
enum : UINT {
  kCmdUndo = 2050,
  kCmdRedo = 2100,
  kCmdCut = 2200,
  kCmdCopy = 2250,
  kCmdPaste = 2300,
};

// The frame window is the settings' entry (settings/settings_links.h).
struct EditLinks {
  // Greys (0) or enables (1) a command of the frame's menu.
  void (*enableCommand)(UINT id, int enable);
  // The part view starts placing the operations of the paste list; 1 when there was something.
  int (*beginPlacingSelection)();
  // The automatic reference of one axis of a pasted point, chosen anew from where it lies.
  int (*setPointReferences)(PlacementRecord* record, int pointIndex, int axis);
};
extern EditLinks gEditLinks;

inline void EnableEditCommand(UINT id, int enable) {
  if (gEditLinks.enableCommand) gEditLinks.enableCommand(id, enable);
}
