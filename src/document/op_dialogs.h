// The dialogs that edit one operation: Modify Operation (also Add Operation), its name, finding
// one by name, the sequence, its properties, a reference's point and a brake's bend-radius offset.
#pragma once
#include <cstdint>

#include "document/operation_list.h"
#include "platform/types.h"

// Modify_Op's controls.
enum : int {
  kModName = 1104, kModSetOrigin = 1129, kModDatum = 1080,
  kModUniversal = 1054, kModLocal = 1055, kModRectangular = 1101, kModPolar = 1102,
  kModXGroup = 1106, kModYGroup = 1116,
  // X: absolute, nearest edge, centred, reference operation, start point, alternate operation.
  kModXAbsolute = 1107, kModXEdge = 1108, kModXCentred = 1109, kModXReference = 1110, kModXOwnStart = 1111,
  kModXAlternate = 1112,
  // Y: absolute, nearest edge, centred, reference operation, alternate operation, start point.
  kModYAbsolute = 1117, kModYEdge = 1118, kModYCentred = 1119, kModYReference = 1120, kModYAlternate = 1121,
  kModYOwnStart = 1122,
  kModXValue = 1114, kModXLabel = 1115, kModYValue = 1124, kModYLabel = 1125,
  kModXOptions = 1029, kModYOptions = 1030, kModXOffset = 1031, kModYOffset = 1032,
  kModXHold = 1039, kModYHold = 1040,
  kModEndpoint = 1126, kModStartpoint = 1127, kModProperties = 1128, kModPattern = 1131,
};
inline constexpr int kModifyHelpTopic = 51;
inline constexpr int kAddHelpTopic = 32;

// Op_Name, Find_Op, Modify_Sequence.
enum : int { kNameShown = 1199, kNameEdit = 1200, kFindEdit = 1208 };
enum : int { kSeqList = 1202, kSeqFind = 1224, kSeqUp = 1220, kSeqDown = 1221, kSeqDisable = 4, kSeqEnable = 6 };
inline constexpr int kSequenceHelpTopic = 29;

// Modify_Parms.
enum : int {
  kParmTool = 1201, kParmUses = 1206, kParmSize = 1204, kParmRotation = 1202, kParmSwap = 1226,
  kParmBendDown = 1219, kParmAngleLabel = 1209, kParmAngle = 1210, kParmHem = 1182, kParmReverse = 1218,
  kParmDefault = 1040, kParmKLabel = 1212, kParmK = 1213, kParmDeductionLabel = 1214, kParmDeduction = 1215,
  kParmAllowanceLabel = 1216, kParmAllowance = 1217,
};
inline constexpr int kPropertiesHelpTopic = 52;

// Modify_Options (the five reference points) and Modify_Offset (none, inside, outside radius).
enum : int { kOptStart = 1031, kOptCentre, kOptEnd, kOptInside, kOptOutside, kOptName = 1112 };
enum : int { kOffNone = 1035, kOffInside, kOffOutside };
inline constexpr int kOptionsHelpTopic = 55;
inline constexpr int kOffsetHelpTopic = 54;

// The operation names the name edits take: 15 characters and the NUL of PlacementRecord::name.
inline constexpr int kOperationNameLength = 15;

// What Modify_Parms works on; the flags come back after OK.
struct PropertiesBlock {
  ToolRecord* tool;  // the working copy
  std::uint32_t toolChanged;
  OperationRecord* op;
  PlacementRecord* placement;  // the working copy
  std::uint32_t brakeDataChanged;
  std::uint32_t pointsChanged;
  std::uint32_t swapped;
  std::uint32_t reversed;
  double* brakeData;  // the working copy of a brake's extra data (radius, allowance, thickness), or null
};

// What Modify_Options shows: the axis's code, the choices allowed (bit 0 start, 1 centre, 2 end,
// 3 inside radius, 4 outside radius) and the reference operation's name.
struct ReferenceOptionsBlock {
  std::uint16_t code;
  std::uint16_t mask;
  char name[16];
};

// Held dimensions: an axis detached from its reference keeps the operation where it is while its
// new relation is carried over to the stock's dimension along that axis, which resizes the stock
// when the user confirms at OK.
struct DimensionMoveEntry {
  std::uint32_t active;
  std::uint32_t stockChanged;
  std::uint16_t code;
  std::uint32_t id;
  double offset;
  double bendShift;
  double stockDelta;
};
struct DimensionMoveRecord {
  DimensionMoveEntry axis[3];
};
void BeginDimensionMove(DimensionMoveRecord* move, PlacementPoint stockBlocks[3]);
void DetachDimension(DimensionMoveRecord* move, PlacementRecord* record, int pointIndex, int axis);
int AttachDimension(DimensionMoveRecord* move, PlacementRecord* record, Vec3* bendVector, PlacementPoint stockBlocks[3],
                    int pointIndex, int axis, int stockUpdate);
int CommitDimensionMove(StockRecord* stock, DimensionMoveRecord* move, const PlacementPoint stockBlocks[3]);

// The dialog procedures.
LRESULT MODIFYOPMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OpNameMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FindOpMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT SequenceMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OpPropertiesMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT RefOptionsMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT OffsetMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);

// The entry points, each running its template over the frame. Results as the dialogs give them:
// Modify_Op 1 when the operation changed (or OK on one being added), 0 unchanged or Cancel, 2 Cancel
// to the conflict question;
// Op_Name 1 when the name changed; Find_Op 1 with *node the found operation (in: the current
// node, null or (ListNode*)-1); Modify_Sequence 1 when the order or a disabled flag changed;
// Modify_Parms 1 when the tool or the points changed; Modify_Options the new code or -1;
// Modify_Offset the new bend bits or -1.
int Modify_Op(ListNode* node);
int Op_Name(PlacementRecord* placement);
int Find_Op(ListNode** node);
int Modify_Sequence(ListNode* selected);
int Modify_Parms(PropertiesBlock* block);
int Modify_Options(ReferenceOptionsBlock* block);
int Modify_Offset(std::uint32_t bendBits);

// The Edit menu's launchers (the frame's commands 215, 2450 and 213, and Enter or a double click in
// the part view) on the selected operation. Find: 1 when found (it becomes the selected operation).
// Modify: a beep and 0 without a selected operation, else 1. Sequence: 1. A reported change marks
// the document modified and, when it reached the model, rebuilds it; else the window is redrawn.
int DoFindOperation(HWND window);
int DoModifyOperation(HWND window);
int DoModifySequence(HWND window);

// The operation that is being added (the add road sets it while its dialog runs and clears it
// with null): Modify_Op then reads "Add Operation", opens help topic 32 and records no undo entry.
void SetOperationBeingAdded(ListNode* node);
ListNode* OperationBeingAdded();

// Modify_Op's check of its fields: the name is not the origin name unless Set Part Origin is
// checked; the X value is one number (an angle in polar mode), the Y value one number. 1 when all
// pass; otherwise *bad (may be null) gets the first bad field.
int ValidateModifyOp(HWND dialog, const PlacementRecord* record, int pointIndex, int* bad = nullptr);

// The local-frame and polar choices of a point, as the dialog's radios (dialog) and as the
// Modify menu's items of the start (185, 195) or end point (198, 197) (menu); either may be null.
void EnableFrameChoices(const PlacementRecord* record, int pointIndex, HWND dialog, HMENU menu);

void OpDialogsReset();  // tests
