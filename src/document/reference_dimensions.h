// The references that place the highlighted operation (or the stock's length and width) shown as
// dimensions coloured by kind, and the selected operation's values for the status bar.
#pragma once
#include "document/dimension.h"
#include "records/document_records.h"
#include "records/operation_record.h"

// Builds and draws the dimensions of the node (the stock with stockFlag); for anything else the
// list is freed. 1.
int DrawSelectedDimensions(HDC dc, ListNode* node, int keepScreen, int stockFlag);
// Point p (0 start, 1 end) of the operation: 1 when at least one axis was built; values get the
// axis values (a polar point: its distance first).
int BuildReferenceDimensions(OperationRecord* op, int p, double values[2]);
int BuildStockDimensions(StockRecord* stock);  // 1
// The selected operation's start values, polar flag and name on the coordinate panes. 1.
int ShowSelectedPosition(ListNode* node);
