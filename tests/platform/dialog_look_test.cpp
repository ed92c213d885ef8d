// How dialogs look and answer as a person sees them: buttons disabled by the template drawn grey
// and deaf to clicks until enabled, the default frame on the focused push button, the focus mark
// shown at once, a fixed size with Close alone in the caption, word gaps in the dialog font.
#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/gdi.h"
#include "platform/resource.h"
#include "platform/test_qt.h"
#include "ui_fixture.h"

QFont DialogQtFont();

namespace {

using DialogLook = UiTest;

std::vector<int> gCommands;

LRESULT StepsProc(HWND, UINT message, WPARAM wParam, LPARAM) {
  if (message == WM_COMMAND && HIWORD(wParam) == BN_CLICKED) gCommands.push_back(LOWORD(wParam));
  return message == WM_INITDIALOG ? TRUE : FALSE;
}

HWND OpenSteps() {
  gCommands.clear();
  HWND dlg = CreateDialogParam(nullptr, "STEPS", nullptr, StepsProc, 0);
  if (dlg != nullptr) ShowWindow(dlg, SW_SHOW);
  if (dlg != nullptr) SetActiveWindow(dlg);
  return dlg;
}

QImage Shot(HWND control) { return TestWindowWidget(control)->grab().toImage().convertToFormat(QImage::Format_RGB32); }

QRgb Rgb(int sysColor) {
  COLORREF c = GetSysColor(sysColor);
  return qRgb(GetRValue(c), GetGValue(c), GetBValue(c));
}

int Count(const QImage& img, QRgb colour) {
  int n = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) n += (img.pixel(x, y) & 0xFFFFFF) == (colour & 0xFFFFFF);
  return n;
}

// The outermost ring of a control's picture is all black: the default button's frame.
bool BlackRing(const QImage& img) {
  for (int x = 0; x < img.width(); ++x)
    if ((img.pixel(x, 0) & 0xFFFFFF) != 0 || (img.pixel(x, img.height() - 1) & 0xFFFFFF) != 0) return false;
  for (int y = 0; y < img.height(); ++y)
    if ((img.pixel(0, y) & 0xFFFFFF) != 0 || (img.pixel(img.width() - 1, y) & 0xFFFFFF) != 0) return false;
  return true;
}

// A row with a run of at least `n` pixels alternating between the text colour and anything else:
// the dotted focus mark (letters never alternate pixel by pixel that long).
bool DottedRow(const QImage& img, QRgb ink, int n) {
  for (int y = 0; y < img.height(); ++y) {
    int run = 0;
    for (int x = 0; x + 1 < img.width(); x += 2) {
      bool dot = (img.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF) && (img.pixel(x + 1, y) & 0xFFFFFF) != (ink & 0xFFFFFF);
      run = dot ? run + 1 : 0;
      if (run >= n) return true;
    }
    run = 0;
    for (int x = 1; x + 1 < img.width(); x += 2) {
      bool dot = (img.pixel(x, y) & 0xFFFFFF) == (ink & 0xFFFFFF) && (img.pixel(x + 1, y) & 0xFFFFFF) != (ink & 0xFFFFFF);
      run = dot ? run + 1 : 0;
      if (run >= n) return true;
    }
  }
  return false;
}

// A press and release of the left button in the middle of a control; the press gives the focus
// first, as a real one does (an event sent by hand does not).
void Click(HWND control) {
  QWidget* w = TestWindowWidget(control);
  if (w->isEnabled() && (w->focusPolicy() & Qt::ClickFocus)) w->setFocus(Qt::MouseFocusReason);
  QPointF at(w->width() / 2.0, w->height() / 2.0);
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
  Pump();
}

TEST_F(DialogLook, ATemplateDisabledButtonIsGreyAndDeafUntilEnabled) {
  HWND dlg = OpenSteps();
  ASSERT_NE(dlg, nullptr);
  HWND resume = GetDlgItem(dlg, 202);
  EXPECT_FALSE(IsWindowEnabled(resume));
  EXPECT_FALSE(TestWindowWidget(resume)->isEnabled());
  // Disabling what the style already disables leaves it disabled, widget and all.
  EXPECT_TRUE(EnableWindow(resume, FALSE));
  EXPECT_FALSE(TestWindowWidget(resume)->isEnabled());
  Click(resume);
  EXPECT_TRUE(gCommands.empty());
  // Its text is grey (etched in white), never the button text's black.
  QImage grey = Shot(resume);
  EXPECT_GT(Count(grey, Rgb(COLOR_GRAYTEXT)), 10);
  EXPECT_GT(Count(grey, Rgb(COLOR_3DHIGHLIGHT)), 10);
  EXPECT_LT(Count(grey, Rgb(COLOR_BTNTEXT)), Count(grey, Rgb(COLOR_GRAYTEXT)) / 4);
  // Enabled by the program: black text, and a click reaches the dialog.
  EXPECT_TRUE(EnableWindow(resume, TRUE));
  EXPECT_TRUE(TestWindowWidget(resume)->isEnabled());
  QImage black = Shot(resume);
  EXPECT_GT(Count(black, Rgb(COLOR_BTNTEXT)), 10);
  EXPECT_LT(Count(black, Rgb(COLOR_GRAYTEXT)), Count(grey, Rgb(COLOR_GRAYTEXT)));
  Click(resume);
  EXPECT_EQ(gCommands, std::vector<int>{202});
  DestroyWindow(dlg);
}

TEST_F(DialogLook, TheDefaultFrameAndTheFocusMarkGoWithTheFocus) {
  HWND dlg = OpenSteps();
  ASSERT_NE(dlg, nullptr);
  HWND ok = GetDlgItem(dlg, IDOK), cancel = GetDlgItem(dlg, IDCANCEL), pause = GetDlgItem(dlg, 201);
  HWND edit = GetDlgItem(dlg, 204), check = GetDlgItem(dlg, 205);
  struct Step {
    HWND focus;
    HWND framed;  // the push button with the default frame
  };
  for (const Step& s : {Step{edit, ok}, Step{cancel, cancel}, Step{pause, pause}, Step{check, ok}, Step{ok, ok}}) {
    SendMessage(dlg, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(s.focus), TRUE);
    Pump();
    ASSERT_EQ(GetFocus(), s.focus);
    for (HWND b : {ok, cancel, pause}) {
      bool framed = b == s.framed;
      EXPECT_EQ((GetWindowLong(b, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON, framed) << GetDlgCtrlID(b);
      QImage img = Shot(b);
      EXPECT_EQ(BlackRing(img), framed) << GetDlgCtrlID(b);
      // The focus mark shows at once (no Alt needed), on the focused button only.
      EXPECT_EQ(DottedRow(img, Rgb(COLOR_BTNTEXT), 6), b == s.focus) << GetDlgCtrlID(b);
    }
    EXPECT_EQ(DottedRow(Shot(check), Rgb(COLOR_WINDOWTEXT), 6), check == s.focus);
    // Enter presses the framed button; the dialog's own default stays OK.
    EXPECT_EQ(LOWORD(SendMessage(dlg, DM_GETDEFID, 0, 0)), IDOK);
  }
  DestroyWindow(dlg);
}

TEST_F(DialogLook, ADialogIsFixedInSizeWithCloseAloneInItsCaption) {
  HWND dlg = OpenSteps();
  ASSERT_NE(dlg, nullptr);
  QWidget* w = TestWindowWidget(dlg)->window();
  EXPECT_EQ(w->minimumSize(), w->maximumSize());
  EXPECT_EQ(w->minimumSize(), w->size());
  Qt::WindowFlags f = w->windowFlags();
  EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
  EXPECT_TRUE(f & Qt::CustomizeWindowHint);
  EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
  EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
  DestroyWindow(dlg);
}

// The classic sunken border, outside in: shadow and highlight, then dark shadow and light.
TEST_F(DialogLook, EditsCombosAndListsSitInASunkenBorder) {
  HWND dlg = CreateDialogParam(nullptr, "FIELDS", nullptr, StepsProc, 0);
  ASSERT_NE(dlg, nullptr);
  ShowWindow(dlg, SW_SHOW);
  for (int id : {101, 106, 107}) {
    QImage img = Shot(GetDlgItem(dlg, id));
    int w = img.width(), h = img.height();
    ASSERT_GT(w, 8) << id;
    int x = w / 2, y = h / 2;
    EXPECT_EQ(img.pixel(x, 0) & 0xFFFFFF, Rgb(COLOR_3DSHADOW) & 0xFFFFFF) << id;
    EXPECT_EQ(img.pixel(0, y) & 0xFFFFFF, Rgb(COLOR_3DSHADOW) & 0xFFFFFF) << id;
    EXPECT_EQ(img.pixel(x, 1) & 0xFFFFFF, Rgb(COLOR_3DDKSHADOW) & 0xFFFFFF) << id;
    EXPECT_EQ(img.pixel(1, y) & 0xFFFFFF, Rgb(COLOR_3DDKSHADOW) & 0xFFFFFF) << id;
    EXPECT_EQ(img.pixel(x, h - 1) & 0xFFFFFF, Rgb(COLOR_3DHIGHLIGHT) & 0xFFFFFF) << id;
    EXPECT_EQ(img.pixel(w - 1, y) & 0xFFFFFF, Rgb(COLOR_3DHIGHLIGHT) & 0xFFFFFF) << id;
    EXPECT_EQ(img.pixel(x, h - 2) & 0xFFFFFF, Rgb(COLOR_3DLIGHT) & 0xFFFFFF) << id;
  }
  DestroyWindow(dlg);
}

// The blank columns between inked ones along a line of text.
std::vector<int> Gaps(const QString& text) {
  QImage img(300, 20, QImage::Format_RGB32);
  img.fill(Qt::white);
  QPainter p(&img);
  p.setFont(DialogQtFont());
  p.setPen(Qt::black);
  p.drawText(4, 15, text);
  p.end();
  std::vector<int> gaps;
  int run = 0;
  bool inked = false;
  for (int x = 0; x < img.width(); ++x) {
    bool ink = false;
    for (int y = 0; y < img.height(); ++y) ink = ink || qGray(img.pixel(x, y)) < 128;
    if (ink) {
      if (inked && run > 0) gaps.push_back(run);
      inked = true;
      run = 0;
    } else {
      ++run;
    }
  }
  return gaps;
}

TEST_F(DialogLook, WordGapsHoldInTheDialogFont) {
  for (const char* text : {"Show Grid", "Save Window Positions", "Snap On", "Use Anyway"}) {
    std::vector<int> gaps = Gaps(QString::fromLatin1(text));
    int spaces = 0;
    for (const char* c = text; *c; ++c) spaces += *c == ' ';
    // Every word gap is wider than any gap between the letters of a word.
    std::vector<int> sorted = gaps;
    std::sort(sorted.rbegin(), sorted.rend());
    ASSERT_GT(sorted.size(), static_cast<std::size_t>(spaces)) << text;
    int wide = sorted[static_cast<std::size_t>(spaces) - 1];         // the narrowest of the word gaps
    int widestLetterGap = sorted[static_cast<std::size_t>(spaces)];
    EXPECT_GE(wide, 3) << text;
    EXPECT_GT(wide, widestLetterGap) << text;
  }
}

}  // namespace
