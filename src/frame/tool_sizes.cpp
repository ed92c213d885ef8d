// The sizes of a tool (the tool bar's size list, Select Tool's list, Substitute Tool's list) and the
// brake angles, and a chosen size stamped into a tool record with its outline rebuilt.
#include <cstdio>
#include <cstring>
#include <strings.h>

#include "document/fabricator.h"
#include "document/tool_list.h"
#include "document/tool_size_text.h"
#include "frame/tool_bar.h"
#include "frame/tool_bar_frame_links.h"
#include "kernel/curve3d.h"
#include "model/tool_outline.h"
#include "platform/controls.h"
#include "platform/resource.h"
#include "platform/window.h"
#include "records/operation_record.h"
#include "settings/environment.h"

namespace {

// Lists the sizes of a tool in a list box or combo box and stamps a chosen one into a tool record.
// Each line carries the index of its size as item data, and the size is read again by that index
// when it is chosen, so the line's place and text don't matter. The brake angle list works alike,
// with the degrees as item data, which GetBrakeAngle turns into radians.
constexpr UINT kStrHem = 25002;
constexpr double kDegreesToRadians = 0.0174532925199433;

// The messages of a list box or of a combo box, told apart by the class name.
struct ListMessages {
  // MessagesOf fills these by position, so a change of order here must be made in both of its
  // lists.
  UINT reset, add, setData, getData, find, setSel, getSel;
};
ListMessages MessagesOf(HWND box) {
  char name[32] = "";
  GetClassName(box, name, sizeof name);
  // Window class names ignore case, hence the comparison; any class other than the combo box is
  // treated as a list box.
  if (strcasecmp(name, kComboBoxClass) == 0)
    return {CB_RESETCONTENT, CB_ADDSTRING, CB_SETITEMDATA, CB_GETITEMDATA, CB_FINDSTRING, CB_SETCURSEL, CB_GETCURSEL};
  return {LB_RESETCONTENT, LB_ADDSTRING, LB_SETITEMDATA, LB_GETITEMDATA, LB_FINDSTRING, LB_SETCURSEL, LB_GETCURSEL};
}

bool ReadSizeEntry(std::uint32_t toolCode, std::uint32_t index, FabricatorToolSize* out) {
  if (!SelectFabTool(toolCode)) return false;
  const bool read = ReadFabToolSize(index, out) != 0;
  // Every successful SelectFabTool is paired with a close, also when the read failed; after a
  // failed select there is nothing to close.
  CloseFabToolSizes();
  return read;
}

// The record takes the size as a new tool: a new id, the current machine, no rotation, the
// placement direction and its outline built again.
void StampSize(ToolRecord* tool, const FabricatorToolSize& entry) {
  StampToolRecord(tool, 1);
  tool->machineKind = CurrentMachineKind();
  tool->rotation = 0.0;
  GetToolPlacementDirection(&tool->direction);
  // The size has to be in the record before the outline is built from it. A record other than
  // CurrentTool owns its outline, so the old curve is freed before the new one replaces it.
  tool->size = entry;
  if (tool == &CurrentTool) {
    RebuildCurrentToolOutline();
  } else {
    CurveFree(tool->outline);
    tool->outline = BuildToolOutline(tool, nullptr, nullptr, nullptr);
  }
}

}  // namespace

// A missing combo gives -1, the same as CB_ERR for no selection, so callers need only test for a
// negative result.
int GetComboSelection(HWND combo) { return combo ? static_cast<int>(SendMessage(combo, CB_GETCURSEL, 0, 0)) : -1; }

// With makeCurrent the first size is selected and stamped into the tool; without it the tool is
// left as it is and the line matching its present size is selected. Returns 1 when a line was
// selected, else 0 with -1 in selection.
int FillToolSizeList(HWND box, ToolRecord* tool, int* selection, int makeCurrent) {
  if (selection) *selection = -1;
  if (!box || !tool) return 0;
  const ListMessages m = MessagesOf(box);
  SendMessage(box, m.reset, 0, 0);
  EnableWindow(box, TRUE);
  const int units = GetUnits();
  if (SelectFabTool(tool->toolCode)) {
    FabricatorToolSize entry{};
    for (std::uint32_t i = 0; ReadFabToolSize(i, &entry); ++i) {
      const LRESULT line = SendMessage(box, m.add, 0, reinterpret_cast<LPARAM>(ToolSizeEntryText(&tool->tool, units, &entry)));
      // A negative result means the line was not added, so there is nothing to attach the index
      // to.
      if (line >= 0) SendMessage(box, m.setData, static_cast<WPARAM>(line), static_cast<LPARAM>(i));
    }
    CloseFabToolSizes();
  }
  int chosen = -1;
  if (!makeCurrent) {
    char present[128];
    std::snprintf(present, sizeof present, "%s", ToolSizeEntryText(&tool->tool, units, &tool->size));
    // Searches from the first line, as -1 asks, for one that begins with the text; no match gives
    // a negative result and no line is selected.
    chosen = static_cast<int>(SendMessage(box, m.find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(present)));
  }
  if (makeCurrent && chosen < 0) chosen = 0;
  if (chosen >= 0) {
    const LRESULT index = SendMessage(box, m.getData, static_cast<WPARAM>(chosen), 0);
    FabricatorToolSize entry{};
    if (index >= 0 && ReadSizeEntry(tool->toolCode, static_cast<std::uint32_t>(index), &entry)) {
      if (makeCurrent) StampSize(tool, entry);
    } else {
      chosen = -1;  // an empty list: nothing to choose
    }
  }
  SendMessage(box, m.setSel, static_cast<WPARAM>(chosen), 0);
  // The box takes the focus; for a press on the tool bar, ToolBarCommand gives it back to the
  // document window afterwards.
  SetFocus(box);
  if (selection) *selection = chosen;
  return chosen >= 0;
}

// Works for a list box as well, since the messages follow the class. No selection or an unreadable
// size leaves the tool unchanged.
void ApplyToolSize(HWND combo, int index, ToolRecord* tool) {
  if (!combo || !tool || index < 0) return;
  const ListMessages m = MessagesOf(combo);
  const LRESULT entryIndex = SendMessage(combo, m.getData, static_cast<WPARAM>(index), 0);
  FabricatorToolSize entry{};
  if (entryIndex >= 0 && ReadSizeEntry(tool->toolCode, static_cast<std::uint32_t>(entryIndex), &entry)) StampSize(tool, entry);
}

void FillBrakeAngleList(HWND combo, std::uint32_t toolCode) {
  if (!combo) return;
  SendMessage(combo, CB_RESETCONTENT, 0, 0);
  EnableWindow(combo, TRUE);
  char text[32];
  auto add = [combo](const char* line, int degrees) {
    const LRESULT at = SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
    if (at >= 0) SendMessage(combo, CB_SETITEMDATA, static_cast<WPARAM>(at), degrees);
  };
  // Codes 20400 and 20406 get ten angles, 15 to 150 in steps of 15, and 20400 also the hem, kept
  // as 180 degrees; other codes get 90 alone.
  if (toolCode == 20400 || toolCode == 20406) {
    for (int degrees = 15; degrees <= 150; degrees += 15) {
      std::snprintf(text, sizeof text, "%8.2f", static_cast<double>(degrees));
      add(text, degrees);
    }
    if (toolCode == 20400) {
      char hem[32] = "";
      LoadString(nullptr, kStrHem, hem, sizeof hem);
      add(hem, 180);
    }
  } else {
    std::snprintf(text, sizeof text, "%8.2f", 90.0);
    add(text, 90);
  }
  // The text must be formatted just as the lines are, since the search wants an exact match.
  // Searching by text finds 90 wherever it stands in the list.
  std::snprintf(text, sizeof text, "%8.2f", 90.0);
  const LRESULT ninety = SendMessage(combo, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(text));
  SendMessage(combo, CB_SETCURSEL, static_cast<WPARAM>(ninety), 0);
}

// Returns 0 and leaves the angle as it was when there is no list or no selected line, so callers
// can set a default first. A line of 45 degrees gives about 0.7854.
int GetBrakeAngle(double* angle) {
  const int line = GetComboSelection(gToolBar.angleCombo);
  if (line < 0) return 0;
  const LRESULT degrees = SendMessage(gToolBar.angleCombo, CB_GETITEMDATA, static_cast<WPARAM>(line), 0);
  *angle = static_cast<double>(degrees) * kDegreesToRadians;
  return 1;
}
