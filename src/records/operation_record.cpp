// The document's operation and tool lists, the tool bar's current tool and the stock's stand-in
// node: defined beside the operation record so that the model and the document share one copy.
#include "records/operation_record.h"

List* OperationList = nullptr;
List* ToolList = nullptr;
ToolRecord CurrentTool = {};
ListNode StockSelection = {nullptr, nullptr, nullptr};
