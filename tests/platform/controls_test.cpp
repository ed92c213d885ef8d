// Controls behind the message interface: lists and combo boxes in the platform's order with item
// data and search, edits (CR LF, selection, limit, modify flag, notifications), owner-drawn buttons,
// scroll bars with positions above 32767 and window scroll bars, and the control colour request.
#include <QApplication>
#include <QAbstractScrollArea>
#include <QImage>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>

#include <string>
#include <vector>

#include "platform/resource.h"
#include "platform/test_qt.h"
#include "ui_fixture.h"

namespace {

using ControlsTest = UiTest;

// The id travels in the menu argument, which for a WS_CHILD window holds the control's identifier.
// That id is what Codes later matches in the low word of WM_COMMAND.
HWND Make(HWND parent, const char* cls, DWORD style, int id, const char* text = "", int w = 120, int h = 24) {
  return CreateWindowEx(0, cls, text, WS_CHILD | WS_VISIBLE | style, 10, 10, w, h, parent,
                        reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), nullptr, nullptr);
}

// Walks the recorded messages in order and keeps the high word of each wParam, which for
// WM_COMMAND is the notification code. The id filters WM_COMMAND only; for any other message it is
// ignored and every entry counts.
std::vector<WORD> Codes(UINT message, int id) {
  std::vector<WORD> out;
  for (const Seen& s : SeenOf(message)) {
    if (message != WM_COMMAND || LOWORD(s.wParam) == id) out.push_back(HIWORD(s.wParam));
  }
  return out;
}

// The get-text messages carry no buffer size, so an item must fit in 128 bytes with its
// terminator. The buffer starts empty, so a call that writes nothing yields an empty string.
std::string Text(HWND list, UINT getText, int i) {
  char buf[128] = "";
  SendMessage(list, getText, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
  return buf;
}

// Added in this order; the platform lists them case folded, symbols before digits before letters,
// with hyphens weighing nothing.
const char* const kAdded[] = {"steel", "Aluminum", "brass", "Stainless Steel", "co-op", "coop", "_x", "2 ga", "10 ga"};
// Digits compare as characters, not as numbers, so "10 ga" comes before "2 ga". "coop" and "co-op"
// tie once the hyphen is ignored, and the plain spelling goes first. "Stainless Steel" precedes
// "steel" because the third letters decide, a before e.
const char* const kSorted[] = {"_x", "10 ga", "2 ga", "Aluminum", "brass", "coop", "co-op", "Stainless Steel", "steel"};

TEST_F(ControlsTest, SortedListsHoldThePlatformsOrderWithTheirItemData) {
  HWND top = OwnerWindow(RecordingClass("ListOwner"));
  // Combo boxes and list boxes use different message numbers for the same operations, so each row
  // names one control's set and the loop runs identical checks on both.
  struct Kind {
    const char* cls;
    DWORD style;
    UINT add, count, getText, setData, getData, find, findExact;
  };
  for (const Kind& k : {Kind{kComboBoxClass, CBS_DROPDOWNLIST | CBS_SORT, CB_ADDSTRING, CB_GETCOUNT, CB_GETLBTEXT,
                             CB_SETITEMDATA, CB_GETITEMDATA, CB_FINDSTRING, CB_FINDSTRINGEXACT},
                        Kind{kListBoxClass, LBS_SORT | LBS_NOTIFY, LB_ADDSTRING, LB_GETCOUNT, LB_GETTEXT, LB_SETITEMDATA,
                             LB_GETITEMDATA, LB_FINDSTRING, LB_FINDSTRINGEXACT}}) {
    HWND list = Make(top, k.cls, k.style, 5, "", 120, 100);
    ASSERT_NE(list, nullptr) << k.cls;
    for (std::size_t i = 0; i < std::size(kAdded); ++i) {
      // The add message returns the index where sorting put the item. The data must be set at that
      // index before the next add, which may shift it. The value records the order of adding:
      // "steel" gets 1000 and ends up at index 8.
      auto at = SendMessage(list, k.add, 0, reinterpret_cast<LPARAM>(kAdded[i]));
      SendMessage(list, k.setData, static_cast<WPARAM>(at), static_cast<LPARAM>(1000 + i));
    }
    ASSERT_EQ(SendMessage(list, k.count, 0, 0), static_cast<LRESULT>(std::size(kSorted)));
    // Every entry of kSorted must also occur in kAdded, because the inner search has no bound of
    // its own. For "brass" at index 4 it stops at 2, so the expected data is 1002.
    for (std::size_t i = 0; i < std::size(kSorted); ++i) {
      EXPECT_EQ(Text(list, k.getText, static_cast<int>(i)), kSorted[i]) << k.cls << " " << i;
      // The data set for an item stays with it wherever later inserts moved it.
      std::size_t added = 0;
      while (std::string(kAdded[added]) != kSorted[i]) ++added;
      EXPECT_EQ(SendMessage(list, k.getData, i, 0), static_cast<LRESULT>(1000 + added)) << kSorted[i];
    }
    // A start of -1 searches from the top. The match is on the beginning of the text without
    // regard to case, so "ST" fits only index 7, "Stainless Steel", and index 8, "steel".
    EXPECT_EQ(SendMessage(list, k.find, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("ST")), 7);
    EXPECT_EQ(SendMessage(list, k.find, 7, reinterpret_cast<LPARAM>("ST")), 8);  // from after the start
    EXPECT_EQ(SendMessage(list, k.find, 8, reinterpret_cast<LPARAM>("ST")), 7);  // and round again
    EXPECT_EQ(SendMessage(list, k.findExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("STEEL")), 8);
    // The exact search wants the whole text, so a mere prefix such as "stee" finds nothing and
    // gives -1, though the prefix search would accept it.
    EXPECT_EQ(SendMessage(list, k.findExact, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("stee")), -1);
    // Both rounds use the same parent and the same id 5, so the first control goes before the
    // second is made.
    DestroyWindow(list);
  }
}

// The first dark column at or after x in the rows of the first item.
int DarkFrom(const QImage& img, int x, int rows) {
  // Goes column by column, so the result is the leftmost dark pixel in any of the rows. Grey
  // levels of 96 and above, such as faint smoothed edges, do not count. The caller must keep rows
  // within the image height.
  for (; x < img.width(); ++x) {
    for (int y = 0; y < rows; ++y)
      if (qGray(img.pixel(x, y)) < 96) return x;
  }
  return -1;
}

TEST_F(ControlsTest, TabStopsInDialogUnitsPlaceTheColumnsOfAList) {
  HWND top = OwnerWindow(RecordingClass("TabOwner"));
  // Without LBS_USETABSTOPS a list box does not expand tabs. LBS_NOINTEGRALHEIGHT keeps the
  // requested height instead of trimming it to whole items.
  HWND list = Make(top, kListBoxClass, LBS_USETABSTOPS | LBS_NOINTEGRALHEIGHT, 60, "", 300, 100);
  // All three columns hold the same letter, so the blank space before its stroke is equal in each
  // and cancels out when the starts are subtracted.
  SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("I\tI\tI"));
  // A horizontal dialog unit is a quarter of the font's average character width. At 6 pixels that
  // makes 40 * 6 / 4 = 60 and 80 * 6 / 4 = 120.
  int stops[] = {40, 80};  // dialog units: 60 and 120 pixels with the dialog font
  ASSERT_TRUE(SendMessage(list, LB_SETTABSTOPS, 2, reinterpret_cast<LPARAM>(stops)));
  auto* widget = qobject_cast<QAbstractScrollArea*>(TestWindowWidget(list));
  ASSERT_NE(widget, nullptr);
  QCoreApplication::processEvents();  // the view lays its items out
  QImage img = widget->viewport()->grab().toImage();
  int rows = std::min(img.height(), 14);
  int first = DarkFrom(img, 0, rows);
  ASSERT_GE(first, 0);
  // Resuming 4 pixels further on steps over the stroke just found; a stroke wider than that would
  // be found again as the next column. A missing column gives -1, which fails the distance checks
  // below.
  int second = DarkFrom(img, first + 4, rows);
  int third = DarkFrom(img, second + 4, rows);
  // Each column starts at its stop, measured from where the first one starts.
  EXPECT_NEAR(second - first, 60, 2);
  EXPECT_NEAR(third - first, 120, 2);
}

TEST_F(ControlsTest, OnlyTheUsersSelectionNotifies) {
  HWND top = OwnerWindow(RecordingClass("SelOwner"));
  HWND combo = Make(top, kComboBoxClass, CBS_DROPDOWNLIST, 6);
  HWND list = Make(top, kListBoxClass, LBS_NOTIFY, 7, "", 100, 80);
  for (const char* t : {"a", "b", "c"}) {
    SendMessage(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
    SendMessage(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(t));
  }
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), CB_ERR);  // nothing chosen until someone chooses
  EXPECT_EQ(SendMessage(combo, CB_SETCURSEL, 1, 0), 1);
  EXPECT_EQ(SendMessage(list, LB_SETCURSEL, 2, 0), 2);
  // Setting the selection by message must not report CBN_SELCHANGE. A lone CBN_SETFOCUS is
  // tolerated for the combo box, while the list box must have sent nothing.
  EXPECT_TRUE(Codes(WM_COMMAND, 6).empty() || Codes(WM_COMMAND, 6) == std::vector<WORD>{CBN_SETFOCUS});
  EXPECT_TRUE(Codes(WM_COMMAND, 7).empty());
  // From here the choice is made as a user would make it. The log is not cleared first, but the
  // checks above showed no selection change in it, so one found now comes from this step.
  ASSERT_TRUE(TestChooseItem(top, 6, 2));
  ASSERT_TRUE(TestChooseItem(top, 7, 0));
  std::vector<WORD> combo6 = Codes(WM_COMMAND, 6);
  // The code is searched for anywhere in the list, since other notifications may accompany the
  // selection change.
  EXPECT_NE(std::find(combo6.begin(), combo6.end(), CBN_SELCHANGE), combo6.end());
  std::vector<WORD> list7 = Codes(WM_COMMAND, 7);
  EXPECT_NE(std::find(list7.begin(), list7.end(), LBN_SELCHANGE), list7.end());
  EXPECT_EQ(SendMessage(combo, CB_GETCURSEL, 0, 0), 2);
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  char text[8];
  GetWindowText(combo, text, sizeof text);
  EXPECT_STREQ(text, "c");
  // The drop-down tells its owner before the list shows and after it closes.
  SeenLog().clear();
  SendMessage(combo, CB_SHOWDROPDOWN, TRUE, 0);
  EXPECT_EQ(SendMessage(combo, CB_GETDROPPEDSTATE, 0, 0), TRUE);
  SendMessage(combo, CB_SHOWDROPDOWN, FALSE, 0);
  std::vector<WORD> drop;
  // Other codes are dropped so that they cannot upset the comparison. CBN_SELCHANGE is kept on
  // purpose: closing the list without a choice must not report one.
  for (WORD c : Codes(WM_COMMAND, 6))
    if (c == CBN_DROPDOWN || c == CBN_CLOSEUP || c == CBN_SELCHANGE) drop.push_back(c);
  EXPECT_EQ(drop, (std::vector<WORD>{CBN_DROPDOWN, CBN_CLOSEUP}));
}

TEST_F(ControlsTest, MultiLineTextCrossesAsCrLfWithPositionsCountingBoth) {
  HWND top = OwnerWindow(RecordingClass("EditOwner"));
  HWND edit = Make(top, kEditClass, ES_MULTILINE | WS_BORDER, 8, "", 200, 80);
  SeenLog().clear();
  SetWindowText(edit, "one\r\ntwo\r\nthree");
  EXPECT_TRUE(Codes(WM_COMMAND, 8).empty());  // no EN_CHANGE for a multi-line WM_SETTEXT
  char text[64];
  // Each line break counts as two characters: 3 + 2 + 3 + 2 + 5 = 15.
  EXPECT_EQ(GetWindowText(edit, text, sizeof text), 15);
  EXPECT_STREQ(text, "one\r\ntwo\r\nthree");
  EXPECT_EQ(GetWindowTextLength(edit), 15);
  EXPECT_EQ(SendMessage(edit, EM_GETLINECOUNT, 0, 0), 3);
  // Positions count from 0 and include CR and LF, so "two" starts at 3 + 2 = 5 and ends before 8.
  SendMessage(edit, EM_SETSEL, 5, 8);  // "two"
  DWORD a = 0, b = 0;
  SendMessage(edit, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
  EXPECT_EQ(a, 5u);
  EXPECT_EQ(b, 8u);
  SendMessage(edit, EM_REPLACESEL, TRUE, reinterpret_cast<LPARAM>("2"));
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "one\r\n2\r\nthree");
  // The log was last cleared before SetWindowText, which added nothing, so this single EN_CHANGE
  // belongs to the replacement.
  EXPECT_EQ(Codes(WM_COMMAND, 8), std::vector<WORD>{EN_CHANGE});
}

TEST_F(ControlsTest, SingleLineEditKeepsLimitModifyFlagAndNotifies) {
  HWND top = OwnerWindow(RecordingClass("LineOwner"));
  HWND edit = Make(top, kEditClass, WS_BORDER | ES_AUTOHSCROLL, 9);
  SendMessage(edit, EM_LIMITTEXT, 5, 0);
  EXPECT_EQ(SendMessage(edit, EM_GETLIMITTEXT, 0, 0), 5);
  SeenLog().clear();
  SetWindowText(edit, "abc");
  EXPECT_EQ(Codes(WM_COMMAND, 9), std::vector<WORD>{EN_CHANGE});  // single-line WM_SETTEXT notifies
  // Text set by the program sends EN_CHANGE but leaves the modify flag clear; typing below sets
  // it.
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  // The typed text takes the place of "abc" rather than following it: appended and cut at five
  // characters, it would read "abcab".
  ASSERT_TRUE(TestTypeText(top, 9, "abcdefgh"));
  char text[16];
  GetWindowText(edit, text, sizeof text);
  EXPECT_STREQ(text, "abcde");  // the user cannot type past the limit
  EXPECT_TRUE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  SendMessage(edit, EM_SETMODIFY, FALSE, 0);
  EXPECT_FALSE(SendMessage(edit, EM_GETMODIFY, 0, 0));
  // A range from 0 to -1 selects the whole text. With no pointers passed, EM_GETSEL gives both
  // ends in its result, the start in the low word and the end in the high word.
  SendMessage(edit, EM_SETSEL, 0, -1);
  EXPECT_EQ(SendMessage(edit, EM_GETSEL, 0, 0), static_cast<LRESULT>(MAKELONG(0, 5)));
  // Focus in and out, in the platform's order: the kill-focus code sees the new focus already.
  HWND button = Make(top, kButtonClass, BS_PUSHBUTTON, 10, "Go");
  // Static, so that the lambda below can reach it without capturing anything.
  static HWND focusAtKill = nullptr;
  SetAnswer([](HWND, UINT m, WPARAM w, LPARAM, LRESULT*) {
    if (m == WM_COMMAND && LOWORD(w) == 9 && HIWORD(w) == EN_KILLFOCUS) focusAtKill = GetFocus();
    return false;
  });
  // Focus is put on the button before the log is cleared, so the edit then gains and loses it
  // exactly once while being recorded.
  SetFocus(button);
  SeenLog().clear();
  SetFocus(edit);
  SetFocus(button);
  EXPECT_EQ(Codes(WM_COMMAND, 9), (std::vector<WORD>{EN_SETFOCUS, EN_KILLFOCUS}));
  EXPECT_EQ(focusAtKill, button);
}

TEST_F(ControlsTest, OwnerDrawnButtonsAreDrawnByTheParentAndClick) {
  HWND top = OwnerWindow(RecordingClass("DrawOwner"));
  static std::vector<DRAWITEMSTRUCT> draws;
  draws.clear();
  SetAnswer([](HWND, UINT m, WPARAM, LPARAM l, LRESULT* r) {
    if (m != WM_DRAWITEM) return false;
    auto* d = reinterpret_cast<const DRAWITEMSTRUCT*>(l);
    // The structure is copied because the pointer is good only while the message is handled. The
    // hDC inside the copy must not be drawn on later.
    draws.push_back(*d);
    RECT rc = d->rcItem;
    // The brush depends on the selected state, so the colour of the centre pixel shows which state
    // the parent was last asked to draw.
    FillRect(d->hDC, &rc, GetStockObject((d->itemState & ODS_SELECTED) ? BLACK_BRUSH : WHITE_BRUSH));
    *r = TRUE;
    return true;
  });
  HWND b = Make(top, kButtonClass, BS_OWNERDRAW, 20, "", 30, 30);
  UpdateWindow(b);
  // An assertion rather than an expectation, because the calls to back() below need at least one
  // entry.
  ASSERT_FALSE(draws.empty());
  EXPECT_EQ(draws.back().CtlType, ODT_BUTTON);
  EXPECT_EQ(draws.back().CtlID, 20u);
  EXPECT_EQ(draws.back().itemAction, ODA_DRAWENTIRE);
  EXPECT_EQ(draws.back().rcItem.right, 30);
  // Changing the pushed state by message alone must redraw the button at once: the next lines read
  // the new entry without another UpdateWindow.
  SendMessage(b, BM_SETSTATE, TRUE, 0);
  EXPECT_EQ(draws.back().itemAction, ODA_SELECT);
  EXPECT_TRUE(draws.back().itemState & ODS_SELECTED);
  EXPECT_TRUE(SendMessage(b, BM_GETSTATE, 0, 0) & BST_PUSHED);
  TestPixels px;
  ASSERT_TRUE(TestReadWindowSurface(b, &px));
  EXPECT_EQ(px.At(15, 15), RGB(0, 0, 0));
  SendMessage(b, BM_SETSTATE, FALSE, 0);
  ASSERT_TRUE(TestReadWindowSurface(b, &px));
  EXPECT_EQ(px.At(15, 15), RGB(255, 255, 255));
  // A press and release of the mouse on it: BN_CLICKED to the parent.
  SeenLog().clear();
  QWidget* w = TestWindowWidget(b);
  QPointF at(15, 15);
  // Qt's buttons argument describes the state after the event: the left button is held for the
  // press, and none is for the release.
  QMouseEvent press(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(w, &press);
  QMouseEvent release(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(w, &release);
  Pump();
  EXPECT_EQ(Codes(WM_COMMAND, 20), std::vector<WORD>{BN_CLICKED});
  EXPECT_EQ(GetFocus(), b);
}

TEST_F(ControlsTest, ScrollBarsReportActionsAndLeaveThePositionToTheOwner) {
  HWND top = OwnerWindow(RecordingClass("ScrollOwner"));
  HWND bar = Make(top, kScrollBarClass, SBS_HORZ, 30, "", 200, 16);
  SetScrollRange(bar, SB_CTL, 0, 40000, TRUE);
  // SetScrollPos returns the previous position, which is 0 for a new bar.
  EXPECT_EQ(SetScrollPos(bar, SB_CTL, 35000, TRUE), 0);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 35000);
  auto* qt = qobject_cast<QScrollBar*>(TestWindowWidget(bar));
  ASSERT_NE(qt, nullptr);
  SeenLog().clear();
  qt->triggerAction(QAbstractSlider::SliderSingleStepAdd);
  EXPECT_EQ(GetScrollPos(bar, SB_CTL), 35000);  // the bar itself does not move
  EXPECT_EQ(qt->value(), 35000);
  // Dragging the thumb past 32767: the 16-bit position travels unsigned.
  qt->setSliderDown(true);
  // QAbstractSlider emits sliderMoved only while the slider is down, so the order down, move, up
  // is what makes this a drag.
  qt->setSliderPosition(36000);
  qt->setSliderDown(false);
  std::vector<Seen> scrolls = SeenOf(WM_HSCROLL);
  // One message comes from the single step and three from the drag: track, final position and end.
  ASSERT_EQ(scrolls.size(), 4u);
  EXPECT_EQ(LOWORD(scrolls[0].wParam), SB_LINEDOWN);
  EXPECT_EQ(scrolls[0].lParam, reinterpret_cast<LPARAM>(bar));
  EXPECT_EQ(LOWORD(scrolls[1].wParam), SB_THUMBTRACK);
  // Read as a signed 16-bit number, 36000 would become -29536.
  EXPECT_EQ(HIWORD(scrolls[1].wParam), 36000);
  EXPECT_EQ(LOWORD(scrolls[2].wParam), SB_THUMBPOSITION);
  EXPECT_EQ(HIWORD(scrolls[2].wParam), 36000);
  EXPECT_EQ(LOWORD(scrolls[3].wParam), SB_ENDSCROLL);
  // Even a finished drag leaves the position alone, because the owner did not call SetScrollPos in
  // answer.
  EXPECT_EQ(SendMessage(bar, SBM_GETPOS, 0, 0), 35000);
}

TEST_F(ControlsTest, WindowScrollBarsTakeTheirPlaceFromTheClientAndKeepThePageRule) {
  HWND top = OwnerWindow(RecordingClass("ViewScroll"));
  RECT before;
  GetClientRect(top, &before);
  // After the size and mask the fields are minimum 0, maximum 1000, page 100, position 950 and
  // track position 0. The position lies beyond what the page allows, so it is clamped to 901.
  SCROLLINFO si{sizeof si, SIF_RANGE | SIF_PAGE | SIF_POS, 0, 1000, 100, 950, 0};
  EXPECT_EQ(SetScrollInfo(top, SB_VERT, &si, TRUE), 901);  // the highest position is 1000 - 100 + 1
  RECT after;
  GetClientRect(top, &after);
  EXPECT_EQ(after.right, before.right - GetSystemMetrics(SM_CXVSCROLL));
  EXPECT_EQ(after.bottom, before.bottom);
  // The bar narrows the client area without resizing the window itself, and the owner must still
  // get a WM_SIZE with the new client size.
  EXPECT_EQ(SeenOf(WM_SIZE).back().lParam, MAKELPARAM(static_cast<WORD>(after.right), static_cast<WORD>(after.bottom)));
  SetScrollRange(top, SB_HORZ, 0, 400, TRUE);
  GetClientRect(top, &after);
  EXPECT_EQ(after.bottom, before.bottom - GetSystemMetrics(SM_CYHSCROLL));
  SCROLLINFO got{sizeof got, SIF_ALL, 0, 0, 0, 0, 0};
  ASSERT_TRUE(GetScrollInfo(top, SB_VERT, &got));
  EXPECT_EQ(got.nMax, 1000);
  EXPECT_EQ(got.nPage, 100u);
  // The clamped position is what is stored, not the 950 asked for, while nMax keeps the full 1000.
  EXPECT_EQ(got.nPos, 901);
  SetScrollRange(top, SB_HORZ, 0, 0, TRUE);  // an empty range hides the bar again
  GetClientRect(top, &after);
  EXPECT_EQ(after.bottom, before.bottom);
}

TEST_F(ControlsTest, TheParentColoursItsStaticsThroughTheColourRequest) {
  HWND top = OwnerWindow(RecordingClass("ColourOwner"));
  static HBRUSH teal = CreateSolidBrush(RGB(0, 128, 128));
  static HWND seenControl = nullptr;
  // The request passes the device context in wParam and the control in lParam. The text colour is
  // set on the context, and the background is the brush returned as the result.
  SetAnswer([](HWND, UINT m, WPARAM w, LPARAM l, LRESULT* r) {
    if (m != WM_CTLCOLORSTATIC) return false;
    seenControl = reinterpret_cast<HWND>(l);
    SetTextColor(reinterpret_cast<HDC>(w), RGB(255, 255, 0));
    *r = reinterpret_cast<LRESULT>(teal);
    return true;
  });
  HWND label = Make(top, kStaticClass, SS_LEFT, 40, "Label");
  QWidget* w = TestWindowWidget(label);
  w->grab();  // a paint of the control asks its parent
  EXPECT_EQ(seenControl, label);
  EXPECT_EQ(w->palette().color(QPalette::Window), QColor(0, 128, 128));
  EXPECT_EQ(w->palette().color(QPalette::WindowText), QColor(255, 255, 0));
  // A plain Qt child widget paints its Window colour only with this flag on; without it the
  // palette would be right but the teal would not show.
  EXPECT_TRUE(w->autoFillBackground());
  DeleteObject(teal);
}

// A disabled label on the button face stays readable: its text takes the platform's grey.
TEST_F(ControlsTest, ADisabledStaticShowsItsTextInThePlatformsGrey) {
  HWND top = OwnerWindow(RecordingClass("GreyOwner"));
  HWND label = Make(top, kStaticClass, SS_LEFT | WS_DISABLED, 41, "Spacing:");
  QWidget* w = TestWindowWidget(label);
  w->grab();
  const COLORREF grey = GetSysColor(COLOR_GRAYTEXT);
  // A COLORREF keeps red in its lowest byte, unlike Qt's packed colours, so the components are
  // taken out one by one.
  EXPECT_EQ(w->palette().color(QPalette::Disabled, QPalette::WindowText),
            QColor(GetRValue(grey), GetGValue(grey), GetBValue(grey)));
  // Grey text equal to the button face would pass the check above and still be unreadable.
  EXPECT_NE(grey, GetSysColor(COLOR_BTNFACE));
}

// An icon static named "#32515", as a template writes it, shows the platform's exclamation icon
// at the icon's own size (a template gives it none).
TEST_F(ControlsTest, AnIconStaticShowsThePlatformsIconAtItsSize) {
  HWND top = OwnerWindow(RecordingClass("IconOwner"));
  HWND icon = Make(top, kStaticClass, SS_ICON, 42, "#32515", 0, 0);
  ASSERT_NE(icon, nullptr);
  RECT r;
  GetClientRect(icon, &r);
  EXPECT_EQ(r.right, 32);
  EXPECT_EQ(r.bottom, 32);
  auto shown = reinterpret_cast<HICON>(SendMessage(icon, STM_GETICON, 0, 0));
  ASSERT_NE(shown, nullptr);
  // Stock icons loaded with a null instance are shared, so the same handle is expected and not
  // merely a similar picture.
  EXPECT_EQ(LoadIcon(nullptr, IDI_EXCLAMATION), shown);
  // The conversion fixes the pixel layout as red, green, blue below an unused top byte, which the
  // mask in the count removes.
  QImage img = TestWindowWidget(icon)->grab().toImage().convertToFormat(QImage::Format_RGB32);
  int yellow = 0;
  for (int y = 0; y < img.height(); ++y)
    for (int x = 0; x < img.width(); ++x) yellow += (img.pixel(x, y) & 0xFFFFFF) == 0xFFFF00;
  EXPECT_GT(yellow, 100);  // the warning triangle
}

TEST_F(ControlsTest, ButtonChecksFollowTheirKindAndRadioGroups) {
  HWND top = OwnerWindow(RecordingClass("CheckOwner"));
  HWND manual = Make(top, kButtonClass, BS_CHECKBOX, 50, "Manual");
  HWND autoBox = Make(top, kButtonClass, BS_AUTOCHECKBOX, 51, "Auto");
  // WS_GROUP opens a group that runs through the controls created after it until the next
  // WS_GROUP. So 52 and 53 belong together and 54 stands apart, and the order of creation matters.
  HWND r1 = Make(top, kButtonClass, BS_AUTORADIOBUTTON | WS_GROUP, 52, "One");
  HWND r2 = Make(top, kButtonClass, BS_AUTORADIOBUTTON, 53, "Two");
  HWND r3 = Make(top, kButtonClass, BS_AUTORADIOBUTTON | WS_GROUP, 54, "Other group");
  SendMessage(r1, BM_SETCHECK, BST_CHECKED, 0);
  SendMessage(r3, BM_SETCHECK, BST_CHECKED, 0);
  // Cleared after the checks are set by message, so that only the three presses are counted.
  SeenLog().clear();
  EXPECT_TRUE(TestPressButton(top, 50));
  EXPECT_TRUE(TestPressButton(top, 51));
  EXPECT_TRUE(TestPressButton(top, 53));
  EXPECT_EQ(SendMessage(manual, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_UNCHECKED));  // the owner checks it
  EXPECT_EQ(SendMessage(autoBox, BM_GETCHECK, 0, 0), static_cast<LRESULT>(BST_CHECKED));
  // Pressing 53 unchecks its neighbour 52, which had been checked by message.
  EXPECT_EQ(IsDlgButtonChecked(top, 52), BST_UNCHECKED);
  EXPECT_EQ(IsDlgButtonChecked(top, 53), BST_CHECKED);
  EXPECT_EQ(IsDlgButtonChecked(top, 54), BST_CHECKED);  // another group
  // Each press sends exactly one click, including the one on the manual box, whose mark did not
  // change.
  for (int id : {50, 51, 53}) EXPECT_EQ(Codes(WM_COMMAND, id), std::vector<WORD>{BN_CLICKED}) << id;
  (void)r2;
}

}  // namespace
