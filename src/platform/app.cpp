// Process start and end for the layer: the Qt application, the numeric locale, the command line,
// and the connections from Qt's application-wide signals (focus) to our windows.
#include <QApplication>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/app.h"
#include "platform/gdi_internal.h"
#include "platform/internal.h"
#include "platform/ui_internal.h"

namespace {

struct AppState {
  int argc = 0;
  std::string commandLine;
  bool ownsApp = false;
};

AppState& A() {
  static AppState state;
  return state;
}

}  // namespace

BOOL PlatformInit(int argc, char** argv) {
  std::string line;
  for (int i = 1; i < argc; ++i) {
    if (i > 1) line += ' ';
    line += ToCp1252(QString::fromLocal8Bit(argv[i]));
  }
  A().commandLine = line;
  if (qApp == nullptr) {
    A().argc = argc;
    new QApplication(A().argc, argv);
    A().ownsApp = true;
  }
  // Qt sets the locale from the environment; numbers are read and written the C way throughout.
  std::setlocale(LC_NUMERIC, "C");
  QApplication::setQuitOnLastWindowClosed(false);
  InstallInputFilter();
  InstallClassicLook();
  QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
    if (HWND h = WindowOfWidget(now)) FocusArrived(h);
  });
  // The program becoming active or inactive as a whole: every top-level window hears of it.
  QObject::connect(qApp, &QGuiApplication::applicationStateChanged, [](Qt::ApplicationState state) {
    if (state != Qt::ApplicationActive && state != Qt::ApplicationInactive) return;
    WPARAM active = state == Qt::ApplicationActive ? TRUE : FALSE;
    for (HWND top : TopLevelWindows()) {
      if (LiveWindow(top)) SendMessage(top, WM_ACTIVATEAPP, active, 0);
    }
  });
  GetTickCount();
  return TRUE;
}

void PlatformShutdown() {
  ResetWindows();
  ResetMessages();
  ResetCursors();
  ResetInput();
  RemoveInputFilter();
  FreeAllGdiObjects();
  FreeAllCursors();
  if (A().ownsApp) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete qApp;
    A().ownsApp = false;
  }
}

const char* GetCommandLineArgs() { return A().commandLine.c_str(); }
