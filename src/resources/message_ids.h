// The ids of the program's strings that code names: messages, prompts and texts, one name for each,
// so that no call passes a bare number. Constants only: every folder may include this header.
#pragma once

// Start-up and memory.
inline constexpr int kWindowCreationText = 2;  // "Internal error:\nWindow creation failed!"
inline constexpr int kMemoryText = 3;          // "Memory could not be allocated."
inline constexpr int kReallocFailedText = 18;  // "Memory could not be re-allocated."

// The frame: its class and resource names, texts, messages and setting names.
inline constexpr int kClassRegistrationText = 1;   // "Internal error:\nClass registration failed"
inline constexpr int kCouldNotReadText = 6;        // "Could not read from file."
inline constexpr int kPostMissingText = 21;        // "Varenlok could not find the library file:\n\n"
inline constexpr int kOpenFilterText = 1000;       // "Operation Files(*.QXO)|*.qxo|All Files(*.*)|*.*|"
inline constexpr int kFrameClassText = 1003;       // "VARENLOK": the class, main menu and accelerators
inline constexpr int kUntitledText = 1004;         // "untitled"
inline constexpr int kHelpFileText = 1005;         // "VARENLOK.HLP"
inline constexpr int kLogoIconText = 1006;         // "QXLOGO"
inline constexpr int kReportIconText = 1007;       // "QXREPORT"
inline constexpr int kRecentKeyText = 1489;        // "File1": the last character is the slot's digit
inline constexpr int kMaximizeChildrenText = 1751; // "Maximize Children"
inline constexpr int kPlacementKeyText = 1752;     // "Varenlok": the frame's placement
inline constexpr int kPostKeyText = 1905;          // "Post", then the number
inline constexpr int kVendorKeyText = 1505;        // "Vendor": the fabricator's name and file
inline constexpr int kFoldText = 25000;            // "&Fold\tF5"
inline constexpr int kUnfoldText = 25001;          // "Un&fold\tF5"

// Settings and directories.
inline constexpr int kCreateDirectoryText = 22;  // "The directory:\n\n%s\n\ndoes not exist.  Do you want to create it?"
inline constexpr int kWarningText = 496;         // "Warning"
inline constexpr int kIniNameText = 1001;        // "VARENLOK.INI"
inline constexpr int kAppTitleText = 1002;       // "Varenlok"
inline constexpr int kInchesText = 1010;         // "inches"
inline constexpr int kMillimetresText = 1011;    // "mm"
inline constexpr int kLinearLabelText = 1031;    // "Linear (%s)"

// Files.
inline constexpr int kUnexpectedEntityText = 8;         // "Encountered unexpected entity: "
inline constexpr int kNotOperationsFileText = 9;        // "Not a Varenlok operations file."
inline constexpr int kReadingText = 91;                 // "Reading Operation File."
inline constexpr int kToolNotFoundText = 10012;         // "Operation tool record not found."
inline constexpr int kCannotFindFabricatorText = 10013; // "Cannot find the Fabricator: \n%s..."

// Operations and their placement.
inline constexpr int kOriginRedefinedText = 100;      // "Part origin has already been defined. ..."
inline constexpr int kOriginNameText = 998;           // "ORIGIN"
inline constexpr int kNameFormatText = 1024;          // "QX%5d"
inline constexpr int kReferencesClearedText = 10010;  // "References to deleted operation will be cleared. ..."
inline constexpr int kCircularReference = 10019;      // "Operation is part of a circular reference: "
inline constexpr int kCircularStockDimension = 10022; // "Stock dimension is part of a circular reference: "

// The view.
inline constexpr int kGridTooDenseText = 481;  // "Grid too dense to display."

// The part view's prompts: each id is also the interaction mode (the frame's prompt mode) that shows
// it. 58, 59 and 60 have no text. The select modes are 52, 57, 61, 63 and 67.
inline constexpr int kPromptNoPart = 50;              // "Select a stock type to begin a part."
inline constexpr int kPromptNoMachine = 51;           // "Select a machine."
inline constexpr int kPromptSelect = 52;              // "Select a tool."
inline constexpr int kPromptToolSize = 53;            // "Select a tool size."
inline constexpr int kPromptPositionOperation = 56;   // "Position the operation."
inline constexpr int kPromptModifyOperation = 57;     // "Modify the operation."
inline constexpr int kPromptZoomWindow = 58;          // (none) the zoom window's rubber band
inline constexpr int kPromptViewChanged = 59;         // (none) the view changed while placing
inline constexpr int kPromptRebuilding = 60;          // (none) a rebuild runs
inline constexpr int kPromptModifyDimension = 61;     // "Modify the dimension."
inline constexpr int kPromptDragDimension = 62;       // "Drop the dimension on a new reference."
inline constexpr int kPromptModifyStock = 63;         // "Modify the stock dimensions."
inline constexpr int kPromptSelectWindow = 64;        // "Drag selection window."
inline constexpr int kPromptEditDimension = 65;       // "Edit the dimension.  Press <esc> to abort."
inline constexpr int kPromptPlacePaste = 66;          // "Position the paste operation(s).  Hit [Esc] to cancel."
inline constexpr int kPromptDimensionArrow = 67;      // "Drag the dimension to a new reference."
inline constexpr int kPromptContextMenu = 68;         // "Choose a context menu item."
inline constexpr int kPromptOpeningPart = 99;         // (none) a part is being opened and rebuilt

// The machining's failures.
inline constexpr int kNoWorkText = 10001;            // "Operation performs no work on part."
inline constexpr int kOnEdgeText = 10003;            // "Tool outline is on an edge.\nMetal deformation will result."
inline constexpr int kBrakeClearanceText = 10004;    // "Brake clearance not maintained\nor incorrect brake length."
inline constexpr int kBrakeNoSurfaceText = 10005;    // "No surface found to bend."
inline constexpr int kBrakeUnevenText = 10006;       // "Uneven or multiple brake surface(s) found."
inline constexpr int kBrakeTiltedText = 10007;       // "Brake surface is tilted or curved."
inline constexpr int kBrakeNotBendableText = 10008;  // "A surface is not bendable."
inline constexpr int kBrakeRotateText = 10009;       // "Rotate tool 180°"
inline constexpr int kNoTapHoleText = 10016;         // "Could not tap.\nNo tap hole found."
inline constexpr int kTapHoleSmallText = 10017;      // "Could not tap.\nTap hole is too small."
inline constexpr int kTapHoleLargeText = 10018;      // "Could not tap.\nTap hole is too large."
inline constexpr int kBrakeTooThickText = 10020;     // "Material is too thick for the operation.\n..."
inline constexpr int kUnevenText = 10021;            // "Cannot perform punch operation.\nThe surface is uneven."
inline constexpr int kBrakeOpeningsText = 10100;     // "Too many internal openings\nfor brake operation."

// The rebuild.
inline constexpr int kMessageRebuilding = 10023;  // "Cannot perform this function while rebuilding..."
inline constexpr int kMessageCorrupted = 10024;   // "<Disabled> Gemoetry was corrupted..."
inline constexpr int kPerformingText = 20000;     // "Performing %-15s "
inline constexpr int kPunchingText = 20001;       // "Punching"
inline constexpr int kDrillingText = 20002;       // "Drilling"
inline constexpr int kBendingText = 20003;        // "Bending"
