// What the document layer needs from the layers above it, one link record per file: the part view,
// frame, tool bar and status bar (gDocumentLinks), undo and the clipboard (gEditLinks), opening a
// part (gPartLinks) and the rebuild (gRebuildLinks). The frame fills them all in its wiring file.
#pragma once
#include "document/document_links.h"
#include "document/edit_links.h"
#include "document/part_links.h"
#include "document/rebuild_links.h"
