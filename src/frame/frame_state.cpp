// The frame state's one record and its reset.
#include "frame/frame_state.h"

#include "records/document_records.h"

// Holds the one frame state and restores its starting values; the stock record says whether a part
// is open.
FrameState gFrame;

void FrameStateReset() {
  gFrame = FrameState{};
  gFrame.promptMode = kPromptNoPart;
  gFrame.documentSaved = 1;
  gFrame.documentTitle = "untitled";
  // Marks that no context is saved.
  gFrame.savedHelpContextId = -1;
  gFrame.framePlacement.length = sizeof(WINDOWPLACEMENT);
}

bool DocumentIsOpen() { return (gStock.flags & StockSpecified) != 0; }
