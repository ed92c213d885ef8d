// Modify Operation's working state, shared by its set-up and commands and by its value fields:
// the copies it edits, the point shown, the bend vector and the held dimensions.
#pragma once
#include <cstdint>

#include "document/op_dialogs.h"
#include "records/placement_record.h"

struct ModifyOpState {
  ListNode* node;
  OperationRecord* op;
  bool hasPlacement;
  int point;  // 0 start, 1 end
  PlacementRecord work;
  ToolRecord tool;
  double brake[3];
  bool isBrake;
  ListNode* savedNodes[6];
  Vec3 position, bendVector, centre;
  ListNode* primary;    // the dialog's primary and alternate reference nodes of the point
  ListNode* alternate;
  ListNode* chosen;     // the node the reference radios use
  ListNode* originNode;
  bool changed[2], brakeChanged[2], toolChanged[2];
  bool twoPoint;
  DimensionMoveRecord move;
  PlacementPoint stockBlocks[3];
  char shownValue[2][32];  // what each value field showed: left as it is, the point stays
  int edgeMode[2];
};
extern ModifyOpState gModOp;

// The value fields: shown from the working copy; read back (1 when the point moved).
void ShowAxisValue(HWND dialog, int axis);
void ShowBothValues(HWND dialog);
int ReadAxisField(HWND dialog, int axis);
int ReadBothFields(HWND dialog);
bool Metric();
