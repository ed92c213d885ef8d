// The open-file dialog: a non-native QFileDialog behind a window of ours, so that the program's hook
// sees WM_INITDIALOG (to centre it) and its Help button; filters match names without regard to case;
// the chosen name is completed as the platform does (default extension, buffer sizes).
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QGridLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QTreeView>
#include <QPushButton>
#include <QApplication>
#include <cstring>
#include <string>
#include <vector>

#include "platform/commdlg.h"
#include "platform/env_hooks.h"
#include "platform/ui_internal.h"
#include "platform/ui_test_hooks.h"

// Runs the modal open-file dialog from an OPENFILENAME record and writes the result back into it.
// GetOpenFileName checks the record, creates the window, fills in filters and starting name, and
// only then sends WM_INITDIALOG, so that the hook finds a finished dialog. The answer comes from a
// test hook, from the scripted-dialog state or from the user; either way it passes through
// Complete, which settles the extension, and then Finish, which checks the name and fills the
// buffers. gCommon holds the last error and the test hook between calls.
bool DialogAnswering();
void ResetPrintJobs();
void ResetPrintDialogHook();

namespace {

constexpr char kOpenClass[] = "OPENFILEDIALOG";
const QSize kOpenSize(620, 400);

// Ties a dialog window to the caller's record. The pointer is borrowed: it holds good because
// GetOpenFileName destroys the window before it returns to the caller who owns the record.
struct FileState : UiPart {
  OPENFILENAME* ofn = nullptr;
};

struct CommonState {
  // Goes back to 0 at the start of each GetOpenFileName, so 0 after a FALSE result means a plain
  // Cancel.
  DWORD error = 0;
  FileDialogHook fileHook = nullptr;
  void* fileContext = nullptr;
};
CommonState gCommon;

// Gives null until GetOpenFileName has attached a FileState, so messages sent while the window is
// being created never reach the program's hook.
OPENFILENAME* OfnOf(HWND hwnd) {
  UiWindow* ui = FindUi(hwnd);
  auto* s = ui != nullptr ? dynamic_cast<FileState*>(ui->control.get()) : nullptr;
  return s != nullptr ? s->ofn : nullptr;
}

// The program's hook sees each message first, and a non-zero result ends the handling.
// WM_INITDIALOG is the exception: its result is ignored and the default handling still runs.
LRESULT OpenProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  OPENFILENAME* ofn = OfnOf(hwnd);
  if (ofn != nullptr && (ofn->Flags & OFN_ENABLEHOOK) && ofn->lpfnHook != nullptr) {
    std::uintptr_t r = ofn->lpfnHook(hwnd, message, wParam, lParam);
    if (r != 0 && message != WM_INITDIALOG) return static_cast<LRESULT>(r);
  }
  if (message == WM_CLOSE) {
    // Rejecting ends exec() as a Cancel does; the window itself stays until GetOpenFileName
    // destroys it.
    if (auto* fd = qobject_cast<QFileDialog*>(hwnd->widget)) fd->reject();
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// "*.qxo" matches "A.QXO" too: each letter of a pattern becomes a class of both cases.
std::string AnyCase(const std::string& pattern) {
  std::string out;
  for (char c : pattern) {
    auto u = static_cast<unsigned char>(c);
    // Wildcards, dots and digits pass unchanged: "*.qxo" becomes "*.[qQ][xX][oO]". The unsigned
    // char is needed because std::isalpha is undefined for negative values.
    if (std::isalpha(u)) {
      out += '[';
      out += static_cast<char>(std::tolower(u));
      out += static_cast<char>(std::toupper(u));
      out += ']';
    } else {
      out += c;
    }
  }
  return out;
}

struct Filter {
  std::string text;
  std::vector<std::string> patterns;
};

// Walks the double-terminated list two strings at a time: "Parts\0*.qxo;*.qxt\0\0" gives one
// Filter with text "Parts" and two patterns. A null or empty list gives no filters.
std::vector<Filter> Filters(const char* filterText) {
  std::vector<Filter> out;
  for (const char* p = filterText; p != nullptr && *p;) {
    Filter f;
    f.text = p;
    p += std::strlen(p) + 1;
    std::string list = p;
    p += std::strlen(p) + 1;
    std::size_t start = 0;
    while (start <= list.size()) {
      std::size_t end = list.find(';', start);
      std::string one = list.substr(start, end == std::string::npos ? std::string::npos : end - start);
      // Empty pieces, as after a trailing semicolon, are dropped. A filter left with no patterns
      // is still kept, so the 1-based nFilterIndex goes on counting the same entries.
      if (!one.empty()) f.patterns.push_back(AnyCase(one));
      if (end == std::string::npos) break;
      start = end + 1;
    }
    out.push_back(f);
  }
  return out;
}

// Qt works with forward slashes, so names from the program are turned before any path handling;
// null becomes an empty string.
QString Slashes(const char* path) {
  QString s = FromCp1252(path != nullptr ? path : "");
  s.replace(QLatin1Char('\\'), QLatin1Char('/'));
  return s;
}

// The name as the program gets it: absolute, with the default extension when it had none (the
// file on disk, whatever the case of its extension).
QString Complete(const QString& chosen, const QString& dir, const char* defExt) {
  // A relative name is resolved against dir; an absolute one ignores it.
  QFileInfo info(QDir(dir).absoluteFilePath(chosen));
  QString path = info.absoluteFilePath();
  // A name ending in a dot also has an empty suffix, so it is tested apart: "part." stays as it
  // is, while "part" with "qxo" becomes "part.qxo".
  if (defExt != nullptr && defExt[0] && info.suffix().isEmpty() && !info.fileName().endsWith(QLatin1Char('.'))) {
    QString ext = FromCp1252(defExt);
    path += QLatin1Char('.') + ext;
    // On a file system that tells case apart, "part.qxo" may be missing while "part.QXO" is there;
    // the directory is searched for such a name. With no match the path keeps the extension as the
    // program gave it.
    if (!QFileInfo::exists(path)) {
      QDir d = info.absoluteDir();
      for (const QString& name : d.entryList(QDir::Files)) {
        if (name.compare(info.fileName() + QLatin1Char('.') + ext, Qt::CaseInsensitive) == 0) return d.filePath(name);
      }
    }
  }
  return path;
}

// The dialog's own check that the chosen file exists comes after the name is completed, as the
// platform's does: "cover-plate" opens "cover-plate.qxo".
class OpenDialog : public QFileDialog {
 public:
  explicit OpenDialog(QWidget* parent) : QFileDialog(parent) {}
  // A copy of the program's extension, without the dot; empty turns the completion in accept off.
  std::string defExt;

  void accept() override {
    QStringList files = selectedFiles();
    auto* edit = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    // A name that already exists as typed is left alone, so a file without an extension can still
    // be opened.
    if (files.size() == 1 && !defExt.empty() && edit != nullptr && !QFileInfo(files.front()).exists()) {
      QString completed = Complete(files.front(), directory().absolutePath(), defExt.c_str());
      if (QFileInfo(completed).isFile()) {
        // The typed name takes the file's own name (its extension as on disk); the dialog reads
        // the name it opens from the field.
        QString typed = edit->text();
        // Any directory typed before the name is kept: "sub/cover-plate" becomes
        // "sub/cover-plate.qxo". Without a slash lastIndexOf gives -1, so left(0) keeps nothing
        // and the file name stands alone.
        edit->setText(typed.left(typed.lastIndexOf(QLatin1Char('/')) + 1) + QFileInfo(completed).fileName());
      }
    }
    QFileDialog::accept();
  }
};

// GetOpenFileName casts the window's widget back to OpenDialog, so this factory must go on
// returning that type.
QWidget* MakeOpen(HWND, QWidget* parent) {
  auto* fd = new OpenDialog(parent);
  // Qt's own widgets are needed here: the code looks up the name field, the side bar, the file
  // views and the grid layout inside the dialog.
  fd->setOption(QFileDialog::DontUseNativeDialog);
  // Keeps the bracketed patterns, with their two-case classes, out of the filter box; the user
  // sees the descriptive text only.
  fd->setOption(QFileDialog::HideNameFilterDetails);
  fd->setFileMode(QFileDialog::ExistingFile);
  fd->setAcceptMode(QFileDialog::AcceptOpen);
  fd->setSizeGripEnabled(false);
  return fd;
}

struct Registrar {
  Registrar() {
    WNDCLASS wc{};
    wc.style = CS_GLOBALCLASS;
    wc.lpfnWndProc = OpenProc;
    wc.lpszClassName = kOpenClass;
    RegisterSystemClass(wc, MakeOpen);
  }
};
// Registers the window class during static initialisation, ahead of the first GetOpenFileName.
const Registrar gRegistrar;

// The list's columns share its width: the name takes what the size, type and date leave.
void ShowWholeColumns(QFileDialog* fd) {
  fd->setViewMode(QFileDialog::Detail);
  // No list of places beside the files: the classic dialog has none, and it showed no focus.
  if (auto* places = fd->findChild<QWidget*>(QStringLiteral("sidebar"))) places->hide();
  for (auto* tree : fd->findChildren<QTreeView*>()) {
    QHeaderView* h = tree->header();
    h->setStretchLastSection(false);
    h->setMinimumSectionSize(40);
    h->setSectionResizeMode(QHeaderView::ResizeToContents);
    // Must follow the call for all sections, which would otherwise set column 0 back to fitting
    // its contents.
    h->setSectionResizeMode(0, QHeaderView::Stretch);
  }
}

// Checks the path and then fills the caller's buffers. The order matters: the path is copied only
// once every check has passed.
BOOL Finish(OPENFILENAME* ofn, const QString& path) {
  std::string bytes = ToCp1252(path);
  // Converting to bytes and back must give the same text; a character outside code page 1252 would
  // otherwise name a different file.
  if (FromCp1252(bytes.c_str(), bytes.size()) != path) {
    gCommon.error = FNERR_INVALIDFILENAME;  // a name the program's bytes cannot hold
    return FALSE;
  }
  if ((ofn->Flags & OFN_FILEMUSTEXIST) && !QFileInfo(path).isFile()) {
    gCommon.error = FNERR_INVALIDFILENAME;
    return FALSE;
  }
  // The terminator counts: a path of 10 bytes needs nMaxFile of at least 11.
  if (bytes.size() + 1 > ofn->nMaxFile) {
    gCommon.error = FNERR_BUFFERTOOSMALL;
    // The size needed goes into the first two bytes of the buffer, capped at 65535, provided the
    // buffer has room for them.
    if (ofn->nMaxFile >= 2) {
      auto need = static_cast<WORD>(std::min<std::size_t>(bytes.size() + 1, 0xFFFF));
      std::memcpy(ofn->lpstrFile, &need, sizeof need);
    }
    return FALSE;
  }
  std::memcpy(ofn->lpstrFile, bytes.c_str(), bytes.size() + 1);
  std::size_t slash = bytes.rfind('/');
  std::size_t name = slash == std::string::npos ? 0 : slash + 1;
  std::size_t dot = bytes.rfind('.');
  ofn->nFileOffset = static_cast<WORD>(name);
  // For "/work/part.qxo" the name starts at 6 and the extension at 11. A dot in a directory does
  // not count: "/v1.2/part" gives 10, the place of the terminator.
  ofn->nFileExtension = static_cast<WORD>(dot != std::string::npos && dot >= name ? dot + 1 : bytes.size());
  if (ofn->lpstrFileTitle != nullptr && ofn->nMaxFileTitle > 0) {
    CopyOut(bytes.substr(name), ofn->lpstrFileTitle, static_cast<int>(ofn->nMaxFileTitle));
  }
  return TRUE;
}

}  // namespace

DWORD CommDlgExtendedError() { return gCommon.error; }

void SetFileDialogHook(FileDialogHook hook, void* context) {
  gCommon.fileHook = hook;
  gCommon.fileContext = context;
}

BOOL GetOpenFileName(OPENFILENAME* ofn) {
  gCommon.error = 0;
  // The size is tested before any other field is read, since a record of another size may be laid
  // out differently.
  if (ofn == nullptr || ofn->lStructSize != sizeof(OPENFILENAME)) {
    gCommon.error = CDERR_STRUCTSIZE;
    return FALSE;
  }
  if (qApp == nullptr || ofn->lpstrFile == nullptr || ofn->nMaxFile == 0) {
    gCommon.error = CDERR_INITIALIZATION;
    return FALSE;
  }
  std::vector<Filter> filters = Filters(ofn->lpstrFilter);
  // An index of 0 or past the end falls back to the first filter.
  std::size_t index = ofn->nFilterIndex >= 1 && ofn->nFilterIndex <= filters.size() ? ofn->nFilterIndex - 1 : 0;
  QString dir = Slashes(ofn->lpstrInitialDir);
  if (dir.isEmpty() || !QFileInfo(dir).isDir()) dir = QDir::currentPath();
  QString initial = Slashes(ofn->lpstrFile);

  HWND owner = TopLevelOf(LiveWindow(ofn->hwndOwner) ? ofn->hwndOwner : nullptr);
  HWND dlg = CreateWindowEx(0, kOpenClass, ofn->lpstrTitle != nullptr ? ofn->lpstrTitle : "Open",
                            WS_POPUP | WS_CAPTION | WS_SYSMENU, CW_USEDEFAULT, CW_USEDEFAULT, kOpenSize.width(),
                            kOpenSize.height(), owner, nullptr, ofn->hInstance, nullptr);
  if (dlg == nullptr) {
    gCommon.error = CDERR_INITIALIZATION;
    return FALSE;
  }
  auto state = std::make_unique<FileState>();
  state->ofn = ofn;
  // From here on OfnOf finds the record, so the hook starts to receive messages.
  Ui(dlg)->control = std::move(state);
  auto* fd = static_cast<OpenDialog*>(dlg->widget);
  fd->defExt = ofn->lpstrDefExt != nullptr ? ofn->lpstrDefExt : "";
  // Fixed in size, with only Close in its caption, centred over its owner (or the screen).
  fd->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                     Qt::WindowCloseButtonHint);
  fd->setWindowModality(Qt::ApplicationModal);
  fd->setFixedSize(kOpenSize);
  QRect around = LiveWindow(owner) ? owner->host->frameGeometry() : QRect(QPoint(0, 0), ScreenPixels());
  QRect place(QPoint(0, 0), kOpenSize);
  place.moveCenter(around.center());
  fd->move(place.topLeft());
  fd->setDirectory(dir);
  QStringList names;
  for (const Filter& f : filters) {
    QStringList pats;
    for (const std::string& p : f.patterns) pats << QString::fromStdString(p);
    names << FromCp1252(f.text.c_str()) + QStringLiteral(" (") + pats.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  if (!names.isEmpty()) {
    fd->setNameFilters(names);
    // names has one entry for each filter in the same order, so index fits both.
    fd->selectNameFilter(names[static_cast<int>(index)]);
  }
  if (!initial.isEmpty()) fd->selectFile(initial);
  ShowWholeColumns(fd);
  if (ofn->Flags & OFN_SHOWHELP) {
    if (auto* grid = qobject_cast<QGridLayout*>(fd->layout())) {
      auto* help = new QPushButton(QStringLiteral("&Help"), fd);
      grid->addWidget(help, grid->rowCount(), grid->columnCount() - 1);
      // The button outlives no call, but the handler keeps only the window handle and checks it
      // before sending.
      QObject::connect(help, &QPushButton::clicked, [dlg] {
        if (LiveWindow(dlg)) SendMessage(dlg, WM_COMMAND, MAKEWPARAM(pshHelp, BN_CLICKED), 0);
      });
    }
  }
  SendMessage(dlg, WM_INITDIALOG, 0, reinterpret_cast<LPARAM>(ofn));
  // Notes whether this call disabled the owner; an owner that was already disabled must stay so
  // afterwards.
  bool disabled = LiveWindow(owner) && IsWindowEnabled(owner);
  if (disabled) EnableWindow(owner, FALSE);

  QString chosen;
  bool ok = false;
  if (gCommon.fileHook != nullptr) {
    FileDialogCall call{dlg, nullptr, filters.empty() ? std::vector<std::string>{} : filters[index].patterns,
                        ofn->lpstrDefExt};
    // Held in a local because the call record carries only a pointer to its bytes, which must last
    // through the hook.
    std::string dirBytes = ToCp1252(dir);
    call.initialDir = dirBytes.c_str();
    std::string path;
    ok = gCommon.fileHook(call, &path, gCommon.fileContext) != 0;
    chosen = FromCp1252(path.c_str());
  } else if (DialogAnswering()) {
    ok = false;  // a test that scripts its dialogs cancels the ones it does not answer
  } else {
    ok = fd->exec() == QDialog::Accepted && !fd->selectedFiles().isEmpty();
    if (ok) chosen = fd->selectedFiles().front();
  }
  // Enabled before the dialog goes away, so that the owner can take the activation back.
  if (disabled && LiveWindow(owner)) EnableWindow(owner, TRUE);
  // Read now because the log entry is written after the window is destroyed.
  std::string title = LiveWindow(dlg) ? dlg->text : std::string();
  if (LiveWindow(dlg)) DestroyWindow(dlg);
  // A Cancel gives FALSE with the error still 0; a failure in Finish gives FALSE with its own
  // code.
  BOOL result = ok && !chosen.isEmpty() ? Finish(ofn, Complete(chosen, dir, ofn->lpstrDefExt)) : FALSE;
  if (DialogAnswering() || gCommon.fileHook != nullptr) AutoAnswerLog("OpenFile", title.c_str(), ofn->lpstrFile, result);
  return result;
}

void ResetPrintForTest() {
  ResetPrintJobs();
  ResetPrintDialogHook();
  // Replacing the whole record also removes the file dialog hook, not just the last error.
  gCommon = CommonState{};
}
