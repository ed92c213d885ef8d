// Every dialog the layer runs today, opened through the layer on the real xcb platform under a
// window manager and driven by real X input (XTEST): after every Tab the screenshot shows the
// focus mark inside the rectangle of the control the layer says has the focus, the default frame
// sits on the focused push button, the window cannot be resized; REBUILD's template-disabled
// buttons draw grey and ignore a real click; the open dialog opens a name typed without its
// extension; message boxes carry the program's title. Screenshots: $VL_SHOTS/<dialog>-<n>.png.
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractScrollArea>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QScrollBar>
#include <QThread>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <set>
#include <strings.h>
#include <string>

#include "document/fab_validate.h"
#include "document/pattern_dialog.h"
#include "document/rebuild.h"
#include "document/rebuild_internal.h"
#include "platform/commdlg.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/msgbox.h"
#include "platform/test_qt.h"
#include "platform/window.h"
#include "settings/colors_dialog.h"
#include "settings/display_dialog.h"
#include "settings/dxf_dialog.h"
#include "settings/environment_dialog.h"
#include "settings/settings_links.h"
#include "settings/store.h"
#include "x_session.h"

namespace {

constexpr std::uint32_t kTab = 0xff09, kReturn = 0xff0d, kEscape = 0xff1b;

HWND gFrame = nullptr;
HWND gPumped = nullptr;  // the modeless dialog whose keys the pump hands to IsDialogMessage

QRgb Sys(int index) {
  COLORREF c = GetSysColor(index);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}
bool Is(QRgb a, QRgb b) { return (a & 0xFFFFFF) == (b & 0xFFFFFF); }

// Runs the program's loop and Qt's for `ms` milliseconds, or until `done` holds.
bool Settle(int ms, const std::function<bool()>& done = nullptr) {
  QElapsedTimer t;
  t.start();
  for (;;) {
    if (done && done()) return true;
    if (t.elapsed() >= ms) return !done;
    QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) {
      if (!(IsWindow(gPumped) && IsDialogMessage(gPumped, &m))) {
        TranslateMessage(&m);
        DispatchMessage(&m);
      }
    }
    QThread::msleep(5);
  }
}

QRect RectOf(HWND h) {
  RECT r;
  GetWindowRect(h, &r);
  return QRect(QPoint(r.left, r.top), QPoint(r.right - 1, r.bottom - 1));
}
QRect RectOf(const QWidget* w) { return QRect(w->mapToGlobal(QPoint(0, 0)), w->size()); }

// The screenshot around a window's frame, saved where the log says.
QImage Shoot(const std::string& name, QRect frame) {
  QImage screen = xsession::Screen();
  static int serial = 0;
  const char* dir = std::getenv("VL_SHOTS");
  if (dir != nullptr && !screen.isNull()) {
    std::string path = std::string(dir) + "/" + name + "-" + std::to_string(++serial) + ".png";
    screen.copy(frame.adjusted(-4, -4, 4, 4)).save(QString::fromStdString(path));
    std::printf("screenshot %s\n", path.c_str());
  }
  return screen;
}

// The dotted focus mark: a run of `n` pixels alternating between the ink and anything else.
bool Dotted(const QImage& img, QRect r, QRgb ink, int n) {
  r = r.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y) {
    for (int phase = 0; phase < 2; ++phase) {
      int run = 0;
      for (int x = r.left() + phase; x + 1 <= r.right(); x += 2) {
        bool dot = Is(img.pixel(x, y), ink) && !Is(img.pixel(x + 1, y), ink);
        run = dot ? run + 1 : 0;
        if (run >= n) return true;
      }
    }
  }
  for (int x = r.left(); x <= r.right(); ++x) {
    for (int phase = 0; phase < 2; ++phase) {
      int run = 0;
      for (int y = r.top() + phase; y + 1 <= r.bottom(); y += 2) {
        bool dot = Is(img.pixel(x, y), ink) && !Is(img.pixel(x, y + 1), ink);
        run = dot ? run + 1 : 0;
        if (run >= n) return true;
      }
    }
  }
  return false;
}

int Count(const QImage& img, QRect r, QRgb colour) {
  int n = 0;
  r = r.intersected(img.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += Is(img.pixel(x, y), colour);
  return n;
}

// A text caret: one column with a run of `n` text-coloured pixels (taller than any letter's stem).
bool Caret(const QImage& img, QRect r, int n) {
  r = r.adjusted(2, 2, -2, -2).intersected(img.rect());
  for (int x = r.left(); x <= r.right(); ++x) {
    int run = 0;
    for (int y = r.top(); y <= r.bottom(); ++y) {
      run = Is(img.pixel(x, y), Sys(COLOR_WINDOWTEXT)) ? run + 1 : 0;
      if (run >= n) return true;
    }
  }
  return false;
}

// The default push button's black frame: its outermost ring all black.
bool BlackRing(const QImage& img, QRect r) {
  const QRgb black = Sys(COLOR_WINDOWFRAME);
  for (int x = r.left(); x <= r.right(); ++x)
    if (!Is(img.pixel(x, r.top()), black) || !Is(img.pixel(x, r.bottom()), black)) return false;
  for (int y = r.top(); y <= r.bottom(); ++y)
    if (!Is(img.pixel(r.left(), y), black) || !Is(img.pixel(r.right(), y), black)) return false;
  return true;
}

// What marks the focus on a control of this kind, looked for inside its rectangle.
std::string FocusMark(const QImage& img, QWidget* w, QRect r) {
  const QRgb text = Sys(COLOR_WINDOWTEXT), light = Sys(COLOR_HIGHLIGHTTEXT), high = Sys(COLOR_HIGHLIGHT);
  QLineEdit* edit = qobject_cast<QLineEdit*>(w);
  if (auto* combo = qobject_cast<QComboBox*>(w)) {
    if (!combo->isEditable()) return Count(img, r, high) >= 20 ? "" : "no selected field in the list-only combo box";
    edit = combo->lineEdit();
  }
  if (edit != nullptr) {
    if (edit->hasSelectedText()) return Count(img, r, high) >= 6 ? "" : "no selected text in the field";
    return Caret(img, r, 11) ? "" : "no caret in the empty field";
  }
  if (qobject_cast<QAbstractButton*>(w) || qobject_cast<QScrollBar*>(w) ||
      qobject_cast<QAbstractItemView*>(w) || qobject_cast<QAbstractScrollArea*>(w)) {
    return Dotted(img, r, text, 5) || Dotted(img, r, light, 5) ? "" : "no dotted focus mark";
  }
  return "a control of an unknown kind has the focus";
}

// The window the Qt widget of a layer window lives in, and its X id.
std::uint32_t XWindowOf(QWidget* w) { return static_cast<std::uint32_t>(w->window()->winId()); }

// Fixed size: the window manager allows no resizing or maximising, and a real drag of the frame's
// corner leaves the window as it was.
void ExpectFixedSize(const std::string& name, QWidget* top) {
  std::uint32_t x = XWindowOf(top);
  std::vector<std::string> actions = xsession::AllowedActions(x);
  std::set<std::string> allowed(actions.begin(), actions.end());
  EXPECT_TRUE(allowed.count("_NET_WM_ACTION_CLOSE")) << name;
  for (const char* a : {"_NET_WM_ACTION_RESIZE", "_NET_WM_ACTION_MAXIMIZE_HORZ", "_NET_WM_ACTION_MAXIMIZE_VERT"}) {
    EXPECT_FALSE(allowed.count(a)) << name << " allows " << a;
  }
  // The caption buttons asked for: Close, neither Minimize nor Maximize (the functions' and the
  // decorations' bits 8/16 and 32/64). Some window managers keep their own buttons regardless.
  xsession::MotifHints motif = xsession::Motif(x);
  ASSERT_GE(motif.functions, 0) << name;
  EXPECT_EQ(motif.functions & (8 | 16), 0) << name;
  EXPECT_NE(motif.functions & 32, 0) << name << ": no Close";
  ASSERT_GE(motif.decorations, 0) << name;
  EXPECT_EQ(motif.decorations & (32 | 64), 0) << name;
  QRect before = xsession::Geometry(x);
  QRect frame = xsession::FrameOf(x);
  xsession::MoveTo(frame.right(), frame.bottom());
  Settle(60);
  xsession::Button(true);
  for (int step = 1; step <= 5; ++step) {
    xsession::MoveTo(frame.right() + step * 12, frame.bottom() + step * 12);
    Settle(30);
  }
  xsession::Button(false);
  xsession::MoveTo(2, 2);
  Settle(250);
  EXPECT_EQ(xsession::Geometry(x).size(), before.size()) << name << " was resized";
}

// One look for the layer's dialogs and Qt's own: the window's own background (its corners) is
// the button face, and the text is the dialog font.
void ExpectTheLayersLook(const std::string& name, QWidget* top) {
  QRect client = xsession::Geometry(XWindowOf(top));
  QImage screen = xsession::Screen();
  for (QPoint corner : {client.topLeft() + QPoint(1, 1), client.bottomRight() - QPoint(1, 1),
                        QPoint(client.left() + 1, client.bottom() - 1)}) {
    EXPECT_TRUE(Is(screen.pixel(corner), Sys(COLOR_BTNFACE))) << name << " at " << corner.x() << "," << corner.y();
  }
  EXPECT_EQ(top->font().family().toStdString(), "Liberation Sans") << name;
  EXPECT_EQ(top->font().pixelSize(), 11) << name;
}

bool IsPushButton(HWND h) {
  char cls[32] = "";
  GetClassName(h, cls, sizeof cls);
  DWORD type = static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK;
  return strcasecmp(cls, kButtonClass) == 0 && (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON);
}

bool IsOwnerDrawn(HWND h) { return (static_cast<DWORD>(GetWindowLong(h, GWL_STYLE)) & BS_TYPEMASK) == BS_OWNERDRAW; }

// An owner-drawn button shows the focus as its owner draws it for ODS_FOCUS: here a ring one
// pixel inside the button that is not the face it has without the focus.
std::string OwnersFocusFrame(const QImage& img, QRect r) {
  QRect ring = r.adjusted(1, 1, -1, -1);
  int face = 0, all = 0;
  for (int x = ring.left(); x <= ring.right(); ++x) {
    for (int y : {ring.top(), ring.bottom()}) face += Is(img.pixel(x, y), Sys(COLOR_BTNFACE)), ++all;
  }
  for (int y = ring.top(); y <= ring.bottom(); ++y) {
    for (int x : {ring.left(), ring.right()}) face += Is(img.pixel(x, y), Sys(COLOR_BTNFACE)), ++all;
  }
  return all > 0 && face == 0 ? "" : "no focus frame on the owner-drawn button";
}

// Tabs once around a layer dialog: each screenshot shows the mark on the focused control and the
// default frame on the focused push button (else on the dialog's default button).
void TabAroundLayerDialog(const std::string& name, HWND dlg) {
  HWND start = GetFocus();
  ASSERT_TRUE(IsChild(dlg, start)) << name;
  std::vector<HWND> order{start};
  for (HWND h = GetNextDlgTabItem(dlg, start, FALSE); h != start && order.size() < 40;
       h = GetNextDlgTabItem(dlg, h, FALSE)) {
    order.push_back(h);
  }
  LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
  HWND defButton = HIWORD(static_cast<std::uintptr_t>(def)) == DC_HASDEFID
                       ? GetDlgItem(dlg, LOWORD(static_cast<std::uintptr_t>(def))) : nullptr;
  QRect frame = xsession::FrameOf(XWindowOf(TestWindowWidget(dlg)));
  for (std::size_t i = 0; i <= order.size(); ++i) {
    HWND focus = GetFocus();
    EXPECT_EQ(focus, order[i % order.size()]) << name << ": the Tab order after " << i << " Tabs";
    Settle(150);
    QImage shot = Shoot(name, frame);
    QWidget* w = TestWindowWidget(focus);
    EXPECT_TRUE(w->hasFocus() || w->isAncestorOf(QApplication::focusWidget())) << name;
    std::string mark = IsOwnerDrawn(focus) ? OwnersFocusFrame(shot, RectOf(focus)) : FocusMark(shot, w, RectOf(focus));
    EXPECT_EQ(mark, "") << name << ": control " << GetDlgCtrlID(focus) << " after " << i << " Tabs";
    HWND framed = IsPushButton(focus) ? focus : defButton;
    for (HWND b = GetWindow(dlg, GW_CHILD); b != nullptr; b = GetWindow(b, GW_HWNDNEXT)) {
      if (!IsPushButton(b) || !IsWindowVisible(b)) continue;
      EXPECT_EQ(BlackRing(shot, RectOf(b)), b == framed)
          << name << ": the default frame of button " << GetDlgCtrlID(b) << " with " << GetDlgCtrlID(focus)
          << " focused";
    }
    if (i == order.size()) break;
    xsession::Key(kTab);
    Settle(1500, [focus] { return GetFocus() != focus; });
  }
}

// The same round for a dialog of Qt's own (a message box, the file dialog): the focus as Qt has it.
void TabAroundQtDialog(const std::string& name, QWidget* dlg) {
  QRect frame = xsession::FrameOf(XWindowOf(dlg));
  QWidget* start = QApplication::focusWidget();
  ASSERT_NE(start, nullptr) << name;
  std::set<QPushButton*> framedOffButtons;
  for (int i = 0; i < 40; ++i) {
    QWidget* focus = QApplication::focusWidget();
    Settle(150);
    QImage shot = Shoot(name, frame);
    EXPECT_EQ(FocusMark(shot, focus, RectOf(focus)), "")
        << name << ": " << focus->metaObject()->className() << " " << focus->objectName().toStdString();
    auto* focusedButton = qobject_cast<QPushButton*>(focus);
    for (QPushButton* b : dlg->findChildren<QPushButton*>()) {
      if (!b->isVisible()) continue;
      bool ring = BlackRing(shot, RectOf(b));
      if (focusedButton != nullptr) EXPECT_EQ(ring, b == focusedButton) << name << ": " << b->text().toStdString();
      else if (ring) framedOffButtons.insert(b);
    }
    xsession::Key(kTab);
    Settle(1500, [focus] { return QApplication::focusWidget() != focus; });
    if (QApplication::focusWidget() == start) break;
  }
  EXPECT_EQ(QApplication::focusWidget(), start) << name << ": Tab came back round";
  EXPECT_LE(framedOffButtons.size(), 1u) << name << ": one default button while the focus is off the buttons";
}

// Calls `drive` once the program's loop runs with a new active window (the dialog) under the X focus.
void WhenShown(std::function<void(QWidget* top)> drive) {
  QTimer::singleShot(0, [drive] {
    QWidget* top = nullptr;
    bool up = Settle(5000, [&top] {
      top = QApplication::activeWindow();
      return top != nullptr && top != TestWindowWidget(gFrame)->window() && top->isVisible();
    });
    if (!up) {
      ADD_FAILURE() << "no dialog came up";
      return;
    }
    Settle(300);  // the window manager's frame and the first paint
    drive(top);
  });
}

HWND DialogOf(QWidget* top) {
  for (HWND h : {GetActiveWindow()}) {
    if (IsWindow(h) && TestWindowWidget(h)->window() == top) return h;
  }
  return nullptr;
}

class UnderX : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_TRUE(xsession::WindowManagerRuns()) << "the test runs under a window manager";
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = GetSysColorBrush(COLOR_APPWORKSPACE);
    wc.lpszClassName = "DialogHost";
    RegisterClass(&wc);
    gFrame = CreateWindowEx(0, "DialogHost", "Dialog host", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 40, 900, 700,
                            nullptr, nullptr, nullptr, nullptr);
    gSettingsLinks.frameWindow = [] { return gFrame; };
    Settle(800, [] { return QApplication::activeWindow() == TestWindowWidget(gFrame)->window(); });
  }
  static void TearDownTestSuite() {
    gSettingsLinks = SettingsLinks{};
    DestroyWindow(gFrame);
  }

  // Opens a modal layer dialog with `open`, then tabs around it and closes it with Escape.
  void LayerDialog(const std::string& name, const std::function<void()>& open) {
    bool driven = false;
    WhenShown([&](QWidget* top) {
      driven = true;
      HWND dlg = DialogOf(top);
      ASSERT_NE(dlg, nullptr) << name;
      gPumped = dlg;
      ExpectFixedSize(name, top);
      ExpectTheLayersLook(name, top);
      TabAroundLayerDialog(name, dlg);
      gPumped = nullptr;
      xsession::Key(kEscape);
    });
    open();
    EXPECT_TRUE(driven) << name;
  }
};

TEST_F(UnderX, TheSixOptionDialogs) {
  LayerDialog("ENVIRONMENT", [] { DoEnvironmentOptions(gFrame); });
  LayerDialog("DISPLAY", [] { DoDisplayOptions(gFrame); });
  LayerDialog("PAN_ZOOM", [] { PanZoomDialog(gFrame); });
  LayerDialog("SET_COLORS", [] { ColorsDialog(gFrame); });
  LayerDialog("DXF_OUT", [] { DoDxfOptions(gFrame); });
  LayerDialog("DIRECTORIES", [] { DoDirectoryOptions(gFrame); });
}

TEST_F(UnderX, PatternFiltersAndTheSubstitutionDialogs) {
  LayerDialog("PATTERN", [] {
    PatternDialogParam p{};
    p.extent = {2.0, 1.0};
    p.countAndSpacing = 1;
    RunPatternDialog(&p);
  });
  LayerDialog("FILTERS", [] { DoOperationFilters(gFrame); });
  static ToolRecord tool{};
  std::memcpy(tool.tool.name, "Round", 5);
  std::memcpy(tool.size.name, "0.250", 5);
  LayerDialog("SUB_QUERY", [] { QueryToolSubstitution(gFrame, "Main Shop", &tool); });
  LayerDialog("SUB_TOOL", [] { SubstituteToolDialog(gFrame, &tool); });
}

// REBUILD runs modeless while a rebuild goes on: Resume and Step, disabled by the template, are
// drawn in the disabled colours and a real click on them reaches nobody.
std::vector<WORD> gRebuildCommands;
DLGPROC gRebuildProc = nullptr;
LRESULT Listening(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND) gRebuildCommands.push_back(LOWORD(wParam));
  return gRebuildProc(dlg, message, wParam, lParam);
}

TEST_F(UnderX, RebuildsDisabledButtonsAreGreyAndIgnoreARealClick) {
  HWND dlg = OpenRebuildDialog();
  ASSERT_NE(dlg, nullptr);
  gPumped = dlg;
  gRebuildProc = reinterpret_cast<DLGPROC>(GetWindowLongPtr(dlg, DWLP_DLGPROC));
  SetWindowLongPtr(dlg, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&Listening));
  QWidget* top = TestWindowWidget(dlg)->window();
  ASSERT_TRUE(Settle(5000, [top] { return QApplication::activeWindow() == top; })) << "REBUILD was not activated";
  Settle(300);
  ExpectFixedSize("REBUILD", top);
  TabAroundLayerDialog("REBUILD", dlg);
  QRect frame = xsession::FrameOf(XWindowOf(top));
  for (int id : {1229, 1230}) {
    HWND b = GetDlgItem(dlg, id);
    ASSERT_FALSE(IsWindowEnabled(b));
    QRect r = RectOf(b);
    QImage shot = Shoot("REBUILD-disabled", frame);
    QRect inside = r.adjusted(3, 3, -3, -3);  // the text, within the bevel
    EXPECT_GT(Count(shot, inside, Sys(COLOR_GRAYTEXT)), 10) << id;
    EXPECT_LT(Count(shot, inside, Sys(COLOR_BTNTEXT)), 3) << id;
    gRebuildCommands.clear();
    xsession::MoveTo(r.center().x(), r.center().y());
    Settle(80);
    xsession::Button(true);
    Settle(80);
    xsession::Button(false);
    xsession::MoveTo(2, 2);
    Settle(300);
    EXPECT_TRUE(gRebuildCommands.empty()) << id << " clicked";
    EXPECT_FALSE(IsWindowEnabled(b));
  }
  // The enabled ones beside them draw their text black.
  QImage shot = Shoot("REBUILD-enabled", frame);
  EXPECT_GT(Count(shot, RectOf(GetDlgItem(dlg, 1228)).adjusted(3, 3, -3, -3), Sys(COLOR_BTNTEXT)), 10);
  gPumped = nullptr;
  DestroyWindow(dlg);
}

TEST_F(UnderX, MessageBoxesCarryTheProgramsTitle) {
  struct Case {
    const char* name;
    std::function<void()> open;
  };
  for (const Case& c : {Case{"ERROR_BOX", [] { ShowErrorMessage(10012); }},
                        Case{"QUESTION_BOX", [] { MessageBox(gFrame, "Save the changes?", "Varenlok",
                                                              MB_YESNOCANCEL | MB_ICONQUESTION); }}}) {
    bool driven = false;
    std::string name = c.name;
    WhenShown([&](QWidget* top) {
      driven = true;
      auto* box = qobject_cast<QMessageBox*>(top);
      ASSERT_NE(box, nullptr) << name;
      EXPECT_EQ(xsession::Title(XWindowOf(box)), "Varenlok") << name;
      ExpectFixedSize(name, box);
      ExpectTheLayersLook(name, box);
      TabAroundQtDialog(name, box);
      xsession::Key(kEscape);
    });
    c.open();
    EXPECT_TRUE(driven) << name;
  }
}

TEST_F(UnderX, TheOpenDialogOpensANameTypedWithoutItsExtension) {
  QString dir = QDir::temp().filePath(QStringLiteral("vl-open-under-x"));
  QDir().mkpath(dir);
  std::ofstream(QDir(dir).filePath(QStringLiteral("cover-plate.qxo")).toStdString()) << "x";
  std::ofstream(QDir(dir).filePath(QStringLiteral("bracket.qxo")).toStdString()) << "x";
  std::string dirBytes = dir.toStdString();
  bool driven = false;
  WhenShown([&](QWidget* top) {
    driven = true;
    auto* fd = qobject_cast<QFileDialog*>(top);
    ASSERT_NE(fd, nullptr);
    // Centred over the frame (the window manager's caption above the client aside).
    QRect over = xsession::FrameOf(XWindowOf(TestWindowWidget(gFrame)));
    QRect client = xsession::Geometry(XWindowOf(fd));
    EXPECT_LE(std::abs(client.center().x() - over.center().x()), 2);
    EXPECT_LE(std::abs(client.center().y() - over.center().y()), 30);
    ExpectFixedSize("OPEN", fd);
    ExpectTheLayersLook("OPEN", fd);
    TabAroundQtDialog("OPEN", fd);
    auto* name = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    ASSERT_NE(name, nullptr);
    // Tab round to the name field, then the user types the name and presses Enter.
    for (int i = 0; i < 40 && QApplication::focusWidget() != name; ++i) {
      QWidget* was = QApplication::focusWidget();
      xsession::Key(kTab);
      Settle(1500, [was] { return QApplication::focusWidget() != was; });
    }
    ASSERT_EQ(QApplication::focusWidget(), name);
    xsession::Type("cover-plate");
    Settle(200);
    Shoot("OPEN-typed", xsession::FrameOf(XWindowOf(fd)));
    xsession::Key(kReturn);
  });
  char file[512] = "";
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.hwndOwner = gFrame;
  ofn.lpstrFilter = "Operation Files(*.QXO)\0*.qxo\0All Files(*.*)\0*.*\0";
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = sizeof file;
  ofn.lpstrInitialDir = dirBytes.c_str();
  ofn.lpstrDefExt = "QXO";
  ofn.Flags = OFN_HIDEREADONLY | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  // A refusal box ("File not found") would stay up: a watchdog closes whatever is left.
  QTimer watchdog;
  watchdog.setSingleShot(true);
  watchdog.setInterval(60000);
  QObject::connect(&watchdog, &QTimer::timeout, [] {
    ADD_FAILURE() << "the open dialog did not close";
    while (QWidget* m = QApplication::activeModalWidget()) {
      if (auto* d = qobject_cast<QDialog*>(m)) d->reject();
      else m->close();
    }
  });
  watchdog.start();
  BOOL opened = GetOpenFileName(&ofn);
  EXPECT_TRUE(driven);
  EXPECT_TRUE(opened);
  EXPECT_EQ(std::string(file), dirBytes + "/cover-plate.qxo");
  QDir(dir).removeRecursively();
}

}  // namespace
