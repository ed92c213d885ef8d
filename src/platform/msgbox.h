// Message boxes and beeps, shown over QMessageBox; texts and captions are Windows-1252.
// Tests script the answers (a hook, a queue of answers, or VARENLOK_AUTOANSWER) and read a log.
#pragma once
#include <cstddef>
#include <string>
#include <vector>

#include "platform/types.h"

// Buttons (low four bits of the type).
constexpr UINT MB_OK = 0x0;
constexpr UINT MB_OKCANCEL = 0x1;
constexpr UINT MB_ABORTRETRYIGNORE = 0x2;
constexpr UINT MB_YESNOCANCEL = 0x3;
constexpr UINT MB_YESNO = 0x4;
constexpr UINT MB_RETRYCANCEL = 0x5;
constexpr UINT MB_TYPEMASK = 0xF;
// Icons.
constexpr UINT MB_ICONHAND = 0x10;
constexpr UINT MB_ICONSTOP = MB_ICONHAND;
constexpr UINT MB_ICONERROR = MB_ICONHAND;
constexpr UINT MB_ICONQUESTION = 0x20;
constexpr UINT MB_ICONEXCLAMATION = 0x30;
constexpr UINT MB_ICONWARNING = MB_ICONEXCLAMATION;
constexpr UINT MB_ICONASTERISK = 0x40;
constexpr UINT MB_ICONINFORMATION = MB_ICONASTERISK;
constexpr UINT MB_ICONMASK = 0xF0;
// Default button.
constexpr UINT MB_DEFBUTTON1 = 0x000;
constexpr UINT MB_DEFBUTTON2 = 0x100;
constexpr UINT MB_DEFBUTTON3 = 0x200;
constexpr UINT MB_DEFMASK = 0xF00;
// Modality (every box is modal to the application here).
constexpr UINT MB_APPLMODAL = 0x0000;
constexpr UINT MB_SYSTEMMODAL = 0x1000;
constexpr UINT MB_TASKMODAL = 0x2000;

// Button ids: what MessageBox returns and what dialogs end with.
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// The caption shown when the caller gives none.
inline constexpr const char kDefaultMessageBoxCaption[] = "Error";

// Shows the box (owner may be null; caption null shows "Error") and returns the pressed
// button's id; 0 when the box could not be shown.
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);
// Beeps; type is the icon whose sound to play (0xFFFFFFFF: the plain beep). Always TRUE.
BOOL MessageBeep(UINT type);

// --- Test hooks -------------------------------------------------------------------------------
// A box as it would be shown: the caption is the one shown ("Error" for none).
struct MessageBoxCall {
  HWND owner;
  const char* text;
  const char* caption;
  UINT type;
  int defaultButton;  // the id that Enter would press
};
// Answers a box: the id of the button pressed. An id the box does not have, or 0, presses
// the default button.
using MessageBoxHook = int (*)(const MessageBoxCall& call, void* context);
void SetMessageBoxHook(MessageBoxHook hook, void* context);
// Queues answers for the next boxes, used in order; once used up, boxes press their default.
void ScriptMessageBoxAnswers(std::vector<int> answers);

// Every box and beep while a hook, a script or VARENLOK_AUTOANSWER answers for the user.
struct MessageBoxRecord {
  std::string text;     // Windows-1252, as given
  std::string caption;  // as shown
  UINT type;            // MessageBox type, or the beep type for a beep
  int answer;           // the id returned; 0 for a beep
  bool beep;
};
const std::vector<MessageBoxRecord>& MessageBoxLog();
// Removes hook, script and log.
void ResetMessageBoxesForTest();
