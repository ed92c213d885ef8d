// Message boxes over QMessageBox, with the answers tests script in place of a user.
// Without a QApplication (tests of pure logic) a box is written to stderr and answers its default.
#include "platform/msgbox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QEventLoop>

#include <cstdio>
#include <deque>

#include "platform/cp1252.h"
#include "platform/internal.h"
#include "platform/ui_internal.h"
#include "platform/message.h"
#include "platform/env_hooks.h"

namespace {

// A box is owned by its owner's widget; an unknown or destroyed owner gives a box without one,
// as the platform shows a box whose owner is invalid.
QWidget* OwnerWidget(HWND owner) {
  WindowObject* w = LiveWindow(owner);
  return w != nullptr ? w->widget : nullptr;
}

struct MessageBoxState {
  MessageBoxHook hook = nullptr;
  void* hookContext = nullptr;
  bool scripted = false;  // a script was set, even an empty one
  std::deque<int> answers;
  std::vector<MessageBoxRecord> log;
};
MessageBoxState gBox;

// The buttons of a type, left to right, as the platform orders them.
std::vector<int> ButtonsOf(UINT type) {
  switch (type & MB_TYPEMASK) {
    case MB_OKCANCEL: return {IDOK, IDCANCEL};
    case MB_ABORTRETRYIGNORE: return {IDABORT, IDRETRY, IDIGNORE};
    case MB_YESNOCANCEL: return {IDYES, IDNO, IDCANCEL};
    case MB_YESNO: return {IDYES, IDNO};
    case MB_RETRYCANCEL: return {IDRETRY, IDCANCEL};
    default: return {IDOK};
  }
}

int DefaultOf(UINT type) {
  std::vector<int> buttons = ButtonsOf(type);
  std::size_t index = (type & MB_DEFMASK) >> 8;
  return buttons[index < buttons.size() ? index : 0];
}

// A scripted answer the box does not offer presses its default, so callers that switch on the
// result never see an impossible id.
int Valid(UINT type, int answer) {
  for (int b : ButtonsOf(type))
    if (b == answer) return answer;
  return DefaultOf(type);
}

bool TestAnswering() { return gBox.hook != nullptr || gBox.scripted || AutoAnswerEnabled(); }

QMessageBox::StandardButton StandardOf(int id) {
  switch (id) {
    case IDOK: return QMessageBox::Ok;
    case IDCANCEL: return QMessageBox::Cancel;
    case IDABORT: return QMessageBox::Abort;
    case IDRETRY: return QMessageBox::Retry;
    case IDIGNORE: return QMessageBox::Ignore;
    case IDYES: return QMessageBox::Yes;
    default: return QMessageBox::No;
  }
}

int ShowQt(HWND owner, const char* text, const char* caption, UINT type) {
  QMessageBox box(OwnerWidget(owner));
  box.setWindowTitle(FromCp1252(caption));
  box.setText(FromCp1252(text));
  // The layer's own icons, as its icon statics show them.
  unsigned icon = 0;
  switch (type & MB_ICONMASK) {
    case MB_ICONHAND: icon = kIconHand; break;
    case MB_ICONQUESTION: icon = kIconQuestion; break;
    case MB_ICONEXCLAMATION: icon = kIconExclamation; break;
    case MB_ICONASTERISK: icon = kIconAsterisk; break;
    default: break;
  }
  if (icon != 0) box.setIconPixmap(QPixmap::fromImage(SystemIconImage(icon)));
  std::vector<int> ids = ButtonsOf(type);
  std::vector<QPushButton*> buttons;
  for (int id : ids) buttons.push_back(box.addButton(StandardOf(id)));
  int def = DefaultOf(type);
  for (std::size_t i = 0; i < ids.size(); ++i) {
    if (ids[i] == def) box.setDefaultButton(buttons[i]);
    // Escape presses Cancel where there is one, and OK in a box with OK alone; a Yes/No or
    // Abort/Retry/Ignore box cannot be escaped, as on the platform.
    if (ids[i] == IDCANCEL || (ids.size() == 1 && ids[i] == IDOK)) box.setEscapeButton(buttons[i]);
  }
  // The box's own loop serves the program's windows as the platform's does: posted messages,
  // timers and paints keep being dispatched while it is up. A quit message ends the box and is
  // posted again for the loop outside.
  bool done = false;
  QObject::connect(&box, &QMessageBox::finished, [&done] {
    done = true;
    WakeMessageLoop();
  });
  box.setWindowModality(Qt::ApplicationModal);
  // Fixed in size, with Close alone in the caption, as the layer's dialogs.
  box.setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint);
  box.show();
  box.setFixedSize(box.size());
  // The box takes the keyboard, and gives the activation back to its owner when it ends, as the
  // platform's boxes do (no window manager may be there to do either).
  box.activateWindow();
  box.raise();
  bool quit = false;
  int exitCode = 0;
  while (!done) {
    MSG msg;
    if (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
      if (msg.message == WM_QUIT) {
        quit = true;
        exitCode = static_cast<int>(msg.wParam);
        break;
      }
      TranslateMessage(&msg);
      DispatchMessage(&msg);
    } else {
      QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
    }
  }
  int answer = def;
  for (std::size_t i = 0; i < ids.size(); ++i)
    if (box.clickedButton() == buttons[i]) answer = ids[i];
  box.hide();
  if (HWND top = owner != nullptr ? TopLevelOf(owner) : nullptr; LiveWindow(top) && IsWindowVisible(top))
    SetActiveWindow(top);
  if (quit) PostQuitMessage(exitCode);
  return answer;
}

}  // namespace

int MessageBox(HWND owner, const char* text, const char* caption, UINT type) {
  if (text == nullptr) text = "";
  if (caption == nullptr) caption = kDefaultMessageBoxCaption;
  int def = DefaultOf(type);
  if (TestAnswering()) {
    int answer = def;
    if (gBox.hook != nullptr) {
      answer = Valid(type, gBox.hook(MessageBoxCall{owner, text, caption, type, def}, gBox.hookContext));
    } else if (!gBox.answers.empty()) {
      answer = Valid(type, gBox.answers.front());
      gBox.answers.pop_front();
    }
    gBox.log.push_back(MessageBoxRecord{text, caption, type, answer, false});
    AutoAnswerLog("MessageBox", caption, text, answer);
    return answer;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) == nullptr) {
    std::fprintf(stderr, "%s: %s\n", caption, text);
    return def;
  }
  int answer = ShowQt(owner, text, caption, type);
  MessageLog("MessageBox", caption, text, answer);
  return answer;
}

BOOL MessageBeep(UINT type) {
  if (TestAnswering()) {
    gBox.log.push_back(MessageBoxRecord{"", "", type, 0, true});
    return TRUE;
  }
  if (qobject_cast<QApplication*>(QCoreApplication::instance()) != nullptr) QApplication::beep();
  return TRUE;
}

void SetMessageBoxHook(MessageBoxHook hook, void* context) {
  gBox.hook = hook;
  gBox.hookContext = context;
}

void ScriptMessageBoxAnswers(std::vector<int> answers) {
  gBox.scripted = true;
  gBox.answers.assign(answers.begin(), answers.end());
}

const std::vector<MessageBoxRecord>& MessageBoxLog() { return gBox.log; }

void ResetMessageBoxesForTest() { gBox = MessageBoxState{}; }
