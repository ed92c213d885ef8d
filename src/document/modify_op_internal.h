// Modify Operation's working state, shared by its set-up and commands and by its value fields:
// the copies it edits, the point shown, the bend vector and the held dimensions.
#pragma once
#include <cmath>
#include <cstdint>

#include "document/op_dialogs.h"
#include "document/placement.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/window.h"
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

// Each axis's controls.
struct ModifyAxisIds {
  int absolute, edge, centred, reference, ownStart, alternate;
  int group, value, label, options, offset, hold;
};
extern const ModifyAxisIds kModifyAxes[2];

inline PlacementPoint* Point() { return PlacementPointOf(&gModOp.work, gModOp.point); }
inline bool BeingAdded() { return gModOp.node && gModOp.node == OperationBeingAdded(); }
inline unsigned ShapeClass(const ToolRecord* t) { return (t->tool.shapeWord >> 24) & 0xF; }
inline bool Checked(HWND dlg, int id) { return IsDlgButtonChecked(dlg, id) == BST_CHECKED; }
inline void Enable(HWND dlg, int id, bool on) { EnableWindow(GetDlgItem(dlg, id), on ? TRUE : FALSE); }
inline double& VecAxis(Vec3& v, int axis) { return axis == 0 ? v.x : axis == 1 ? v.y : v.z; }
// Whether a rotation is a quarter turn, tested on its value reduced into (-180, 180].
inline bool QuarterTurn(double degrees) {
  const double r = std::fabs(ReduceRotation(degrees));
  return IsZero(r) || IsZero(r - 90.0) || IsZero(r - 180.0);
}

// The set-up: the title, the captions, each axis's radio and buttons by its kind, the offset
// buttons; SetupModifyDialog for the current point (0 when the user cancelled the conflict question).
void SetItemString(HWND dialog, int id, int stringId);
void SetTitle(HWND dialog);
void ShowCaptions(HWND dialog);
void ShowAxisKind(HWND dialog, int axis);
void UpdateOffsetButtons(HWND dialog);
int SetupModifyDialog(HWND dialog, bool conflictCheck);

// The value fields: shown from the working copy; read back (1 when the point moved).
void ShowAxisValue(HWND dialog, int axis);
void ShowBothValues(HWND dialog);
int ReadAxisField(HWND dialog, int axis);
int ReadBothFields(HWND dialog);
bool Metric();
