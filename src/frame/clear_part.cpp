// Discarding the whole part: what opening another file, File/New and closing leave behind is an
// empty document with nothing selected, hovered or marked, and ids from the first again.
#include <cstring>

#include "document/doc_header.h"
#include "document/operation_list.h"
#include "document/placement.h"
#include "document/rebuild.h"
#include "document/selection.h"
#include "document/tool_list.h"
#include "document/undo.h"
#include "frame/frame.h"
#include "frame/frame_state.h"
#include "model/part_model.h"
#include "view/view_setup.h"

void ClearPart() {
  ClearSelection();
  FreeModel();
  ReleaseViewCamera();
  FreeNotes();
  gFrame.promptMode = kPromptNoPart;
  ClearUndoHistory();
  FreeToolList();
  StampToolRecord(&CurrentTool, 1);
  if (OperationList != nullptr) ListFreeWith(OperationList, FreeOperation);
  OperationList = nullptr;
  // The id counter, the first brake, the origin operation, and the hover and reference marks that
  // would otherwise still point into the freed operations.
  OperationListStateReset();
  gRebuild.state = RebuildIdle;
  gRebuild.resumeNode = nullptr;
  gStock.flags &= ~StockSpecified;
  SetUserOrigin(nullptr);
  ClearOperationFilters();
  NewDocumentHeader();
  std::uint16_t revision = 0;
  std::memcpy(&revision, gDocumentHeader.revision, sizeof revision);
  NewDocumentInfo(revision);
}
