// Dialogs: windows built from a module's templates in dialog units, the dialog class's default
// procedure, the modal loop with its exact result, EndDialog, and modeless creation.
#include <QApplication>
#include <algorithm>
#include <cstring>

#include "platform/dialog_internal.h"
#include "platform/menu.h"
#include "platform/resource.h"
#include "platform/template_registry.h"

namespace {

// Turns template lines into a dialog window with controls and runs it modeless or modal.
// BuildDialog creates the hidden window, attaches its DialogState, adds the controls, sends
// WM_INITDIALOG and sets the first focus. Messages then pass through DefDlgProc, which asks the
// program's procedure first and falls back to DialogDefault. EndDialog only records the result and
// wakes the loop; DialogBoxParam reads that result after the loop, enables the owner again and
// destroys the window. DialogState carries what these steps share: base units, font, default
// button, last focus and the ended flag.
constexpr char kDialogClass[] = "DIALOG";

QSize BaseUnitsFor(int points) {
  QSize b = DialogBaseUnits();
  if (points <= 0 || points == 8) return b;
  // Scales the 8-point base to the font size, rounding to nearest: with a 6 by 13 base, 10 points
  // give (60 + 4) / 8 = 8 by (130 + 4) / 8 = 16.
  return QSize((b.width() * points + 4) / 8, (b.height() * points + 4) / 8);
}

// Messages for which the dialog procedure's return value is itself the answer, not a "handled"
// flag. The colour test relies on the WM_CTLCOLOR numbers being contiguous.
bool Special(UINT message) {
  return (message >= WM_CTLCOLORMSGBOX && message <= WM_CTLCOLORSTATIC) || message == WM_INITDIALOG;
}

// Goes through direct children in list order and skips hidden and disabled ones; null when none
// qualifies, which callers must handle.
HWND FirstTabStop(HWND dialog) {
  for (HWND c : dialog->children) {
    if ((c->style & WS_TABSTOP) && (c->style & WS_VISIBLE) && !(c->style & WS_DISABLED)) return c;
  }
  return nullptr;
}

bool IsPushButton(HWND c) {
  DWORD type = c->style & BS_TYPEMASK;
  return c->cls->name == kButtonClass && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

// The dialog's default button: DM_SETDEFID's, else the template's BS_DEFPUSHBUTTON (kept apart
// from the styles, which move with the focus).
HWND DefaultButton(HWND dialog) {
  DialogState* d = Dialog(dialog);
  return d != nullptr && d->defId != 0 ? GetDlgItem(dialog, d->defId) : nullptr;
}

bool ClosingAllowed(HWND dialog) {
  DialogState* d = Dialog(dialog);
  return d == nullptr || !d->closeGreyed;
}

LRESULT DialogDefault(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  DialogState* d = Dialog(hwnd);
  switch (message) {
    case WM_ERASEBKGND: {
      // Sent to the dialog itself so that its procedure can supply the background brush.
      auto brush = reinterpret_cast<HBRUSH>(SendMessage(hwnd, WM_CTLCOLORDLG, wParam, reinterpret_cast<LPARAM>(hwnd)));
      if (brush == nullptr) brush = GetSysColorBrush(COLOR_BTNFACE);
      RECT rc;
      GetClientRect(hwnd, &rc);
      FillRect(reinterpret_cast<HDC>(wParam), &rc, brush);
      return 1;
    }
    case WM_CLOSE: {
      HWND cancel = GetDlgItem(hwnd, IDCANCEL);
      // Closing becomes a Cancel click that the dialog procedure decides on. A disabled Cancel
      // button blocks it; with no such button the command is still posted, with a null handle.
      if (cancel == nullptr || IsWindowEnabled(cancel)) {
        PostMessage(hwnd, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), reinterpret_cast<LPARAM>(cancel));
      }
      return 0;
    }
    case WM_SYSCOMMAND:
      // Swallows the close command while GreyDialogClose has closing greyed; other system commands
      // go on to the default.
      if ((wParam & 0xFFF0) == SC_CLOSE && !ClosingAllowed(hwnd)) return 0;
      return DefWindowProc(hwnd, message, wParam, lParam);
    case WM_SETFOCUS: {
      // The dialog does not keep the focus if a control can take it: the last focused one if it is
      // still a child, else the first tab stop.
      HWND to = (d != nullptr && IsChild(hwnd, d->lastFocus)) ? d->lastFocus : FirstTabStop(hwnd);
      if (to != nullptr) SetFocus(to);
      return 0;
    }
    case WM_ACTIVATE:
      if (LOWORD(wParam) == WA_INACTIVE) {
        // Remembered on deactivation so that the next activation can return to the same control.
        if (d != nullptr && IsChild(hwnd, GetFocus())) d->lastFocus = GetFocus();
      } else if (!IsChild(hwnd, GetFocus())) {
        HWND to = (d != nullptr && IsChild(hwnd, d->lastFocus)) ? d->lastFocus : FirstTabStop(hwnd);
        SetFocus(to != nullptr ? to : hwnd);
      }
      return 0;
    case WM_KILLFOCUS: return 0;
    case DM_GETDEFID: {
      HWND b = DefaultButton(hwnd);
      // The low word is the button's id and the high word DC_HASDEFID, so an answer with a button
      // is told apart from a plain 0.
      return b != nullptr ? static_cast<LRESULT>(MAKELONG(static_cast<WORD>(b->id), DC_HASDEFID)) : 0;
    }
    case DM_SETDEFID:
      if (d != nullptr) d->defId = static_cast<int>(wParam);
      ShowDefaultFrame(hwnd);
      return TRUE;
    case WM_NEXTDLGCTL: {
      // With lParam set, wParam is the control's handle; otherwise a nonzero wParam means the
      // previous tab stop and zero the next.
      HWND to = lParam ? reinterpret_cast<HWND>(wParam) : GetNextDlgTabItem(hwnd, GetFocus(), wParam != 0);
      FocusDialogControl(hwnd, to);
      return 0;
    }
    default: return DefWindowProc(hwnd, message, wParam, lParam);
  }
}

void FreeDialogFont(DialogState* d) {
  if (d != nullptr && d->font != nullptr) {
    DeleteObject(d->font);
    d->font = nullptr;
  }
}

LRESULT DialogClassProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCDESTROY) {
    LRESULT r = DefDlgProc(hwnd, message, wParam, lParam);
    // Freed only after the dialog procedure has seen its last message; the controls were only lent
    // this font.
    FreeDialogFont(Dialog(hwnd));
    return r;
  }
  return DefDlgProc(hwnd, message, wParam, lParam);
}

// Pixels from dialog units.
QRect Pixels(QSize base, int x, int y, int cx, int cy) {
  // Four horizontal units make one base width and eight vertical units one base height.
  // Multiplying first keeps precision, and the division truncates: with a 6 by 13 base, 50 by 14
  // units give 75 by 22 pixels.
  return QRect(x * base.width() / 4, y * base.height() / 8, cx * base.width() / 4, cy * base.height() / 8);
}

bool IsStaticText(HWND h) {
  DWORD k = h->style & SS_TYPEMASK;
  return h->cls->name == kStaticClass && (k == SS_LEFT || k == SS_CENTER || k == SS_RIGHT || k == SS_SIMPLE ||
                                          k == SS_LEFTNOWORDWRAP);
}

bool TakesFocus(HWND h) {
  if (h->cls->name == kStaticClass) return false;
  if (h->cls->name == kButtonClass && (h->style & BS_TYPEMASK) == BS_GROUPBOX) return false;
  return true;
}

}  // namespace

// Null for a window that is not a dialog, and also while BuildDialog is still creating one, so
// callers test the result.
DialogState* Dialog(HWND hwnd) {
  UiWindow* ui = FindUi(hwnd);
  return ui != nullptr ? static_cast<DialogState*>(ui->dialog.get()) : nullptr;
}

void RegisterDialogClass() {
  WNDCLASS wc{};
  wc.style = CS_GLOBALCLASS | CS_DBLCLKS;
  wc.lpfnWndProc = DialogClassProc;
  wc.cbWndExtra = DLGWINDOWEXTRA;
  wc.lpszClassName = kDialogClass;
  RegisterSystemClass(wc, nullptr);
}

void ShowDefaultFrame(HWND dialog) {
  if (Dialog(dialog) == nullptr) return;
  HWND focus = GetFocus();
  // A focused push button that is the dialog's direct child takes the frame for as long as it has
  // the focus; otherwise the stored default button shows it.
  HWND framed = LiveWindow(focus) && focus->parent == dialog && IsPushButton(focus) ? focus : DefaultButton(dialog);
  // Works on a copy because the style messages run control code that may change the child list.
  for (HWND c : std::vector<HWND>(dialog->children)) {
    if (!LiveWindow(c) || !IsPushButton(c)) continue;
    DWORD want = c == framed ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    if ((c->style & BS_TYPEMASK) != want) SendMessage(c, BM_SETSTYLE, want, TRUE);
  }
}

void FocusDialogControl(HWND dialog, HWND control) {
  if (!LiveWindow(control)) return;
  SetFocus(control);
  // Focus handlers may destroy the control or move the focus on, so both are checked again before
  // its text is selected.
  if (LiveWindow(control) && GetFocus() == control &&
      (SendMessage(control, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL)) {
    SendMessage(control, EM_SETSEL, 0, -1);
  }
  if (DialogState* d = Dialog(dialog)) d->lastFocus = control;
}

LRESULT DefDlgProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (!LiveWindow(hwnd)) return 0;
  auto proc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(hwnd, DWLP_DLGPROC));
  // Cleared before each call, so that a handler which sets no result yields 0 and not a value left
  // by an earlier message.
  SetWindowLongPtr(hwnd, DWLP_MSGRESULT, 0);
  LRESULT r = proc != nullptr ? proc(hwnd, message, wParam, lParam) : 0;
  if (!LiveWindow(hwnd)) return r;
  if (Special(message)) {
    // A zero colour answer asks for the default brush, but a zero from WM_INITDIALOG must reach
    // BuildDialog: it means the procedure has placed the focus itself.
    if (r != 0 || message == WM_INITDIALOG) return r;
  } else if (r != 0) {
    // Here a nonzero return only means "handled"; the sender gets what the procedure stored in
    // DWLP_MSGRESULT.
    return GetWindowLongPtr(hwnd, DWLP_MSGRESULT);
  }
  return DialogDefault(hwnd, message, wParam, lParam);
}

HWND BuildDialog(HINSTANCE module, const char* name, HWND owner, DLGPROC proc, LPARAM param, bool modal) {
  const ResourceTemplateLine* end = nullptr;
  const ResourceTemplateLine* begin = FindTemplate(module, name, kTplDialog, &end);
  if (begin == nullptr) return nullptr;
  const ResourceTemplateLine* line = begin + 1;
  int points = 0;
  const char* face = nullptr;
  // The font line is optional and counts only directly after the dialog line; without it, points
  // stays 0 and the default base units apply.
  if (line < end && line->kind == kTplFont) {
    points = line->id;
    face = line->text;
    ++line;
  }
  QSize base = BaseUnitsFor(points);
  QRect r = Pixels(base, begin->x, begin->y, begin->cx, begin->cy);
  auto style = static_cast<DWORD>(begin->style);
  HWND ownerTop = TopLevelOf(LiveWindow(owner) ? owner : nullptr);
  QPoint origin(0, 0);
  // Template positions are relative to the owner's client area unless DS_ABSALIGN makes them
  // screen positions.
  if (ownerTop != nullptr && !(style & DS_ABSALIGN)) origin = ClientToGlobal(ownerTop, QPoint(0, 0));
  QRect place = r.translated(origin);
  if (style & DS_CENTER) {
    QRect around = ownerTop != nullptr ? ownerTop->host->frameGeometry() : QRect(QPoint(0, 0), ScreenPixels());
    place.moveCenter(around.center());
  }
  // Created hidden, whatever the template says, so that it does not appear half built. Neither the
  // state nor the dialog procedure is attached yet, so messages sent during creation get default
  // handling.
  HWND dlg = CreateWindowEx(static_cast<DWORD>(begin->exStyle), kDialogClass, begin->text,
                            (style & ~WS_VISIBLE & ~WS_CHILD) | WS_POPUP, place.x(), place.y(), r.width(), r.height(),
                            ownerTop, nullptr, module, nullptr);
  if (dlg == nullptr) return nullptr;
  UiWindow* ui = Ui(dlg);
  auto state = std::make_unique<DialogState>();
  state->modal = modal;
  state->module = module;
  state->name = IS_INTRESOURCE(name) ? std::string() : std::string(name);
  state->id = IS_INTRESOURCE(name) ? static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(name)) : 0;
  state->base = base;
  DialogState* d = state.get();
  ui->dialog = std::move(state);
  // The template's size is the client area: a frame the layer draws itself comes on top.
  QRect client = ClientRectInWidget(dlg);
  if (client.size() != r.size()) {
    dlg->host->resize(dlg->host->size() + (r.size() - client.size()));
    SyncGeometryFromWidget(dlg);
  }
  // Only the caption buttons the style asks for; fixed in size unless it has a sizing border.
  Qt::WindowFlags flags = Qt::Dialog | Qt::CustomizeWindowHint;
  if ((style & WS_CAPTION) == WS_CAPTION) flags |= Qt::WindowTitleHint;
  else flags |= Qt::FramelessWindowHint;
  if (style & WS_SYSMENU) flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if ((style & WS_SYSMENU) && (style & WS_MINIMIZEBOX)) flags |= Qt::WindowMinimizeButtonHint;
  if ((style & WS_SYSMENU) && (style & WS_MAXIMIZEBOX)) flags |= Qt::WindowMaximizeButtonHint;
  dlg->host->setWindowFlags(flags);
  // Must follow the resize above, since it freezes whatever size the host has now.
  if (!(style & WS_THICKFRAME)) dlg->host->setFixedSize(dlg->host->size());
  if (modal) dlg->host->setWindowModality(Qt::ApplicationModal);
  // Points become pixels at 96 per inch: MulDiv(8, 96, 72) rounds 10.67 to 11. The negative height
  // asks for character height, not cell height.
  if (points > 0 && face != nullptr) d->font = CreateFont(-MulDiv(points, 96, 72), 0, 0, 0, FW_NORMAL, 0, 0, 0,
                                                          DEFAULT_CHARSET, 0, 0, 0, 0, face);
  SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(proc));

  for (; line < end; ++line) {
    if (line->kind != kTplControl) continue;
    QRect cr = Pixels(base, line->x, line->y, line->cx, line->cy);
    // Ids are cut to 16 bits, so IDC_STATIC (-1) is passed as 65535.
    auto id = static_cast<std::uintptr_t>(static_cast<WORD>(line->id));
    HWND c = CreateWindowEx(static_cast<DWORD>(line->exStyle), line->name, line->text,
                            static_cast<DWORD>(line->style) | WS_CHILD, cr.x(), cr.y(), cr.width(), cr.height(), dlg,
                            reinterpret_cast<HMENU>(id), module, nullptr);
    // One control that cannot be made abandons the whole dialog.
    if (c == nullptr) {
      DestroyWindow(dlg);
      return nullptr;
    }
    if (d->font != nullptr) SendMessage(c, WM_SETFONT, reinterpret_cast<WPARAM>(d->font), FALSE);
    // The first BS_DEFPUSHBUTTON becomes the default; later ones do not replace it.
    if (d->defId == 0 && IsPushButton(c) && (c->style & BS_TYPEMASK) == BS_DEFPUSHBUTTON) d->defId = static_cast<int>(id);
  }
  // A static's mnemonic moves the focus to the next control that takes it.
  const auto& kids = dlg->children;
  for (std::size_t i = 0; i < kids.size(); ++i) {
    if (!IsStaticText(kids[i]) || kids[i]->text.find('&') == std::string::npos) continue;
    for (std::size_t j = i + 1; j < kids.size(); ++j) {
      if (TakesFocus(kids[j])) {
        SetStaticBuddy(kids[i], kids[j]);
        break;
      }
    }
  }
  HWND first = FirstTabStop(dlg);
  d->initialising = true;
  LRESULT focusDefault = SendMessage(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(first), param);
  // The handler may have destroyed the dialog, and its state with it, so d must not be touched
  // before this check.
  if (!LiveWindow(dlg)) return nullptr;
  d->initialising = false;
  // A FALSE answer leaves the focus where the procedure put it; a dialog already ended gets none.
  if (focusDefault && first != nullptr && !d->ended) FocusDialogControl(dlg, first);
  if (!LiveWindow(dlg)) return nullptr;
  // A modal dialog is left hidden here, because DialogBoxParam shows it after disabling the owner.
  if (!modal && (style & WS_VISIBLE)) ShowWindow(dlg, SW_SHOW);
  return dlg;
}

HWND CreateDialogParam(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  if (qApp == nullptr) return nullptr;
  return BuildDialog(module, name, owner, proc, param, false);
}

LRESULT DialogBoxParam(HINSTANCE module, LPCSTR name, HWND owner, DLGPROC proc, LPARAM param) {
  if (qApp == nullptr) return -1;
  HWND dlg = BuildDialog(module, name, owner, proc, param, true);
  if (dlg == nullptr) return -1;
  DialogState* d = Dialog(dlg);
  HWND ownerTop = dlg->owner;
  bool disabledOwner = false;
  // Only an owner that was enabled is disabled, and only then enabled again, so one disabled by
  // someone else stays so.
  if (LiveWindow(ownerTop) && IsWindowEnabled(ownerTop)) {
    EnableWindow(ownerTop, FALSE);
    disabledOwner = true;
  }
  // EndDialog may already have been called during WM_INITDIALOG; such a dialog is not shown.
  if (!d->ended) {
    ShowWindow(dlg, SW_SHOW);
    if (LiveWindow(dlg)) SetActiveWindow(dlg);
    if (LiveWindow(dlg) && !IsChild(dlg, GetFocus())) {
      HWND to = FirstTabStop(dlg);
      if (to != nullptr) SetFocus(to);
    }
  }
  RunModalLoop(dlg);
  LRESULT result = -1;
  std::string caption;
  // Looked up again because the dialog may have been destroyed during the loop; the result then
  // stays -1.
  if ((d = Dialog(dlg)) != nullptr) {
    result = d->result;
    caption = dlg->text;
  }
  // The owner comes back before the dialog goes, so that the activation returns to it.
  if (disabledOwner && LiveWindow(ownerTop)) EnableWindow(ownerTop, TRUE);
  if (LiveWindow(dlg)) {
    NoteDialogAnswered(dlg, result);
    DestroyWindow(dlg);
  }
  if (LiveWindow(ownerTop) && disabledOwner) SetActiveWindow(ownerTop);
  return result;
}

BOOL EndDialog(HWND dialog, LRESULT result) {
  DialogState* d = Dialog(dialog);
  if (d == nullptr) return FALSE;
  // The window lives on after this call. A modal one is destroyed by DialogBoxParam, while a
  // modeless one is only hidden and remains for the program to destroy.
  d->ended = true;
  d->result = result;
  if (!d->modal) ShowWindow(dialog, SW_HIDE);
  WakeMessageLoop();
  return TRUE;
}

BOOL MapDialogRect(HWND dialog, RECT* rect) {
  if (rect == nullptr) return FALSE;
  DialogState* d = Dialog(dialog);
  // For a window that is not a dialog the rectangle is still converted, with the default base
  // units, but the call returns FALSE.
  QSize b = d != nullptr ? d->base : DialogBaseUnits();
  rect->left = rect->left * b.width() / 4;
  rect->right = rect->right * b.width() / 4;
  rect->top = rect->top * b.height() / 8;
  rect->bottom = rect->bottom * b.height() / 8;
  return d != nullptr;
}

LONG GetDialogBaseUnits() {
  QSize b = DialogBaseUnits();
  return static_cast<LONG>(MAKELONG(static_cast<WORD>(b.width()), static_cast<WORD>(b.height())));
}

void GreyDialogClose(HWND dialog, bool greyed) {
  DialogState* d = Dialog(dialog);
  if (d != nullptr) d->closeGreyed = greyed;
}
