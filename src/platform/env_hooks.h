// Test hooks the environment switches on; each is inert while its variable is unset or empty.
//   VARENLOK_AUTOANSWER=<file>  every message box (and modal dialog) answers its default button
//                               at once and appends one line to <file> ("-" writes to stderr).
//   VARENLOK_MENULOG=<file>     every popup menu, as it opens, appends one line: its items as
//                               shown, " [grey]" after a greyed one, " [check]" after a checked one.
//   VARENLOK_PROGDIR=<dir>      the program's directory (GetModuleFileName(NULL) names a file
//                               in it), so report files land where a test wants them.
//   VARENLOK_MESSAGELOG=<file>  every message box shown to the user appends the same line as the
//                               auto-answer log once it is answered (the user's answer).
//   VARENLOK_PRINTKEY=1         Ctrl+P sends the active MDI child the print request (WM_USER),
//                               which no command of the program sends.
#pragma once

// True while VARENLOK_AUTOANSWER is set.
bool AutoAnswerEnabled();
// Appends "<kind>\t<title>\t<text>\t<answer>" to the auto-answer log; CR, LF, tab and backslash
// in title and text are written as \r, \n, \t and \\ so that each answer stays one line.
void AutoAnswerLog(const char* kind, const char* title, const char* text, int answer);
// Appends the same line to the VARENLOK_MESSAGELOG file, when it is set.
void MessageLog(const char* kind, const char* title, const char* text, int answer);
// True while VARENLOK_MENULOG is set; appends one line (escaped as above) to its file.
bool MenuLogEnabled();
void MenuLog(const char* line);
// True while VARENLOK_PRINTKEY is set.
bool PrintKeyEnabled();
// The directory of VARENLOK_PROGDIR, or null.
const char* ProgramDirOverride();
