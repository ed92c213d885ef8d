// What the document calls in the layers above it (part view, frame, tool bar, status bar), registered
// by those layers at start-up; a null entry is skipped, so the document works on its own. The frame
// window and the reports' refresh are the settings' entries (settings/settings_links.h).
#pragma once
#include "records/document_records.h"
#include "kernel/list.h"
#include "kernel/vec.h"
#include "platform/types.h"

struct DocumentLinks {
  // The part view: re-render the off-screen bitmap (with new marker rectangles when rectangles is
  // set) and repaint it when repaint is set.
  void (*refreshPartImage)(int repaint, int rectangles);
  // The part view's window, its viewing direction (towards the eye) and the current view index.
  HWND (*partViewWindow)();
  void (*viewDirection)(Vec3* out);
  int (*currentViewIndex)();
  // The camera: a model point in the part view's client (device) coordinates; 0 when off the view.
  int (*modelToClient)(const Vec3* point, POINT* out);
  // The part view's hover highlight moved from one operation (or the stock) to another.
  void (*hoverChanged)(ListNode* previous, ListNode* now);
  // The part view: copy the off-screen image over the whole client; draw an operation's (or the
  // stock's) highlight with its dimensions; the frame's prompt mode.
  void (*repaintFromImage)();
  void (*drawOperationHighlight)(HDC dc, ListNode* node);
  // The part view: draw the dimension list (mode 1) or clear the clip region (mode 0).
  int (*drawDimensions)(HDC dc, int mode);
  int (*promptMode)();
  // The frame: mark the document modified (0) or saved (1); update the selection commands.
  void (*setDocumentSaved)(int saved);
  void (*enableSelectionCommands)();
  // Edit/Mark Reference: Primary (2505) and Alternate (2510) checked, Clear References (2550) enabled.
  void (*updateMarkCommands)(int primaryChecked, int alternateChecked, int clearEnabled);
  // The tool bar: choose an operation's tool; forget the remembered tool ids.
  void (*chooseToolOnToolBar)(const ToolRecord* tool);
  void (*forgetToolBarToolIds)();
  // The status bar: set a pane's text (at most its width) and repaint the pane.
  void (*setStatusPane)(int pane, const char* text);
  // The product name and version read from the version resource at start-up.
  const char* productName;
  const char* productVersion;
};

extern DocumentLinks gDocumentLinks;
