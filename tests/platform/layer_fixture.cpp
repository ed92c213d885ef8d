// Shared pieces of the layer's tests (see layer_fixture.h).
#include "layer_fixture.h"

#include <QCoreApplication>
#include <cstdlib>
#include <string>

#include "platform/app.h"

namespace {

// Records what window procedures receive and lets a test answer in place of DefWindowProc. Every
// recording class shares one procedure, one log and one current answer, so a test tells its
// windows apart by the handle in each entry. The fixture resets all of this around each case.
Answer& CurrentAnswer() {
  static Answer answer;
  return answer;
}

}  // namespace

std::vector<Seen>& SeenLog() {
  static std::vector<Seen> log;
  return log;
}

void SetAnswer(Answer answer) { CurrentAnswer() = std::move(answer); }

LRESULT RecordingProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  SeenLog().push_back(Seen{hwnd, message, wParam, lParam});
  LRESULT result = 0;
  // The message is already logged at this point, so answered ones show up in the log too.
  if (CurrentAnswer() && CurrentAnswer()(hwnd, message, wParam, lParam, &result)) return result;
  return DefWindowProc(hwnd, message, wParam, lParam);
}

const char* RecordingClass(const char* name, UINT style, HBRUSH brush, int extra, HCURSOR cursor) {
  static std::vector<std::string> names;
  names.push_back(std::string("Rec") + name);
  WNDCLASS wc{};
  wc.style = style;
  wc.lpfnWndProc = RecordingProc;
  wc.cbWndExtra = extra;
  wc.hbrBackground = brush;
  wc.hCursor = cursor;
  wc.lpszClassName = names.back().c_str();
  RegisterClass(&wc);
  return names.back().c_str();
}

void Pump() {
  MSG msg;
  // The cap ends the loop even if handling a message keeps queuing another.
  for (int guard = 0; guard < 10000 && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE); ++guard) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

std::vector<Seen> SeenOf(UINT message) {
  std::vector<Seen> out;
  for (const Seen& s : SeenLog()) {
    if (s.message == message) out.push_back(s);
  }
  return out;
}

int IndexOf(UINT message, HWND hwnd) {
  for (std::size_t i = 0; i < SeenLog().size(); ++i) {
    if (SeenLog()[i].message == message && (hwnd == nullptr || SeenLog()[i].hwnd == hwnd)) return static_cast<int>(i);
  }
  return -1;
}

void LayerTest::SetUp() {
  // The layer starts with the first case that needs it (other cases test life without Qt).
  static bool started = false;
  if (!started) {
    static int argc = 1;
    static char name[] = "test_platform";
    static char* argv[] = {name, nullptr};
    // The final 0 keeps a Qt platform already chosen in the environment.
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    PlatformInit(argc, argv);
    started = true;
  }
  TestResetLayer();
  TestSetScreen(1024, 768, 96, 96);
  SeenLog().clear();
  SetAnswer(nullptr);
}

void LayerTest::TearDown() {
  // Dropped before the reset so that the test's answer is not consulted during it; the log is
  // cleared last to discard what the reset records.
  SetAnswer(nullptr);
  TestResetLayer();
  SeenLog().clear();
}
