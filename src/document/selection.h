// The selection of operations (in selection order, not owned) that Cut, Copy and Delete act on.
#pragma once
#include "kernel/list.h"

struct OperationRecord;

int SelectOperation(ListNode* node);    // 1 when added; the stock and a selected one are refused
int DeselectOperation(ListNode* node);  // 1 when removed
bool IsNodeSelected(const ListNode* node);
bool IsOperationRecordSelected(const OperationRecord* op);
void ClearSelection();
// The selected operations in selection order: start with a null cursor; null at the end.
OperationRecord* NextSelectedOperation(ListNode** cursor);
