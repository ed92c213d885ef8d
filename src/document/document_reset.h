// The document layer's one reset for tests: snap, pattern, placement, the operation and tool lists'
// state, selection, marks, rebuild state, bend figures, the fabricator's tables and its link records
// back to their start-up state. The lists themselves are freed by their owners (ListFreeWith, FreeToolList).
#pragma once

void ResetDocumentForTest();
