// The dialogs under a real X server: one Qt application on the xcb platform for every case, and
// the test's own X connection for input and screenshots. Skipped (77) without an X server.
#include <gtest/gtest.h>

#include <QApplication>
#include <QStyleHints>
#include <cstdio>

#include "platform/app.h"
#include "x_session.h"

int main(int argc, char** argv) {
  ::testing::InitGoogleTest(&argc, argv);
  if (!xsession::Open()) {
    std::printf("no X server with XTEST: skipped\n");
    return 77;
  }
  PlatformInit(argc, argv);
  // A caret that does not blink, so that a screenshot always shows it.
  QGuiApplication::styleHints()->setCursorFlashTime(0);
  int result = RUN_ALL_TESTS();
  PlatformShutdown();
  xsession::Close();
  return result;
}
