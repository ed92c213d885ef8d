// The PATTERN dialog: a grid's counts and spacings along U and V, each axis by count, by spacing
// or by both (then the extent follows), and ModifyPattern, which runs it on an operation's pattern.
#pragma once
#include "document/pattern.h"
#include "platform/types.h"

// Control ids.
constexpr int kPatUByCount = 1094;
constexpr int kPatUBySpacing = 1095;
constexpr int kPatUBoth = 1096;
constexpr int kPatUCount = 1100;
constexpr int kPatUSpacing = 1101;
constexpr int kPatUCountLabel = 1102;
constexpr int kPatUSpacingLabel = 1103;
constexpr int kPatVByCount = 1104;
constexpr int kPatVBySpacing = 1105;
constexpr int kPatVBoth = 1106;
constexpr int kPatVCountLabel = 1107;
constexpr int kPatVCount = 1108;
constexpr int kPatVSpacingLabel = 1109;
constexpr int kPatVSpacing = 1110;
constexpr int kPatternHelpTopic = 41;
constexpr unsigned kPatternDialogMaxCount = 200;  // what a count field takes

// What the dialog works on: the extent (signed lengths along U and V, inches), the pattern, and
// whether the count-and-spacing modes may be chosen. On OK both come back as confirmed.
struct PatternDialogParam {
  Vec2 extent;
  PatternSpec pattern;
  int countAndSpacing;
};

// Runs PATTERN (owner: the part view, else the frame); 1 on OK, 0 on Cancel.
int RunPatternDialog(PatternDialogParam* param);
LRESULT PatternMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
// The first field the user can edit whose text is bad (a count that is not a whole number 1 to
// 200; a spacing that is not a number, or that by spacing gives a count above 200); 0 when all are good.
int ValidatePatternFields(HWND dialog);
// Runs PATTERN on the placement's pattern, the extent taken from its counts and spacings; the
// count-and-spacing modes only when `offset` is given. On OK the placement's pattern is replaced
// and the new extent, when asked for, becomes a 3-D offset in the pattern's plane. 1 when confirmed.
int ModifyPattern(PlacementRecord* placement, Vec3* offset);
