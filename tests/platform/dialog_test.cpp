// Dialogs from templates: fields by id, the kill-focus check that beeps and keeps the focus (and
// is skipped for OK, Cancel and Help), exact results of OK, Cancel, closing and EndDialog, the
// dialog's keys through the queue, owner disabling, modeless dialogs and scripted answers.
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/test_qt.h"
#include "ui_fixture.h"

namespace {

using DialogTest = UiTest;

// FieldsProc and the hooks share no arguments, so one run's findings pass through this record. A
// test that runs FieldsProc assigns a fresh one first, or counts from an earlier test would carry
// over. endInInit alone is an input and has to be set after that reset.
struct FieldsRun {
  int applied = 0;        // clicks of Apply that arrived
  int rejected = 0;       // refused fields
  HWND focusAtCheck = nullptr;
  std::string name;       // field 102 at OK
  UINT hold = 0;
  LPARAM param = 0;
  bool endInInit = false;
};
FieldsRun gRun;

// strtod must consume something and stop at the terminator: "" fails because end stays at text,
// "12.5x" because end stops at the x. "250" parses but falls outside 0 to 100, both ends of which
// are allowed.
bool LengthGood(HWND dlg) {
  char text[32];
  GetDlgItemText(dlg, 101, text, sizeof text);
  char* end = nullptr;
  double v = std::strtod(text, &end);
  return end != text && *end == '\0' && v >= 0 && v <= 100;
}

// The program's way to refuse a field: focus back, text selected, the pressed button let go, beep.
void Reject(HWND dlg, int id) {
  // SetFocus returns the window that held the focus until now, which during a refused press is the
  // button; that handle is needed below to lift it.
  HWND had = SetFocus(GetDlgItem(dlg, id));
  // The range 0 to -1 selects the whole text, so the next typing replaces the bad value; "abc"
  // then reads back as 0 to 3.
  SendDlgItemMessage(dlg, id, EM_SETSEL, 0, -1);
  if (had != nullptr) SendMessage(had, BM_SETSTATE, FALSE, 0);
  MessageBeep(MB_ICONEXCLAMATION);
  ++gRun.rejected;
}

LRESULT FieldsProc(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_INITDIALOG:
      gRun.param = lParam;
      SetDlgItemText(dlg, 101, "12.5");
      // The limit counts characters, spaces included: "steel sheet" typed here ends as the eight
      // of "STEEL SH".
      SendDlgItemMessage(dlg, 102, EM_LIMITTEXT, 8, 0);
      CheckRadioButton(dlg, 104, 105, 104);
      if (gRun.endInInit) EndDialog(dlg, 42);
      return TRUE;
    case WM_COMMAND:
      switch (LOWORD(wParam)) {
        case 101:
          if (HIWORD(wParam) == EN_KILLFOCUS) {
            // By the time EN_KILLFOCUS arrives, GetFocus already names the window taking the
            // focus, so the check can depend on where the user is going.
            gRun.focusAtCheck = GetFocus();
            int to = GetDlgCtrlID(GetFocus());
            // OK runs the same check itself, and Cancel and Help must stay reachable with a bad
            // value in the field. A null focus means no window took it, so there is nobody to take
            // it back from.
            if (to == IDOK || to == IDCANCEL || to == IDHELP || GetFocus() == nullptr) return TRUE;
            // Reject takes the focus from the new window, not from 101, so this case is not
            // entered a second time and one bad value counts as one refusal.
            if (!LengthGood(dlg)) Reject(dlg, 101);
          }
          return TRUE;
        case 108: ++gRun.applied; return TRUE;
        case IDOK: {
          // Leaving the field for OK skipped the kill-focus check, so the value is tested here.
          // Returning without EndDialog keeps the dialog open.
          if (!LengthGood(dlg)) {
            Reject(dlg, 101);
            return TRUE;
          }
          char name[32];
          GetDlgItemText(dlg, 102, name, sizeof name);
          gRun.name = name;
          gRun.hold = IsDlgButtonChecked(dlg, 103);
          EndDialog(dlg, 1);
          return TRUE;
        }
        // No field is read on this path, so a bad length cannot hold the dialog open. Closing the
        // window arrives here too and also gives 2.
        case IDCANCEL: EndDialog(dlg, 2); return TRUE;
        default: return FALSE;
      }
    default: return FALSE;
  }
}

// The hook is called in rounds while the dialog runs, with c.round starting at 0. The hooks
// capture nothing, so they hand results out through static variables and gRun.
LRESULT RunFields(DialogHook hook, LPARAM param = 0, HWND owner = nullptr) {
  SetDialogHook(hook, nullptr);
  return DialogBoxParam(nullptr, "FIELDS", owner, FieldsProc, param);
}

// The log keeps growing during a test, so a caller interested in one action takes the difference
// of two counts.
int Beeps() {
  int n = 0;
  for (const auto& r : MessageBoxLog()) n += r.beep ? 1 : 0;
  return n;
}

TEST_F(DialogTest, FieldsAreSetAndReadByIdAndOkGivesOne) {
  gRun = FieldsRun{};
  static std::string shown;
  static UINT radio = 0;
  LRESULT r = RunFields([](const DialogCall& c, void*) {
    ASSERT_EQ(c.round, 0);
    EXPECT_STREQ(c.name, "FIELDS");
    char text[32];
    GetDlgItemText(c.dialog, 101, text, sizeof text);
    shown = text;
    // Both radio states fit in one number: 104 alone gives 10, 105 alone gives 1, both together
    // 11.
    radio = IsDlgButtonChecked(c.dialog, 104) * 10 + IsDlgButtonChecked(c.dialog, 105);
    // An upper-case edit takes what it is given in upper case; its limit holds for typing.
    ASSERT_TRUE(TestTypeText(c.dialog, 102, "steel sheet"));
    CheckDlgButton(c.dialog, 103, BST_CHECKED);
    ASSERT_TRUE(TestPressButton(c.dialog, IDOK));
  }, 7);
  EXPECT_EQ(r, 1);
  EXPECT_EQ(gRun.param, 7);
  EXPECT_EQ(shown, "12.5");
  EXPECT_EQ(radio, 10u);
  EXPECT_EQ(gRun.name, "STEEL SH");
  EXPECT_EQ(gRun.hold, BST_CHECKED);
}

TEST_F(DialogTest, ARefusedFieldBeepsKeepsTheFocusAndSwallowsTheClick) {
  gRun = FieldsRun{};
  ScriptMessageBoxAnswers({});  // beeps go to the log
  static int focusAfter = 0;
  static DWORD selStart = 99, selEnd = 99;
  // The starting values 99 and -1 match no expected result, so a hook that stops early shows up as
  // a failure.
  static int beepsAfterCancel = -1;
  LRESULT r = RunFields([](const DialogCall& c, void*) {
    if (c.round != 0) return;
    ASSERT_TRUE(TestTypeText(c.dialog, 101, "abc"));
    // The press first moves the focus to 108, which makes 101 send EN_KILLFOCUS; Reject pulls the
    // focus back before a click can be made.
    EXPECT_FALSE(TestPressButton(c.dialog, 108));  // the focus is refused: no click
    focusAfter = GetDlgCtrlID(GetFocus());
    SendDlgItemMessage(c.dialog, 101, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    int before = Beeps();
    EXPECT_TRUE(TestPressButton(c.dialog, IDCANCEL));  // Cancel is exempt from the check
    beepsAfterCancel = Beeps() - before;
  });
  EXPECT_EQ(r, 2);
  EXPECT_EQ(gRun.applied, 0);
  EXPECT_EQ(gRun.rejected, 1);
  EXPECT_EQ(focusAfter, 101);
  EXPECT_EQ(selStart, 0u);
  EXPECT_EQ(selEnd, 3u);
  EXPECT_EQ(beepsAfterCancel, 0);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(DialogTest, TheCheckSeesTheWindowTakingTheFocus) {
  gRun = FieldsRun{};
  static HWND apply = nullptr;
  RunFields([](const DialogCall& c, void*) {
    if (c.round != 0) return;
    apply = GetDlgItem(c.dialog, 108);
    TestSetFocus(c.dialog, 101);
    EXPECT_TRUE(TestPressButton(c.dialog, 108));  // a good field lets the focus go: the click arrives
    TestPressButton(c.dialog, IDCANCEL);
  });
  // This still holds the value from the Apply press: Cancel is pressed with the focus on 108, so
  // 101 loses no focus then and does not overwrite it.
  EXPECT_EQ(gRun.focusAtCheck, apply);
  EXPECT_EQ(gRun.applied, 1);
}

TEST_F(DialogTest, OkWithABadFieldStaysOpenUntilTheFieldIsGood) {
  gRun = FieldsRun{};
  static int rounds = 0;
  LRESULT r = RunFields([](const DialogCall& c, void*) {
    rounds = c.round + 1;
    if (c.round == 0) {
      TestTypeText(c.dialog, 101, "250");
      TestPressButton(c.dialog, IDOK);  // exempt from the focus check, but OK checks again
    } else if (c.round == 1) {
      EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
      TestTypeText(c.dialog, 101, "99");
      TestPressButton(c.dialog, IDOK);
    }
  });
  EXPECT_EQ(r, 1);
  EXPECT_EQ(rounds, 2);
  // Only the OK handler refused "250"; the focus check let the move to OK pass, and "99" was
  // accepted.
  EXPECT_EQ(gRun.rejected, 1);
}

TEST_F(DialogTest, ClosingTheWindowPostsCancel) {
  gRun = FieldsRun{};
  LRESULT r = RunFields([](const DialogCall& c, void*) {
    if (c.round == 0) TestCloseWindow(c.dialog);
  });
  EXPECT_EQ(r, 2);
}

TEST_F(DialogTest, ResultsAreExactAndAnEndInInitNeverShows) {
  gRun = FieldsRun{};
  gRun.endInInit = true;
  static bool called = false;
  // The initialiser of a static runs once per process, so a repeated test needs this assignment.
  called = false;
  LRESULT r = RunFields([](const DialogCall&, void*) { called = true; });
  EXPECT_EQ(r, 42);
  EXPECT_FALSE(called);
  EXPECT_EQ(DialogBox(nullptr, "NOSUCH", nullptr, FieldsProc), -1);
}

TEST_F(DialogTest, TheOwnerIsDisabledWhileTheDialogRuns) {
  gRun = FieldsRun{};
  HWND owner = OwnerWindow(RecordingClass("Owner"));
  static HWND ownerSeen = nullptr;
  static BOOL enabledDuring = TRUE;
  static RECT dialogRect{};
  ownerSeen = owner;
  RunFields([](const DialogCall& c, void*) {
    if (c.round != 0) return;
    // This has to be read inside the hook, since the owner is enabled again once the call returns.
    enabledDuring = IsWindowEnabled(ownerSeen);
    EXPECT_EQ(GetParent(c.dialog), ownerSeen);
    GetClientRect(c.dialog, &dialogRect);
    TestPressButton(c.dialog, IDCANCEL);
  }, 0, owner);
  EXPECT_FALSE(enabledDuring);
  EXPECT_TRUE(IsWindowEnabled(owner));
  // 240 x 150 dialog units: 360 x 243 pixels with the dialog font's 6 x 13 base units.
  EXPECT_EQ(dialogRect.right - dialogRect.left, 360);
  // Vertical units are eighths of the base height, 150 * 13 / 8 = 243.75, cut to 243; horizontal
  // ones are quarters of the base width, 240 * 6 / 4 = 360.
  EXPECT_EQ(dialogRect.bottom - dialogRect.top, 243);
}

TEST_F(DialogTest, KeysGoThroughTheQueueToTheDialog) {
  gRun = FieldsRun{};
  static int step = 0;
  static std::string typed;
  step = 0;
  LRESULT r = RunFields([](const DialogCall& c, void*) {
    QWidget* focus = QApplication::focusWidget();
    // One step is taken per call, because the keys sent in one step are dispatched only after the
    // hook returns; their effect is visible in the next.
    switch (step++) {
      case 0: {
        ASSERT_EQ(GetDlgCtrlID(GetFocus()), 101);
        // Equal ends make an empty selection, so the x is appended instead of replacing text.
        SendDlgItemMessage(c.dialog, 101, EM_SETSEL, 4, 4);  // the caret after "12.5"
        // Typed text reaches the edit only when its messages are dispatched.
        QKeyEvent key(QEvent::KeyPress, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(focus, &key);
        QKeyEvent up(QEvent::KeyRelease, Qt::Key_X, Qt::NoModifier, QStringLiteral("x"));
        QApplication::sendEvent(focus, &up);
        EXPECT_EQ(GetWindowTextLength(GetDlgItem(c.dialog, 101)), 4);  // still "12.5": not yet dispatched
        break;
      }
      case 1: {
        char text[16];
        GetDlgItemText(c.dialog, 101, text, sizeof text);
        typed = text;
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focus, &tab);  // "12.5x" is bad: the check keeps the focus
        break;
      }
      case 2: {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 101);
        // A good value has to be in place before the second Tab, or the check would hold the focus
        // on 101 again.
        SetDlgItemText(c.dialog, 101, "5");
        QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
        QApplication::sendEvent(focus, &tab);
        break;
      }
      case 3: {
        EXPECT_EQ(GetDlgCtrlID(GetFocus()), 102);
        QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
        QApplication::sendEvent(focus, &esc);
        break;
      }
      default: break;
    }
  });
  EXPECT_EQ(typed, "12.5x");
  EXPECT_EQ(r, 2);
  // Four calls and no fifth: Escape ended the dialog right after the last step.
  EXPECT_EQ(step, 4);
}

TEST_F(DialogTest, EnterPressesTheDefaultButton) {
  gRun = FieldsRun{};
  LRESULT r = RunFields([](const DialogCall& c, void*) {
    if (c.round != 0) return;
    // With the focus in an edit, Enter goes to the default button, OK; the length is still "12.5",
    // so OK accepts it.
    TestSetFocus(c.dialog, 102);
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(QApplication::focusWidget(), &enter);
  });
  EXPECT_EQ(r, 1);
}

TEST_F(DialogTest, ScriptedButtonsAnswerInTurnThenCancel) {
  gRun = FieldsRun{};
  // One answer is scripted for two dialogs, so the first ends with 1 and the second falls back to
  // Cancel and 2.
  ScriptDialogButtons({IDOK});
  EXPECT_EQ(DialogBox(nullptr, "FIELDS", nullptr, FieldsProc), 1);
  EXPECT_EQ(DialogBox(nullptr, "FIELDS", nullptr, FieldsProc), 2);
  ASSERT_EQ(DialogLog().size(), 2u);
  EXPECT_EQ(DialogLog()[0].name, "FIELDS");
  EXPECT_EQ(DialogLog()[0].caption, "Fields");
  EXPECT_EQ(DialogLog()[0].result, 1);
  EXPECT_EQ(DialogLog()[1].result, 2);
}

TEST_F(DialogTest, ADialogNobodyAnswersEndsInsteadOfHanging) {
  gRun = FieldsRun{};
  EXPECT_EQ(RunFields([](const DialogCall&, void*) {}), -1);
}

// A modeless dialog is ended with DestroyWindow; EndDialog belongs to the modal ones.
LRESULT SmallProc(HWND dlg, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && LOWORD(wParam) == IDCANCEL) {
    DestroyWindow(dlg);
    return TRUE;
  }
  return message == WM_INITDIALOG;
}

TEST_F(DialogTest, AModelessDialogByIdTakesItsKeysThroughIsDialogMessage) {
  HWND owner = OwnerWindow(RecordingClass("ModelessOwner"));
  HWND dlg = CreateDialog(nullptr, MAKEINTRESOURCE(77), owner, SmallProc);
  ASSERT_NE(dlg, nullptr);
  ShowWindow(dlg, SW_SHOW);
  char text[64];
  GetDlgItemText(dlg, 1105, text, sizeof text);
  EXPECT_STREQ(text, "Performing operation %4u of %4u.");
  EXPECT_TRUE(IsWindowEnabled(owner));  // modeless: the owner stays enabled
  SetFocus(GetDlgItem(dlg, IDCANCEL));
  QKeyEvent esc(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
  QApplication::sendEvent(TestWindowWidget(GetDlgItem(dlg, IDCANCEL)), &esc);
  MSG msg;
  bool handled = false;
  // Handling Escape destroys the dialog inside this loop, so the handle is tested before each
  // further message.
  while (IsWindow(dlg) && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (IsDialogMessage(dlg, &msg)) {
      handled = true;
      // IsDialogMessage has already processed the message, so translating and dispatching it again
      // would deliver the key twice.
      continue;
    }
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
  EXPECT_TRUE(handled);
  EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(DialogTest, AGreyedCloseKeepsTheUserFromClosingTheDialog) {
  HWND dlg = CreateDialog(nullptr, MAKEINTRESOURCE(77), nullptr, SmallProc);
  ASSERT_NE(dlg, nullptr);
  EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_GRAYED);
  TestCloseWindow(dlg);
  // A Cancel that had been posted would wait in the queue, so without pumping the next check would
  // pass either way.
  Pump();
  EXPECT_TRUE(IsWindow(dlg));  // no Cancel was posted
  EnableMenuItem(GetSystemMenu(dlg, FALSE), SC_CLOSE, MF_BYCOMMAND | MF_ENABLED);
  TestCloseWindow(dlg);
  Pump();
  EXPECT_FALSE(IsWindow(dlg));
}

TEST_F(DialogTest, ItemIntegersAreReadStrictly) {
  HWND dlg = CreateDialog(nullptr, "FIELDS", nullptr, [](HWND, UINT m, WPARAM, LPARAM) -> LRESULT {
    return m == WM_INITDIALOG;
  });
  ASSERT_NE(dlg, nullptr);
  struct Case {
    const char* text;
    BOOL isSigned;
    BOOL ok;
    UINT value;
  };
  // A leading space is skipped, a minus sign fails when unsigned, and trailing letters or no
  // digits fail. 4294967295 is the largest unsigned value, while 2147483648 is one above the
  // largest signed one. Failure gives 0, so only ok tells it from a real zero.
  for (const Case& c : {Case{"42", FALSE, TRUE, 42}, Case{" -17", TRUE, TRUE, static_cast<UINT>(-17)},
                        Case{"-17", FALSE, FALSE, 0}, Case{"12x", TRUE, FALSE, 0}, Case{"", TRUE, FALSE, 0},
                        Case{"4294967295", FALSE, TRUE, 4294967295u}, Case{"2147483648", TRUE, FALSE, 0}}) {
    SetDlgItemText(dlg, 101, c.text);
    // -1 is neither TRUE nor FALSE, so a call that left ok unwritten would fail the comparison.
    BOOL ok = -1;
    UINT v = GetDlgItemInt(dlg, 101, &ok, c.isSigned);
    EXPECT_EQ(ok, c.ok) << c.text;
    EXPECT_EQ(v, c.value) << c.text;
  }
  // The signed flag decides the text: the same bits read as unsigned would be 4294967291.
  SetDlgItemInt(dlg, 101, static_cast<UINT>(-5), TRUE);
  char text[16];
  GetDlgItemText(dlg, 101, text, sizeof text);
  EXPECT_STREQ(text, "-5");
  DestroyWindow(dlg);
}

}  // namespace
