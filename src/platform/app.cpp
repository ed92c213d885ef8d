// Process start and end for the layer: the Qt application, the numeric locale, the command line,
// and the connections from Qt's application-wide signals (focus) to our windows.
#include <QApplication>
#include <clocale>
#include <cstring>
#include <string>

#include "platform/app.h"
#include "platform/internal.h"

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
    line += ProgramText(QString::fromLocal8Bit(argv[i]));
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
  QObject::connect(qApp, &QApplication::focusChanged, [](QWidget*, QWidget* now) {
    if (HWND h = WindowOfWidget(now)) FocusArrived(h);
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
  if (A().ownsApp) {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete qApp;
    A().ownsApp = false;
  }
}

const char* GetCommandLineArgs() { return A().commandLine.c_str(); }

// Program text is Windows-1252: bytes 0x80-0x9F carry the typographic characters, the rest are Latin-1.
namespace {

const char16_t kHigh[32] = {0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
                            0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
                            0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

}  // namespace

QString QtText(const char* text, int length) {
  if (text == nullptr) return QString();
  if (length < 0) length = static_cast<int>(std::strlen(text));
  QString s;
  s.reserve(length);
  for (int i = 0; i < length; ++i) {
    auto b = static_cast<unsigned char>(text[i]);
    s += (b >= 0x80 && b < 0xA0) ? QChar(kHigh[b - 0x80]) : QChar(b);
  }
  return s;
}

std::string ProgramText(const QString& text) {
  std::string out;
  out.reserve(static_cast<std::size_t>(text.size()));
  for (QChar ch : text) {
    char16_t u = ch.unicode();
    if (u < 0x80 || (u >= 0xA0 && u <= 0xFF)) {
      out += static_cast<char>(u);
      continue;
    }
    char b = '?';
    for (int i = 0; i < 32; ++i) {
      if (kHigh[i] == u) b = static_cast<char>(0x80 + i);
    }
    out += b;
  }
  return out;
}
