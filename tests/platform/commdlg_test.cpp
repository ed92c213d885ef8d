// Common dialogs and printing: the open dialog's hook, filter without case, default extension and
// buffer rules; the print dialogs keeping their printer; a printer DC with its page size, margins and
// resolution printing a line and text to a PDF file; page count, and an abort that keeps nothing.
#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QStringList>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/commdlg.h"
#include "platform/print.h"
#include "ui_fixture.h"

namespace {

class CommonDialogTest : public UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    ResetPrintForTest();
    std::string pattern = (std::filesystem::temp_directory_path() / "vl-commdlg-XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    dir_ = pattern;
  }
  void TearDown() override {
    ResetPrintForTest();
    SetFileDialogHook(nullptr, nullptr);
    std::error_code ec;
    std::filesystem::remove_all(dir_, ec);
    UiTest::TearDown();
  }
  void Touch(const std::string& name) { std::ofstream(dir_ + "/" + name) << "x"; }
  std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::string dir_;
};

const char kFilter[] = "Operation Files(*.QXO)\0*.qxo\0All Files(*.*)\0*.*\0";

struct HookSeen {
  int inits = 0;
  int helps = 0;
  LPARAM initParam = 0;
  RECT placed{};
};
HookSeen gSeen;

std::uintptr_t OpenHook(HWND dlg, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_INITDIALOG) {
    ++gSeen.inits;
    gSeen.initParam = lParam;
    MoveWindow(dlg, 40, 50, 560, 380, FALSE);  // the program centres it here
    GetWindowRect(dlg, &gSeen.placed);
    return TRUE;
  }
  if (message == WM_COMMAND && LOWORD(wParam) == pshHelp) ++gSeen.helps;
  return 0;
}

OPENFILENAME Ofn(char* file, DWORD size, char* title, const char* dir) {
  OPENFILENAME ofn{};
  ofn.lStructSize = sizeof ofn;
  ofn.lpstrFilter = kFilter;
  ofn.nFilterIndex = 1;
  ofn.lpstrFile = file;
  ofn.nMaxFile = size;
  ofn.lpstrFileTitle = title;
  ofn.nMaxFileTitle = 128;
  ofn.lpstrInitialDir = dir;
  ofn.lpstrDefExt = "QXO";
  ofn.Flags = OFN_HIDEREADONLY | OFN_SHOWHELP | OFN_ENABLEHOOK | OFN_PATHMUSTEXIST | OFN_FILEMUSTEXIST;
  ofn.lpfnHook = OpenHook;
  return ofn;
}

TEST_F(CommonDialogTest, TheOpenDialogMatchesWithoutCaseAndCompletesTheName) {
  for (const char* n : {"A.QXO", "b.qxo", "part.qxo", "c.txt"}) Touch(n);
  gSeen = HookSeen{};
  static QStringList listed;
  static std::string initialDir;
  SetFileDialogHook(
      [](const FileDialogCall& call, std::string* path, void*) -> BOOL {
        QStringList pats;
        for (const std::string& p : call.patterns) pats << QString::fromStdString(p);
        listed = QDir(QString::fromLocal8Bit(call.initialDir)).entryList(pats, QDir::Files, QDir::Name);
        initialDir = call.initialDir;
        SendMessage(call.dialog, WM_COMMAND, MAKEWPARAM(pshHelp, BN_CLICKED), 0);  // the Help button
        *path = "part";  // typed without its extension
        return TRUE;
      },
      nullptr);
  char file[128] = "";
  char title[128] = "";
  OPENFILENAME ofn = Ofn(file, sizeof file, title, dir_.c_str());
  ASSERT_TRUE(GetOpenFileName(&ofn));
  EXPECT_EQ(gSeen.inits, 1);
  EXPECT_EQ(gSeen.initParam, reinterpret_cast<LPARAM>(&ofn));
  EXPECT_EQ(gSeen.placed.left, 40);
  EXPECT_EQ(gSeen.helps, 1);
  EXPECT_EQ(initialDir, dir_);
  EXPECT_EQ(listed, (QStringList{"A.QXO", "b.qxo", "part.qxo"}));
  // "part" with the default extension is the file on disk, whatever the case of its extension.
  std::string expected = dir_ + "/part.qxo";
  EXPECT_EQ(std::string(file), expected);
  EXPECT_STREQ(title, "part.qxo");
  EXPECT_EQ(ofn.nFileOffset, expected.size() - 8);
  EXPECT_EQ(ofn.nFileExtension, expected.size() - 3);
}

TEST_F(CommonDialogTest, TheOpenDialogRefusesWhatItCannotHand) {
  Touch("a-rather-long-file-name.qxo");
  static const char* answer = nullptr;
  SetFileDialogHook(
      [](const FileDialogCall&, std::string* path, void*) -> BOOL {
        if (answer == nullptr) return FALSE;
        *path = answer;
        return TRUE;
      },
      nullptr);
  struct Case {
    const char* answer;
    DWORD size;
    DWORD error;
  };
  for (const Case& c : {Case{nullptr, 128, 0}, Case{"a-rather-long-file-name.qxo", 16, FNERR_BUFFERTOOSMALL},
                        Case{"missing.qxo", 128, FNERR_INVALIDFILENAME}}) {
    answer = c.answer;
    char file[128] = "";
    char title[128] = "";
    OPENFILENAME ofn = Ofn(file, c.size, title, dir_.c_str());
    EXPECT_FALSE(GetOpenFileName(&ofn)) << (c.answer ? c.answer : "cancel");
    EXPECT_EQ(CommDlgExtendedError(), c.error);
  }
  // A test that scripts its dialogs cancels the open dialog it does not answer.
  SetFileDialogHook(nullptr, nullptr);
  ScriptDialogButtons({});
  char file[128] = "";
  OPENFILENAME ofn = Ofn(file, sizeof file, nullptr, dir_.c_str());
  EXPECT_FALSE(GetOpenFileName(&ofn));
}

// The dialog itself, typed into: a name without its extension and Enter open the file with the
// default extension (the dialog's own existence check comes after the completion).
TEST_F(CommonDialogTest, TheOpenDialogOpensANameTypedWithoutItsExtension) {
  Touch("cover-plate.qxo");
  Touch("BRACKET.QXO");
  struct Case {
    const char* typed;
    const char* opened;
  };
  for (const Case& c : {Case{"cover-plate", "cover-plate.qxo"}, Case{"bracket", "BRACKET.QXO"},
                        Case{"cover-plate.qxo", "cover-plate.qxo"}}) {
    static std::string typed;
    static int refusals;
    typed = c.typed;
    refusals = 0;
    // Plays the user once the dialog is up: types the name and presses Enter; a box that refuses
    // the name is counted and closed, and the dialog then cancelled, so that nothing hangs.
    auto* player = new QTimer;
    player->setInterval(20);
    int* rounds = new int(0);
    QObject::connect(player, &QTimer::timeout, [player, rounds] {
      QWidget* modal = QApplication::activeModalWidget();
      if (auto* box = qobject_cast<QMessageBox*>(modal)) {
        ++refusals;
        box->done(0);
        return;
      }
      auto* fd = qobject_cast<QFileDialog*>(modal);
      if (fd == nullptr) return;
      if (++*rounds > 1) {
        fd->reject();
        return;
      }
      auto* edit = fd->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
      ASSERT_NE(edit, nullptr);
      edit->setFocus();
      edit->setText(QString::fromStdString(typed));
      // Posted, so that a box the key brings up runs outside this round and the next one sees it.
      QCoreApplication::postEvent(edit, new QKeyEvent(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier));
    });
    player->start();
    char file[256] = "";
    char title[128] = "";
    OPENFILENAME ofn = Ofn(file, sizeof file, title, dir_.c_str());
    ofn.Flags &= ~static_cast<DWORD>(OFN_ENABLEHOOK);
    BOOL opened = GetOpenFileName(&ofn);
    player->stop();
    delete player;
    delete rounds;
    EXPECT_TRUE(opened) << c.typed;
    EXPECT_EQ(refusals, 0) << c.typed;
    EXPECT_EQ(std::string(file), dir_ + "/" + c.opened) << c.typed;
  }
}

DEVMODE PdfMode(const std::string& path, short dpi) {
  DEVMODE dm{};
  dm.dmOrientation = DMORIENT_PORTRAIT;
  dm.dmPaperSize = DMPAPER_LETTER;
  dm.dmCopies = 1;
  dm.dmPrintQuality = dpi;
  std::strncpy(dm.dmOutput, path.c_str(), sizeof dm.dmOutput - 1);
  return dm;
}

int PdfPages(const std::string& pdf) {
  int n = 0;
  for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos; at = pdf.find("/Type /Page", at + 1)) {
    if (pdf.compare(at, 12, "/Type /Pages") != 0) ++n;
  }
  return n;
}

TEST_F(CommonDialogTest, APrinterDcPrintsALineAndTextToAPdfFile) {
  std::string out = dir_ + "/page.pdf";
  DEVMODE dm = PdfMode(out, 100);
  HDC dc = CreateDC(nullptr, nullptr, nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  // Letter at 100 per inch, with a printer's quarter inch all round that no ink reaches.
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 100);
  EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 100);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALWIDTH), 850);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALHEIGHT), 1100);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETX), 25);
  EXPECT_EQ(GetDeviceCaps(dc, PHYSICALOFFSETY), 25);
  EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 800);
  EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 1050);
  EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 203);  // 8 inches in millimetres
  EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_RASPRINTER);
  DOCINFO di{sizeof di, "Part", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  MoveToEx(dc, 100, 200, nullptr);
  LineTo(dc, 500, 200);
  HFONT font = CreateFont(-40, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, "Arial");
  HGDIOBJ old = SelectObject(dc, font);
  TextOut(dc, 100, 300, "Varenlok", 8);
  TestPixels page;
  ASSERT_TRUE(TestReadPrinterPage(dc, &page));
  EXPECT_EQ(page.width, 800);
  EXPECT_EQ(page.height, 1050);
  EXPECT_EQ(page.At(100, 200), RGB(0, 0, 0));
  EXPECT_EQ(page.At(499, 200), RGB(0, 0, 0));
  EXPECT_EQ(page.At(500, 200), RGB(255, 255, 255));  // the end pixel stays out
  EXPECT_EQ(page.At(300, 201), RGB(255, 255, 255));
  int ink = 0;
  for (int y = 300; y < 345; ++y)
    for (int x = 100; x < 400; ++x) ink += page.At(x, y) == RGB(0, 0, 0);
  EXPECT_GT(ink, 200);  // the text is there
  ASSERT_GT(EndPage(dc), 0);
  ASSERT_GT(EndDoc(dc), 0);
  SelectObject(dc, old);
  DeleteObject(font);
  DeleteDC(dc);
  std::string pdf = Read(out);
  ASSERT_GT(pdf.size(), 100u);
  EXPECT_EQ(pdf.compare(0, 5, "%PDF-"), 0);
  EXPECT_EQ(PdfPages(pdf), 1);
  std::size_t box = pdf.find("/MediaBox");
  ASSERT_NE(box, std::string::npos);
  double w = 0, h = 0;
  ASSERT_EQ(std::sscanf(pdf.c_str() + box, "/MediaBox [0 0 %lf %lf]", &w, &h), 2);
  EXPECT_DOUBLE_EQ(w, 612);  // Letter in points
  EXPECT_DOUBLE_EQ(h, 792);
}

TEST_F(CommonDialogTest, PagesFollowOneAnotherAndAnAbortKeepsNothing) {
  std::string out = dir_ + "/two.pdf";
  DEVMODE dm = PdfMode(out, 50);
  HDC dc = CreateDC(nullptr, nullptr, nullptr, &dm);
  ASSERT_NE(dc, nullptr);
  EXPECT_EQ(StartPage(dc), SP_ERROR);  // no page before the document
  DOCINFO di{sizeof di, "Report", nullptr, nullptr, 0};
  ASSERT_GT(StartDoc(dc, &di), 0);
  for (int i = 0; i < 2; ++i) {
    ASSERT_GT(StartPage(dc), 0);
    TextOut(dc, 10, 10, "page", 4);
    ASSERT_GT(EndPage(dc), 0);
  }
  ASSERT_GT(EndDoc(dc), 0);
  EXPECT_EQ(PdfPages(Read(out)), 2);
  DeleteDC(dc);
  // The abort procedure runs after each page; FALSE stops the job and nothing of it is left.
  std::string gone = dir_ + "/aborted.pdf";
  dm = PdfMode(gone, 50);
  dc = CreateDC(nullptr, nullptr, nullptr, &dm);
  static int asked = 0;
  asked = 0;
  SetAbortProc(dc, [](HDC, int) -> BOOL { return ++asked < 2; });
  ASSERT_GT(StartDoc(dc, &di), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_GT(EndPage(dc), 0);
  ASSERT_GT(StartPage(dc), 0);
  EXPECT_EQ(EndPage(dc), SP_APPABORT);
  EXPECT_EQ(asked, 2);
  EXPECT_LE(EndDoc(dc), 0);
  EXPECT_FALSE(std::filesystem::exists(gone));
  DeleteDC(dc);
}

TEST_F(CommonDialogTest, ThePrintDialogsKeepTheirPrinterAndGiveItsDc) {
  static std::string out;
  out = dir_ + "/chosen.pdf";
  static int calls = 0;
  static bool sawSetup = false;
  calls = 0;
  SetPrintDialogHook(
      [](HWND, bool setup, PrintDialogAnswer* a, void*) -> BOOL {
        ++calls;
        if (setup) {
          sawSetup = true;
          a->outputFile = out;
          a->landscape = true;
          return TRUE;
        }
        EXPECT_EQ(a->outputFile, out);  // what set-up chose comes back
        a->pageRange = true;
        a->fromPage = 2;
        a->toPage = 3;
        return TRUE;
      },
      nullptr);
  PRINTDLG pd{};
  pd.lStructSize = sizeof pd;
  pd.Flags = PD_PRINTSETUP | PD_RETURNDC;
  ASSERT_TRUE(PrintDlg(&pd));
  ASSERT_NE(pd.hDevMode, nullptr);
  ASSERT_NE(pd.hDC, nullptr);
  EXPECT_GT(GetDeviceCaps(pd.hDC, HORZRES), GetDeviceCaps(pd.hDC, VERTRES));  // landscape
  DeleteDC(pd.hDC);
  pd.hDC = nullptr;
  pd.Flags = PD_RETURNDC | PD_COLLATE | PD_NOSELECTION;
  pd.nMinPage = 1;
  pd.nMaxPage = 9999;
  ASSERT_TRUE(PrintDlg(&pd));
  EXPECT_TRUE(pd.Flags & PD_PAGENUMS);
  EXPECT_EQ(pd.nFromPage, 2);
  EXPECT_EQ(pd.nToPage, 3);
  ASSERT_NE(pd.hDC, nullptr);
  DeleteDC(pd.hDC);
  EXPECT_EQ(calls, 2);
  EXPECT_TRUE(sawSetup);
  // Cancel changes nothing; the defaults need no dialog at all.
  SetPrintDialogHook([](HWND, bool, PrintDialogAnswer*, void*) -> BOOL { return FALSE; }, nullptr);
  pd.hDC = nullptr;
  EXPECT_FALSE(PrintDlg(&pd));
  EXPECT_EQ(pd.hDC, nullptr);
  pd.Flags = PD_RETURNDEFAULT;
  EXPECT_TRUE(PrintDlg(&pd));
  GlobalFree(pd.hDevMode);
  GlobalFree(pd.hDevNames);
}

}  // namespace
