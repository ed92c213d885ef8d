// Message boxes answered by scripts, hooks and the environment, and one real box over Qt.
// The log records what a user would have seen.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "layer_fixture.h"
#include "platform/msgbox.h"
#include "platform/test_qt.h"

namespace {

class MessageBoxes : public ::testing::Test {
 protected:
  void TearDown() override { ResetMessageBoxesForTest(); }
};

class RealMessageBoxes : public LayerTest {
 protected:
  void TearDown() override {
    ResetMessageBoxesForTest();
    LayerTest::TearDown();
  }
};

TEST_F(MessageBoxes, NullCaptionReadsError) {
  ScriptMessageBoxAnswers({});
  MessageBox(nullptr, "Internal error:\nClass registration failed", nullptr, MB_OK | MB_ICONEXCLAMATION);
  MessageBox(nullptr, "text", "Varenlok", MB_OK);
  ASSERT_EQ(MessageBoxLog().size(), 2u);
  EXPECT_EQ(MessageBoxLog()[0].caption, "Error");
  EXPECT_EQ(MessageBoxLog()[0].text, "Internal error:\nClass registration failed");
  EXPECT_EQ(MessageBoxLog()[0].type, MB_OK | MB_ICONEXCLAMATION);
  EXPECT_EQ(MessageBoxLog()[1].caption, "Varenlok");
}

TEST_F(MessageBoxes, ScriptedAnswersAreUsedInOrderThenDefaults) {
  ScriptMessageBoxAnswers({IDNO, IDCANCEL, IDYES});
  EXPECT_EQ(MessageBox(nullptr, "a", "t", MB_YESNOCANCEL), IDNO);
  EXPECT_EQ(MessageBox(nullptr, "b", "t", MB_OKCANCEL), IDCANCEL);
  // An answer the box does not offer presses its default.
  EXPECT_EQ(MessageBox(nullptr, "c", "t", MB_OK), IDOK);
  // Script used up: each box presses its default button.
  struct Case {
    UINT type;
    int expected;
  };
  for (const Case& c : {Case{MB_OK, IDOK}, Case{MB_OKCANCEL, IDOK}, Case{MB_OKCANCEL | MB_DEFBUTTON2, IDCANCEL},
                        Case{MB_YESNO, IDYES}, Case{MB_YESNO | MB_DEFBUTTON2, IDNO},
                        Case{MB_YESNOCANCEL | MB_DEFBUTTON3, IDCANCEL}, Case{MB_YESNO | MB_DEFBUTTON3, IDYES},
                        Case{MB_RETRYCANCEL | MB_ICONQUESTION, IDRETRY}}) {
    EXPECT_EQ(MessageBox(nullptr, "d", "t", c.type), c.expected) << std::hex << c.type;
  }
  EXPECT_EQ(MessageBoxLog()[0].answer, IDNO);
  EXPECT_EQ(MessageBoxLog()[2].answer, IDOK);
}

TEST_F(MessageBoxes, HookSeesTheBoxAndAnswers) {
  struct Seen {
    std::string text, caption;
    int def = 0;
    HWND owner = nullptr;
  } seen;
  SetMessageBoxHook(
      [](const MessageBoxCall& call, void* ctx) {
        auto* s = static_cast<Seen*>(ctx);
        s->text = call.text;
        s->caption = call.caption;
        s->def = call.defaultButton;
        s->owner = call.owner;
        return IDNO;
      },
      &seen);
  auto owner = reinterpret_cast<HWND>(0x1234);
  EXPECT_EQ(MessageBox(owner, "Save?", nullptr, MB_YESNO | MB_DEFBUTTON2 | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(seen.text, "Save?");
  EXPECT_EQ(seen.caption, "Error");
  EXPECT_EQ(seen.def, IDNO);
  EXPECT_EQ(seen.owner, owner);
  EXPECT_EQ(MessageBoxLog().size(), 1u);
}

TEST_F(MessageBoxes, BeepsAreLogged) {
  ScriptMessageBoxAnswers({});
  EXPECT_TRUE(MessageBeep(MB_ICONEXCLAMATION));
  ASSERT_EQ(MessageBoxLog().size(), 1u);
  EXPECT_TRUE(MessageBoxLog()[0].beep);
  EXPECT_EQ(MessageBoxLog()[0].type, MB_ICONEXCLAMATION);
}

TEST_F(MessageBoxes, EnvironmentAutoAnswerWritesOneLinePerBox) {
  std::string path = ::testing::TempDir() + "autoanswer.log";
  std::remove(path.c_str());
  setenv("VARENLOK_AUTOANSWER", path.c_str(), 1);
  int a = MessageBox(nullptr, "Line one\nline\ttwo", "Warning", MB_OKCANCEL | MB_DEFBUTTON2);
  int b = MessageBox(nullptr, "x", nullptr, MB_OK);
  unsetenv("VARENLOK_AUTOANSWER");
  EXPECT_EQ(a, IDCANCEL);
  EXPECT_EQ(b, IDOK);
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "MessageBox\tWarning\tLine one\\nline\\ttwo\t2\nMessageBox\tError\tx\t1\n");
  std::remove(path.c_str());
}

// A real box over Qt: the default button is Qt's default and its answer comes back as the id; an
// owner window's widget is the box's parent.
TEST_F(RealMessageBoxes, ReturnThePressedButtonAndSitOnTheirOwner) {
  WNDCLASS wc{};
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "BoxOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindowEx(0, "BoxOwner", "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200, 100, nullptr,
                              nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  struct Case {
    HWND owner;
    UINT type;
    int press;  // -1 the default button, otherwise the reject button
    int expected;
  };
  for (const Case& c : {Case{nullptr, MB_YESNOCANCEL | MB_DEFBUTTON2, -1, IDNO}, Case{owner, MB_OKCANCEL, 1, IDCANCEL},
                        Case{owner, MB_OK | MB_ICONSTOP, -1, IDOK}}) {
    QString title, text;
    QWidget* parent = reinterpret_cast<QWidget*>(1);
    QTimer::singleShot(0, [&, press = c.press] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      title = box->windowTitle();
      text = box->text();
      parent = box->parentWidget();
      QAbstractButton* b = box->defaultButton();
      for (QAbstractButton* candidate : box->buttons())
        if (press >= 0 && box->buttonRole(candidate) == QMessageBox::RejectRole) b = candidate;
      b->click();
    });
    EXPECT_EQ(MessageBox(c.owner, "Real \xB0", nullptr, c.type), c.expected);
    EXPECT_EQ(title, QString("Error"));
    EXPECT_EQ(text, QString::fromUtf8("Real \u00B0"));
    EXPECT_EQ(parent, c.owner ? TestWindowWidget(owner) : nullptr);
  }
  EXPECT_TRUE(MessageBoxLog().empty());
  DestroyWindow(owner);
}

// A box on one of the program's windows takes its own keys, even while that window is disabled
// (a box from a field check under a modal dialog): Escape answers Cancel, Tab moves between buttons.
TEST_F(RealMessageBoxes, TakeTheirOwnKeysOverADisabledOwner) {
  HWND owner = CreateWindowEx(0, RecordingClass("KeyedOwner"), "Owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 200,
                              100, nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(owner, nullptr);
  for (bool disabled : {false, true}) {
    EnableWindow(owner, disabled ? FALSE : TRUE);
    QString focusAfterTab;
    QTimer::singleShot(0, [&] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box == nullptr) return;
      box->activateWindow();
      box->defaultButton()->setFocus();
      QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
      QApplication::sendEvent(box->focusWidget(), &tab);
      if (auto* b = qobject_cast<QAbstractButton*>(box->focusWidget())) focusAfterTab = b->text();
      QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
      QApplication::sendEvent(box->focusWidget(), &esc);
      if (box->isVisible()) box->done(0);  // the key went astray: end the box all the same
    });
    EXPECT_EQ(MessageBox(owner, "Keys", "Varenlok", MB_OKCANCEL), IDCANCEL) << disabled;
    EXPECT_EQ(focusAfterTab, QString("Cancel")) << disabled;
  }
  DestroyWindow(owner);
}

// While a box is up the program's windows are still served: a timer and a posted message reach
// their window before the box is answered; a quit message ends the box and stays for the main loop.
TEST_F(RealMessageBoxes, KeepServingThePostedQueueAndYieldToQuit) {
  HWND w = CreateWindowEx(0, RecordingClass("BoxServed"), "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, nullptr, nullptr,
                          nullptr, nullptr);
  ASSERT_NE(w, nullptr);
  SetTimer(w, 7, 10, nullptr);
  PostMessage(w, WM_USER + 5, 1, 2);
  std::size_t seenWhileUp = 0;
  QTimer::singleShot(150, [&] {
    seenWhileUp = SeenOf(WM_TIMER).size() + SeenOf(WM_USER + 5).size();
    if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) box->defaultButton()->click();
  });
  EXPECT_EQ(MessageBox(w, "Busy", "Varenlok", MB_OKCANCEL), IDOK);
  KillTimer(w, 7);
  EXPECT_EQ(SeenOf(WM_USER + 5).size(), 1u);
  EXPECT_GE(seenWhileUp, 2u);  // the posted message and at least one timer tick

  QTimer::singleShot(0, [] { PostQuitMessage(3); });
  EXPECT_EQ(MessageBox(nullptr, "Closing", nullptr, MB_YESNO | MB_DEFBUTTON2), IDNO);  // ended unanswered
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
  MSG msg;
  ASSERT_FALSE(GetMessage(&msg, nullptr, 0, 0));  // the quit is still there for the main loop
  EXPECT_EQ(msg.wParam, 3u);
  DestroyWindow(w);
}

// The message log writes what the user saw and answered; the box itself is shown as ever.
TEST_F(RealMessageBoxes, TheMessageLogKeepsEachShownBoxWithTheUsersAnswer) {
  std::string path = ::testing::TempDir() + "messages.log";
  std::remove(path.c_str());
  setenv("VARENLOK_MESSAGELOG", path.c_str(), 1);
  bool shown = false;
  QTimer::singleShot(50, [&] {
    auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
    shown = box != nullptr;
    if (box) box->button(QMessageBox::No)->click();
  });
  int answer = MessageBox(nullptr, "Could not\tread", "Varenlok", MB_YESNO);
  unsetenv("VARENLOK_MESSAGELOG");
  EXPECT_TRUE(shown);
  EXPECT_EQ(answer, IDNO);
  std::ifstream in(path);
  std::stringstream all;
  all << in.rdbuf();
  EXPECT_EQ(all.str(), "MessageBox\tVarenlok\tCould not\\tread\t7\n");
  std::remove(path.c_str());
}

}  // namespace
