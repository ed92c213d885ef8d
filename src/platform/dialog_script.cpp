// Test hooks of dialogs: the script that answers a modal dialog in place of the user, the user's
// moves on controls (through the same paths as real input), and the log of answered dialogs.
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <deque>

#include "platform/dialog_internal.h"
#include "platform/env_hooks.h"
#include "platform/ui_test_hooks.h"

namespace {

// Plays the user in modal dialogs under test and records how each was answered. The modal loop
// asks DialogAnswering once, then calls AnswerDialogRound whenever its queue runs empty, with a
// round number that grows from 0. A hook comes before the queued buttons, and those before Cancel.
// The hook, queue and log live in gScript until ResetDialogsForTest clears them.
struct ScriptState {
  DialogHook hook = nullptr;
  void* context = nullptr;
  bool scripted = false;
  std::deque<int> buttons;
  std::vector<DialogRecord> log;
};
ScriptState gScript;

// Checked before the hook, so a hook gets rounds 0 to 99 and round 100 ends the dialog with -1.
constexpr int kGiveUpRound = 100;
// Without a hook, rounds below 20 try Cancel or Close, which the dialog may refuse; round 20 ends
// it outright with IDCANCEL.
constexpr int kCancelRounds = 20;

HWND Usable(HWND dialog, int id) {
  HWND item = GetDlgItem(dialog, id);
  if (item == nullptr || !IsWindowEnabled(item) || !IsWindowVisible(item)) return nullptr;
  return item;
}

std::string NameOf(const DialogState* d) {
  if (d == nullptr) return std::string();
  if (!d->name.empty()) return d->name;
  std::string name = "#";
  name += std::to_string(d->id);
  return name;
}

}  // namespace

// `scripted` stays true once the queue is used up, so later dialogs are cancelled instead of
// waiting for a user.
bool DialogAnswering() { return gScript.hook != nullptr || gScript.scripted || AutoAnswerEnabled(); }

void AnswerDialogRound(HWND dialog, int round) {
  DialogState* d = Dialog(dialog);
  if (d == nullptr) return;
  if (round >= kGiveUpRound) {
    EndDialog(dialog, -1);  // nobody answered: the test is wrong, but it must not hang
    return;
  }
  if (gScript.hook != nullptr) {
    gScript.hook(DialogCall{dialog, d->name.c_str(), d->id, round}, gScript.context);
    return;
  }
  // Each dialog takes at most one queued button, and it is used up even if the press fails; the
  // next rounds then cancel.
  if (round == 0 && !gScript.buttons.empty()) {
    int button = gScript.buttons.front();
    gScript.buttons.pop_front();
    TestPressButton(dialog, button);
    return;
  }
  if (round < kCancelRounds) {
    if (!TestPressButton(dialog, IDCANCEL)) TestCloseWindow(dialog);
    return;
  }
  EndDialog(dialog, IDCANCEL);
}

// Reads the window's text, so it must run while `dialog` still exists.
void NoteDialogAnswered(HWND dialog, LRESULT result) {
  if (!DialogAnswering()) return;
  DialogState* d = Dialog(dialog);
  std::string name = NameOf(d);
  gScript.log.push_back(DialogRecord{name, dialog->text, static_cast<long>(result)});
  AutoAnswerLog("DialogBox", dialog->text.c_str(), name.c_str(), static_cast<int>(result));
}

void SetDialogHook(DialogHook hook, void* context) {
  gScript.hook = hook;
  gScript.context = context;
}

void ScriptDialogButtons(std::vector<int> buttons) {
  gScript.scripted = true;
  gScript.buttons.assign(buttons.begin(), buttons.end());
}

// Refers to the live log: later answers may move its records, and a reset empties it.
const std::vector<DialogRecord>& DialogLog() { return gScript.log; }

void ResetDialogsForTest() { gScript = ScriptState{}; }

BOOL TestPressButton(HWND dialog, int id) {
  HWND item = Usable(dialog, id);
  if (item == nullptr) return FALSE;
  return SendMessage(item, BM_CLICK, 0, 0) != 0 ? TRUE : FALSE;
}

BOOL TestSetFocus(HWND dialog, int id) {
  HWND item = Usable(dialog, id);
  if (item == nullptr) return FALSE;
  SetFocus(item);
  // Focus handlers may destroy the control or move the focus on, so liveness is tested before the
  // comparison.
  return LiveWindow(item) && GetFocus() == item ? TRUE : FALSE;
}

BOOL TestTypeText(HWND dialog, int id, const char* text) {
  if (!TestSetFocus(dialog, id)) return FALSE;
  HWND item = GetDlgItem(dialog, id);
  QString t = FromCp1252(text != nullptr ? text : "");
  QWidget* w = item->widget;
  QLineEdit* line = qobject_cast<QLineEdit*>(w);
  // A combo box that is not editable has no line edit, so it ends in FALSE below.
  if (auto* combo = qobject_cast<QComboBox*>(w)) line = combo->lineEdit();
  if (line != nullptr) {
    if (line->isReadOnly()) return FALSE;
    line->selectAll();
    line->insert(t);
    line->setModified(true);
    return TRUE;
  }
  if (auto* box = qobject_cast<QPlainTextEdit*>(w)) {
    if (box->isReadOnly()) return FALSE;
    box->selectAll();
    box->insertPlainText(t.replace(QLatin1String("\r\n"), QLatin1String("\n")));
    return TRUE;
  }
  return FALSE;
}

BOOL TestChooseItem(HWND dialog, int id, int index) {
  if (!TestSetFocus(dialog, id)) return FALSE;
  QWidget* w = GetDlgItem(dialog, id)->widget;
  if (auto* list = qobject_cast<QListWidget*>(w)) {
    if (index < 0 || index >= list->count()) return FALSE;
    list->setCurrentRow(index, QItemSelectionModel::ClearAndSelect);
    return TRUE;
  }
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (index < 0 || index >= combo->count()) return FALSE;
    combo->setCurrentIndex(index);
    // Qt emits activated only for a user's choice, not for setCurrentIndex, so it is emitted by
    // hand.
    emit combo->activated(index);
    return TRUE;
  }
  return FALSE;
}

BOOL TestCloseWindow(HWND hwnd) {
  if (!LiveWindow(hwnd)) return FALSE;
  // Posted, not sent: the close is handled on a later turn of the message loop, and TRUE does not
  // mean the window has closed.
  return PostMessage(hwnd, WM_SYSCOMMAND, SC_CLOSE, 0);
}
