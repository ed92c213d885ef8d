// The test's own connection to the real X server: keys and clicks sent through XTEST, the screen
// read back, and what the window manager says of a window (its title, frame and allowed actions).
#pragma once
#include <QImage>
#include <QRect>
#include <string>
#include <vector>

#include <cstdint>

namespace xsession {

bool Open();  // false when there is no X server or it lacks XTEST
void Close();

// Real input through the server, to whatever window has the X focus or lies under the pointer.
void Key(std::uint32_t keysym);            // press and release
void Type(const std::string& text);        // lower-case letters, digits, '-', '.', '/'
void MoveTo(int x, int y);
void Button(bool down);                    // the left button
void Flush();

// The whole screen as the server holds it.
QImage Screen();

// A window's title as the window manager shows it (_NET_WM_NAME, else WM_NAME).
std::string Title(std::uint32_t window);
// The window manager's frame around a client window: the root's child that holds it, in root
// coordinates (the client's own rectangle when nothing is around it).
QRect FrameOf(std::uint32_t window);
QRect Geometry(std::uint32_t window);  // the client window in root coordinates
// The names of the actions the window manager allows on the window (_NET_WM_ALLOWED_ACTIONS).
std::vector<std::string> AllowedActions(std::uint32_t window);
// What the program asks of the window manager (_MOTIF_WM_HINTS): the functions and decorations
// words, or -1 where the hint does not set them.
struct MotifHints {
  long functions = -1;
  long decorations = -1;
};
MotifHints Motif(std::uint32_t window);
// The window manager's own window, when one runs (_NET_SUPPORTING_WM_CHECK).
bool WindowManagerRuns();

}  // namespace xsession
