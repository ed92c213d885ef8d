// The reference solver's view of one operation disappearing: who refers to it, and clearing them.
#pragma once
#include "kernel/list.h"

// With clear 0: true at the first operation or stock dimension that refers to the node. With
// clear 1: those references are cleared (stock blocks back to their defaults).
bool ClearReferencesTo(List* operations, ListNode* node, int clear);
