// The frame state: the process-wide values every window of the program reads (the frame and its
// children, the view, fold and prompt state, the open document's names), with the frame's ids.
#pragma once
#include <cstdint>
#include <string>

#include "platform/accel.h"
#include "platform/filetime.h"
#include "platform/types.h"
#include "platform/window.h"
#include "resources/message_ids.h"

// Command ids of the frame's menus and accelerators.
enum FrameCommand : UINT {
  kCmdNextOperation = 173,
  kCmdPreviousOperation = 174,
  kCmdExportFirst = 180,
  kCmdExportLast = 182,
  kCmdFirstPost = 183,
  kCmdSequence = 213,
  kCmdFindOperation = 215,
  kCmdAutoRebuild = 220,
  kCmdSingleStep = 228,
  kCmdNew = 1050,
  kCmdOpen = 1100,
  kCmdClose = 1150,
  kCmdSave = 1200,
  kCmdSaveAs = 1250,
  kCmdPageSetup = 1300,
  kCmdPrint = 1350,
  kCmdPrintSetup = 1400,
  kCmdMessageList = 1451,
  kCmdExit = 1600,
  kCmdRecentFirst = 1800,
  kCmdRecentLast = 1804,
  kCmdUndoItem = 2050,
  kCmdRedoItem = 2100,
  kCmdCutItem = 2200,
  kCmdCopyItem = 2250,
  kCmdPasteItem = 2300,
  kCmdDelete = 2350,
  kCmdModifyOperation = 2450,
  kCmdMarkPrimary = 2505,
  kCmdMarkAlternate = 2510,
  kCmdClearReferences = 2550,
  kCmdStock = 2600,
  kCmdDocumentInfo = 2650,
  kCmdViewFirst = 3001,  // 3001 + view index: isometric, top, front, right, bottom, back, left, custom
  kCmdViewTop = 3002,
  kCmdViewCustom = 3008,
  kCmdCustomViewpoint = 3100,
  kCmdZoomWindow = 3205,
  kCmdZoomPrevious = 3210,
  kCmdZoomToFit = 3215,
  kCmdZoomIn = 3220,
  kCmdZoomOut = 3225,
  kCmdBrake = 4105,
  kCmdDrill = 4110,
  kCmdPunch = 4115,
  kCmdSelectTool = 4200,
  kCmdDeselectTool = 4250,
  kCmdPatternSingle = 4305,
  kCmdPatternArray = 4320,
  kCmdAddOperation = 4400,
  kCmdFold = 4500,
  kCmdRebuildNow = 4550,
  kCmdWatchConstruction = 4560,
  kCmdOperationFilters = 4600,
  kCmdEnvironment = 6050,
  kCmdDisplay = 6100,
  kCmdDirectories = 6150,
  kCmdDxfOutput = 6200,
  kCmdFabricator = 6250,
  kCmdCascade = 7050,
  kCmdTile = 7100,
  kCmdOperationsReport = 7150,
  kCmdCostReport = 7200,
  kCmdMechanicalReport = 7250,
  kCmdShopPattern = 7300,
  kCmdDesign = 7350,
  kCmdHelpContents = 8050,
  kCmdHelpSearch = 8100,
  kCmdHelpOverview = 8150,
  kCmdHelpIndex = 8200,
  kCmdHelpContext = 8250,
  kCmdAbout = 8300,
};

struct FrameState {
  HINSTANCE appInstance;
  HWND frameWindow;
  HWND mdiClientWindow;
  HWND toolBarWindow, statusBarWindow;  // made by the tool bar's module; none until it exists
  HWND messageListWindow;
  HWND activePartView;  // set by the part view's creation, cleared by CloseDocument
  std::uint32_t appActive;
  std::uint16_t promptMode;
  int currentViewIndex;
  int unfolded;
  int shopPatternMode;
  int savedViewIndex, savedUnfolded;
  std::uint32_t currentStockLibraryId;
  HMODULE stockLibraryModule;
  std::uint32_t currentMachineCommand;
  std::uint32_t currentMachineKind;
  std::uint32_t documentSaved;
  // The document's names: any length (a Linux path is long); the Part's 128 bytes bound nothing here.
  std::string documentTitle;
  std::string documentPath;
  std::string documentCaption;
  FILETIME documentFileTime;
  int helpContextId;
  int savedHelpContextId;
  WINDOWPLACEMENT framePlacement;
  HWND windowUnderCursor;
  HACCEL frameAccelerators;
  std::string programDirectory;  // with its trailing separator
  std::string helpFilePath;
  std::string settingsFilePath;
  std::string foldMenuText, unfoldMenuText;
  std::string untitledText;
  HCURSOR arrowCursor, waitCursor;
  UINT msgMinimized, msgRestored, msgQuit;  // "VarenlokMinimized", "VarenlokRestored", "VarenlokQuit"
  std::string frameTitle, frameClass;
  char productName[10];
  char productVersion[32];
};
extern FrameState gFrame;
void FrameStateReset();  // the initial values of every field (tests and start-up)

// Whether a part is open (the stock record's "specified" bit).
bool DocumentIsOpen();
