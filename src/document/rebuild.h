// The rebuild driver and its message list: the model made anew from the operation list, watched or
// not, with its REBUILD dialog, the lines that name the operations which failed, and the filters.
#pragma once
#include <cstddef>
#include <cstdint>

#include "kernel/list.h"
#include "platform/message.h"
#include "platform/types.h"
#include "document/rebuild_links.h"
#include "resources/message_ids.h"

// Rebuild states.
enum : std::uint32_t {
  RebuildIdle = 0,
  RebuildPaused = 1,
  RebuildRunning = 2,
  RebuildSingleStep = 3,
  RebuildCancelled = 99,
};

// Controls and ids.
inline constexpr int kMessageListId = 1451;
inline constexpr int kRebuildPause = 1228, kRebuildResume = 1229, kRebuildStep = 1230;
inline constexpr int kFilterPunch = 1171, kFilterDrill = 1172, kFilterBrake = 1173;
inline constexpr unsigned kFilterMaskBrake = 1, kFilterMaskDrill = 2, kFilterMaskPunch = 4;
inline constexpr std::uintptr_t kRebuildTimerId = 1;

struct RebuildState {
  std::uint32_t state;
  ListNode* resumeNode;  // where a cancelled rebuild goes on, or null
  HWND dialog;           // the REBUILD dialog; while it exists a rebuild runs
  std::uint32_t autoRebuild;
  unsigned filters;  // kFilterMask bits: machine kinds not performed
  HWND messageList;
  int linesAdded;        // message-list lines added by the rebuild under way
  int savedPrompt;       // prompt mode and cursor while the dialog exists
  HCURSOR savedCursor;
  HCURSOR waitCursor;
};
extern RebuildState gRebuild;
void RebuildStateReset();  // idle, Auto Rebuild on, no filters (tests); does not destroy windows

// The machining the rebuild performs on the model: 0 done, a message id for a failure that left the
// model unchanged, its negation for one after the model was changed. A null entry performs nothing.
struct Curve3D;
struct OperationRecord;
struct ToolRecord;
struct Vec3;
struct RebuildMachining {
  int (*punch)(Curve3D* outline, OperationRecord* op, const Vec3* direction);
  int (*drill)(Curve3D* outline, OperationRecord* op, const Vec3* direction);
  int (*brake)(ToolRecord* tool, Curve3D* outline, OperationRecord* op, double angle, std::uint32_t kFactor);
};
extern RebuildMachining gRebuildMachining;

// 1 when it ran; 0 when a rebuild already runs, Auto Rebuild is off without force, or the model
// cannot be made.
int RebuildModel(int solverFlag, int noWatching, int force);
int IsRebuilding();  // whether the REBUILD dialog exists
// While a rebuild runs: shows "Cannot perform this function while rebuilding..." and gives 1, so
// that the caller changes nothing. 0 otherwise.
int RefuseWhileRebuilding();
// A change of the operation list, the tools or the stock: a cancelled rebuild can no longer go on
// from where it stopped, so the next rebuild starts from the first operation.
void ForgetCancelledRebuild();
int GetAutoRebuild();
void SetAutoRebuild(int flag);

// Machine-kind filters.
void ClearOperationFilters();
int IsMachineFiltered(std::uint32_t machineKind);
unsigned DoOperationFilters(HWND owner);

// The message list: a list box docked under the MDI client; each line's item data is the
// operation id (0 for the stock).
int CreateMessageList(HWND frame, HINSTANCE instance);
void SizeMessageList(HWND frame);
void ShowMessageList();
void HideMessageList();
void ClearMessageList();
// node null: the stock. message: a string id (negative: the model was changed, string 10024).
int AddMessageListEntry(ListNode* node, int message, int code);
int FindMessageListEntry(std::uint32_t operationId);
// 1 when the operation's line was deleted; an emptied list is hidden.
int DeleteMessageListEntry(std::uint32_t operationId);
void SelectMessageListEntry();
// The text of a line (Windows-1252), "%s: %s %s".
void FormatMessageListLine(const char* name, int message, int code, char* out, std::size_t size);

// The rebuild's pump: every waiting message handled; the state after.
std::uint32_t PumpRebuildMessages();
LRESULT RebuildMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
LRESULT FiltersMsgProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam);
