// Edit controls: single-line over QLineEdit and multi-line over QPlainTextEdit, with the limit,
// modify flag, selection in CR LF positions, upper case, and EN_SETFOCUS/EN_CHANGE/EN_KILLFOCUS.
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextCursor>
#include <QValidator>

#include "platform/ui_internal.h"

namespace {

// Serves the edit messages from one of two Qt widgets: MakeEdit builds a QPlainTextEdit for
// ES_MULTILINE and a QLineEdit otherwise, and the helpers ask Line and Box which one is there. The
// program sees cp1252 text, with CR LF line ends in a multi-line edit, where Qt counts one
// character per break, so texts and positions are converted on the way in and out. EditState holds
// the text limit and a count that silences the multi-line change handler while SetText or
// EnforceLimit edits the widget. Other multi-line changes pass EnforceLimit first and then go to
// the parent as EN_CHANGE.
struct EditState : UiPart {
  bool multi = false;
  // Counted in the program's characters, so a line break in a multi-line edit uses up two. The
  // starting value matches the setMaxLength call in MakeEdit.
  int limit = 32767;
  int settingText = 0;  // WM_SETTEXT of a multi-line edit: no EN_CHANGE, as on the platform
};

// Makes the record on first use, which may be the first message or a change signal. The cast is
// unchecked, so it holds only for edit windows.
EditState* State(HWND hwnd) {
  UiWindow* ui = Ui(hwnd);
  if (ui == nullptr) return nullptr;
  if (!ui->control) ui->control = std::make_unique<EditState>();
  return static_cast<EditState*>(ui->control.get());
}

// Typed and pasted text follows ES_UPPERCASE / ES_LOWERCASE / ES_NUMBER.
class CaseValidator : public QValidator {
 public:
  CaseValidator(DWORD style, QObject* parent) : QValidator(parent), style_(style) {}
  // Changes the case in place, and QLineEdit takes over the altered text. Under ES_NUMBER a single
  // other character refuses the whole change: pasting 12a into an empty field leaves it empty.
  // Empty text passes, so the field can be cleared.
  State validate(QString& input, int&) const override {
    if (style_ & ES_UPPERCASE) input = input.toUpper();
    if (style_ & ES_LOWERCASE) input = input.toLower();
    if (style_ & ES_NUMBER) {
      for (QChar c : input)
        if (!c.isDigit()) return Invalid;
    }
    return Acceptable;
  }

 private:
  DWORD style_;
};

// Line and Box give null for the other kind of widget, so at most one of them is set and callers
// can simply try both.
QLineEdit* Line(HWND hwnd) { return qobject_cast<QLineEdit*>(hwnd->widget); }
QPlainTextEdit* Box(HWND hwnd) { return qobject_cast<QPlainTextEdit*>(hwnd->widget); }

QString CurrentText(HWND hwnd) {
  if (QLineEdit* l = Line(hwnd)) return l->text();
  if (QPlainTextEdit* b = Box(hwnd)) return b->toPlainText();
  return QString();
}

// The text as the program sees it: multi-line text with CR LF line ends.
std::string ProgramTextOf(HWND hwnd) {
  QString t = CurrentText(hwnd);
  // WM_GETTEXT and WM_GETTEXTLENGTH both use this result, so the length a program asks for matches
  // the text it then copies.
  if (Box(hwnd)) t.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
  return ToCp1252(t);
}

// Positions: the program counts CR LF as two characters, Qt counts one line break.
int QtToProgram(const QString& plain, int q) {
  // Adds one for each break before q: in "ab\ncd", Qt's position 3, just before c, is the
  // program's 4.
  int n = 0;
  for (int i = 0; i < q && i < plain.size(); ++i)
    if (plain[i] == QLatin1Char('\n')) ++n;
  return q + n;
}

// The reverse of QtToProgram, with w as the program's position reached so far. In "ab\ncd", 4
// gives 3. A position between CR and LF, here 3, falls back to 2, before the break, and one past
// the end gives the end.
int ProgramToQt(const QString& plain, int p) {
  int w = 0;
  for (int i = 0; i < plain.size(); ++i) {
    int step = plain[i] == QLatin1Char('\n') ? 2 : 1;
    if (w + step > p) return i;
    w += step;
  }
  return static_cast<int>(plain.size());
}

void SetText(HWND hwnd, const char* text) {
  EditState* s = State(hwnd);
  QString t = FromCp1252(text != nullptr ? text : "");
  if (hwnd->style & ES_UPPERCASE) t = t.toUpper();
  if (hwnd->style & ES_LOWERCASE) t = t.toLower();
  if (QLineEdit* l = Line(hwnd)) {
    l->setText(t);  // textChanged: EN_CHANGE, as a single-line edit sends it for WM_SETTEXT
    l->setModified(false);
  } else if (QPlainTextEdit* b = Box(hwnd)) {
    t.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // setPlainText emits textChanged, which would otherwise run EnforceLimit and send EN_CHANGE.
    // Text set this way is therefore not cut to the limit here.
    ++s->settingText;
    b->setPlainText(t);
    b->document()->setModified(false);
    --s->settingText;
  }
}

// Reports the lower position as start, whichever way the user selected. With no selection both
// values are the caret.
void GetSel(HWND hwnd, int* start, int* end) {
  if (QLineEdit* l = Line(hwnd)) {
    if (l->hasSelectedText()) {
      *start = l->selectionStart();
      *end = *start + static_cast<int>(l->selectedText().size());
    } else {
      *start = *end = l->cursorPosition();
    }
  } else if (QPlainTextEdit* b = Box(hwnd)) {
    QTextCursor c = b->textCursor();
    QString plain = b->toPlainText();
    *start = QtToProgram(plain, c.selectionStart());
    *end = QtToProgram(plain, c.selectionEnd());
  } else {
    *start = *end = 0;
  }
}

void SetSel(HWND hwnd, long start, long end) {
  QString plain = CurrentText(hwnd);
  bool multi = Box(hwnd) != nullptr;
  int length = multi ? QtToProgram(plain, static_cast<int>(plain.size())) : static_cast<int>(plain.size());
  if (start == -1) {  // no selection; the caret stays
    if (QLineEdit* l = Line(hwnd)) l->deselect();
    if (QPlainTextEdit* b = Box(hwnd)) {
      // textCursor returns a copy, so a change shows only once it is handed back with
      // setTextCursor.
      QTextCursor c = b->textCursor();
      c.clearSelection();
      b->setTextCursor(c);
    }
    return;
  }
  // Measured in the program's positions, before conversion. For "ab\ncd" the length is 6, so 0 and
  // -1 become 0 and 6, then Qt's 0 and 5: everything is selected.
  if (end < 0 || end > length) end = length;
  if (start < 0 || start > length) start = length;
  int qs = multi ? ProgramToQt(plain, static_cast<int>(start)) : static_cast<int>(start);
  int qe = multi ? ProgramToQt(plain, static_cast<int>(end)) : static_cast<int>(end);
  if (QLineEdit* l = Line(hwnd)) {
    l->setSelection(qs, qe - qs);
  } else if (QPlainTextEdit* b = Box(hwnd)) {
    QTextCursor c = b->textCursor();
    // The first call sets anchor and caret together, the second moves only the caret, which so
    // ends up at qe.
    c.setPosition(qs);
    c.setPosition(qe, QTextCursor::KeepAnchor);
    b->setTextCursor(c);
  }
}

// QPlainTextEdit has no length limit of its own, so the excess is cut from the end after each
// change. With a limit of 5, "ab\ncd" counts 6 and loses its d; with a limit of 3 the whole break
// goes too, leaving "ab".
void EnforceLimit(HWND hwnd) {
  EditState* s = State(hwnd);
  QPlainTextEdit* b = Box(hwnd);
  if (b == nullptr || s->settingText > 0) return;
  QString plain = b->toPlainText();
  if (QtToProgram(plain, static_cast<int>(plain.size())) <= s->limit) return;
  // The removal emits textChanged again; the count stops that from coming back here and sending a
  // second EN_CHANGE.
  ++s->settingText;
  QTextCursor c = b->textCursor();
  c.movePosition(QTextCursor::End);
  c.setPosition(ProgramToQt(plain, s->limit), QTextCursor::KeepAnchor);
  c.removeSelectedText();
  --s->settingText;
  NotifyParent(hwnd, EN_MAXTEXT);
}

LRESULT EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  EditState* s = State(hwnd);
  switch (message) {
    case WM_NCCREATE: {
      auto* cs = reinterpret_cast<const CREATESTRUCT*>(lParam);
      s->multi = (hwnd->style & ES_MULTILINE) != 0;
      if (cs != nullptr && !IsAtomText(cs->lpszName)) SetText(hwnd, cs->lpszName);
      return TRUE;
    }
    case WM_SETTEXT: SetText(hwnd, reinterpret_cast<const char*>(lParam)); return TRUE;
    case WM_GETTEXT: return CopyOut(ProgramTextOf(hwnd), reinterpret_cast<char*>(lParam), static_cast<int>(wParam));
    case WM_GETTEXTLENGTH: return static_cast<LRESULT>(ProgramTextOf(hwnd).size());
    case EM_LIMITTEXT: {
      long n = static_cast<long>(wParam);
      // Zero or less means practically no limit. A multi-line edit needs nothing more, as
      // EnforceLimit reads the value at its next change.
      s->limit = n <= 0 ? 0x7FFFFFFE : static_cast<int>(std::min<long>(n, 0x7FFFFFFE));
      if (QLineEdit* l = Line(hwnd)) l->setMaxLength(s->limit);
      return 0;
    }
    case EM_GETLIMITTEXT: return s->limit;
    case EM_GETMODIFY:
      if (QLineEdit* l = Line(hwnd)) return l->isModified() ? TRUE : FALSE;
      if (QPlainTextEdit* b = Box(hwnd)) return b->document()->isModified() ? TRUE : FALSE;
      return FALSE;
    case EM_SETMODIFY:
      if (QLineEdit* l = Line(hwnd)) l->setModified(wParam != 0);
      if (QPlainTextEdit* b = Box(hwnd)) b->document()->setModified(wParam != 0);
      return 0;
    case EM_GETSEL: {
      int start = 0, end = 0;
      GetSel(hwnd, &start, &end);
      if (wParam != 0) *reinterpret_cast<DWORD*>(wParam) = static_cast<DWORD>(start);
      if (lParam != 0) *reinterpret_cast<DWORD*>(lParam) = static_cast<DWORD>(end);
      // The packed result has 16 bits for each position; beyond that only the two pointers give
      // the answer.
      if (start > 0xFFFF || end > 0xFFFF) return -1;
      return static_cast<LRESULT>(MAKELONG(static_cast<WORD>(start), static_cast<WORD>(end)));
    }
    case EM_SETSEL:
      SetSel(hwnd, static_cast<long>(static_cast<std::intptr_t>(wParam)), static_cast<long>(lParam));
      return 0;
    case EM_REPLACESEL: {
      QString t = FromCp1252(reinterpret_cast<const char*>(lParam));
      if (hwnd->style & ES_UPPERCASE) t = t.toUpper();
      if (QLineEdit* l = Line(hwnd)) l->insert(t);
      // Replaces the selection, or inserts at the caret. settingText is not raised, so the limit
      // and EN_CHANGE apply as for typing.
      if (QPlainTextEdit* b = Box(hwnd)) b->insertPlainText(t.replace(QLatin1String("\r\n"), QLatin1String("\n")));
      return 0;
    }
    case EM_SETREADONLY:
      if (QLineEdit* l = Line(hwnd)) l->setReadOnly(wParam != 0);
      if (QPlainTextEdit* b = Box(hwnd)) b->setReadOnly(wParam != 0);
      // Keeps the style bits in step with the widget.
      hwnd->style = wParam ? (hwnd->style | ES_READONLY) : (hwnd->style & ~ES_READONLY);
      return TRUE;
    case EM_GETLINECOUNT: return Box(hwnd) ? Box(hwnd)->document()->blockCount() : 1;
    case EM_SCROLLCARET:
      if (QPlainTextEdit* b = Box(hwnd)) b->ensureCursorVisible();
      return TRUE;
    case WM_SETFOCUS: NotifyParent(hwnd, EN_SETFOCUS); return 0;
    case WM_KILLFOCUS: NotifyParent(hwnd, EN_KILLFOCUS); return 0;
    case WM_GETDLGCODE: {
      LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
      auto* msg = reinterpret_cast<const MSG*>(lParam);
      // Claims Enter for a new line; otherwise a dialog would use it for its default button.
      // lParam may be null when no particular key is being asked about.
      if (s->multi && msg != nullptr && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
          (hwnd->style & ES_WANTRETURN)) {
        code |= DLGC_WANTALLKEYS;
      }
      return code;
    }
    default: return ControlDefProc(hwnd, message, wParam, lParam);
  }
}

QWidget* MakeEdit(HWND hwnd, QWidget* parent) {
  DWORD style = hwnd->style;
  QWidget* w = nullptr;
  if (style & ES_MULTILINE) {
    auto* b = new QPlainTextEdit(parent);
    // Tab moves on to the next control instead of typing a tab.
    b->setTabChangesFocus(true);
    b->setLineWrapMode((style & ES_AUTOHSCROLL) ? QPlainTextEdit::NoWrap : QPlainTextEdit::WidgetWidth);
    b->setVerticalScrollBarPolicy((style & WS_VSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    b->setHorizontalScrollBarPolicy((style & WS_HSCROLL) ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    b->setReadOnly((style & ES_READONLY) != 0);
    if (!(style & WS_BORDER) && !(hwnd->exStyle & WS_EX_CLIENTEDGE)) b->setFrameShape(QFrame::NoFrame);
    QObject::connect(b, &QPlainTextEdit::textChanged, [hwnd] {
      if (!LiveWindow(hwnd)) return;
      EditState* s = State(hwnd);
      if (s->settingText > 0) return;
      EnforceLimit(hwnd);
      // EnforceLimit may send EN_MAXTEXT, and the parent's handler can destroy the window, hence
      // the second check.
      if (LiveWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
    });
    w = b;
  } else {
    auto* l = new QLineEdit(parent);
    l->setMaxLength(32767);
    l->setFrame((style & WS_BORDER) || (hwnd->exStyle & WS_EX_CLIENTEDGE));
    l->setReadOnly((style & ES_READONLY) != 0);
    if (style & ES_PASSWORD) l->setEchoMode(QLineEdit::Password);
    // The line edit owns the validator, which is deleted with it.
    if (style & (ES_UPPERCASE | ES_LOWERCASE | ES_NUMBER)) l->setValidator(new CaseValidator(style, l));
    Qt::Alignment a = (style & ES_RIGHT) ? Qt::AlignRight : (style & ES_CENTER) ? Qt::AlignHCenter : Qt::AlignLeft;
    l->setAlignment(a | Qt::AlignVCenter);
    QObject::connect(l, &QLineEdit::textChanged, [hwnd] {
      if (LiveWindow(hwnd)) NotifyParent(hwnd, EN_CHANGE);
    });
    w = l;
  }
  w->setFocusPolicy(Qt::StrongFocus);
  SetUpControlWidget(hwnd, w, WM_CTLCOLOREDIT);
  return w;
}

}  // namespace

void RegisterEditClass() { RegisterControlClass(kEditClass, EditProc, MakeEdit); }
