// The Select Stock dialog's field checks on the layer's edit controls: ranges in inches and
// millimetres, the blank size against the stock's sides in either orientation, and a rejected
// field taking the focus back with its text selected and the pressed button released.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/controls.h"
#include "platform/msgbox.h"
#include "platform/window.h"
#include "stockplugin/stock_fields.h"
#include "stockplugin/stock_library.h"

namespace {

// Calls the field checks directly on a plain window with three edit controls and an OK button,
// with no dialog or shop behind them. A check reads a field's text, compares it with its range and
// stores the value through a pointer; a refusal beeps and, when the last argument of
// ValidateBlankSize or RejectEditField asks for it, moves the focus back to the field. Units come
// from the global gStockFile, so a test that switches to millimetres affects later checks until
// the units are set back or the library is reset.
class StockFieldsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    static bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = DefWindowProc;
      wc.lpszClassName = "VarenlokFieldsTest";
      return RegisterClass(&wc) != 0;
    }();
    ASSERT_TRUE(registered);
    dialog_ = CreateWindow("VarenlokFieldsTest", "Select Stock", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 200, nullptr,
                           nullptr, nullptr, nullptr);
    // The ids are those of the width, length and thickness fields in Select Stock, which the blank
    // check looks up by number.
    for (int id : {103, 104, 1009})
      CreateWindow(kEditClass, "", WS_CHILD | WS_VISIBLE | ES_AUTOHSCROLL, 10, 10 + (id % 100) * 3, 80, 20, dialog_,
                   reinterpret_cast<HMENU>(static_cast<std::intptr_t>(id)), nullptr, nullptr);
    // Id 1 is IDOK.
    ok_ = CreateWindow(kButtonClass, "OK", WS_CHILD | WS_VISIBLE | BS_PUSHBUTTON, 200, 10, 60, 20, dialog_,
                       reinterpret_cast<HMENU>(static_cast<std::intptr_t>(1)), nullptr, nullptr);
    ResetStockLibrary();
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
  }
  void TearDown() override {
    DestroyWindow(dialog_);
    ResetMessageBoxesForTest();
    ResetStockLibrary();
  }
  void Set(int id, const char* text) { SetWindowText(GetDlgItem(dialog_, id), text); }
  // Beeps are kept in the message box log along with real boxes, marked by a flag, so the flags
  // are summed instead of counting entries.
  static int Beeps() {
    int n = 0;
    for (const MessageBoxRecord& r : MessageBoxLog()) n += r.beep;
    return n;
  }
  HWND dialog_ = nullptr;
  HWND ok_ = nullptr;
};

TEST_F(StockFieldsTest, BlankSizeAgainstTheStocksSides) {
  struct Case {
    const char* name;
    const char* width;
    const char* length;
    std::uint32_t d2, d1;
    int result;
    int rejected;  // the field that took the focus back, 0 for none
  } cases[] = {
      {"40 x 100 on 48 x 96: the length is too long", "40", "100", 48, 96, 0, 104},
      {"40 x 90 on 48 x 96", "40", "90", 48, 96, 1, 0},
      {"turned: 90 x 40 on 48 x 96", "90", "40", 48, 96, 1, 0},
      {"turned: 97 x 40 on 48 x 96", "97", "40", 48, 96, 0, 103},
      {"d1 unlimited: 40 x 1000", "40", "1000", 48, 0, 1, 0},
      {"d1 unlimited: the smaller side above 48", "60", "100", 48, 0, 0, 103},
      {"below half the thickness", "0.02", "10", 48, 96, 0, 103},
      {"not a number", "wide", "10", 48, 96, 0, 103},
      {"unlimited both ways", "500", "900", 0, 0, 1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ResetMessageBoxesForTest();
    SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
    Set(103, c.width);
    Set(104, c.length);
    // The focus starts on the button, so finding it in a field afterwards shows that the refusal
    // moved it.
    SetFocus(ok_);
    double y = -1, x = -1;
    // The nominal of 0.06 sets the smallest side at half of it, 0.03, which is why 0.02 is
    // refused.
    EXPECT_EQ(ValidateBlankSize(dialog_, 0.06, c.d2, c.d1, &y, &x, 1), c.result);
    if (c.result) {
      EXPECT_EQ(y, std::atof(c.width));
      EXPECT_EQ(x, std::atof(c.length));
      EXPECT_EQ(Beeps(), 0);
    } else {
      EXPECT_EQ(Beeps(), 1);
      EXPECT_EQ(GetFocus(), GetDlgItem(dialog_, c.rejected));
    }
  }
}

TEST_F(StockFieldsTest, ANominalOfNothingStillRefusesAnEmptyBlank) {
  Set(103, "0");
  Set(104, "0");
  double y = -1, x = -1;
  // Half of a nominal of 0 would allow a side of 0, yet it is refused. Both fields are wrong but
  // there is one beep, because checking stops at the first.
  EXPECT_EQ(ValidateBlankSize(dialog_, 0.0, 48, 96, &y, &x, 0), 0);
  EXPECT_EQ(Beeps(), 1);
}

TEST_F(StockFieldsTest, MillimetresAreCheckedInMillimetresAndStoredInInches) {
  gStockFile.units = 1;
  // 1219.2 / 25.4 is exactly the limit of 48 and passes; 1220 mm is about 48.03 inches and does
  // not.
  Set(103, "1219.2");
  double v = 0;
  ASSERT_EQ(ValidateEditValue(dialog_, 103, 0.0, 48.0, &v, 0), 1);
  EXPECT_NEAR(v, 48.0, 1e-12);
  Set(103, "1220");
  EXPECT_EQ(ValidateEditValue(dialog_, 103, 0.0, 48.0, &v, 0), 0);
  gStockFile.units = 0;
  EXPECT_EQ(ValidateEditValue(dialog_, 103, 0.0, 48.0, &v, 0), 0) << "1220 inches";
  Set(103, "47.5");
  ASSERT_EQ(ValidateEditValue(dialog_, 103, 0.0, 48.0, &v, 0), 1);
  EXPECT_EQ(v, 47.5);
}

TEST_F(StockFieldsTest, RangeWithoutAMaximum) {
  double v = 0;
  Set(1009, "12.5mm");
  EXPECT_EQ(ReadEditValueInRange(dialog_, 1009, 1.0, 0.0, &v, 0), 1) << "a maximum of 0 is no bound";
  EXPECT_EQ(v, 12.5);
  // Negative text reads as 0, which lies below the minimum of 1.0.
  Set(1009, "-3");
  EXPECT_EQ(ReadEditValueInRange(dialog_, 1009, 1.0, 0.0, &v, 0), 0) << "reads as 0";
  EXPECT_EQ(v, 12.5) << "a refused value is not stored";
}

TEST_F(StockFieldsTest, RejectedFieldTakesTheFocusWithItsTextSelected) {
  Set(104, "100");
  SetFocus(ok_);
  // Puts the button in the state it has while it is held down, as when a click on OK triggers the
  // check.
  SendMessage(ok_, BM_SETSTATE, TRUE, 0);
  ASSERT_NE(SendMessage(ok_, BM_GETSTATE, 0, 0) & BST_PUSHED, 0);
  RejectEditField(dialog_, 104, 1);
  HWND field = GetDlgItem(dialog_, 104);
  EXPECT_EQ(GetFocus(), field);
  // 99 can be neither end of a selection in three characters, so the query must have filled both;
  // 0 to 3 is the whole of "100".
  DWORD start = 99, end = 99;
  SendMessage(field, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(start, 0u);
  EXPECT_EQ(end, 3u);
  EXPECT_EQ(SendMessage(ok_, BM_GETSTATE, 0, 0) & BST_PUSHED, 0) << "the pressed button comes back up";
  EXPECT_EQ(Beeps(), 1);
  ResetMessageBoxesForTest();
  SetMessageBoxHook([](const MessageBoxCall&, void*) { return 0; }, nullptr);
  SetFocus(ok_);
  RejectEditField(dialog_, 104, 0);
  EXPECT_EQ(GetFocus(), ok_) << "without refocus only the beep";
  EXPECT_EQ(Beeps(), 1);
}

}  // namespace
